#ifndef IBOARDENUM_H
#define IBOARDENUM_H

// Ids shared by the board, its modes and its elements.
namespace KV_IBOARD_ENUM {

// Input modes of a board. Ids without a mode object keep the current one.
enum ModeType : int {
    ModeNone = 0,
    ModeSelect = 1,
    ModeText = 2,
    ModePathErase = 3,
    ModeObjectErase = 4,
    ModePen = 5,
    ModeScanner = 9,
    ModeDoccamera = 10,
    ModeLine = 11,
    ModeArrowLine = 15,
    ModeCircle = 21,
    ModeEllipse = 22,
    ModeRectangle = 23,
    ModeTriangle = 26,
    ModePolygon = 27,
};

// Figure kinds of the figure modes and figure elements. 11, 12, 16 and 27
// name no shape.
enum FigureType : int {
    FigureSolidLine = 1,
    FigureDashLine = 2,
    FigureDotLine = 3,
    FigureDashDotDotLine = 4,
    FigureEndArrowLine = 5,
    FigureEndDotLine = 6,
    FigureDoubleArrowLine = 7,
    FigureDoubleDotLine = 8,
    FigureStartArrowLine = 9,
    FigureStartDotLine = 10,
    FigureCircle = 13,
    FigureEllipse = 14,
    FigureRectangle = 15,
    FigureNone = 16,
    FigureParallelogram = 17,
    FigureIsoscelesTriangle = 18,
    FigureEquilateralTriangle = 19,
    FigurePentagon = 20,
    FigureHexagon = 21,
    FigureOctagon = 22,
    FigureStar = 23,
    FigureCube = 24,
    FigureCone = 25,
    FigureCylinder = 26,
    FigureDihedral = 28,
    FigureHemisphere = 29,
    FigureTriangularPyramid = 30,
    FigureBall = 31,
    FigureWaveLine = 32,
    // Older names of the plain line and the three-cornered polygon.
    FigureLine = FigureSolidLine,
    FigurePolygon = FigureEquilateralTriangle,
};

// Keys of IElement::property and IElement::setProperty. 16 to 18 and 21 to
// 23 mean nothing.
enum ElementProperty : int {
    ElementType = 0,
    ElementId = 1,
    InkKind = 2,
    InkColor = 3,
    InkAlpha = 4,
    InkThickness = 5,
    InkPoints = 6,
    InkTextureName = 7,
    InkTexturePath = 8,
    FigureShape = 9,
    FigurePenColor = 10,
    FigurePenAlpha = 11,
    FigureFillColor = 12,
    FigureFillAlpha = 13,
    FigurePenWidth = 14,
    FigurePenStyle = 15,
    PictureFile = 19,
    PictureName = 20,
    ElementLocked = 24,
    ElementZOrder = 25,
    ElementMatrix = 26,
    ElementX = 27,
    ElementY = 28,
    TextHtml = 29,
    TextPlaceholderShown = 30,
    TextFont = 31,
    TextGeometry = 32,
    ResourcePath = 33,
    ResourceName = 34,
    UserType = 35,
    UserValue = 36,
};

} // namespace KV_IBOARD_ENUM

#endif // IBOARDENUM_H

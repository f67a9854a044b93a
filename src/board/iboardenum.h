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

// Figure kinds of the figure modes and figure elements.
enum FigureType : int {
    FigureLine = 1,
    FigureEndArrowLine = 5,
    FigureCircle = 13,
    FigureEllipse = 14,
    FigureRectangle = 15,
    FigureNone = 16,
    FigureIsoscelesTriangle = 18,
    FigurePolygon = 19,
};

// Keys of IElement::property and IElement::setProperty.
enum ElementProperty : int {
    ElementType = 0,
    ElementId = 1,
    ElementLocked = 24,
    ElementZOrder = 25,
    ElementX = 27,
    ElementY = 28,
    ResourcePath = 33,
    ResourceName = 34,
    UserType = 35,
    UserValue = 36,
};

} // namespace KV_IBOARD_ENUM

#endif // IBOARDENUM_H

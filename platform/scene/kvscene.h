#pragma once
// Synthetic camera scenes: documents, cards and open books on a desk, seen by
// a pinhole camera that looks straight down. Used by the virtual document
// camera and by the image tests, which need pictures with a known answer.
//
// Coordinates: camera frame X right, Y down, Z along the optical axis; the
// desk is the plane Z = deskDepth. Lengths are in the unit of deskDepth (mm
// for the built-in calibration sets). Images are 8-bit BGR. Everything is
// deterministic for a given seed.

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvscene {

// Camera and laser planes of one scanner model: the values of a calibration
// set. Intrinsics are given at refHeight rows and scale with the output height.
struct Camera
{
    double fx = 0, fy = 0, cx = 0, cy = 0;
    double refHeight = 0;          // image height the intrinsics belong to
    double deskDepth = 0;          // Z of the desk plane
    double laserRowRatios[4] = {}; // stored for reference; rendering uses the planes
    bool hasLaser = false;
    double laserPlanes[4][4] = {}; // a, b, c, d of a*X + b*Y + c*Z + d = 0, top to bottom

    // Calibration set of model type 0, 1 or 2; any other type gives type 0.
    static Camera forMachineType(int type);

    // The same camera for an image of `size` (intrinsics scaled by size.height / refHeight).
    Camera scaledTo(cv::Size size) const;

    cv::Point2d project(const cv::Point3d &p) const;       // at the current scale
    cv::Point3d deskPoint(const cv::Point2d &pixel) const; // pixel ray meets the desk
};

// Printed content of a flat sheet or a page.
struct Print
{
    bool textLines = true;
    bool grid = false;
    double lineSpacing = 0; // baseline distance in sheet units; 0: 1/40 of the sheet height
    double margin = 0;      // blank margin in sheet units; 0: 1/12 of the sheet width
};

struct Lighting
{
    cv::Scalar desk{24, 23, 22};     // dark neutral desk, BGR
    cv::Scalar paper{200, 203, 206}; // unlit paper white, BGR (leaves headroom for a red laser)
    double noise = 1.5;              // sensor noise sigma in grey levels; 0: none
    uint32_t noiseSeed = 0;          // 0: use the scene seed
};

// ---------------------------------------------------------------- documents

struct DocumentScene
{
    cv::Size size{2000, 1500};
    cv::Size2d sheetSize{210, 297};       // sheet units (any unit; sets aspect and print scale)
    std::array<cv::Point2d, 4> corners{}; // sheet corners in the image: TL, TR, BR, BL
    cv::Mat homography;                   // optional 3x3 CV_64F sheet -> image; wins over corners
    Print print;
    Lighting light;
    uint32_t seed = 1;
};

struct DocumentTruth
{
    cv::Mat homography;                                // 3x3 CV_64F, sheet units -> image pixels
    std::array<cv::Point2d, 4> corners{};              // TL, TR, BR, BL in image pixels
    std::vector<std::array<cv::Point2d, 2>> baselines; // text baselines (start, end) in image pixels
};

// Corners centred in `size`, covering `fill` of the shorter side, turned by angleDeg.
std::array<cv::Point2d, 4> centredCorners(cv::Size size, cv::Size2d sheetSize, double fill = 0.7,
                                          double angleDeg = 0);

cv::Mat renderDocument(const DocumentScene &scene, DocumentTruth *truth = nullptr);

struct Card
{
    cv::RotatedRect box;              // in image pixels
    cv::Scalar colour{200, 203, 206}; // BGR
    bool textLines = true;
};

struct CardScene
{
    cv::Size size{2000, 1500};
    std::vector<Card> cards; // drawn in order (later cards on top)
    Lighting light;
    uint32_t seed = 1;
};

// truthCorners receives each card's four corners (cv::RotatedRect::points order).
cv::Mat renderCards(const CardScene &scene, std::vector<std::array<cv::Point2f, 4>> *truthCorners = nullptr);

// --------------------------------------------------------------- open books

struct Finger
{
    bool rightPage = false; // holds the outer edge of the right page, else the left page
    double at = 0.5;        // position along the page height, 0 top .. 1 bottom
    bool cot = false;       // yellowish finger cot instead of bare skin
    double width = 0;       // desk units; 0: 18 mm-ish scaled to the page
    double reach = 0;       // how far it lies on the page; 0: 1/10 of the page width
};

struct BookScene
{
    cv::Size size{3264, 2448};
    Camera camera; // unscaled calibration set; scaled to size internally

    // Book in desk units; 0 picks a size that fills most of the view.
    double pageWidth = 0; // flat width of one page (spine to outer edge)
    double pageHeight = 0;
    double lift = 0;        // highest rise of a page above the stack; 0: 0.12 x pageWidth
    double stackHeight = 0; // page block thickness at the spine; 0: 0.04 x pageWidth
    double spineX = 0;      // X of the spine on the desk, 0: under the image centre column
    double centreY = 0;     // Y of the page middle, 0: under the image centre row
                            //   (the book must cover the camera's row cy)
    double turnDeg = 0;     // the book lies turned on the desk by this many degrees,
                            //   counter-clockwise on screen for positive values, about
                            //   the desk point under the principal point; the camera and
                            //   the laser planes stay put (book and fingers turn)

    Print print;
    bool blankLeft = false;
    bool blankRight = false;
    cv::Scalar leftInk{-1, -1, -1};  // BGR of the print on each page; negative: the usual
    cv::Scalar rightInk{-1, -1, -1}; //   dark grey
    std::vector<Finger> fingers;

    bool bridgeLight = false;   // brighter scene
    bool crossLine = false;     // red cross through the principal point
    bool laser = false;         // the four laser stripes (needs camera.hasLaser)
    double laserWidth = 0;      // stripe sigma in pixels; 0: height / 700 (at least 1.5)
    double laserStrength = 1.0; // 0..1, red added at the stripe centre
    double laserBloom = 0;      // share of the stripe's red that also lights green and blue: the
                                //   pale core of a camera whose red clips on bright paper
    double laserOnDesk = 0;     // the desk's reflectance for the laser as a share of the paper's;
                                //   0: by the desk's own red (a faint stripe on a dark desk)

    Lighting light;
    uint32_t seed = 1;
};

struct TextLine
{
    bool rightPage = false;
    double flatY = 0;                // baseline distance from the page top, desk units
    double flatFrom = 0, flatTo = 0; // distance from the spine along the page, desk units
    std::vector<cv::Point2f> image;  // the baseline in the image, sampled along the line
};

struct BookTruth
{
    Camera camera; // the camera scaled to the image
    double pageWidth = 0, pageHeight = 0, lift = 0, stackHeight = 0;
    double foldColumn = 0;              // image column of the fold (the fold is vertical in the image;
                                        //   on a turned book the column of its middle)
    double foldTop = 0, foldBottom = 0; // image rows where the fold meets the page edges
    cv::Rect leftPage, rightPage;       // bounding boxes of the two top pages in the image
    cv::Rect book;                      // bounding box of the whole book (pages and stack edges)
    std::vector<TextLine> lines;
    // Per laser line (top to bottom), per image column: the row of the stripe
    // centre, or -1 where it is off the image or hidden (by a finger, or by the
    // book for the desk part). A column that shows it on the book and on the desk
    // gives the book's row.
    std::array<std::vector<float>, 4> laserRows;
    std::vector<cv::Rect> fingerBoxes; // one per finger, image pixels
};

// A laser capture is the same scene rendered twice, laser off and on; give the
// frames different light.noiseSeed values for independent sensor noise.
cv::Mat renderBook(const BookScene &scene, BookTruth *truth = nullptr);

// Surface height above the desk at desk X (0 off the book), for the given scene
// after its defaults are filled in.
double bookHeightAt(const BookScene &scene, double x);
// The same at many X: the surface is built once (milliseconds) for all.
std::vector<double> bookHeightsAt(const BookScene &scene, const std::vector<double> &xs);

// ---------------------------------------------------------------- page turn

// A reader turning pages: rest, then a page swings over the spine, repeatedly.
struct PageTurnScript
{
    double rest = 2.0;  // seconds the spread lies still
    double turn = 1.0;  // seconds one page turn takes
    bool repeat = true; // false: a single turn, then rest for ever
};

struct PageTurnState
{
    bool moving = false;
    int spread = 0;      // index of the spread shown (or being left)
    double progress = 0; // 0..1 through the current turn
};

PageTurnState pageTurnState(const PageTurnScript &script, double t);

// Frame at time t (seconds). Each spread prints different text (seed + spread).
cv::Mat renderPageTurn(const BookScene &scene, const PageTurnScript &script, double t,
                       PageTurnState *state = nullptr);

// ----------------------------------------------------------- image folders

// Plays the image files of a folder (sorted by name) as a scene.
class FolderScene
{
public:
    explicit FolderScene(const std::string &dir);

    bool isEmpty() const { return m_files.empty(); }
    size_t count() const { return m_files.size(); }
    const std::vector<std::string> &files() const { return m_files; }

    // Image `index` (modulo count) scaled to fit `size`, centred on the desk colour.
    // Empty when the folder has no readable image.
    cv::Mat frame(size_t index, cv::Size size);
    // The image shown at time t when each stays `secondsEach`.
    cv::Mat frameAt(double t, double secondsEach, cv::Size size);

private:
    std::vector<std::string> m_files;
    size_t m_cachedIndex = static_cast<size_t>(-1);
    cv::Mat m_cached;
};

} // namespace kvscene

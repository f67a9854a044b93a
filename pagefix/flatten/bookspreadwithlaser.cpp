// The laser flattening exports: the laser engine with the machine type's
// calibration set, and the engine without laser lines when the lines fail.
#include "pagefix.h"

#include "bookflattener.h"
#include "exportframe.h"
#include "laserbookflattener.h"
#include "spreadexport.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace spreadexport;

namespace {

int outputCheck(int splitPages, const cv::Mat *spreadOut, const cv::Mat *leftOut, const cv::Mat *rightOut)
{
    if (splitPages == 1 && (leftOut->empty() || rightOut->empty()))
        return pagefix::kEmptyResult;
    if (splitPages == 0 && spreadOut->empty())
        return pagefix::kNothingFound;
    return pagefix::kOk;
}

// The photo as the machine's camera would show it with square pixels: its
// pixels are fx / fy times as wide as tall, and the engine without laser
// lines takes them as square. Only the width changes: that engine measures
// the page's height in rows.
cv::Mat squarePixels(const cv::Mat &photo, double pixelAspect)
{
    const int width = std::max(1, int(std::lround(photo.cols / pixelAspect)));
    if (width == photo.cols)
        return photo.clone();
    cv::Mat out;
    cv::resize(photo, out, cv::Size(width, photo.rows), 0, 0,
               width < photo.cols ? cv::INTER_AREA : cv::INTER_LINEAR);
    return out;
}

// The laser engine on the caller's three images; with fallback, the engine
// without laser lines on a copy of the photo when the laser lines fail.
int flattenWithLaser(cv::Mat image, cv::Mat noLaserFrame, cv::Mat laserFrame, cv::Mat *spreadOut,
                     cv::Mat *leftOut, cv::Mat *rightOut, int splitPages, int *blankPages, int trim,
                     int removeBlankPage, int fingerCots, int paintFingers, bool fallback)
{
    if (g_machineType >= 0 && g_machineType <= 2)
        g_laserBookFlattener.setMachine(g_machineType);
    if (image.empty() || noLaserFrame.empty() || laserFrame.empty())
        return pagefix::kEmptySource;
    if (!outputsFor(splitPages, spreadOut, leftOut, rightOut))
        return pagefix::kEmptySource;
    // A second call must never hand back the pages of the first.
    releaseAll(spreadOut, leftOut, rightOut);
    int localFlags[2];
    blankPages = clearedBlankFlags(blankPages, localFlags);

    // The laser engine never writes the images it is given (it works on
    // copies of its own); the engine without laser lines gets a private copy
    // of the photo only when the laser lines fail.
    cv::Mat photo, plain, laser;
    try {
        photo = pagefix::threeChannelInput(image);
        plain = pagefix::threeChannelInput(noLaserFrame);
        laser = pagefix::threeChannelInput(laserFrame);
        if (photo.type() != CV_8UC3 || plain.type() != CV_8UC3 || laser.type() != CV_8UC3)
            return pagefix::kEmptySource;
        if (!g_laserBookFlattener.inputsUsable(photo.size(), plain.size(), laser.size()))
            return pagefix::kEmptySource;
    } catch (...) {
        return pagefix::kEmptySource; // no room for the copies
    }
    int result = -1;
    try {
        result = g_laserBookFlattener.process(plain, laser, photo, spreadOut, leftOut, rightOut, splitPages,
                                              blankPages, trim, removeBlankPage, fingerCots == 1 ? 1 : 0,
                                              paintFingers);
    } catch (...) {
        result = -1;
    }
    if (result != 0) {
        releaseAll(spreadOut, leftOut, rightOut);
        if (fallback) {
            // The caller gets pages either way; one line tells whoever reads
            // the program's output that these are not from the laser lines.
            const char *why = g_laserBookFlattener.lastFailure();
            std::fprintf(stderr, "Pagefix: %s; the spread is flattened from the photo alone\n",
                         why ? why : "the laser engine failed");
            try {
                // The machine's camera is known here, though its lines
                // are not: without it a machine whose pixels are not
                // square gets pages of the wrong proportions.
                BookFlattenerRun run(bookFlattener());
                cv::Mat work = squarePixels(photo, g_laserBookFlattener.surfaceModel.pixelAspect());
                run.engine().process(work, spreadOut, leftOut, rightOut, splitPages, blankPages, trim,
                                     removeBlankPage, 1, fingerCots == 1);
            } catch (...) {
                releaseAll(spreadOut, leftOut, rightOut);
            }
        }
    }
    return outputCheck(splitPages, spreadOut, leftOut, rightOut);
}

} // namespace

int bookSpreadWithLaser(cv::Mat image, cv::Mat noLaserFrame, cv::Mat laserFrame, cv::Mat *spreadOut,
                        cv::Mat *leftOut, cv::Mat *rightOut, int splitPages, int *blankPages, int trim,
                        int removeBlankPage, int fingerCots)
{
    return flattenWithLaser(image, noLaserFrame, laserFrame, spreadOut, leftOut, rightOut, splitPages,
                            blankPages, trim, removeBlankPage, fingerCots, 1, true);
}

int bookSpreadWithLaser_PFinger(cv::Mat image, cv::Mat noLaserFrame, cv::Mat laserFrame, cv::Mat *spreadOut,
                                cv::Mat *leftOut, cv::Mat *rightOut, int splitPages, int *blankPages,
                                int trim, int removeBlankPage, int fingerCots, int paintFingers)
{
    return flattenWithLaser(image, noLaserFrame, laserFrame, spreadOut, leftOut, rightOut, splitPages,
                            blankPages, trim, removeBlankPage, fingerCots, paintFingers, false);
}

int bookSpreadWithLaserByPath(const char *imagePath, const char *noLaserPath, const char *laserPath,
                              const char *spreadPath, const char *leftPath, const char *rightPath,
                              int splitPages, int *blankPages, int trim, int removeBlankPage)
{
    // Always the first calibration set; the machine type stays as it is.
    g_laserBookFlattener.setMachine(0);
    if (!imagePath || !noLaserPath || !laserPath || !outputsFor(splitPages, spreadPath, leftPath, rightPath))
        return pagefix::kEmptySource;
    int localFlags[2];
    blankPages = clearedBlankFlags(blankPages, localFlags);
    const cv::Mat image = readImage(imagePath), plain = readImage(noLaserPath), laser = readImage(laserPath);
    if (image.empty() || plain.empty() || laser.empty() ||
        !g_laserBookFlattener.inputsUsable(image.size(), plain.size(), laser.size()))
        return pagefix::kEmptySource;

    cv::Mat spread, left, right;
    try {
        g_laserBookFlattener.process(plain, laser, image, &spread, &left, &right, splitPages, blankPages,
                                     trim, removeBlankPage, 0, 1);
    } catch (...) {
        releaseAll(&spread, &left, &right);
    }
    return writeSpread(splitPages, spread, left, right, spreadPath, leftPath, rightPath);
}

void releaseLaserWorkingPictures()
{
    g_laserBookFlattener.releaseWorkingPictures();
}

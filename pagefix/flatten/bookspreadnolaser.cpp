#include "pagefix.h"

#include "bookflattener.h"
#include "exportframe.h"

#include <opencv2/imgcodecs.hpp>

namespace {

const int kWriteFailed = -5;

void releaseAll(cv::Mat *a, cv::Mat *b, cv::Mat *c)
{
    for (cv::Mat *m : {a, b, c})
        if (m)
            m->release();
}

bool allEmpty(const cv::Mat *a, const cv::Mat *b, const cv::Mat *c)
{
    return (!a || a->empty()) && (!b || b->empty()) && (!c || c->empty());
}

bool writeImage(const char *path, const cv::Mat &image)
{
    try {
        return cv::imwrite(path, image);
    } catch (...) {
        return false; // unknown extension, encoder failure or no path at all
    }
}

} // namespace

int bookSpreadNoLaser(cv::Mat image, cv::Mat *spreadOut, cv::Mat *leftOut, cv::Mat *rightOut,
                      int splitPages, int *blankPages, int trim, int removeBlankPage,
                      int fingerCots)
{
    if (image.empty())
        return pagefix::kEmptySource;
    if (splitPages != 0 && splitPages != 1)
        return pagefix::kEmptySource;
    // A second call must never hand back the pages of the first.
    releaseAll(spreadOut, leftOut, rightOut);
    int localFlags[2] = {0, 0};
    if (!blankPages)
        blankPages = localFlags;
    blankPages[0] = 0;
    blankPages[1] = 0;

    try {
        cv::Mat bgr = pagefix::threeChannelInput(image);
        if (bgr.type() != CV_8UC3)
            return pagefix::kEmptySource;
        // The engine paints the fingers and turns the picture in place: work
        // on a private copy so the caller's picture stays as it was.
        cv::Mat work = bgr.clone();
        BookFlattenerRun run(bookFlattener());
        run.engine().process(work, spreadOut, leftOut, rightOut, splitPages, blankPages, trim,
                             removeBlankPage, 1, fingerCots == 1);
    } catch (...) {
        releaseAll(spreadOut, leftOut, rightOut);
        return pagefix::kEmptyResult;
    }
    if (allEmpty(spreadOut, leftOut, rightOut))
        return pagefix::kEmptyResult;
    return pagefix::kOk;
}

int bookSpreadNoLaserByPath(const char *imagePath, const char *spreadPath, const char *leftPath,
                            const char *rightPath, int splitPages, int *blankPages, int trim,
                            int removeBlankPage)
{
    if (splitPages != 0 && splitPages != 1)
        return pagefix::kEmptySource;
    int localFlags[2] = {0, 0};
    if (!blankPages)
        blankPages = localFlags;
    blankPages[0] = 0;
    blankPages[1] = 0;

    cv::Mat image;
    try {
        image = cv::imread(imagePath, cv::IMREAD_COLOR);
    } catch (...) {
        image.release(); // undecodable file or no path at all
    }
    if (image.empty())
        return pagefix::kEmptySource;

    cv::Mat spread, left, right;
    try {
        BookFlattenerRun run(bookFlattener());
        run.engine().process(image, &spread, &left, &right, splitPages, blankPages, trim,
                             removeBlankPage, 1, false);
    } catch (...) {
        return pagefix::kAllOutputsEmpty;
    }
    if (spread.empty() && left.empty() && right.empty())
        return pagefix::kAllOutputsEmpty;
    if (splitPages == 1) {
        if (left.empty() || right.empty())
            return pagefix::kEmptyResult;
        const bool leftOk = writeImage(leftPath, left);
        const bool rightOk = writeImage(rightPath, right);
        if (!leftOk || !rightOk)
            return kWriteFailed;
    } else {
        if (spread.empty())
            return pagefix::kNothingFound;
        if (!writeImage(spreadPath, spread))
            return kWriteFailed;
    }
    return pagefix::kOk;
}

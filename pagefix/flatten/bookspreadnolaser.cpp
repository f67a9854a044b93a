#include "pagefix.h"

#include "bookflattener.h"
#include "exportframe.h"
#include "spreadexport.h"

using namespace spreadexport;

namespace {

// The engine scales the picture to this width.
const int kWorkWidth = 800;

} // namespace

int bookSpreadNoLaser(cv::Mat image, cv::Mat *spreadOut, cv::Mat *leftOut, cv::Mat *rightOut, int splitPages,
                      int *blankPages, int trim, int removeBlankPage, int fingerCots)
{
    if (image.empty() || !outputsFor(splitPages, spreadOut, leftOut, rightOut))
        return pagefix::kEmptySource;
    // A second call must never hand back the pages of the first.
    releaseAll(spreadOut, leftOut, rightOut);
    int localFlags[2];
    blankPages = clearedBlankFlags(blankPages, localFlags);
    // A strip whose working copy would have no row, or would not fit in
    // memory, holds no book.
    if (!pagefix::widthScaledCopyFits(image.size(), kWorkWidth))
        return pagefix::kEmptySource;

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
    if (!outputsFor(splitPages, spreadPath, leftPath, rightPath))
        return pagefix::kEmptySource;
    int localFlags[2];
    blankPages = clearedBlankFlags(blankPages, localFlags);

    cv::Mat image = readImage(imagePath);
    if (image.empty() || !pagefix::widthScaledCopyFits(image.size(), kWorkWidth))
        return pagefix::kEmptySource;

    cv::Mat spread, left, right;
    try {
        BookFlattenerRun run(bookFlattener());
        run.engine().process(image, &spread, &left, &right, splitPages, blankPages, trim, removeBlankPage, 1,
                             false);
    } catch (...) {
        return pagefix::kAllOutputsEmpty;
    }
    if (spread.empty() && left.empty() && right.empty())
        return pagefix::kAllOutputsEmpty;
    return writeSpread(splitPages, spread, left, right, spreadPath, leftPath, rightPath);
}

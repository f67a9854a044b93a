// The engine itself and its main process: the working copy, the page box
// (from contours, or from the surface model under finger cots) and the crop.
#include "bookflattener.h"

#include "pagesurfacemodel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <memory>

// Turns a photo of an open book into flat pages, with one engine object carrying the state of a
// run. process looks for the page on a copy about 800 columns wide, scales the found box back and
// cuts it from the full picture; dewarp then writes the outputs. The box comes from contours, or
// from PageSurfaceModel when fingerCots is set. cropPage must run before dewarp, because it fills
// the cropBox that the flattening reads along with source. The next run overwrites both, so runs
// on this engine must not overlap.
BookFlattener &bookFlattener()
{
    static BookFlattener engine;
    return engine;
}

BookFlattener::BookFlattener() : cropBox(cv::Point2f(0, 0), cv::Size2f(0, 0), 0) {}

BookFlattener::~BookFlattener()
{
    source.release();
}

void maxChannelImage(cv::Mat src, cv::Mat dst)
{
    for (int c = 0; c < src.cols; ++c)
        for (int r = 0; r < src.rows; ++r) {
            const cv::Vec3b &p = src.at<cv::Vec3b>(r, c);
            dst.at<uchar>(r, c) = std::max(std::max(p[0], p[1]), p[2]);
        }
}

cv::Mat rotationMatrix(cv::Point2f centre, double angle)
{
    cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
    cv::Mat f;
    m.convertTo(f, CV_32F);
    return f;
}

void warpInPlace(cv::Mat img, const cv::Mat &m, int interpolation)
{
    if (img.empty())
        return;
    // The output keeps the size and type of img, so the warp writes into the buffer that the
    // caller's header also points to.
    cv::warpAffine(img, img, m, img.size(), interpolation, cv::BORDER_CONSTANT, cv::Scalar::all(0));
}

// Returns -1 when no page is found and 0 otherwise; a picture 800 columns wide or narrower also
// gives 0, with the outputs untouched.
int BookFlattener::process(cv::Mat src, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3, int splitPages,
                           int *blankPages, int trim, int removeBlankPage, int fillEdgeStrips,
                           bool fingerCots)
{
    cropBox = cv::RotatedRect(cv::Point2f(0, 0), cv::Size2f(0, 0), 0);
    source = src;
    if (src.cols <= 800)
        return 0;

    // For 4000 by 3000 pixels the scale is 0.2 and the working copy 800 by 600; dividing by the
    // scale leads back to full size.
    const double scale = 800.0 * 1.0 / src.cols;
    const cv::Size workSize((int)(src.cols * scale), (int)(src.rows * scale));
    // A picture so flat that it scales to no row at all holds no page.
    if (workSize.height <= 0)
        return -1;
    cv::Mat working;
    cv::resize(src, working, workSize, 0, 0, cv::INTER_LINEAR);

    cv::Mat bright(working.size(), CV_8UC1);
    maxChannelImage(working, bright);
    {
        // Counts pixels brighter than 70 in the middle 70 percent of both directions. At 800 by
        // 600 that area has about 235200 pixels, and fewer than 13 percent of them, about 30600,
        // means no page.
        const int cols = working.cols, rows = working.rows;
        const int total = (int)((double)(cols * rows) * 0.7 * 0.7);
        int count = 0;
        for (int c = (int)(cols * 0.15); c < cols * 0.85; ++c)
            for (int r = (int)(rows * 0.15); r < rows * 0.85; ++r)
                if (bright.at<uchar>(r, c) > 70)
                    ++count;
        const float ratio = total > 0 ? (float)(count * 1.0 / total) : 0.0f;
        if (ratio < 0.13)
            return -1;
    }

    std::unique_ptr<cv::RotatedRect> region(new cv::RotatedRect(cv::Point2f(0, 0), cv::Size2f(0, 0), 0));
    std::unique_ptr<cv::Rect> rect(new cv::Rect(0, 0, 0, 0));

    cv::Mat threshold;
    cv::cvtColor(working, threshold, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(threshold, threshold, cv::Size(5, 5), 0.3, 0.3, cv::BORDER_REPLICATE);
    cv::threshold(threshold, threshold, 50, 255, cv::THRESH_BINARY);
    cv::Mat thresholdCopy;
    threshold.copyTo(thresholdCopy);

    cv::Mat crop;
    if (!fingerCots) {
        int regionCount = 0;
        cv::Mat labels = findPageRegion(working, thresholdCopy, &regionCount);
        const cv::RotatedRect box = findPageBox(thresholdCopy);
        if (box.size.height == 0 || box.size.width == 0)
            return -1;
        // labels is turned in place as well, so the masks below are read in the same frame as
        // turned.
        cv::Mat turned = rotateImage(working, threshold, labels, box, region.get(), rect.get());
        if (turned.empty())
            return -1;
        const int w = turned.cols, s = w / 8;
        cv::Mat leftMask = buildPageMask(turned, labels, rect.get(), &regionCount, 0, s);
        cv::Mat rightMask = buildPageMask(turned, labels, rect.get(), &regionCount, w - s, w);

        region->center.x = (float)(region->center.x / scale);
        region->center.y = (float)(region->center.y / scale);
        *rect = cv::Rect((int)(rect->x / scale), (int)(rect->y / scale), (int)(rect->width / scale),
                         (int)(rect->height / scale));
        crop = cropPage(src, *region, *rect);
        if (crop.empty())
            return -1;

        if (fillEdgeStrips == 1 && s > 0) {
            // The masks were made at working size and are enlarged to match crop, the right one
            // aligned with its right side. A size cut to 0 is skipped because resize rejects it.
            const cv::Size big((int)(leftMask.cols / scale), (int)(leftMask.rows / scale));
            if (big.width > 0 && big.height > 0) {
                cv::resize(leftMask, leftMask, big, 0, 0, cv::INTER_LINEAR);
                cv::resize(rightMask, rightMask, big, 0, 0, cv::INTER_LINEAR);
                fillEdgeStrip(crop, leftMask, 0, leftMask.cols);
                fillEdgeStrip(crop, rightMask, crop.cols - rightMask.cols, crop.cols);
            }
        }
    } else {
        cv::Mat zero(working.size(), CV_8UC1, cv::Scalar(0));
        cv::RotatedRect box;
        {
            PageSurfaceModel model;
            box = model.findPageBoundary(src, working, zero, (float)scale, 1);
        }
        // No page found: the same answer as on the contour path.
        if (box.size.width == 0 || box.size.height == 0)
            return -1;
        // A box of 300 by 700 at -80 degrees becomes 700 by 300 at 10, which keeps the turn small.
        if (-box.angle > 45) {
            box.angle += 90;
            std::swap(box.size.width, box.size.height);
        }
        // The five extra working rows are shared between top and bottom, 25 full-size rows at
        // scale 0.2.
        box.size.height += 5;
        *region = cv::RotatedRect(
            cv::Point2f((float)(box.center.x / scale), (float)(box.center.y / scale)),
            cv::Size2f((float)(box.size.width / scale), (float)(box.size.height / scale)), box.angle);
        *rect = cv::Rect((int)((box.center.x - box.size.width / 2) / scale),
                         (int)((box.center.y - box.size.height / 2) / scale), (int)(box.size.width / scale),
                         (int)(box.size.height / scale));
        crop = cropPage(src, *region, *rect);
        if (crop.empty())
            return -1;
    }

    dewarp(crop, out1, out2, out3, splitPages, blankPages, trim, removeBlankPage);
    return 0;
}

// The surface of the open book from its four laser lines, and the engine's
// main process from the two frames to the flattened pages.
#include "laserbookflattener.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <future>

namespace {

// Photos narrower than this are only deskewed, cropped and split.
const int kNarrowPhoto = 2500;
// The trim search's strips are used only within this share of a line.
const double kTrimShare = 0.35;
// Widest gutter shadow, as a share of the photo's width, that the narrow
// path still takes for one page region.
const int kGutterShare = 50;
// Lines need this many points on either side of the fold for the grids.
const int kFoldReach = 35;

float toRadians(float degrees)
{
    return float(double(-degrees / 180) * 3.141593);
}

} // namespace

bool LaserBookFlattener::buildSurface(cv::Mat photo, const PointLines &lines, cv::RotatedRect pageRect,
                                      LineSpan *spans, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3, int trim,
                                      int removeBlankPage, int *blankPages, int splitPages,
                                      const int *trimFlags)
{
    PageSurfaceModel &model = surfaceModel;
    cv::Mat pageMask = model.buildPageMask(photo);
    if (pageMask.empty())
        return false;
    SpaceLines cloud;
    if (!model.backProjectLines(model.toModelLines(model.toFloatLines(lines)), 0, &cloud))
        return false;
    bool usable = false;
    FoldGeometry fold = model.findFoldGeometry(lines, pageMask, &usable);
    if (!usable)
        return false;
    if (!(fold.spineAngle > -45))
        fold.spineAngle += 90;
    model.measureEdgeTilts(photo, &fold, pageRect);

    cv::Point2f p1(lines[0][size_t(fold.foldIndex[0])]);
    cv::Point2f p2(cloud[0][size_t(fold.foldIndex[0])].x, cloud[0][size_t(fold.foldIndex[0])].y);
    fold.spineTurn = toRadians(fold.spineAngle);
    fold.leftTurn = toRadians(fold.leftEdgeTilt);
    fold.rightTurn = toRadians(fold.rightEdgeTilt);
    model.turnCloud(cloud, p2, fold.foldIndex[0], fold);
    SpaceLines imageLines = turnImageLines(lines, p1, fold.foldIndex[0], fold);
    if (model.machineType != 2)
        snapFoldToGutter(imageLines, cloud, &fold, &p1, &p2, fold.spineTurn);

    std::vector<int> kept;
    int n = alignLinesAtFold(&cloud, &imageLines, &kept, fold, spans);
    if (n < 0)
        return false;
    std::vector<std::vector<float>> depths;
    for (const std::vector<cv::Point3f> &line : cloud) {
        depths.emplace_back();
        for (const cv::Point3f &p : line)
            depths.back().push_back(p.z);
    }

    float pageShear[2] = {0, 0};
    if (trim == 2) {
        const int count = int(imageLines[0].size());
        int limits[2] = {0, count};
        findPageSideLimits(depths, imageLines, limits, kept, spans, pageShear);
        if (trimFlags[0] == 0 && limits[0] < trimCuts[0] && trimCuts[0] < kTrimShare * count)
            limits[0] = trimCuts[0];
        const int t = count - trimCuts[1];
        if (trimFlags[1] == 0 && limits[1] > t && t > (1 - kTrimShare) * count)
            limits[1] = t;
        // The cut must keep the fold and a page on either side of it.
        if (limits[0] < 0 || limits[1] > count || limits[1] <= limits[0] || n < limits[0] || n >= limits[1])
            return false;
        n -= limits[0];
        for (std::vector<cv::Point3f> &line : imageLines)
            line = std::vector<cv::Point3f>(line.begin() + limits[0], line.begin() + limits[1]);
    }

    if (n < kFoldReach)
        return false;
    SurfaceGrid surface;
    if (!model.buildSurfaceGrid(imageLines, p1, p2, n, spans, fold, &surface))
        return false;

    const int w = int(std::max(pageRect.size.width, pageRect.size.height));
    const int h = int(std::min(pageRect.size.width, pageRect.size.height));
    const cv::Rect outRect(int(pageRect.center.x - float(w / 2)) - 5, int(pageRect.center.y - float(h / 2)),
                           w, h + 5);

    // Each half of the photo turned upright by its own tilt about the fold.
    const float fx = p1.x / workScale, fy = p1.y / workScale;
    const int c1 = std::min(int(fx * 1.1), workImage.cols - 1);
    const int c2 = std::max(int(fx * 0.9), 0);
    if (c1 <= 0 || c2 >= workImage.cols || int(fx) <= 0 || int(fx) > c1)
        return false;
    // Both turns read the photo as it was and write a picture of their own:
    // the right one from c2 on, then the left one up to the fold over it.
    // Each turns about the fold in its own part's columns: the right part's
    // start at c2.
    const double aspect = model.pixelAspect();
    cv::Mat turned = ImageToolkit::reuseBuffer(turnedStore, workImage.size(), workImage.type());
    cv::Mat rightHalf = turned.colRange(c2, workImage.cols), leftHalf = turned.colRange(0, int(fx));
    ImageToolkit::turnImageInto(workImage.colRange(c2, workImage.cols), rightHalf, rightHalf.size(),
                                fold.spineAngle + fold.rightEdgeTilt, fx - float(c2), fy, aspect);
    ImageToolkit::turnImageInto(workImage.colRange(0, c1), leftHalf, leftHalf.size(),
                                fold.spineAngle + fold.leftEdgeTilt, fx, fy, aspect);

    if (!refineSurface(turned, pageMask, pageRect, p1, fold, &surface, outRect))
        return false;
    return dewarp(turned, surface, out1, out2, out3, removeBlankPage, blankPages, splitPages, pageShear);
}

int LaserBookFlattener::deskewNarrow(cv::Mat photo, cv::Mat *out1, cv::Mat *out2, cv::Mat *out3)
{
    cv::Mat grey;
    cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, grey, cv::Size(3, 3), 3.0, 3.0, cv::BORDER_REPLICATE);
    cv::threshold(grey, grey, 70, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    // A gutter shaded below the Otsu level would leave one page as the
    // largest region; close such narrow upright gaps.
    const int gutter = std::max(3, grey.cols / kGutterShare);
    cv::morphologyEx(grey, grey, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(gutter, 1)));
    const std::vector<std::vector<cv::Point>> contours = ImageToolkit::findExternalContours(grey);
    if (contours.empty())
        return 1;
    size_t best = 0;
    int bestArea = 0;
    cv::RotatedRect box = minAreaRectLegacy(contours[0]);
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::RotatedRect r = minAreaRectLegacy(contours[i]);
        const int area = int(r.size.width * r.size.height);
        if (area > bestArea) {
            bestArea = area;
            best = i;
            box = r;
        }
    }
    (void)best;
    float w = box.size.width, h = box.size.height, a = box.angle;
    if (a < -45) {
        std::swap(w, h);
        a = -a - 90;
    }
    const cv::Mat turned = ImageToolkit::rotateImageCopy(photo, a, box.center.x, box.center.y);
    auto clampTo = [](int v, int hi) { return std::min(std::max(v, 0), hi); };
    const int x0 = clampTo(int(box.center.x - w / 2), turned.cols - 1);
    const int x1 = clampTo(int(w / 2 + box.center.x), turned.cols - 1);
    const int y0 = clampTo(int(box.center.y - h / 2), turned.rows - 1);
    const int y1 = clampTo(int(h / 2 + box.center.y), turned.rows - 1);
    if (x1 - x0 < 2 || y1 <= y0)
        return -3;
    const cv::Mat crop = turned(cv::Range(y0, y1), cv::Range(x0, x1));
    const int c = crop.cols;
    *out1 = crop;
    *out2 = crop.colRange(0, c / 2);
    *out3 = crop.colRange(c / 2, c);
    return 0;
}

int LaserBookFlattener::process(cv::Mat plainFrame, cv::Mat laserFrame, cv::Mat photo, cv::Mat *out1,
                                cv::Mat *out2, cv::Mat *out3, int splitPages, int *blankPages, int trim,
                                int removeBlankPage, int fingerCots, int paintFingers)
{
    failure = nullptr;
    if (photo.cols < kNarrowPhoto) {
        // Without any laser light this would be a crop passed off as a
        // flattening from the laser lines.
        if (!framesShowLaser(plainFrame, laserFrame)) {
            failure = "the frames show no laser light";
            return -2;
        }
        const int narrow = deskewNarrow(photo, out1, out2, out3);
        if (narrow <= 0)
            return narrow;
    }

    // The paint-out and the half turns work on a private copy of the photo,
    // in the engine's own buffer.
    if (workImage.data == photo.data)
        workImage.release();
    photo.copyTo(workImage);

    LaserCapture &run = capture;
    run.pageRect = cv::RotatedRect();
    for (LineSpan &span : run.spans)
        span = LineSpan();
    // The page rectangle is looked for on the photo while the frames are
    // compared: neither reads what the other writes. Without a thread to
    // spare the search runs at get(); should the frames fail, the future
    // waits at its end for a search under way.
    preparePhoto(plainFrame.size(), workImage, &run);
    std::future<void> pageRect = std::async(std::launch::async | std::launch::deferred,
                                            [&] { findPageRect(workImage, &run, fingerCots, paintFingers); });
    prepareFrames(plainFrame, laserFrame, &run);
    markLaser(&run);
    pageRect.get();
    const PointLines lines = traceMarkedLines(&run, trim);
    // A book lying so far up or down that a laser line runs over the desk
    // beside a page, or with a line too faint to follow, leaves fewer than
    // four lines: the surface between them cannot be known.
    if (lines.size() != 4) {
        failure = "fewer than four laser lines cross the pages";
        return -2;
    }
    // A line made up from its neighbour (one that runs off a page, or that
    // the spine shows not at all) would bend the surface by a guess.
    for (const LineSpan &span : run.spans)
        if (!span.found) {
            failure = "a laser line misses a page";
            return -2;
        }
    if (!buildSurface(run.photo, lines, run.pageRect, run.spans, out1, out2, out3, trim, removeBlankPage,
                      blankPages, splitPages, run.trimFlags)) {
        failure = "the laser lines give no page surface";
        return -3;
    }
    return 0;
}

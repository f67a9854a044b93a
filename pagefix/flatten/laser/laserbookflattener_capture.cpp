// From the plain and the laser frame to the laser mask and the four traced
// laser lines.
#include "laserbookflattener.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// A pale stripe: the laser frame's red near the top of its range (clipped,
// less what vignetting and the frame's exposure take off it), red up by
// this much at least and by this much more than green and blue (sensor
// noise stays far below either), on paper that stays whitish under it: its
// green and blue lit too, red less than this above them. Red print or a red
// thing on the desk is far redder, and a brighter laser frame raises its
// red by more than its green and blue.
const int kClippedRed = 200;
const int kPaleRise = 20;
const int kPaleRedOver = 10;
const int kPaleTint = 60;

// Laser minus plain frame. Red counts only where the laser pixel is clearly
// red; elsewhere the red difference is damped to almost nothing.
void differenceImage(const cv::Mat &plain, const cv::Mat &laser, double boost, cv::Mat &diff)
{
    // Both red rules as tables of the difference (-255 to 255), worked out
    // with the rules' own arithmetic: [0] damped, [1] boosted (only ever
    // looked up from 5 on).
    uchar red[2][511];
    for (int d = -255; d <= 255; ++d) {
        red[0][d + 255] = uchar(std::abs(int(d * 0.01)));
        red[1][d + 255] = d >= 5 ? uchar(std::min(255, int(d * boost))) : red[0][d + 255];
    }
    diff.create(plain.size(), CV_8UC3);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < plain.rows; ++y) {
        const cv::Vec3b *p = plain.ptr<cv::Vec3b>(y);
        const cv::Vec3b *l = laser.ptr<cv::Vec3b>(y);
        cv::Vec3b *o = diff.ptr<cv::Vec3b>(y);
        for (int x = 0; x < plain.cols; ++x) {
            const int d = l[x][2] - p[x][2];
            const bool laserRed = d >= 5 && l[x][2] - l[x][1] > 5 && l[x][2] - l[x][0] > 5;
            o[x] = cv::Vec3b(uchar(std::abs(l[x][0] - p[x][0])), uchar(std::abs(l[x][1] - p[x][1])),
                             red[laserRed ? 1 : 0][d + 255]);
        }
    }
}

// Gives the plain frame the laser frame's exposure, measured where the laser
// frame is the darker one (the stripes only ever brighten it).
void matchExposure(cv::Mat &plain, const cv::Mat &laser, cv::Mat &hsvStore, cv::Mat &pairStore)
{
    cv::Mat hsvPlain = ImageToolkit::reuseBuffer(hsvStore, plain.size(), CV_8UC3);
    cv::cvtColor(plain, hsvPlain, cv::COLOR_BGR2HSV);
    // Of the laser frame only the value counts: the largest channel, as the
    // HSV conversion takes it. The sums run in pixel order in single
    // precision, and their rounding sets the factor, so they cannot be
    // shared out; the rows first pick their darker pixels side by side, and
    // only those (a third or so) are added up one after the other.
    const int rows = hsvPlain.rows, cols = hsvPlain.cols;
    cv::Mat pairs = ImageToolkit::reuseBuffer(pairStore, cv::Size(cols, rows), CV_8UC2);
    std::vector<int> picked(size_t(rows), 0);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < rows; ++y) {
        const cv::Vec3b *p = hsvPlain.ptr<cv::Vec3b>(y);
        const cv::Vec3b *l = laser.ptr<cv::Vec3b>(y);
        cv::Vec2b *out = pairs.ptr<cv::Vec2b>(y);
        int n = 0;
        for (int x = 0; x < cols; ++x) {
            const uchar value = std::max(std::max(l[x][0], l[x][1]), l[x][2]);
            out[n] = cv::Vec2b(p[x][2], value);
            n += value < p[x][2] ? 1 : 0;
        }
        picked[size_t(y)] = n;
    }
    float sumPlain = 0, sumLaser = 0;
    for (int y = 0; y < rows; ++y) {
        const cv::Vec2b *pair = pairs.ptr<cv::Vec2b>(y);
        for (int i = 0; i < picked[size_t(y)]; ++i) {
            sumPlain += pair[i][0];
            sumLaser += pair[i][1];
        }
    }
    // Identical frames have no such pixel: nothing to match.
    const float k = sumPlain > 0 ? sumLaser / sumPlain : 1.0f;
#pragma omp parallel for schedule(static)
    for (int y = 0; y < hsvPlain.rows; ++y) {
        cv::Vec3b *p = hsvPlain.ptr<cv::Vec3b>(y);
        for (int x = 0; x < hsvPlain.cols; ++x)
            p[x][2] = uchar(int(p[x][2] * k));
    }
    cv::cvtColor(hsvPlain, plain, cv::COLOR_HSV2BGR);
}

} // namespace

void LaserBookFlattener::prepareCapture(cv::Mat plainFrame, cv::Mat laserFrame, cv::Mat photo,
                                        LaserCapture *run)
{
    preparePhoto(plainFrame.size(), photo, run);
    prepareFrames(plainFrame, laserFrame, run);
}

void LaserBookFlattener::preparePhoto(cv::Size frameSize, cv::Mat photo, LaserCapture *run)
{
    const double h = surfaceModel.workHeight;
    workScale = float(h * 1.0 / photo.rows);
    cv::resize(photo, run->photo, workingSize(frameSize), 0, 0, cv::INTER_LINEAR);
    if (run->photo.data == photo.data)
        run->photo = run->photo.clone();
}

cv::Size LaserBookFlattener::workingSize(cv::Size frameSize) const
{
    const double h = surfaceModel.workHeight;
    return cv::Size(int(h * 1.0 / frameSize.height * frameSize.width), int(h));
}

void LaserBookFlattener::prepareFrames(cv::Mat plainFrame, cv::Mat laserFrame, LaserCapture *run)
{
    const cv::Size size = workingSize(plainFrame.size());
    // Buffers of the engine's and of the capture's own: a frame already at
    // the working size must not be smoothed or re-exposed in the caller's
    // pixels. The capture keeps its laser frame, so that frame is its own
    // (the engine's capture reuses it from one flattening to the next).
    cv::Mat plain = ImageToolkit::reuseBuffer(frameStore, size, CV_8UC3);
    run->laserFrame.create(size, CV_8UC3);
    cv::Mat laser = run->laserFrame;
    cv::resize(plainFrame, plain, size, 0, 0, cv::INTER_LINEAR);
    cv::resize(laserFrame, laser, size, 0, 0, cv::INTER_LINEAR);

    const bool twoBranch = surfaceModel.machineType == 2;
    if (!twoBranch)
        matchExposure(plain, laser, hsvStore, pairStore);
    cv::GaussianBlur(plain, plain, cv::Size(3, 3), 0, 0, cv::BORDER_REPLICATE);
    cv::GaussianBlur(laser, laser, cv::Size(3, 3), 0, 0, cv::BORDER_REPLICATE);
    differenceImage(plain, laser, twoBranch ? 1.2 : 1.0, run->difference);
}

bool LaserBookFlattener::framesShowLaser(cv::Mat plainFrame, cv::Mat laserFrame)
{
    // A small copy is enough to see a stripe across the picture.
    const int width = 640;
    const double s = std::min(1.0, double(width) / plainFrame.cols);
    const cv::Size size(std::max(1, int(plainFrame.cols * s)), std::max(1, int(plainFrame.rows * s)));
    cv::Mat plain, laser;
    cv::resize(plainFrame, plain, size, 0, 0, cv::INTER_AREA);
    cv::resize(laserFrame, laser, size, 0, 0, cv::INTER_AREA);
    cv::Mat diff;
    differenceImage(plain, laser, surfaceModel.machineType == 2 ? 1.2 : 1.0, diff);
    cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
    buildLaserMask(diff, laser, mask);
    return cv::countNonZero(mask) > 0;
}

void LaserBookFlattener::buildLaserMask(cv::Mat diff, cv::Mat laserFrame, cv::Mat mask)
{
    cv::Mat grey;
    cv::cvtColor(diff, grey, cv::COLOR_BGR2GRAY);
    // The stripes never reach far below the lowest laser row.
    const int limit =
        std::min(int(diff.rows * surfaceModel.laserRowRatios[3] + 80 * surfaceModel.coordScale2), diff.rows);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < limit; ++y) {
        const cv::Vec3b *d = diff.ptr<cv::Vec3b>(y);
        const cv::Vec3b *l = laserFrame.ptr<cv::Vec3b>(y);
        const uchar *g = grey.ptr<uchar>(y);
        uchar *m = mask.ptr<uchar>(y);
        for (int x = 0; x < diff.cols; ++x) {
            const int b = d[x][0], gr = d[x][1], r = d[x][2];
            // On paper bright enough for the camera's red to clip, red can
            // rise only as far as the paper leaves it room, and the stripe's
            // core lights green and blue too: a pale stripe in which red
            // still rises the most. A faint stripe on the desk or on print
            // stays far below clipping.
            const bool pale = l[x][2] >= kClippedRed && l[x][2] - std::min(l[x][0], l[x][1]) < kPaleTint &&
                              r >= kPaleRise && r - b >= kPaleRedOver && r - gr >= kPaleRedOver;
            if ((g[x] > 70 && r - b > 20 && r - gr > 20) || r - b > 45 || r - gr > 45 || pale)
                m[x] = 255;
        }
    }
}

std::vector<std::vector<cv::Point>> LaserBookFlattener::traceLaserLines(cv::Mat photo, LaserCapture *run,
                                                                        int trim, int fingerCots,
                                                                        int paintFingers)
{
    markLaser(run);
    findPageRect(photo, run, fingerCots, paintFingers);
    return traceMarkedLines(run, trim);
}

void LaserBookFlattener::markLaser(LaserCapture *run)
{
    run->laserMask.create(run->difference.size(), CV_8UC1);
    run->laserMask.setTo(0);
    buildLaserMask(run->difference, run->laserFrame, run->laserMask);
}

void LaserBookFlattener::findPageRect(cv::Mat photo, LaserCapture *run, int fingerCots, int paintFingers)
{
    PageSurfaceModel &model = surfaceModel;
    run->fingerMask.create(run->photo.size(), CV_8UC1);
    run->fingerMask.setTo(0);
    const bool cots = (fingerCots & 0xff) != 0;
    const bool otsu = model.machineType == 2;
    using Finder = cv::RotatedRect (PageSurfaceModel::*)(cv::Mat, cv::Mat, cv::Mat, float, int);
    const Finder finder =
        otsu ? (cots ? &PageSurfaceModel::findPageBoundaryOtsu : &PageSurfaceModel::findPageBoundarySkinOtsu)
             : (cots ? &PageSurfaceModel::findPageBoundary : &PageSurfaceModel::findPageBoundarySkin);
    run->pageRect = (model.*finder)(photo, run->photo, run->fingerMask, workScale, paintFingers);
}

std::vector<std::vector<cv::Point>> LaserBookFlattener::traceMarkedLines(LaserCapture *run, int trim)
{
    PageSurfaceModel &model = surfaceModel;
    // The refinement centres each line on the red stripe; fingers carry none.
    cv::extractChannel(run->difference, run->stripe, 2);
    model.clearMaskedPixels(run->fingerMask, run->stripe, run->laserMask);

    if (model.machineType != 2)
        completeLaserTraces(run->difference, run->laserMask, run->fingerMask, run->photo, run->pageRect);
    run->trimFlags[0] = run->trimFlags[1] = -1;
    if (trim == 2)
        findTrimCuts(run->photo, &run->pageRect, run->trimFlags);
    return extractLaserLines(run->stripe, run->laserMask, run->pageRect, run->spans, run->difference,
                             run->fingerMask, run->photo);
}

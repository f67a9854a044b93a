/*
 * Thresholds a blurred grey copy to find the region with the longest outline, then averages the
 * unblurred grey under the mask. That mean sets how far mid-grey 128 is lifted or lowered, and the
 * resulting curve is tabled once and looked up for each channel of a clone.
 */
#include "idcardtool.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <vector>

cv::Mat IdCardTool::whitenIdCardBackground(cv::Mat src)
{
    cv::Mat grey;
    cv::cvtColor(src, grey, cv::COLOR_BGR2GRAY);
    cv::Mat mask;
    cv::GaussianBlur(grey, mask, cv::Size(5, 5), 0, 0, cv::BORDER_REPLICATE);
    cv::threshold(mask, mask, 25, 255, cv::THRESH_BINARY);

    std::vector<std::vector<cv::Point>> contours;
    // Needs every outline pixel: with CHAIN_APPROX_SIMPLE an upright rectangle would shrink to
    // four points and never pass 300.
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));
    size_t most = 300;
    int card = -1;
    for (size_t i = 0; i < contours.size(); ++i)
        if (contours[i].size() > most) {
            most = contours[i].size();
            card = int(i);
        }
    if (card < 0)
        return src;

    // Dark print inside the card counts towards its mean, dark desk outside
    // does not.
    cv::drawContours(mask, contours, card, cv::Scalar(255), cv::FILLED, 8, cv::noArray(), INT_MAX,
                     cv::Point(0, 0));
    long long sum = 0;
    long long count = 0;
    for (int y = 0; y < grey.rows; ++y) {
        const uchar* g = grey.ptr<uchar>(y);
        const uchar* m = mask.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            if (m[x] > 200) {
                sum += g[x];
                ++count;
            }
    }
    // The count cannot be zero, since the chosen region has left its pixels at 255 in the mask.
    const int mean = int(sum / count);

    cv::Mat copy = src.clone();
    channelToneLuts(copy, mean);
    return copy;
}

void IdCardTool::channelToneLuts(cv::Mat img, int mean)
{
    // A card of (almost) no light has no meaningful curve; it is toned as
    // the darkest usable card.
    if (mean < 1)
        mean = 1;
    const float g = float(128.0 / mean * 0.85);
    // Mean 100 gives g 1.088 and b 139, which brightens; mean 108 gives b 128, no change; higher
    // means darken.
    const int b = int(128 * g);
    int curves[3][256];
    for (auto& curve : curves)
        quadraticToneLut(curve, 128, b);
    for (int y = 0; y < img.rows; ++y) {
        cv::Vec3b* p = img.ptr<cv::Vec3b>(y);
        for (int x = 0; x < img.cols; ++x)
            for (int ch = 0; ch < 3; ++ch)
                p[x][ch] = uchar(curves[ch][p[x][ch]]);
    }
}

void IdCardTool::quadraticToneLut(int lut[256], int a, int b)
{
    const float c = float(double(b - a) / double(a * a - 255 * a));
    const float d = 1.0f - 255.0f * c;
    for (int i = 0; i < 256; ++i) {
        // Choosing d as 1 - 255c pins 255 to itself. A very low b dips below 0 near black and a
        // high one overshoots 255, hence the clamps.
        int v = int(float(i) * c * float(i) + float(i) * d);
        if (v < 0)
            v = 0;
        if (v > 255)
            v = 255;
        lut[i] = v;
    }
}

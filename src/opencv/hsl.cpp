/*
 * Shifts hue, saturation and brightness of BGR pixels by way of HSV. HSL::adjust turns a pixel
 * into HSV with RGB2HSV, lets the channels with a non-zero delta add their weighted share through
 * calcDelta, applies the sums and writes the pixel back with HSV2RGB. The deltas are stored in the
 * channels, not passed along, so adjustMaster sets them and runs adjust under one lock.
 * hslInstance hands the same adjuster, with whatever deltas it last held, to its callers.
 */
#include "opencv/hsl.h"

#include <algorithm>

#include <opencv2/core/utility.hpp>

namespace cv {

namespace {

// Bounds of the seven channels: master, reds (wrapping through 0), yellows,
// greens, cyans, blues, magentas.
const float channelBounds[7][4] = {
    {0, 0, 360, 360},     {315, 345, 15, 45},   {15, 45, 75, 105},    {75, 105, 135, 165},
    {135, 165, 195, 225}, {195, 225, 255, 285}, {255, 285, 315, 345},
};

} // namespace

HSLChannel::HSLChannel() = default;

HSLChannel::~HSLChannel() = default;

// The weight runs from 0 at an outer bound to 1 at the inner one. For yellows (15, 45, 75, 105) a
// hue of 30 gives (30 - 15) / (45 - 15) = 0.5, so a hue delta of 20 adds 10. Reds fade out over
// the same 15 to 45, so the two weights sum to 1 there.
void HSLChannel::calcDelta(int h, float &deltaHue, float &deltaSaturation, float &deltaBrightness) const
{
    const float x = float(h);
    float factor = 0.0f;
    if (colorIndex == 0) {
        factor = 1.0f;
    } else if (right > left) {
        if (x < leftLeft || x > rightRight)
            return;
        if (x >= left && x <= right)
            factor = 1.0f;
        else if (x <= left && left > leftLeft)
            factor = (x - leftLeft) / (left - leftLeft);
        else if (x >= right && rightRight > right)
            factor = (rightRight - x) / (rightRight - right);
        else
            return;
    } else {
        // Here the band wraps through 0, so full weight needs only one of the two tests: reds hold
        // 345 to 360 or 0 to 15. A hue of 330 lies on the rising edge and gets (330 - 315) / 30 =
        // 0.5.
        if ((x >= left && h <= 360) || (h >= 0 && x <= right))
            factor = 1.0f;
        else if (x >= leftLeft && x <= left && left > leftLeft)
            factor = (x - leftLeft) / (left - leftLeft);
        else if (x >= right && x <= rightRight && rightRight > right)
            factor = (rightRight - x) / (rightRight - right);
        else
            return;
    }
    // Added, not assigned: the master channel and two overlapping ranges may all act on one pixel.
    deltaHue += float(hue) * factor;
    deltaSaturation += float(saturation) * factor;
    deltaBrightness += float(brightness) * factor;
}

HSL::HSL()
{
    for (int i = 0; i < 7; ++i) {
        channels[i].colorIndex = std::clamp(i, 0, 6);
        channels[i].leftLeft = channelBounds[i][0];
        channels[i].left = channelBounds[i][1];
        channels[i].right = channelBounds[i][2];
        channels[i].rightRight = channelBounds[i][3];
    }
}

HSL::~HSL() = default;

cv::Mat HSL::adjustMaster(cv::Mat image, int hue, int saturation, int brightness)
{
    // Held through adjust as well, since the workers read the deltas set here. The mutex is not
    // recursive, so adjust must not lock it itself.
    std::lock_guard<std::mutex> guard(m_lock);
    channels[0].hue = hue;
    channels[0].saturation = saturation;
    channels[0].brightness = brightness;
    cv::Mat result;
    adjust(image, result);
    return result;
}

int HSL::adjust(cv::InputArray input, cv::OutputArray output)
{
    const cv::Mat src = input.getMat();
    if (src.empty())
        return -1;
    // A buffer that already has this size and type is kept, so input and output may be the same
    // picture; a pixel is read before it is written.
    output.create(src.size(), src.type());
    cv::Mat dst = output.getMat();
    // Settled before the parallel loop starts, so the workers only read the channels.
    for (HSLChannel &channel : channels)
        channel.defined = channel.hue != 0 || channel.saturation != 0 || channel.brightness != 0;

    const int pixelBytes = int(src.elemSize());
    cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range &rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar *in = src.ptr(y);
            uchar *out = dst.ptr(y);
            for (int x = 0; x < src.cols; ++x, in += pixelBytes, out += pixelBytes) {
                float h = 0, s = 0, v = 0;
                RGB2HSV(in, h, s, v);
                float dH = 0, dS = 0, dV = 0;
                for (const HSLChannel &channel : channels) {
                    if (channel.defined)
                        channel.calcDelta(int(h), dH, dS, dV);
                }
                // The remainder keeps its sign in C++: 350 + 20 gives 10, while 10 - 40 gives -30
                // and needs the 360 added below.
                int newHue = int(h + dH) % 360;
                if (newHue < 0)
                    newHue += 360;

                // Summed channels can pass 100 percent, which would push the results out of 0..1.
                dS = std::clamp(dS, -100.0f, 100.0f);
                float s1 = s, v1 = v;
                if (dS < 0) {
                    s1 = s * (1 + dS / 100);
                } else {
                    // Raising saturation raises the value too.
                    s1 = s + (1 - s) * dS / 100;
                    v1 = v + (1 - v) * dS / 100;
                }
                dV = std::clamp(dV, -100.0f, 100.0f);
                float s2 = s1, v2 = v1;
                if (dV < 0) {
                    v2 = v1 * (1 + dV / 100);
                } else {
                    // Brightening also drains saturation, so +100 ends in white: value 1,
                    // saturation 0.
                    v2 = v1 + (1 - v1) * dV / 100;
                    s2 = s1 - s1 * dV / 100;
                }
                HSV2RGB(float(newHue), s2, v2, out);
                // Bytes after the first three, such as alpha, pass through unchanged.
                for (int c = 3; c < pixelBytes; ++c)
                    out[c] = in[c];
            }
        }
    });
    return 0;
}

} // namespace cv

cv::HSL &hslInstance()
{
    static cv::HSL instance;
    return instance;
}

void RGB2HSV(const uchar *bgr, float &hue, float &saturation, float &value)
{
    const int b = bgr[0], g = bgr[1], r = bgr[2];
    const int maximum = std::max({r, g, b});
    const int minimum = std::min({r, g, b});
    value = float(maximum) / 255.0f;
    saturation = maximum == 0 ? 0.0f : float(maximum - minimum) / float(maximum);
    // Grey has no hue, and the divisions below would divide by zero.
    if (maximum == minimum) {
        hue = 0.0f;
        return;
    }
    const float d = float(maximum - minimum);
    if (maximum == r) {
        hue = float(g - b) * 60.0f / d;
        // Hues between magenta and red come out negative: r 255, g 0, b 128 gives -30.1, stored as
        // 329.9.
        if (g < b)
            hue += 360.0f;
    } else if (maximum == g) {
        hue = float(b - r) * 60.0f / d + 120.0f;
    } else {
        hue = float(r - g) * 60.0f / d + 240.0f;
    }
}

void HSV2RGB(float hue, float saturation, float value, uchar *bgr)
{
    // The circle has six sectors of 60 degrees, and f is the position within one. Hue 30 at full
    // saturation and value gives sector 0, f 0.5, t 0.5, so red 255, green 127, blue 0. The
    // remainder sends 360 back to sector 0.
    const int i = int(hue / 60.0f) % 6;
    const float f = hue / 60.0f - float(int(hue / 60.0f));
    const float p = value * (1 - saturation);
    const float q = value * (1 - saturation * f);
    const float t = value * (1 - saturation * (1 - f));
    float r = 0, g = 0, b = 0;
    switch (i) {
    case 0:
        r = value;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = value;
        b = p;
        break;
    case 2:
        r = p;
        g = value;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = value;
        break;
    case 4:
        r = t;
        g = p;
        b = value;
        break;
    default:
        r = value;
        g = p;
        b = q;
        break;
    }
    // The fraction is cut off, not rounded: 127.5 becomes 127.
    bgr[0] = uchar(int(b * 255));
    bgr[1] = uchar(int(g * 255));
    bgr[2] = uchar(int(r * 255));
}

#ifndef HSL_H
#define HSL_H

#include <mutex>

#include <opencv2/core.hpp>

namespace cv {

// One adjustment channel: deltas for hue (degrees), saturation and
// brightness (percent) that apply to the hues between its bounds, with
// feathered edges from left-left to left and from right to right-right.
class HSLChannel
{
public:
    HSLChannel();
    virtual ~HSLChannel();

    // Adds this channel's share for a pixel of hue h to the accumulators.
    void calcDelta(int h, float &deltaHue, float &deltaSaturation, float &deltaBrightness) const;

    int hue = 0;
    int saturation = 0;
    int brightness = 0;
    int colorIndex = 0;
    float leftLeft = 0.0f;
    float left = 0.0f;
    float right = 360.0f;
    float rightRight = 360.0f;
    bool defined = false;
};

// Hue, saturation and brightness adjuster: a master channel (index 0) and six
// hue ranges (reds, yellows, greens, cyans, blues, magentas).
class HSL
{
public:
    HSL();
    virtual ~HSL();

    // Sets the master deltas and adjusts image into a new image; callers on
    // several threads never overlap on one adjuster.
    cv::Mat adjustMaster(cv::Mat image, int hue, int saturation, int brightness);

    // 0 done, -1 empty input (output untouched).
    int adjust(cv::InputArray input, cv::OutputArray output);

    HSLChannel channels[7];

private:
    std::mutex m_lock;
};

} // namespace cv

// The process-wide adjuster of the colour parameters.
cv::HSL &hslInstance();

// One BGR pixel to hue (0 <= H < 360), saturation and value (0..1).
void RGB2HSV(const uchar *bgr, float &hue, float &saturation, float &value);
// Hue, saturation and value to one BGR pixel.
void HSV2RGB(float hue, float saturation, float value, uchar *bgr);

#endif // HSL_H

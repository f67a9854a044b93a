#include "pagefix.h"

#include "exportframe.h"

#include <opencv2/imgproc.hpp>

int g_machineType = 0;

cv::Mat pagefix::threeChannelInput(const cv::Mat& image)
{
    if (image.channels() != 4)
        return image;
    // The bytes are B, G, R, A: dropping the fourth keeps the colours right.
    cv::Mat bgr;
    cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

const char* getVesion()
{
    return "20261106";
}

int setMachineType(int machineType)
{
    g_machineType = machineType;
    return 0;
}

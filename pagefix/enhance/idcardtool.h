// Whitens the background of a photographed identity card (or a similar small
// document on a dark desk): one quadratic tone curve, chosen from the mean
// grey of the card itself, applied to every channel of a copy.
#pragma once

#include <opencv2/core.hpp>

class IdCardTool
{
public:
    // The toned copy of an 8-bit BGR picture, or src itself (same pixels)
    // when no bright region with more than 300 outline points is found.
    cv::Mat whitenIdCardBackground(cv::Mat src);

    // In place: every channel through the tone curve for a card of the
    // given mean grey.
    void channelToneLuts(cv::Mat img, int mean);

    // The quadratic through (0, 0), (a, b) and (255, 255), clamped to
    // 0..255; a must not be 0 or 255.
    void quadraticToneLut(int lut[256], int a, int b);
};

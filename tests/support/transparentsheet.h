#ifndef TRANSPARENTSHEET_H
#define TRANSPARENTSHEET_H

// A picture with transparency in thirds, and what it must look like laid on
// white: where a format or a job shows no transparency.

#include <QString>

#include <cstdlib>

#include <opencv2/core.hpp>

namespace kvtest {

// 96 x 48, BGRA: the left third fully transparent (black under it, as
// painters leave it), the middle third red at half cover, the right third
// opaque blue.
inline cv::Mat transparentSheet()
{
    cv::Mat sheet(48, 96, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    sheet.colRange(32, 64).setTo(cv::Scalar(0, 0, 255, 128));
    sheet.colRange(64, 96).setTo(cv::Scalar(255, 0, 0, 255));
    return sheet;
}

// The sheet laid on white, as exactly as 8 bits hold it.
inline cv::Mat transparentSheetOnWhite()
{
    cv::Mat sheet(48, 96, CV_8UC3, cv::Scalar(255, 255, 255));
    sheet.colRange(32, 64).setTo(cv::Scalar(127, 127, 255));
    sheet.colRange(64, 96).setTo(cv::Scalar(255, 0, 0));
    return sheet;
}

// Empty when colour (8-bit BGR, at the sheet's size) shows the sheet laid on
// white within tolerance at the middle of each third: white, light red
// (255 x 128 + 255 x 127 = 127 on the green and blue), blue; else what
// differs.
inline QString laidOnWhiteDiffers(const cv::Mat &colour, int tolerance)
{
    if (colour.type() != CV_8UC3 || colour.cols != 96 || colour.rows != 48)
        return QString("type %1, %2 x %3").arg(colour.type()).arg(colour.cols).arg(colour.rows);
    const struct
    {
        int x;
        cv::Vec3b bgr;
    } expected[] = {{16, {255, 255, 255}}, {48, {127, 127, 255}}, {80, {255, 0, 0}}};
    QString differs;
    for (const auto &e : expected) {
        const cv::Vec3b got = colour.at<cv::Vec3b>(24, e.x);
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(got[c]) - int(e.bgr[c])) > tolerance) {
                differs += QString("at %1: %2 %3 %4 ").arg(e.x).arg(got[0]).arg(got[1]).arg(got[2]);
                break;
            }
        }
    }
    return differs;
}

} // namespace kvtest

#endif // TRANSPARENTSHEET_H

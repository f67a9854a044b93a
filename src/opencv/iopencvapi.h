#ifndef IOPENCVAPI_H
#define IOPENCVAPI_H

#include <QImage>
#include <QRectF>

#include <opencv2/core.hpp>

// Conversions between Qt and OpenCV pictures, and the colour operations of
// the batch jobs and their previews. Colour images are BGR.
class IOpencvApi
{
public:
    IOpencvApi() = delete;

    // One- and four-channel results are views of the picture's pixels, valid
    // while the picture lives unchanged: clone them to keep or change them.
    // Empty for a format without a matching layout.
    static cv::Mat cvImage2Mat(QImage image);
    // The picture owns its pixels. Null for a layout without a matching format.
    static QImage cvMat2Image(cv::Mat image);

    // Grey by the RGB weights applied to the channels as they lie.
    static cv::Mat cvGray(cv::Mat image);
    // Gain 1 + contrast / 10, offset 10 x brightness.
    static cv::Mat cvBrightnessContrast(cv::Mat image, int contrast, int brightness);
    // Sharpens for a positive step, blurs horizontally for a negative one.
    static cv::Mat cvSharpen(cv::Mat image, int sharpness);
    // Slider steps: hue x 18 degrees, saturation and lightness x 10 percent.
    static cv::Mat cvHueSaturationLightness(cv::Mat image, int hue, int saturation, int lightness);
};

// A live-view rectangle in picture coordinates: origin moved into the
// picture when negative, the size scaled in full.
QRectF scaleRectF(const QRectF &rect, double scaleX, double scaleY);

#endif // IOPENCVAPI_H

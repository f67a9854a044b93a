#ifndef IOPENCVAPI_H
#define IOPENCVAPI_H

#include <QImage>

#include <opencv2/core.hpp>

// Conversions between OpenCV and Qt pictures.
class IOpencvApi
{
public:
    IOpencvApi() = delete;

    // A four-channel result shares the Mat's pixels: copy it while the Mat lives.
    static QImage cvMat2Image(cv::Mat image);
};

#endif // IOPENCVAPI_H

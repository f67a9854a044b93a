#ifndef IALGORITHMAPI_H
#define IALGORITHMAPI_H

#include <opencv2/core.hpp>

// The one door to the image and scanner-control libraries. Both keep their
// state in globals without a lock while several threads call them, so every
// call here holds that library's lock. The border finders run per preview
// frame: they give up at once with Busy rather than wait behind a long call.
class IAlgorithmApi
{
public:
    IAlgorithmApi() = delete;

    // The image library was busy; nothing was called.
    static constexpr int Busy = -1000;

    static int cvFindQuad(cv::Mat image, cv::Point *quad);
    static int cvFindDOCBorder(cv::Mat image, float *angle, float *x1, float *y1, float *x2, float *y2,
                               float *x3, float *y3, float *x4, float *y4);
    static int cvFindDOCMultiBorder(cv::Mat image, int *count, float *angle, float *x1, float *y1, float *x2,
                                    float *y2, float *x3, float *y3, float *x4, float *y4);

    static int initS();
    static int lineControl(int on);
    static int bridgeControl(int on);
};

#endif // IALGORITHMAPI_H

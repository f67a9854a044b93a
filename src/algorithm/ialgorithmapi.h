#ifndef IALGORITHMAPI_H
#define IALGORITHMAPI_H

#include <opencv2/core.hpp>

// The one door to the image and scanner-control libraries. Both keep their
// state in globals without a lock while several threads call them, so every
// call here holds that library's lock: the image functions wait for it, the
// border finders run per preview frame and give up at once with Busy rather
// than wait behind a long call. Arguments and results pass unchanged.
class IAlgorithmApi
{
public:
    IAlgorithmApi() = delete;

    // The image library was busy; nothing was called.
    static constexpr int Busy = -1000;

    // The inpainting functions work in the given picture's pixels.
    static cv::Mat cvAncientBookinpain(cv::Mat image);
    static cv::Mat cvBillHoleFill(cv::Mat image);
    static cv::Mat cvInpainBorder(cv::Mat image);
    static cv::Mat cvImagePatternBlackWhite(cv::Mat image);
    static cv::Mat cvImagePatternSeal(cv::Mat image);
    static cv::Mat cvImagePatternIDcardBG(cv::Mat image);
    static int cvBookSpreadNoLaser(cv::Mat image, cv::Mat *spread, cv::Mat *left, cv::Mat *right,
                                   int splitPages, int *blankPages, int trim, int removeBlankPage,
                                   int fingerCots);
    // The still, the frame without and the frame with the laser lines.
    static int cvBookSpreadWithLaser(cv::Mat image, cv::Mat plain, cv::Mat laser, cv::Mat *spread,
                                     cv::Mat *left, cv::Mat *right, int splitPages, int *blankPages, int trim,
                                     int removeBlankPage, int fingerCots);
    static int cvCorrectQuad(cv::Mat image, cv::Mat &result, cv::Point *quad);
    // Lets go of the working pictures the laser flattening keeps between
    // spreads; the next spread makes them again.
    static void releaseBookWorkingPictures();

    static int cvFindQuad(cv::Mat image, cv::Point *quad);
    static int cvFindDOCBorder(cv::Mat image, float *angle, float *x1, float *y1, float *x2, float *y2,
                               float *x3, float *y3, float *x4, float *y4);
    static int cvFindDOCMultiBorder(cv::Mat image, int *count, float *angle, float *x1, float *y1, float *x2,
                                    float *y2, float *x3, float *y3, float *x4, float *y4);
    static int cvSetMachineType(int type);

    static int operateFinish(int flag);
    static int bridgeControl(int on);
    static int lineControl(int on);
    static int initS();
};

#endif // IALGORITHMAPI_H

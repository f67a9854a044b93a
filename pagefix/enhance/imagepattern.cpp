#include "imagepattern.h"

#include "imagetoolkit.h"
#include "rotatedrectangle.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <mutex>
#include <vector>

cv::Mat g_lutScreen;
cv::Mat g_lutHighPass;
cv::Mat g_lutColorBurn;
cv::Mat g_lutHardLight;
cv::Mat g_lutDivide;

namespace {

int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

template <typename Entry>
void buildTable(cv::Mat& table, Entry entry)
{
    if (!table.empty())
        return;
    cv::Mat t(256, 256, CV_8UC1);
    for (int r = 0; r < 256; ++r) {
        uchar* row = t.ptr<uchar>(r);
        for (int q = 0; q < 256; ++q)
            row[q] = static_cast<uchar>(entry(r, q));
    }
    table = t;
}

// The blend modes of a picture editor (screen, high pass, colour burn, hard
// light, divide), tabled by (upper, lower) grey; 128 and 255 are the modes'
// own mid and full levels.
void buildTables()
{
    buildTable(g_lutScreen, [](int r, int q) {
        const float a = static_cast<float>(1.0 - q / 255.0);
        const float b = static_cast<float>(1.0 - r / 255.0);
        const float v = (1.0f - a * b) * 255.0f;
        return clamp255(static_cast<int>(v));
    });
    buildTable(g_lutHighPass, [](int r, int q) { return clamp255(q - r + 128); });
    buildTable(g_lutColorBurn, [](int r, int q) {
        if (r == 0)
            return 0;
        return clamp255(q - static_cast<int>((255 - r) * (255 - q) / static_cast<double>(r)));
    });
    buildTable(g_lutHardLight, [](int r, int q) {
        if (r <= 128)
            return clamp255(static_cast<int>(q * r / 128.0));
        return clamp255(255 - static_cast<int>((255 - q) * (255 - r) / 128.0));
    });
    buildTable(g_lutDivide, [](int r, int q) {
        float s = static_cast<float>(r / (q + 0.001));
        if (r > 128) {
            s = s * 255.0f;
        } else {
            const float f = static_cast<float>(r / 128.0) * 255.0f;
            s = s * f;
        }
        if (s > 255.0f)
            s = 255.0f;
        return static_cast<int>(s);
    });
}

// Lookups of the tables; row first.
inline uchar lut(const cv::Mat& table, int row, int col)
{
    return table.ptr<uchar>(row)[col];
}

// Smoothing as the older API did it: the edge pixel repeats outside.
void gaussianSmooth(cv::Mat& img, int size, double sigma)
{
    cv::GaussianBlur(img, img, cv::Size(size, size), sigma, sigma, cv::BORDER_REPLICATE);
}

// A structuring element with an explicit anchor, which the morphology calls
// must be given too (the element itself does not carry it).
struct Element
{
    cv::Mat shape;
    cv::Point anchor;
};

Element element(int shape, int size, int anchor)
{
    return {cv::getStructuringElement(shape, cv::Size(size, size), cv::Point(anchor, anchor)),
            cv::Point(anchor, anchor)};
}

void erodeWith(cv::Mat& img, const Element& e)
{
    cv::erode(img, img, e.shape, e.anchor);
}

void dilateWith(cv::Mat& img, const Element& e)
{
    cv::dilate(img, img, e.shape, e.anchor);
}

// What the modes give for a picture without colour: its own (first) channel.
cv::Mat firstChannel(const cv::Mat& src)
{
    cv::Mat one;
    cv::extractChannel(src, one, 0);
    return one;
}

} // namespace

ImagePattern::ImagePattern()
{
    // Built once per process; readers only ever see complete tables.
    static std::once_flag once;
    std::call_once(once, buildTables);
}

namespace {

// The page mask is found on a copy whose longer side is kMaskSide pixels,
// smoothed by a kSmoothSize Gaussian of sigma kSmoothSigma and screened with
// itself; paper is above Otsu's level (kUnusedLevel is the level Otsu
// overrides) or above kPaperGrey, closed by an ellipse of kCloseSize.
constexpr double kMaskSide = 1500.0;
constexpr int kSmoothSize = 5;
constexpr double kSmoothSigma = 1.0;
constexpr int kUnusedLevel = 15;
constexpr int kPaperGrey = 65;
constexpr int kCloseSize = 9, kCloseAnchor = 5;
// A page box covering this share of the picture or more is the whole picture.
constexpr float kWholeShare = 0.97f;

} // namespace

bool ImagePattern::preparePageMask(const cv::Mat& src, PageMask& page)
{
    if (src.channels() < 3)
        return false;
    cv::cvtColor(src, page.grey, cv::COLOR_BGR2GRAY);

    const float s = static_cast<float>(kMaskSide / std::max(src.rows, src.cols));
    cv::Mat small;
    cv::resize(src, small, cv::Size(static_cast<int>(src.cols * s), static_cast<int>(src.rows * s)), 0, 0,
               cv::INTER_LINEAR);

    cv::Mat a;
    cv::cvtColor(small, a, cv::COLOR_BGR2GRAY);
    gaussianSmooth(a, kSmoothSize, kSmoothSigma);
    for (int y = 0; y < a.rows; ++y) {
        uchar* p = a.ptr<uchar>(y);
        for (int x = 0; x < a.cols; ++x)
            p[x] = lut(g_lutScreen, p[x], p[x]);
    }

    cv::Mat& b = page.mask;
    cv::threshold(a, b, kUnusedLevel, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    b.setTo(255, a > kPaperGrey);

    const Element e9 = element(cv::MORPH_ELLIPSE, kCloseSize, kCloseAnchor);
    dilateWith(b, e9);
    erodeWith(b, e9);

    page.rect = cv::Rect(0, 0, 0, 0);
    page.notRectangular = false;
    const cv::RotatedRect box = findPaperRegion(b, &page.rect, &page.notRectangular);

    page.rect = cv::Rect(static_cast<int>(page.rect.x / static_cast<double>(s)),
                         static_cast<int>(page.rect.y / static_cast<double>(s)),
                         static_cast<int>(page.rect.width / static_cast<double>(s)),
                         static_cast<int>(page.rect.height / static_cast<double>(s)));

    const float ratio = (box.size.width * box.size.height) / static_cast<float>(small.cols * small.rows);
    if (ratio >= kWholeShare)
        b.setTo(255);

    page.blend = blendLut(page.grey, &page.rect);
    return true;
}

namespace {

// A region filling less than this share of its rotated box is not a rectangle.
constexpr float kRectangularFill = 0.99999f;

} // namespace

cv::RotatedRect ImagePattern::findPaperRegion(cv::Mat mask, cv::Rect* rect, bool* notRectangular)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask.clone(), contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));
    if (contours.empty())
        return cv::RotatedRect(cv::Point2f(0, 0), cv::Size2f(0, 0), 0);

    size_t best = 0;
    int bestArea = 0;
    for (size_t i = 0; i < contours.size(); ++i) {
        const cv::Rect r = cv::boundingRect(contours[i]);
        if (r.width * r.height > bestArea) {
            bestArea = r.width * r.height;
            best = i;
        }
    }
    *rect = cv::boundingRect(contours[best]);

    mask.setTo(0);
    cv::drawContours(mask, contours, static_cast<int>(best), cv::Scalar(255), cv::FILLED, 8, cv::noArray(), 0,
                     cv::Point(0, 0));

    const cv::RotatedRect box = minAreaRectLegacy(contours[best]);
    const float area = box.size.height * box.size.width;
    const float fill = static_cast<float>(cv::countNonZero(mask) / static_cast<double>(area));
    *notRectangular = fill < kRectangularFill;
    return box;
}

namespace {

// A page more than kLeastCropSide on both sides is cropped with kCropMargin
// pixels around it.
constexpr int kLeastCropSide = 500;
constexpr int kCropMargin = 10;
// The paper's lighting: a median over this aperture.
constexpr int kLightingAperture = 151;
// The print sharpened from a kSharpenSize Gaussian of sigma kSharpenSigma,
// kHighPassWeight of it in the high pass.
constexpr int kSharpenSize = 15;
constexpr double kSharpenSigma = 0.7;
constexpr double kHighPassWeight = 0.6;
// Strokes darker than kStrokeLevel, grown kStrokeGrow pixels, keep the
// corrected grey.
constexpr int kStrokeLevel = 30;
constexpr int kStrokeGrow = 4;

} // namespace

cv::Mat ImagePattern::blendLut(cv::Mat grey, cv::Rect* rect)
{
    int x0 = 0, y0 = 0, x1 = grey.cols, y1 = grey.rows;
    if (rect->height > kLeastCropSide && rect->width > kLeastCropSide) {
        x0 = std::max(rect->x - kCropMargin, 0);
        x1 = std::min(rect->x + rect->width + kCropMargin, grey.cols);
        y0 = std::max(rect->y - kCropMargin, 0);
        y1 = std::min(rect->y + rect->height + kCropMargin, grey.rows);
        *rect = cv::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    cv::Mat A = grey(cv::Range(y0, y1), cv::Range(x0, x1)).clone();

    // The paper's lighting, divided out.
    cv::Mat C;
    cv::medianBlur(A, C, kLightingAperture);
    const int rows = A.rows;
#pragma omp parallel for schedule(static)
    for (int y = 0; y < rows; ++y) {
        uchar* a = A.ptr<uchar>(y);
        const uchar* c = C.ptr<uchar>(y);
        for (int x = 0; x < A.cols; ++x)
            a[x] = lut(g_lutDivide, a[x], c[x]);
    }

    // Sharpen the print: high pass, colour burn, hard light with itself.
    cv::Mat F = A.clone();
    gaussianSmooth(F, kSharpenSize, kSharpenSigma);
    for (int y = 0; y < rows; ++y) {
        const uchar* a = A.ptr<uchar>(y);
        uchar* f = F.ptr<uchar>(y);
        for (int x = 0; x < A.cols; ++x) {
            int e = lut(g_lutHighPass, static_cast<int>(kHighPassWeight * f[x]), a[x]);
            e = lut(g_lutColorBurn, e, a[x]);
            const int h = e <= 128 ? static_cast<int>(e * e / 128.0)
                                   : 255 - static_cast<int>((255 - e) * (255 - e) / 128.0);
            f[x] = static_cast<uchar>(clamp255(h));
        }
    }

    // The darkest strokes and their surroundings keep the corrected grey.
    cv::Mat G;
    cv::threshold(F, G, kStrokeLevel, 255, cv::THRESH_BINARY_INV);
    ImageToolkit::dilateRect(G, kStrokeGrow, kStrokeGrow);
    A.copyTo(F, G);
    return F;
}

namespace {

// A page that is no rectangle is shrunk by this square before it masks.
constexpr int kShrinkSize = 7, kShrinkAnchor = 4;

} // namespace

cv::Mat ImagePattern::blackWhite(cv::Mat src)
{
    PageMask page;
    if (!preparePageMask(src, page))
        return firstChannel(src);
    cv::Mat& grey = page.grey;
    cv::Mat& e = page.blend;
    const cv::Rect& rect = page.rect;
    const bool cropped = e.size() != grey.size();

    if (page.notRectangular) {
        erodeWith(page.mask, element(cv::MORPH_RECT, kShrinkSize, kShrinkAnchor));
        cv::Mat m;
        cv::resize(page.mask, m, grey.size(), 0, 0, cv::INTER_LINEAR);
        const int px = cropped ? rect.x : 0;
        const int py = cropped ? rect.y : 0;
        for (int y = 0; y < grey.rows; ++y) {
            uchar* g = grey.ptr<uchar>(y);
            const uchar* mm = m.ptr<uchar>(y);
            for (int x = 0; x < grey.cols; ++x) {
                if (mm[x] == 0)
                    g[x] = 255;
                else if (x - px >= 0 && x - px <= e.cols - 1 && y - py >= 0 && y - py <= e.rows - 1)
                    g[x] = e.at<uchar>(y - py, x - px);
            }
        }
        return grey;
    }

    grey.setTo(255);
    if (cropped) {
        e.copyTo(grey(cv::Rect(rect.x, rect.y, e.cols, e.rows)));
        return grey;
    }
    // Only what lies strictly inside the page rectangle stays.
    for (int y = 0; y < e.rows; ++y) {
        uchar* p = e.ptr<uchar>(y);
        const bool rowInside = rect.y < y && y < rect.y + rect.height;
        for (int x = 0; x < e.cols; ++x)
            if (!rowInside || !(rect.x < x && x < rect.x + rect.width))
                p[x] = 255;
    }
    return e;
}

cv::Mat ImagePattern::seal(cv::Mat src)
{
    PageMask page;
    if (!preparePageMask(src, page))
        return firstChannel(src);
    cv::Mat mask;
    if (page.notRectangular) {
        erodeWith(page.mask, element(cv::MORPH_ELLIPSE, kCloseSize, kCloseAnchor));
        cv::resize(page.mask, mask, src.size(), 0, 0, cv::INTER_LINEAR);
    } else {
        mask = cv::Mat(src.size(), CV_8UC1, cv::Scalar(255));
    }
    return composeSeal(src, page.grey, page.blend, page.rect, mask);
}

namespace {

// The stamp's saturation: scaled by the blend's darkness over
// kSaturationDivisor, then raised by kSealSaturation. Off the page, what is
// darker than kSealPaperGrey turns white.
constexpr int kSaturationDivisor = 50;
constexpr int kSealSaturation = 30;
constexpr int kSealPaperGrey = 55;

} // namespace

cv::Mat ImagePattern::composeSeal(cv::Mat src, cv::Mat grey, cv::Mat blend, cv::Rect rect, cv::Mat mask)
{
    const bool whole = blend.size() == src.size();
    const int x0 = whole ? 0 : rect.x;
    const int y0 = whole ? 0 : rect.y;
    const int x1 = x0 + blend.cols;
    const int y1 = y0 + blend.rows;
    if (x1 > src.cols || y1 > src.rows)
        return src;

    cv::Mat roi = src(cv::Range(y0, y1), cv::Range(x0, x1));
    cv::Mat hsv;
    cv::cvtColor(roi, hsv, cv::COLOR_BGR2HSV);
    for (int y = 0; y < hsv.rows; ++y) {
        cv::Vec3b* p = hsv.ptr<cv::Vec3b>(y);
        const uchar* b = blend.ptr<uchar>(y);
        for (int x = 0; x < hsv.cols; ++x) {
            p[x][2] = std::max(p[x][2], b[x]);
            p[x][1] = static_cast<uchar>(std::min((255 - b[x]) * p[x][1] / kSaturationDivisor, 255));
        }
    }
    cv::cvtColor(hsv, roi, cv::COLOR_HSV2BGR);
    adjustSaturation(roi, kSealSaturation);

    for (int y = 0; y < src.rows; ++y) {
        const uchar* m = mask.ptr<uchar>(y);
        const uchar* g = grey.ptr<uchar>(y);
        cv::Vec3b* p = src.ptr<cv::Vec3b>(y);
        for (int x = 0; x < src.cols; ++x) {
            if (m[x] != 0)
                continue;
            if (x < x0 || x > x1 || y < y0 || y > y1 || g[x] < kSealPaperGrey)
                p[x] = cv::Vec3b(255, 255, 255);
        }
    }
    return src;
}

namespace {

// Saturation per unit of amount (a negative scale raises it) and the largest
// spread of a pixel's channels from its mean.
constexpr double kSaturationPerAmount = -0.1;
constexpr float kMostSpread = 127.0f;

} // namespace

void ImagePattern::adjustSaturation(cv::Mat img, int amount)
{
    const float k = static_cast<float>(amount * kSaturationPerAmount);
    for (int y = 0; y < img.rows; ++y) {
        cv::Vec3b* p = img.ptr<cv::Vec3b>(y);
        for (int x = 0; x < img.cols; ++x) {
            const int top = std::max({p[x][0], p[x][1], p[x][2]});
            const int mean = (p[x][0] + 2 * p[x][1] + p[x][2]) >> 2;
            const float f = std::abs(top - mean) / kMostSpread * k;
            for (int c = 0; c < 3; ++c) {
                const int v = p[x][c];
                if (v != top)
                    p[x][c] = static_cast<uchar>(clamp255(static_cast<int>(v + (top - v) * f)));
            }
        }
    }
}

namespace {

// The edge table fades from the grey to the curve over the first kEdgeFade
// edge levels; the shading table's high pass takes kShadeWeight of the blur.
constexpr double kEdgeFade = 128.0;
constexpr double kShadeWeight = 0.3;

} // namespace

void ImagePattern::shadingTables(int curve[256], cv::Mat& e1, cv::Mat& e2)
{
    const float a = -6.1035127e-05f;
    const float b = 7.8124944e-03f;
    const float c = 1.0000005f;
    for (int i = 0; i < 128; ++i) {
        const float h =
            static_cast<float>(i * i * i) * a + static_cast<float>(i * i) * b + static_cast<float>(i) * c;
        curve[i] = static_cast<int>(h);
        curve[255 - i] = static_cast<int>(255.0f - h);
    }

    e1.create(256, 256, CV_8UC1);
    e2.create(256, 256, CV_8UC1);
    for (int r = 0; r < 256; ++r) {
        uchar* row = e1.ptr<uchar>(r);
        for (int col = 0; col < 256; ++col) {
            const float t = std::min(static_cast<float>(col / kEdgeFade), 1.0f);
            row[col] = static_cast<uchar>(static_cast<int>(r * (1.0f - t) + curve[r] * t));
        }
    }
    for (int r = 0; r < 256; ++r) {
        uchar* row = e2.ptr<uchar>(r);
        for (int col = 0; col < 256; ++col) {
            const int v = static_cast<int>(kShadeWeight * col);
            const int h = lut(g_lutHighPass, v, r);
            const int k = lut(g_lutColorBurn, h, r);
            row[col] = lut(g_lutHardLight, k, k);
        }
    }
}

namespace {

// Shading: the picture blurred by a kShadeBlurSize Gaussian of sigma
// kShadeBlurSigma; edges by Canny on the half-size picture (levels
// kCannyFirst and kCannySecond, aperture kCannyAperture), blurred by a
// kEdgeBlurSize Gaussian of sigma kEdgeBlurSigma.
constexpr int kShadeBlurSize = 15;
constexpr double kShadeBlurSigma = 0.7;
constexpr double kCannyFirst = 150, kCannySecond = 100;
constexpr int kCannyAperture = 3;
constexpr int kEdgeBlurSize = 5;
constexpr double kEdgeBlurSigma = 1.5;

} // namespace

void ImagePattern::enhanceShading(cv::Mat img)
{
    // Checked before anything is written.
    CV_Assert(img.type() == CV_8UC3 && img.cols >= 2 && img.rows >= 2);
    int curve[256];
    cv::Mat e1, e2;
    shadingTables(curve, e1, e2);

    // The edge map is taken beside the blur (or after it, at get(), when no
    // thread is to be had): both only read the picture.
    std::future<cv::Mat> edgeMap = std::async(std::launch::async | std::launch::deferred, [img] {
        cv::Mat half;
        cv::resize(img, half, cv::Size(img.cols / 2, img.rows / 2), 0, 0, cv::INTER_LINEAR);
        cv::Mat edges;
        cv::Canny(half, edges, kCannyFirst, kCannySecond, kCannyAperture, false);
        cv::GaussianBlur(edges, edges, cv::Size(kEdgeBlurSize, kEdgeBlurSize), kEdgeBlurSigma, 0,
                         cv::BORDER_DEFAULT);
        cv::resize(edges, edges, img.size(), 0, 0, cv::INTER_LINEAR);
        return edges;
    });
    cv::Mat blur(img.size(), img.type());
    const cv::Size blurSize(kShadeBlurSize, kShadeBlurSize);
    if (img.isSubmatrix()) {
        // A view of a larger picture takes the library's general filter,
        // which runs on one thread and reads the pixels around the view: bands
        // of rows blurred apart give the very same pixels. (A whole picture
        // takes a threaded fixed-point filter whose pixels differ a little,
        // so it is never split.)
        const int bands = std::max(1, std::min(img.rows / 64, 32));
#pragma omp parallel for schedule(static, 1)
        for (int b = 0; b < bands; ++b) {
            const cv::Range rows(img.rows * b / bands, img.rows * (b + 1) / bands);
            cv::Mat out = blur.rowRange(rows);
            cv::GaussianBlur(img.rowRange(rows), out, blurSize, kShadeBlurSigma, 0, cv::BORDER_DEFAULT);
        }
    } else {
        cv::GaussianBlur(img, blur, blurSize, kShadeBlurSigma, 0, cv::BORDER_DEFAULT);
    }
    const cv::Mat edges = edgeMap.get();

    // Every pixel reads only the blur and edge map taken before any change,
    // so the result does not depend on how the rows are shared out. A row
    // at a time, all three channels: the pixels are read in memory order.
    const int cols = img.cols;
    const uchar* first = e1.ptr<uchar>(0);
    const uchar* second = e2.ptr<uchar>(0);
    const size_t firstStep = e1.step[0], secondStep = e2.step[0];
#pragma omp parallel for schedule(static)
    for (int y = 0; y < img.rows; ++y) {
        uchar* row = img.ptr<uchar>(y);
        const uchar* edge = edges.ptr<uchar>(y);
        const uchar* smooth = blur.ptr<uchar>(y);
        for (int x = 0; x < cols; ++x) {
            const uchar* firstColumn = first + edge[x];
            for (int ch = 0; ch < 3; ++ch) {
                uchar& v = row[3 * x + ch];
                const int t = firstColumn[v * firstStep];
                v = second[t * secondStep + smooth[3 * x + ch]];
            }
        }
    }
}

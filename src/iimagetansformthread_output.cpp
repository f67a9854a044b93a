// Output naming, the save steps of scanner and book pages, the watermark
// painter and the writing of picture files.
#include "iimagetansformthread.h"

#include <algorithm>
#include <cstring>

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMutexLocker>
#include <QPainter>
#include <QRegularExpression>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "iimagefile.h"
#include "opencv/iopencvapi.h"
#include "service/iconfigureservice.h"

namespace {

// A watermark too large for its picture shrinks to this share of the size
// that would just fit (glyph metrics do not scale exactly), trying again a few
// times at most.
constexpr double kWatermarkFitMargin = 0.95;
constexpr int kWatermarkFitAttempts = 6;

// Pixels a page can be written and shown from: 8 bits, grey, colour or
// colour with alpha.
bool isPicture(const cv::Mat &page)
{
    return !page.empty() && page.depth() == CV_8U &&
           (page.channels() == 1 || page.channels() == 3 || page.channels() == 4);
}

// The size of the page fitted into box, and its size at a height.
QSize fitOf(const cv::Mat &page, const QSize &box)
{
    return QSize(page.cols, page.rows).scaled(box, Qt::KeepAspectRatio);
}

QSize heightOf(const cv::Mat &page, int height)
{
    return QSize(qMax(1, qRound(page.cols * double(height) / page.rows)), height);
}

// The page as a small picture of this size, made from its pixels, so the
// whole page never becomes a QImage. A page many times larger is first
// thinned out fast to four times the size, as scaledDown does.
QImage smallPicture(const cv::Mat &page, const QSize &size)
{
    if (size.isEmpty())
        return QImage();
    cv::Mat source = page;
    if (page.cols > 4 * size.width() && page.rows > 4 * size.height())
        cv::resize(page, source, cv::Size(4 * size.width(), 4 * size.height()), 0, 0, cv::INTER_NEAREST);
    cv::Mat small;
    const bool shrinking = size.width() < source.cols || size.height() < source.rows;
    cv::resize(source, small, cv::Size(size.width(), size.height()), 0, 0,
               shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    return IOpencvApi::cvMat2Image(small);
}

} // namespace

// ---- naming ------------------------------------------------------------------

QString IImageTansformThread::nextOutputPath(const QString &format, QString suffix, const bool &video,
                                             int *counterAfter)
{
    return outputNamer.nextOutputPath(format, suffix, video, counterAfter);
}

void IImageTansformThread::stepBackOutputNumber(const QString &path)
{
    outputNamer.stepBackOutputNumber(path);
}

void IImageTansformThread::releaseOutputPaths()
{
    outputNamer.releaseOutputPaths();
}

bool IImageTansformThread::outputCounterStored(const QString &path)
{
    return outputNamer.counterStored(path);
}

bool IImageTansformThread::writeOutput(const cv::Mat &image, const QString &path, const JobSettings &settings)
{
    // The counter that named the page is stored meanwhile; the page appears
    // under its name only after it.
    QString error;
    const auto counted = [this, &path](QString *reason) { return outputNamer.counterStored(path, reason); };
    if (writeImageFile(image, path, counted, settings, &error)) {
        outputNamer.pageWritten(path);
        return true;
    }
    // Every page that is not saved is told, as long as the fault lasts.
    outputNamer.pageFailed(path);
    emit sgOutputFailed(QFileInfo(path).absolutePath(), error);
    return false;
}

// ---- pictures ------------------------------------------------------------------

QImage IImageTansformThread::DrawWatermark(QImage image, WatermarkData watermark, double scale)
{
    if (watermark.text.isEmpty())
        return image;
    int alignment = 0;
    switch (watermark.position) {
    case 0:
        alignment = Qt::AlignCenter;
        break;
    case 1:
        alignment = Qt::AlignLeft | Qt::AlignBottom;
        break;
    case 2:
        alignment = Qt::AlignRight | Qt::AlignBottom;
        break;
    case 3:
        alignment = Qt::AlignLeft | Qt::AlignTop;
        break;
    case 4:
        alignment = Qt::AlignRight | Qt::AlignTop;
        break;
    default:
        return image;
    }
    // Palette pictures take no painter: grey ones stay grey.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(image.allGray() ? QImage::Format_Grayscale8 : QImage::Format_ARGB32);
    QFont font = watermark.font;
    const auto scaleFont = [&font](double factor) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else if (font.pixelSize() > 0)
            font.setPixelSize(qMax(1, int(font.pixelSize() * factor)));
    };
    scaleFont(scale);
    // A text larger than the picture is made smaller until it lies inside it
    // instead of running off its edges. The sizes are those of the picture's
    // own resolution, as the painter's are.
    const QRectF area(0, 0, image.width(), image.height());
    for (int attempt = 0; attempt < kWatermarkFitAttempts; ++attempt) {
        const QRectF needed = QFontMetricsF(font, &image).boundingRect(area, alignment, watermark.text);
        if (needed.width() <= area.width() && needed.height() <= area.height())
            break;
        scaleFont(std::min(area.width() / needed.width(), area.height() / needed.height()) *
                  kWatermarkFitMargin);
    }
    QPainter painter(&image);
    painter.setPen(watermark.color);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, image.width(), image.height()), alignment, watermark.text);
    painter.end();
    return image;
}

cv::Mat IImageTansformThread::DrawWatermarkMat(cv::Mat image, WatermarkData watermark, double scale)
{
    const QImage page = DrawWatermark(IOpencvApi::cvMat2Image(image), watermark, scale);
    return IOpencvApi::cvImage2Mat(page).clone();
}

cv::Mat IImageTansformThread::ownedMat(const QImage &image)
{
    return IOpencvApi::cvImage2Mat(image).clone();
}

cv::Mat IImageTansformThread::toBgr(const cv::Mat &image)
{
    cv::Mat bgr;
    switch (image.channels()) {
    case 4:
        cv::cvtColor(image, bgr, cv::COLOR_BGRA2BGR);
        break;
    case 1:
        cv::cvtColor(image, bgr, cv::COLOR_GRAY2BGR);
        break;
    default:
        bgr = image.clone();
        break;
    }
    return bgr;
}

cv::Mat IImageTansformThread::resizedToCapture(const cv::Mat &image, const QSize &captureSize)
{
    // A size that is no real size keeps the picture's own.
    if (captureSize.width() <= 0 || captureSize.height() <= 0 || image.empty() ||
        (image.cols == captureSize.width() && image.rows == captureSize.height()))
        return image;
    cv::Mat resized;
    cv::resize(image, resized, cv::Size(captureSize.width(), captureSize.height()), 0, 0, cv::INTER_LINEAR);
    return resized;
}

QImage IImageTansformThread::thumbnail(const QImage &page, Qt::TransformationMode mode)
{
    const int side = int(150 * g_scale);
    return scaledDown(page, QSize(side, side), mode);
}

cv::Mat IImageTansformThread::stampPage(const cv::Mat &image)
{
    return IAlgorithmApi::cvImagePatternSeal(image.clone());
}

// ---- card sides --------------------------------------------------------------

void IImageTansformThread::keepFirstCardSide(const cv::Mat &image)
{
    QMutexLocker lock(&mutex);
    firstCardSide = image.clone();
}

cv::Mat IImageTansformThread::takeFirstCardSide()
{
    QMutexLocker lock(&mutex);
    cv::Mat front = firstCardSide;
    firstCardSide = cv::Mat();
    return front;
}

void IImageTansformThread::clearFirstCardSide()
{
    QMutexLocker lock(&mutex);
    firstCardSide = cv::Mat();
}

cv::Mat IImageTansformThread::mergeCardSides(const cv::Mat &front, const cv::Mat &back, int direction)
{
    cv::Mat canvas;
    if (direction == 1)
        canvas =
            cv::Mat::zeros(front.rows + back.rows, std::max(front.cols, back.cols), CV_8UC(back.channels()));
    else if (direction == 2)
        canvas =
            cv::Mat::zeros(std::max(front.rows, back.rows), front.cols + back.cols, CV_8UC(back.channels()));
    else
        return canvas;

    // The front in the back's channel layout: a copy between two layouts
    // would leave its area black.
    cv::Mat sameLayout = front;
    if (!front.empty() && front.channels() != back.channels()) {
        static const int codes[5][5] = {
            {},
            {0, 0, 0, cv::COLOR_GRAY2BGR, cv::COLOR_GRAY2BGRA},
            {},
            {0, cv::COLOR_BGR2GRAY, 0, 0, cv::COLOR_BGR2BGRA},
            {0, cv::COLOR_BGRA2GRAY, 0, cv::COLOR_BGRA2BGR, 0},
        };
        cv::cvtColor(front, sameLayout, codes[front.channels()][back.channels()]);
    }
    if (!sameLayout.empty())
        sameLayout.copyTo(canvas(cv::Rect(0, 0, sameLayout.cols, sameLayout.rows)));
    const cv::Point origin = direction == 1 ? cv::Point(0, front.rows) : cv::Point(front.cols, 0);
    back.copyTo(canvas(cv::Rect(origin.x, origin.y, back.cols, back.rows)));
    return canvas;
}

// ---- scanner and book pages ---------------------------------------------------

void IImageTansformThread::SaveScannerMat(int colorMode, WatermarkData watermark, const QString &path,
                                          cv::Mat image, int cardSide, QString taskId)
{
    saveScannerPage(colorMode, watermark, path, image, cardSide, taskId, nullptr, JobSettings::current());
}

bool IImageTansformThread::SaveMat(cv::Mat image, const QString &path, WatermarkData watermark,
                                   QString taskId)
{
    return savePage(image, path, watermark, taskId, nullptr, JobSettings::current());
}

bool IImageTansformThread::colourAndCardStep(cv::Mat &image, int colorMode, WatermarkData &watermark,
                                             int cardSide, int mergeDirection, const QString &path)
{
    switch (colorMode) {
    case ColorModeStamp:
        image = stampPage(toBgr(image));
        break;
    case ColorModeBlackWhite:
        // Drawn now, the watermark turns black and white with the page.
        image = DrawWatermarkMat(image, watermark, 1.0);
        watermark.text.clear();
        image = IAlgorithmApi::cvImagePatternBlackWhite(toBgr(image));
        break;
    case ColorModeGrey:
        image = DrawWatermarkMat(image, watermark, 1.0);
        watermark.text.clear();
        image = IOpencvApi::cvGray(image);
        break;
    default:
        break;
    }

    switch (cardSide) {
    case 0:
        // The front side is kept for the back's page: its name is not used.
        keepFirstCardSide(image);
        stepBackOutputNumber(path);
        emit sgError(CardFirstSide, QString());
        return false;
    case 1:
        image = mergeCardSides(takeFirstCardSide(), image, mergeDirection);
        break;
    default:
        break;
    }
    return true;
}

void IImageTansformThread::saveScannerPage(int colorMode, WatermarkData watermark, const QString &path,
                                           cv::Mat image, int cardSide, const QString &taskId,
                                           BookPairing *pairing, const JobSettings &settings)
{
    if (colourAndCardStep(image, colorMode, watermark, cardSide, settings.scannerCertificatesMerge, path))
        savePage(image, path, watermark, taskId, pairing, settings);
}

void IImageTansformThread::failBookPage(const QString &taskId, BookPairing &pairing)
{
    if (!pairing.heldLeftPath.isEmpty())
        emit sgScannerImage(thumbnail(pairing.heldLeftImage, Qt::SmoothTransformation), pairing.heldLeftPath,
                            QImage(), QString(), taskId);
    pairing = BookPairing();
}

bool IImageTansformThread::savePage(const cv::Mat &image, const QString &path, const WatermarkData &watermark,
                                    const QString &taskId, BookPairing *pairing, const JobSettings &settings)
{
    // The page is encoded from its own pixels; only a watermark needs it as
    // a picture to paint on.
    cv::Mat output = image;
    QImage painted;
    bool written = false;
    if (!isPicture(image)) {
        qDebug() << "IMAGE ERROR: " << image.cols << image.rows << image.type();
    } else {
        if (!watermark.text.isEmpty()) {
            painted = DrawWatermark(IOpencvApi::cvMat2Image(image), watermark, 1.0);
            output = IOpencvApi::cvImage2Mat(painted);
        }
        written = writeOutput(output, path, settings);
    }
    if (!written) {
        if (pairing)
            failBookPage(taskId, *pairing);
        emit sgError(isPicture(image) ? NotSaved : NoImage, taskId);
        return false;
    }

    const int side = int(150 * g_scale);
    if (pairing && pairing->leftPending && pairing->rightPending) {
        // The left page of a spread: announced with its right page.
        pairing->leftPending = false;
        pairing->heldLeftImage = smallPicture(output, heightOf(output, side));
        pairing->heldLeftPath = path;
        return true;
    }
    if (settings.scannerAutoPreview && settings.scannerMode == ScannerModeDocument) {
        emit sgScannerImage(
            smallPicture(output, fitOf(output, QSize(int(g_scale * 1000), int(g_scale * 750)))), path,
            QImage(), QString(), QString());
    } else if (pairing && !pairing->heldLeftPath.isEmpty()) {
        const QPair<QImage, QImage> pair = scaleImagePair(
            pairing->heldLeftImage, smallPicture(output, heightOf(output, side)), side / 2, side);
        emit sgScannerImage(pair.first, pairing->heldLeftPath, pair.second, path, taskId);
    } else {
        emit sgScannerImage(smallPicture(output, fitOf(output, QSize(side, side))), path, QImage(), QString(),
                            taskId);
    }
    if (pairing)
        *pairing = BookPairing();
    return true;
}

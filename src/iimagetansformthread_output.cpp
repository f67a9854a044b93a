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
#include <QSaveFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "opencv/iopencvapi.h"
#include "service/iconfigureservice.h"

namespace {

// A watermark too large for its picture shrinks to this share of the size
// that would just fit (glyph metrics do not scale exactly), trying again a few
// times at most.
constexpr double kWatermarkFitMargin = 0.95;
constexpr int kWatermarkFitAttempts = 6;

// Replace the page a retake names (1), or add pages named after it (2).
constexpr int RetakeReplace = 1;
constexpr int RetakeAdd = 2;

bool isJpegPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

QString withSeparator(const QString &folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

// Replaces path's file with bytes only once all of them are written; error
// receives the system's reason when that fails.
bool commitFile(const QString &path, const char *bytes, qint64 size, QString *error = nullptr)
{
    QSaveFile file(path);
    const auto fail = [&] {
        qDebug() << "write failed:" << path << file.errorString();
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    if (file.write(bytes, size) != size) {
        fail();
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail();
    return true;
}

void cannotEncode(const QString &path, QString *error, const char *detail = "")
{
    qDebug() << "write failed, cannot encode:" << path << detail;
    if (error)
        *error = QCoreApplication::translate("IImageTansformThread", "the picture cannot be encoded");
}

// A page scaled into a small box, smoothly: a page many times larger is
// first thinned out fast to four times the box, which looks the same and
// spares most of the smooth filter's work.
QImage scaledDown(const QImage &page, const QSize &box, Qt::TransformationMode mode,
                  Qt::AspectRatioMode aspect = Qt::KeepAspectRatio)
{
    QImage source = page;
    if (mode == Qt::SmoothTransformation && page.width() > 4 * box.width() && page.height() > 4 * box.height())
        source = page.scaled(box * 4, aspect, Qt::FastTransformation);
    return source.scaled(box, aspect, mode);
}

// Pixels a page can be written and shown from: 8 bits, grey, colour or
// colour with alpha.
bool isPicture(const cv::Mat &page)
{
    return !page.empty() && page.depth() == CV_8U
           && (page.channels() == 1 || page.channels() == 3 || page.channels() == 4);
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

QString IImageTansformThread::claimPathLocked(const QString &folder, const QString &stem, const QString &format)
{
    const auto taken = [this](const QString &path) {
        return reservedPaths.contains(path) || QFileInfo::exists(path);
    };
    QString path = folder + stem + '.' + format;
    // Count on as far as needed: an existing file is never the next name.
    for (int i = 1; taken(path); ++i)
        path = folder + stem + QString("(%1).").arg(i) + format;
    reservedPaths.insert(path, QThread::currentThread());
    return path;
}

QString IImageTansformThread::nextOutputPath(const QString &format, QString suffix, const bool &video,
                                            int *counterAfter)
{
    QMutexLocker lock(&namingLock);
    if (counterAfter)
        *counterAfter = -1;
    if (g_documentScan && g_documentScanType == RetakeReplace) {
        reservedPaths.insert(g_documentScanPath, QThread::currentThread());
        return g_documentScanPath;
    }
    if (g_documentScan && g_documentScanType == RetakeAdd) {
        // Named after the target's file name up to its first dot; the target
        // goes only once the new page is written.
        const QFileInfo target(g_documentScanPath);
        const QString folder = withSeparator(target.path());
        const QString stem = target.fileName().section('.', 0, 0) + suffix;
        QString path = folder + stem + '.' + format;
        if (path != g_documentScanPath || reservedPaths.contains(path))
            path = claimPathLocked(folder, stem, format);
        else
            reservedPaths.insert(path, QThread::currentThread());
        retakeTargets.insert(path, g_documentScanPath);
        return path;
    }

    QString folder = withSeparator(video ? g_videoPath : g_photoPath);
    if (g_createFolderByDate)
        folder += QDate::currentDate().toString("yyyy-MM-dd") + '/';
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        g_fileCurrentNum = g_fileNum;
    }
    const QString name = formatFileNumber(g_fileName, g_fileCurrentNum, g_fileNumLength);
    IConfigureService::instance()->setFileCurrentNum(g_fileCurrentNum + g_fileNumOffset);
    if (counterAfter)
        *counterAfter = g_fileCurrentNum;
    lastCounterPath = claimPathLocked(folder, name + suffix, format);
    lastCounterAfter = g_fileCurrentNum;
    return lastCounterPath;
}

QString IImageTansformThread::rightPagePath(const QString &leftPath, const QString &format)
{
    QMutexLocker lock(&namingLock);
    const QFileInfo left(leftPath);
    const QString folder = withSeparator(left.path());
    QString stem = left.fileName();
    QString extension = format;
    const int dot = stem.lastIndexOf('.');
    if (dot >= 0) {
        extension = stem.mid(dot + 1);
        stem.truncate(dot);
    }
    // Only the page suffix changes: a "(n)" added for a collision goes, an
    // "-l" earlier in the name stays.
    stem.remove(QRegularExpression("\\(\\d+\\)$"));
    const bool pairSuffix = stem.endsWith("-l");
    stem = pairSuffix ? stem.left(stem.size() - 2) + "-r" : stem + "-r";
    if (g_documentScan && g_documentScanType == RetakeReplace && pairSuffix) {
        // Replacing a pair replaces its right page too.
        const QString path = folder + stem + '.' + extension;
        reservedPaths.insert(path, QThread::currentThread());
        return path;
    }
    return claimPathLocked(folder, stem, extension);
}

void IImageTansformThread::stepBackOutputNumber(const QString &path)
{
    QMutexLocker lock(&namingLock);
    // Only the counter's last name, and only while the counter stands where
    // that name left it: after a later name (another job, the settings) the
    // number would be handed out twice.
    if (!path.isEmpty() && path == lastCounterPath && g_fileCurrentNum == lastCounterAfter) {
        IConfigureService::instance()->setFileCurrentNum(g_fileCurrentNum - g_fileNumOffset);
        lastCounterPath.clear();
        lastCounterAfter = -1;
    }
    reservedPaths.remove(path);
    retakeTargets.remove(path);
}

void IImageTansformThread::releaseOutputPaths()
{
    QMutexLocker lock(&namingLock);
    QThread *const self = QThread::currentThread();
    for (auto it = reservedPaths.begin(); it != reservedPaths.end();) {
        if (it.value() == self) {
            retakeTargets.remove(it.key());
            it = reservedPaths.erase(it);
        } else {
            ++it;
        }
    }
}

bool IImageTansformThread::writeOutput(const cv::Mat &image, const QString &path)
{
    QString error;
    const bool written = writeImageFile(image, path, &error);
    const QString folder = QFileInfo(path).absolutePath();
    bool firstFailure = false;
    QString replaced;
    {
        // Said once when a folder starts failing, not for every page after.
        QMutexLocker lock(&namingLock);
        firstFailure = !written && failingOutputFolder != folder;
        failingOutputFolder = written ? QString() : folder;
        if (written)
            replaced = retakeTargets.take(path);
    }
    if (firstFailure)
        emit sgOutputFailed(folder, error);
    if (!written)
        return false;
    if (!replaced.isEmpty() && replaced != path)
        QFile::remove(replaced);
    return true;
}

// ---- writing ---------------------------------------------------------------

int jpegQuality()
{
    // 20/33 maps the settings 0..99 onto 40..100 (truncated).
    return int(g_mjpgCompres * 0.6060606060606061 + 40.0);
}

std::vector<int> imageWriteParams()
{
    return {cv::IMWRITE_TIFF_XDPI, g_dpiValue, cv::IMWRITE_TIFF_YDPI, g_dpiValue, cv::IMWRITE_JPEG_QUALITY,
            jpegQuality()};
}

bool patchJfifDensity(std::vector<uchar> &jpeg, int xDpi, int yDpi)
{
    // Start of image, then the JFIF APP0 segment: FF D8 FF E0, length, "JFIF\0",
    // version, unit (byte 13), X density (14, 15), Y density (16, 17).
    static const uchar header[] = {0xFF, 0xD8, 0xFF, 0xE0};
    static const char identifier[] = "JFIF";
    if (jpeg.size() < 18 || !std::equal(header, header + 4, jpeg.begin())
        || std::memcmp(jpeg.data() + 6, identifier, 5) != 0 || ((jpeg[4] << 8) | jpeg[5]) < 16)
        return false;
    jpeg[13] = 1;
    jpeg[14] = uchar((xDpi >> 8) & 0xFF);
    jpeg[15] = uchar(xDpi & 0xFF);
    jpeg[16] = uchar((yDpi >> 8) & 0xFF);
    jpeg[17] = uchar(yDpi & 0xFF);
    return true;
}

bool patchJfifDensity(const QString &path, const int &xDpi, const int &yDpi)
{
    if (!isJpegPath(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    file.close();
    std::vector<uchar> bytes(content.begin(), content.end());
    if (!patchJfifDensity(bytes, xDpi, yDpi))
        return false;
    return commitFile(path, reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
}

bool writeImageFile(const cv::Mat &image, const QString &path, QString *error)
{
    return writeImageFile(image, path, imageWriteParams(), true, error);
}

bool saveImageFile(const QImage &image, const QString &path, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at the configured quality, as every other page; the other
    // formats take no quality.
    const QString suffix = QFileInfo(path).suffix();
    if (image.isNull()
        || !image.save(&buffer, suffix.toLatin1().constData(), isJpegPath(path) ? jpegQuality() : -1)) {
        cannotEncode(path, error);
        return false;
    }
    return commitFile(path, bytes.constData(), bytes.size(), error);
}

bool writeImageFile(const cv::Mat &image, const QString &path, const std::vector<int> &params, bool density,
                    QString *error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    std::vector<uchar> bytes;
    try {
        if (image.empty() || !cv::imencode('.' + suffix.toStdString(), image, bytes, params)) {
            cannotEncode(path, error);
            return false;
        }
    } catch (const cv::Exception &e) {
        cannotEncode(path, error, e.what());
        return false;
    }
    if (density && isJpegPath(path))
        patchJfifDensity(bytes, g_dpiValue, g_dpiValue);
    // The file appears under its name only once it is complete.
    return commitFile(path, reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()), error);
}

// ---- pictures ------------------------------------------------------------------

cv::Mat rotateMat(cv::Mat image, double angle)
{
    const double a = -angle;
    const double r = a * pi / 180.0;
    const int width = int(image.cols * std::fabs(std::cos(r)) + image.rows * std::fabs(std::sin(r)));
    const int height = int(image.rows * std::fabs(std::cos(r)) + image.cols * std::fabs(std::sin(r)));
    cv::Mat rotation;
    cv::getRotationMatrix2D(cv::Point2f(float(image.cols / 2), float(image.rows / 2)), a, 1.0)
        .convertTo(rotation, CV_32F);
    rotation.at<float>(0, 2) += float((width - image.cols) / 2);
    rotation.at<float>(1, 2) += float((height - image.rows) / 2);
    cv::Mat out;
    cv::warpAffine(image, out, rotation, cv::Size(width, height), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(255, 255, 255, 0));
    return out;
}

QPair<QImage, QImage> scaleImagePair(QImage left, QImage right, int maxWidth, int height)
{
    const auto toHeight = [height](const QImage &page) {
        if (page.isNull() || page.height() == 0)
            return page;
        const int width = qMax(1, qRound(page.width() * double(height) / page.height()));
        return scaledDown(page, QSize(width, height), Qt::SmoothTransformation, Qt::IgnoreAspectRatio);
    };
    left = toHeight(left);
    right = toHeight(right);
    const int wider = qMax(left.width(), right.width());
    if (wider > maxWidth) {
        const float factor = float(maxWidth) / float(wider);
        const auto shrink = [factor](const QImage &page) {
            return page.scaled(int(page.width() * factor), int(page.height() * factor), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
        };
        left = shrink(left);
        right = shrink(right);
    }
    return qMakePair(left, right);
}

QImage IImageTansformThread::DrawWatermark(QImage image, WatermarkData watermark, double scale)
{
    if (watermark.text.isEmpty())
        return image;
    int alignment = 0;
    switch (watermark.position) {
    case 0: alignment = Qt::AlignCenter; break;
    case 1: alignment = Qt::AlignLeft | Qt::AlignBottom; break;
    case 2: alignment = Qt::AlignRight | Qt::AlignBottom; break;
    case 3: alignment = Qt::AlignLeft | Qt::AlignTop; break;
    case 4: alignment = Qt::AlignRight | Qt::AlignTop; break;
    default: return image;
    }
    // Palette pictures take no painter: grey ones stay grey.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
        || image.format() == QImage::Format_MonoLSB)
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
        scaleFont(std::min(area.width() / needed.width(), area.height() / needed.height()) * kWatermarkFitMargin);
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
    if (captureSize.width() <= 0 || captureSize.height() <= 0 || image.empty()
        || (image.cols == captureSize.width() && image.rows == captureSize.height()))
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
        canvas = cv::Mat::zeros(front.rows + back.rows, std::max(front.cols, back.cols), CV_8UC(back.channels()));
    else if (direction == 2)
        canvas = cv::Mat::zeros(std::max(front.rows, back.rows), front.cols + back.cols, CV_8UC(back.channels()));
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
    saveScannerPage(colorMode, watermark, path, image, cardSide, taskId, nullptr);
}

bool IImageTansformThread::SaveMat(cv::Mat image, const QString &path, WatermarkData watermark, QString taskId)
{
    return savePage(image, path, watermark, taskId, nullptr);
}

void IImageTansformThread::saveScannerPage(int colorMode, WatermarkData watermark, const QString &path,
                                           cv::Mat image, int cardSide, const QString &taskId, BookPairing *pairing)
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
        keepFirstCardSide(image);
        stepBackOutputNumber(path);
        emit sgError(CardFirstSide, QString());
        return;
    case 1:
        image = mergeCardSides(takeFirstCardSide(), image, g_scannerCertificatesMerge);
        break;
    default:
        break;
    }
    savePage(image, path, watermark, taskId, pairing);
}

void IImageTansformThread::failBookPage(const QString &taskId, BookPairing &pairing)
{
    if (!pairing.heldLeftPath.isEmpty())
        emit sgScannerImage(thumbnail(pairing.heldLeftImage, Qt::SmoothTransformation), pairing.heldLeftPath,
                            QImage(), QString(), taskId);
    pairing = BookPairing();
}

bool IImageTansformThread::savePage(const cv::Mat &image, const QString &path, const WatermarkData &watermark,
                                    const QString &taskId, BookPairing *pairing)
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
        written = writeOutput(output, path);
    }
    if (!written) {
        if (pairing)
            failBookPage(taskId, *pairing);
        emit sgError(NoImage, taskId);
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
    if (g_scannerAutoPreview && g_scannerMode == ScannerModeDocument) {
        emit sgScannerImage(smallPicture(output, fitOf(output, QSize(int(g_scale * 1000), int(g_scale * 750)))), path,
                            QImage(), QString(), QString());
    } else if (pairing && !pairing->heldLeftPath.isEmpty()) {
        const QPair<QImage, QImage> pair =
            scaleImagePair(pairing->heldLeftImage, smallPicture(output, heightOf(output, side)), side / 2, side);
        emit sgScannerImage(pair.first, pairing->heldLeftPath, pair.second, path, taskId);
    } else {
        emit sgScannerImage(smallPicture(output, fitOf(output, QSize(side, side))), path, QImage(), QString(), taskId);
    }
    if (pairing)
        *pairing = BookPairing();
    return true;
}

// Visualizer, document-camera and document-scan jobs: single captures cut,
// enhanced, merged by card side, decoded for barcodes and written.
#include "iimagetansformthread.h"

#include <QDebug>
#include <QMutexLocker>
#include <QPainter>
#include <QTransform>

#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "qzxing.h"
#include "idcard/idcardapi.h"
#include "iglobals.h"
#include "opencv/iopencvapi.h"
#include "service/iconfigureservice.h"

namespace {

// The process-wide barcode decoder.
QZXing &qzxingInstance()
{
    // Built on the first call and kept until the process ends, so later decodes reuse the same
    // object.
    static QZXing decoder;
    return decoder;
}

QImage turned(const QImage &image, int degrees)
{
    // A positive angle turns clockwise, since y runs downwards in Qt images. The result is sized
    // to hold the whole turned picture, so 90 degrees swaps width and height.
    return image.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

// A quarter, half or three-quarter turn clockwise for 90..359 degrees.
cv::Mat quarterTurned(const cv::Mat &image, int rotation)
{
    // Integer division maps the angle onto OpenCV's codes: 90 gives 0, 180 gives 1, 270 gives 2.
    // Zero gives -1 and 360 gives 3; both fall outside the range, and the image comes back
    // unturned, sharing its pixels with the argument.
    const int code = rotation / 90 - 1;
    if (code < cv::ROTATE_90_CLOCKWISE || code > cv::ROTATE_90_COUNTERCLOCKWISE)
        return image;
    cv::Mat out;
    cv::rotate(image, out, code);
    return out;
}

} // namespace

// ---- visualizer ----------------------------------------------------------------

void IImageTansformThread::processVisualizerData(const VisualizerData &job, const JobSettings &settings)
{
    if (job.image.isNull()) {
        emit sgError(NoImage, QString());
        return;
    }
    // Painted on a fresh ARGB page, so job.image stays untouched. The overlay goes on unscaled
    // from the top left corner; what reaches past the page is cut off.
    QImage page(job.image.size(), QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    {
        // The inner block ends the painter before page is replaced below; an image must not be
        // reassigned while a painter is still active on it.
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(0, 0, job.image);
        if (!job.overlayImage.isNull())
            painter.drawImage(0, 0, job.overlayImage);
    }
    page = DrawWatermark(page, job.watermark, 1.0);

    // An angle of -1.0 means no border to cut along. A colour page without a border skips the trip
    // through cv::Mat and stays as painted.
    if (job.edge.angle != -1.0 || job.colorMode != ColorModeColor) {
        cv::Mat image = ownedMat(page);
        if (job.edge.angle != -1.0) {
            image = TrapezoidalTrim(image, job.edge, job.scaleX, job.scaleY);
            if (image.empty()) {
                emit sgError(NoImage, QString());
                return;
            }
        }
        if (job.colorMode == ColorModeBlackWhite)
            image = IAlgorithmApi::cvImagePatternBlackWhite(image);
        else if (job.colorMode == ColorModeGrey)
            image = IOpencvApi::cvGray(image);
        page = IOpencvApi::cvMat2Image(image);
        if (page.isNull()) {
            emit sgError(NoImage, QString());
            return;
        }
    }
    // The rectangle counts in pixels of the page after the border cut and before the turn, so
    // these steps cannot change places. An all-zero rectangle means no crop.
    if (job.cropRect != QRect(0, 0, 0, 0))
        page = page.copy(job.cropRect);
    if (job.rotation != 0)
        page = turned(page, job.rotation);

    // A preview gets the full-size page with an empty path and asks for no output path. A saved
    // job sends a thumbnail with the path of its file.
    if (!job.save) {
        emit sgVisualizerImage(page, QString());
        return;
    }
    const QString path = nextOutputPath(job.format, QString(), false);
    if (!writeOutput(IOpencvApi::cvImage2Mat(page), path, settings)) {
        emit sgError(NotSaved, QString());
        return;
    }
    emit sgVisualizerImage(thumbnail(page, Qt::SmoothTransformation), path);
}

// ---- document camera -----------------------------------------------------------

void IImageTansformThread::processDoccameraData(DoccameraData job, const JobSettings &settings)
{
    if (job.image.isNull()) {
        emit sgError(NoImage, QString());
        return;
    }
    if (job.cardSide == 0)
        clearFirstCardSide();
    QImage frame = job.image;
    if (!job.overlayImage.isNull()) {
        // QPainter cannot paint on every format, indexed ones for example, so anything but the two
        // 32-bit formats is converted first. Painting detaches frame from job.image, which keeps
        // its pixels.
        if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
            frame = frame.convertToFormat(QImage::Format_ARGB32);
        // The page is turned by job.rotation later on, so the overlay is turned the other way
        // first. With rotation 90 it is drawn at -90 and stands upright again once the page has
        // been turned.
        const QImage overlay = job.rotation != 0 ? turned(job.overlayImage, -job.rotation) : job.overlayImage;
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(0, 0, overlay);
    }
    // Taken before any crop: every job of one page uses one number, given
    // back when it fails; several documents take one each as they are written.
    const bool severalDocuments = job.cropMode == 1 && (job.edges.size() != 1 || job.multiTarget);
    // Cleared first, so that a job of several documents which yields no page does not hand back
    // the number of an earlier job.
    doccameraCounterAfter = -1;
    const QString path =
        severalDocuments ? QString() : nextOutputPath(job.format, QString(), false, &doccameraCounterAfter);
    cv::Mat image = ownedMat(frame);

    // Brought to the resolution offered on the document-camera screen.
    const QSize offered = job.offeredSize;
    if (offered.width() > 0 && offered.height() > 0 &&
        (image.cols != offered.width() || image.rows != offered.height())) {
        cv::resize(image, image, cv::Size(offered.width(), offered.height()), 0, 0, cv::INTER_LINEAR);
        if (job.cameraSize.width() > 0 && job.cameraSize.height() > 0) {
            // The edges were measured against the camera size, so their scale must follow the
            // resize. With a 1600 wide camera and 3200 offered, a scaleX of 1.0 becomes 2.0. job
            // is a copy, so the caller's factors stay as they were.
            job.scaleX *= double(offered.width()) / double(job.cameraSize.width());
            job.scaleY *= double(offered.height()) / double(job.cameraSize.height());
        }
    }

    switch (job.cropMode) {
    case 0:
    case 4:
        SaveDoccameraMat(job, path, image, settings);
        break;
    case 1:
        if (!severalDocuments) {
            // Exactly one edge is present here. An empty list counts as several documents, finds
            // nothing in the loop below and ends in failDoccameraCapture.
            const cv::Mat page = TrapezoidalTrim(image, job.edges.first(), job.scaleX, job.scaleY);
            if (page.empty())
                failDoccameraCapture();
            else
                SaveDoccameraMat(job, path, page, settings);
        } else {
            // Each document is a page of its own, numbered in reading order
            // without gaps: a border that gives nothing takes no number.
            bool saved = false;
            for (const AutoEdgeData &edge : inReadingOrder(job.edges)) {
                const cv::Mat page = BorderTrim(image, edge, job.captureSize, job.scaleX, job.scaleY);
                if (page.empty())
                    continue;
                // The number is asked for only once the cut gave a page, and doccameraCounterAfter
                // then belongs to this page. A failed write hands back this number and not those
                // of pages already written.
                SaveDoccameraMat(job, nextOutputPath(job.format, QString(), false, &doccameraCounterAfter),
                                 page, settings);
                // Set even if SaveDoccameraMat returned false, because it reports its own failed
                // conversion or write. The error after the loop is for the case where no border
                // gave a page.
                saved = true;
            }
            if (!saved)
                failDoccameraCapture();
        }
        break;
    case 2: {
        // The area is applied to the turned picture, so the turn has to come before the crop.
        // SaveDoccameraMat leaves out its own turn for mode 2, or the page would be turned twice.
        if (job.rotation != 0)
            image = quarterTurned(image, job.rotation);
        // Only the bounding box of the area counts, so slanted corners still give an upright cut.
        // An all-zero box is treated as a failed capture.
        const QRectF area = scaleRectF(job.area.boundingRect(), job.scaleX, job.scaleY);
        const cv::Mat page = area == QRectF(0, 0, 0, 0) ? cv::Mat() : cropScaledArea(image, area);
        if (page.empty())
            failDoccameraCapture();
        else
            SaveDoccameraMat(job, path, page, settings);
        break;
    }
    case 3:
        // Checked because first() must not be called on an empty list. Edges after the first are
        // ignored in this mode.
        if (job.edges.isEmpty()) {
            failDoccameraCapture();
        } else {
            const cv::Mat page = TrapezoidalTrim(image, job.edges.first(), job.scaleX, job.scaleY);
            if (page.empty())
                failDoccameraCapture();
            else
                SaveDoccameraMat(job, path, page, settings);
        }
        break;
    default:
        break;
    }
}

void IImageTansformThread::failDoccameraCapture(ErrorCode code)
{
    outputNamer.giveBackNumber(doccameraCounterAfter);
    // Reset so that a second failure cannot hand back the same number again.
    doccameraCounterAfter = -1;
    emit sgError(code, QString());
}

// Carries one cut page through turning, cleaning, colour and card handling, watermark and writing,
// in that order. Returns true only once the file is written; the image and barcode signals go out
// after that, so their path names a finished file.
bool IImageTansformThread::SaveDoccameraMat(DoccameraData job, const QString &path, cv::Mat image,
                                            const JobSettings &settings)
{
    if (job.rotation != 0 && job.cropMode != 2)
        image = quarterTurned(image, job.rotation);
    image = toBgr(image);
    // Mode 4 keeps the whole frame like mode 0 but skips both cleaning steps.
    if (job.cropMode != 4) {
        if (job.blackBorderRemoval)
            image = IAlgorithmApi::cvInpainBorder(image);
        if (job.removeBackground)
            image = stampPage(image);
    }
    if (!colourAndCardStep(image, job.colorMode, job.watermark, job.cardSide,
                           settings.scannerCertificatesMerge, path))
        return false;
    // Sent ahead of the conversion and the write, so receivers can get the card data even when the
    // page then fails to save.
    if (job.cardSide == 2)
        emit sgIDCardInfo(IDCardApi::IDCard_getInfo());

    QImage page = IOpencvApi::cvMat2Image(image);
    if (page.isNull()) {
        failDoccameraCapture();
        return false;
    }
    if (!job.watermark.text.isEmpty()) {
        page = DrawWatermark(page, job.watermark, 1.0);
        // The file is written from image and the thumbnail made from page, so the Mat is rebuilt
        // to give both the watermark.
        image = IOpencvApi::cvImage2Mat(page);
    }
    if (!writeOutput(image, path, settings)) {
        failDoccameraCapture(NotSaved);
        return false;
    }
    emit sgDoccameraImage(thumbnail(page, Qt::SmoothTransformation), path);
    // Decoded from the full-size page, not the thumbnail. Modes 3 and 4 never decode, even with
    // readBarcode set.
    if (job.readBarcode && job.cropMode >= 0 && job.cropMode <= 2)
        emit sgBarcodeIdentify(path, qzxingInstance().decodeImage(page, -1, -1, false));
    return true;
}

// ---- document scan -------------------------------------------------------------

void IImageTansformThread::processDocscanData(const DocscanData &job, const JobSettings &settings)
{
    if (job.stillImage.isNull() || job.stillImage.size().isEmpty()) {
        qDebug() << "DocscanImage-->error---->still image is null";
        emit sgError(NoImage, QString());
        return;
    }
    if (job.cardSide == 0)
        clearFirstCardSide();
    const cv::Mat image = resizedToCapture(toBgr(ownedMat(job.stillImage)), job.captureSize);
    // The output path is asked for at the call, so an area that gives no page uses none.
    const auto save = [&](const cv::Mat &page) {
        return SaveDocscanMat(job, nextOutputPath(job.format, QString(), false), page, settings);
    };

    switch (job.scanMode) {
    case ScannerModeDocument:
    case ScannerModeCertificate: {
        const cv::Mat page = job.edges.isEmpty()
                                 ? cv::Mat()
                                 : TrapezoidalTrim(image, job.edges.first(), job.scaleX, job.scaleY);
        if (page.empty())
            emit sgError(NoImage, QString());
        else
            save(page);
        break;
    }
    case ScannerModeManual:
    case ScannerModeMultiAutoEdge: {
        bool saved = false;
        // Drawn areas in the order drawn, detected documents in reading order.
        const QList<AutoEdgeData> edges =
            job.scanMode == ScannerModeManual ? job.edges : inReadingOrder(job.edges);
        for (const AutoEdgeData &edge : edges) {
            // A drawn area is cut to its upright bounding box, while a detected document is cut
            // along its edge by BorderTrim.
            const cv::Mat page =
                job.scanMode == ScannerModeManual
                    ? cropScaledArea(image, scaleRectF(edge.corners.boundingRect(), job.scaleX, job.scaleY))
                    : BorderTrim(image, edge, job.captureSize, job.scaleX, job.scaleY);
            if (page.empty())
                continue;
            save(page);
            saved = true;
        }
        if (!saved)
            emit sgError(NoImage, QString());
        break;
    }
    case ScannerModeOriginal:
        save(image);
        break;
    case ScannerModeCodeScan: {
        // Made here instead of through save because the second barcode signal needs the same path.
        // Receivers get two signals for it: one from SaveDocscanMat for the finished page, then
        // this one for the untouched still.
        const QString path = nextOutputPath(job.format, QString(), false);
        // The still as it came is decoded a second time, after the page.
        if (SaveDocscanMat(job, path, image, settings))
            emit sgBarcodeIdentify(path, qzxingInstance().decodeImage(job.stillImage, -1, -1, false));
        break;
    }
    default:
        break;
    }
}

bool IImageTansformThread::SaveDocscanMat(DocscanData job, const QString &path, cv::Mat image,
                                          const JobSettings &settings)
{
    if (job.scanMode == ScannerModeDocument) {
        if (job.holeFill)
            image = IAlgorithmApi::cvBillHoleFill(image);
        if (job.blackBorderRemoval)
            image = IAlgorithmApi::cvInpainBorder(image);
    }
    if (!colourAndCardStep(image, job.colorMode, job.watermark, job.cardSide, job.cardMergeDirection, path))
        return false;
    // Drawn before the conversion below, so the file, the thumbnail and the decoded page all carry
    // the watermark.
    if (!job.watermark.text.isEmpty())
        image = DrawWatermarkMat(image, job.watermark, 1.0);

    const QImage page = IOpencvApi::cvMat2Image(image);
    // Checked before the write, so a page that cannot be shown leaves no file from this step.
    if (page.isNull()) {
        emit sgError(NoImage, QString());
        return false;
    }
    if (!writeOutput(image, path, settings)) {
        emit sgError(NotSaved, QString());
        return false;
    }
    emit sgDocscanImage(thumbnail(page, Qt::FastTransformation), path);
    if (job.scanMode == ScannerModeCodeScan)
        emit sgBarcodeIdentify(path, qzxingInstance().decodeImage(page, -1, -1, false));
    return true;
}

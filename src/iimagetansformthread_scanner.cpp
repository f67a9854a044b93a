// Scanner jobs (documents, manual areas, certificates, originals) on the
// processing thread, and book spreads on the book task.
#include "iimagetansformthread.h"

#include <QDebug>
#include <QMutexLocker>

#include <opencv2/imgcodecs.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "opencv/iopencvapi.h"

namespace {

bool laserAvailable()
{
    QMutexLocker lock(&g_currentResolutionLock);
    return g_laserAvailable;
}

// Diagnostic copies of "common/3photo": a failure to write them is no
// failure of the job.
void writeDiagnosticCopy(const QString &path, const cv::Mat &image)
{
    // Caught here because processBookData calls this inside its own try: a cv::Exception let
    // through would end the spread as ProcessFailed over a mere copy.
    try {
        cv::imwrite(path.toLocal8Bit().toStdString(), image);
    } catch (const cv::Exception &e) {
        qDebug() << "cv exception:" << e.what();
    }
}

// Gives columns by rows, so an image 4000 pixels wide and 3000 high reads "4000x3000"; a Mat never
// filled reads "0x0", which shows in the log which pages a call left empty.
QString sizeText(const cv::Mat &image)
{
    return QString("%1x%2").arg(image.cols).arg(image.rows);
}

} // namespace

// Cuts pages out of one resized still, in a way chosen by scanMode, and hands each to
// saveScannerPage under a name from nextOutputPath. Errors carry an empty task id and no pairing
// is passed, unlike in processBookData. A mode without a case saves nothing and emits nothing.
void IImageTansformThread::processScannerData(const ScannerData &job, const JobSettings &settings)
{
    if (job.stillImage.isNull() || job.stillImage.size().isEmpty()) {
        qDebug() << "IImageTansformThread-->error---->still image is null";
        emit sgError(NoImage, QString());
        return;
    }
    // Comes after the picture check, so a job without a still leaves the first side alone, and
    // before the mode is looked at, so cardSide 0 clears it in every mode.
    if (job.cardSide == 0)
        clearFirstCardSide();
    const cv::Mat image = resizedToCapture(ownedMat(job.stillImage), job.captureSize);
    // The name is taken inside the call, so callers that skip empty pages first use up no name for
    // them: three areas with an empty second one take two names.
    const auto save = [&](const cv::Mat &page, int cardSide) {
        const QString path = nextOutputPath(job.format, QString(), false);
        saveScannerPage(job.colorMode, job.watermark, path, page, cardSide, QString(), nullptr, settings);
    };

    switch (job.scanMode) {
    case ScannerModeDocument: {
        // first() below needs a non-empty list.
        if (job.edges.isEmpty()) {
            emit sgError(NoImage, QString());
            return;
        }
        cv::Mat page = TrapezoidalTrim(image, job.edges.first(), job.scaleX, job.scaleY);
        if (page.empty()) {
            emit sgError(NoImage, QString());
            return;
        }
        // Named only once the trim has given a page, so a failed trim uses up no number.
        const QString path = nextOutputPath(job.format, QString(), false);
        // One repair at most: with both settings on, hole filling wins and the border call is not
        // made. With both off the page keeps the channels the trim gave it.
        if (settings.scannerFillHoles || settings.scannerRemoveBlackBorder) {
            page = toBgr(page);
            page = settings.scannerFillHoles ? IAlgorithmApi::cvBillHoleFill(page)
                                             : IAlgorithmApi::cvInpainBorder(page);
        }
        saveScannerPage(job.colorMode, job.watermark, path, page, -1, QString(), nullptr, settings);
        break;
    }
    case ScannerModeManual: {
        bool saved = false;
        for (const AutoEdgeData &edge : job.edges) {
            // The upright rectangle around the corners is cut, not the quadrilateral itself:
            // corners (10,10), (110,20), (100,80) and (0,70) give x from 0 to 110 and y from 10 to
            // 80, before scaling.
            const cv::Mat page =
                cropScaledArea(image, scaleRectF(edge.corners.boundingRect(), job.scaleX, job.scaleY));
            if (page.empty())
                continue;
            save(page, -1);
            saved = true;
        }
        // Also reached with no edges at all. One saved area is enough to keep the job from
        // reporting an error.
        if (!saved)
            emit sgError(NoImage, QString());
        break;
    }
    case ScannerModeCertificate: {
        bool saved = false;
        // A single edge goes through TrapezoidalTrim. Several are cut by BorderTrim in reading
        // order, so their names are taken in that order too; an empty list falls into that loop,
        // saves nothing and ends in NoImage.
        if (job.edges.size() == 1) {
            const cv::Mat page = TrapezoidalTrim(image, job.edges.first(), job.scaleX, job.scaleY);
            if (!page.empty()) {
                save(page, job.cardSide);
                saved = true;
            }
        } else {
            for (const AutoEdgeData &edge : inReadingOrder(job.edges)) {
                const cv::Mat page = BorderTrim(image, edge, job.captureSize, job.scaleX, job.scaleY);
                if (page.empty())
                    continue;
                save(page, job.cardSide);
                saved = true;
            }
        }
        if (!saved)
            emit sgError(NoImage, QString());
        break;
    }
    case ScannerModeOriginal:
        save(image, -1);
        break;
    default:
        break;
    }
}

// Flattens one spread with or without the laser picture, then saves it whole or as a left and a
// right page. Every error carries job.taskId, and pairing goes along with each save.
void IImageTansformThread::processBookData(const ScannerData &job, BookPairing &pairing,
                                           const JobSettings &settings)
{
    if (job.stillImage.isNull() || job.stillImage.size().isEmpty()) {
        qDebug() << "IImageTansformThread-->error---->still image is null";
        emit sgError(NoImage, job.taskId);
        return;
    }
    cv::Mat still = resizedToCapture(ownedMat(job.stillImage), job.captureSize);
    // Filled by the flattening call, non-zero meaning blank: index 0 is the left page, or the
    // whole spread when it is not split, and index 1 the right page.
    int blank[2] = {0, 0};
    cv::Mat spread, left, right;
    int result = 0;
    // The camera hands over no laser picture when no frame showed the laser
    // lines: such a spread is flattened without them.
    const bool withLaser = laserAvailable() && !job.laserImage.isNull();
    // Asked again for the log line only; the path taken is already fixed in withLaser.
    if (laserAvailable() && job.laserImage.isNull())
        qDebug() << "no laser picture: flattening without laser";
    try {
        if (withLaser) {
            // A laser picture without its plain counterpart ends the job; it does not fall back to
            // flattening without laser.
            if (job.plainImage.isNull()) {
                qDebug() << "error---->laserImg or noLaserImg is null";
                emit sgError(NoImage, job.taskId);
                return;
            }
            const cv::Mat laser = toBgr(ownedMat(job.laserImage));
            const cv::Mat plain = toBgr(ownedMat(job.plainImage));
            still = toBgr(still);
            if (g_threePhoto) {
                // The names are fixed, so each spread overwrites the copies of the one before.
                writeDiagnosticCopy(settings.photoPath + "1.bmp", still);
                writeDiagnosticCopy(settings.photoPath + "2.bmp", laser);
                writeDiagnosticCopy(settings.photoPath + "3.bmp", plain);
                qDebug() << "save photo--->cvBookSpreadWithLaser" << sizeText(still) << sizeText(laser)
                         << sizeText(plain);
            }
            qDebug() << "with laser--->0";
            result = IAlgorithmApi::cvBookSpreadWithLaser(
                still, plain, laser, &spread, &left, &right, job.splitPages ? 1 : 0, blank, job.trim,
                job.removeBlankPage ? 1 : 0, job.fingerCots ? 1 : 0);
            qDebug() << job.trim << job.removeBlankPage << job.fingerCots;
            qDebug() << "with laser--->1" << result << sizeText(still) << sizeText(spread) << sizeText(left)
                     << sizeText(right);
        } else {
            still = toBgr(still);
            if (g_threePhoto) {
                writeDiagnosticCopy(settings.photoPath + "1.bmp", still);
                qDebug() << "save photo--->cvBookSpreadNoLaser" << sizeText(still);
            }
            qDebug() << "no laser--->0";
            result = IAlgorithmApi::cvBookSpreadNoLaser(still, &spread, &left, &right, job.splitPages ? 1 : 0,
                                                        blank, job.trim, job.removeBlankPage ? 1 : 0,
                                                        job.fingerCots ? 1 : 0);
            qDebug() << "no laser--->1" << result << sizeText(spread) << sizeText(left) << sizeText(right);
        }
    } catch (const cv::Exception &e) {
        qDebug() << "cv exception:" << e.what();
        emit sgError(ProcessFailed, job.taskId);
        return;
    } catch (const std::exception &e) {
        qDebug() << "std exception:" << e.what();
        emit sgError(ProcessFailed, job.taskId);
        return;
    }
    // Only negative results are failures; zero and positive ones go on to saving.
    if (result < 0) {
        qDebug() << QStringLiteral("非激光拍书失败--->") << result;
        emit sgError(ProcessFailed, job.taskId);
        return;
    }

    // Returns the page untouched unless the job is for an old book; side only labels the log
    // lines.
    const auto inpaint = [&](cv::Mat page, const char *side) {
        if (!job.oldBook)
            return page;
        qDebug() << QString("1--->cvAncientBookinpain%1").arg(side);
        page = IAlgorithmApi::cvAncientBookinpain(page);
        qDebug() << QString("2--->cvAncientBookinpain%1").arg(side);
        return page;
    };

    if (!job.splitPages) {
        if (job.removeBlankPage && blank[0] != 0) {
            emit sgError(NoImage, job.taskId);
            return;
        }
        const QString path = nextOutputPath(job.format, QString(), false);
        saveScannerPage(job.colorMode, job.watermark, path, inpaint(spread, ""), job.cardSide, job.taskId,
                        &pairing, settings);
        return;
    }

    // Both flags are set before the first save, since saveScannerPage is given pairing, and are
    // copied so that the choices below rest on the values set here. With removeBlankPage and blank
    // {1, 0}, left is false and right true; without removeBlankPage both are true.
    pairing.leftPending = !job.removeBlankPage || blank[0] == 0;
    pairing.rightPending = !job.removeBlankPage || blank[1] == 0;
    const bool saveLeft = pairing.leftPending;
    const bool saveRight = pairing.rightPending;
    QString leftPath;
    if (saveLeft) {
        leftPath = nextOutputPath(job.format, "-l", false);
        saveScannerPage(job.colorMode, job.watermark, leftPath, inpaint(left, "-left"), job.cardSide,
                        job.taskId, &pairing, settings);
    }
    if (saveRight) {
        // The right page shares the left one's number: "0007-l" leads to "0007-r" without moving
        // the counter. When the left page was dropped there is no name to derive from, so the
        // right page takes a number of its own.
        const QString path = leftPath.isEmpty() ? nextOutputPath(job.format, "-r", false)
                                                : outputNamer.rightPagePath(leftPath, job.format);
        saveScannerPage(job.colorMode, job.watermark, path, inpaint(right, "-right"), job.cardSide,
                        job.taskId, &pairing, settings);
    }
    // Both pages were blank: no name was taken, and the task still gets an answer.
    if (!saveLeft && !saveRight)
        emit sgError(NoImage, job.taskId);
}

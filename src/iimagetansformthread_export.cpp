// Batch exports: one PDF, multi-page TIF or OFD document, or one picture
// per page. Documents are written into a temporary file beside the
// target and renamed over it only at the end, so a stop or a failure never
// touches a file that was there before.
#include "iimagetansformthread.h"

#include <algorithm>

#include <QDebug>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "iglobals.h"
#include "ireplacingfile.h"
#include "ofdoperation/iofdoperation.h"

namespace {

// Turns a list of page files into one document or into separate pictures. Each export fills a
// BatchReport, hands a lambda for the single page to runExportPages and passes the report to
// endBatchJob on every way out. The returned bool tells whether the run was stopped; a failure
// returns false too and shows only in the report. PDF and OFD pages go to their writer one by one,
// TIF pages are collected first. A stopped PDF is still committed, a stopped TIF or OFD is not.
constexpr int PdfDpi = 300;

QPageSize pageSizeOf(const QImage &picture)
{
    // At 300 dpi one picture pixel takes one dot of the page: 2480 pixels make 2480 / 300 * 25.4 =
    // 209.97 mm. ExactMatch keeps such a size from being taken for the nearby A4.
    return QPageSize(QSizeF(picture.width() / double(PdfDpi) * 25.4, picture.height() / double(PdfDpi) * 25.4),
                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

void failed(const char *what, const QString &file)
{
    qDebug() << what << "not written:" << file;
}

} // namespace

bool IImageTansformThread::exportPdf(const QString &file, const QStringList &files, int pageMode)
{
    emit sgScheduleValue(1);
    BatchReport report;
    report.pages = files.size();
    report.output = file;
    IReplacingFile output(file);
    if (!output.isOpen()) {
        failed("PDF", file);
        report.outputError = output.errorString();
        endBatchJob(report);
        return false;
    }
    bool stopped = false;
    {
        // The block destroys painter and writer before the commit below, so the PDF is complete
        // when it takes the target's place.
        QPdfWriter writer(output.path());
        writer.setResolution(PdfDpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Loaded ahead because the size of page one must be set before the painter begins; files
        // must not be empty here. The lambda loads only from the second page on.
        QImage picture = loadLocalImage(files.first());
        writer.setPageSize(pageMode == 2 && !picture.isNull() ? pageSizeOf(picture) : QPageSize(QPageSize::A4));
        QPainter painter;
        if (!painter.begin(&writer)) {
            failed("PDF", file);
            report.outputError = tr("the PDF writer could not start");
            endBatchJob(report);
            return false;
        }
        // A page that cannot be read stays empty and is named in the report.
        stopped = runExportPages(files.size(), files.size(), report, [&](int i) {
            if (i > 0)
                picture = loadLocalImage(files.at(i));
            if (picture.isNull()) {
                qDebug() << "PDF page unreadable:" << files.at(i);
                report.skipUnread(files.at(i));
            }
            switch (pageMode) {
            case 0:
                // painter.begin has already opened the first page. The picture is drawn pixel for
                // dot from the top left corner, so whatever reaches beyond the A4 page is cut off.
                if (i > 0)
                    writer.newPage();
                painter.drawImage(0, 0, picture);
                break;
            case 1: {
                if (i > 0)
                    writer.newPage();
                // Fitted into A4 at 300 dpi, centred.
                const QImage fitted = picture.isNull()
                                          ? picture
                                          : picture.scaled(2479, 3508, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                // A picture of 1000 x 1000 is enlarged to 2479 x 2479 and starts at y (3508 -
                // 2479) / 2 = 514. A null one draws nothing.
                painter.drawImage((2479 - fitted.width()) / 2, (3508 - fitted.height()) / 2, fitted);
                break;
            }
            case 2:
                if (i > 0) {
                    // The size applies from the next newPage on, so it is set first; an unreadable
                    // picture keeps the previous page's size.
                    if (!picture.isNull())
                        writer.setPageSize(pageSizeOf(picture));
                    writer.newPage();
                }
                painter.drawImage(0, 0, picture);
                break;
            default:
                break;
            }
        });
        painter.end();
    }
    // A stopped document keeps the pages drawn so far.
    if (!output.commit()) {
        failed("PDF", file);
        report.outputError = output.errorString();
    }
    endBatchJob(report);
    return stopped;
}

bool IImageTansformThread::exportTif(const QString &file, const QStringList &files, int compression)
{
    emit sgScheduleValue(1);
    BatchReport report;
    report.pages = files.size();
    report.output = file;
    const int count = files.size();
    // Larger than the page count, as the writing still follows the loop: 5 pages give 6, 50 give
    // 55.
    const int divisor = count < 10 ? count + 1 : int(count * 1.1);
    std::vector<cv::Mat> pages;
    if (runExportPages(count, divisor, report, [&](int i) {
            const cv::Mat page = readBatchMat(files.at(i), cv::IMREAD_COLOR);
            if (page.empty()) {
                qDebug() << "TIF page unreadable:" << files.at(i);
                report.skipUnread(files.at(i));
            } else {
                // Pages stay decoded in memory until the single imwrite: an A4 page at 300 dpi
                // takes about 2480 * 3508 * 3 bytes, 26 MB.
                pages.push_back(page);
            }
        })) {
        // Nothing has been written yet.
        endBatchJob(report);
        return true;
    }
    emit sgScheduleValue(95);
    // Opened only after the reading, so a stop leaves no temporary file to remove. imwrite picks
    // the encoder by the extension, hence .tif.
    IReplacingFile output(file, ".tif");
    std::vector<int> params = imageWriteParams();
    params.insert(params.end(), {cv::IMWRITE_TIFF_COMPRESSION, compression});
    bool written = false;
    if (!output.isOpen()) {
        report.outputError = output.errorString();
    } else if (pages.empty()) {
        report.outputError = tr("none of its pages could be read");
    } else {
        try {
            written = cv::imwrite(QFile::encodeName(output.path()).toStdString(), pages, params);
        } catch (const cv::Exception &e) {
            qDebug() << "cv exception:" << e.what();
        }
        if (!written)
            report.outputError = tr("the TIF writer failed");
        else if (!output.commit())
            report.outputError = output.errorString();
    }
    if (!report.outputError.isEmpty())
        failed("TIF", file);
    endBatchJob(report);
    return false;
}

bool IImageTansformThread::exportOfd(const QString &file, const QStringList &files)
{
    emit sgScheduleValue(1);
    BatchReport report;
    report.pages = files.size();
    report.output = file;
    // The writer is one shared instance, so every way out after begin has to call finish.
    IOfdOperation *writer = IOfdOperation::instance();
    IReplacingFile output(IOfdOperation::packagePath(file), ".ofd");
    // A failed begin makes finish write nothing.
    writer->begin(output.path());
    int added = 0;
    if (runExportPages(files.size(), files.size(), report, [&](int i) {
            const QImage picture = readBatchPicture(files.at(i));
            if (picture.isNull()) {
                qDebug() << "OFD page not added:" << files.at(i);
                report.skipUnread(files.at(i));
            } else if (!writer->addPage(picture)) {
                qDebug() << "OFD page not added:" << files.at(i);
                report.skip(files.at(i), BatchReport::NotAdded);
            } else {
                ++added;
            }
        })) {
        // The temporary package goes with output; the target is untouched.
        writer->finish();
        endBatchJob(report);
        return true;
    }
    // A package without pages is finished but not committed, so an older target survives.
    // Otherwise finish must complete the package before commit moves it.
    if (added == 0) {
        writer->finish();
        report.outputError = tr("none of its pages could be read");
    } else if (!writer->finish()) {
        report.outputError = tr("the OFD package could not be made");
    } else if (!output.commit()) {
        report.outputError = output.errorString();
    }
    if (!report.outputError.isEmpty())
        failed("OFD", file);
    endBatchJob(report);
    return false;
}

bool IImageTansformThread::exportPictures(const QString &folder, const QStringList &files, const QString &format)
{
    emit sgScheduleValue(1);
    BatchReport report;
    report.pages = files.size();
    // Names given out in this run, also those whose write failed and which the disk would not
    // show.
    QSet<QString> used;
    const bool jpeg = format.toLower() == "jpg";
    // JPEG pictures at the configured quality, without a resolution.
    const std::vector<int> params = jpeg ? std::vector<int>{cv::IMWRITE_JPEG_QUALITY, jpegQuality()}
                                         : std::vector<int>{};
    const bool stopped = runExportPages(files.size(), files.size(), report, [&](int i) {
        // Read unchanged to keep alpha; only JPEG, which has none, gets four channels reduced to
        // three.
        cv::Mat picture = readBatchMat(files.at(i), cv::IMREAD_UNCHANGED);
        if (picture.empty()) {
            qDebug() << "imread failed:" << files.at(i);
            report.skipUnread(files.at(i));
            return;
        }
        if (jpeg && picture.channels() == 4)
            cv::cvtColor(picture, picture, cv::COLOR_BGRA2BGR);
        // The user's folder: an existing file, or another page of the
        // same name, is never overwritten.
        const QString base = folder + '/' + QFileInfo(files.at(i)).fileName().section('.', 0, 0);
        // The name was cut at its first dot, so "scan 15.11.png" and "scan 15.12.png" both give
        // "scan 15"; as jpg the second becomes "scan 15(1).jpg".
        QString path = base + '.' + format;
        for (int n = 1; used.contains(path) || QFileInfo::exists(path); ++n)
            path = base + QString("(%1).").arg(n) + format;
        used.insert(path);
        QString error;
        if (!writeImageFile(picture, path, params, false, &error)) {
            qDebug() << "imwrite failed:" << path;
            report.skip(files.at(i), BatchReport::NotWritten, error);
        }
    });
    endBatchJob(report);
    return stopped;
}

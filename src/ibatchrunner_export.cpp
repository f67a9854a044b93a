// Batch exports: one PDF, multi-page TIF or OFD document, or one picture
// per page. Documents are written into a temporary file beside the target
// and renamed over it only at the end, so a failure never touches a file
// that was there before, and neither does a stopped TIF or OFD. A PDF the
// user stops is finished with the pages written so far and takes the chosen
// name, over an earlier file of that name; one cut short by the program's
// close is not: nobody is left to tell, so the earlier file stays. Every page is checked before it is
// written (BatchReport::checkPicture): one that cannot be read or is damaged
// is left out of every format alike and named, and a document none of
// whose pages could be written is not written at all. A document carries
// every page of a TIFF of several, each checked, read and named apart; a
// picture export converts a file's first page and names the pages it
// leaves out.
#include "ibatchrunner.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QScopeGuard>
#include <QSet>

#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>

#include "iglobals.h"
#include "picturechecks.h"
#include "picturepages.h"
#include "iimagefile.h"
#include "ipdfdocumentwriter.h"
#include "itifdocumentwriter.h"
#include "ireplacingfile.h"
#include "ofdoperation/iofdoperation.h"
#include "pagemetadata.h"
#include "tiffread.h"

namespace {

void failed(const char *what, const QString &file)
{
    qDebug() << what << "not written:" << file;
}

// An uncompressed document past what 32-bit offsets reach is written as a
// BigTIFF; every other stays a classic TIFF, which more readers open. A
// TIFF's pages are sized as libtiff reads them (Qt has no reader for them).
bool needsBigTiff(const PicturePages &pages, int compression)
{
    if (compression != 1)
        return false;
    constexpr qint64 ClassicLimit = 0xFFFFFFFFLL - (64 << 20); // room for the directories
    qint64 bytes = 0;
    for (int i = 0; i < pages.pages().size(); ++i) {
        const PicturePages::Page &page = pages.pages().at(i);
        const QSize size = page.directory >= 0 ? page.size : storedPictureSize(pages.path(i));
        // Pages over the limit are left out.
        if (tooLargePicture(size))
            continue;
        bytes += qint64(qMax(0, size.width())) * qMax(0, size.height()) * 3;
        if (bytes > ClassicLimit)
            return true;
    }
    return false;
}

// After the last page of a TIFF whose chain of pages breaks off: the pages
// past the break are named.
void noteBreak(const PicturePages &pages, int page, BatchReport &report)
{
    const int file = pages.pages().at(page).file;
    if (!pages.completeOf(file) && page == pages.firstOf(file) + pages.countOf(file) - 1)
        report.skip(pages.files().at(file), BatchReport::PagesCutOff, QString::number(pages.countOf(file)));
}

// Each page's resolution, as the page jobs keep it: a TIFF's page that of
// its own directory, the file opened once for all its pages (opening it for
// each cost the TIF export half its time again).
class PageResolutions
{
public:
    PageResolutions() = default;
    ~PageResolutions() { close(); }
    PageResolutions(const PageResolutions &) = delete;
    PageResolutions &operator=(const PageResolutions &) = delete;

    PageMetadata of(const QString &path, qint64 directoryAt)
    {
        if (directoryAt < 0)
            return PageMetadata::ofResolution(path);
        if (path != m_path) {
            close();
            // Opened at the page, not at the first directory, which may be
            // one that cannot be read; a failed opening is tried again.
            m_tiff = tiffread::openPage(QFile::encodeName(path).constData(), quint64(directoryAt));
            if (!m_tiff)
                return PageMetadata();
            m_path = path;
            return PageMetadata::ofResolution(m_tiff);
        }
        return m_tiff && TIFFSetSubDirectory(m_tiff, quint64(directoryAt))
                   ? PageMetadata::ofResolution(m_tiff)
                   : PageMetadata();
    }

private:
    void close()
    {
        if (m_tiff)
            TIFFClose(m_tiff);
        m_tiff = nullptr;
    }

    QString m_path;
    TIFF *m_tiff = nullptr;
};

// A page as Qt holds it for the PDF's and the OFD's pictures.
QImage pagePicture(const QString &file, qint64 directoryAt)
{
    if (directoryAt < 0)
        return IBatchRunner::readBatchPicture(file);
    QImage picture;
    checkPictureFile(file, &picture, QSize(), Qt::KeepAspectRatio, directoryAt);
    return picture;
}

} // namespace

bool IBatchRunner::exportPdf(const QString &file, const QStringList &files, int pageMode)
{
    emit sgScheduleValue(1);
    const PicturePages pages(files);
    BatchReport report;
    report.pages = pages.counted();
    report.output = file;
    // The temporary file is gone before the job's end is told.
    [&] {
        IReplacingFile output(file);
        if (!output.isOpen()) {
            report.outputError = output.errorString();
            return;
        }
        IPdfDocumentWriter writer(output.path());
        if (!writer.isOpen()) {
            report.outputError =
                QCoreApplication::translate("IImageTansformThread", "the PDF writer could not start");
            return;
        }
        // A JPEG goes in byte for byte, so it is decoded to its end first.
        PictureChecks checks(pages);
        int written = 0;
        const int count = int(pages.pages().size());
        runExportPages(count, count, report, [&](int i) {
            if (writer.failed())
                return;
            const PicturePages::Page &page = pages.pages().at(i);
            const QString &path = pages.path(i);
            if (!report.checkPicture(path, checks.check(i), page.number)) {
                qDebug() << "PDF page unreadable:" << path << page.number;
            } else if (writer.addPage(path, pageMode, page.directoryAt)) {
                ++written;
            } else if (!writer.failed()) {
                qDebug() << "PDF page unreadable:" << path << page.number;
                report.skipUnread(path, page.number, page.directoryAt);
            }
            noteBreak(pages, i, report);
        });
        // A document the user stopped keeps the pages written so far; one cut
        // short by the close goes with its temporary file.
        if (report.stopped && closing())
            return;
        if (!writer.finish())
            report.outputError =
                !writer.fileError().isEmpty()
                    ? writer.fileError()
                    : QCoreApplication::translate("IImageTansformThread", "the PDF writer failed");
        else if (written == 0)
            report.outputError = BatchReport::noPagesRead();
        else if (!output.commit())
            report.outputError = output.errorString();
        else if (report.stopped)
            report.keptPages = written; // partial: the user is told
    }();
    if (!report.outputError.isEmpty())
        failed("PDF", file);
    endBatchJob(report);
    return report.stopped;
}

bool IBatchRunner::exportTif(const QString &file, const QStringList &files, int compression)
{
    emit sgScheduleValue(1);
    const PicturePages pages(files);
    BatchReport report;
    report.pages = pages.counted();
    report.output = file;
    const int count = int(pages.pages().size());
    const int divisor = count < 10 ? count + 1 : int(count * 1.1);
    // The temporary file is gone before the job's end is told.
    [&] {
        IReplacingFile output(file);
        if (!output.isOpen()) {
            report.outputError = output.errorString();
            return;
        }
        PictureChecks checks(pages);
        // Each page is read, written and let go before the next.
        const JobSettings settings = JobSettings::current();
        PageResolutions resolutions;
        ITifDocumentWriter writer(output.path(), compression, settings.dpi, settings.jpegQuality(),
                                  needsBigTiff(pages, compression));
        if (runExportPages(count, divisor, report, [&](int i) {
                if (writer.failed())
                    return;
                const PicturePages::Page &page = pages.pages().at(i);
                const QString &path = pages.path(i);
                const PictureCheck check = checks.check(i);
                if (!report.checkPicture(path, check, page.number)) {
                    qDebug() << "TIF page unreadable:" << path << page.number;
                } else {
                    // Transparency on white, as on the PDF's pages.
                    cv::Mat picture =
                        readPictureMat(path, cv::IMREAD_UNCHANGED, check, nullptr, page.directoryAt);
                    if (!picture.empty())
                        picture = colourMat(picture);
                    if (picture.empty()) {
                        qDebug() << "TIF page unreadable:" << path << page.number;
                        report.skipUnread(path, page.number, page.directoryAt);
                    } else {
                        const PageMetadata own = resolutions.of(path, page.directoryAt);
                        writer.addPage(picture, own.xDpi, own.yDpi);
                    }
                }
                noteBreak(pages, i, report);
            })) {
            // The unfinished document goes with output; the target is untouched.
            return;
        }
        emit sgScheduleValue(95);
        const int written = writer.pages();
        if (!writer.finish()) {
            qDebug() << "TIF writer:" << writer.errorString();
            report.outputError =
                !writer.fileError().isEmpty()
                    ? writer.fileError()
                    : QCoreApplication::translate("IImageTansformThread", "the TIF writer failed");
        } else if (written == 0) {
            report.outputError = BatchReport::noPagesRead();
        } else if (!output.commit()) {
            report.outputError = output.errorString();
        }
    }();
    if (!report.outputError.isEmpty())
        failed("TIF", file);
    endBatchJob(report);
    return report.stopped;
}

bool IBatchRunner::exportOfd(const QString &file, const QStringList &files)
{
    emit sgScheduleValue(1);
    const PicturePages pages(files);
    BatchReport report;
    report.pages = pages.counted();
    report.output = file;
    IOfdOperation *writer = IOfdOperation::instance();
    // The package replaces the target only once it is whole; a failed
    // begin makes finish write nothing.
    writer->begin(file);
    PictureChecks checks(pages);
    int added = 0;
    const int count = int(pages.pages().size());
    if (runExportPages(count, count, report, [&](int i) {
            if (writer->failed())
                return;
            const PicturePages::Page &page = pages.pages().at(i);
            const QString &path = pages.path(i);
            if (!report.checkPicture(path, checks.check(i), page.number)) {
                qDebug() << "OFD page not added:" << path << page.number;
            } else {
                // Its pages are JPEGs: transparency on white.
                const QImage picture = laidOnWhite(pagePicture(path, page.directoryAt));
                if (picture.isNull()) {
                    qDebug() << "OFD page not added:" << path << page.number;
                    report.skipUnread(path, page.number, page.directoryAt);
                } else if (!writer->addPage(picture)) {
                    qDebug() << "OFD page not added:" << path << page.number;
                    // A document that failed is said as a whole.
                    if (!writer->failed())
                        report.skip(path, BatchReport::NotAdded, QString(), page.number);
                } else {
                    ++added;
                }
            }
            noteBreak(pages, i, report);
        })) {
        // The target is untouched.
        writer->discard();
        endBatchJob(report);
        return true;
    }
    if (added == 0 && !writer->failed()) {
        writer->discard();
        report.outputError = BatchReport::noPagesRead();
    } else if (!writer->finish()) {
        report.outputError =
            !writer->errorString().isEmpty()
                ? writer->errorString()
                : QCoreApplication::translate("IImageTansformThread", "the OFD package could not be made");
    }
    if (!report.outputError.isEmpty())
        failed("OFD", file);
    endBatchJob(report);
    return false;
}

bool IBatchRunner::exportPictures(const QString &folder, const QStringList &files, const QString &format)
{
    emit sgScheduleValue(1);
    // A file's first page is converted; a TIFF's later pages are named.
    const PicturePages pages(files);
    BatchReport report;
    report.pages = pages.counted();
    QSet<QString> used;
    PictureChecks checks(files);
    const bool jpeg = format.toLower() == "jpg";
    // Neither takes more than 8 bits a sample, and neither shows alpha:
    // OpenCV's BMP keeps it in a byte that readers pass over.
    const bool eightBitOpaque = jpeg || format.toLower() == "bmp";
    const bool stopped = runExportPages(files.size(), files.size(), report, [&](int i) {
        const auto noteLeftOut =
            qScopeGuard([&] { report.noteLeftOutPages(files.at(i), pages.countOf(i), pages.completeOf(i)); });
        const int number = pages.pages().at(pages.firstOf(i)).number;
        const PictureCheck check = checks.check(i);
        if (!report.checkPicture(files.at(i), check, number)) {
            qDebug() << "imread failed:" << files.at(i);
            return;
        }
        cv::Mat picture = readPictureMat(files.at(i), cv::IMREAD_UNCHANGED, check);
        if (picture.empty()) {
            qDebug() << "imread failed:" << files.at(i);
            report.skipUnread(files.at(i), number);
            return;
        }
        // Transparency on white, as on the PDF's pages; deeper samples
        // scaled, where the encoder would clip them to white.
        if (eightBitOpaque)
            picture = eightBitMat(laidOnWhite(picture));
        // Named by the whole name up to the suffix ("scan 15.11.2026"), so
        // pages told apart by a date stay apart. The user's folder: an
        // existing file, or another page of the same name, is never
        // overwritten.
        const QString base = folder + '/' + QFileInfo(files.at(i)).completeBaseName();
        QString path = base + '.' + format;
        for (int n = 1; used.contains(path) || QFileInfo::exists(path); ++n)
            path = base + QString("(%1).").arg(n) + format;
        used.insert(path);
        // At the configured quality, the page's resolution kept as the page
        // jobs keep it (the configured one where it has none).
        QString error;
        if (!writeImageFile(picture, path, PageMetadata::ofResolution(files.at(i)), &error)) {
            qDebug() << "imwrite failed:" << path;
            report.skip(files.at(i), BatchReport::NotWritten, error, number);
        }
    });
    endBatchJob(report);
    return stopped;
}

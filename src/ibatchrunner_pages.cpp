// The batch jobs that rewrite pages (filter, crop, rotation, colour
// parameters, page format, renaming, watermark) and the page readers.
#include "ibatchrunner.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "iimagefile.h"
#include "ireplacingfile.h"
#include "opencv/iopencvapi.h"
#include "pagemetadata.h"
#include "picturefault.h"

// Palettes of grey and 1-bit scans become grey, colour palettes and other
// layouts 32-bit colour.
QImage IBatchRunner::readBatchPicture(const QString &path)
{
    const QImage image = loadLocalImage(path);
    switch (image.format()) {
    case QImage::Format_Invalid:
    // A picture that could not be loaded has this format and goes back as it is, so callers such
    // as composePage test for a null image.
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        return image;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        // For these palette formats the colour table decides, not the bit depth: a black and white
        // 1-bit scan turns grey, while one in red and white leaves the switch and becomes 32-bit
        // colour.
        if (image.allGray())
            return image.convertToFormat(QImage::Format_Grayscale8);
        break;
    case QImage::Format_Grayscale16:
        return image.convertToFormat(QImage::Format_Grayscale8);
    default:
        break;
    }
    // Alpha is kept where the picture has it, which includes a palette with transparent entries;
    // without it the plain 32-bit layout is enough.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

cv::Mat IBatchRunner::readBatchMat(const QString &path, int flags)
{
    return readPictureMat(path, flags);
}

// With a check of the file already at hand, known passes it on to the reader. An empty Mat means
// the page could not be read, and it is returned before colourMat would have to deal with it.
cv::Mat IBatchRunner::readColourMat(const QString &path, const PictureCheck *known)
{
    const cv::Mat page = known ? readPictureMat(path, cv::IMREAD_UNCHANGED, *known)
                               : readPictureMat(path, cv::IMREAD_UNCHANGED);
    return page.empty() ? page : colourMat(page);
}

// The list is read by position: width and height in millimetres, dpi, background, vertical and
// horizontal placing, fit mode. value() gives an empty string past the list's end, so a missing
// measure fails its conversion, while a missing placing or mode simply reads as 0.
bool IBatchRunner::PageFormat::parse(const QStringList &parameters)
{
    bool okWidth = false, okHeight = false, okDpi = false;
    widthMm = parameters.value(0).toDouble(&okWidth);
    heightMm = parameters.value(1).toDouble(&okHeight);
    dpi = parameters.value(2).toDouble(&okDpi);
    background = QColor(parameters.value(3));
    vertical = parameters.value(4).toInt();
    horizontal = parameters.value(5).toInt();
    mode = parameters.value(6).toInt();
    // The fields are already assigned by now, so after a false return the object may hold unusable
    // sizes and must not be used for composing. composePage would divide up a page from them.
    if (!okWidth || !okHeight || !okDpi || widthMm <= 0 || heightMm <= 0 || dpi <= 0) {
        qDebug() << "page format refused, no page size:" << parameters;
        return false;
    }
    return true;
}

// ---- page jobs -----------------------------------------------------------------

cv::Mat IBatchRunner::readPage(const QString &path, BatchReport &report)
{
    PictureCheck check;
    // The reader fills in check as it goes, so a failure can be explained below from the same
    // reading.
    const cv::Mat page = readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
    if (page.empty()) {
        qDebug() << "batch page unreadable:" << path;
        // The decoding's own reason where it gives one (no memory for the
        // page), else the check's.
        if (report.checkPicture(path, check))
            report.skipUnread(path);
    }
    // When this is empty the page has already been entered in the report, so the page jobs just
    // return false; a second entry from them would name the page twice.
    return page;
}

cv::Mat IBatchRunner::readColourPage(const QString &path, BatchReport &report)
{
    const cv::Mat page = readPage(path, report);
    return page.empty() ? page : colourMat(page);
}

// True means the page's file was written, even if some of its metadata could not be kept: that
// loss is reported through leftOut and does not make the page a failure. False means the page was
// reported as not written, with the writer's own error text.
bool IBatchRunner::writeBatchPage(const cv::Mat &image, const QString &page, const QString &output,
                                  const PageMetadata &kept, BatchReport &report)
{
    QString error;
    std::vector<PageMetadata::Omission> omitted;
    if (writeImageFile(image, output, kept, &error, &omitted)) {
        QStringList lost;
        for (const PageMetadata::Omission omission : omitted)
            lost << PageMetadata::omissionText(omission);
        // Several omissions can share one text, and the user should read each text once.
        lost.removeDuplicates();
        if (!lost.isEmpty()) {
            qDebug() << "page written without what its file held beside its pixels:" << page << lost;
            report.leftOut(page, lost.join(QStringLiteral("; ")));
        }
        return true;
    }
    report.skip(page, BatchReport::NotWritten, error);
    return false;
}

bool IBatchRunner::writeBatchPage(const QImage &image, const QString &page, const QString &output,
                                  const PageMetadata &kept, BatchReport &report)
{
    // The page's writing, whatever the format: Qt has no TIFF writer here.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // A JPEG takes 32-bit rows as they are (B, G, R and a byte it drops):
    // a large page is not copied into another layout first.
    const QString suffix = QFileInfo(output).suffix().toLower();
    // The Mat made here only borrows the image's rows: no pixels are copied, and it stays valid
    // because image outlives the nested call. The image's own bytes per line go in as the step,
    // since Qt may pad its rows. The const_cast is there because this Mat constructor takes a
    // plain pointer; the pixels are meant to be read only.
    if ((suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) &&
        (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32))
        return writeBatchPage(cv::Mat(image.height(), image.width(), CV_8UC4,
                                      const_cast<uchar *>(image.constBits()), size_t(image.bytesPerLine())),
                              page, output, kept, report);
#endif
    return writeBatchPage(matOfPicture(image), page, output, kept, report);
}

// The result is false for a sound page too, because it tells that no output was written, not that
// something failed. Only a page with a fault gets an entry in the report.
bool IBatchRunner::leaveUnchanged(const QString &page, BatchReport &report)
{
    // Nothing to put in its place: its file keeps its bytes, time, links
    // and mode, whatever its size.
    if (pictureFault(page) != PictureFault::None) {
        qDebug() << "batch page unreadable:" << page;
        report.skipUnread(page);
    }
    return false;
}

bool IBatchRunner::filterPage(int mode, const QString &page, const QString &output, BatchReport &report)
{
    // Colour mode, and any mode of none.
    if (mode < 1 || mode > 4)
        return leaveUnchanged(page, report);
    cv::Mat image = readColourPage(page, report);
    if (image.empty())
        return false;
    // The result can be ignored: modes outside 1 to 4 returned above, and filterMat accepts each
    // of those four.
    filterMat(image, mode);
    // PageMetadata::of(page) is an argument, so it is read before anything is written. That order
    // must stay if output can name the same file as page.
    return writeBatchPage(image, page, output, PageMetadata::of(page), report);
}

// Works on a picture in memory and replaces image by the filtered one. Mode 0 succeeds without a
// change; an unknown mode returns false and leaves image as it was.
bool IBatchRunner::filterMat(cv::Mat &image, int mode)
{
    switch (mode) {
    case 0:
        return true;
    case 1:
        image = IAlgorithmApi::cvImagePatternBlackWhite(image);
        return true;
    case 2:
        image = IOpencvApi::cvGray(image);
        return true;
    case 3:
        image = IAlgorithmApi::cvImagePatternSeal(image);
        return true;
    case 4:
        image = IAlgorithmApi::cvImagePatternIDcardBG(image);
        return true;
    default:
        return false;
    }
}

// The QRect is not an area but four margins: x left, y top, width right and height bottom. On a
// 1000 x 800 page, margins of 10, 20, 30 and 40 keep the rectangle at (10, 20) of 960 x 740.
bool IBatchRunner::cropPage(int method, const QRect &margins, const QString &page, const QString &output,
                            BatchReport &report)
{
    // No margin, or a method of none.
    if ((method != 0 && method != 1) ||
        (margins.x() <= 0 && margins.y() <= 0 && margins.width() <= 0 && margins.height() <= 0))
        return leaveUnchanged(page, report);
    // Channels and depth as stored: alpha stays alpha, 16-bit grey 16-bit.
    cv::Mat image = readPage(page, report);
    if (image.empty())
        return false;
    // One positive margin is enough to get here, so another may be negative and push kept past the
    // page's edge. Margins wider than the page make its size zero or negative. Both are why kept
    // is cut to whole before it is used on the pixels.
    const cv::Rect whole(0, 0, image.cols, image.rows);
    const cv::Rect kept(margins.x(), margins.y(), image.cols - margins.x() - margins.width(),
                        image.rows - margins.y() - margins.height());
    // Opaque white, alpha included.
    const cv::Scalar white = cv::Scalar::all(whiteValue(image.depth()));
    if (method == 0) {
        // Method 0 keeps the page's size and turns the margins white: the kept part is copied to
        // the same place on a blank page. If nothing is kept, the page stays all white.
        cv::Mat blank(image.size(), image.type(), white);
        const cv::Rect inside = kept & whole;
        if (!inside.empty())
            image(inside).copyTo(blank(inside));
        image = blank;
    } else if (method == 1) {
        // Method 1 makes the page smaller. The clone gives the result its own pixels rather than a
        // view into the full page; margins that leave nothing give a small white page, since an
        // empty Mat could not be written.
        if (kept.width > 0 && kept.height > 0 && !(kept & whole).empty())
            image = image(kept & whole).clone();
        else
            image = cv::Mat(100, 100, image.type(), white);
    }
    return writeBatchPage(image, page, output, PageMetadata::of(page), report);
}

bool IBatchRunner::rotatePage(int mode, int fineAngle, const QString &page, const QString &output,
                              BatchReport &report)
{
    // The whole turn, flips aside.
    const int turn = fineAngle + (mode == 1 ? 90 : mode == 2 ? 270 : mode == 3 ? 180 : 0);
    // Modes 1, 2 and 3 add 90, 270 and 180 degrees to the fine angle, and a sum of full turns
    // leaves the file alone: mode 2 with a fine angle of 90 makes 360. Modes 4 and 5 are flips,
    // which change the page even at angle 0.
    if (mode < 0 || mode > 5 || (mode <= 3 && turn % 360 == 0))
        return leaveUnchanged(page, report);
    cv::Mat image = readPage(page, report);
    if (image.empty())
        return false;
    // The turn before any flip.
    const int warped = mode >= 1 && mode <= 3 ? turn : fineAngle;
    // Tested before any pixels are turned, with the same angle rotateMat is given below, so a page
    // that is too large is reported and its file is not rewritten.
    if (!turnableBy(image.size(), warped)) {
        qDebug() << "batch page too large for a fine turn:" << page << image.cols << image.rows;
        report.skip(
            page, BatchReport::NotProcessed,
            QCoreApplication::translate("IImageTansformThread",
                                        "a page with a side of 32767 pixels or more can only be turned "
                                        "by quarter turns"));
        return false;
    }
    // The metadata is turned along with the pixels. For the flips, turn holds just the fine angle.
    PageMetadata kept = PageMetadata::of(page);
    kept.turned(turn);
    switch (mode) {
    case 0:
        if (fineAngle != 0)
            image = rotateMat(image, fineAngle);
        break;
    case 1:
        image = rotateMat(image, fineAngle + 90);
        break;
    case 2:
        image = rotateMat(image, fineAngle + 270);
        break;
    case 3:
        image = rotateMat(image, fineAngle + 180);
        break;
    case 4:
    case 5:
        if (fineAngle != 0)
            image = rotateMat(image, fineAngle);
        // Code 0 swaps top and bottom, code 1 left and right. The fine turn has to come first: a
        // flip reverses the sense of a turn, so turning by 5 degrees after it would give the
        // result of turning by -5 before it.
        cv::flip(image, image, mode == 4 ? 0 : 1);
        break;
    default:
        break;
    }
    return writeBatchPage(image, page, output, kept, report);
}

bool IBatchRunner::adjustPage(const QList<int> &parameters, const QString &page, const QString &output,
                              BatchReport &report)
{
    // An empty list counts as all zeros as well, since both sides are then 0.
    if (parameters.count(0) == parameters.size())
        return leaveUnchanged(page, report);
    cv::Mat image = readColourPage(page, report);
    if (image.empty())
        return false;
    return writeBatchPage(adjustMat(image, parameters), page, output, PageMetadata::of(page), report);
}

// Values are taken by position, and value() gives 0 for those missing, so a short list works. A
// step whose values are 0 is skipped, and the rest run in a fixed order, each on the result of the
// one before.
cv::Mat IBatchRunner::adjustMat(cv::Mat image, const QList<int> &parameters)
{
    const int exposure = parameters.value(0), hue = parameters.value(1), saturation = parameters.value(2);
    const int contrast = parameters.value(3), sharpness = parameters.value(4);
    // Contrast is passed before exposure here, the reverse of their order in the list.
    if (exposure != 0 || contrast != 0)
        image = IOpencvApi::cvBrightnessContrast(image, contrast, exposure);
    if (sharpness != 0)
        image = IOpencvApi::cvSharpen(image, sharpness);
    if (hue != 0 || saturation != 0)
        image = IOpencvApi::cvHueSaturationLightness(image, hue, saturation, 0);
    return image;
}

// Copies one entry, a single page or a left and right pair, under a numbered name and returns the
// paths that were written. Parameters are the name pattern, digits, first number, step and target
// folder.
QStringList IBatchRunner::renameEntry(const QStringList &parameters, int index, const QStringList &pages,
                                      BatchReport &report)
{
    bool okDigits = false, okFirst = false, okStep = false;
    const int digits = parameters.value(1).toInt(&okDigits);
    const int first = parameters.value(2).toInt(&okFirst);
    const int step = parameters.value(3).toInt(&okStep);
    const QString folder = parameters.value(4);
    if (!okDigits || !okFirst || !okStep || folder.isEmpty() || pages.value(0).isEmpty()) {
        qDebug() << "rename refused:" << parameters << pages;
        // Empty entries stand for no page, so they get no line in the report.
        for (const QString &page : pages) {
            if (!page.isEmpty())
                report.skip(
                    page, BatchReport::NotCopied,
                    QCoreApplication::translate("IImageTansformThread", "the naming rule is incomplete"));
        }
        return QStringList();
    }
    // Index 0 takes the first number itself: with first 10 and step 5, index 2 gives 20.
    const QString base = formatFileNumber(parameters.value(0), first + index * step, digits);
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and takes the whole name.
    const QString name = pages.first().mid(pages.first().lastIndexOf('/') + 1);
    const QString extension = name.mid(name.lastIndexOf('.') + 1);
    const auto copy = [&](const QString &source, const QString &suffix) {
        const QString target = folder + '/' + base + suffix + '.' + extension;
        // Nothing is overwritten: a taken name fails the copy.
        QFile file(source);
        // QFile::copy refuses an existing target by itself, so the cause is looked up only after a
        // failure. A missing source is tested first, because a taken target name would not be the
        // reason then.
        if (!file.copy(target)) {
            qDebug() << "rename copy error:" << source << target;
            if (!file.exists())
                report.skip(source, BatchReport::Missing);
            else if (QFileInfo::exists(target))
                report.skip(source, BatchReport::NotCopied,
                            QCoreApplication::translate("IImageTansformThread", "%1 already exists")
                                .arg(QDir::toNativeSeparators(target)));
            else
                report.skip(source, BatchReport::NotCopied, file.errorString());
            // The empty string marks a failed copy and is removed from the list at the end, so one
            // half of a pair is still returned when the other fails.
            return QString();
        }
        return target;
    };
    QStringList written;
    // The first page is the left one: a base of 0007 gives 0007-l and 0007-r. The list holds left
    // before right, whichever was copied first.
    if (pages.size() > 1 && !pages.at(1).isEmpty()) {
        const QString right = copy(pages.at(1), "-r");
        const QString left = copy(pages.at(0), "-l");
        written << left << right;
    } else {
        written << copy(pages.at(0), QString());
    }
    written.removeAll(QString());
    return written;
}

QImage IBatchRunner::composePage(const QString &path)
{
    QStringList parameters;
    {
        // The lock covers only the copying of the parameters; reading and painting the page would
        // otherwise hold up whoever else needs batchLock.
        QMutexLocker lock(&batchLock);
        parameters = waiting.formatParameters;
    }
    PageFormat format;
    return format.parse(parameters) ? composePage(path, format) : QImage();
}

QImage IBatchRunner::composePage(const QString &path, const PageFormat &format)
{
    const QImage source = readBatchPicture(path);
    if (source.isNull()) {
        qDebug() << "batch page unreadable:" << path;
        return QImage();
    }
    // Millimetres become pixels by way of 25.4 mm to the inch, rounded down: 210 x 297 mm at 300
    // dpi gives 2480 x 3507.
    QImage page(int(format.widthMm * format.dpi / 25.4), int(format.heightMm * format.dpi / 25.4),
                QImage::Format_RGB888);
    // Besides a size too large to allocate, a side rounded down to 0 pixels also gives a null
    // image.
    if (page.isNull()) {
        qDebug() << "page format too large:" << page.width() << page.height();
        return QImage();
    }
    // A new QImage's pixels are uninitialised, so the fill is needed even where the picture covers
    // most of the page. It also shows through a transparent source.
    page.fill(format.background);
    page.setDotsPerMeterX(int(format.dpi / 0.0254));
    page.setDotsPerMeterY(int(format.dpi / 0.0254));

    // Mode 0 only shrinks a picture that does not fit, mode 1 fits it by growing or shrinking, and
    // mode 2 stretches it to the page without keeping its proportions. On a page of 2480 x 3507, a
    // 5000 x 2000 picture becomes 2480 x 992 in modes 0 and 1.
    QSize target = source.size();
    switch (format.mode) {
    case 0:
        if (source.width() > page.width() || source.height() > page.height())
            target = source.size().scaled(page.size(), Qt::KeepAspectRatio);
        break;
    case 1:
        target = source.size().scaled(page.size(), Qt::KeepAspectRatio);
        break;
    case 2:
        target = page.size();
        break;
    default:
        break;
    }
    // Placing 1 centres, 2 aligns right or bottom, and other values left or top. In the example
    // above a centred picture starts at y = (3507 - 992) / 2 = 1257. A picture left larger than
    // the page by an unknown mode gets a negative offset, and the painter clips what sticks out.
    const int x = format.horizontal == 1   ? (page.width() - target.width()) / 2
                  : format.horizontal == 2 ? page.width() - target.width()
                                           : 0;
    const int y = format.vertical == 1   ? (page.height() - target.height()) / 2
                  : format.vertical == 2 ? page.height() - target.height()
                                         : 0;
    QPainter painter(&page);
    painter.drawImage(QRect(QPoint(x, y), target), source);
    // Ended explicitly so that no painter is still active on the image while it is being returned.
    painter.end();
    return page;
}

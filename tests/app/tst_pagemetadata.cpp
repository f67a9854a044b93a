// What a page job keeps of a page it writes anew, read back by readers of
// their own (exiftool, libtiff's tiffinfo, OpenCV's decoders): the EXIF, the
// resolution, the colour profile and one bit a pixel; and a job that changes
// nothing leaves the file as it is.
#include <QtTest>

#include <QColorSpace>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "exifphoto.h"
#include "iimagetansformthread.h"
#include "logcollector.h"
#include "pipelinerig.h"

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a tool ran to a good end; its stdout in output.
bool runs(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                     process.exitCode() == 0;
    if (!ran)
        qWarning() << program << arguments << process.readAllStandardError();
    if (output)
        *output = process.readAllStandardOutput();
    return ran;
}

// stdout of a reader; empty when it did not run to a good end.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QByteArray output;
    return runs(program, arguments, &output) ? output : QByteArray();
}

// Every tag exiftool reads, by group and name ("IFD0:Make"), numbers as numbers.
QJsonObject tagsOf(const QString &path)
{
    const QJsonDocument json =
        QJsonDocument::fromJson(run("exiftool", {"-j", "-n", "-G1", "-a", "--ThumbnailImage", path}));
    return json.array().first().toObject();
}

bool setTags(const QString &path, const QStringList &tags)
{
    return runs("exiftool", QStringList{"-q", "-overwrite_original"} + tags + QStringList{path});
}

QByteArray iccOf(const QString &path)
{
    return run("exiftool", {"-b", "-ICC_Profile", path});
}

// The resolution as the format's own fields give it, in dots per inch.
QSizeF resolutionOf(const QString &path, const QJsonObject &tags)
{
    const QString suffix = QFileInfo(path).suffix();
    const auto dpi = [&](const char *x, const char *y, double factor) {
        return QSizeF(tags.value(x).toDouble() * factor, tags.value(y).toDouble() * factor);
    };
    if (suffix == "jpg")
        return tags.value("JFIF:ResolutionUnit").toInt() == 1 ? dpi("JFIF:XResolution", "JFIF:YResolution", 1)
                                                              : QSizeF();
    if (suffix == "png")
        return tags.value("PNG-pHYs:PixelUnits").toInt() == 1
                   ? dpi("PNG-pHYs:PixelsPerUnitX", "PNG-pHYs:PixelsPerUnitY", 0.0254)
                   : QSizeF();
    if (suffix == "bmp")
        return dpi("File:PixelsPerMeterX", "File:PixelsPerMeterY", 0.0254);
    return tags.value("IFD0:ResolutionUnit").toInt() == 2 ? dpi("IFD0:XResolution", "IFD0:YResolution", 1)
                                                          : QSizeF();
}

bool near(const QSizeF &a, const QSizeF &b)
{
    return qAbs(a.width() - b.width()) < 0.05 && qAbs(a.height() - b.height()) < 0.05;
}

// A colour page with a value of its own at every pixel, in blocks of 16 (a
// JPEG's coding unit).
cv::Mat colourPage()
{
    cv::Mat page(80, 128, CV_8UC3);
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x)
            page.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(40 + 20 * (x / 16)), uchar(60 + 30 * (y / 16)), 170);
    return page;
}

// Black and white, as a fax holds a page of text.
cv::Mat faxPage()
{
    cv::Mat page(45, 61, CV_8UC1, cv::Scalar(255));
    for (int line = 0; line < 4; ++line)
        for (int x = 3; x + 4 < 58; x += 6)
            cv::rectangle(page, cv::Rect(x, 4 + 10 * line, 4 + (x + line) % 3, 6), cv::Scalar(0), cv::FILLED);
    page.at<uchar>(0, 0) = 0; // a corner shows a flip
    return page;
}

// A 1-bit TIFF in CCITT G4 at 600 dpi, as libtiff's own tools make it.
bool writeFaxTiff(const cv::Mat &page, const QString &path)
{
    QByteArray pbm = QString("P4\n%1 %2\n").arg(page.cols).arg(page.rows).toLatin1();
    for (int y = 0; y < page.rows; ++y) {
        QByteArray row((page.cols + 7) / 8, '\0');
        for (int x = 0; x < page.cols; ++x)
            if (page.at<uchar>(y, x) == 0)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        pbm += row;
    }
    QFile file(path + ".pbm");
    if (!file.open(QIODevice::WriteOnly) || file.write(pbm) != pbm.size())
        return false;
    file.close();
    return runs("ppm2tiff", {"-c", "g4", "-R", "600", path + ".pbm", path}) && QFile::remove(path + ".pbm");
}

QList<QStringList> singles(const QString &page)
{
    return {QStringList{page}};
}

// The seven page jobs, each as the batch panel starts it with a change;
// "no change" jobs as it starts them with none.
struct Job
{
    QString name;
    // Where the job wrote the page; its report in report.
    QString run(const QString &page, const QString &renameFolder, BatchReport *report = nullptr) const
    {
        IImageTansformThread thread(nullptr, nullptr);
        QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
        QString folder;
        if (name == "colour filter")
            folder = thread.setFilterJob(3, singles(page));
        else if (name == "black and white filter")
            folder = thread.setFilterJob(1, singles(page));
        else if (name == "colour mode")
            folder = thread.setFilterJob(0, singles(page));
        else if (name == "cut off")
            folder = thread.setCropJob(1, {{QRect(16, 16, 32, 16)}}, singles(page));
        else if (name == "leave blank")
            folder = thread.setCropJob(0, {{QRect(16, 16, 32, 16)}}, singles(page));
        else if (name == "no margins")
            folder = thread.setCropJob(1, {{QRect()}}, singles(page));
        else if (name == "90 clockwise")
            folder = thread.setRotateJob(1, singles(page), 0);
        else if (name == "flip vertically")
            folder = thread.setRotateJob(4, singles(page), 0);
        else if (name == "fine 10")
            folder = thread.setRotateJob(0, singles(page), 10);
        else if (name == "no rotation")
            folder = thread.setRotateJob(0, singles(page), 0);
        else if (name == "colour parameters")
            folder = thread.setParameterJob({2, 0, 0, 0, 0}, singles(page));
        else if (name == "parameters 0")
            folder = thread.setParameterJob({0, 0, 0, 0, 0}, singles(page));
        else if (name == "page format") // 50 x 40 mm at 150 dpi, the page unscaled at the top left
            folder = thread.setFormatJob({"50", "40", "150", "#ffffff", "0", "0", "0"}, singles(page));
        else if (name == "watermark")
            folder = thread.setWatermarkJob("KV", QFont("Liberation Sans", 12), Qt::green, 0, singles(page));
        else if (name == "rename")
            thread.setRenameJob({"doc", "3", "1", "1", renameFolder}, singles(page));
        if (!pipelinerig::drain(thread) || reports.size() != 1)
            return QString();
        if (report)
            *report = reports.first().first().value<BatchReport>();
        const QString suffix = QFileInfo(page).suffix();
        return name == "rename" ? renameFolder + "/doc001." + suffix
                                : folder + "/" + QFileInfo(page).fileName();
    }
};

QStringList changingJobs()
{
    return {"colour filter", "cut off",   "90 clockwise", "colour parameters",
            "page format",   "watermark", "rename"};
}

} // namespace

Q_DECLARE_METATYPE(Job)

class TestPageMetadata : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void jobsKeepWhatTheyDoNotChange_data();
    void jobsKeepWhatTheyDoNotChange();
    void blackAndWhiteStaysOneBit_data();
    void blackAndWhiteStaysOneBit();
    void photosAreWrittenUpright_data();
    void photosAreWrittenUpright();
    void jobsThatChangeNothingLeaveThePage_data();
    void jobsThatChangeNothingLeaveThePage();
    void unreadablePageIsNotCopied();

private:
    // A colour page of format with EXIF (make, model, date taken, GPS, a
    // thumbnail), 600 x 300 dpi and an sRGB profile, as far as the format
    // holds them.
    QString describedPage(const QString &format);

    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
    QString m_profile;
};

void TestPageMetadata::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
    QVERIFY2(!run("exiftool", {"-ver"}).isEmpty(), "exiftool (libimage-exiftool-perl) is needed");
    m_profile = m_folders.root() + "/srgb.icc";
    QFile profile(m_profile);
    QVERIFY(profile.open(QIODevice::WriteOnly));
    profile.write(QColorSpace(QColorSpace::SRgb).iccProfile());
}

void TestPageMetadata::init()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cache")
        .removeRecursively();
    m_folder = m_folders.next();
}

QString TestPageMetadata::describedPage(const QString &format)
{
    const QString path = m_folder + "page." + format;
    if (format == "bmp") {
        // Qt's writer gives a BMP its resolution; a BMP holds no more.
        QImage picture(128, 80, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 170));
        picture.setDotsPerMeterX(23622);
        picture.setDotsPerMeterY(11811);
        return picture.save(path) ? path : QString();
    }
    if (!cv::imwrite(path.toStdString(), colourPage()))
        return QString();
    const QString thumb = m_folder + "thumb.jpg";
    cv::Mat small;
    cv::resize(colourPage(), small, cv::Size(32, 20));
    cv::imwrite(thumb.toStdString(), small);
    QStringList tags{"-Make=Kestatest",   "-Model=KV-1",       "-DateTimeOriginal=2021:05:06 07:08:09",
                     "-GPSLatitude=48.1", "-GPSLatitudeRef=N", "-ICC_Profile<=" + m_profile};
    if (format == "jpg")
        tags << "-JFIF:XResolution=600"
             << "-JFIF:YResolution=300"
             << "-JFIF:ResolutionUnit=inches"
             << "-ThumbnailImage<=" + thumb;
    else if (format == "png")
        tags << "-PNG-pHYs:PixelsPerUnitX=23622"
             << "-PNG-pHYs:PixelsPerUnitY=11811"
             << "-PNG-pHYs:PixelUnits=meters";
    else
        tags << "-IFD0:XResolution=600"
             << "-IFD0:YResolution=300"
             << "-IFD0:ResolutionUnit=inches";
    return setTags(path, tags) ? path : QString();
}

void TestPageMetadata::jobsKeepWhatTheyDoNotChange_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("job");
    for (const char *format : {"jpg", "png", "tif", "bmp"})
        for (const QString &job : changingJobs())
            QTest::addRow("%s, %s", format, qPrintable(job)) << format << job;
}

// A job changes the pixels it was asked to change: the page's EXIF, its
// resolution (swapped by a quarter turn, the format's own for the page
// format) and its colour profile stay, TIFF pages of the Qt-drawn jobs
// included.
void TestPageMetadata::jobsKeepWhatTheyDoNotChange()
{
    QFETCH(QString, format);
    QFETCH(QString, job);
    const QString page = describedPage(format);
    QVERIFY(!page.isEmpty());
    const QJsonObject before = tagsOf(page);
    const QSizeF dpi = resolutionOf(page, before);
    QVERIFY2(near(dpi, QSizeF(600, 300)), qPrintable(QString("%1 x %2").arg(dpi.width()).arg(dpi.height())));

    const QString renameFolder = m_folder + "renamed";
    QDir().mkpath(renameFolder);
    const QString written = Job{job}.run(page, renameFolder);
    QVERIFY(!written.isEmpty());
    QVERIFY2(QFileInfo::exists(written), qPrintable(written + " not written"));
    const cv::Mat result = cv::imread(written.toStdString(), cv::IMREAD_UNCHANGED);
    QVERIFY(!result.empty());
    const QJsonObject after = tagsOf(written);

    const QSizeF expectedDpi = job == "page format"    ? QSizeF(150, 150)
                               : job == "90 clockwise" ? dpi.transposed()
                                                       : dpi;
    const QSizeF writtenDpi = resolutionOf(written, after);
    QVERIFY2(near(writtenDpi, expectedDpi),
             qPrintable(QString("%1 x %2").arg(writtenDpi.width()).arg(writtenDpi.height())));
    if (format == "bmp")
        return;
    QCOMPARE(after.value("IFD0:Make").toString(), QString("Kestatest"));
    QCOMPARE(after.value("IFD0:Model").toString(), QString("KV-1"));
    QCOMPARE(after.value("ExifIFD:DateTimeOriginal").toString(), QString("2021:05:06 07:08:09"));
    QCOMPARE(after.value("GPS:GPSLatitude").toDouble(), 48.1);
    QCOMPARE(after.value("GPS:GPSLatitudeRef").toString(), QString("N"));
    QCOMPARE(iccOf(written), fileBytes(m_profile));
    if (job != "rename") {
        // The thumbnail of the old page is not carried over.
        QVERIFY(!after.contains("IFD1:ThumbnailLength"));
        QVERIFY(!after.contains("IFD1:ThumbnailOffset"));
    }
}

void TestPageMetadata::blackAndWhiteStaysOneBit_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("oneBit");
    for (const char *format : {"png", "tif"}) {
        for (const char *job : {"90 clockwise", "flip vertically", "cut off", "leave blank"})
            QTest::addRow("%s, %s", format, job) << format << job << true;
        // Greys and colours made by the job: the image library's black and
        // white has a grey of 254 beside black and white.
        for (const char *job : {"black and white filter", "fine 10", "watermark"})
            QTest::addRow("%s, %s", format, job) << format << job << false;
    }
}

// A 1-bit page (a 1-bit PNG, a fax's G4 TIFF) that the job leaves black and
// white is written in one bit again, G4 in a TIFF, with the same pixels.
void TestPageMetadata::blackAndWhiteStaysOneBit()
{
    QFETCH(QString, format);
    QFETCH(QString, job);
    QFETCH(bool, oneBit);
    const cv::Mat fax = faxPage();
    const QString page = m_folder + "fax." + format;
    if (format == "png")
        QVERIFY(cv::imwrite(page.toStdString(), fax / 255, {cv::IMWRITE_PNG_BILEVEL, 1}));
    else
        QVERIFY(writeFaxTiff(fax, page));
    const cv::Mat source = cv::imread(page.toStdString(), cv::IMREAD_GRAYSCALE);
    QCOMPARE(cv::norm(source, fax, cv::NORM_INF), 0.0);

    const QString written = Job{job}.run(page, QString());
    QVERIFY(QFileInfo::exists(written));
    if (format == "png") {
        const QJsonObject tags = tagsOf(written);
        QCOMPARE(tags.value("PNG:BitDepth").toInt() == 1 && tags.value("PNG:ColorType").toInt() == 0, oneBit);
    } else {
        const QString info = QString::fromLatin1(run("tiffinfo", {written}));
        QVERIFY(!info.isEmpty());
        QCOMPARE(info.contains("Bits/Sample: 1\n") && info.contains("Compression Scheme: CCITT Group 4"),
                 oneBit);
        // The page's 600 dpi.
        QVERIFY2(info.contains("Resolution: 600, 600 pixels/inch"), qPrintable(info));
    }
    if (!oneBit)
        return;
    const cv::Mat result = cv::imread(written.toStdString(), cv::IMREAD_GRAYSCALE);
    QVERIFY(!result.empty());
    cv::Mat expected;
    if (job == "90 clockwise") {
        cv::rotate(fax, expected, cv::ROTATE_90_CLOCKWISE);
    } else if (job == "flip vertically") {
        cv::flip(fax, expected, 0);
    } else if (job == "cut off") {
        expected = fax(cv::Rect(16, 16, fax.cols - 48, fax.rows - 32));
    } else if (job == "leave blank") {
        expected = cv::Mat(fax.size(), CV_8UC1, cv::Scalar(255));
        fax(cv::Rect(16, 16, fax.cols - 48, fax.rows - 32))
            .copyTo(expected(cv::Rect(16, 16, fax.cols - 48, fax.rows - 32)));
    }
    if (!expected.empty()) {
        QCOMPARE(result.size(), expected.size());
        QCOMPARE(cv::norm(result, expected, cv::NORM_INF), 0.0);
    }
    const cv::Mat between = (result != 0) & (result != 255);
    QCOMPARE(cv::countNonZero(between), 0);
}

void TestPageMetadata::photosAreWrittenUpright_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("orientation");
    QTest::newRow("jpg turned half round") << "jpg" << 3;
    QTest::newRow("jpg on its right side") << "jpg" << 6;
    QTest::newRow("jpg on its left side") << "jpg" << 8;
    QTest::newRow("tif on its right side") << "tif" << 6;
}

// A photo stored on its side is read upright and written upright: its EXIF
// says so (orientation 1), and the resolution is that of the upright page.
void TestPageMetadata::photosAreWrittenUpright()
{
    QFETCH(QString, format);
    QFETCH(int, orientation);
    const cv::Mat upright = colourPage();
    const QString page = m_folder + "photo." + format;
    if (format == "jpg") {
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kvtest::turnedPhoto(upright, orientation));
        file.close();
        QVERIFY(setTags(page, {"-Make=Kestatest", "-JFIF:XResolution=600", "-JFIF:YResolution=300",
                               "-JFIF:ResolutionUnit=inches"}));
    } else {
        cv::Mat stored;
        cv::rotate(upright, stored, cv::ROTATE_90_COUNTERCLOCKWISE);
        QVERIFY(cv::imwrite(page.toStdString(), stored));
        QVERIFY(setTags(page, {"-Make=Kestatest", "-IFD0:Orientation#=6", "-IFD0:XResolution=600",
                               "-IFD0:YResolution=300", "-IFD0:ResolutionUnit=inches"}));
    }
    const QString written = Job{"colour parameters"}.run(page, QString());
    QVERIFY(QFileInfo::exists(written));
    const QJsonObject tags = tagsOf(written);
    QCOMPARE(tags.value("IFD0:Make").toString(), QString("Kestatest"));
    QVERIFY(!tags.contains("IFD0:Orientation") || tags.value("IFD0:Orientation").toInt() == 1);
    // Read as stored, without turning: upright already.
    const cv::Mat result =
        cv::imread(written.toStdString(), cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    QCOMPARE(result.cols, upright.cols);
    QCOMPARE(result.rows, upright.rows);
    // The top-left block is the upright page's.
    const cv::Scalar corner = cv::mean(result(cv::Rect(2, 2, 10, 10)));
    const cv::Scalar wanted = cv::mean(upright(cv::Rect(2, 2, 10, 10)));
    QVERIFY2(cv::norm(corner - wanted, cv::NORM_INF) < 40,
             qPrintable(QString::number(cv::norm(corner - wanted))));
    const bool onSide = orientation >= 5;
    QVERIFY(near(resolutionOf(written, tags), onSide ? QSizeF(300, 600) : QSizeF(600, 300)));
}

void TestPageMetadata::jobsThatChangeNothingLeaveThePage_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("job");
    for (const char *format : {"jpg", "png", "tif", "bmp"})
        for (const char *job : {"no rotation", "colour mode", "no margins", "parameters 0"})
            QTest::addRow("%s, %s", format, job) << format << job;
}

// Rotation's "No Change", colour mode, a crop of no margins and colour
// parameters of 0 leave the page as it is: its bytes, reported done.
void TestPageMetadata::jobsThatChangeNothingLeaveThePage()
{
    QFETCH(QString, format);
    QFETCH(QString, job);
    const QString page = describedPage(format);
    QVERIFY(!page.isEmpty());
    BatchReport report;
    const QString written = Job{job}.run(page, QString(), &report);
    QVERIFY(QFileInfo::exists(written));
    QVERIFY(fileBytes(written) == fileBytes(page));
    QVERIFY(report.complete());
    QCOMPARE(report.pages, 1);
}

// Leaving a page as it is still reads it: a damaged one is named, and no
// copy of it is written.
void TestPageMetadata::unreadablePageIsNotCopied()
{
    const QString page = m_folder + "cut.jpg";
    QVERIFY(cv::imwrite(page.toStdString(), colourPage()));
    QVERIFY(QFile::resize(page, QFileInfo(page).size() / 2));
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    const QString folder = thread.setRotateJob(0, singles(page), 0);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.size(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.skipped.size(), 1);
    QCOMPARE(report.skipped.first().page, page);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestPageMetadata)
#include "tst_pagemetadata.moc"

// The OCR engine binding driving the real engine library (Tesseract) from
// Ocrpack/lib/ beside the test: outputs opened by real readers, progress,
// stops and failures.
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include "badpictures.h"
#include "dailylog.h"
#include "exifphoto.h"
#include "ocr/sdk/frengineloader.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrengine/ocrenginehooks.h"
#include "ocrjob.h"
#include "ocrpages.h"
#include "ocrrunrecorder.h"
#include "picturefault.h"
#include "picturepages.h"
#include "programlanguage.h"
#include "testpaths.h"
#include "threadrefusal.h"
#include "tiffchains.h"
#include "tiffblocks.h"
#include "tifflayouts.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <leptonica/allheaders.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sched.h>

Q_DECLARE_METATYPE(kvtest::TiffLayout)

using ocrengine::hooks::Step;
using Pages = QList<QStringList>;

namespace {

const QStringList kEnglishPage{"Kestavon scans the quick brown fox", "Invoice 2024 total 123.45 EUR"};
const QStringList kChinesePage{QString::fromUtf8("文字识别测试中文页面"), "Second page in English"};
const char *const kLoadError = "Error while loading ABBYY FineReader Engine";
const char kExitChild[] = "--batch-then-exit";
const char kTimedChild[] = "--timed-run";

QByteArray runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

QStringList zipEntries(const QString &zip)
{
    return QString::fromUtf8(runTool("unzip", {"-Z1", zip})).split('\n', Qt::SkipEmptyParts);
}

QByteArray zipEntry(const QString &zip, QString entry)
{
    // unzip reads [ ] in a name as a pattern.
    entry.replace("[", "\\[").replace("]", "\\]");
    return runTool("unzip", {"-p", zip, entry});
}

bool wellFormed(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Paragraph texts of a WordprocessingML body, split at page breaks.
Pages docxPages(const QByteArray &documentXml)
{
    Pages pages{QStringList()};
    QXmlStreamReader reader(documentXml);
    QString paragraph;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("br") &&
            reader.attributes().value("w:type") == QLatin1String("page"))
            pages << QStringList();
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            paragraph += reader.readElementText();
        else if (reader.isEndElement() && reader.name() == QLatin1String("p")) {
            if (!paragraph.isEmpty())
                pages.last() << paragraph;
            paragraph.clear();
        }
    }
    return pages;
}

// Texts of the first column of one worksheet, row by row.
QStringList sheetRows(const QByteArray &sheetXml, const QStringList &sharedStrings)
{
    QStringList rows;
    QXmlStreamReader reader(sheetXml);
    QString type;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("c"))
            type = reader.attributes().value("t").toString();
        else if (reader.isStartElement() && reader.name() == QLatin1String("v")) {
            const QString value = reader.readElementText();
            rows << (type == "s" ? sharedStrings.value(value.toInt()) : value);
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t") && type == "inlineStr")
            rows << reader.readElementText();
    }
    return rows;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            strings << QString();
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            strings.last() += reader.readElementText();
    }
    return strings;
}

QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression("\\s"));
}

// What a stop or a failure must leave untouched.
bool writeEarlierDocument(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("earlier document") > 0;
}

// An empty file, or a JPEG page cut short as a copy broken off leaves it.
QString damagedPage(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    QByteArray bytes;
    if (name.startsWith("cut")) {
        const QString png = path + ".png";
        ocrpages::savePage(png, {"cut short"});
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(png).save(&buffer, "JPG", 90);
        QFile::remove(png);
        bytes.truncate(bytes.size() / 2);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A BMP of 8 bits a pixel compressed in runs (RLE8), 16 x 8, rows black and
// white in turn.
QByteArray runLengthBmp()
{
    QByteArray runs;
    for (int y = 0; y < 8; ++y)
        runs += QByteArray("\x10") + char(y % 2) + QByteArray("\0\0", 2);
    runs += QByteArray("\0\x01", 2);
    QByteArray palette(4 * 256, '\0');
    palette[4] = palette[5] = palette[6] = char(0xFF);
    const auto u32 = [](quint32 v) { return kvtest::tiffLittle(v, 4); };
    const quint32 pixelsAt = 14 + 40 + quint32(palette.size());
    return "BM" + u32(pixelsAt + quint32(runs.size())) + u32(0) + u32(pixelsAt) + u32(40) + u32(16) + u32(8) +
           kvtest::tiffLittle(1, 2) + kvtest::tiffLittle(8, 2) + u32(1) + u32(quint32(runs.size())) +
           u32(2835) + u32(2835) + u32(256) + u32(0) + palette + runs;
}

// A picture of the layout that shows shown (grey) upright by orientation,
// each pixel at the level of its grey; a palette a grey ramp.
kvtest::TiffPicture tiffShowing(const QImage &shown, const kvtest::TiffLayout &layout, quint16 orientation)
{
    const QImage grey = shown.convertToFormat(QImage::Format_Grayscale8);
    const bool quarter = orientation >= ORIENTATION_LEFTTOP;
    kvtest::TiffPicture picture =
        kvtest::blankTiffPicture(layout, quint32(quarter ? grey.height() : grey.width()),
                                 quint32(quarter ? grey.width() : grey.height()));
    picture.orientation = orientation;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            quint32 sx = 0, sy = 0;
            kvtest::tiffStoredAt(picture, quint32(x), quint32(y), &sx, &sy);
            for (int s = 0; s < layout.samples; ++s)
                picture.at(sx, sy, s) = kvtest::tiffSampleValue(layout, s, grey.constScanLine(y)[x] / 255.0);
        }
    }
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        const size_t n = size_t(1) << layout.bits;
        for (int c = 0; c < 3; ++c)
            for (size_t i = 0; i < n; ++i)
                picture.map[c].push_back(quint16(i * 65535 / (n - 1)));
    }
    return picture;
}

// The pictures as the pages of one TIFF, each in its layout, put together
// by libtiff's tiffcp in strips of 16 rows.
bool writeTiffPages(const QString &path, const QList<kvtest::TiffPicture> &pages)
{
    QTemporaryDir dir;
    QStringList singles;
    for (int i = 0; i < pages.size(); ++i) {
        singles << dir.filePath(QString("page%1.tif").arg(i));
        if (!kvtest::writeTiffPicture(singles.last(), pages.at(i)))
            return false;
    }
    QFile::remove(path);
    QProcess tiffcp;
    tiffcp.start("tiffcp", QStringList{"-r", "16"} << singles << path);
    return tiffcp.waitForFinished(60000) && tiffcp.exitStatus() == QProcess::NormalExit &&
           tiffcp.exitCode() == 0;
}

// Where the directory of page (from 0) of the TIFF lies.
quint32 tiffDirectoryAt(const QString &path, int page)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return 0;
    const quint32 at = TIFFSetDirectory(tiff, tdir_t(page)) ? quint32(TIFFCurrentDirOffset(tiff)) : 0;
    TIFFClose(tiff);
    return at;
}

// The strips of page (from 0) of a little-endian classic TIFF overwritten
// with bytes no decoder takes, in place.
bool damageTiffPage(const QString &path, int page)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return false;
    std::vector<std::pair<quint64, quint64>> strips;
    if (TIFFSetDirectory(tiff, tdir_t(page))) {
        for (uint32_t i = 0; i < TIFFNumberOfStrips(tiff); ++i)
            strips.push_back({TIFFGetStrileOffset(tiff, i), TIFFGetStrileByteCount(tiff, i)});
    }
    TIFFClose(tiff);
    QFile file(path);
    if (strips.empty() || !file.open(QIODevice::ReadWrite))
        return false;
    for (const auto &strip : strips) {
        if (!file.seek(qint64(strip.first)) ||
            file.write(QByteArray(int(strip.second), char(0xA5))) != qint64(strip.second))
            return false;
    }
    return true;
}

// The strip table of page (from 0) of a little-endian classic TIFF of
// strips pointed past the file's end.
bool tableOfPagePastEnd(const QString &path, int page)
{
    const quint32 directory = tiffDirectoryAt(path, page);
    QFile file(path);
    if (directory == 0 || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const auto u = [&](quint32 at, int size) {
        quint32 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = v << 8 | quint8(bytes.at(int(at) + i));
        return v;
    };
    for (quint32 i = 0, n = u(directory, 2); i < n; ++i) {
        const quint32 entry = directory + 2 + 12 * i;
        if (u(entry, 2) != TIFFTAG_STRIPOFFSETS || u(entry + 4, 4) < 2)
            continue;
        const quint32 pastEnd = quint32(bytes.size()) + 4096;
        for (int b = 0; b < 4; ++b)
            bytes[int(entry + 8) + b] = char(pastEnd >> (8 * b) & 0xFF);
        return file.seek(0) && file.write(bytes) == bytes.size();
    }
    return false;
}

// Whether a run (milliseconds; negative: it failed) takes at most ratio
// times another, taken in turn: empty when it does, else what was
// measured. A busy machine slows a run now and then: a second turn where
// the first misses, the best of each.
QString withinRatio(const std::function<qint64()> &run, const std::function<qint64()> &other, int ratio)
{
    qint64 best = -1, otherBest = -1;
    for (int turn = 0; turn < 2 && (turn == 0 || best > ratio * otherBest); ++turn) {
        const qint64 a = run();
        const qint64 b = other();
        if (a < 0 || b < 0)
            return "a run failed";
        best = best < 0 ? a : std::min(best, a);
        otherBest = otherBest < 0 ? b : std::min(otherBest, b);
    }
    return best <= ratio * otherBest ? QString() : QString("%1 ms against %2 ms").arg(best).arg(otherBest);
}

// The child of oneCoreAsFastAsOneThread: the picture recognised once to
// load the engine, then again, timed; prints the milliseconds of the second.
int timedRun(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString image = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    if (runOcrJob(output, {image}) != 0)
        return 2;
    QElapsedTimer clock;
    clock.start();
    if (runOcrJob(output, {image}) != 0)
        return 3;
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    emit IOcrEngine::instance()->sgOcrDestory();
    OcrRunRecorder::drain();
    return 0;
}

// Whether the engine was unloaded when the application object's last
// clean-up ran, in the child below.
bool g_unloadedWithApplication = false;

// The child of unloadedBeforeExit: one page to a text document, the unload
// asked for as the program's windows ask for it when they close (here held
// until the application object goes), and out. 0 when the document was made
// and the unload was done before the application object was gone.
int batchThenExit(int argc, char *argv[])
{
    {
        QApplication app(argc, argv);
        if (!ocrengine::hooks::attach(frEngineLibraryPath().toStdString()))
            return 4;
        // Clean-ups run the last added first: this one after the program's.
        qAddPostRoutine([] { g_unloadedWithApplication = !ocrengine::hooks::isInitialized(); });
        IOcrEngine *engine = IOcrEngine::instance();
        QEventLoop loop;
        bool done = false;
        QObject::connect(engine, &IOcrEngine::sgOcrProgress, &loop, [&](int value, int) {
            done = value == 100;
            if (done)
                loop.quit();
        });
        QObject::connect(engine, &IOcrEngine::sgOcrError, &loop, [&](const QString &message, int) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            loop.quit();
        });
        OcrParameter parameter;
        parameter.images = QStringList{QString::fromLocal8Bit(argv[2])};
        parameter.outputFile = QString::fromLocal8Bit(argv[3]);
        parameter.exportType = ExportTxt;
        parameter.languages = "English";
        engine->startOcr(parameter);
        loop.exec();
        if (!done)
            return 2;
        ocrengine::hooks::holdStep(Step::Deinitialize);
        emit engine->sgOcrDestory();
        if (!ocrengine::hooks::waitUntilHeld(Step::Deinitialize, 60000))
            return 5;
        // And this one before the program's.
        qAddPostRoutine([] { ocrengine::hooks::releaseStep(Step::Deinitialize); });
    }
    return g_unloadedWithApplication ? 0 : 3;
}

} // namespace

class TestOcrEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void threadRefusedThenGiven_data();
    void threadRefusedThenGiven();
    void outputs_data();
    void outputs();
    void progressOfPagesAndFrames_data();
    void progressOfPagesAndFrames();
    void pagesInOrder_data();
    void pagesInOrder();
    void stopDuringPagesKeepsEarlierFile();
    void stopBeforeQueuedStartIsForgotten();
    void stopDuringExportRemovesOutput();
    void writeFailuresAreSaid_data();
    void writeFailuresAreSaid();
    void failures_data();
    void failures();
    void refusedUnloadThenWorkingRequest();
    void damagedPagesLeftOut();
    void onePictureRuleAsEveryExport_data();
    void onePictureRuleAsEveryExport();
    void losslessCopyKeepsTheResolution_data();
    void losslessCopyKeepsTheResolution();
    void turnedPhotosReadUpright_data();
    void turnedPhotosReadUpright();
    void readablePagesKeptWhenOthersCannotBeRead();
    void tiffPagesRecognised_data();
    void tiffPagesRecognised();
    void tiffLayoutsHandedOverAsShown_data();
    void tiffLayoutsHandedOverAsShown();
    void tiffLayoutsRecognised_data();
    void tiffLayoutsRecognised();
    void pagesOfOneTiff_data();
    void pagesOfOneTiff();
    void largeTablesCostNothing();
    void oneCoreAsFastAsOneThread();
    void unloadDuringRunWaitsForIt();
    void unloadedBeforeExit();

private:
    QString page(const QString &name, const QStringList &lines);
    QString twoFrameTiff(const QString &name);
    int start(const QStringList &images, const QString &output, int type,
              const QString &languages = "ChinesePRC,English");
    void unloadEngine();
    QStringList folderEntries() const;
    void compareTextPages(int run, const QString &output, const QStringList &texts, const QString &said);

    QTemporaryDir m_dir;
    QString m_out;
    OcrRunRecorder *m_recorder = nullptr;
};

void TestOcrEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_out = m_dir.filePath("out");
    QVERIFY(QDir().mkpath(m_out));
    QVERIFY2(ocrengine::hooks::attach(frEngineLibraryPath().toStdString()), dlerror());
    LogCollector::install();
    kvtest::alsoWriteDailyLog();
    // The engine is made when the system gives no thread (threadRefusedThenGiven).
    kvtest::ThreadRefusal refusal(0, kvtest::Refused::Everywhere);
    m_recorder = new OcrRunRecorder;
}

void TestOcrEngine::init()
{
    ocrengine::hooks::reset();
    m_recorder->clear();
    LogCollector::clear();
    for (const QString &name : QDir(m_out).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(m_out).filePath(name));
}

void TestOcrEngine::cleanup()
{
    ocrengine::hooks::reset();
    OcrRunRecorder::drain();
}

QString TestOcrEngine::page(const QString &name, const QStringList &lines)
{
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path))
        ocrpages::savePage(path, lines);
    return path;
}

// Leptonica writes the frames; Qt writes one picture per TIFF.
QString TestOcrEngine::twoFrameTiff(const QString &name)
{
    const QString path = m_dir.filePath(name);
    const QStringList words{"Alpha", "Bravo"};
    for (int i = 0; i < words.size(); ++i) {
        const QString png = page(QString("frame%1.png").arg(i), {words[i]});
        Pix *pix = pixRead(png.toUtf8().constData());
        pixWriteTiff(path.toUtf8().constData(), pix, IFF_TIFF_ZIP, i == 0 ? "w" : "a");
        pixDestroy(&pix);
    }
    return path;
}

int TestOcrEngine::start(const QStringList &images, const QString &output, int type, const QString &languages)
{
    OcrParameter parameter;
    parameter.images = images;
    parameter.outputFile = output;
    parameter.exportType = static_cast<ExportFileType>(type);
    parameter.languages = languages;
    return IOcrEngine::instance()->startOcr(parameter);
}

void TestOcrEngine::unloadEngine()
{
    emit IOcrEngine::instance()->sgOcrDestory();
    OcrRunRecorder::drain();
    QVERIFY(!ocrengine::hooks::isInitialized());
}

QStringList TestOcrEngine::folderEntries() const
{
    return QDir(m_out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The run's message (%1 in said: the document; empty: it ended done) and
// the document's pages (text, or a PDF's text layer), each reading "Page"
// and its text.
void TestOcrEngine::compareTextPages(int run, const QString &output, const QStringList &texts,
                                     const QString &said)
{
    QCOMPARE(m_recorder->errorsOf(run), said.isEmpty() ? QStringList() : QStringList{said.arg(output)});
    QCOMPARE(m_recorder->progressOf(run).contains(100), said.isEmpty());
    QStringList pages = QString::fromUtf8(readAll(output)).split('\f');
    if (output.endsWith(".pdf")) {
        pages.clear();
        const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
        const int count = QRegularExpression("Pages:\\s+(\\d+)\\n").match(info).captured(1).toInt();
        for (int i = 1; i <= count; ++i)
            pages << QString::fromUtf8(
                runTool("pdftotext",
                        {"-f", QString::number(i), "-l", QString::number(i), "-enc", "UTF-8", output, "-"}));
    }
    QCOMPARE(pages.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(withoutBlanks(pages.at(i)).contains("Page" + texts.at(i)), qPrintable(pages.at(i)));
}

void TestOcrEngine::threadRefusedThenGiven_data()
{
    QTest::addColumn<int>("where");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("the engine's thread")
        << int(kvtest::Refused::Everywhere) << QStringList{"Resource temporarily unavailable"};
    QTest::newRow("the recognition's thread") << int(kvtest::Refused::OffMainThread) << QStringList();
}

// The engine got no thread when it was made, nor for a run while the
// system gives none: that run fails with the system's reason and writes
// nothing. The engine running but its recognition getting no thread reads
// the pages on the engine's thread. The first run once a thread can be had
// works.
void TestOcrEngine::threadRefusedThenGiven()
{
    QFETCH(int, where);
    QFETCH(QStringList, errors);
    const QStringList images{page("english.png", kEnglishPage), page("chinese.png", kChinesePage)};
    const Pages expected{kEnglishPage, kChinesePage};
    const auto pagesOf = [](const QString &path) {
        Pages pages;
        for (const QString &text : QString::fromUtf8(readAll(path)).split('\f'))
            pages.append(text.split('\n', Qt::SkipEmptyParts));
        return pages;
    };
    const QString refusedOutput = QDir(m_out).filePath("refused.txt");
    kvtest::clearDailyLog();
    {
        kvtest::ThreadRefusal refusal(0, kvtest::Refused(where));
        const int refused = start(images, refusedOutput, 3);
        if (errors.isEmpty())
            OcrRunRecorder::drain();
        QTRY_COMPARE(m_recorder->errorsOf(refused), errors);
    }
    QVERIFY(kvtest::g_threadsRefused > 0);
    // A run that fails for want of a thread is in the day's log file.
    QCOMPARE(kvtest::dailyLogHasFailure("the OCR thread cannot start"), !errors.isEmpty());
    if (errors.isEmpty())
        QCOMPARE(pagesOf(refusedOutput), expected);
    else
        QVERIFY(!QFile::exists(refusedOutput));
    QFile::remove(refusedOutput);
    const int run = start(images, QDir(m_out).filePath("given.txt"), 3);
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QCOMPARE(folderEntries(), QStringList{"given.txt"});
    QCOMPARE(pagesOf(QDir(m_out).filePath("given.txt")), expected);
}

void TestOcrEngine::outputs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("pdf") << 0 << "pdf";
    QTest::newRow("docx") << 1 << "docx";
    QTest::newRow("xls as xlsx") << 2 << "xlsx";
    QTest::newRow("txt") << 3 << "txt";
    QTest::newRow("unknown type gives docx") << 7 << "doc";
}

void TestOcrEngine::outputs()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    const QStringList images{page("english.png", kEnglishPage), page("chinese.png", kChinesePage)};
    const QString output = QDir(m_out).filePath("result." + suffix);

    const int run = start(images, output, type);
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    // Only the document: the name the caller chose, no leftovers.
    QCOMPARE(folderEntries(), QStringList{"result." + suffix});
    const Pages expected{kEnglishPage, kChinesePage};

    if (type == 3) {
        const QByteArray bytes = readAll(output);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList pageTexts = QString::fromUtf8(bytes).split('\f');
        QCOMPARE(pageTexts.size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(pageTexts[i].split('\n', Qt::SkipEmptyParts), expected[i]);
    } else if (type == 0) {
        const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        const QString text = QString::fromUtf8(runTool("pdftotext", {"-enc", "UTF-8", output, "-"}));
        for (const QStringList &lines : expected) {
            for (const QString &line : lines)
                QVERIFY2(withoutBlanks(text).contains(withoutBlanks(line)), qPrintable(line + " in " + text));
        }
    } else {
        const QStringList entries = zipEntries(output);
        QVERIFY(!entries.isEmpty());
        for (const QString &entry : entries)
            QVERIFY2(wellFormed(zipEntry(output, entry)), qPrintable(entry));
        if (type == 2) {
            const QStringList strings = sharedStrings(zipEntry(output, "xl/sharedStrings.xml"));
            for (int i = 0; i < 2; ++i) {
                const QString sheet = QString("xl/worksheets/sheet%1.xml").arg(i + 1);
                QCOMPARE(sheetRows(zipEntry(output, sheet), strings), expected[i]);
            }
            QVERIFY(!entries.contains("xl/worksheets/sheet3.xml"));
        } else {
            QVERIFY(entries.contains("[Content_Types].xml"));
            QCOMPARE(docxPages(zipEntry(output, "word/document.xml")), expected);
        }
    }
}

void TestOcrEngine::progressOfPagesAndFrames_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<int>("pdfPages");
    QTest::newRow("three pictures") << QStringList{"one.png", "two.png", "three.png"}
                                    << QList<int>{10, 20, 30, 40, 40, 40, 50, 60, 60, 60, 70, 80, 95, 100}
                                    << 3;
    QTest::newRow("a picture and a two-frame TIFF")
        << QStringList{"one.png", "two-frames.tif"}
        << QList<int>{10, 20, 30, 40, 40, 50, 60, 60, 60, 70, 80, 95, 100} << 3;
}

void TestOcrEngine::progressOfPagesAndFrames()
{
    QFETCH(QStringList, images);
    QFETCH(QList<int>, progress);
    QFETCH(int, pdfPages);
    QStringList paths;
    for (const QString &name : images)
        paths << (name.endsWith(".tif") ? twoFrameTiff(name) : page(name, {name.section('.', 0, 0)}));
    const QString output = QDir(m_out).filePath("pages.pdf");

    const int run = start(paths, output, 0, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run), progress);
    const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
    QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pdfPages))), qPrintable(info));
}

// More pages than one recogniser takes at a time: each page's text lands
// on its own page, in the order of the pictures, whichever is done first.
void TestOcrEngine::pagesInOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("txt") << 3 << "txt";
    QTest::newRow("pdf") << 0 << "pdf";
    QTest::newRow("docx") << 1 << "docx";
}

void TestOcrEngine::pagesInOrder()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    const QStringList words{"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"};
    Pages expected;
    QStringList images;
    for (int i = 0; i < words.size(); ++i) {
        // Pages of different lengths take different times.
        QStringList lines{QString("Batch page %1 reads %2").arg(i + 1).arg(words[i])};
        for (int extra = 0; extra < (i * 3) % 5; ++extra)
            lines << QString("Line %1 under %2").arg(extra + 2).arg(words[i]);
        expected << lines;
        images << page(QString("batch-%1.png").arg(words[i]), lines);
    }
    const QString output = QDir(m_out).filePath("batch." + suffix);

    const int run = start(images, output, type, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    if (type == 3) {
        const QStringList pageTexts = QString::fromUtf8(readAll(output)).split('\f');
        QCOMPARE(pageTexts.size(), words.size());
        for (int i = 0; i < words.size(); ++i)
            QCOMPARE(pageTexts[i].split('\n', Qt::SkipEmptyParts), expected[i]);
    } else if (type == 0) {
        const QString info = QString::fromUtf8(runTool("pdfinfo", {output}));
        QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(words.size()))),
                 qPrintable(info));
        for (int i = 0; i < words.size(); ++i) {
            const QString number = QString::number(i + 1);
            const QString text = withoutBlanks(QString::fromUtf8(
                runTool("pdftotext", {"-f", number, "-l", number, "-enc", "UTF-8", output, "-"})));
            for (const QString &line : expected[i])
                QVERIFY2(text.contains(withoutBlanks(line)),
                         qPrintable(line + " on page " + number + ": " + text));
        }
    } else {
        QCOMPARE(docxPages(zipEntry(output, "word/document.xml")), expected);
    }
}

void TestOcrEngine::stopDuringPagesKeepsEarlierFile()
{
    const QString output = QDir(m_out).filePath("kept.txt");
    QVERIFY(writeEarlierDocument(output));
    const int pagesBefore = ocrengine::hooks::recognisedPages();

    ocrengine::hooks::holdStep(Step::Page);
    const int run = start({page("one.png", {"one"}), page("two.png", {"two"})}, output, 3, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 30000));
    IOcrEngine::instance()->slOcrStop();
    ocrengine::hooks::releaseStep(Step::Page);
    OcrRunRecorder::drain();

    // The page under way finishes; the stop lands before the second.
    QCOMPARE(m_recorder->progressOf(run), (QList<int>{10, 20, 30, 40, 40, 50, 60}));
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(ocrengine::hooks::recognisedPages() - pagesBefore, 1);
    QCOMPARE(readAll(output), QByteArray("earlier document"));
    QCOMPARE(folderEntries(), QStringList{"kept.txt"});
    QVERIFY(LogCollector::lines().contains("OCR was stopped by user."));
}

void TestOcrEngine::stopBeforeQueuedStartIsForgotten()
{
    IOcrEngine::instance()->slOcrStop();
    const int run = start({page("one.png", {"one"})}, QDir(m_out).filePath("after-stop.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QVERIFY(QFile::exists(QDir(m_out).filePath("after-stop.txt")));
}

void TestOcrEngine::stopDuringExportRemovesOutput()
{
    const QString output = QDir(m_out).filePath("export.docx");
    QVERIFY(writeEarlierDocument(output));

    ocrengine::hooks::holdStep(Step::Export);
    const int run = start({page("one.png", {"one"})}, output, 1, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Export, 30000));
    IOcrEngine::instance()->slOcrStop();
    ocrengine::hooks::releaseStep(Step::Export);
    OcrRunRecorder::drain();

    // The export is not interrupted, but its document is thrown away.
    QCOMPARE(m_recorder->progressOf(run), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 95}));
    QCOMPARE(readAll(output), QByteArray("earlier document"));
    QCOMPARE(folderEntries(), QStringList{"export.docx"});

    // The stop is used up: the next run goes to the end.
    const int next = start({page("one.png", {"one"})}, output, 1, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
    QCOMPARE(docxPages(zipEntry(output, "word/document.xml")), Pages{{"one"}});
}

void TestOcrEngine::writeFailuresAreSaid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("fullDisk");    // else a system folder no one writes in
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    QTest::addColumn<QString>("said");     // %1: the file chosen
    // clang-format off
    QTest::newRow("full disk, pdf") << 0 << "pdf" << true << ""
        << "The file %1 could not be written (No space left on device).";
    QTest::newRow("full disk, txt") << 3 << "txt" << true << ""
        << "The file %1 could not be written (No space left on device).";
    QTest::newRow("full disk, in Russian") << 0 << "pdf" << true << "1049"
        << QString::fromUtf8("Не удалось записать файл %1 (На устройстве не осталось места).");
    QTest::newRow("system folder") << 3 << "txt" << false << ""
        << "The file %1 could not be created (Permission denied).";
    QTest::newRow("system folder, in Russian") << 3 << "txt" << false << "1049"
        << QString::fromUtf8("Не удалось создать файл %1 (Отказано в доступе).");
    // clang-format on
}

// The disk is full as the document is written over the user's earlier one,
// or the folder is one no one writes in (not even root: /sys): the error
// names the file the user chose, not the hidden temporary the engine
// writes, with the system's reason, all in the program's language; the
// earlier file stays. The full disk is /dev/full in the temporary's place.
void TestOcrEngine::writeFailuresAreSaid()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(bool, fullDisk);
    QFETCH(QString, language);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    QVERIFY(QFileInfo::exists("/dev/full"));
    const QString output = fullDisk ? QDir(m_out).filePath("ocr." + suffix) : "/sys/kv-ocr." + suffix;
    int run = 0;
    if (fullDisk) {
        QVERIFY(writeEarlierDocument(output));
        ocrengine::hooks::holdStep(Step::Export);
        run = start({page("one.png", {"one"})}, output, type, "English");
        QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Export, 60000));
        const QStringList temporaries =
            QDir(m_out).entryList({".ocr." + suffix + ".kestavon-part-*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(temporaries.size(), 1);
        const QString temporary = QDir(m_out).filePath(temporaries.first());
        QVERIFY(QFile::remove(temporary));
        QVERIFY(QFile::link("/dev/full", temporary));
        ocrengine::hooks::releaseStep(Step::Export);
    } else {
        run = start({page("one.png", {"one"})}, output, type, "English");
    }
    OcrRunRecorder::drain();

    QCOMPARE(m_recorder->errorsOf(run), QStringList{said.arg(output)});
    QCOMPARE(m_recorder->progressOf(run), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80}));
    if (fullDisk) {
        QCOMPARE(readAll(output), QByteArray("earlier document"));
        QCOMPARE(folderEntries(), QStringList{"ocr." + suffix});
    } else {
        QVERIFY(!QFileInfo::exists(output));
    }
}

void TestOcrEngine::failures_data()
{
    QTest::addColumn<int>("step"); // hooked step, -1 for none
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("unloadFirst");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English

    const QStringList one{"one.png"};
    QTest::newRow("start refused with a description")
        << int(Step::Initialize) << "No licence for this machine" << true << "English" << one
        << "No licence for this machine" << QList<int>{} << "No licence for this machine" << QString();
    QTest::newRow("start refused without a description")
        << int(Step::Initialize) << "" << true << "English" << one << kLoadError << QList<int>{} << kLoadError
        << QString();
    QTest::newRow("preparation fails")
        << int(Step::Prepare) << "Recognition module damaged" << true << "English" << one
        << "Recognition module damaged" << QList<int>{} << "Recognition module damaged" << QString();
    QTest::newRow("a page fails") << int(Step::Page) << "Page picture damaged" << false << "English" << one
                                  << "Page picture damaged" << QList<int>{10, 20, 30, 40, 50, 60}
                                  << "OCR Error:Page picture damaged" << QString();
    QTest::newRow("the export fails")
        << int(Step::Export) << "Disk full" << false << "English" << one << "Disk full"
        << QList<int>{10, 20, 30, 40, 50, 60, 70, 80} << "OCR Error:Disk full" << QString();
    QTest::newRow("a language without data") << -1 << "" << false << "English,ChinesePRC" << one
                                             << "ChinesePRC" << QList<int>{10} << "ChinesePRC" << QString();
    QTest::newRow("a language without data, in Russian")
        << -1 << "" << false << "English,ChinesePRC" << one
        << QString::fromUtf8("Данные распознавания для ChinesePRC не установлены.") << QList<int>{10}
        << "ChinesePRC"
        << "1049";
    QTest::newRow("an unknown language")
        << -1 << "" << false << "Klingon" << one << "Klingon" << QList<int>{10} << "Klingon" << QString();
    QTest::newRow("a picture that cannot be read")
        << -1 << "" << false << "English" << QStringList{"missing.png"} << "missing.png"
        << QList<int>{10, 20, 30} << "missing.png" << QString();
    QTest::newRow("only pictures that are empty or cut short")
        << -1 << "" << false << "English" << QStringList{"empty.jpg", "cut.jpg"}
        << "failed.txt could not be written: none of its pages could be read\n"
           "2 of 2 pages could not be processed:\nempty.jpg - the file is empty\n"
           "cut.jpg - the picture is damaged or incomplete"
        << QList<int>{10, 20, 30} << "OCR page left out" << QString();
    // A BMP compressed in runs, which the program shows and the engine does
    // not take: named, as a page the program cannot read.
    QTest::newRow("a picture the engine cannot read")
        << -1 << "" << false << "English" << QStringList{"runs.bmp"}
        << "none of its pages could be read\n1 of 1 pages could not be processed:\n"
           "runs.bmp - the file cannot be read as a picture"
        << QList<int>{10, 20, 30} << "OCR page left out" << QString();
    QTest::newRow("a picture the engine cannot read, in Russian")
        << -1 << "" << false << "English" << QStringList{"runs.bmp"}
        << QString::fromUtf8("runs.bmp - файл не удаётся прочитать как изображение") << QList<int>{10, 20, 30}
        << "OCR page left out"
        << "1049";
    QTest::newRow("no pictures") << -1 << "" << false << "English" << QStringList{} << "no pages"
                                 << QList<int>{10, 20, 30, 50, 70} << "no images" << QString();
}

void TestOcrEngine::failures()
{
    QFETCH(int, step);
    QFETCH(QString, description);
    QFETCH(bool, unloadFirst);
    QFETCH(QString, languages);
    QFETCH(QStringList, images);
    QFETCH(QString, error);
    QFETCH(QList<int>, progress);
    QFETCH(QString, logLine);
    QFETCH(QString, language);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());

    if (unloadFirst)
        unloadEngine();
    if (step >= 0)
        ocrengine::hooks::failStep(Step(step), description.toStdString());
    // The data folder of this row holds English only.
    QTemporaryDir data;
    QVERIFY(QFile::link(QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/eng.traineddata"),
                        data.filePath("eng.traineddata")));
    if (languages.contains("ChinesePRC"))
        qputenv("TESSDATA_PREFIX", data.path().toUtf8());

    QStringList paths;
    for (const QString &name : images)
        paths << (name.endsWith(".jpg")   ? damagedPage(m_dir.path(), name)
                  : name == "missing.png" ? m_dir.filePath(name)
                  : name == "runs.bmp"    ? m_dir.filePath(name)
                                          : page(name, {"one"}));
    if (images.contains("runs.bmp")) {
        QVERIFY(kvtest::writeBytes(paths.at(images.indexOf("runs.bmp")), runLengthBmp()));
        QCOMPARE(int(checkPictureFile(paths.at(images.indexOf("runs.bmp"))).fault), int(PictureFault::None));
    }
    const QString output = QDir(m_out).filePath("failed.txt");
    QVERIFY(writeEarlierDocument(output));

    const int run = start(paths, output, 3, languages);
    OcrRunRecorder::drain();
    qunsetenv("TESSDATA_PREFIX");

    const QStringList errors = m_recorder->errorsOf(run);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
    // No 100 after an error: the caller has already gone back to idle.
    QCOMPARE(m_recorder->progressOf(run), progress);
    QCOMPARE(readAll(output), QByteArray("earlier document"));
    QCOMPARE(folderEntries(), QStringList{"failed.txt"});
    bool logged = false;
    for (const QString &line : LogCollector::lines())
        logged = logged || line.contains(logLine);
    QVERIFY2(logged, qPrintable(LogCollector::lines().join('\n')));

    // Nothing of the run is left alive in the engine (the engine object
    // itself is, while it is loaded).
    QVERIFY(ocrengine::hooks::liveObjects() <= 1);
    // The next request works once the cause is gone.
    ocrengine::hooks::reset();
    const int next = start({page("one.png", {"one"})}, output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
}

// The readable page is recognised into the document; the others are left
// out and named, and the run does not end as done.
void TestOcrEngine::damagedPagesLeftOut()
{
    const QString output = QDir(m_out).filePath("some.txt");
    QVERIFY(writeEarlierDocument(output));
    const int run =
        start({damagedPage(m_dir.path(), "cut.jpg"), page("reads.png", {"Kestavon reads this page"}),
               damagedPage(m_dir.path(), "empty.jpg")},
              output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run),
             QStringList{output +
                         " was saved.\n2 of 3 pages could not be processed:\n"
                         "cut.jpg - the picture is damaged or incomplete\nempty.jpg - the file is empty"});
    QVERIFY(!m_recorder->progressOf(run).contains(100));
    QVERIFY2(withoutBlanks(QString::fromUtf8(readAll(output))).contains("Kestavonreadsthispage"),
             readAll(output).constData());
    QCOMPARE(folderEntries(), QStringList{"some.txt"});
}

void TestOcrEngine::onePictureRuleAsEveryExport_data()
{
    kvtest::addPictureRows();
}

// The pictures of the exports' table: recognised when the exports take them,
// left out for the same reason when they leave them out.
void TestOcrEngine::onePictureRuleAsEveryExport()
{
    QFETCH(int, row);
    const kvtest::PictureRow picture = kvtest::pictureRows().at(row);
    const QString path = m_dir.filePath(picture.name);
    QVERIFY(kvtest::writePictureRow(path, picture));
    const auto remove = qScopeGuard([&] { QFile::remove(path); });
    const QString output = QDir(m_out).filePath("rule.txt");
    const int run = start({path, page("reads.png", {"Kestavon reads this page"})}, output, 3, "English");
    OcrRunRecorder::drain();
    if (picture.problem < 0) {
        QCOMPARE(m_recorder->errorsOf(run), QStringList());
        QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    } else {
        BatchReport expected;
        expected.pages = 2;
        expected.output = output;
        expected.skip(path, BatchReport::Problem(picture.problem),
                      QString("%1 x %2").arg(kvtest::kLargeWidth).arg(kvtest::kLargeHeight));
        QCOMPARE(m_recorder->errorsOf(run), QStringList{expected.outcomeText()});
    }
    QVERIFY2(withoutBlanks(QString::fromUtf8(readAll(output))).contains("Kestavonreadsthispage"),
             readAll(output).constData());
}

// One good page among pages that cannot be read, one of them a JPEG that
// goes on as random bytes: the Word document is written with the good page,
// and the message names every page left out and says it was saved.
void TestOcrEngine::readablePagesKeptWhenOthersCannotBeRead()
{
    const QStringList names{"b1.jpg", "b2.bmp", "b3.jpg"};
    QVERIFY(kvtest::writeBytes(m_dir.filePath("b1.jpg"), kvtest::cutJpeg()));
    QVERIFY(kvtest::writeBytes(m_dir.filePath("b2.bmp"), kvtest::firstHalf(kvtest::encoded(
                                                             kvtest::patternSheet(QSize(320, 240)), "BMP"))));
    QVERIFY(kvtest::writeBytes(m_dir.filePath("b3.jpg"), kvtest::jpegThenNoise()));
    const QString output = QDir(m_out).filePath("kept.docx");
    const int run = start({page("good.png", {"Kestavon keeps this page"}), m_dir.filePath("b1.jpg"),
                           m_dir.filePath("b2.bmp"), m_dir.filePath("b3.jpg")},
                          output, 1, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run),
             QStringList{output + " was saved.\n3 of 4 pages could not be processed:\n"
                                  "b1.jpg - the picture is damaged or incomplete\n"
                                  "b2.bmp - the picture is damaged or incomplete\n"
                                  "b3.jpg - the picture is damaged or incomplete"});
    const Pages pages = docxPages(zipEntry(output, "word/document.xml"));
    QCOMPARE(pages.size(), 1);
    QVERIFY2(withoutBlanks(pages.first().join(' ')).contains("Kestavonkeepsthispage"),
             qPrintable(pages.first().join('|')));
}

void TestOcrEngine::tiffPagesRecognised_data()
{
    QTest::addColumn<QString>("structure"); // of bad2nd.tif, tiffchains.h; its pages Alpha, Bravo, Charlie
    QTest::addColumn<QString>("language");  // the program's catalogue; empty for English
    QTest::addColumn<QStringList>("texts"); // of the document's pages
    QTest::addColumn<QString>("said");      // %1: the document; empty: done
    const QString saved = "%1 was saved.\n";
    // clang-format off
    QTest::newRow("three pages") << "P P P" << "" << QStringList{"Alpha", "Bravo", "Charlie"} << "";
    QTest::newRow("previews before and between") << "r P r P" << "" << QStringList{"Alpha", "Bravo"} << "";
    QTest::newRow("a mask and SubIFDs") << "m P s P s" << "" << QStringList{"Alpha", "Bravo"} << "";
    QTest::newRow("page 2 damaged") << "P D P" << "" << QStringList{"Alpha", "Charlie"}
        << saved + "1 of 3 pages could not be processed:\nbad2nd.tif, page 2 - the picture is damaged or incomplete";
    QTest::newRow("page 2 damaged, in Russian") << "P D P" << "1049" << QStringList{"Alpha", "Charlie"}
        << QString::fromUtf8("Файл %1 сохранён.\nНе удалось обработать 1 из 3 стр.:\nbad2nd.tif, стр. 2 - "
                             "изображение повреждено или неполное");
    QTest::newRow("broken after page 1") << "P | P P" << "" << QStringList{"Alpha"}
        << saved + "The pages past a break in a chain of pages could not be read:\nbad2nd.tif - its pages after page 1 cannot be read: "
                   "the chain of its pages breaks off there";
    // clang-format on
}

// A TIFF's pages are recognised as the exports carry them: every page at
// full resolution, not its previews; a page that cannot be read, or the
// pages past a break in their chain, are named in the program's language,
// and the pages that can be read are recognised all the same.
void TestOcrEngine::tiffPagesRecognised()
{
    QFETCH(QString, structure);
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    QList<QImage> pictures;
    for (const char *word : {"Alpha", "Bravo", "Charlie"})
        pictures << ocrpages::renderPage({QString("Page %1").arg(word)});
    const QString tiff = m_dir.filePath("bad2nd.tif");
    QVERIFY(kvtest::writeTiffChain(tiff, structure, pictures));
    const QString output = QDir(m_out).filePath("pages.txt");

    const int run = start({tiff}, output, 3, "English");
    OcrRunRecorder::drain();
    compareTextPages(run, output, texts, said);
}

void TestOcrEngine::tiffLayoutsHandedOverAsShown_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<int>("orientation");
    for (const kvtest::NamedTiffLayout &row : kvtest::tiffSampleLayouts())
        QTest::newRow(row.name) << row.layout << int(row.orientation);
    const auto l = [](quint16 samples, quint16 bits, quint16 photometric = PHOTOMETRIC_MINISBLACK,
                      quint16 format = SAMPLEFORMAT_UINT) {
        return kvtest::layout(samples, bits, photometric, format);
    };
    kvtest::TiffLayout tiled = l(1, 8);
    tiled.tileWidth = tiled.tileHeight = 256;
    // clang-format off
    QTest::newRow("grey in a tile of 256 x 256") << tiled << int(ORIENTATION_TOPLEFT);
    QTest::newRow("2-bit grey, white at 0") << l(1, 2, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("4-bit grey, white at 0") << l(1, 4, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("colour palette shown mirrored") << l(1, 8, PHOTOMETRIC_PALETTE) << int(ORIENTATION_TOPRIGHT);
    QTest::newRow("colour palette shown turned and mirrored") << l(1, 8, PHOTOMETRIC_PALETTE)
                                                             << int(ORIENTATION_RIGHTBOT);
    QTest::newRow("colour palette shown turned left") << l(1, 8, PHOTOMETRIC_PALETTE) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("16-bit RGB shown turned left") << l(3, 16, PHOTOMETRIC_RGB) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("32-bit floating-point grey") << l(1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP)
                                                << int(ORIENTATION_TOPLEFT);
    // clang-format on
}

// A TIFF of known samples in each layout the program reads: the engine is
// given every pixel as the TIFF rules say it shows, upright, transparency
// on white (its reading of the file refused most of these, and showed the
// 2- and 4-bit pages white at 0 as their negative, turned pages in other
// turns and sizes).
void TestOcrEngine::tiffLayoutsHandedOverAsShown()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(int, orientation);
    kvtest::TiffPicture source = kvtest::knownTiffPicture(layout, 41, 27);
    source.orientation = quint16(orientation);
    const QString path = m_dir.filePath("known.tif");
    QVERIFY(kvtest::writeTiffPicture(path, source));
    QCOMPARE(int(checkPictureFile(path).fault), int(PictureFault::None));
    QTemporaryDir kept;
    ocrengine::hooks::keepPictures(kept.path().toStdString());

    const int run = start({path}, QDir(m_out).filePath("known.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    const QImage given = QImage(kept.filePath("0.png")).convertToFormat(QImage::Format_RGB32);
    const bool quarter = orientation >= ORIENTATION_LEFTTOP;
    QCOMPARE(given.size(), quarter ? QSize(27, 41) : QSize(41, 27));
    kvtest::ShownPixels pixels;
    for (int y = 0; y < given.height(); ++y) {
        for (int x = 0; x < given.width(); ++x) {
            quint32 sx = 0, sy = 0;
            kvtest::tiffStoredAt(source, quint32(x), quint32(y), &sx, &sy);
            std::vector<double> want = kvtest::tiffShows(source, sx, sy);
            for (int c = 0; c < 3; ++c)
                want[size_t(c)] = want[size_t(c)] * want[3] + 1 - want[3];
            want[3] = 1;
            const QColor shown(given.pixel(x, y));
            pixels.compare("given", quint32(x), quint32(y),
                           {shown.redF(), shown.greenF(), shown.blueF(), 1.0}, want, 2.01 / 255);
        }
    }
    QVERIFY2(pixels.differences().isEmpty(), qPrintable(pixels.differences()));
}

void TestOcrEngine::tiffLayoutsRecognised_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<int>("orientation");
    const auto l = [](quint16 samples, quint16 bits, quint16 photometric = PHOTOMETRIC_MINISBLACK,
                      quint16 format = SAMPLEFORMAT_UINT) {
        return kvtest::layout(samples, bits, photometric, format);
    };
    kvtest::TiffLayout tiled = l(1, 8);
    tiled.tileWidth = tiled.tileHeight = 256;
    kvtest::TiffLayout planes = l(3, 16, PHOTOMETRIC_RGB);
    planes.planar = PLANARCONFIG_SEPARATE;
    // clang-format off
    QTest::newRow("grey in tiles of 256 x 256") << tiled << int(ORIENTATION_TOPLEFT);
    QTest::newRow("16-bit RGB in planes") << planes << int(ORIENTATION_TOPLEFT);
    QTest::newRow("16-bit grey") << l(1, 16) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("12-bit grey") << l(1, 12) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("32-bit grey") << l(1, 32) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("32-bit floating-point grey") << l(1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP)
                                                << int(ORIENTATION_TOPLEFT);
    QTest::newRow("signed 16-bit grey") << l(1, 16, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_INT)
                                        << int(ORIENTATION_TOPLEFT);
    QTest::newRow("CMYK") << l(4, 8, PHOTOMETRIC_SEPARATED) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("colour palette shown turned left") << l(1, 8, PHOTOMETRIC_PALETTE) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("16-bit RGB shown turned left") << l(3, 16, PHOTOMETRIC_RGB) << int(ORIENTATION_LEFTBOT);
    QTest::newRow("1-bit grey, white at 0") << l(1, 1, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("2-bit grey, white at 0") << l(1, 2, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    QTest::newRow("4-bit grey, white at 0") << l(1, 4, PHOTOMETRIC_MINISWHITE) << int(ORIENTATION_TOPLEFT);
    // clang-format on
}

// A line of text in each kind of TIFF the program shows, read by the
// engine as it is shown (the engine refused the whole run for each but the
// last three, and read the turned page in another turn).
void TestOcrEngine::tiffLayoutsRecognised()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(int, orientation);
    const QString line = "The quick brown fox 12345";
    const QString path = m_dir.filePath("text.tif");
    QVERIFY(kvtest::writeTiffPicture(
        path, tiffShowing(ocrpages::renderPage({line}, 1000), layout, quint16(orientation))));
    const QString output = QDir(m_out).filePath("text.txt");

    const int run = start({path}, output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QCOMPARE(withoutBlanks(QString::fromUtf8(readAll(output))), withoutBlanks(line));
}

void TestOcrEngine::pagesOfOneTiff_data()
{
    QTest::addColumn<QString>("change");    // "", "damaged after the check", "table past the end"
    QTest::addColumn<QString>("language");  // the program's catalogue; empty for English
    QTest::addColumn<QString>("suffix");    // of the document: "txt" or "pdf"
    QTest::addColumn<QStringList>("texts"); // of the document's pages
    QTest::addColumn<QString>("said");      // %1: the document; empty: done
    const QString saved = "%1 was saved.\n";
    const QString damaged =
        saved +
        "1 of 3 pages could not be processed:\nmixed.tif, page 2 - the picture is damaged or incomplete";
    // clang-format off
    QTest::newRow("a text page and a floating-point one") << "" << "" << "txt"
        << QStringList{"Alpha", "Bravo", "Charlie"} << "";
    QTest::newRow("a text page and a floating-point one, PDF") << "" << "" << "pdf"
        << QStringList{"Alpha", "Bravo", "Charlie"} << "";
    QTest::newRow("page 2 damaged after its check") << "damaged after the check" << "" << "txt"
        << QStringList{"Alpha", "Charlie"} << damaged;
    QTest::newRow("page 2 damaged after its check, PDF") << "damaged after the check" << "" << "pdf"
        << QStringList{"Alpha", "Charlie"} << damaged;
    QTest::newRow("page 2 damaged after its check, in Russian") << "damaged after the check" << "1049" << "txt"
        << QStringList{"Alpha", "Charlie"}
        << QString::fromUtf8("Файл %1 сохранён.\nНе удалось обработать 1 из 3 стр.:\nmixed.tif, стр. 2 - "
                             "изображение повреждено или неполное");
    // Named as the program's check names it, or recognised where it reads.
    QTest::newRow("page 2's strip table past the end") << "table past the end" << "" << "txt" << QStringList()
                                                       << "";
    // clang-format on
}

// Three pages of one TIFF, the second in floating-point samples at 200 dpi:
// each page the program finds is recognised as it shows it (a PDF's pages
// as large as their resolution says), and one that cannot be read when its
// turn comes is left out and named in the program's language while the
// others go in (the engine failed the whole run, or refused the file where
// it counted fewer frames than the pages).
void TestOcrEngine::pagesOfOneTiff()
{
    QFETCH(QString, change);
    QFETCH(QString, language);
    QFETCH(QString, suffix);
    QFETCH(QStringList, texts);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    const QStringList words{"Alpha", "Bravo", "Charlie"};
    QList<kvtest::TiffPicture> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures << tiffShowing(ocrpages::renderPage({"Page " + words.at(i)}, 800),
                                i == 1 ? kvtest::layout(1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP)
                                       : kvtest::layout(1, 8),
                                ORIENTATION_TOPLEFT);
        pictures.last().dotsPerInch = i == 1 ? 200 : 300;
    }
    const QString tiff = m_dir.filePath("mixed.tif");
    QVERIFY(writeTiffPages(tiff, pictures));
    const QString output = QDir(m_out).filePath("pages." + suffix);
    if (change == "table past the end") {
        QVERIFY(tableOfPagePastEnd(tiff, 1));
        // The program's list of pages and its check of page 2 say.
        const PicturePages pages({tiff});
        QCOMPARE(pages.pages().size(), 3);
        BatchReport expected;
        expected.pages = 3;
        expected.output = output;
        for (int i = 0; i < 3; ++i) {
            const PicturePages::Page &at = pages.pages().at(i);
            if (expected.checkPicture(
                    tiff, checkPictureFile(tiff, nullptr, QSize(), Qt::KeepAspectRatio, at.directoryAt),
                    at.number))
                texts << words.at(i);
        }
        said = expected.outcomeText().replace(output, "%1");
        QVERIFY(texts.contains("Alpha") && texts.contains("Charlie"));
    }

    if (change == "damaged after the check")
        ocrengine::hooks::holdStep(Step::Page);
    const int run = start({tiff}, output, suffix == "pdf" ? 0 : 3, "English");
    if (change == "damaged after the check") {
        QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 60000));
        QVERIFY(damageTiffPage(tiff, 1));
        ocrengine::hooks::releaseStep(Step::Page);
    }
    OcrRunRecorder::drain();
    compareTextPages(run, output, texts, said);
    if (suffix == "pdf") {
        // 800 pixels across at 300 and 200 dpi.
        const QString info = QString::fromUtf8(runTool("pdfinfo", {"-f", "1", "-l", "3", output}));
        for (int i = 0; i < texts.size(); ++i) {
            const QString width = texts.at(i) == "Bravo" ? "288" : "192";
            QVERIFY2(
                info.contains(QRegularExpression(QString("Page +%1 size: +%2 x ").arg(i + 1).arg(width))),
                qPrintable(info));
        }
    }
}

// Two pages among 300 previews whose strip tables of a million entries
// share one place: found and recognised as fast as the two pages alone
// (the engine's count of the file's frames read every table, half a
// minute and more), and a stop after the first page ends the run there.
void TestOcrEngine::largeTablesCostNothing()
{
    // Pages of a few lines: their recognition outweighs a run's own cost.
    QList<QImage> pictures;
    for (const char *word : {"Alpha", "Bravo"})
        pictures << ocrpages::renderPage({QString("Page ") + word, "Kestavon reads the tables page",
                                          "among three hundred", "previews of a million strips"},
                                         1200);
    const QString tables = m_dir.filePath("tables.tif");
    const QString alone = m_dir.filePath("alone.tif");
    QVERIFY(kvtest::writeBytes(tables, kvtest::pagesAroundLargeTables(300, 1000000, pictures)));
    QVERIFY(kvtest::writeTiffChain(alone, "P P", pictures));

    const QString output = QDir(m_out).filePath("tables.txt");
    QVERIFY(writeEarlierDocument(output));
    const int pagesBefore = ocrengine::hooks::recognisedPages();
    ocrengine::hooks::holdStep(Step::Page);
    const int stopped = start({tables}, output, 3, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 60000));
    IOcrEngine::instance()->slOcrStop();
    ocrengine::hooks::releaseStep(Step::Page);
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(stopped), (QList<int>{10, 20, 30, 40, 50, 60}));
    QCOMPARE(ocrengine::hooks::recognisedPages() - pagesBefore, 1);
    QCOMPARE(readAll(output), QByteArray("earlier document"));

    const auto timed = [&](const QString &tiff) {
        QElapsedTimer clock;
        clock.start();
        const int run = start({tiff}, output, 3, "English");
        OcrRunRecorder::drain();
        const qint64 elapsed = clock.elapsed();
        const QStringList pages = QString::fromUtf8(readAll(output)).split('\f');
        return m_recorder->errorsOf(run).isEmpty() && pages.size() == 2 &&
                       withoutBlanks(pages.at(0)).contains("PageAlpha") &&
                       withoutBlanks(pages.at(1)).contains("PageBravo")
                   ? elapsed
                   : -1;
    };
    const QString missed = withinRatio([&] { return timed(tables); }, [&] { return timed(alone); }, 3);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

// A page on one processor, where the recogniser's own parallel loops
// started threads that wait for the one core, takes no longer than with
// OpenMP held to one thread (it took twenty times as long). Each run is a
// child of its own on the same core.
void TestOcrEngine::oneCoreAsFastAsOneThread()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    QVERIFY(sched_getaffinity(0, sizeof cores, &cores) == 0);
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &cores))
        ++core;
    const QString tiff = m_dir.filePath("one-core.tif");
    QStringList lines;
    for (int i = 1; i <= 6; ++i)
        lines << QString("Line %1: Kestavon reads this page on one core").arg(i);
    QVERIFY(kvtest::writeTiffChain(tiff, "P", {ocrpages::renderPage(lines, 1400)}));
    const auto timed = [&](bool oneThread) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("OMP_THREAD_LIMIT");
        if (oneThread)
            environment.insert("OMP_THREAD_LIMIT", "1");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start("taskset", {"-c", QString::number(core), QCoreApplication::applicationFilePath(),
                                kTimedChild, tiff, QDir(m_out).filePath("one-core.txt")});
        const bool ended = child.waitForFinished(240000) && child.exitStatus() == QProcess::NormalExit &&
                           child.exitCode() == 0;
        return ended ? child.readAllStandardOutput().trimmed().toLongLong() : -1;
    };
    const QString missed = withinRatio([&] { return timed(false); }, [&] { return timed(true); }, 3);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));
}

void TestOcrEngine::refusedUnloadThenWorkingRequest()
{
    const int first = start({page("one.png", {"one"})}, QDir(m_out).filePath("a.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(first).value(m_recorder->progressOf(first).size() - 1), 100);

    ocrengine::hooks::failStep(Step::Deinitialize, "Engine busy");
    emit IOcrEngine::instance()->sgOcrDestory();
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(0), QStringList{"Error while unloading ABBYY FineReader Engine"});
    QVERIFY(ocrengine::hooks::isInitialized());
    // The engine object was given back; nothing of ours is alive.
    QCOMPARE(ocrengine::hooks::liveObjects(), 0);

    ocrengine::hooks::reset();
    LogCollector::clear();
    const int next = start({page("one.png", {"one"})}, QDir(m_out).filePath("b.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
    QVERIFY(LogCollector::lines().contains("ocr Engine init success."));
}

void TestOcrEngine::unloadDuringRunWaitsForIt()
{
    ocrengine::hooks::holdStep(Step::Page);
    const int run = start({page("one.png", {"one"})}, QDir(m_out).filePath("run.txt"), 3, "English");
    QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 30000));
    emit IOcrEngine::instance()->sgOcrDestory();
    QVERIFY(ocrengine::hooks::isInitialized());
    ocrengine::hooks::releaseStep(Step::Page);
    OcrRunRecorder::drain();

    QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
    QVERIFY(!ocrengine::hooks::isInitialized());
    const QStringList log = LogCollector::lines();
    QVERIFY(log.indexOf("ocr Engine destory success.") > log.lastIndexOf("ocr Engine init success."));

    LogCollector::clear();
    const int next = start({page("one.png", {"one"})}, QDir(m_out).filePath("run.txt"), 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->progressOf(next).value(m_recorder->progressOf(next).size() - 1), 100);
    QVERIFY(LogCollector::lines().contains("ocr Engine init success."));
}

// The engine library's statics go at the exit, on the main thread: an
// unload still under way on the OCR thread then freed the recognisers twice.
void TestOcrEngine::unloadedBeforeExit()
{
    // Without the wait the unload may still win the race now and then: a
    // few children.
    for (int i = 0; i < 3; ++i) {
        const QString output = QDir(m_out).filePath(QString("exit%1.txt").arg(i));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {kExitChild, page("exit.png", {"Kestavon closes after this page"}), output});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(withoutBlanks(QString::fromUtf8(readAll(output))).contains("Kestavonclosesafterthispage"),
                 readAll(output).constData());
    }
}

void TestOcrEngine::losslessCopyKeepsTheResolution_data()
{
    QTest::addColumn<int>("unit"); // JFIF density unit: 0 none, 1 per inch, 2 per centimetre
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("dotsPerInch"); // what the engine reads from the copy
    QTest::addColumn<bool>("grey");
    QTest::newRow("no resolution: the engine's own") << 0 << 1 << 300 << false;
    QTest::newRow("dots per inch") << 1 << 200 << 200 << false;
    QTest::newRow("dots per centimetre") << 2 << 80 << 203 << false;
    QTest::newRow("grey") << 1 << 200 << 200 << true;
}

// A JPEG the engine refuses for its header is handed over as a PNG copy:
// the copy gives the resolution the JPEG gave, or none but the one the
// engine assumes, never the screen's, and every pixel the JPEG decodes to.
void TestOcrEngine::losslessCopyKeepsTheResolution()
{
    QFETCH(int, unit);
    QFETCH(int, density);
    QFETCH(int, dotsPerInch);
    QFETCH(bool, grey);
    QByteArray bytes = kvtest::jfif201Jpeg();
    if (grey) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(QImage::fromData(kvtest::jfif201Jpeg())
                    .convertToFormat(QImage::Format_Grayscale8)
                    .save(&buffer, "JPG"));
        buffer.close();
        const int version = bytes.indexOf(QByteArray("JFIF\0", 5)) + 5;
        bytes[version] = 2;
        bytes[version + 1] = 1;
    }
    const int jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
    QVERIFY(jfif > 0);
    bytes[jfif + 7] = char(unit);
    for (int at : {jfif + 8, jfif + 10}) {
        bytes[at] = char(density >> 8);
        bytes[at + 1] = char(density & 0xFF);
    }
    QTemporaryDir dir;
    const QString image = dir.filePath("page.jpg");
    QFile file(image);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const PictureCheck check = checkPictureFile(image);
    QCOMPARE(check.fault, PictureFault::None);
    QVERIFY(check.headerNotes);

    const QString copy = dir.filePath("copy.png");
    QVERIFY(IOcrEngine::writeLosslessCopy(image, check, copy));
    PIX *pix = pixRead(copy.toLocal8Bit().constData());
    QVERIFY(pix);
    const int xres = pixGetXRes(pix);
    const int yres = pixGetYRes(pix);
    pixDestroy(&pix);
    QCOMPARE(xres, dotsPerInch);
    QCOMPARE(yres, dotsPerInch);
    QCOMPARE(QImage(copy).format(), grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    QCOMPARE(QImage(copy), QImage(image).convertToFormat(QImage(copy).format()));
}

void TestOcrEngine::turnedPhotosReadUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("turned a quarter clockwise to show") << 6;
    QTest::newRow("turned a quarter counter-clockwise to show") << 8;
    QTest::newRow("turned half round to show") << 3;
}

// A page photographed with the phone held sideways or upside down, which
// every viewer shows upright by its EXIF orientation: its text is read as
// shown, not as stored.
void TestOcrEngine::turnedPhotosReadUpright()
{
    QFETCH(int, orientation);
    const QStringList lines{"Turned photo of a page", "Read as every viewer shows it"};
    const QImage upright = ocrpages::renderPage(lines);
    const cv::Mat grey(upright.height(), upright.width(), CV_8UC1, const_cast<uchar *>(upright.constBits()),
                       size_t(upright.bytesPerLine()));
    cv::Mat colour;
    cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
    const QString image = m_dir.filePath(QString("photo-%1.jpg").arg(orientation));
    QFile file(image);
    const QByteArray photo = kvtest::turnedPhoto(colour, orientation);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(photo) == photo.size());
    file.close();
    const QString output = QDir(m_out).filePath(QString("photo-%1.txt").arg(orientation));
    const int run = start({image}, output, 3, "English");
    OcrRunRecorder::drain();
    QCOMPARE(m_recorder->errorsOf(run), QStringList());
    QCOMPARE(QString::fromUtf8(readAll(output)).trimmed().split('\n', Qt::SkipEmptyParts), lines);
}

int main(int argc, char *argv[])
{
    if (argc > 3 && qstrcmp(argv[1], kExitChild) == 0)
        return batchThenExit(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], kTimedChild) == 0)
        return timedRun(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestOcrEngine test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ocrengine.moc"

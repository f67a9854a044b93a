/*
 * Lists small photo folders, imported files and captures through the image thread and checks which
 * pages it announces, in what order and with which thumbnails. A test fills its folder, attaches a
 * Recorder before handing anything over so that no announcement is missed, and compares the events
 * after draining the thread. Tests that need to act in the middle of a listing wait on a semaphore
 * released directly from the listing's signal. The switch for folders by date is a global shared
 * with the thread, so the tests that set it put it back afterwards.
 */
#include <QtTest>

#include <QBuffer>
#include <QScopeGuard>
#include <QDate>
#include <QSemaphore>
#include <QTemporaryDir>

#include "iglobals.h"
#include "picturefault.h"
#include "iimagefile.h"
#include "iimagetansformthread.h"
#include "logcollector.h"
#include "pipelinerig.h"

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using pipelinerig::Event;
using pipelinerig::Recorder;

namespace {

// Creates missing folders on the way, so a name may contain a sub-folder, and the suffix picks the
// file format. A failing QVERIFY in here marks the test as failed but returns only from this
// helper; the calling test runs on.
void writePicture(const QString &path, QColor colour = Qt::darkCyan, QSize size = QSize(64, 48))
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// What was announced: "path" for a page, "left + right" for a pair.
QStringList announced(const Recorder &recorder, const QString &folder)
{
    QStringList list;
    for (const Event &e : recorder.of("DocumentImage")) {
        // The folder's path is cut off so that expectations can be written as bare names. Argument
        // 3 holds the path of the right page and is empty for a single page.
        QString entry = QString(e.path()).remove(folder);
        if (!e.args.value(3).toString().isEmpty())
            entry += " + " + e.args.value(3).toString().remove(folder);
        list << entry;
    }
    return list;
}

// A JPEG written under a name given as the file system's bytes, which need
// not be text in the system's encoding.
void writeRawNamed(const QString &folder, const QByteArray &name, QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    // The JPEG is encoded in memory and written with the system's own calls, because QImage and
    // QFile take a QString, which cannot carry arbitrary bytes through to the file name.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG"));
    // Only the folder is encoded; the name's bytes are appended as they are.
    const QByteArray path = QFile::encodeName(folder) + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, jpeg.constData(), size_t(jpeg.size())), ssize_t(jpeg.size()));
    ::close(fd);
}

} // namespace

class TestDocumentListing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void order_data();
    void order();
    void pairThumbnails();
    void oddNames_data();
    void oddNames();
    void manyPagesInOrder();
    void compareNames_data();
    void compareNames();
    void dateFolders_data();
    void dateFolders();
    void importedFilesGetFreeNames_data();
    void importedFilesGetFreeNames();
    void capturesAsHandedOver();
    void captureHandOversAddUp();
    void vanishedFolderLetsTheThreadEnd();
    void capturesRunDuringALongListing();
    void destructionStopsTheListing_data();
    void destructionStopsTheListing();

private:
    // Holds the folders of the whole run, while m_folder is the one of the current row. Its path
    // ends in a slash, as the tests append names to it directly.
    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
};

void TestDocumentListing::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
}

// Qt Test calls this before each test function and again before each data row, so no row sees
// files or log messages left by an earlier one.
void TestDocumentListing::init()
{
    m_folder = m_folders.next();
    kvtest::clearLog();
}

void TestDocumentListing::order_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    // The files are written right page first, so the expected order cannot come from the order of
    // creation.
    QTest::newRow("pair, left first")
        << QStringList{"a-1-r.jpg", "a-1-l.jpg"} << QStringList{"a-1-l.jpg + a-1-r.jpg"};
    // A left and a right page form a pair only when the rest of the name agrees; here the numbers
    // 1 and 2 differ, so both stand alone.
    QTest::newRow("left page alone") << QStringList{"a-1-l.jpg", "a-2-r.jpg"}
                                     << QStringList{"a-1-l.jpg", "a-2-r.jpg"};
    // Compared as text, p-10 would come before p-2.
    QTest::newRow("numbers as numbers")
        << QStringList{"p-10.jpg", "p-2.jpg", "p-1.png"} << QStringList{"p-1.png", "p-2.jpg", "p-10.jpg"};
    // The text file must not be announced at all, as it is no picture.
    QTest::newRow("no dash by name") << QStringList{"y.jpg", "x.png", "notes.txt"}
                                     << QStringList{"x.png", "y.jpg"};
    QTest::newRow("book pages numbered")
        << QStringList{"img0010-r.jpg", "img0002-l.jpg", "img0010-l.jpg", "img0002-r.jpg"}
        << QStringList{"img0002-l.jpg + img0002-r.jpg", "img0010-l.jpg + img0010-r.jpg"};
}

void TestDocumentListing::order()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    for (const QString &name : files) {
        if (name.endsWith(".txt")) {
            QFile text(m_folder + name);
            QVERIFY(text.open(QIODevice::WriteOnly));
        } else {
            writePicture(m_folder + name);
        }
    }
    QDir().mkpath(m_folder + "sub"); // sub-folders are not listed
    writePicture(m_folder + "sub/z.jpg");
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setDocumentFolder(m_folder);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(announced(recorder, m_folder), expected);
}

void TestDocumentListing::pairThumbnails()
{
    writePicture(m_folder + "a-1-l.jpg", Qt::red, QSize(600, 800));
    writePicture(m_folder + "a-1-r.jpg", Qt::blue, QSize(300, 800));
    writePicture(m_folder + "b.jpg", Qt::green, QSize(800, 600));
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setDocumentFolder(m_folder);
    QVERIFY(pipelinerig::drain(thread));
    const QList<Event> pages = recorder.of("DocumentImage");
    QCOMPARE(pages.size(), 2);
    // A pair shares the 150 square: the wider page fills half of it (less
    // the truncations of the scaling).
    QCOMPARE(pages.at(0).image(0).height(), 100);
    QVERIFY(qAbs(pages.at(0).image(0).width() - 75) <= 1);
    // The wider left page sets the scale for both: 75 / 600 is one eighth, which turns 800 rows
    // into 100 and the right page's 300 columns into 37.5, cut to 37.
    QCOMPARE(pages.at(0).image(2).size(), QSize(37, 100));
    // A single page fits into 150 x 120.
    QCOMPARE(pages.at(1).image(0).size(), QSize(150, 112));
    // A single page leaves the second picture null.
    QVERIFY(pages.at(1).image(2).isNull());
}

void TestDocumentListing::oddNames_data()
{
    // The names as the file system holds them; true where the program can
    // open the file by the name it lists.
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<QList<bool>>("readable");
    QTest::newRow("Latin-1 name") << QList<QByteArray>{"caf\xe9.jpg", "plain.jpg"}
                                  << QList<bool>{false, true};
    // A hex escape in C++ runs on for as long as hex digits follow. These names work because the
    // next character is n, t, a dot or a dash; a letter from a to f there would be swallowed into
    // the escape.
    QTest::newRow("bytes of no text")
        << QList<QByteArray>{"bad\xff\xfename.jpg", "plain.jpg"} << QList<bool>{false, true};
    QTest::newRow("newline in the name")
        << QList<QByteArray>{"new\nline.jpg", "plain.jpg"} << QList<bool>{true, true};
    QTest::newRow("all four together")
        << QList<QByteArray>{"caf\xe9.jpg", "bad\xff\xfename.jpg", "new\nline.jpg", "plain.jpg"}
        << QList<bool>{false, false, true, true};
    // If stray bytes were all replaced by one and the same character, these two names would become
    // equal and one picture would stand in for the other.
    QTest::newRow("two Latin-1 names a byte apart")
        << QList<QByteArray>{"caf\xe8.jpg", "caf\xe9.jpg"} << QList<bool>{false, false};
    QTest::newRow("pair, Latin-1 left page")
        << QList<QByteArray>{"\xe9t\xe9-1-l.jpg", "\xe9t\xe9-1-r.jpg"} << QList<bool>{false, false};
}

// Every picture of the folder is listed; one whose name the program cannot
// open it by shows the unreadable tile with the reason.
void TestDocumentListing::oddNames()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QList<bool>, readable);
    // QTemporaryDir cannot remove what QDir does not list.
    const auto removeRaw = qScopeGuard([&] {
        // The guard exists before the first file is written and also runs when a check fails,
        // since QVERIFY leaves the function by returning. It unlinks by raw bytes, the same way
        // the files were made.
        for (const QByteArray &name : names)
            ::unlink((QFile::encodeName(m_folder) + name).constData());
    });
    for (const QByteArray &name : names)
        writeRawNamed(m_folder, name, Qt::darkGreen);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setDocumentFolder(m_folder);
    QVERIFY(pipelinerig::drain(thread));
    const QList<Event> rows = recorder.of("DocumentImage");
    // Pairs are flattened into single pages, so each name can be looked up by itself. Whether the
    // two pages of the last row came as one pair or as two rows is therefore not checked.
    QList<QPair<QString, QImage>> pages;
    for (const Event &row : rows) {
        pages.append({row.path(), row.image(0)});
        if (!row.args.value(3).toString().isEmpty())
            pages.append({row.args.value(3).toString(), row.image(2)});
    }
    // Together with the search for each name below, the equal count rules out pages that are
    // missing or listed twice.
    QCOMPARE(pages.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        // Listed with its stray bytes written out, so no two look alike.
        const QString listed = m_folder + fileNameText(names.at(i));
        // Found by name and not by position, because the order of such names is not the subject
        // here.
        const auto page = std::find_if(pages.begin(), pages.end(),
                                       [&](const QPair<QString, QImage> &p) { return p.first == listed; });
        // The name is reported in hex, as its bytes may not be printable text.
        QVERIFY2(page != pages.end(), names.at(i).toHex().constData());
        const QString reason = unreadableReason(page->second);
        if (readable.at(i)) {
            QVERIFY2(reason.isEmpty(), qPrintable(reason));
            // JPEG does not keep colours exactly, so the centre's green may be off by up to 15
            // from the 128 of dark green.
            QVERIFY(
                qAbs(page->second.pixelColor(page->second.width() / 2, page->second.height() / 2).green() -
                     QColor(Qt::darkGreen).green()) < 16);
        } else {
            // The tile has to blame the name; a reason that spoke only of a damaged picture would
            // mislead the user.
            QVERIFY2(reason.contains("name"), qPrintable(reason));
        }
    }
}

// A folder longer than the readers run ahead: every page once, in the
// folder's order, each with its own picture.
void TestDocumentListing::manyPagesInOrder()
{
    QStringList expected;
    for (int i = 0; i < 150; ++i) {
        const QString name = QString("p-%1.jpg").arg(i);
        // The hue is twice the page's number, from 0 to 298, so it stays below 360 and no two
        // pages share one.
        writePicture(m_folder + name, QColor::fromHsv(i * 2, 255, 200), QSize(160, 120));
        expected << name;
    }
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setDocumentFolder(m_folder);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(announced(recorder, m_folder), expected);
    const QList<Event> rows = recorder.of("DocumentImage");
    // Every seventh page is sampled at the centre of its 150 x 112 thumbnail. Neighbouring hues
    // differ by 2 and the tolerance is 4, so a picture belonging to a page well away from its own
    // is noticed.
    for (int i = 0; i < rows.size(); i += 7) {
        const QColor colour = rows.at(i).image(0).pixelColor(75, 56);
        QVERIFY2(qAbs(colour.hsvHue() - i * 2) <= 4,
                 qPrintable(QString("%1: %2").arg(i).arg(colour.hsvHue())));
    }
}

// clang-format off
void TestDocumentListing::compareNames_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("before");
    QTest::newRow("numeric second part") << "scan-2-l.jpg" << "scan-10-l.jpg" << true;
    QTest::newRow("left before right") << "scan-2-l.jpg" << "scan-2-r.jpg" << true;
    // The reverse of the row above: for a sort to work, only one of two different names may come
    // before the other.
    QTest::newRow("right after left") << "scan-2-r.jpg" << "scan-2-l.jpg" << false;
    // The text before the dash decides first, so the smaller number after b does not help it.
    QTest::newRow("first part first") << "b-1.jpg" << "a-9.jpg" << false;
    // The x is no number and is taken as 0, which puts it before 1.
    QTest::newRow("no number counts 0") << "s-x.jpg" << "s-1.jpg" << true;
    QTest::newRow("one part: as lists") << "x.jpg" << "y.jpg" << true;
    QTest::newRow("one part against two") << "scan.jpg" << "scan-1.jpg" << true;
    // Only a-3 and a-20 are compared, and 3 is less than 20; as text, 20 would come first.
    QTest::newRow("up to the first dot") << "a-3.b-1.jpg" << "a-20.jpg" << true;
}
// clang-format on

void TestDocumentListing::compareNames()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, before);
    // The files need not exist, because the names alone decide.
    QCOMPARE(compareImageFileNames(QFileInfo("/d/" + a), QFileInfo("/d/" + b)), before);
}

void TestDocumentListing::dateFolders_data()
{
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    // The expected name keeps its date folder, since only the photo folder's own path is cut off.
    // Neither yesterday's picture nor the one lying directly in the photo folder may appear.
    QTest::newRow("today's folder only")
        << true << QStringList{today + "/t.jpg", yesterday + "/y.jpg", "own.jpg"}
        << QStringList{today + "/t.jpg"};
    QTest::newRow("yesterday only: nothing")
        << true << QStringList{yesterday + "/y.jpg", "own.jpg"} << QStringList();
    QTest::newRow("off: the folder's own")
        << false << QStringList{today + "/t.jpg", "own.jpg"} << QStringList{"own.jpg"};
}

void TestDocumentListing::dateFolders()
{
    QFETCH(bool, byDate);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    // Set before the thread gets the folder, because the listing depends on it.
    g_createFolderByDate = byDate;
    for (const QString &name : files)
        writePicture(m_folder + name);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setDocumentFolder(m_folder);
    QVERIFY(pipelinerig::drain(thread));
    // Put back before the comparison, as a failing QCOMPARE returns at once and would leave the
    // switch on for the tests that follow.
    g_createFolderByDate = false;
    QCOMPARE(announced(recorder, m_folder), expected);
}

void TestDocumentListing::importedFilesGetFreeNames_data()
{
    QTest::addColumn<QStringList>("there");    // in the photo folder before, green
    QTest::addColumn<QStringList>("imported"); // from a folder outside, red; "missing.png" is not there
    QTest::addColumn<QStringList>("expected"); // announced

    // clang-format off
    QTest::newRow("one name three times") << QStringList{"doc.png"}
        << QStringList{"doc.png", "two.parts.jpg", "doc.png", "missing.png"}
        << QStringList{"doc1.png", "two.parts.jpg", "doc2.png", "outside/missing.png"};
    // Only the last dot starts the suffix, so the counter lands after 2026 and not after the first
    // 15.
    QTest::newRow("a date again") << QStringList{"scan 15.11.2026.jpg"} << QStringList{"scan 15.11.2026.jpg"}
                                  << QStringList{"scan 15.11.20261.jpg"};
    // The first copy finds the plain name taken and becomes draft1; the second finds both taken
    // and becomes draft2.
    QTest::newRow("a version twice again") << QStringList{"v1.2 draft.png"}
                                           << QStringList{"v1.2 draft.png", "v1.2 draft.png"}
                                           << QStringList{"v1.2 draft1.png", "v1.2 draft2.png"};
    // clang-format on
}

// Imported files are copied into the photo folder; a name taken there gets
// the counter after its whole name up to the suffix. A file that cannot be
// copied is listed where it is.
void TestDocumentListing::importedFilesGetFreeNames()
{
    QFETCH(QStringList, there);
    QFETCH(QStringList, imported);
    QFETCH(QStringList, expected);
    // Each row imports from a folder of its own, named after its tag. It lies beside the photo
    // folder and not in it, so the files have to be copied.
    const QString outside =
        m_folders.root() + "/import-" + QString(QTest::currentDataTag()).replace(' ', '-');
    for (const QString &name : there)
        writePicture(m_folder + name, Qt::green);
    QStringList files;
    for (const QString &name : imported) {
        if (name != "missing.png")
            writePicture(outside + "/" + name, Qt::red);
        // The missing file's path is handed over as well; only its creation is skipped.
        files << outside + "/" + name;
    }
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setDocumentImages(files);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(announced(recorder, m_folder).replaceInStrings(outside, "outside"), expected);
    // Checked both ways: the copy failure is logged when a file is missing and must not be logged
    // when all copies succeed.
    QCOMPARE(kvtest::logHas(QStringLiteral("拷贝失败:")), imported.contains("missing.png"));
    // The pictures there untouched (green), the copies red.
    const auto colourOf = [this](const QString &name) -> QString {
        // Ranges are used in place of exact colours because some of the files are JPEGs. Any other
        // colour is returned by its code, which then shows in the failure message.
        const QColor c = QImage(m_folder + name).pixelColor(1, 1);
        return c.green() > 100 && c.red() < 60 ? "green" : c.red() > 200 && c.green() < 60 ? "red" : c.name();
    };
    // An import that overwrote a file of the same name would turn it red.
    for (const QString &name : there)
        QCOMPARE(colourOf(name), QString("green"));
    for (const QString &name : expected) {
        if (!name.startsWith("outside/"))
            QCOMPARE(colourOf(name), QString("red"));
    }
}

void TestDocumentListing::capturesAsHandedOver()
{
    QImage left(20, 30, QImage::Format_RGB32), right(20, 30, QImage::Format_RGB32),
        single(30, 20, QImage::Format_RGB32);
    left.fill(Qt::red);
    right.fill(Qt::blue);
    single.fill(Qt::green);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // The files need not exist: the thumbnails are used as they come.
    thread.setCaptureImages({"/c/img1-l.jpg", "/c/img1-r.jpg", "/c/img2.jpg", "/c/img3-l.jpg"},
                            {left, right, single, left});
    QVERIFY(pipelinerig::drain(thread));
    // Paths and thumbnails correspond by position. The last path is a left page with no right page
    // after it, so it is announced alone.
    QCOMPARE(announced(recorder, QString()),
             (QStringList{"/c/img1-l.jpg + /c/img1-r.jpg", "/c/img2.jpg", "/c/img3-l.jpg"}));
    QCOMPARE(recorder.events.first().image(2).pixelColor(0, 0), QColor(Qt::blue));
}

// Two screens left one after the other (or a page that comes after its
// screen was left) while the listing is busy: every page is listed.
void TestDocumentListing::captureHandOversAddUp()
{
    // Enough pages to keep the listing busy while the two hand-overs below arrive.
    for (int i = 0; i < 100; ++i)
        writePicture(m_folder + QString("p-%1.png").arg(i), Qt::gray, QSize(400, 300));
    QImage page(20, 30, QImage::Format_RGB32);
    page.fill(Qt::red);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSemaphore listing;
    // The direct connection runs the lambda on the listing thread. A queued one would wait for
    // this thread's event loop, which does not turn while tryAcquire blocks.
    connect(
        &thread, &IImageTansformThread::sgDocumentImage, &thread, [&] { listing.release(); },
        Qt::DirectConnection);
    thread.setDocumentFolder(m_folder);
    QVERIFY(listing.tryAcquire(1, 15000));
    thread.setCaptureImages({"/c/a-l.jpg", "/c/a-r.jpg"}, {page, page});
    thread.setCaptureImages({"/c/b.jpg"}, {page});
    QVERIFY(pipelinerig::drain(thread));
    const QStringList listed = announced(recorder, QString());
    // Exactly once: the second hand-over may not replace the first, nor may either be listed
    // again.
    QCOMPARE(listed.count("/c/a-l.jpg + /c/a-r.jpg"), 1);
    QCOMPARE(listed.count("/c/b.jpg"), 1);
}

void TestDocumentListing::vanishedFolderLetsTheThreadEnd()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setDocumentFolder(m_folder + "gone/");
    // Nothing asks the thread to stop, so its run has to end by itself within 15 s even though the
    // folder was never made.
    QVERIFY(thread.wait(15000));
    QCOMPARE(recorder.events.size(), 0);
}

void TestDocumentListing::capturesRunDuringALongListing()
{
    for (int i = 0; i < 200; ++i)
        writePicture(m_folder + QString("p-%1.png").arg(i), Qt::gray, QSize(400, 300));
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSemaphore listing;
    connect(
        &thread, &IImageTansformThread::sgDocumentImage, &thread, [&] { listing.release(); },
        Qt::DirectConnection);
    thread.setDocumentFolder(m_folder);
    // Waits for the first page, so that the capture arrives after the listing has begun.
    QVERIFY(listing.tryAcquire(1, 15000));
    VisualizerData capture;
    capture.image = QImage(40, 30, QImage::Format_RGB32);
    capture.image.fill(Qt::red);
    capture.save = false;
    thread.addVisualizerData(capture);
    QVERIFY(pipelinerig::drain(thread));
    // The capture came out between the listed pages, not after all of them.
    const QStringList kinds = recorder.kinds();
    // The capture may break into the listing but must not cost it a page.
    QCOMPARE(kinds.count("DocumentImage"), 200);
    QVERIFY(kinds.indexOf("VisualizerImage") < kinds.lastIndexOf("DocumentImage"));
}

void TestDocumentListing::destructionStopsTheListing_data()
{
    // What is handed over while the listing runs, just before the thread is
    // destroyed; with folders by date the photo folder's sub-folders are
    // looked through before the listing.
    QTest::addColumn<bool>("byDate");
    // The text is both part of the row's tag and the value the test branches on, so the two have
    // to be changed together. The row for nothing matches no branch and hands nothing over.
    QTest::addColumn<QString>("pending");
    for (bool byDate : {false, true}) {
        const char *dates = byDate ? "by date" : "plain";
        for (const char *pending : {"nothing", "the folder again", "imported files", "captures"})
            QTest::newRow(qPrintable(QString("%1, %2").arg(dates, pending))) << byDate << QString(pending);
    }
}

// The thread's destructor returns whatever the listing still had to do: the
// window's close waits for it.
void TestDocumentListing::destructionStopsTheListing()
{
    QFETCH(bool, byDate);
    QFETCH(QString, pending);
    g_createFolderByDate = byDate;
    // With folders by date only today's folder is listed, so the pictures have to lie there for
    // the listing to reach its third page.
    const QString pictures = byDate ? m_folder + QDate::currentDate().toString("yyyy-MM-dd") + "/" : m_folder;
    for (int i = 0; i < 300; ++i)
        writePicture(pictures + QString("p-%1.png").arg(i), Qt::gray, QSize(400, 300));
    // Counted on the listing thread and read on this one, hence atomic.
    std::atomic<int> pages{0};
    QSemaphore started;
    QSemaphore destroyed;
    // Created on the heap so that another thread can delete it while this one watches the time.
    auto *thread = new IImageTansformThread(nullptr, nullptr);
    // From the third page on, the listing waits (on its own thread) until the
    // destructor has asked it to stop, so the destruction always meets a
    // listing in the middle and the hand-over below still pending.
    connect(
        thread, &IImageTansformThread::sgDocumentImage, thread,
        [&, thread] {
            // Equality releases the semaphore once only; later pages go straight on to the hold
            // below.
            if (++pages == 3)
                started.release();
            if (pages < 3)
                return;
            pipelinerig::holdUntilDestroying(thread);
        },
        Qt::DirectConnection);
    thread->setDocumentFolder(m_folder);
    QVERIFY(started.tryAcquire(1, 15000));
    if (pending == "the folder again")
        thread->setDocumentFolder(m_folder);
    else if (pending == "imported files")
        thread->setDocumentImages({pictures + "p-1.png"});
    else if (pending == "captures")
        thread->setCaptureImages({"/c/a.jpg"}, {QImage(8, 8, QImage::Format_RGB32)});
    // Deleted on a detached thread, because a destructor that hung here, or a join on it, would
    // block the test for good.
    std::thread([thread, &destroyed] {
        delete thread;
        destroyed.release();
    }).detach();
    // Ends the whole process and not just this test: returning would destroy the semaphores and
    // the counter while the two other threads still refer to them.
    if (!destroyed.tryAcquire(1, 60000))
        qFatal("the thread's destructor has not returned after 60 s: the loop never ends");
    g_createFolderByDate = false;
    // A destructor that let the listing run to its end would have counted all 300 pages.
    QVERIFY2(pages < 300, qPrintable(QString::number(pages)));
}

// Supplies main with an application object, which the thread's signals and the image classes run
// under. The moc include after it is needed because the Q_OBJECT class is defined in this source
// and not in a header.
QTEST_MAIN(TestDocumentListing)
#include "tst_documentlisting.moc"

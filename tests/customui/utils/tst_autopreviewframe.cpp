/*
 * Drives the preview frame with real files in a temporary folder. showImage() gets an image and a
 * path, isReady() turns true when the page is loaded or the wait for it is given up, and Save or
 * Rescan then hides the frame and sends sgSaveImage. Save passes on the image and path; Rescan
 * sends both empty, after deleting the file and giving its number back where it can. init() and
 * cleanup() make a new host and preview around each row, while the main window, the folder, the
 * naming globals and the stored counter live on between tests.
 */
#include <QtTest>

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <thread>

#include "apprig.h"
#include "customui/utils/iautopreviewframe.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "mainframe.h"
#include "screenshots.h"
#include "service/iconfigureservice.h"

// The auto-scan preview inside the program: a page announced before its file
// is complete, Save and Rescan, and the output counter a rescan gives back.
namespace {

// Final place of the preview in its host. The host of 880 x 660 leaves a margin of 40 pixels left
// and right and 30 above and below.
const QRect kTarget(40, 30, 800, 600);

// Top half red, bottom half blue: a page read before its end shows no blue.
QImage page(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = size.height() / 2; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, Qt::blue);
    }
    return image;
}

// Encodes in memory, so that a test can write the bytes to disk in pieces.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Opens the settings file anew, to see what was stored and not just the counter held in memory.
int storedCounter()
{
    QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
    return ini.value("file/current_num").toInt();
}

} // namespace

class TestAutoPreviewFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void latePageShownWhole_data();
    void latePageShownWhole();
    void opensFromTheSmallerRectangle();
    void portraitPageKeepsItsShape();
    void saveKeepsThePage();
    void saveWhileHiddenEmitsNothing();
    void rescanGivesTheNumberBack_data();
    void rescanGivesTheNumberBack();
    void rescanOfAnUndeletablePage();

private:
    QString writePage(const QString &name, const QSize &size);

    QTemporaryDir m_dir;
    QWidget *m_host = nullptr;
    // Created on m_host and deleted with it, so cleanup() deletes the host alone. The pointer is
    // valid only between init() and cleanup().
    IAutoPreviewFrame *m_preview = nullptr;
};

void TestAutoPreviewFrame::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(kvtest::mainFrame());
}

void TestAutoPreviewFrame::init()
{
    m_host = new QWidget;
    m_host->setStyleSheet("background:#556677;");
    m_host->resize(880, 660);
    m_preview = new IAutoPreviewFrame(kvtest::application(), kTarget, m_host);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestAutoPreviewFrame::cleanup()
{
    delete m_host;
    m_host = nullptr;
}

QString TestAutoPreviewFrame::writePage(const QString &name, const QSize &size)
{
    const QString path = m_dir.filePath(name);
    page(size).save(path);
    return path;
}

void TestAutoPreviewFrame::latePageShownWhole_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("jpg") << "jpg";
    QTest::newRow("png") << "png";
}

void TestAutoPreviewFrame::latePageShownWhole()
{
    QFETCH(QString, format);
    const QString path = m_dir.filePath("late." + format);
    const QByteArray bytes = encoded(page(QSize(800, 600)), format.toLatin1());
    QSignalSpy saved(m_preview, &IAutoPreviewFrame::sgSaveImage);
    // The file does not exist yet; the small image passed along must not be taken for the finished
    // page.
    m_preview->showImage(page(QSize(80, 60)), path);
    // The writer starts 300 ms later and stops half-way for a while.
    std::thread writer([path, bytes] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.left(bytes.size() / 2));
        // Without the flush the first half could stay in QFile's buffer, and the preview would
        // never meet a half-written file.
        file.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        file.write(bytes.mid(bytes.size() / 2));
    });
    QVERIFY(!m_preview->isReady());
    QVERIFY(!m_preview->saveButton()->isEnabled());
    // Lands between the two writes: the first half is due at 300 ms, the rest at 600 ms. A preview
    // that accepts a partial file would be ready by now.
    QTest::qWait(450);
    QVERIFY(!m_preview->isReady());
    // After the join the file is complete and closed, as the QFile ends with the thread's
    // function.
    writer.join();
    QTRY_VERIFY_WITH_TIMEOUT(m_preview->isReady(), kvtest::kConditionWaitMs);
    const QImage shown = m_preview->pictureLabel()->pixmap(Qt::ReturnByValue).toImage();
    // The full 800 x 600 shows that the picture comes from the file and not from the 80 x 60
    // image.
    QCOMPARE(shown.size(), QSize(800, 600));
    // Row 580 is near the end of the blue half, which starts at row 300, so it is blue only if the
    // whole file was read. The limits leave room for JPEG loss.
    QCOMPARE(shown.pixelColor(400, 580).blue() > 200 && shown.pixelColor(400, 580).red() < 60, true);
    QVERIFY(m_preview->rescanButton()->isEnabled());
    kvtest::screenshot(m_host, "autopreview-" + format);
    QVERIFY(saved.isEmpty());
}

void TestAutoPreviewFrame::opensFromTheSmallerRectangle()
{
    m_preview->showImage(QImage(), writePage("a.png", QSize(400, 300)));
    QVERIFY(m_preview->isVisible());
    // Checked right after the call, before the event loop can move it: the start is 50 pixels
    // smaller on each side, 700 x 500 at 90,80. It then grows to the target by itself.
    QCOMPARE(m_preview->geometry(), kTarget.adjusted(50, 50, -50, -50));
    QTRY_COMPARE_WITH_TIMEOUT(m_preview->geometry(), kTarget, kvtest::kConditionWaitMs);
}

void TestAutoPreviewFrame::portraitPageKeepsItsShape()
{
    m_preview->showImage(QImage(), writePage("portrait.png", QSize(300, 600)));
    QTRY_VERIFY(m_preview->isReady());
    // A 300 x 600 page just fits the height of 600 and keeps its size; stretched to the frame it
    // would be 800 x 600.
    QCOMPARE(m_preview->pictureLabel()->pixmap(Qt::ReturnByValue).size(), QSize(300, 600));
    QCOMPARE(m_preview->pictureLabel()->alignment(), Qt::AlignCenter);
    QTRY_COMPARE_WITH_TIMEOUT(m_preview->geometry(), kTarget, kvtest::kConditionWaitMs);
    kvtest::screenshot(m_host, "autopreview-portrait");
}

void TestAutoPreviewFrame::saveKeepsThePage()
{
    const QString path = writePage("keep.png", QSize(400, 300));
    const QImage image = page(QSize(40, 30));
    QSignalSpy saved(m_preview, &IAutoPreviewFrame::sgSaveImage);
    m_preview->showImage(image, path);
    QTRY_VERIFY(m_preview->isReady());
    QTest::mouseClick(m_preview->saveButton(), Qt::LeftButton);
    QVERIFY(m_preview->isHidden());
    QCOMPARE(saved.count(), 1);
    // The signal carries the 40 x 30 image given to showImage(), not the 400 x 300 page read from
    // the file.
    QCOMPARE(saved.at(0).at(0).value<QImage>(), image);
    QCOMPARE(saved.at(0).at(1).toString(), path);
    QVERIFY(QFile::exists(path));
}

void TestAutoPreviewFrame::saveWhileHiddenEmitsNothing()
{
    QSignalSpy saved(m_preview, &IAutoPreviewFrame::sgSaveImage);
    m_preview->slSave();
    QVERIFY(saved.isEmpty());
    m_preview->showImage(QImage(), writePage("b.png", QSize(40, 30)));
    QTRY_VERIFY(m_preview->isReady());
    m_preview->slSave();
    // The first save hid the frame, so this one must not send the page again.
    m_preview->slSave();
    QCOMPARE(saved.count(), 1);
}

void TestAutoPreviewFrame::rescanGivesTheNumberBack_data()
{
    QTest::addColumn<int>("increment");
    QTest::addColumn<bool>("laterName");
    QTest::newRow("by one") << 1 << false;
    QTest::newRow("by two") << 2 << false;
    // Another capture was named since: its number is not handed out twice.
    QTest::newRow("a later name handed out") << 1 << true;
}

void TestAutoPreviewFrame::rescanGivesTheNumberBack()
{
    QFETCH(int, increment);
    QFETCH(bool, laterName);
    g_photoPath = m_dir.path() + "/";
    g_createFolderByDate = false;
    g_fileName = "img";
    g_fileNumLength = 4;
    g_fileNumOffset = increment;
    // Sets a known start, as the counter is shared with the other tests. With the globals above,
    // number 6 gives img0006.
    IConfigureService::instance()->setFileCurrentNum(6);
    IImageTansformThread *thread = kvtest::mainFrame()->imageThread();
    const QString path = thread->nextOutputPath("png", QString(), false);
    QCOMPARE(path, m_dir.filePath("img0006.png"));
    page(QSize(400, 300)).save(path);
    if (laterName)
        thread->nextOutputPath("png", QString(), false);
    thread->releaseOutputPaths();
    // Naming the page moves the counter from 6 to 6 + increment, and the rescan takes it back to
    // 6. With a later name handed out it went 6, 7, 8 and has to stay at 8, or number 7 would be
    // used twice.
    const int expected = laterName ? 6 + 2 * increment : 6;
    QSignalSpy saved(m_preview, &IAutoPreviewFrame::sgSaveImage);
    m_preview->showImage(page(QSize(40, 30)), path);
    QTRY_VERIFY(m_preview->isReady());
    QTest::mouseClick(m_preview->rescanButton(), Qt::LeftButton);
    QVERIFY(m_preview->isHidden());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(g_fileCurrentNum, expected);
    // The number must be back in the settings file too, not only in memory.
    QCOMPARE(storedCounter(), expected);
    QCOMPARE(saved.count(), 1);
    // A null image with an empty path tells the receiver that the page was dropped.
    QVERIFY(saved.at(0).at(0).value<QImage>().isNull());
    QCOMPARE(saved.at(0).at(1).toString(), QString());
}

void TestAutoPreviewFrame::rescanOfAnUndeletablePage()
{
    g_fileNumOffset = 1;
    IConfigureService::instance()->setFileCurrentNum(8);
    // A folder stands in for a file that cannot be deleted.
    const QString path = m_dir.filePath("folder.png");
    QVERIFY(QDir().mkpath(path));
    QSignalSpy saved(m_preview, &IAutoPreviewFrame::sgSaveImage);
    m_preview->showImage(QImage(), path);
    // Nothing readable comes: the buttons still work after a short wait.
    QTRY_VERIFY_WITH_TIMEOUT(m_preview->isReady(), kvtest::kConditionWaitMs);
    QVERIFY(m_preview->pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
    m_preview->slRescanner();
    // The page is still there, so its number is not given back: a rescan that did so would leave
    // 7. The signal is sent all the same.
    QCOMPARE(g_fileCurrentNum, 8);
    QCOMPARE(storedCounter(), 8);
    QCOMPARE(saved.count(), 1);
}

KV_APP_TEST_MAIN(TestAutoPreviewFrame)
#include "tst_autopreviewframe.moc"

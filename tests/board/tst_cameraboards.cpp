/*
 * Runs the whole main window against a virtual camera and checks what the two camera screens show
 * and how the zoom keys act. One MainFrame is built in initTestCase and shared by all tests, and
 * init puts it back on the document page before each row. The live test opens a screen and
 * compares the last signalled frame with a grab of the board. The key tests set a known zoom on
 * the visualizer's board, send one key to the main window and read the scale back.
 */
#include <QKeyEvent>
#include <QLocale>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QtTest>

#include "board/iboard.h"
#include "board/ipixmapitem.h"
#include "board/viewscalefactor.h"
#include "camera/icamera.h"
#include "capture/kvcapturehooks.h"
#include "customui/docscan/idocscan.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "boardrig.h"
#include "mainframe.h"

namespace {
// A document camera, small and slow enough for a busy machine.
kvcap::VirtualDeviceConfig testCamera()
{
    // Starts from a ready-made webcam and replaces its modes, leaving the YUY2 list empty. At 10
    // frames a second the four frames the live test waits for take about 0.4 s once the stream
    // runs, far below its 20 s limit.
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x1a2b, 0x0301, L"Desk Camera");
    c.mjpgSizes = {{640, 480}, {1280, 720}, {1920, 1080}};
    c.yuy2Sizes.clear();
    c.frameRate = 10;
    c.scene = kvcap::SceneKind::Document;
    return c;
}

// Mean absolute difference of two images of one size, over all channels.
double meanDifference(const QImage &a, const QImage &b)
{
    // RGB32 lets a scan line be read as QRgb values whatever the source format was. Callers must
    // pass two images of equal, non-empty size, because the loops and the final division use the
    // first image's size for both.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += qAbs(qRed(p[col]) - qRed(q[col])) + qAbs(qGreen(p[col]) - qGreen(q[col])) +
                   qAbs(qBlue(p[col]) - qBlue(q[col]));
    }
    // Dividing by three channels per pixel keeps the result between 0 and 255: images that differ
    // by 6 in each channel give 6.0.
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

class TestCameraBoards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void liveFramesOnTheScreens_data();
    void liveFramesOnTheScreens();
    void zoomKeys_data();
    void zoomKeys();
    void germanKeys();

private:
    void showScreen(int page);
    IBoard *boardOf(int page) const;
    MainFrame *m_frame = nullptr;
};

void TestCameraBoards::initTestCase()
{
    g_scale = 1.0;
    // Other devices are removed first so that the test camera is the one in use, and it is
    // attached before the window is built so that it is there when the program starts up.
    kvcap::detachAllDevices();
    kvcap::attachDevice(testCamera());
    m_frame = new MainFrame(nullptr);
    m_frame->InitData();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void TestCameraBoards::cleanupTestCase()
{
    m_frame->close();
    // The window was made without a parent, so nothing else deletes it.
    delete m_frame;
}

void TestCameraBoards::init()
{
    // Leaving the camera screens here makes the later switch a real page change, even when the
    // previous row ended on the same screen.
    m_frame->switchMode(PageDocument, true);
    QCOMPARE(int(g_currentMode), int(PageDocument));
}

IBoard *TestCameraBoards::boardOf(int page) const
{
    // A page other than the visualizer gets the document scan board, the workspace page included.
    return page == PageVisualizer ? m_frame->visualizer()->board() : m_frame->docScan()->board();
}

void TestCameraBoards::showScreen(int page)
{
    m_frame->switchMode(page, true);
    // Page numbers double as indexes of the stacked layout. A failed comparison leaves only this
    // helper; the calling test is marked as failed but runs on.
    QCOMPARE(m_frame->stackedLayout()->currentIndex(), page);
}

void TestCameraBoards::liveFramesOnTheScreens_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("visualizer") << int(PageVisualizer);
    QTest::newRow("document scan") << int(PageDocScan);
}

// What the user sees is the camera's last frame scaled into the picture;
// leaving the screen closes the camera and clears the picture.
void TestCameraBoards::liveFramesOnTheScreens()
{
    QFETCH(int, page);
    // The spy is made before the screen opens, so the first frames are counted too.
    QSignalSpy frames(ICamera::instance(), &ICamera::sgPreviewImage);
    showScreen(page);
    IBoard *board = boardOf(page);
    auto *video = static_cast<IPixmapItem *>(board->videoItem());
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, 20000);
    QTRY_VERIFY(!video->image().isNull());

    // No event runs between the last frame and the grab.
    QTRY_VERIFY(frames.count() >= 4);
    // A wait added below this line could let a newer frame into the picture while last still holds
    // the older one, and the equality check would fail.
    const QImage last = frames.last().at(0).value<QImage>();
    const QImage shot = board->viewport()->grab().toImage();
    QCOMPARE(video->image(), last);
    // The picture's rectangle in viewport pixels. The comparison scales the whole frame into it,
    // so the picture has to fit the viewport without being cut off.
    const QRect shown =
        board->mapFromScene(board->videoRect()).boundingRect().intersected(board->viewport()->rect());
    QVERIFY(shown.width() > 100 && shown.height() > 100);
    const QImage expected = last.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = meanDifference(shot.copy(shown), expected);
    QVERIFY2(difference < 6.0, qPrintable(QString::number(difference)));
    QCOMPARE(board->videoFrameSize(), QSizeF(last.size()));
    boardrig::screenshot(m_frame, QString(QTest::currentDataTag()).replace(' ', '-') + "-live");

    // The picture and its size are checked straight after the switch, without waiting, so the
    // clearing has to happen inside switchMode.
    m_frame->switchMode(PageDocument, true);
    QVERIFY(video->image().isNull());
    QCOMPARE(board->videoFrameSize(), QSizeF(0, 0));
}

void TestCameraBoards::zoomKeys_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("expected");
    const int ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Zooming in multiplies by 1.1. Zooming out multiplies by 0.9, so 2.0 becomes 1.8; dividing by
    // 1.1 would give about 1.818.
    QTest::newRow("Ctrl+Alt+6") << int(PageVisualizer) << int(Qt::Key_6) << ctrlAlt << 1.0 << 1.1;
    QTest::newRow("Ctrl+Alt+=") << int(PageVisualizer) << int(Qt::Key_Equal) << ctrlAlt << 1.0 << 1.1;
    QTest::newRow("plus") << int(PageVisualizer) << int(Qt::Key_Plus) << 0 << 1.0 << 1.1;
    QTest::newRow("Ctrl+Alt+7") << int(PageVisualizer) << int(Qt::Key_7) << ctrlAlt << 2.0 << 1.8;
    QTest::newRow("Ctrl+Alt+-") << int(PageVisualizer) << int(Qt::Key_Minus) << ctrlAlt << 2.0 << 1.8;
    QTest::newRow("keypad minus") << int(PageVisualizer) << int(Qt::Key_Minus) << int(Qt::KeypadModifier)
                                  << 2.0 << 1.8;
    // One step down from 1.0 would be 0.9, but the zoom doesn't go below 1.0.
    QTest::newRow("minus, limited") << int(PageVisualizer) << int(Qt::Key_Minus) << 0 << 1.0 << 1.0;
    QTest::newRow("minus on the workspace") << int(PageDocument) << int(Qt::Key_Minus) << 0 << 2.0 << 2.0;
    QTest::newRow("plus on document scan") << int(PageDocScan) << int(Qt::Key_Plus) << 0 << 2.0 << 2.0;
    QTest::newRow("F10 is no zoom key") << int(PageVisualizer) << int(Qt::Key_F10) << 0 << 2.0 << 2.0;
    QTest::newRow("F9 is no zoom key") << int(PageVisualizer) << int(Qt::Key_F9) << 0 << 2.0 << 2.0;
}

// The program-wide zoom keys act on the visualizer's board only, centred on
// the picture.
void TestCameraBoards::zoomKeys()
{
    QFETCH(int, page);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(double, start);
    QFETCH(double, expected);
    // The visualizer's board is read even when another page is open, because those rows have to
    // show that its zoom stays put.
    IBoard *board = m_frame->visualizer()->board();
    // Shown first: the visualizer resets its view when its camera opens.
    if (page != PageDocument)
        showScreen(page);
    // The board outlives the rows, so its view is reset before the start zoom is applied;
    // otherwise the zoom of the previous row would count in.
    board->resetView();
    board->zoom(start, true);
    QTest::keyClick(m_frame, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY2(qAbs(viewScaleFactor(board) - expected) < 1e-9,
             qPrintable(QString::number(viewScaleFactor(board))));
}

// Run with LANG=de_DE.UTF-8: brace left and sharp s zoom out, Shift zooms in,
// Escape only resets.
void TestCameraBoards::germanKeys()
{
    if (QLocale::system().language() != QLocale::German)
        QSKIP("runs on a German system (LANG=de_DE.UTF-8)");
    IBoard *board = m_frame->visualizer()->board();
    showScreen(PageVisualizer);
    const struct
    {
        Qt::Key key;
        double start;
        double expected;
    } rows[] = {{Qt::Key_ssharp, 2.0, 1.8},
                {Qt::Key_BraceLeft, 2.0, 1.8},
                {Qt::Key_Shift, 1.0, 1.1},
                {Qt::Key_Escape, 2.0, 2.0},
                {Qt::Key_Minus, 2.0, 1.8}};
    // The keys share one run, so the first failing key ends the test and the ones after it are not
    // tried.
    for (const auto &row : rows) {
        board->resetView();
        board->zoom(row.start, true);
        QTest::keyClick(m_frame, row.key);
        QVERIFY2(qAbs(viewScaleFactor(board) - row.expected) < 1e-9,
                 qPrintable(QKeySequence(row.key).toString()));
    }
}

QTEST_MAIN(TestCameraBoards)
#include "tst_cameraboards.moc"

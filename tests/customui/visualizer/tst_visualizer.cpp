// The visualizer screen in the real main window on a real display, with the
// virtual document camera: annotations burnt into captures, every capture
// mode, time-lapse and screen videos read back by the FFmpeg libraries,
// unplugging and leaving during a time-lapse, the tools, full screen, and
// screenshots of the X screen with each tool open.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMutexLocker>
#include <QScreen>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include "apprig.h"
#include "board/iboard.h"
#include "board/islide.h"
#include "board/item/itextelement.h"
#include "board/path/ipencilpathelement.h"
#include "camera/icamera.h"
#include "camerarig.h"
#include "capture/kvcapturehooks.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/irecordvideoframe.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/iboardtoolbar.h"
#include "customui/visualizer/icaptureframe.h"
#include "customui/visualizer/icolorframe.h"
#include "customui/visualizer/icomparewidget.h"
#include "customui/visualizer/ieraseframe.h"
#include "customui/visualizer/imageitem.h"
#include "customui/visualizer/ifigureframe.h"
#include "customui/visualizer/imagnifierframe.h"
#include "customui/visualizer/ireadassistframe.h"
#include "customui/visualizer/iselectpreviewwidget.h"
#include "customui/visualizer/ispotlightwidget.h"
#include "customui/visualizer/ithicknessframe.h"
#include "customui/visualizer/itimelapseframe.h"
#include "customui/visualizer/itransparentframe.h"
#include "customui/visualizer/ivisualizer.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "customui/visualizer/ivisualizerpopupbar.h"
#include "customui/utils/itimerwidget.h"
#include "ffmpeg/iffmpegapi.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "mainframe.h"
#include "mediaprobe.h"
#include "modalwatch.h"
#include "msgboxanswer.h"
#include "screenrig.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"
#include "YDTranslate/itranslatewidget.h"
#include "testpaths.h"

using kvtest::onNextModal;

namespace {

// Drives one main window, shared by all the tests, by clicking its buttons, answering its dialogs
// and switching its pages, then checks widgets, signals, written files and decoded videos.
// initTestCase attaches the virtual camera and opens the visualizer page; init brings camera,
// tools, view and picture strip back to a known state before each test. A dialog may block the
// click that opens it, so its answer is registered with onNextModal before that click. Work done
// in other threads or by the camera is waited for with the QTRY macros, while direct effects of a
// click are checked on the next line.
const QSize kFrame(1600, 1200);
// The ink of the known-answer strokes: nowhere in the document scene.
const QColor kInk(0, 255, 0);

// No 1920 x 1080: the screen's first open falls back to 1600 x 1200.
kvcap::VirtualDeviceConfig documentCamera()
{
    // Each call passes the same name and number, so a test that unplugs the camera can attach one
    // with the same configuration again.
    return kvtest::screenDocumentCamera(L"Kestavon Visualizer Test", 0x0105);
}

// Tests against limits and not for equality, because smoothing and scaling blend a stroke's edge
// with the page. Pure ink (0, 255, 0) passes and so does (60, 220, 60); ink mixed half and half
// with white, about (128, 255, 128), fails on red and blue.
bool isInk(QRgb p)
{
    return qGreen(p) > 200 && qRed(p) < 90 && qBlue(p) < 90;
}

// Distance of p from the segment ab.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    // t is the place of p's projection along ab, held to 0..1 so that beyond an end the distance
    // is to that end point. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 130 / 100, cut to
    // 1, q is (10, 0) and the result is 5. a and b must differ, since the squared length of ab is
    // the divisor.
    const QPointF ab = b - a;
    const double t = qBound(0.0, QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 1.0);
    const QPointF q = a + ab * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Mean absolute difference in grey level, 0 for equal pictures and at most 255, taken from every
// second pixel of every second row.
double meanDifference(const QImage &a, const QImage &b)
{
    // Pictures of different size get a value far above 255, so a caller's upper limit fails
    // without a check of its own.
    if (a.size() != b.size())
        return 1e9;
    // RGB32 stores one QRgb per pixel, which is what lets the scan lines be read through QRgb
    // pointers below whatever format the pictures came in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); r += 2) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(r));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(r));
        for (int c = 0; c < x.width(); c += 2)
            sum += qAbs(qGray(p[c]) - qGray(q[c]));
    }
    // The divisor is the number of samples for even sides: 800 x 600 gives 300 x 400 = 120000. It
    // is a whole-number product, so both sides must be at least 2 pixels.
    return sum / ((x.height() / 2) * (x.width() / 2));
}

// Time-lapse frames the screen has taken in. The connection is queued behind
// the screen's own, so a frame counted here is already in the video.
class TakenFrames : public QObject
{
public:
    // Create it before the time-lapse starts, or the first frames are missed. It is the context
    // object of its connection, so the counting runs in the thread that made it, needs no lock,
    // and ends when the test's local object goes.
    explicit TakenFrames(IImageTansformThread *thread)
    {
        // The bool adds 1 for an empty path and 0 otherwise. A picture announced with a file path
        // is therefore not counted, which lets a test take a photo and still compare the number of
        // time-lapse frames.
        connect(thread, &IImageTansformThread::sgVisualizerImage, this,
                [this](const QImage &, const QString &path) { count += path.isEmpty(); });
    }
    int count = 0;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// test and each data row. A slot whose name ends in _data is no test of its own: it fills the
// table its namesake reads with QFETCH.
class TestVisualizer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openFallsBackWithoutToast();
    void resolutionListShowsTheRunningSize_data();
    void resolutionListShowsTheRunningSize();
    void annotationKnownAnswer_data();
    void annotationKnownAnswer();
    void clearKeepsLockedElements();
    void autoEdgingCorrectsTheSheet();
    void partialCaptureCutsTheZone();
    void screenCaptureAtWindowSize_data();
    void screenCaptureAtWindowSize();
    void continuousShotsWithResult();
    void clipboardHoldsTheScreen();
    void timelapseVideo();
    void screenRecording();
    void unplugDuringTimelapse();
    void leaveDuringTimelapseAndReturn();
    void toolsOnScreen();
    void popupsCloseAndResetTools();
    void fullScreenHidesAndRestores();
    void fourFlipsReturn();
    void translationPanelFromTheLeftBar();
    void unwritableFolderSaysWhereAndWhy();
    void continuousCaptureStopsAtFirstUnsavedPage();
    void timelapseIntoGoneFolderStopsAndTells();
    void screenRecordingIntoGoneFolderTells();

private:
    // Reached through m_frame on each call, so this and the two helpers below can be used only
    // after initTestCase has set the window.
    IVisualizer *screen() const { return m_frame->visualizer(); }
    IBoard *board() const { return screen()->board(); }
    IViewImglist *strip() const { return screen()->imgList(); }
    void waitForLiveFrames();
    void chooseCaptureMode(int mode);
    // One capture through the capture button; the path of the new file.
    QString capture();
    void shoot(const QString &name);
    // click() runs directly connected slots before it returns, so the effect can be checked on the
    // next line. It does nothing on a disabled button, and the id must be one the bar has, as the
    // pointer is not checked.
    void clickLeft(int id) { screen()->leftBar()->getButton(id)->click(); }
    void clickTool(int id) { screen()->boardToolBar()->getButton(id)->click(); }
    QString videoOf(const QStringList &paths) const;
    void drawStroke(QPoint a, QPoint b);

    // Set once in initTestCase and used by all the tests; closed in cleanupTestCase.
    MainFrame *m_frame = nullptr;
    // What attachDevice returned for the camera now plugged in. detachDevice needs it, so each new
    // attach must store its result here, or the next unplug names a device that is gone.
    std::wstring m_camera;
    // Folder for the screenshots, made in initTestCase.
    QString m_shots;
};

void TestVisualizer::initTestCase()
{
    // Qt must know the type by name before an IResult can travel through a queued connection or be
    // recorded by a signal spy.
    qRegisterMetaType<IResult>("IResult");
    // Clears the virtual devices first, so that the document camera is the one the screen finds.
    kvcap::detachAllDevices();
    m_camera = kvcap::attachDevice(documentCamera());
    m_shots = kvtest::testPath("KV_SCREENS_DIR");
    QDir().mkpath(m_shots);
    m_frame = kvtest::mainFrame();
    QVERIFY(m_frame);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // PNG loses nothing, so the colours of a stroke and the grey levels of a cut-out can be
    // checked in the file. leaveDuringTimelapseAndReturn also relies on the suffix.
    IConfigureService::instance()->setPhotoFormat("png");
    m_frame->switchMode(PageVisualizer, true);
    waitForLiveFrames();
}

// Runs before each test and each data row, and has to cope with whatever state a failed test left:
// a failing check returns at once and skips the rest of that test, its tidying included.
void TestVisualizer::init()
{
    // A test that stopped early may have left the camera unplugged.
    if (kvcap::attachedDevices().empty())
        m_camera = kvcap::attachDevice(documentCamera());
    // A test may have ended on the document page, where the camera is closed, so the page is
    // chosen again before the camera is opened.
    if (!ICamera::instance()->isOpened()) {
        m_frame->switchMode(PageVisualizer, true);
        screen()->openCamera();
    }
    // Tools and view are reset only after frames arrive, when the screen is enabled again.
    waitForLiveFrames();
    screen()->resetTools();
    board()->resetView();
    // An empty strip lets tests compare itemCount() with plain numbers, such as the 2 of
    // continuousShotsWithResult and the 0 of unwritableFolderSaysWhereAndWhy.
    strip()->clearItems(false);
}

void TestVisualizer::cleanup()
{
    // A dialog still open here would block input to the main window in the next test, so the
    // leftover is reported against the test that caused it.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestVisualizer::cleanupTestCase()
{
    m_frame->close();
}

// Waits in the order things come up: camera open, frames of the right size on the board, buttons
// usable. A failed QTRY macro returns from this helper only; the calling test is marked as failed
// but goes on with its next line.
void TestVisualizer::waitForLiveFrames()
{
    QTRY_VERIFY_WITH_TIMEOUT(ICamera::instance()->isOpened(), 15000);
    // An open camera does not prove that a picture has come through. The size check also shows
    // that no frame of an earlier resolution or of a boxed preview is still on the board.
    QTRY_COMPARE_WITH_TIMEOUT(board()->videoFrameSize(), QSizeF(kFrame), 20000);
    // The capture button rests after a screen capture, so the wait also covers a rest left over
    // from the test before.
    QTRY_VERIFY_WITH_TIMEOUT(
        screen()->isEnabled() && screen()->getButton(IVisualizer::TakePictures)->isEnabled(), 10000);
}

// Saves what the display shows and not what one widget paints, so dialogs, pop-ups and toasts
// lying over the window are in the picture.
void TestVisualizer::shoot(const QString &name)
{
    // Handles the paint events already waiting, then leaves the display a moment to show them;
    // without this the grab could hold the state before the last click.
    QCoreApplication::processEvents();
    QTest::qWait(50);
    // Window id 0 stands for the whole screen.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(m_shots).filePath(name + ".png");
    QVERIFY(shot.save(path));
    qInfo("screenshot %s", qPrintable(path));
}

// Opens the bar of capture modes, picks one and closes the bar again. The mode must be the id of a
// button on that bar, since the same number is then expected from captureMode().
void TestVisualizer::chooseCaptureMode(int mode)
{
    QAbstractButton *opener = screen()->getButton(IVisualizer::SeeMoreFeatures);
    // popupBar() is tested for null before it is asked whether it is visible. The opener toggles,
    // so a click while the bar is already open would close it.
    if (!screen()->popupBar() || !screen()->popupBar()->isVisible())
        opener->click();
    QVERIFY(screen()->popupBar()->isVisible());
    screen()->popupBar()->getButton(mode)->click();
    QCOMPARE(screen()->captureMode(), mode);
    opener->click();
    QVERIFY(!screen()->popupBar()->isVisible());
}

// Needs a mode in which one click adds one entry to the strip. Returns an empty string if that
// does not happen within 20 seconds, so callers check the path before they read the file.
QString TestVisualizer::capture()
{
    // Counted before the click, since the entry may be there by the time click() returns.
    const int before = strip()->itemCount();
    screen()->getButton(IVisualizer::TakePictures)->click();
    if (!QTest::qWaitFor([&] { return strip()->itemCount() == before + 1; }, 20000))
        return QString();
    QStringList paths;
    QList<QImage> images;
    strip()->lastFile(paths, images, true);
    // value(0) gives an empty string for an empty list, where an index would stop the program.
    return paths.value(0);
}

// Draws with the left button held from a to b, both in viewport coordinates; callers with screen
// positions map them first.
void TestVisualizer::drawStroke(QPoint a, QPoint b)
{
    QWidget *vp = board()->viewport();
    // The events are built by hand so that each move states the left button as held, which is how
    // a drag is told from mere hovering. They go straight to the viewport, wherever the real
    // pointer is.
    auto send = [vp](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, vp->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &event);
    };
    send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing keeps the steps from piling up rounding errors, and the last one
    // lands on b. For b - a = (120, 60) the first step is (6, 3) and the twentieth (120, 60).
    for (int i = 1; i <= 20; ++i)
        send(QEvent::MouseMove, a + (b - a) * i / 20, Qt::NoButton, Qt::LeftButton);
    // On release the left button is the one that changed and is no longer among those held, as Qt
    // reports it.
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

// The first path with a video suffix, or an empty string if the strip lists only pictures. The
// comparison heeds upper and lower case.
QString TestVisualizer::videoOf(const QStringList &paths) const
{
    for (const QString &path : paths) {
        if (path.endsWith(".mp4") || path.endsWith(".avi"))
            return path;
    }
    return QString();
}

// ---- opening ---------------------------------------------------------------------

// The camera offers no 1920 x 1080: the screen opens it at 1600 x 1200 and
// says nothing about it.
void TestVisualizer::openFallsBackWithoutToast()
{
    // Leaving for the document page closes the camera, so coming back goes through the whole
    // opening again and not just a change of page.
    m_frame->switchMode(PageDocument, true);
    QVERIFY(!ICamera::instance()->isOpened());
    // A toast left from earlier must not be taken for one raised by this opening.
    ITimeMsgBox::instance()->hide();
    m_frame->switchMode(PageVisualizer, true);
    waitForLiveFrames();
    {
        // The resolution is shared under this lock. The block lets go of it before the checks
        // below, which go through the screen's own code.
        QMutexLocker lock(&g_currentResolutionLock);
        QCOMPARE(g_currentResolution.size, kFrame);
    }
    QCOMPARE(board()->videoFrameSize(), QSizeF(kFrame));
    QVERIFY(!ITimeMsgBox::instance()->isVisible() || !ITimeMsgBox::instance()->text().contains("parameter"));
    QVERIFY(screen()->isEnabled());
    shoot("01-live");
}

// The title bar's list keeps the 16:9 sizes here. A document camera of both
// shapes opens at 1920 x 1080 among them; a camera with no 16:9 size shows
// the size it runs at instead of an empty box.
void TestVisualizer::resolutionListShowsTheRunningSize_data()
{
    QTest::addColumn<QList<QSize>>("offered"); // empty: the default virtual camera's
    QTest::addColumn<QSize>("running");
    QTest::addColumn<QStringList>("listed");
    // The expected texts come from getResolutionText, so the rows fix which sizes are listed and
    // in which order, not how a size is written.
    QTest::newRow("default virtual camera")
        << QList<QSize>() << QSize(1920, 1080)
        << QStringList{getResolutionText(QSize(1280, 720)), getResolutionText(QSize(1920, 1080)),
                       getResolutionText(QSize(3840, 2160))};
    QTest::newRow("no 16:9 size") << QList<QSize>{{640, 480}, {1600, 1200}} << QSize(1600, 1200)
                                  << QStringList{getResolutionText(QSize(1600, 1200))};
}

void TestVisualizer::resolutionListShowsTheRunningSize()
{
    QFETCH(QList<QSize>, offered);
    QFETCH(QSize, running);
    QFETCH(QStringList, listed);

    kvcap::VirtualDeviceConfig camera = documentCamera();
    // Only the list of sizes differs from the suite's camera. An empty "offered" keeps the default
    // scanner's list; otherwise the list is emptied and filled from the row.
    camera.mjpgSizes = kvcap::defaultScannerCamera().mjpgSizes;
    if (!offered.isEmpty()) {
        camera.mjpgSizes.clear();
        for (const QSize &size : offered)
            camera.mjpgSizes.push_back({size.width(), size.height()});
    }
    QVERIFY(kvcap::detachDevice(m_camera));
    // The unplugging is noticed some time after detachDevice returns. Attaching before that could
    // leave the old session in place, so either sign of the loss is awaited first.
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->isOpened() || !screen()->isEnabled(), 15000);
    m_camera = kvcap::attachDevice(camera);
    // The frame size on the board proves which resolution the new camera really runs at, apart
    // from what the list says.
    QTRY_COMPARE_WITH_TIMEOUT(board()->videoFrameSize(), QSizeF(running), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(screen()->isEnabled(), 10000);

    QComboBox *combo = m_frame->editTitle()->resolutionCombo();
    // The list may be filled after the first frame, so its length is waited for; the texts are
    // then compared in order.
    QTRY_COMPARE(combo->count(), listed.size());
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    QCOMPARE(texts, listed);
    QCOMPARE(combo->currentText(), getResolutionText(running));
    combo->showPopup();
    // The row's name becomes part of the file name with its blanks replaced: "default virtual
    // camera" gives "resolutions-default-virtual-camera".
    shoot(QStringLiteral("resolutions-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    combo->hidePopup();

    // Camera settings -> Resolution lists the same sizes.
    QStringList inSettings;
    QString chosen;
    // The dialog is read and closed inside this handler, while openCameraSettings() below is still
    // waiting for it. Results go into variables outside, because they are compared after that call
    // returns.
    onNextModal<ICameraSettingFrame>([&](ICameraSettingFrame *dialog) {
        QComboBox *list = dialog->resolutionCombo();
        // A missing combo box leaves the list empty, so the comparison below fails with a message
        // where a null pointer would end the run.
        for (int i = 0; list && i < list->count(); ++i)
            inSettings << list->itemText(i);
        chosen = list ? list->currentText() : QString();
        shoot(QStringLiteral("camera-settings-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        dialog->showDialog(false);
    });
    screen()->openCameraSettings();
    QCOMPARE(inSettings, listed);
    QCOMPARE(chosen, getResolutionText(running));

    // init attaches a camera only when none is attached. Without this swap the 1920 x 1080 camera
    // would stay, and each later wait for 1600 x 1200 frames would run out.
    QVERIFY(kvcap::detachDevice(m_camera));
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->isOpened() || !screen()->isEnabled(), 15000);
    m_camera = kvcap::attachDevice(documentCamera());
    waitForLiveFrames();
}

// ---- annotations ---------------------------------------------------------------

void TestVisualizer::annotationKnownAnswer_data()
{
    QTest::addColumn<int>("turn");
    QTest::newRow("upright") << 0;
    QTest::newRow("turned a quarter") << 90;
}

// A pencil stroke from view point A to B is in the file along the mapped
// segment and nowhere else; turned, the file is turned with the view.
void TestVisualizer::annotationKnownAnswer()
{
    QFETCH(int, turn);
    IConfigureService *config = IConfigureService::instance();
    // Colour, thickness and opacity are set before the pencil is picked, so the stroke has known
    // values to look for in the file.
    config->setPencilColor(kInk);
    config->setPencilThickness(10);
    config->setPencilTransparent(100);
    // Turned before the picture's place on the screen is read, since a quarter turn changes that
    // rectangle.
    if (turn)
        board()->rotateView(turn);
    // The annotation tool bar takes the place of the left bar, hence the two opposite checks.
    clickLeft(IVisualizerLeftbar::Annotations);
    QVERIFY(screen()->boardToolBar()->isVisible());
    QVERIFY(!screen()->leftBar()->isVisible());
    clickTool(IBoardToolBar::Pencil);

    const QRect video = board()->videoScreenRect().toRect();
    QWidget *vp = board()->viewport();
    // The points are fractions of the shown picture, so they fall inside it at any window size.
    // For a picture of 1000 x 750 they lie at (200, 187) and (600, 500) from its corner. The line
    // is on no axis of symmetry, so a mirrored or wrongly turned file would have its ink
    // elsewhere.
    const QPoint a = vp->mapFromGlobal(video.topLeft() + QPoint(video.width() / 5, video.height() / 4));
    const QPoint b =
        vp->mapFromGlobal(video.topLeft() + QPoint(video.width() * 3 / 5, video.height() * 2 / 3));
    drawStroke(a, b);
    shoot(turn ? "02-stroke-turned" : "02-stroke");

    const QString path = capture();
    QVERIFY(!path.isEmpty());
    const QImage file(path);
    // A quarter turn swaps the sides: 1600 x 1200 becomes 1200 x 1600.
    QCOMPARE(file.size(), turn ? kFrame.transposed() : kFrame);

    // What the screen shows is the file, scaled: map the view points so.
    const double scale = double(file.width()) / video.width();
    // Viewport point to screen point, less the picture's corner, times the scale. With an 800 wide
    // picture and a 1600 wide file the scale is 2, and a point 100 right of and 50 below the
    // corner is (200, 100) in the file. One scale serves both directions because the picture keeps
    // its shape.
    auto toFile = [&](QPoint viewPoint) {
        return QPointF(vp->mapToGlobal(viewPoint) - video.topLeft()) * scale;
    };
    const QPointF fa = toFile(a), fb = toFile(b);
    int along = 0, samples = 0;
    // Looks at 97 points from 2 to 98 percent of the way, leaving out the ends, where the cap of
    // the stroke may fall short.
    for (int i = 2; i < 99; ++i) {
        const QPointF p = fa + (fb - fa) * (i / 100.0);
        ++samples;
        along += isInk(file.pixel(p.toPoint()));
    }
    // Two misses are allowed for rounding at the edge of a blended pixel, so 95 of the 97 points
    // must be ink.
    QVERIFY2(along >= samples - 2, qPrintable(QString("%1 of %2").arg(along).arg(samples)));
    // The other half of the proof: ink away from the line would mean a shifted or doubled stroke.
    // At a scale of 2 a pixel counts as stray when it lies more than 24 file pixels from the
    // segment. Every second pixel each way is enough for a stroke this thick.
    int stray = 0;
    for (int y = 0; y < file.height(); y += 2) {
        for (int x = 0; x < file.width(); x += 2) {
            if (isInk(file.pixel(x, y)) && segmentDistance(QPointF(x, y), fa, fb) > 10 * scale + 4)
                ++stray;
        }
    }
    QCOMPARE(stray, 0);
    clickTool(IBoardToolBar::Back);
}

void TestVisualizer::clearKeepsLockedElements()
{
    // Puts three things on the slide, a pencil stroke, a loose text and a locked text, and expects
    // Clear to leave just the last.
    clickLeft(IVisualizerLeftbar::Annotations);
    clickTool(IBoardToolBar::Pencil);
    const QRect video = board()->videoScreenRect().toRect();
    QWidget *vp = board()->viewport();
    drawStroke(vp->mapFromGlobal(video.center()), vp->mapFromGlobal(video.center() + QPoint(120, 60)));
    ISlide *slide = board()->currentSlide();
    auto *loose = new ITextElement("loose");
    // A QPointer turns null when its object is destroyed, which is how the test sees that the
    // element was deleted and not merely taken off the slide.
    QPointer<ITextElement> looseAlive(loose);
    auto *locked = new ITextElement("locked");
    locked->setLocked(true);
    slide->addElement(loose, false);
    slide->addElement(locked, false);
    // Counts the elements for which the predicate holds, reading the list anew on each call, so
    // the same lambda serves before and after the clear.
    auto count = [slide](auto predicate) {
        int n = 0;
        for (IElement *e : slide->elements())
            n += predicate(e);
        return n;
    };
    // The texts are on the same slide, so strokes are told apart by their type at run time. A
    // count of exactly 1 also shows that no stroke of an earlier test is left.
    auto isStroke = [](IElement *e) { return dynamic_cast<IPencilPathElement *>(e) != nullptr; };
    QCOMPARE(count(isStroke), 1);
    clickTool(IBoardToolBar::Clear);
    QCOMPARE(count(isStroke), 0);
    // The clear frees what it removes.
    QVERIFY(!slide->elements().contains(loose));
    // The pointer itself is stale by now; the check before this one only compared its address and
    // did not follow it.
    QVERIFY(looseAlive.isNull());
    QVERIFY(slide->elements().contains(locked));
    // The test made this element and deletes it, after taking it off the slide so that the slide
    // keeps no pointer to a deleted object. Left there, it would be burnt into the captures of
    // later tests.
    locked->setLocked(false);
    slide->removeElement(locked, true);
    delete locked;
}

// ---- capture modes ---------------------------------------------------------------

// On the document scene the auto-edged capture is the corrected sheet.
void TestVisualizer::autoEdgingCorrectsTheSheet()
{
    clickLeft(IVisualizerLeftbar::AutoEdging);
    QVERIFY(screen()->leftBar()->isButtonChecked(IVisualizerLeftbar::AutoEdging));
    // Borders are found on live frames, so the list is empty for a while after the tool is
    // switched on.
    QTRY_VERIFY_WITH_TIMEOUT(!ICamera::instance()->docBorders().isEmpty(), 15000);
    const QList<AutoEdgeData> borders = ICamera::instance()->docBorders();
    QVERIFY(!borders.isEmpty());
    const QString path = capture();
    QVERIFY(!path.isEmpty());
    const QImage file(path);
    // The true corners are worked out by the code that describes the scene. The lines below use
    // them as top left, top right and bottom left at 0, 1 and 3.
    const auto truth =
        kvscene::centredCorners(cv::Size(kFrame.width(), kFrame.height()), cv::Size2d(210, 297), 0.75, 4.0);
    // The border the capture was corrected to lies on the sheet's corners.
    const QPolygonF found = borders.first().corners;
    QCOMPARE(found.size(), 4);
    // Each true corner is compared with the nearest found one, so the order in which the border
    // lists its corners does not matter. The limit is 12 pixels in a frame of 1600 x 1200.
    for (const cv::Point2d &corner : truth) {
        double nearest = 1e9;
        for (const QPointF &p : found)
            nearest = qMin(nearest, std::hypot(p.x() - corner.x, p.y() - corner.y));
        QVERIFY2(nearest <= 12,
                 qPrintable(QString("corner (%1, %2) off by %3").arg(corner.x).arg(corner.y).arg(nearest)));
    }
    // The file is the sheet, upright, at its size in the frame.
    const double top = cv::norm(truth[1] - truth[0]);
    const double left = cv::norm(truth[3] - truth[0]);
    // Width is held against the top edge and height against the left edge, each within 2 percent:
    // for an edge of 600 pixels, 588 to 612 pass.
    QVERIFY2(qAbs(file.width() - top) <= 0.02 * top && qAbs(file.height() - left) <= 0.02 * left,
             qPrintable(
                 QString("%1 x %2, truth %3 x %4").arg(file.width()).arg(file.height()).arg(top).arg(left)));
    // 210 / 297 is about 0.707. A sheet lying on its side would give about 1.414, so this also
    // fixes which way up it is.
    QVERIFY(qAbs(double(file.width()) / file.height() - 210.0 / 297.0) < 0.01);
    clickLeft(IVisualizerLeftbar::AutoEdging);
}

// The zone chosen on the partial-capture frame, and only that, is written.
void TestVisualizer::partialCaptureCutsTheZone()
{
    // The picture is frozen so that the reference taken here and the capture made later show the
    // same frame; live frames would differ between the two.
    clickLeft(IVisualizerLeftbar::Freeze);
    QTest::qWait(300);
    const QImage frozen = ICamera::instance()->captureImage(false);
    QCOMPARE(frozen.size(), kFrame);
    chooseCaptureMode(IVisualizerPopupbar::PartialCapture);
    // In this mode the click opens the frame for choosing a zone; the file is written after the
    // Select button further down.
    screen()->getButton(IVisualizer::TakePictures)->click();
    ICaptureFrame *frame = screen()->captureFrame();
    QVERIFY(frame && frame->isVisible());
    // Title bar and left bar are locked while a zone is being chosen and must be free again
    // afterwards.
    QVERIFY(!m_frame->editTitle()->isEnabled());
    QVERIFY(!screen()->leftBar()->isEnabled());
    QCOMPARE(frame->zoneRect().size(), QSize(800, 600));
    shoot("03-partial-capture");

    const QRect zone = frame->zoneRect();
    const QRect video = board()->videoScreenRect().toRect();
    const double scale = double(kFrame.width()) / video.width();
    // Both corners are taken in screen coordinates, as the capture frame and the video do not
    // share an origin.
    const QPoint offset = frame->mapToGlobal(zone.topLeft()) - video.topLeft();
    // The zone in frame pixels, cut down to whole numbers. With the video shown 1200 wide the
    // scale is 1.333, so an offset of 200 becomes 266 and the width of 800 becomes 1066. The size
    // check below allows 2 pixels for rounding done another way.
    const QRect expected(int(offset.x() * scale), int(offset.y() * scale), int(zone.width() * scale),
                         int(zone.height() * scale));
    const int before = strip()->itemCount();
    frame->button(ICaptureFrame::SelectId)->click();
    QTRY_COMPARE_WITH_TIMEOUT(strip()->itemCount(), before + 1, 20000);
    QVERIFY(!frame->isVisible());
    QVERIFY(m_frame->editTitle()->isEnabled());
    QStringList paths;
    QList<QImage> images;
    strip()->lastFile(paths, images, true);
    const QImage file(paths.value(0));
    QVERIFY2(qAbs(file.width() - expected.width()) <= 2 && qAbs(file.height() - expected.height()) <= 2,
             qPrintable(QString("%1 x %2").arg(file.width()).arg(file.height())));
    // The reference is cut at the expected corner but with the file's own size, because
    // meanDifference rejects pictures of unequal size. Up to 4 grey levels are allowed, which
    // covers a pixel's shift at the edges.
    QVERIFY(meanDifference(file, frozen.copy(QRect(expected.topLeft(), file.size()))) < 4.0);
    // A second click thaws the picture.
    clickLeft(IVisualizerLeftbar::Freeze);
}

void TestVisualizer::screenCaptureAtWindowSize_data()
{
    QTest::addColumn<QString>("format");
    // One row per format, named after it, so a failure says which format broke.
    for (const char *format : {"jpg", "png", "tiff", "bmp"})
        QTest::newRow(format) << format;
}

// In every photo format the settings offer.
void TestVisualizer::screenCaptureAtWindowSize()
{
    QFETCH(QString, format);
    const QString formatBefore = g_photoFormat;
    g_photoFormat = format;
    // Restores the format however the test ends, since a failing check returns from the middle of
    // the function. It is set up before the first step that can fail.
    const auto restore = qScopeGuard([&] { g_photoFormat = formatBefore; });
    chooseCaptureMode(IVisualizerPopupbar::ScreenCapture);
    const QString path = capture();
    // The capture buttons rest a second: looked at before the file is read.
    const bool resting = !screen()->getButton(IVisualizer::TakePictures)->isEnabled();
    QVERIFY(!path.isEmpty());
    QVERIFY(path.endsWith("." + format));
    // Read by OpenCV's decoders: Qt has no TIFF reader here.
    const cv::Mat file = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    // This mode takes the whole main window with its title bar, unlike the clipboard mode, which
    // holds the visualizer screen alone.
    QCOMPARE(QSize(file.cols, file.rows), m_frame->size());
    shoot("screen-capture-" + format);
    QVERIFY(resting);
    // A click on a resting button would do nothing, so the row ends only when the button can be
    // used again.
    QTRY_VERIFY(screen()->getButton(IVisualizer::TakePictures)->isEnabled());
}

void TestVisualizer::continuousShotsWithResult()
{
    chooseCaptureMode(IVisualizerPopupbar::ContinuousCapture);
    // Registered before the click, as the settings dialog opens first. The 2 is the number of
    // pictures, which the strip must hold at the end.
    kvtest::answerContinuousSettings(2, 1);
    QString result;
    // The second dialog of the run, shown once the pictures are taken. It is accepted here, or it
    // would stay open and hold up the test.
    onNextModal<IContinuousCameraFrame>([this, &result](IContinuousCameraFrame *dialog) {
        result = "shown";
        shoot("18-continuous-result");
        dialog->accept();
    });
    screen()->getButton(IVisualizer::TakePictures)->click();
    // Either state is right: the run may still be going, or the first picture may already be in.
    QVERIFY(strip()->isContinuousShooting() || strip()->itemCount() > 0);
    QVERIFY(screen()->getButton(IVisualizer::Stop)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!result.isEmpty(), 30000);
    QCOMPARE(strip()->itemCount(), 2);
    QVERIFY(!screen()->getButton(IVisualizer::Stop)->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::TakePictures)->isVisible());
}

void TestVisualizer::clipboardHoldsTheScreen()
{
    chooseCaptureMode(IVisualizerPopupbar::CaptureToClipboard);
    QString text;
    // The box opens and is answered during the click, so its text can be compared directly after.
    kvtest::answerNextMessageBox("Ok", &text);
    screen()->getButton(IVisualizer::TakePictures)->click();
    QCOMPARE(text, QString("Successfully!"));
    const QImage held = QApplication::clipboard()->image();
    QCOMPARE(held.size(), screen()->size());
    QVERIFY(screen()->getButton(IVisualizer::TakePictures)->isEnabled());
}

// ---- timed modes ------------------------------------------------------------------

void TestVisualizer::timelapseVideo()
{
    TakenFrames frames(m_frame->imageThread());
    // Starts without the dialog that asks for the interval; toolsOnScreen covers that dialog.
    screen()->startTimelapse(1);
    QVERIFY(strip()->isTimelapsing());
    // Turning the picture or choosing another resolution would change the frame size, and one
    // video has one size, so these controls are locked until the time-lapse ends.
    QVERIFY(!screen()->getButton(IVisualizer::MoreSettings)->isEnabled());
    QVERIFY(!screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Rotate));
    QVERIFY(!m_frame->editTitle()->resolutionCombo()->isEnabled());
    QVERIFY(screen()->getButton(IVisualizer::Stop)->isVisible());
    QVERIFY(!screen()->getButton(IVisualizer::TakePictures)->isVisible());
    shoot("04-timelapse");
    QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 2, 20000);
    bool shown = false;
    // Stopping shows a result dialog; its handler has to be in place before the Stop click below.
    onNextModal<IRecordVideoFrame>([&shown](IRecordVideoFrame *dialog) {
        shown = true;
        dialog->accept();
    });
    screen()->getButton(IVisualizer::Stop)->click();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 20000);
    QVERIFY(screen()->getButton(IVisualizer::MoreSettings)->isEnabled());
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Rotate));
    QVERIFY(m_frame->editTitle()->resolutionCombo()->isEnabled());

    const QString video = videoOf(strip()->filePaths(false, false));
    QVERIFY(!video.isEmpty());
    const kvtest::ProbedFile probe = kvtest::probeMedia(video);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QVERIFY(probe.video());
    QCOMPARE(probe.video()->codec, QString("h264"));
    QCOMPARE(QSize(probe.video()->width, probe.video()->height), kFrame);
    // As many pictures in the file as the screen took in: none lost at the stop, none written
    // twice.
    QCOMPARE(probe.video()->decoded, frames.count);
    QVERIFY(probe.video()->decoded >= 2);
    // Each time-lapse frame lasts a thirtieth of a second in the video, whatever the interval
    // between the shots: 3 frames make 0.1 seconds.
    QVERIFY(qAbs(probe.duration - probe.video()->decoded / 30.0) < 0.05);
}

void TestVisualizer::screenRecording()
{
    bool shown = false;
    // A recording of about two seconds: its length is checked against the
    // time between the clicks as measured here, since a busy machine
    // stretches both the start and the stop.
    QElapsedTimer clock;
    clock.start();
    screen()->getButton(IVisualizer::ScreenRecording)->click();
    // Read after the click returns, so the time spent on starting counts for the outer span only.
    const qint64 started = clock.elapsed();
    QVERIFY(strip()->isRecording());
    QVERIFY(screen()->isEnabled());
    QTest::qWait(2000);
    onNextModal<IRecordVideoFrame>([&shown](IRecordVideoFrame *dialog) {
        shown = true;
        dialog->accept();
    });
    const qint64 stopping = clock.elapsed();
    screen()->getButton(IVisualizer::Stop)->click();
    const qint64 stopped = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(shown, 30000);
    const QString video = videoOf(strip()->filePaths(false, false));
    QVERIFY(!video.isEmpty());
    const kvtest::ProbedFile probe = kvtest::probeMedia(video);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QVERIFY(probe.video());
    // The inner span is the time surely recorded, the outer one runs from before the first click
    // to after the last. With readings of 300, 2300 and 2600 ms they are 2.0 and 2.6 seconds, and
    // a file of more than 1.4 and less than 3.6 seconds passes.
    const double inner = (stopping - started) / 1000.0, outer = stopped / 1000.0;
    QVERIFY2(
        probe.duration > 0.7 * inner && probe.duration < outer + 1.0,
        qPrintable(
            QString("%1 s of file for %2 .. %3 s of recording").arg(probe.duration).arg(inner).arg(outer)));
    // The window without its side edges and its title bar, to even sizes.
    const QSize area = m_frame->size() - QSize(130, 40);
    // Rounding to an even size moves a side by one pixel at most: an area 1271 wide may give a
    // video 1270 or 1272 wide.
    QVERIFY2(qAbs(probe.video()->width - area.width()) <= 1 &&
                 qAbs(probe.video()->height - area.height()) <= 1,
             qPrintable(QString("%1 x %2").arg(probe.video()->width).arg(probe.video()->height)));
}

// Unplugged during a time-lapse: the mode stops, the video is finished and
// plays, the buttons come back, and the camera opens again once it returns.
void TestVisualizer::unplugDuringTimelapse()
{
    TakenFrames frames(m_frame->imageThread());
    screen()->startTimelapse(1);
    // At least one frame must be in before the camera goes, or there would be no video to finish.
    QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 1, 20000);
    bool shown = false;
    // The loss of the camera ends the mode with the same result dialog as a click on Stop, so its
    // handler is registered before the unplugging.
    onNextModal<IRecordVideoFrame>([&shown](IRecordVideoFrame *dialog) {
        shown = true;
        dialog->accept();
    });
    QVERIFY(kvcap::detachDevice(m_camera));
    QTRY_VERIFY_WITH_TIMEOUT(!strip()->isTimelapsing(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(shown, 20000);
    QVERIFY(screen()->getButton(IVisualizer::TakePictures)->isVisible());
    QVERIFY(!screen()->getButton(IVisualizer::Stop)->isVisible());
    // The screen itself is off until a camera opens; the tool is unlocked.
    QVERIFY(screen()->leftBar()->getButton(IVisualizerLeftbar::Rotate)->isEnabledTo(screen()));
    // Waited for before the camera returns, so that the reopening at the end starts from a screen
    // that really went off.
    QTRY_VERIFY_WITH_TIMEOUT(!screen()->isEnabled(), 10000);
    const QString video = videoOf(strip()->filePaths(false, false));
    QVERIFY(!video.isEmpty());
    const kvtest::ProbedFile probe = kvtest::probeMedia(video);
    QVERIFY2(probe.ok, qPrintable(probe.error));
    QVERIFY(probe.video());
    // On failure the message tells an empty file from one with packets that do not decode.
    QVERIFY2(probe.video()->decoded >= 1, qPrintable(QString("%1: %2 packets, %3 decoded, %4 x %5, %6 bytes")
                                                         .arg(video)
                                                         .arg(probe.video()->packets)
                                                         .arg(probe.video()->decoded)
                                                         .arg(probe.video()->width)
                                                         .arg(probe.video()->height)
                                                         .arg(QFileInfo(video).size())));

    // No call to open the camera follows: the screen has to find it and open it by itself.
    m_camera = kvcap::attachDevice(documentCamera());
    waitForLiveFrames();
}

// Leaving during a time-lapse and coming back finds the screen idle, and the
// workspace was handed the pictures but not the video.
void TestVisualizer::leaveDuringTimelapseAndReturn()
{
    // Taken before the time-lapse, so the workspace has one picture to receive and the list below
    // is not empty for want of any.
    const QString picture = capture();
    QVERIFY(!picture.isEmpty());
    TakenFrames frames(m_frame->imageThread());
    screen()->startTimelapse(1);
    QTRY_VERIFY_WITH_TIMEOUT(frames.count >= 1, 20000);
    // Declared before scope and so destroyed after it: by then the connection that writes to this
    // list has ended.
    QStringList listed;
    // The connection ends with this test: later announcements must not reach
    // a list that is gone.
    QObject scope;
    connect(m_frame->imageThread(), &IImageTansformThread::sgDocumentImage, &scope,
            [&listed](const QImage &, const QString &path) { listed << path; });

    m_frame->switchMode(PageDocument, true);
    QVERIFY(!strip()->isTimelapsing());
    QTRY_VERIFY_WITH_TIMEOUT(!listed.isEmpty(), 15000);
    // A video would be announced after the picture, if at all; the pause gives it time to show up
    // before the count is taken.
    QTest::qWait(500);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(QFileInfo(listed.first()).suffix(), QString("png"));
    // Leaving the page ends the time-lapse without the result dialog that Stop would bring.
    QVERIFY(!QApplication::activeModalWidget());

    m_frame->switchMode(PageVisualizer, true);
    waitForLiveFrames();
    // The idle set of buttons is back, both shown and usable, and those of a running mode are
    // hidden.
    for (int id : {IVisualizer::TakePictures, IVisualizer::SeeMoreFeatures, IVisualizer::Timelapse,
                   IVisualizer::ScreenRecording})
        QVERIFY(screen()->getButton(id)->isVisible() && screen()->getButton(id)->isEnabled());
    for (int id : {IVisualizer::Stop, IVisualizer::Pause, IVisualizer::Resume})
        QVERIFY(!screen()->getButton(id)->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::MoreSettings)->isEnabled());
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Rotate));
    QVERIFY(m_frame->editTitle()->resolutionCombo()->isEnabled());
}

// ---- tools --------------------------------------------------------------------------

void TestVisualizer::toolsOnScreen()
{
    clickLeft(IVisualizerLeftbar::Annotations);
    clickTool(IBoardToolBar::Graphics);
    QVERIFY(screen()->figureFrame()->isVisible());
    // 11 is the board's mode while the figure tool is chosen; resetting the tools brings it back
    // to 1, as popupsCloseAndResetTools checks.
    QCOMPARE(board()->mode(), 11);
    shoot("05-annotation-figures");
    // Each click closes the pop-up of the one before. The eraser comes last, so afterwards its
    // frame is open and the figure frame is not.
    for (int id : {IBoardToolBar::Color, IBoardToolBar::Thickness, IBoardToolBar::Transparency,
                   IBoardToolBar::Eraser}) {
        clickTool(id);
        shoot(QString("06-annotation-popup-%1").arg(id));
    }
    QVERIFY(screen()->eraseFrame()->isVisible());
    QVERIFY(!screen()->figureFrame()->isVisible());
    clickTool(IBoardToolBar::Back);

    screen()->getButton(IVisualizer::SeeMoreFeatures)->click();
    QVERIFY(screen()->popupBar()->isVisible());
    const QPoint opener = screen()->mapFromGlobal(screen()->getButtonPos(IVisualizer::SeeMoreFeatures));
    // The bar stands directly on top of its opener. QRect::bottom() is the last row inside, hence
    // the 1: a bar at y 500, 100 high, has its bottom at 599 and the button begins at 600.
    QCOMPARE(screen()->popupBar()->geometry().bottom() + 1, opener.y());
    shoot("07-capture-modes");
    screen()->getButton(IVisualizer::SeeMoreFeatures)->click();

    clickLeft(IVisualizerLeftbar::Spotlight);
    QVERIFY(screen()->spotlight()->isVisible());
    QVERIFY(!screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::ReadingAid));
    shoot("08-spotlight");
    // Closing the spotlight by its own button, not through the left bar, must release the reading
    // aid as well.
    screen()->spotlight()->closeButton()->click();
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::ReadingAid));

    // Three clicks go round the modes 1, 2 and 0. The button stays checked through the first two,
    // and the spotlight is locked until the third.
    clickLeft(IVisualizerLeftbar::ReadingAid);
    QCOMPARE(screen()->readAssist()->mode(), 1);
    QVERIFY(!screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Spotlight));
    shoot("09-reading-line");
    clickLeft(IVisualizerLeftbar::ReadingAid);
    QCOMPARE(screen()->readAssist()->mode(), 2);
    QVERIFY(screen()->leftBar()->isButtonChecked(IVisualizerLeftbar::ReadingAid));
    shoot("10-reading-window");
    clickLeft(IVisualizerLeftbar::ReadingAid);
    QCOMPARE(screen()->readAssist()->mode(), 0);
    QVERIFY(!screen()->leftBar()->isButtonChecked(IVisualizerLeftbar::ReadingAid));
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Spotlight));

    clickLeft(IVisualizerLeftbar::Magnifier);
    QVERIFY(screen()->magnifier()->isVisible());
    // The real pointer is moved over the picture as well as the event being sent, so a tool that
    // asks for the pointer's position finds it there too.
    QCursor::setPos(board()->videoScreenRect().center().toPoint());
    QTest::mouseMove(board()->viewport(), board()->viewport()->rect().center());
    QTRY_VERIFY(!screen()->magnifier()->view()->pixmap(Qt::ReturnByValue).isNull());
    shoot("11-magnifier");
    clickLeft(IVisualizerLeftbar::Magnifier);
    QVERIFY(!screen()->magnifier()->isVisible());

    // The comparison shows a picture beside the live view, so one has to be in the strip first.
    const QString picture = capture();
    QVERIFY(!picture.isEmpty());
    const int boardWidth = board()->width();
    clickLeft(IVisualizerLeftbar::Comparison);
    QVERIFY(screen()->compareWidget()->isVisible());
    QVERIFY(!screen()->compareWidget()->imageItem()->image().isNull());
    QVERIFY(!screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::PhotoTranslation));
    // The two halves are laid out after the click; they end up equally wide, give or take 2
    // pixels.
    QTRY_VERIFY(qAbs(board()->width() - screen()->compareWidget()->width()) <= 2);
    shoot("12-comparison");
    clickLeft(IVisualizerLeftbar::Comparison);
    // The board takes its whole width back.
    QTRY_COMPARE(board()->width(), boardWidth);

    clickLeft(IVisualizerLeftbar::SelectPreview);
    QVERIFY(screen()->selectPreview()->isVisible());
    QVERIFY(!screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Rotate));
    shoot("13-select-preview");
    QWidget *preview = screen()->selectPreview();
    const QPoint from(preview->width() / 4, preview->height() / 4);
    const QPoint to(preview->width() / 2, preview->height() / 2);
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(preview, to);
    // This move states the left button as held, so the drag from a quarter to half of the widget
    // is seen as one and draws the box. The box then measures a quarter of each side, which for
    // the 1600 wide frame is 400 pixels.
    QMouseEvent move(QEvent::MouseMove, to, preview->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(preview, &move);
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(screen()->selectPreview()->isPreviewing());
    // The board now shows the boxed part, a quarter of the frame each way.
    QTRY_VERIFY2_WITH_TIMEOUT(qAbs(board()->videoFrameSize().width() - kFrame.width() / 4) <= 4,
                              qPrintable(QString("%1 x %2 shown, view %3 x %4")
                                             .arg(board()->videoFrameSize().width())
                                             .arg(board()->videoFrameSize().height())
                                             .arg(board()->viewSize().width())
                                             .arg(board()->viewSize().height())),
                              10000);
    shoot("14-select-preview-box");
    clickLeft(IVisualizerLeftbar::SelectPreview);
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Rotate));
    // Switching the tool off has to bring the full frame back, or the next test's wait for 1600 x
    // 1200 would run out.
    QTRY_COMPARE_WITH_TIMEOUT(board()->videoFrameSize(), QSizeF(kFrame), 10000);

    // Button 0 leaves the dialog without starting anything, which the check after the click
    // confirms.
    onNextModal<ITimelapseFrame>([this](ITimelapseFrame *dialog) {
        shoot("15-timelapse-dialog");
        dialog->getButton(0)->click();
    });
    screen()->getButton(IVisualizer::Timelapse)->click();
    QVERIFY(!strip()->isTimelapsing());
}

void TestVisualizer::popupsCloseAndResetTools()
{
    clickLeft(IVisualizerLeftbar::Annotations);
    clickTool(IBoardToolBar::Color);
    QVERIFY(screen()->colorFrame()->isVisible());
    // The owner's click toggles only its own pop-up.
    clickTool(IBoardToolBar::Thickness);
    // Choosing the thickness closes the colour frame: one pop-up is open at a time here.
    QVERIFY(!screen()->colorFrame()->isVisible());
    QVERIFY(screen()->thicknessFrame()->isVisible());
    // The way the main window closes a page's pop-ups, without a click on the tool that owns them.
    m_frame->closePopups(PageVisualizer);
    QVERIFY(!screen()->thicknessFrame()->isVisible());

    // Sets several things at once, a capture mode, the frozen picture and the comparison view on
    // top of the open annotation bar, so that one reset has to undo them all.
    screen()->getButton(IVisualizer::SeeMoreFeatures)->click();
    screen()->popupBar()->getButton(IVisualizerPopupbar::PartialCapture)->click();
    clickLeft(IVisualizerLeftbar::Freeze);
    clickLeft(IVisualizerLeftbar::Comparison);
    QVERIFY(screen()->resetTools());
    QVERIFY(screen()->leftBar()->isVisible());
    QVERIFY(!screen()->boardToolBar()->isVisible());
    QCOMPARE(board()->mode(), 1);
    QCOMPARE(screen()->captureMode(), 0);
    QVERIFY(!screen()->leftBar()->isButtonChecked(IVisualizerLeftbar::Freeze));
    QVERIFY(!screen()->leftBar()->isButtonChecked(IVisualizerLeftbar::Comparison));
    QVERIFY(!screen()->compareWidget()->isVisible());
    // Ids of left bar tools that must be usable again after the reset.
    for (int id : {5, 6, 7, 8})
        QVERIFY(screen()->leftBar()->isButtonEnabled(id));
    // The comparison view locked the translation tool while it was open.
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::PhotoTranslation));
    // Escape reaches it through the main window.
    clickLeft(IVisualizerLeftbar::Spotlight);
    QTest::keyClick(m_frame, Qt::Key_Escape);
    QVERIFY(!screen()->spotlight()->isVisible());
}

void TestVisualizer::fullScreenHidesAndRestores()
{
    clickLeft(IVisualizerLeftbar::Spotlight);
    // A double click on the picture goes into full screen, and the same again comes back. The
    // spotlight is opened first to see that it survives both.
    QTest::mouseDClick(board()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       board()->viewport()->rect().center());
    QVERIFY(m_frame->editTitle()->isHidden());
    QVERIFY(!screen()->leftBar()->isVisible());
    QVERIFY(!screen()->getButton(IVisualizer::TakePictures)->isVisible());
    QVERIFY(board()->isVisible());
    shoot("16-full-screen");
    // Escape in full screen leaves everything as it is.
    QVERIFY(!screen()->resetTools());
    QTest::mouseDClick(board()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       board()->viewport()->rect().center());
    QVERIFY(!m_frame->editTitle()->isHidden());
    QVERIFY(screen()->leftBar()->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::TakePictures)->isVisible());
    // Stop was hidden before full screen, so it must stay hidden: coming back restores what was
    // shown and does not simply show everything.
    QVERIFY(!screen()->getButton(IVisualizer::Stop)->isVisible());
    QVERIFY(screen()->spotlight()->isVisible());
    // Outside full screen the same call does its work and says so.
    QVERIFY(screen()->resetTools());
    QVERIFY(!screen()->spotlight()->isVisible());
}

void TestVisualizer::fourFlipsReturn()
{
    // The starting mode need not be zero, so the last of the four is compared with this value.
    const int start = ICamera::instance()->flipMode();
    QList<int> modes;
    for (int i = 0; i < 4; ++i) {
        clickLeft(IVisualizerLeftbar::Flip);
        modes << ICamera::instance()->flipMode();
    }
    QCOMPARE(modes.last(), start);
    // Four different values, the last equal to the start, mean that the clicks pass through each
    // mode once and leave the camera as it was found.
    QCOMPARE(QSet<int>(modes.begin(), modes.end()).size(), 4);
}

// The hidden "Photo translation" tool opens the panel; the panel's exit
// button unchecks the tool and closes it again.
void TestVisualizer::translationPanelFromTheLeftBar()
{
    // click() works on a button that is not shown, as long as it is enabled.
    QAbstractButton *tool = screen()->leftBar()->getButton(IVisualizerLeftbar::PhotoTranslation);
    tool->click();
    QVERIFY(tool->isChecked());
    QVERIFY(screen()->translateWidget()->isVisible());
    // The panel and the comparison view lock each other out; popupsCloseAndResetTools looks at the
    // opposite direction.
    QVERIFY(!screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Comparison));
    shoot("17-translation-panel");
    screen()->translateWidget()->getButton(ITranslateWidget::ExitId)->click();
    QVERIFY(!tool->isChecked());
    QVERIFY(!screen()->translateWidget()->isVisible());
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Comparison));
}

void TestVisualizer::unwritableFolderSaysWhereAndWhy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder below a plain file can be made by no one, not even root.
    QFile plain(dir.filePath("plain"));
    // Opening for writing creates the file, which then stands where a folder would be needed.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString kept = g_photoPath;
    const bool byDate = g_createFolderByDate;
    // With dated folders on, the path that fails would have one more part than the one expected in
    // the message.
    g_createFolderByDate = false;
    g_photoPath = dir.filePath("plain/photo/");
    QSignalSpy failures(m_frame->imageThread(), &IImageTansformThread::sgError);
    QStringList said;
    // Makes the answer to one message box: it notes the text, takes a screenshot the first time
    // and clicks Ok. Each call serves a single box, so the test calls it again before each failure
    // it provokes.
    const auto answerNext = [this, &said] {
        return onNextModal<IMsgBox>([this, &said](IMsgBox *box) {
            said << box->findChild<QLabel *>()->text();
            if (said.size() == 1)
                shoot("20-unwritable-photo-folder");
            // Picked by its id, which does not change with the language of the label.
            for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
                if (button->id().toString() == "Ok")
                    button->click();
            }
        });
    };
    {
        // The block ends this answer before the next one is registered.
        kvtest::ModalAction answer(answerNext());
        screen()->getButton(IVisualizer::TakePictures)->click();
        // The signal comes from the processing thread and the box follows it, so they are awaited
        // one after the other.
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 10000);
    }
    // The folder is named without its final slash. The reason after the colon is the system's own
    // wording, so it is only checked that there is one.
    const QString expected = "The pictures cannot be saved in " + dir.filePath("plain/photo") + ": ";
    QVERIFY2(said.first().startsWith(expected) && said.first().size() > expected.size(),
             qPrintable(said.first()));
    QVERIFY(!QApplication::activeModalWidget());
    // Said again for the next failed capture: the fault lasts.
    {
        kvtest::ModalAction answer(answerNext());
        QTRY_VERIFY_WITH_TIMEOUT(screen()->getButton(IVisualizer::TakePictures)->isEnabled(), 10000);
        screen()->getButton(IVisualizer::TakePictures)->click();
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 2, 10000);
        QCOMPARE(said.at(1), said.at(0));
    }
    // A picture that could not be written must not get an entry.
    QCOMPARE(strip()->itemCount(), 0);
    // A folder that is not there yet is made, as before.
    g_photoPath = dir.filePath("new/photo/");
    QTRY_VERIFY_WITH_TIMEOUT(screen()->getButton(IVisualizer::TakePictures)->isEnabled(), 10000);
    // Shows that one failure does not spoil later captures, and that the missing folders are made
    // on the way.
    const QString path = capture();
    QVERIFY(path.startsWith(g_photoPath));
    QVERIFY(!QImage(path).isNull());
    // After a page was written, a new failure is said again.
    g_photoPath = dir.filePath("plain/photo/");
    {
        kvtest::ModalAction answer(answerNext());
        screen()->getButton(IVisualizer::TakePictures)->click();
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 3, 20000);
    }
    // Both settings are global to the program, and the tests that follow write to this folder.
    g_photoPath = kept;
    g_createFolderByDate = byDate;
}

// Continuous capture into a photo folder that has gone (its parent is a
// plain file now): the run stops at the first page it cannot save, and the
// user is told once why, in the main window's box; no toast says "no image".
void TestVisualizer::continuousCaptureStopsAtFirstUnsavedPage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const bool byDate = g_createFolderByDate;
    g_createFolderByDate = false;
    // Kept for the whole test. It also supplies the exact message to expect, so path and reason
    // are not spelled out again here.
    const kvtest::GonePhotoFolder gone(dir.path());
    QVERIFY(gone.isValid());
    QSignalSpy failures(m_frame->imageThread(), &IImageTansformThread::sgOutputFailed);
    QString said;
    // Two dialogs are expected, the settings and then the error box. Their answers are of
    // different types, and both are registered before the click that starts the run.
    kvtest::ModalAction told(kvtest::answerNextMessageBox("Ok", &said));
    chooseCaptureMode(IVisualizerPopupbar::ContinuousCapture);
    // Three pages are asked for, so a run that went on after the first failure would show up as
    // more than one signal in the spy.
    kvtest::ModalAction settings(kvtest::answerContinuousSettings(3, 2));
    screen()->getButton(IVisualizer::TakePictures)->click();
    QVERIFY(screen()->getButton(IVisualizer::Stop)->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty(), 30000);
    QCOMPARE(said, gone.expected());
    // The box may appear while the run is still winding down, so its end is awaited before the
    // buttons are checked.
    QTRY_VERIFY_WITH_TIMEOUT(!strip()->isContinuousShooting(), 30000);
    QVERIFY(!screen()->getButton(IVisualizer::Stop)->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::TakePictures)->isVisible());
    QCOMPARE(failures.count(), 1);
    QVERIFY(ITimeMsgBox::instance()->text() != QString("No image is generated after processing..."));
    shoot("21-continuous-stopped-unsaved");
    chooseCaptureMode(IVisualizerPopupbar::Default);
    g_createFolderByDate = byDate;
}

// Time-lapse into a video folder that has gone (its parent is a plain file
// now): the video cannot be opened, so the time-lapse stops at once as Stop
// stops it, and the user is told once why, in the main window's box drawn
// over no toast. No length is shown and no entry listed for a video that was
// not written, and no further frame is taken.
void TestVisualizer::timelapseIntoGoneFolderStopsAndTells()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const kvtest::GoneVideoFolder gone(dir.path());
    QVERIFY(gone.isValid());
    TakenFrames frames(m_frame->imageThread());
    QSignalSpy failures(IFFmpegApi::instance(), &IFFmpegApi::sgCameraVideoFailed);
    bool resultShown = false;
    // Not expected to run. It is registered so that a result dialog shown by mistake is closed and
    // noted, where it would otherwise block the test.
    kvtest::ModalAction result(onNextModal<IRecordVideoFrame>([&resultShown](IRecordVideoFrame *dialog) {
        resultShown = true;
        dialog->accept();
    }));
    QStringList said;
    QStringList toastsUnder;
    kvtest::ModalAction told(onNextModal<IMsgBox>([this, &said, &toastsUnder](IMsgBox *box) {
        said << box->findChild<QLabel *>()->text();
        // Looked up while the box is open, the one moment at which a toast beneath it can be seen.
        toastsUnder = kvtest::visibleToasts();
        shoot("22-timelapse-gone-video-folder");
        for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
            if (button->id().toString() == "Ok")
                button->click();
        }
    }));
    screen()->startTimelapse(1);
    // Read straight after the start, because the checks below need the path of a video that never
    // comes into being and is listed nowhere.
    const QString video = IFFmpegApi::instance()->cameraVideoPath();
    QVERIFY(video.startsWith(g_videoPath));
    QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 20000);
    QCOMPARE(said.first(), gone.expected());
    QCOMPARE(toastsUnder, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!strip()->isTimelapsing(), 10000);
    // The panel must be both hidden and stopped: a timer running on unseen would keep asking for
    // frames.
    QVERIFY(!strip()->timerPanel()->isVisible());
    QVERIFY(!strip()->timerPanel()->isActive());
    QVERIFY(!screen()->getButton(IVisualizer::Stop)->isVisible());
    QVERIFY(!screen()->getButton(IVisualizer::Pause)->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::TakePictures)->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::MoreSettings)->isEnabled());
    QVERIFY(screen()->leftBar()->isButtonEnabled(IVisualizerLeftbar::Rotate));
    QVERIFY(m_frame->editTitle()->resolutionCombo()->isEnabled());
    QVERIFY(!strip()->filePaths(false, false).contains(video));
    QVERIFY(!QFileInfo::exists(video));
    QCOMPARE(failures.size(), 1);
    // The signal names the file that could not be opened, the same one read at the start.
    QCOMPARE(failures.first().at(0).toString(), video);
    QVERIFY(!resultShown);
    QVERIFY(!QApplication::activeModalWidget());
    shoot("23-timelapse-stopped-unwritten");
    // Its timer is stopped; a picture it asked for before that would still be
    // queued in the processing thread ahead of a photo taken now. Once the
    // photo is in, no time-lapse picture came after, nothing else was said.
    const int taken = frames.count;
    // The photo goes through the same thread as the time-lapse pictures. It carries a path, so
    // TakenFrames does not count it and any rise in the count would be a late time-lapse frame.
    QVERIFY(!capture().isEmpty());
    QCOMPARE(frames.count, taken);
    QCOMPARE(said.size(), 1);
    QVERIFY(!resultShown);
}

// Screen recording into a video folder that has gone (its parent is a plain
// file now): the recording does not start, and the user is told which folder
// and why in the main window's box, as for a time-lapse, over no toast. The
// screen is back as it was, with no entry for a video that was not written.
void TestVisualizer::screenRecordingIntoGoneFolderTells()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const kvtest::GoneVideoFolder gone(dir.path());
    QVERIFY(gone.isValid());
    // Taken beforehand, so the comparison at the end shows that nothing was added to or removed
    // from the strip.
    const QStringList listed = strip()->filePaths(false, false);
    QStringList said;
    QStringList toastsUnder;
    QRect box;
    kvtest::ModalAction told(onNextModal<IMsgBox>([this, &said, &toastsUnder, &box](IMsgBox *shown) {
        said << shown->findChild<QLabel *>()->text();
        toastsUnder = kvtest::visibleToasts();
        // The position is noted while the box is open and compared after it has closed.
        box = shown->frameGeometry();
        shoot("24-screen-recording-gone-video-folder");
        for (IIToolButton *button : shown->findChildren<IIToolButton *>()) {
            if (button->id().toString() == "Ok")
                button->click();
        }
    }));
    // Unlike the time-lapse, a recording that cannot be opened never begins, so there is no stop
    // to wait for after the box.
    screen()->getButton(IVisualizer::ScreenRecording)->click();
    QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 20000);
    QCOMPARE(said.first(), gone.expected());
    QCOMPARE(toastsUnder, QStringList());
    // Over the middle of the window.
    QVERIFY2((box.center() - m_frame->frameGeometry().center()).manhattanLength() < 20,
             qPrintable(QString("box at %1,%2").arg(box.x()).arg(box.y())));
    // manhattanLength, used just before this, adds both offsets: a box 12 pixels off one way and 7
    // the other passes with 19, while 12 and 8 would not.
    QVERIFY(!strip()->isRecording());
    QVERIFY(!screen()->getButton(IVisualizer::Stop)->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::ScreenRecording)->isVisible());
    QVERIFY(screen()->getButton(IVisualizer::TakePictures)->isVisible());
    QVERIFY(screen()->isEnabled());
    QCOMPARE(strip()->filePaths(false, false), listed);
    // The attempt must not have made the folder either.
    QCOMPARE(QDir(g_videoPath).exists(), false);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(kvtest::visibleToasts().isEmpty());
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below,
// after the class it refers to.
KV_APP_TEST_MAIN(TestVisualizer)
#include "tst_visualizer.moc"

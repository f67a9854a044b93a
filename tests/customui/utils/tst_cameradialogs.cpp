// The camera settings dialog and the picture-in-picture panel in the real main
// window on a real display, driving virtual cameras: what reaches the device,
// which cameras and sizes are offered, and the second camera's panel.
#include <QtTest>

#include <QComboBox>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QTimer>

#include "board/iboard.h"
#include "board/item/ipictureelemnt.h"
#include "camera/iabstractcamera.h"
#include "camera/icamera.h"
#include "camerarig.h"
#include "customui/doccamera/idoccamera.h"
#include "customui/docscan/idocscan.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/ismallcamera.h"
#include "customui/visualizer/ivisualizer.h"
#include "iapplication.h"
#include "mainframe.h"
#include "modalwatch.h"
#include "screenshots.h"
#include "widgets/icustomslider.h"
#include "widgets/iedittitle.h"
#include "widgets/islider.h"
#include "widgets/itimemsgbox.h"

using kvtest::onNextModal;

namespace {

// Cheap to stream: few frames, small sizes.
kvcap::VirtualDeviceConfig camera(uint16_t vid, uint16_t pid, const wchar_t *name,
                                  std::vector<kvcap::FrameSize> sizes)
{
    // Starts from the stock webcam and replaces its stream formats, so apart from rate and sizes
    // the controls are those of plainWebcam. With the YUY2 list emptied, the sizes passed in are
    // the whole offer.
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(vid, pid, name);
    c.mjpgSizes = std::move(sizes);
    c.yuy2Sizes.clear();
    c.frameRate = 10;
    return c;
}

// Two 16:9 and two 4:3 sizes, with 1280x720 ahead of 640x360, so the list test can tell both that
// the 4:3 sizes are dropped and that the rest is put in ascending order.
const std::vector<kvcap::FrameSize> kMainSizes{{1280, 720}, {800, 600}, {640, 360}, {640, 480}};

// The parts of a recorded control access that the tests compare; the operation is left out because
// setsOf() has already filtered on it.
struct Access
{
    kvcap::ControlInterface iface;
    int32_t property;
    int32_t value;
    int32_t flags;
};

// The control sets the device received since its history was cleared.
QList<Access> setsOf(const std::wstring &device)
{
    // Keeps the order of the history, which slidersReachTheDevice() relies on when it looks at the
    // first and second set by index.
    QList<Access> sets;
    for (const kvcap::ControlAccess &a : kvcap::controlHistory(device)) {
        if (a.op == kvcap::ControlOp::Set)
            sets << Access{a.iface, a.property, a.value, a.flags};
    }
    return sets;
}

// All four fields must match in one and the same set. Older sets count as well, so clear the
// history just before the action under test, or an earlier write can satisfy the check.
bool hasSet(const std::wstring &device, kvcap::ControlInterface iface, int32_t property, int32_t value,
            int32_t flags)
{
    for (const Access &a : setsOf(device)) {
        if (a.iface == iface && a.property == property && a.value == value && a.flags == flags)
            return true;
    }
    return false;
}

// Looks at the interface alone, whatever the property. Like hasSet() it sees everything since the
// last clearHistory().
bool hasCameraControlSet(const std::wstring &device)
{
    for (const Access &a : setsOf(device)) {
        if (a.iface == kvcap::ControlInterface::CameraControl)
            return true;
    }
    return false;
}

// Returns a copy of the label's pixmap, null while the label has none. The panel tests poll for a
// non-null result to learn that the first frame has been drawn.
QPixmap shownFrame(const ISmallCamera *small)
{
    return small->pictureLabel()->pixmap(Qt::ReturnByValue);
}

QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// The test functions share one main window, started once in initTestCase(), and one settings
// dialog that the visualizer keeps between tests. The virtual devices are per test: init()
// attaches the main camera, and cleanup() closes the panel and the camera again. A test that needs
// more cameras attaches them itself before openMainCamera().
class TestCameraDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls these four by name: the TestCase pair once around the whole run, the other two
    // around each test function and, for functions with a _data slot, around each row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void mapping_data();
    void mapping();
    void slidersReachTheDevice();
    void autoBoxes();
    void restoreDefaultLeavesAutomaticPropertiesAlone();
    void modelWithoutFocusHidesItsRows();
    void visualizerListsAndChoices();
    void reducedLayoutOfTheDocumentScan();
    void noSecondCamera_data();
    void noSecondCamera();
    void panelShowsTheSecondCamera_data();
    void panelShowsTheSecondCamera();
    void mergeAndReset();
    void switchCameraAndSecondaryNotOffered();
    void closeDuringTheWaitDeletesOnce();
    void failedOpenHidesThePanel();
    void dragStaysInside();
    void documentCameraPanel();

private:
    // Opens the visualizer's camera (the first one attached) and waits for it.
    void openMainCamera();
    // Returns the visualizer's dialog, already closed but still alive and freshly refreshed, so
    // tests can drive its controls without a modal loop.
    ICameraSettingFrame *settings();

    // The cast holds because main() constructs an IApplication as the application object before
    // the test object runs.
    IApplication *app() const { return static_cast<IApplication *>(qApp); }
    IVisualizer *visualizer() const { return app()->getVisualizer(); }

    // Device path of the camera the visualizer is expected to open. A test that replaces the main
    // camera must store the new path here, since openMainCamera() compares against it.
    std::wstring m_main;
};

void TestCameraDialogs::initTestCase()
{
    prepareCameraTests();
    // Pinned before start-up and again after it, so the tests begin at scale 1 whatever start-up
    // leaves here.
    g_scale = 1.0;
    kvcap::detachAllDevices();
    // The real main window: the visualizer and document-scan screens of the
    // build this program ships.
    QTimer::singleShot(0, app(), &QCoreApplication::quit);
    // The quit queued above is delivered as soon as the loop runs, so this returns after start-up.
    // The window and the visualizer are looked up afterwards for that reason; if either check
    // fails, QtTest runs none of the test functions.
    app()->exec();
    QVERIFY(app()->getMainFrame());
    QVERIFY(visualizer());
    g_scale = 1.0;
}

void TestCameraDialogs::init()
{
    startFresh();
    g_currentMode = 0;
    // Attached before the test body runs, so it comes first in the device order and stays the
    // visualizer's choice when a test attaches more cameras.
    m_main = kvcap::attachDevice(camera(0x1a2b, 0x0001, L"Main Camera", kMainSizes));
}

void TestCameraDialogs::cleanup()
{
    // Runs after failed tests too. The panel exists only once a test has used the tool, hence the
    // null check. It is closed first, while the visualizer is still the current page, then the
    // page is left and the main camera closed.
    if (visualizer()->smallCamera())
        visualizer()->smallCamera()->closePanel();
    app()->getMainFrame()->switchMode(PageDocument, true);
    ICamera::instance()->closeCamera();
    tidyUp();
}

void TestCameraDialogs::cleanupTestCase()
{
    app()->getMainFrame()->close();
}

void TestCameraDialogs::openMainCamera()
{
    // The spy must exist before the page switch, because the switch starts the opening and a
    // result sent early would otherwise be missed.
    QSignalSpy results(ICamera::instance(), &ICamera::sgResult);
    app()->getMainFrame()->switchMode(PageVisualizer, true);
    // The camera counts as open right after the switch, while the result signal is still to come;
    // the next line waits for exactly one.
    QVERIFY(visualizer()->isCameraOpen());
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QCOMPARE(results.at(0).at(0).value<IResult>(), IResult::OpenSuccess);
    // Guards the rest of the test against having opened another attached camera.
    QCOMPARE(QString::fromStdWString(m_main), g_cameraInfo.devicePath);
}

ICameraSettingFrame *TestCameraDialogs::settings()
{
    // The dialog is created by the first openCameraSettings() and then reused. That call is modal
    // and would block the test, so the handler that closes the dialog has to be armed beforehand.
    if (!visualizer()->cameraSettingFrame()) {
        onNextModal<ICameraSettingFrame>([](ICameraSettingFrame *dialog) { dialog->showDialog(false); });
        visualizer()->openCameraSettings();
    }
    ICameraSettingFrame *dialog = visualizer()->cameraSettingFrame();
    // Reads the current camera into the controls on every call. This also sends control sets, such
    // as focus back to automatic, so clear the device history after calling settings(), not
    // before.
    dialog->refreshParameters();
    return dialog;
}

void TestCameraDialogs::mapping_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("back"); // the value of that percent
    QTest::newRow("-64..64 at 0") << -64 << 64 << 0 << 50 << 0;
    // 1 of 255 is 0.39 percent and becomes 0, which maps back to 0: the round trip through whole
    // percents loses small steps.
    QTest::newRow("0..255 at 1") << 0 << 255 << 1 << 0 << 0;
    // 128 of 255 is 50.2 percent, so 50; back again, 50 percent of 255 is 127.5, which rounds up
    // to 128.
    QTest::newRow("0..255 at 128, halves up") << 0 << 255 << 128 << 50 << 128;
    QTest::newRow("0..128 at 64") << 0 << 128 << 64 << 50 << 64;
    // -6 lies 7 steps above -13 in a range of 12, which is 58.3 percent, so 58. Back: -13 + 0.58 *
    // 12 = -6.04, so -6.
    QTest::newRow("exposure -13..-1 at -6") << -13 << -1 << -6 << 58 << -6;
    QTest::newRow("focus 0..1023 at 512") << 0 << 1023 << 512 << 50 << 512;
    QTest::newRow("above the range") << 0 << 100 << 150 << 100 << 100;
    QTest::newRow("below the range") << 0 << 100 << -20 << 0 << 0;
    // An empty range would mean dividing by zero. Such a range, like the reversed one below, gives
    // percent 0 and its minimum as the value.
    QTest::newRow("minimum = maximum") << 5 << 5 << 5 << 0 << 5;
    QTest::newRow("maximum below minimum") << 10 << 0 << 5 << 0 << 10;
    QTest::newRow("zeroed block, no camera") << 0 << 0 << 0 << 0 << 0;
}

void TestCameraDialogs::mapping()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, percent);
    QFETCH(int, back);
    ICameraProperty range;
    // The two limits are all the mapping needs. Both functions are static, so the table runs
    // without a dialog or an open camera.
    range.minimum = minimum;
    range.maximum = maximum;
    QCOMPARE(ICameraSettingFrame::percentOf(range, value), percent);
    QCOMPARE(ICameraSettingFrame::valueAt(range, percent), back);
    // Percents outside 0..100 end at the range's ends.
    QCOMPARE(ICameraSettingFrame::valueAt(range, 150), ICameraSettingFrame::valueAt(range, 100));
    QCOMPARE(ICameraSettingFrame::valueAt(range, -5), ICameraSettingFrame::valueAt(range, 0));
}

void TestCameraDialogs::slidersReachTheDevice()
{
    // Without a camera every slider stands at 0 and nothing breaks.
    ICameraSettingFrame *dialog = settings();
    for (int p = 0; p < ICameraSettingFrame::PropertyCount; ++p)
        QCOMPARE(dialog->slider(p)->value(), 0);
    // With no camera the range is 0..0, so 30 percent of it is still 0 and the stored value must
    // not move.
    dialog->slider(ICameraSettingFrame::Saturation)->slider()->setValue(30);
    QCOMPARE(dialog->properties().saturation.current.toInt(), 0);

    openMainCamera();
    // The dialog was last filled while no camera was open, so it has to be read again before its
    // sliders show the device's values.
    dialog->refreshParameters();
    QCOMPARE(dialog->slider(ICameraSettingFrame::Focus)->value(), 50);
    QCOMPARE(dialog->slider(ICameraSettingFrame::Exposure)->value(), 58);
    QCOMPARE(dialog->slider(ICameraSettingFrame::Brightness)->value(), 50);
    QCOMPARE(dialog->slider(ICameraSettingFrame::Contrast)->value(), 50);
    QCOMPARE(dialog->slider(ICameraSettingFrame::Saturation)->value(), 50);

    // Opening and refreshing may have written controls already; the exact count below needs an
    // empty history.
    kvcap::clearHistory(m_main);
    ISlider *saturation = dialog->slider(ICameraSettingFrame::Saturation)->slider();
    // The slider stands at 50, so going to 25 first makes both calls real changes. In a range of
    // 0..128 they become 32 and 64.
    saturation->setValue(25);
    saturation->setValue(50);
    const QList<Access> sets = setsOf(m_main);
    // One set for each move: a second write caused by the slider being updated in return would
    // show up here.
    QCOMPARE(sets.size(), 2);
    QVERIFY(sets.at(0).iface == kvcap::ControlInterface::VideoProcAmp);
    QCOMPARE(sets.at(0).property, int32_t(kvcap::VideoProcAmp_Saturation));
    QCOMPARE(sets.at(0).value, 32);
    QCOMPARE(sets.at(1).value, 64);
    QCOMPARE(dialog->properties().saturation.current.toInt(), 64);

    // The top of brightness is 64 and the middle is 0, as in the -64..64 row of the mapping table.
    dialog->slider(ICameraSettingFrame::Brightness)->slider()->setValue(100);
    QVERIFY(hasSet(m_main, kvcap::ControlInterface::VideoProcAmp, kvcap::VideoProcAmp_Brightness, 64,
                   kvcap::VideoProcAmp_Flags_Manual));
}

void TestCameraDialogs::autoBoxes()
{
    openMainCamera();
    ICameraSettingFrame *dialog = settings();
    ICustomSlider *focus = dialog->slider(ICameraSettingFrame::Focus);
    // The refresh inside settings() has put focus under automatic control, which also locks its
    // slider.
    QVERIFY(focus->isAuto());
    QVERIFY(!focus->slider()->isEnabled());

    kvcap::clearHistory(m_main);
    focus->checkBox()->setChecked(false);
    QVERIFY(focus->slider()->isEnabled());
    // Manual at the last known value.
    QVERIFY(hasSet(m_main, kvcap::ControlInterface::CameraControl, kvcap::CameraControl_Focus, 512,
                   kvcap::CameraControl_Flags_Manual));

    // Reopening the camera refreshes the dialog: automatic again.
    kvcap::clearHistory(m_main);
    dialog->refreshParameters();
    QVERIFY(focus->isAuto());
    // For automatic control the value sent is 0 and the flag carries the meaning; the manual set
    // above carried 512.
    QVERIFY(hasSet(m_main, kvcap::ControlInterface::CameraControl, kvcap::CameraControl_Focus, 0,
                   kvcap::CameraControl_Flags_Auto));

    // The screens' "Auto focus" control goes through the dialog.
    focus->checkBox()->setChecked(false);
    kvcap::clearHistory(m_main);
    dialog->setFocusAuto(true);
    QVERIFY(focus->isAuto());
    QVERIFY(hasSet(m_main, kvcap::ControlInterface::CameraControl, kvcap::CameraControl_Focus, 0,
                   kvcap::CameraControl_Flags_Auto));
}

void TestCameraDialogs::restoreDefaultLeavesAutomaticPropertiesAlone()
{
    openMainCamera();
    ICameraSettingFrame *dialog = settings();
    ICustomSlider *exposure = dialog->slider(ICameraSettingFrame::Exposure);
    // Exposure must be manual before its slider is moved. It also makes exposure one of the
    // properties that Restore Default may write, in contrast to focus, which stays automatic.
    exposure->checkBox()->setChecked(false);
    exposure->slider()->setValue(10);
    dialog->slider(ICameraSettingFrame::Brightness)->slider()->setValue(90);
    dialog->slider(ICameraSettingFrame::Contrast)->slider()->setValue(20);

    // Has to come after settings(), whose refresh writes focus itself and would make the last
    // check of this test fail.
    kvcap::clearHistory(m_main);
    dialog->getButton(ICameraSettingFrame::RestoreDefault)->click();
    QCOMPARE(exposure->value(), 58);
    // Restoring puts back the value, -6 or 58 percent, but does not hand the property back to
    // automatic control.
    QVERIFY(!exposure->isAuto());
    QCOMPARE(dialog->slider(ICameraSettingFrame::Brightness)->value(), 50);
    QCOMPARE(dialog->slider(ICameraSettingFrame::Contrast)->value(), 50);
    QVERIFY(hasSet(m_main, kvcap::ControlInterface::CameraControl, kvcap::CameraControl_Exposure, -6,
                   kvcap::CameraControl_Flags_Manual));
    QVERIFY(hasSet(m_main, kvcap::ControlInterface::VideoProcAmp, kvcap::VideoProcAmp_Brightness, 0,
                   kvcap::VideoProcAmp_Flags_Manual));
    QVERIFY(hasSet(m_main, kvcap::ControlInterface::VideoProcAmp, kvcap::VideoProcAmp_Contrast, 50,
                   kvcap::VideoProcAmp_Flags_Manual));
    // Focus is under automatic control: not touched.
    for (const Access &a : setsOf(m_main))
        QVERIFY(
            !(a.iface == kvcap::ControlInterface::CameraControl && a.property == kvcap::CameraControl_Focus));
}

void TestCameraDialogs::modelWithoutFocusHidesItsRows()
{
    // 1D4B:0C02 is a model of type 5.
    kvcap::detachAllDevices();
    // Takes the place of the camera init() attached; m_main is updated along with it because
    // openMainCamera() checks the path.
    m_main = kvcap::attachDevice(camera(0x1d4b, 0x0c02, L"Flat Camera", kMainSizes));
    openMainCamera();
    QCOMPARE(g_cameraInfo.model.type, 5);
    ICameraSettingFrame *dialog = settings();
    // isHidden() rather than isVisible(): the dialog itself is closed, so none of its children are
    // visible, but only those hidden on purpose report hidden.
    QVERIFY(dialog->slider(ICameraSettingFrame::Focus)->isHidden());
    QVERIFY(dialog->slider(ICameraSettingFrame::Exposure)->isHidden());
    QVERIFY(!dialog->slider(ICameraSettingFrame::Brightness)->isHidden());

    kvcap::clearHistory(m_main);
    dialog->slider(ICameraSettingFrame::Brightness)->slider()->setValue(80);
    dialog->getButton(ICameraSettingFrame::RestoreDefault)->click();
    // Proves that writes did arrive, so the absence of camera-control sets on the next line means
    // something.
    QVERIFY(!setsOf(m_main).isEmpty());
    QVERIFY(!hasCameraControlSet(m_main));

    // Another model shows them again.
    ICamera::instance()->closeCamera();
    app()->getMainFrame()->switchMode(PageDocument, true);
    kvcap::detachAllDevices();
    m_main = kvcap::attachDevice(camera(0x1a2b, 0x0001, L"Main Camera", kMainSizes));
    openMainCamera();
    dialog->refreshParameters();
    QVERIFY(!dialog->slider(ICameraSettingFrame::Focus)->isHidden());
}

void TestCameraDialogs::visualizerListsAndChoices()
{
    const std::wstring third = kvcap::attachDevice(camera(0x3e4f, 0x0003, L"Third Camera", {{640, 480}}));
    openMainCamera();
    // What the screen records of the opened camera.
    {
        // The resolutions are shared state guarded by this lock. They must be in place before the
        // dialog opens and builds its size list; the braces release the lock before then.
        QMutexLocker lock(&g_currentResolutionLock);
        g_cameraInfo.resolutions = ICamera::instance()->resolutions();
    }
    QVERIFY(!g_cameraInfo.resolutions.isEmpty());
    bool shown = false;
    QStringList cameras;
    QStringList sizes;
    // -2 is neither a valid index nor Qt's -1 for no selection, so a value the handler never wrote
    // is recognisable.
    int currentCamera = -2;
    int currentSize = -2;
    // The handler runs inside openCameraSettings() below, so the locals it captures by reference
    // are still alive. It copies what it sees and closes the dialog; the comparisons follow
    // outside the modal loop.
    onNextModal<ICameraSettingFrame>([&](ICameraSettingFrame *dialog) {
        shown = true;
        cameras = itemTexts(dialog->cameraCombo());
        currentCamera = dialog->cameraCombo()->currentIndex();
        sizes = itemTexts(dialog->resolutionCombo());
        currentSize = dialog->resolutionCombo()->currentIndex();
        kvtest::screenshot(dialog, "camera-settings-visualizer");
        dialog->showDialog(false);
    });
    visualizer()->openCameraSettings();
    QVERIFY(shown);
    QCOMPARE(cameras, (QStringList{"Main Camera #1", "Third Camera #1"}));
    QCOMPARE(currentCamera, 0);
    // Only the 16:9 sizes, in the title bar's order.
    IEditTitle *title = app()->getMainFrame()->editTitle();
    title->updateResolutionList();
    QCOMPARE(sizes, itemTexts(title->resolutionCombo()));
    // 640*360 is 230400 pixels, shown as 0.2MP, and 1280*720 is 921600, shown as 0.9MP. The sizes
    // 800*600 and 640*480 are 4:3 and left out.
    QCOMPARE(sizes, (QStringList{"0.2MP(640*360)", "0.9MP(1280*720)"}));
    QCOMPARE(sizes.at(currentSize), getResolutionText(g_currentResolution.size));

    // A size chosen in the dialog is chosen in the title bar.
    ICameraSettingFrame *dialog = visualizer()->cameraSettingFrame();
    dialog->resolutionCombo()->setCurrentIndex(1);
    QCOMPARE(title->resolutionCombo()->currentIndex(), 1);

    // A camera chosen in the dialog becomes the screen's camera.
    QSignalSpy results(ICamera::instance(), &ICamera::sgResult);
    dialog->cameraCombo()->setCurrentIndex(1);
    // The recorded camera changes at once, while the result of opening it arrives later through
    // the signal.
    QCOMPARE(g_cameraInfo.devicePath, QString::fromStdWString(third));
    QVERIFY(app()->getMainFrame()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QCOMPARE(results.at(0).at(0).value<IResult>(), IResult::OpenSuccess);

    // The photo mode the screen's captures use: colour until chosen.
    QCOMPARE(dialog->photoMode(), 0);
    dialog->getButton(ICameraSettingFrame::BlackWhiteMode)->click();
    QCOMPARE(dialog->photoMode(), 2);
    dialog->getButton(ICameraSettingFrame::GreyMode)->click();
    QCOMPARE(dialog->photoMode(), 3);

    // Rotation and mirroring buttons act on the screen's board and camera.
    const int flip = ICamera::instance()->flipMode();
    dialog->getButton(ICameraSettingFrame::YAxisMirror)->click();
    QCOMPARE(ICamera::instance()->flipMode(), flip == 1 ? 3 : flip);
    dialog->getButton(ICameraSettingFrame::XAxisMirror)->click();
    QCOMPARE(ICamera::instance()->flipMode(), 4);
    dialog->getButton(ICameraSettingFrame::ResetFlip)->click();
    QCOMPARE(ICamera::instance()->flipMode(), 1);
    dialog->getButton(ICameraSettingFrame::RightRotation)->click();
    QCOMPARE(visualizer()->board()->rotation(), 90);
    dialog->getButton(ICameraSettingFrame::ResetRotation)->click();
    QCOMPARE(visualizer()->board()->rotation(), 0);
}

void TestCameraDialogs::reducedLayoutOfTheDocumentScan()
{
    IDocScan *docScan = app()->getDocScan();
    QVERIFY(docScan);
    bool shown = false;
    onNextModal<ICameraSettingFrame>([&](ICameraSettingFrame *dialog) {
        shown = true;
        // Layout 3 has no lists and no rotation buttons, and the accessors return null for what a
        // layout lacks, so callers must check before using them.
        QCOMPARE(dialog->layoutKind(), 3);
        QVERIFY(!dialog->cameraCombo());
        QVERIFY(!dialog->resolutionCombo());
        QVERIFY(!dialog->getButton(ICameraSettingFrame::LeftRotation));
        QVERIFY(dialog->getButton(ICameraSettingFrame::RestoreDefault));
        QCOMPARE(dialog->slider(ICameraSettingFrame::Brightness)->slider()->width(), 200);
        QCOMPARE(dialog->photoMode(), 0);
        kvtest::screenshot(dialog, "camera-settings-docscan");
        dialog->showDialog(false);
    });
    docScan->openCameraSettings();
    // The checks above live in the handler; without this line the test would pass if no dialog had
    // appeared.
    QVERIFY(shown);
}

void TestCameraDialogs::noSecondCamera_data()
{
    QTest::addColumn<bool>("sameModel");
    QTest::newRow("one camera") << false;
    QTest::newRow("two of one model") << true;
}

void TestCameraDialogs::noSecondCamera()
{
    QFETCH(bool, sameModel);
    // Same vendor and product id as the main camera: a second unit of one model does not count as
    // a secondary camera.
    if (sameModel)
        kvcap::attachDevice(camera(0x1a2b, 0x0001, L"Main Camera", kMainSizes));
    openMainCamera();
    // A panel of its own, apart from the visualizer's, to see the return value of toggleCamera()
    // directly: false, with nothing opened and no capture object left.
    ISmallCamera panel(nullptr, visualizer()->board(), visualizer());
    QVERIFY(!panel.toggleCamera());
    QVERIFY(!panel.isOpened());
    QVERIFY(!panel.capture());

    // The screen's tool says so.
    visualizer()->toggleSmallCamera();
    // The panel object is created even though no camera could be opened for it, so its existence
    // says nothing about being open.
    QVERIFY(visualizer()->smallCamera());
    QVERIFY(!visualizer()->smallCamera()->isOpened());
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("Secondary camera not recognized"));
}

void TestCameraDialogs::panelShowsTheSecondCamera_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("panel");
    QTest::newRow("4:3") << 640 << 480 << QSize(300, 225);
    // The width is fixed at 300 and the height follows the frame: 300 * 360 / 640 = 168.75, cut to
    // 168. For 640x480 it is exactly 225.
    QTest::newRow("16:9, the height truncated") << 640 << 360 << QSize(300, 168);
}

void TestCameraDialogs::panelShowsTheSecondCamera()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, panel);
    const std::wstring side = kvcap::attachDevice(camera(0x2c3d, 0x0002, L"Side Camera", {{width, height}}));
    openMainCamera();
    visualizer()->toggleSmallCamera();
    ISmallCamera *small = visualizer()->smallCamera();
    QVERIFY(small);
    QVERIFY(small->isOpened());
    QVERIFY(!small->isMergeChecked());
    QCOMPARE(small->pos(), QPoint(90, 25));
    QCOMPARE(small->cameraInfo().devicePath, QString::fromStdWString(side));
    // The panel is open before its first frame arrives and takes its final size later, so size and
    // picture are both waited for.
    QTRY_COMPARE_WITH_TIMEOUT(small->size(), panel, kOpenTimeout);
    QTRY_VERIFY(!shownFrame(small).isNull());
    QCOMPARE(shownFrame(small).size(), panel);
    kvtest::screenshot(visualizer(), QString("pip-panel-%1x%2").arg(panel.width()).arg(panel.height()));

    // The tool again leaves an open panel open; closing the panel closes it.
    visualizer()->toggleSmallCamera();
    QVERIFY(small->isOpened());
    // On an open panel toggleCamera() closes it and returns true, unlike the visualizer's tool,
    // which left it open.
    QVERIFY(small->toggleCamera());
    QVERIFY(!small->isOpened());
    QVERIFY(!small->capture());
}

void TestCameraDialogs::mergeAndReset()
{
    kvcap::attachDevice(camera(0x2c3d, 0x0002, L"Side Camera", {{640, 480}}));
    openMainCamera();
    visualizer()->toggleSmallCamera();
    ISmallCamera *small = visualizer()->smallCamera();
    IBoard *board = visualizer()->board();
    // Waits for a frame in the panel before merging, so that there is a picture to hand to the
    // board.
    QTRY_VERIFY_WITH_TIMEOUT(!shownFrame(small).isNull(), kOpenTimeout);

    small->getButton(ISmallCamera::MergeButton)->click();
    QVERIFY(small->isMergeChecked());
    // Merging hides the panel but keeps its camera running; the picture on the board appears a
    // little later and has the panel's size.
    QVERIFY(small->isHidden());
    QVERIFY(small->isOpened());
    QTRY_VERIFY_WITH_TIMEOUT(board->pictureElement(), kOpenTimeout);
    IPictureElemnt *picture = board->pictureElement();
    QVERIFY(picture->scene() == board->scene());
    QCOMPARE(picture->pixmap().size(), QSize(300, 225));
    kvtest::screenshot(visualizer(), "pip-merged");

    // The merged picture's frame deleted it: back to the panel.
    small->resetMerge();
    QVERIFY(!small->isMergeChecked());
    QVERIFY(!small->isHidden());
    QVERIFY(!board->pictureElement());

    // Closing the panel also ends a merge.
    small->getButton(ISmallCamera::MergeButton)->click();
    // A new picture element is made for this merge; the pointer taken earlier must not be used
    // after resetMerge().
    QTRY_VERIFY_WITH_TIMEOUT(board->pictureElement(), kOpenTimeout);
    QVERIFY(small->closePanel());
    QVERIFY(!board->pictureElement());
    QVERIFY(!small->isOpened());
    QVERIFY(!small->capture());
}

void TestCameraDialogs::switchCameraAndSecondaryNotOffered()
{
    const std::wstring side = kvcap::attachDevice(camera(0x2c3d, 0x0002, L"Side Camera", {{640, 480}}));
    const std::wstring third = kvcap::attachDevice(camera(0x3e4f, 0x0003, L"Third Camera", {{640, 360}}));
    openMainCamera();
    visualizer()->toggleSmallCamera();
    ISmallCamera *small = visualizer()->smallCamera();
    // Of the two candidates the panel takes the one attached first.
    QCOMPARE(small->cameraInfo().devicePath, QString::fromStdWString(side));

    // The main view's list holds the main camera (current) and the third,
    // not the one in the panel.
    ICameraSettingFrame *dialog = settings();
    dialog->refreshCameras();
    QCOMPARE(itemTexts(dialog->cameraCombo()), (QStringList{"Main Camera #1", "Third Camera #1"}));
    QCOMPARE(dialog->cameraCombo()->currentIndex(), 0);

    small->getButton(ISmallCamera::SwitchButton)->click();
    QComboBox *list = small->cameraList();
    QVERIFY(list->isVisible());
    // The mirror image of the main list: the panel's own camera and the third, without the main
    // camera.
    QCOMPARE(itemTexts(list), (QStringList{"Side Camera #1", "Third Camera #1"}));
    QCOMPARE(list->currentIndex(), 0);
    // Choosing the current entry again must not reopen the camera, which the unchanged capture
    // pointer shows.
    IAbstractCamera *before = small->capture();
    list->setCurrentIndex(0);
    QCOMPARE(small->capture(), before);
    list->setCurrentIndex(1);
    QCOMPARE(small->cameraInfo().devicePath, QString::fromStdWString(third));
    QVERIFY(small->capture() != nullptr);
    // The third camera streams 640x360, so the height changes from 225 to 168 once its frames
    // arrive.
    QTRY_COMPARE_WITH_TIMEOUT(small->size(), QSize(300, 168), kOpenTimeout);
    small->getButton(ISmallCamera::SwitchButton)->click();
    QVERIFY(!list->isVisible());
}

void TestCameraDialogs::closeDuringTheWaitDeletesOnce()
{
    kvcap::attachDevice(camera(0x2c3d, 0x0002, L"Side Camera", {{640, 480}}));
    openMainCamera();
    visualizer()->toggleSmallCamera();
    ISmallCamera *small = visualizer()->smallCamera();
    QTRY_VERIFY_WITH_TIMEOUT(!shownFrame(small).isNull(), kOpenTimeout);
    // A QPointer turns null when its object is deleted, which lets the test see the deletion
    // without touching the object.
    QPointer<IAbstractCamera> capture(small->capture());

    // "Close" is pressed; while it waits, the screen closes the panel and
    // the list changes: one capture object, deleted once.
    int reentered = 0;
    // Queued, so it does not run now but when the Close handler processes events during its wait.
    // It then enters all three other ways of closing while the first is still in progress.
    QMetaObject::invokeMethod(
        small,
        [&] {
            ++reentered;
            small->closePanel();
            small->closeCamera();
            small->changeCameraIndex(-1);
        },
        Qt::QueuedConnection);
    small->getButton(ISmallCamera::CloseButton)->click();
    // click() has returned by now without the test running an event loop itself, so a count of 1
    // proves the call came in during the wait.
    QCOMPARE(reentered, 1);
    QVERIFY(capture.isNull());
    QVERIFY(!small->capture());
    QVERIFY(!small->isOpened());
    QVERIFY(small->getButton(ISmallCamera::CloseButton)->isEnabled());
}

void TestCameraDialogs::failedOpenHidesThePanel()
{
    const std::wstring side = kvcap::attachDevice(camera(0x2c3d, 0x0002, L"Side Camera", {{640, 480}}));
    openMainCamera();
    // Set after the main camera is running and tied to the side camera's path, so only the panel's
    // opening fails.
    kvcap::injectFailure(kvcap::FailPoint::Run, kvcap::E_FAIL, -1, side);
    ITimeMsgBox::instance()->hide();
    visualizer()->toggleSmallCamera();
    ISmallCamera *small = visualizer()->smallCamera();
    // Starting succeeds at first and the failure is reported later; the panel then closes by
    // itself and drops its capture object.
    QVERIFY(small->isOpened());
    QTRY_VERIFY_WITH_TIMEOUT(!small->isOpened(), kOpenTimeout);
    QVERIFY(!small->capture());
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("Secondary camera not recognized"));
    QVERIFY(logHas(QString::fromUtf8("--->打开副摄像头--->开启预览失败")));
}

void TestCameraDialogs::dragStaysInside()
{
    kvcap::attachDevice(camera(0x2c3d, 0x0002, L"Side Camera", {{640, 480}}));
    openMainCamera();
    visualizer()->toggleSmallCamera();
    ISmallCamera *small = visualizer()->smallCamera();
    // The limits of a drag depend on the panel's size, so the final size has to be reached first.
    QTRY_COMPARE_WITH_TIMEOUT(small->size(), QSize(300, 225), kOpenTimeout);
    const QSize room = visualizer()->size();

    const auto drag = [small](const QPoint &by) {
        // Computed anew for each drag because the panel has moved since the last one. The events
        // go straight to the panel, so the real mouse pointer plays no part.
        const QPoint start = small->mapToGlobal(QPoint(150, 150));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 150), QPointF(start), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(small, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(150, 150) + by, QPointF(start + by), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(small, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 150) + by, QPointF(start + by),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(small, &release);
    };
    drag(QPoint(100, 60));
    // From the starting position (90, 25) by (100, 60).
    QCOMPARE(small->pos(), QPoint(190, 85));
    drag(QPoint(-1000, -1000));
    QCOMPARE(small->pos(), QPoint(0, 0));
    drag(QPoint(5000, 5000));
    // The far corner is the visualizer's size less the panel's 300x225, so the whole panel stays
    // in view.
    QCOMPARE(small->pos(), QPoint(room.width() - 300, room.height() - 225));
}

void TestCameraDialogs::documentCameraPanel()
{
    kvcap::attachDevice(camera(0x2c3d, 0x0002, L"Side Camera", {{640, 480}}));
    {
        QMutexLocker lock(&g_currentResolutionLock);
        // Names the main camera without opening it, so that the panel has a main camera to tell
        // the side camera apart from.
        g_cameraInfo = ICamera::instance()->cameras().first();
    }
    IDoccamera screen(PageDoccamera, app(), nullptr);
    screen.resize(1200, 700);
    screen.toggleSmallCamera();
    ISmallCamera *small = screen.smallCamera();
    QVERIFY(small);
    QVERIFY(small->isOpened());
    // The screen is the panel's parent and so deletes it; the pointer is valid while the screen
    // lives, which here is to the end of the test.
    QCOMPARE(small->parentWidget(), &screen);
    screen.toggleSmallCamera();
    QCOMPARE(screen.smallCamera(), small);
    // Leaving the page closes the panel's camera and deletes its capture, but keeps the panel
    // object itself.
    screen.leavePage();
    QVERIFY(!small->isOpened());
    QVERIFY(!small->capture());
}

int main(int argc, char *argv[])
{
    // Must come first: widgets need an application object, and the tests reach the main window
    // through it.
    IApplication app("kvtest-cameradialogs", argc, argv);
    TestCameraDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cameradialogs.moc"

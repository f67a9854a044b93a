/*
 * Exercises IEditTitle as a live widget: which tabs show for a build variant, how the resolution
 * combo box is filled and kept in step with g_currentResolution, and which actions reach the
 * camera. Input comes mostly from globals such as g_buildVariant, g_currentMode and g_cameraInfo,
 * so the tests set these before they build the title or fill its list. init() sets a default
 * variant and scale before each data row, and cleanup() closes the camera after it.
 */
#include <QtTest>

#include <QComboBox>

#include "camerarig.h"
#include "camera/icamera.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"

namespace {

QStringList itemTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// One 4:3 size between two 16:9 sizes, so a filter by shape leaves one entry or two, and dropping
// the middle one moves 1280x720 to index 1.
QList<CameraResolution> threeSizes()
{
    return {CameraResolution(1920, 1080), CameraResolution(1600, 1200), CameraResolution(1280, 720)};
}

void setCurrent(const CameraResolution &r)
{
    QMutexLocker locker(&g_currentResolutionLock);
    g_currentResolution = r;
}

CameraResolution current()
{
    QMutexLocker locker(&g_currentResolutionLock);
    return g_currentResolution;
}

} // namespace

class TestEditTitle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tabsPerVariant_data();
    void tabsPerVariant();
    void currentTabShowsResolution_data();
    void currentTabShowsResolution();
    void resolutionText_data();
    void resolutionText();
    void resolutionsPerScreen_data();
    void resolutionsPerScreen();
    void comboIndexRule();
    void cameraListOpensNothing();
    void chosenCameraOpensAt1600();
    void resolutionChoice_data();
    void resolutionChoice();
};

void TestEditTitle::initTestCase()
{
    prepareCameraTests();
}

void TestEditTitle::init()
{
    startFresh();
    g_buildVariant = 8;
    g_scale = 1.0;
}

// QtTest calls this after a failed check too, so the camera is closed even when a test returned
// early.
void TestEditTitle::cleanup()
{
    ICamera::instance()->closeCamera();
    tidyUp();
}

void TestEditTitle::tabsPerVariant_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QList<int>>("visiblePages"); // left to right
    QTest::newRow("8") << 8 << QList<int>{4, 0, 2};
    QTest::newRow("0") << 0 << QList<int>{4, 3, 1, 2, 0};
    QTest::newRow("3") << 3 << QList<int>{1, 0};
    QTest::newRow("6") << 6 << QList<int>{2, 0, 3};
    QTest::newRow("unknown") << 9 << QList<int>{};
}

void TestEditTitle::tabsPerVariant()
{
    QFETCH(int, variant);
    QFETCH(QList<int>, visiblePages);
    g_buildVariant = variant;
    IEditTitle title(nullptr, nullptr);
    title.resize(1600, title.height());
    title.show();
    QVERIFY(QTest::qWaitForWindowExposed(&title));

    // Pairs sort by x first, so sorting turns screen positions into page order. For variant 3 page
    // 1 has the smaller x, which gives {1, 0}.
    QList<QPair<int, int>> shown; // (x, page)
    for (int page = 0; page < 5; ++page) {
        IIToolButton *tab = title.tabButton(page);
        QVERIFY(tab);
        if (tab->isVisible())
            shown << qMakePair(tab->mapTo(&title, QPoint(0, 0)).x(), page);
    }
    std::sort(shown.begin(), shown.end());
    QList<int> pages;
    for (const auto &s : shown)
        pages << s.second;
    QCOMPARE(pages, visiblePages);
    // Page 0 starts checked even for variant 9, where its button is hidden.
    QVERIFY(title.tabButton(0)->isChecked());
}

void TestEditTitle::currentTabShowsResolution_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("resolution");
    QTest::newRow("document workspace") << 0 << false;
    QTest::newRow("scanner") << 1 << false;
    QTest::newRow("visualizer") << 2 << true;
    QTest::newRow("document camera") << 3 << true;
    QTest::newRow("document scan") << 4 << true;
}

void TestEditTitle::currentTabShowsResolution()
{
    QFETCH(int, page);
    QFETCH(bool, resolution);
    IEditTitle title(nullptr, nullptr);
    title.show();
    // Variant 8 from init() hides the buttons of pages 1 and 3, yet those pages must still become
    // current.
    title.setCurrentTab(page);
    QVERIFY(title.tabButton(page)->isChecked());
    QCOMPARE(title.resolutionCombo()->isVisible(), resolution);
    // Out of range: nothing changes.
    title.setCurrentTab(7);
    QVERIFY(title.tabButton(page)->isChecked());
}

// Rows of a million pixels or more give whole megapixels, smaller ones a single decimal: 1920 *
// 1080 = 2073600 becomes 2MP, 1280 * 720 = 921600 becomes 0.9MP.
void TestEditTitle::resolutionText_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("1920x1080") << QSize(1920, 1080) << "2MP(1920*1080)";
    QTest::newRow("4000x3000") << QSize(4000, 3000) << "12MP(4000*3000)";
    QTest::newRow("1280x720") << QSize(1280, 720) << "0.9MP(1280*720)";
    QTest::newRow("640x480") << QSize(640, 480) << "0.3MP(640*480)";
    // Exactly 2.5 million pixels. Rounding half to even would give 2MP, so this row tells the two
    // rules apart.
    QTest::newRow("rounds half up") << QSize(2500, 1000) << "3MP(2500*1000)";
}

void TestEditTitle::resolutionText()
{
    QFETCH(QSize, size);
    QFETCH(QString, text);
    QCOMPARE(getResolutionText(size), text);
}

void TestEditTitle::resolutionsPerScreen_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QSize>>("offered"); // empty: the three sizes
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("currentItem");
    QTest::addColumn<QSize>("after");
    // Mode 2 drops 1600x1200, so the running 1280x720 is found at index 1 and stays current.
    QTest::newRow("visualizer: 16:9")
        << 2 << QList<QSize>() << QSize(1280, 720) << QStringList{"2MP(1920*1080)", "0.9MP(1280*720)"} << 1
        << QSize(1280, 720);
    // The running 1280x720 is filtered out, so the first entry left is selected and
    // g_currentResolution changes to 1600x1200 with it.
    QTest::newRow("document camera: 4:3, none matches")
        << 3 << QList<QSize>() << QSize(1280, 720) << QStringList{"2MP(1600*1200)"} << 0 << QSize(1600, 1200);
    QTest::newRow("scanner: all") << 1 << QList<QSize>() << QSize(1600, 1200)
                                  << QStringList{"2MP(1920*1080)", "2MP(1600*1200)", "0.9MP(1280*720)"} << 1
                                  << QSize(1600, 1200);
    // A camera that offers none of the screen's shape: the list shows the
    // size it runs at, not an empty box.
    QTest::newRow("visualizer: no 16:9 size")
        << 2 << QList<QSize>{{1600, 1200}, {2592, 1944}} << QSize(2592, 1944)
        << QStringList{getResolutionText(QSize(2592, 1944))} << 0 << QSize(2592, 1944);
    QTest::newRow("document camera: no 4:3 size")
        << 3 << QList<QSize>{{1280, 720}, {1920, 1080}} << QSize(1920, 1080) << QStringList{"2MP(1920*1080)"}
        << 0 << QSize(1920, 1080);
}

void TestEditTitle::resolutionsPerScreen()
{
    QFETCH(int, mode);
    QFETCH(QList<QSize>, offered);
    QFETCH(QSize, before);
    QFETCH(QStringList, texts);
    QFETCH(int, currentItem);
    QFETCH(QSize, after);
    g_currentMode = mode;
    g_cameraInfo.resolutions = threeSizes();
    if (!offered.isEmpty()) {
        g_cameraInfo.resolutions.clear();
        for (const QSize &size : offered)
            g_cameraInfo.resolutions << CameraResolution(size.width(), size.height());
    }
    setCurrent(CameraResolution(before.width(), before.height()));

    IEditTitle title(nullptr, nullptr);
    // Attached before the list is filled, so a currentIndexChanged sent during filling would be
    // counted and fail the check for 0 below.
    QSignalSpy changed(title.resolutionCombo(), QOverload<int>::of(&QComboBox::currentIndexChanged));
    title.updateResolutionList();
    QCOMPARE(itemTexts(title.resolutionCombo()), texts);
    QCOMPARE(title.resolutionCombo()->currentIndex(), currentItem);
    QCOMPARE(current().size, after);
    // Filling the list asks nothing of the camera.
    QCOMPARE(changed.size(), 0);
    QVERIFY(!ICamera::instance()->isOpened());

    QVERIFY(title.setCurrentResolution(CameraResolution(after.width(), after.height())));
    QVERIFY(!title.setCurrentResolution(CameraResolution(800, 600)));
}

void TestEditTitle::comboIndexRule()
{
    g_currentMode = 1;
    g_cameraInfo.resolutions = threeSizes();
    setCurrent(CameraResolution(1920, 1080));
    IEditTitle title(nullptr, nullptr);
    title.updateResolutionList();
    QComboBox *combo = title.resolutionCombo();
    QCOMPARE(combo->count(), 3);

    title.setResolutionIndex(1);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(current().size, QSize(1600, 1200));
    // With three items, 3 is the first index past the end and -1 is what QComboBox uses for no
    // selection. Both the setter and the slot must ignore them.
    for (int bad : {3, -1, 9}) {
        title.setResolutionIndex(bad);
        QCOMPARE(combo->currentIndex(), 1);
        title.slCurrentIndexChanged(bad);
        QCOMPARE(current().size, QSize(1600, 1200));
    }

    // Even index 0 is out of range for an empty list, so the slot has no camera to open.
    title.setCameraList({});
    title.slCurrentCameraResourcesCombox(0);
    QVERIFY(!ICamera::instance()->isOpened());
}

// Both devices share a name and differ in product ID, so the labels need a number and the item
// data must identify the device.
void TestEditTitle::cameraListOpensNothing()
{
    kvcap::attachDevice(kvcap::plainWebcam(0x1a2b, 0x0001, L"Desk Camera"));
    kvcap::attachDevice(kvcap::plainWebcam(0x1a2b, 0x0002, L"Desk Camera"));
    IEditTitle title(nullptr, nullptr);
    title.show();
    title.setCameraList(ICamera::instance()->cameras());
    QVERIFY(title.cameraCombo()->isVisible());
    QCOMPARE(itemTexts(title.cameraCombo()), (QStringList{"Desk Camera #1", "Desk Camera #2"}));
    QCOMPARE(title.cameraCombo()->itemData(1).value<ICameraInfo>().pid, QStringLiteral("0002"));
    // QComboBox selects its first item when filled, and that automatic selection must not open a
    // camera.
    QVERIFY(!ICamera::instance()->isOpened());
}

void TestEditTitle::chosenCameraOpensAt1600()
{
    kvcap::attachDevice(kvcap::plainWebcam(0x1a2b, 0x0001, L"First"));
    const QString second =
        QString::fromStdWString(kvcap::attachDevice(kvcap::plainWebcam(0x1a2b, 0x0002, L"Second")));
    IEditTitle title(nullptr, nullptr);
    title.setCameraList(ICamera::instance()->cameras());
    QSignalSpy results(ICamera::instance(), &ICamera::sgResult);
    // Index 1 is used because choosing the item that is already current emits no change signal.
    title.cameraCombo()->setCurrentIndex(1);
    QVERIFY(ICamera::instance()->isOpened());
    QCOMPARE(g_cameraInfo.devicePath, second);
    QCOMPARE(g_cameraInfo.resolution.size, QSize(1600, 1200));
    QCOMPARE(g_cameraInfo.resolution.captureSize, QSize(1600, 1200));
    QCOMPARE(g_cameraInfo.resolution.tag, 0);
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
}

// The stream starts at 320x240 and 640x480 is then chosen; frames holds the preview size expected
// afterwards.
void TestEditTitle::resolutionChoice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("stillMode");
    QTest::addColumn<QSize>("frames");
    QTest::newRow("document camera follows the choice") << 3 << false << QSize(640, 480);
    QTest::newRow("document scan with still pin keeps its size") << 4 << true << QSize(320, 240);
}

void TestEditTitle::resolutionChoice()
{
    QFETCH(int, mode);
    QFETCH(bool, stillMode);
    QFETCH(QSize, frames);

    kvcap::attachDevice(smallScanner(false));
    ICamera *facade = ICamera::instance();
    QSignalSpy results(facade, &ICamera::sgResult);
    QSignalSpy previews(facade, &ICamera::sgPreviewImage);
    QVERIFY(facade->openVisualizerCamera(QSize(320, 240)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    QTRY_VERIFY(previews.size() >= 1);

    g_currentMode = mode;
    g_stillCaptureMode = stillMode;
    // The list comes from the opened device, which must offer 640x480 for the selection below to
    // succeed.
    g_cameraInfo.resolutions = facade->resolutions();
    IEditTitle title(nullptr, nullptr);
    title.updateResolutionList();
    QVERIFY(title.setCurrentResolution(CameraResolution(640, 480)));
    // The stored resolution changes in both rows, also when still mode keeps the preview at
    // 320x240.
    QCOMPARE(current().size, QSize(640, 480));

    // Frames from before the choice may still be arriving; the pause and clear() drop them before
    // counting starts again.
    QTest::qWait(500);
    previews.clear();
    QTRY_VERIFY_WITH_TIMEOUT(previews.size() >= 2, kOpenTimeout);
    // Looks at the newest frame and retries, so a late one of the old size does no harm.
    QTRY_COMPARE_WITH_TIMEOUT(previews.last().at(0).value<QImage>().size(), frames, kOpenTimeout);
    QCOMPARE(results.size(), 1);
}

QTEST_MAIN(TestEditTitle)
#include "tst_edittitle.moc"

// The scanner screen's left bar, pop-up bar and "Scan Settings" dialog: the
// choices they start with, what each option writes, and which capture sizes
// the dialog offers for a camera's resolution list.
#include <QtTest>

#include <QButtonGroup>
#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>

#include "customui/scanner/iscannerleftbar.h"
#include "customui/scanner/iscannerpopupbar.h"
#include "customui/scanner/iscannersettingframe.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"

using Sizes = QList<QSize>;

// Builds each bar or dialog on its own, with no main window, and checks it against two places: the
// g_ globals that hold the running choice, and the ini file that storedValue() reads. The widgets
// take their starting state from the globals and the camera's list when they are constructed, so
// each test sets those first and creates the widget after. init() brings globals and file back in
// step before every test and empties the resolution list.
class TestScannerBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void leftBarStartsOnConfiguredModes();
    void popupBarSetsTypeButWritesAtExit();
    void optionsWriteTheirKeys_data();
    void optionsWriteTheirKeys();
    void mergeOptionsSignal_data();
    void mergeOptionsSignal();
    void resolutionChoices_data();
    void resolutionChoices();
    void selectionAcceptsOnlyListedItems();

private:
    // Goes to the ini file and not to the globals, which lets a test tell a choice that is merely
    // set from one that is written. A missing key reads as 0 or false.
    static QVariant storedValue(const QString &key)
    {
        return QSettings(IConfigureService::configurePath(), QSettings::IniFormat).value(key);
    }
    static void setCameraResolutions(const Sizes &sizes)
    {
        // Held until the function returns, so code that takes the same lock can't see the list
        // cleared but not yet refilled.
        QMutexLocker lock(&g_currentResolutionLock);
        g_cameraInfo.resolutions.clear();
        for (const QSize &size : sizes)
            g_cameraInfo.resolutions << CameraResolution(size.width(), size.height());
    }
};

void TestScannerBars::initTestCase()
{
    g_scale = 1.0;
    IConfigureService::instance()->readConfigure();
}

void TestScannerBars::init()
{
    // The order matters: reading first replaces values a test left in the globals, and writing
    // then gives the file a value for the keys the tests compare. Writing first would store the
    // leftovers.
    IConfigureService::instance()->readConfigure();
    IConfigureService::instance()->writeConfigure();
    setCameraResolutions({});
}

void TestScannerBars::leftBarStartsOnConfiguredModes()
{
    // Both values are button ids in one shared range, so of ids 0 to 8 exactly 2 and 6 must be
    // checked.
    g_scannerColorMode = 2;
    g_scannerMode = 6;
    IScannerLeftBar bar(nullptr, nullptr);
    for (int id = 0; id <= 8; ++id)
        QCOMPARE(bar.isButtonChecked(id), id == 2 || id == 6);
    // Document, certificate and original modes are not offered on this bar.
    for (int id : {4, 7, 8})
        QVERIFY(bar.getButton(id)->isHidden());
    // The two sets are exclusive each on its own.
    bar.getButton(3)->click();
    bar.getButton(5)->click();
    QVERIFY(!bar.isButtonChecked(2) && bar.isButtonChecked(3));
    QVERIFY(!bar.isButtonChecked(6) && bar.isButtonChecked(5));
}

void TestScannerBars::popupBarSetsTypeButWritesAtExit()
{
    g_scannerType = 9;
    IScannerPopupbar bar(nullptr, nullptr);
    QVERIFY(bar.isButtonChecked(9));
    QSignalSpy clicks(&bar, &IBaseFrame::sgButtonClick);
    bar.getButton(10)->click();
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(g_scannerType, 10);
    QVERIFY(bar.isButtonChecked(10) && !bar.isButtonChecked(9));
    // The assignment above touched only the global; this 9 is what init() left in the file, and
    // the click must not have changed it.
    QCOMPARE(storedValue("scanner/type").toInt(), 9);
    IConfigureService::instance()->writeConfigure();
    QCOMPARE(storedValue("scanner/type").toInt(), 10);
}

// Ids 3, 4 and 6 are absent because they form one exclusive choice with a single key, covered by
// mergeOptionsSignal().
void TestScannerBars::optionsWriteTheirKeys_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::newRow("delete blank pages") << 0 << "scanner/remove_white_page";
    QTest::newRow("trim") << 1 << "scanner/trim";
    QTest::newRow("auto paging") << 2 << "scanner/left_right_page";
    QTest::newRow("auto preview") << 5 << "scanner/auto_preview";
    QTest::newRow("ancient books") << 7 << "scanner/old_book";
    QTest::newRow("hole filling") << 8 << "scanner/fill_holes";
    QTest::newRow("text direction") << 9 << "scanner/text_orientation_correction";
    QTest::newRow("black borders") << 10 << "scanner/remove_black_border";
    QTest::newRow("finger cots") << 11 << "scanner/iscot";
}

// Each click writes the new check state at once; a second click takes it
// back.
void TestScannerBars::optionsWriteTheirKeys()
{
    QFETCH(int, id);
    QFETCH(QString, key);
    IScannerSettingFrame frame(nullptr, "Scan Settings", nullptr);
    // Taken from the dialog instead of assumed, so the test holds whichever default an option has.
    const bool before = frame.isButtonChecked(id);
    QCOMPARE(storedValue(key).toBool(), before);
    frame.getButton(id)->click();
    QCOMPARE(storedValue(key).toBool(), !before);
    frame.getButton(id)->click();
    QCOMPARE(storedValue(key).toBool(), before);
}

// Every row stores a value other than the one its button writes, so the click is a real change.
void TestScannerBars::mergeOptionsSignal_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("merge");
    QTest::newRow("left and right") << 1 << 6 << 2 << true;
    QTest::newRow("split") << 2 << 3 << 0 << false;
    QTest::newRow("up and down") << 0 << 4 << 1 << true;
}

void TestScannerBars::mergeOptionsSignal()
{
    QFETCH(int, stored);
    QFETCH(int, id);
    QFETCH(int, written);
    QFETCH(bool, merge);
    IConfigureService::instance()->setScannerCertificatesMerge(stored);
    IScannerSettingFrame frame(nullptr, "Scan Settings", nullptr);
    // Button ids don't follow the stored values: 0 is button 3, 1 is button 4 and 2 is button 6.
    // In the "split" row 2 is stored, so 6 starts checked; clicking 3 writes 0 and signals false.
    const int storedId = stored == 0 ? 3 : stored == 1 ? 4 : 6;
    for (int option : {3, 4, 6})
        QCOMPARE(frame.isButtonChecked(option), option == storedId);
    QSignalSpy merged(&frame, &IScannerSettingFrame::sgScannerCertificatesMerge);
    frame.getButton(id)->click();
    QCOMPARE(storedValue("scanner/certificates_merge").toInt(), written);
    QCOMPARE(g_scannerCertificatesMerge, written);
    // One click changes two buttons, the old choice and the new one, yet the signal must come
    // once.
    QCOMPARE(merged.size(), 1);
    QCOMPARE(merged.first().first().toBool(), merge);
    QVERIFY(!frame.isButtonChecked(storedId));
}

void TestScannerBars::resolutionChoices_data()
{
    QTest::addColumn<Sizes>("camera");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<Sizes>("items");
    QTest::addColumn<int>("current");
    QTest::addColumn<QSize>("captureSize");
    // 640x480 is 4:3 but too small, while 1280x720 and 1920x1080 are 16:9, which leaves three
    // sizes to offer.
    const Sizes scanner = {{640, 480}, {1280, 720}, {1600, 1200}, {1920, 1080}, {2048, 1536}, {2592, 1944}};
    const Sizes offered = {{1600, 1200}, {2048, 1536}, {2592, 1944}};
    QTest::newRow("stored size offered") << scanner << QSize(2048, 1536) << offered << 1 << QSize(2048, 1536);
    // 3264x2448 has the right shape but this camera lacks it, so index 2 is selected and the
    // capture size itself changes.
    QTest::newRow("stored size missing: the last 4:3 size")
        << scanner << QSize(3264, 2448) << offered << 2 << QSize(2592, 1944);
    QTest::newRow("16:9 only: nothing offered, size kept")
        << Sizes{{1280, 720}, {1920, 1080}, {3840, 2160}} << QSize(2592, 1944) << Sizes() << -1
        << QSize(2592, 1944);
    QTest::newRow("4:3 below 1600x1200: nothing offered, size kept")
        << Sizes{{640, 480}, {1280, 960}} << QSize(1600, 1200) << Sizes() << -1 << QSize(1600, 1200);
    QTest::newRow("no camera") << Sizes() << QSize(2592, 1944) << Sizes() << -1 << QSize(2592, 1944);
}

void TestScannerBars::resolutionChoices()
{
    QFETCH(Sizes, camera);
    QFETCH(QSize, stored);
    QFETCH(Sizes, items);
    QFETCH(int, current);
    QFETCH(QSize, captureSize);
    // Must precede the dialog, whose construction fills the box and may replace this size.
    g_scannerCaptureSize = stored;
    setCameraResolutions(camera);
    IScannerSettingFrame frame(nullptr, "Scan Settings", nullptr);
    QComboBox *box = frame.resolutionBox();
    Sizes listed;
    for (int i = 0; i < box->count(); ++i) {
        listed << box->itemData(i).toSize();
        QCOMPARE(box->itemText(i), getResolutionText(listed.last()));
    }
    QCOMPARE(listed, items);
    QCOMPARE(box->currentIndex(), current);
    QCOMPARE(g_scannerCaptureSize, captureSize);
    QVERIFY(g_scannerCaptureSize.isValid());
}

void TestScannerBars::selectionAcceptsOnlyListedItems()
{
    // Uses the setter because the file must hold 1600 too, for the check before closing.
    IConfigureService::instance()->setScannerCaptureSize(QSize(1600, 1200));
    setCameraResolutions({{1600, 1200}, {2592, 1944}});
    IScannerSettingFrame frame(nullptr, "Scan Settings", nullptr);
    // With two items the valid indexes are 0 and 1; -1 and 2 lie just outside, and neither may
    // alter the size.
    frame.slCurrentIndexChanged(-1);
    frame.slCurrentIndexChanged(2);
    QCOMPARE(g_scannerCaptureSize, QSize(1600, 1200));
    frame.resolutionBox()->setCurrentIndex(1);
    QCOMPARE(g_scannerCaptureSize, QSize(2592, 1944));
    // The size is written when the dialog closes.
    QCOMPARE(storedValue("scanner/capture_width").toInt(), 1600);
    // Emitted by hand in place of closing the dialog; the write has to be done by the time emit
    // returns.
    emit frame.sgClose();
    QCOMPARE(storedValue("scanner/capture_width").toInt(), 2592);
    QCOMPARE(storedValue("scanner/capture_height").toInt(), 1944);
}

QTEST_MAIN(TestScannerBars)
#include "tst_scannerbars.moc"

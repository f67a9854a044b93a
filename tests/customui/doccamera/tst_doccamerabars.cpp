/*
 * Checks the bars and the picture panel of the document camera screen. The bars are driven by
 * clicking their buttons and switching tabs, then read back through their state and the signals
 * they send. The panel's conversion between percent and device value is checked first on ranges
 * written into the global camera info, then end to end: sliders are moved and the values that
 * reached a virtual camera are read from its control history. That history also holds what
 * happened before, so it is cleared before the steps whose values are compared.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QSignalSpy>

#include "camera/icamera.h"
#include "camerarig.h"
#include "customui/doccamera/idoccameraleftbar.h"
#include "customui/doccamera/idoccameraparameter.h"
#include "customui/doccamera/idoccamerapopupbar.h"
#include "widgets/icustomslider.h"

// The left bar's crop choices per tab, the pop-up bar's choices, and the
// parameter panel's percent mapping against a virtual camera.
namespace {

// Builds a property by hand. The default and current value stay 0 where only the mapping between
// the ends matters.
ICameraProperty range(double min, double max, double def = 0, double current = 0)
{
    ICameraProperty p;
    p.minimum = min;
    p.maximum = max;
    p.defaultValue = def;
    p.current = current;
    return p;
}

// The values the camera was given for one picture property, in order.
QList<int> procAmpSets(const QString &device, int property)
{
    // Reads are left out and only writes to this property count, so an empty list means the camera
    // was never given a value for it.
    QList<int> values;
    for (const kvcap::ControlAccess &a : kvcap::controlHistory(device.toStdWString())) {
        if (a.iface == kvcap::ControlInterface::VideoProcAmp && a.op == kvcap::ControlOp::Set &&
            a.property == property)
            values << a.value;
    }
    return values;
}

} // namespace

class TestDoccameraBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cropChoices_data();
    void cropChoices();
    void tabsOfTheLeftBar();
    void popupChoicesPerTab();
    void mapping_data();
    void mapping();
    void emptyRangeSetsNothing();
    void slidersDriveTheCamera();
};

void TestDoccameraBars::initTestCase()
{
    prepareCameraTests();
    g_scale = 1.0;
}

void TestDoccameraBars::init()
{
    startFresh();
    g_currentMode = 3;
}

void TestDoccameraBars::cleanup()
{
    // The camera is shared by all tests here, so it is closed before the rest is tidied up.
    ICamera::instance()->closeCamera();
    tidyUp();
}

void TestDoccameraBars::cropChoices_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("cropMode");
    QTest::addColumn<bool>("multiTarget");

    using B = IDoccameraLeftbar;
    QTest::newRow("start") << QList<int>{} << 0 << false;
    // Automatic and multi-target cropping both give crop mode 1. Only the multi-target flag tells
    // them apart, and choosing plain auto afterwards must clear it.
    QTest::newRow("auto") << QList<int>{B::AutoEdging} << 1 << false;
    QTest::newRow("multi") << QList<int>{B::MultiTargetEdging} << 1 << true;
    QTest::newRow("multi then auto") << QList<int>{B::MultiTargetEdging, B::AutoEdging} << 1 << false;
    QTest::newRow("manual") << QList<int>{B::MultiTargetEdging, B::ManualMode} << 2 << false;
    QTest::newRow("back to original") << QList<int>{B::ManualMode, B::OriginalImage} << 0 << false;
}

void TestDoccameraBars::cropChoices()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, cropMode);
    QFETCH(bool, multiTarget);

    IDoccameraLeftbar bar(nullptr, nullptr);
    QSignalSpy reported(&bar, &IBaseFrame::sgButtonClick);
    for (int id : clicks)
        bar.getButton(id)->click();
    QCOMPARE(bar.cropMode(), cropMode);
    QCOMPARE(bar.isMultiTarget(), multiTarget);
    // One report for each click. The second argument of the signal is the button's id.
    QCOMPARE(reported.size(), clicks.size());
    // last() must not be called on an empty list, which the "start" row has.
    if (!clicks.isEmpty())
        QCOMPARE(reported.last().at(1).toInt(), clicks.last());
}

void TestDoccameraBars::tabsOfTheLeftBar()
{
    using B = IDoccameraLeftbar;
    IDoccameraLeftbar bar(nullptr, nullptr);
    // Clicked before the spy exists, so this click is not among the reports counted below.
    bar.getButton(B::ManualMode)->click();
    QSignalSpy reported(&bar, &IBaseFrame::sgButtonClick);

    // Tab 2 locks the four crop choices and switches to automatic cropping, whatever was chosen
    // before. The switch is reported once, like a click.
    bar.setTab(2);
    for (int id : {B::OriginalImage, B::AutoEdging, B::MultiTargetEdging, B::ManualMode})
        QVERIFY(!bar.isButtonEnabled(id));
    QVERIFY(bar.isButtonChecked(B::AutoEdging));
    QCOMPARE(bar.cropMode(), 1);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.last(), (QList<QVariant>{true, int(B::AutoEdging)}));

    // Going back frees the buttons but does not bring back the manual mode chosen at the start:
    // the original image is selected and reported.
    bar.setTab(1);
    for (int id : {B::OriginalImage, B::AutoEdging, B::MultiTargetEdging, B::ManualMode})
        QVERIFY(bar.isButtonEnabled(id));
    QVERIFY(bar.isButtonChecked(B::OriginalImage));
    QCOMPARE(reported.last(), (QList<QVariant>{true, int(B::OriginalImage)}));

    // Original image is already selected, so tab 3 sends no further report and the count stays at
    // 2.
    bar.setTab(3);
    QCOMPARE(reported.size(), 2);
    QVERIFY(bar.isButtonChecked(B::OriginalImage));
    // Buttons the screen never shows.
    for (int id : {B::ZoomIn, B::ZoomOut, B::Ocr, B::SecondaryCamera, B::ImageCalibration})
        QVERIFY(bar.getButton(id)->isHidden());
    // U+2011 is the non-breaking hyphen, which keeps the hyphenated word in the tooltip on one
    // line.
    QCOMPARE(bar.getButton(B::MultiTargetEdging)->toolTip().contains(QChar(0x2011)), true);
}

void TestDoccameraBars::popupChoicesPerTab()
{
    using P = IDoccameraPopupbar;
    IDoccameraPopupbar bar(nullptr, nullptr);
    QCOMPARE(bar.colorMode(), 0);
    bar.setTab(1);
    // isHidden() is asked because the bar itself is never shown here: isVisible() would be false
    // for every button.
    QVERIFY(!bar.getButton(P::Barcode)->isHidden());
    QVERIFY(bar.getButton(P::IDCardReader)->isHidden());

    bar.getButton(P::Grayscale)->click();
    bar.getButton(P::Barcode)->click();
    bar.getButton(P::RemoveBorders)->click();
    // Tab 2 swaps the two buttons: the barcode choice goes and the ID card reader comes.
    bar.setTab(2);
    QVERIFY(bar.getButton(P::Barcode)->isHidden());
    QVERIFY(!bar.getButton(P::IDCardReader)->isHidden());
    bar.getButton(P::IDCardReader)->click();
    // Stamp does not touch the colour choice, so the mode set by Grayscale is still 1 below.
    bar.getButton(P::Stamp)->click();

    // Hidden choices keep their state.
    QCOMPARE(bar.colorMode(), 1);
    QVERIFY(bar.isBarcodeChecked());
    QVERIFY(bar.isRemoveBordersChecked());
    QVERIFY(!bar.isRemoveBackgroundChecked());
    QVERIFY(bar.isIDCardChecked());
    // The ID card choice is now the hidden one, and it has to keep its state just as the barcode
    // choice did on tab 2.
    bar.setTab(1);
    QVERIFY(bar.isIDCardChecked());
    QVERIFY(bar.isBarcodeChecked());
}

void TestDoccameraBars::mapping_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("backPercent");

    // The expected device value is min + percent * (max - min) / 100, rounded; the way back is
    // (value - min) * 100 / (max - min). At 50 percent of -64..64 this gives 0, and 0 gives 50
    // again.
    QTest::newRow("virtual brightness half") << -64.0 << 64.0 << 50 << 0 << 0 << 50;
    // -64 + 33 * 128 / 100 is -21.76, so -22. Back, 42 * 100 / 128 is 32.8, so 33.
    QTest::newRow("virtual brightness third") << -64.0 << 64.0 << 33 << -22 << -22 << 33;
    // 37 * 128 / 100 is 47.36, so 47. Back, 47 * 100 / 128 is 36.7, so 37.
    QTest::newRow("virtual saturation") << 0.0 << 128.0 << 37 << 47 << 47 << 37;
    // Halves go up, also below zero.
    QTest::newRow("half up") << 0.0 << 1.0 << 50 << 1 << 1 << 100;
    // Half of -1..0 is -0.5, which becomes 0 and not -1. Rounding halves away from zero would
    // break this row.
    QTest::newRow("negative half up") << -1.0 << 0.0 << 50 << 0 << -1 << 0;
    // Value 1 of 0..200 is 0.5 percent, which goes up to 1.
    QTest::newRow("value to half percent") << 0.0 << 200.0 << 0 << 0 << 1 << 1;
    QTest::newRow("ends") << -10.0 << 10.0 << 100 << 10 << -10 << 0;
}

void TestDoccameraBars::mapping()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, percent);
    QFETCH(int, device);
    QFETCH(int, value);
    QFETCH(int, backPercent);

    // Both conversions take their range from the global camera info, so it has to be filled before
    // they are called.
    g_cameraInfo.properties.contrast = range(min, max);
    QCOMPARE(IDoccameraParameter::toDeviceValue(IDoccameraParameter::Contrast, percent).toInt(), device);
    QCOMPARE(IDoccameraParameter::toPercent(IDoccameraParameter::Contrast, value).toInt(), backPercent);
}

void TestDoccameraBars::emptyRangeSetsNothing()
{
    const QString device = QString::fromStdWString(kvcap::attachDevice(smallScanner()));
    QSignalSpy results(ICamera::instance(), &ICamera::sgResult);
    QVERIFY(ICamera::instance()->openDoccameraCamera(QSize(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    // Drops what the open recorded, so that only calls made by the panel could show up below.
    kvcap::clearHistory(device.toStdWString());

    // With minimum and maximum both 5 the span is 0, and a percent cannot be worked out by
    // dividing by it. The panel shows 0 and leaves the camera alone.
    g_cameraInfo.properties.brightness = range(5, 5, 5, 5);
    IDoccameraParameter panel(nullptr, nullptr);
    panel.refresh();
    QCOMPARE(panel.slider(IDoccameraParameter::Brightness)->value(), 0);
    // Neither a moved slider nor the reset may send a value while the range is empty.
    panel.slider(IDoccameraParameter::Brightness)->setValue(70, true, true);
    panel.resetDefaults();
    QCOMPARE(IDoccameraParameter::toPercent(IDoccameraParameter::Brightness, 5).toInt(), 0);
    // Values can reach the camera later than the slider moves, so the empty history is checked
    // only after a short wait.
    QTest::qWait(50);
    QVERIFY(procAmpSets(device, kvcap::VideoProcAmp_Brightness).isEmpty());
}

void TestDoccameraBars::slidersDriveTheCamera()
{
    const QString device = QString::fromStdWString(kvcap::attachDevice(smallScanner()));
    QSignalSpy results(ICamera::instance(), &ICamera::sgResult);
    QVERIFY(ICamera::instance()->openDoccameraCamera(QSize(640, 480)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, kOpenTimeout);
    // The panel works from the global camera info, so the opened camera's real ranges are copied
    // there before the panel is made.
    g_cameraInfo.properties = ICamera::instance()->cameraProperties();
    QCOMPARE(g_cameraInfo.properties.brightness.maximum.toInt(), 64);
    kvcap::clearHistory(device.toStdWString());

    IDoccameraParameter panel(nullptr, nullptr);
    // Brightness 0 of -64..64, contrast 50 of 0..100, saturation 64 of 0..128.
    panel.refresh();
    // (0 + 64) * 100 / 128 is 50, and so is 64 * 100 / 128 for saturation.
    QCOMPARE(panel.slider(IDoccameraParameter::Brightness)->value(), 50);
    QCOMPARE(panel.slider(IDoccameraParameter::Contrast)->value(), 50);
    QCOMPARE(panel.slider(IDoccameraParameter::Saturation)->value(), 50);
    // Each slider moved from 0, so the camera got the value its percent maps
    // back to.
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Brightness), QList<int>{0});
    // 50 percent of 0..128 is 64, the value the camera already had, so the refresh sends it back
    // unchanged.
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Saturation), QList<int>{64});
    // Cleared again so that the lists below begin with the moves made by hand and not with those
    // of refresh().
    kvcap::clearHistory(device.toStdWString());

    // The same sums as in the mapping rows: 33 percent gives -22 and 37 percent gives 47. Contrast
    // runs from 0 to 100, so 80 stays 80.
    panel.slider(IDoccameraParameter::Brightness)->setValue(33, true, true);
    panel.slider(IDoccameraParameter::Contrast)->setValue(80, true, true);
    panel.slider(IDoccameraParameter::Saturation)->setValue(37, true, true);
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Brightness), QList<int>{-22});
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Contrast), QList<int>{80});
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Saturation), QList<int>{47});

    // "Defaults" moves every slider back, and each moved slider sets its
    // property again.
    panel.getButton(0)->click();
    // The slider moves at once, while the camera's values are waited for. The history was not
    // cleared this time, so the lists hold the value set by hand followed by the default.
    QCOMPARE(panel.slider(IDoccameraParameter::Brightness)->value(), 50);
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Brightness), (QList<int>{-22, 0}));
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Contrast), (QList<int>{80, 50}));
    QTRY_COMPARE(procAmpSets(device, kvcap::VideoProcAmp_Saturation), (QList<int>{47, 64}));
}

QTEST_MAIN(TestDoccameraBars)
#include "tst_doccamerabars.moc"

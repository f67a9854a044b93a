/*
 * Drives the camera controls dialog as a user would and compares the result with the virtual
 * device. init() attaches a fresh device, opens it through a Rig and shows a host window for the
 * dialog. Except for the closed-camera test, the tests work through withDialog(), which arms a
 * hook for the next modal dialog and then calls videoCaptureFilter(). Inside it, editorsOf() finds
 * a row's widgets by their label and deviceValue() asks the device, so a slider that moved on
 * screen without reaching the device fails.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QSlider>

#include "camera/icamera.h"
#include "camera/icameracontrolsdialog.h"
#include "camerarig.h"
#include "capturegraph.h"
#include "modalwatch.h"
#include "screenshots.h"
#include "widgets/itimemsgbox.h"

// The camera's own controls in place of a driver's property pages: what the
// dialog lists for the virtual camera, and that what it sets reaches the
// device, read back through a filter of its own.
namespace {

using Iface = CameraControls::Interface;

// The device's value of a control, as another filter on it reads it.
bool deviceValue(const std::wstring &device, Iface iface, int property, int *value, bool *automatic)
{
    // Binds the device path to a filter separate from the rig's, so the value comes from the
    // device and not from the dialog. If that fails, the function returns early and leaves both
    // outputs untouched.
    std::shared_ptr<kvcap::Moniker> moniker = kvtest::monikerFor(device);
    std::shared_ptr<kvcap::BaseFilter> filter;
    if (!moniker || kvcap::failed(moniker->bindToObject(&filter)))
        return false;
    // Both interfaces report into the same flags, and the automatic bit is tested below with one
    // constant, so the code relies on that bit being the same for both.
    int32_t v = 0, flags = 0;
    // Starts as a failure, so a filter without the wanted interface makes the function return
    // false.
    kvcap::HResult hr = kvcap::E_FAIL;
    if (iface == CameraControls::CameraInterface) {
        std::shared_ptr<kvcap::CameraControl> control;
        if (kvcap::succeeded(kvcap::query<kvcap::CameraControl>(filter, &control)))
            hr = control->get(property, &v, &flags);
    } else {
        std::shared_ptr<kvcap::VideoProcAmp> control;
        if (kvcap::succeeded(kvcap::query<kvcap::VideoProcAmp>(filter, &control)))
            hr = control->get(property, &v, &flags);
    }
    *value = v;
    *automatic = flags & kvcap::CameraControl_Flags_Auto;
    return kvcap::succeeded(hr);
}

QStringList rowNames(ICameraControlsDialog *dialog)
{
    // Names come from the dialog's list of controls, not from its labels, and keep that list's
    // order, which the test compares too.
    QStringList names;
    for (const CameraControls::Control &c : dialog->controls().controls())
        names << QString::fromLatin1(c.name);
    return names;
}

// The dialog's editor of a control: its slider or its menu, and its Auto box.
struct Editors
{
    // A row has either a slider or a menu; the cast that doesn't match leaves its pointer null. A
    // missing Auto box is null as well.
    QSlider *slider = nullptr;
    QComboBox *menu = nullptr;
    QCheckBox *automatic = nullptr;
};

// Matches the label text in column 0, then takes the editor from column 1 and the Auto box from
// column 3. With no grid or no such label all three pointers stay null, so callers check them
// before use.
Editors editorsOf(ICameraControlsDialog *dialog, const QString &name)
{
    auto *grid = dialog->findChild<QGridLayout *>();
    Editors e;
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        QLayoutItem *label = grid->itemAtPosition(row, 0);
        auto *text = label ? qobject_cast<QLabel *>(label->widget()) : nullptr;
        if (!text || text->text() != name)
            continue;
        if (QLayoutItem *item = grid->itemAtPosition(row, 1)) {
            e.slider = qobject_cast<QSlider *>(item->widget());
            e.menu = qobject_cast<QComboBox *>(item->widget());
        }
        if (QLayoutItem *item = grid->itemAtPosition(row, 3))
            e.automatic = qobject_cast<QCheckBox *>(item->widget());
    }
    return e;
}

} // namespace

class TestCameraControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsTheDeviceControls_data();
    void listsTheDeviceControls();
    void sliderSetsTheDevice_data();
    void sliderSetsTheDevice();
    void autoAndMenu();
    void restoreDefaults();
    void closedCameraSaysSo();

private:
    // Opens the virtual camera and runs act on its dialog as a user does.
    void withDialog(const std::function<void(ICameraControlsDialog *)> &act);

    std::unique_ptr<Rig> m_rig;
    // The device path, kept so that deviceValue() can open the same device beside the rig.
    std::wstring m_device;
    QWidget *m_host = nullptr;
};

void TestCameraControls::initTestCase()
{
    prepareCameraTests();
    // Fixed before any dialog is built, because the tests compare visible texts such as "60 Hz".
    g_scale = 1.0;
    g_langId = "1033";
}

void TestCameraControls::init()
{
    startFresh();
    m_device = kvcap::attachDevice(smallScanner(false));
    m_rig = std::make_unique<Rig>();
    m_rig->cam->init(QString::fromStdWString(m_device), false);
    // The camera reports its opening later, through the rig. The list must become exactly one 0:
    // another code, or a second result, runs into the timeout.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->results, QList<int>{0}, kOpenTimeout);
    m_host = new QWidget;
    m_host->setGeometry(50, 50, 900, 700);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

void TestCameraControls::cleanup()
{
    delete m_host;
    // Cleared so that a further delete acts on null if init() stops before it makes a new window.
    m_host = nullptr;
    m_rig.reset();
    tidyUp();
}

void TestCameraControls::withDialog(const std::function<void(ICameraControlsDialog *)> &act)
{
    bool ran = false;
    // The hook must be in place before videoCaptureFilter() is called, since that call returns
    // after the dialog has closed. A failed check inside act leaves act alone, so accept() still
    // runs and the test can't hang in the dialog.
    kvtest::ModalAction watch(kvtest::onNextModal<ICameraControlsDialog>([&](ICameraControlsDialog *dialog) {
        ran = true;
        act(dialog);
        dialog->accept();
    }));
    QVERIFY(m_rig->cam->videoCaptureFilter(m_host));
    // Catches the case where the call succeeds but no dialog of this type came up, in which act's
    // checks would have been skipped.
    QVERIFY(ran);
}

void TestCameraControls::listsTheDeviceControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("hasAuto");
    QTest::newRow("exposure") << "Exposure" << -13 << -1 << 1 << true;
    QTest::newRow("focus") << "Focus" << 0 << 1023 << 1 << true;
    QTest::newRow("brightness") << "Brightness" << -64 << 64 << 1 << false;
    QTest::newRow("white balance") << "White balance" << 2800 << 6500 << 10 << true;
    QTest::newRow("gamma") << "Gamma" << 72 << 500 << 1 << false;
}

void TestCameraControls::listsTheDeviceControls()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(bool, hasAuto);
    withDialog([&](ICameraControlsDialog *dialog) {
        // Every control the virtual camera offers, the register channel's
        // roll left out.
        QCOMPARE(rowNames(dialog),
                 (QStringList{"Exposure", "Focus", "Brightness", "Contrast", "Hue", "Saturation", "Sharpness",
                              "Gamma", "White balance", "Gain", "Power line frequency"}));
        const Editors e = editorsOf(dialog, name);
        QVERIFY(e.slider);
        QCOMPARE(e.slider->minimum(), minimum);
        QCOMPARE(e.slider->maximum(), maximum);
        QCOMPARE(e.slider->singleStep(), step);
        // Tests whether the row has an Auto box at all, not whether it is ticked.
        QCOMPARE(e.automatic != nullptr, hasAuto);
        // Inside the screen, every row readable.
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(dialog->frameGeometry()));
        // The dialog is the same for each data row, so one picture, taken in the first, is enough.
        if (QTest::currentDataTag() == QLatin1String("exposure"))
            kvtest::screenshot(dialog, "cameracontrols-dialog");
    });
}

void TestCameraControls::sliderSetsTheDevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("iface");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<int>("expected");
    // Held as int so that the values fit a plain test column; the test casts them back to Iface.
    const int amp = CameraControls::PictureInterface;
    const int cam = CameraControls::CameraInterface;
    QTest::newRow("brightness") << "Brightness" << amp << int(kvcap::VideoProcAmp_Brightness) << 20 << 20;
    QTest::newRow("contrast") << "Contrast" << amp << int(kvcap::VideoProcAmp_Contrast) << 90 << 90;
    // Between two steps the device gets the nearer one.
    QTest::newRow("white balance") << "White balance" << amp << int(kvcap::VideoProcAmp_WhiteBalance) << 5004
                                   << 5000;
    // A manual value ends the automatic mode.
    QTest::newRow("focus") << "Focus" << cam << int(kvcap::CameraControl_Focus) << 300 << 300;
}

void TestCameraControls::sliderSetsTheDevice()
{
    QFETCH(QString, name);
    QFETCH(int, iface);
    QFETCH(int, property);
    QFETCH(int, moveTo);
    QFETCH(int, expected);
    withDialog([&](ICameraControlsDialog *dialog) {
        const Editors e = editorsOf(dialog, name);
        QVERIFY(e.slider);
        // click() acts as the user's click does and also emits clicked(), which setChecked() would
        // not.
        if (e.automatic && e.automatic->isChecked())
            e.automatic->click();
        // setValue() works on a disabled slider too, so without this check a row still locked by
        // its automatic mode could go unnoticed.
        QVERIFY(e.slider->isEnabled());
        e.slider->setValue(moveTo);
        int value = 0;
        bool automatic = true;
        QVERIFY(deviceValue(m_device, Iface(iface), property, &value, &automatic));
        QCOMPARE(value, expected);
        QVERIFY(!automatic);
        // The slider has to settle on the device's value. White balance moves in steps of 10 from
        // 2800, so 5004 goes to the device as 5000 and the slider must follow back from 5004.
        QCOMPARE(e.slider->value(), expected);
    });
}

void TestCameraControls::autoAndMenu()
{
    withDialog([&](ICameraControlsDialog *dialog) {
        // The camera starts with its exposure automatic: the slider is the
        // device's until the box is cleared.
        const Editors exposure = editorsOf(dialog, "Exposure");
        QVERIFY(exposure.automatic && exposure.automatic->isChecked());
        QVERIFY(!exposure.slider->isEnabled());
        exposure.automatic->click();
        int value = 0;
        bool automatic = true;
        QVERIFY(deviceValue(m_device, CameraControls::CameraInterface, kvcap::CameraControl_Exposure, &value,
                            &automatic));
        QVERIFY(!automatic);
        QVERIFY(exposure.slider->isEnabled());
        // The second click hands the exposure back to the device, which the next reading must
        // confirm.
        exposure.automatic->click();
        QVERIFY(deviceValue(m_device, CameraControls::CameraInterface, kvcap::CameraControl_Exposure, &value,
                            &automatic));
        QVERIFY(automatic);

        // Power line frequency is a menu of its named values.
        const Editors power = editorsOf(dialog, "Power line frequency");
        QVERIFY(power.menu && !power.slider);
        QCOMPARE(power.menu->count(), 4);
        QCOMPARE(power.menu->itemText(2), QString("60 Hz"));
        // Emits the signal a user's choice would send. By itself this doesn't change the box's
        // current entry, so the index checked below shows that the dialog updated it.
        power.menu->activated(2);
        QVERIFY(deviceValue(m_device, CameraControls::PictureInterface,
                            kvcap::VideoProcAmp_PowerLineFrequency, &value, &automatic));
        QCOMPARE(value, 2);
        QCOMPARE(power.menu->currentIndex(), 2);
    });
}

void TestCameraControls::restoreDefaults()
{
    withDialog([&](ICameraControlsDialog *dialog) {
        const Editors brightness = editorsOf(dialog, "Brightness");
        const Editors balance = editorsOf(dialog, "White balance");
        // Brightness is moved off its default of 0, so that the restore has something to undo.
        brightness.slider->setValue(40);
        // A click toggles, so this relies on white balance starting in automatic mode; it has to
        // be manual before the slider can set 3000.
        balance.automatic->click();
        balance.slider->setValue(3000);
        QTest::mouseClick(dialog->getButton(ICameraControlsDialog::RestoreDefault), Qt::LeftButton);

        int value = 0;
        bool automatic = true;
        QVERIFY(deviceValue(m_device, CameraControls::PictureInterface, kvcap::VideoProcAmp_Brightness,
                            &value, &automatic));
        QCOMPARE(value, 0);
        QCOMPARE(brightness.slider->value(), 0);
        QVERIFY(deviceValue(m_device, CameraControls::PictureInterface, kvcap::VideoProcAmp_WhiteBalance,
                            &value, &automatic));
        // Restoring brings back both the default value and the automatic mode, which in turn locks
        // the slider again.
        QCOMPARE(value, 4600);
        QVERIFY(automatic);
        QVERIFY(balance.automatic->isChecked());
        QVERIFY(!balance.slider->isEnabled());
    });
}

void TestCameraControls::closedCameraSaysSo()
{
    // Neither a camera object without a device nor a facade without a
    // camera has controls to show: both say so and report it.
    IDShowThread closed;
    // This camera object was never initialised, so the call must return false and leave its
    // message in the shared box.
    QVERIFY(!closed.videoCaptureFilter(m_host));
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("The camera is not open."));
    QVERIFY(ITimeMsgBox::instance()->isVisible());
    // The message is shown without a modal window, so nothing waits for the user to close it.
    QVERIFY(!QApplication::activeModalWidget());

    // A camera that was open until now must refuse in the same way once it has been stopped.
    m_rig->cam->stop();
    QVERIFY(!m_rig->cam->videoCaptureFilter(m_host));
    // The facade is one shared instance, so it is closed first to be sure that it holds no camera.
    ICamera::instance()->closeCamera();
    QVERIFY(!ICamera::instance()->videoCaptureFilter(m_host));
}

QTEST_MAIN(TestCameraControls)
#include "tst_cameracontrols.moc"

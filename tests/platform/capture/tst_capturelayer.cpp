// The capture layer and its virtual cameras: enumeration, failure hooks,
// controls and the register channel, streaming, stills, unplugging, plug
// notices and the picture (lights, laser geometry, page turn).
#include "capture/kvcapturehooks.h"
#include "capturegraph.h"
#include "kvscene.h"
#include "scriptedkernel.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <cmath>
#include <mutex>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

using namespace kvcap;
using namespace kvtest;

// QTest stores table values as QVariant, so the enum has to be declared before the _data functions
// below can use it as a column.
Q_DECLARE_METATYPE(kvcap::FailPoint)

namespace {

// Renders the camera's present view without a stream and returns it upright as packed B, G, R. The
// Mat built here only borrows the vector's memory, so clone() is needed: the vector is gone once
// the function returns.
cv::Mat picture(const std::wstring& path, int w, int h)
{
    std::vector<uint8_t> bytes = renderPicture(path, w, h);
    return cv::Mat(h, w, CV_8UC3, bytes.data()).clone();
}

// The default scanner cut down to a few small sizes. Other tests depend on the gaps: YUY2 exists
// at 320 x 240 only, and 800 x 600 belongs to the still pin and not to the preview, which
// connectionFollowsFormat() uses to provoke refusals.
VirtualDeviceConfig smallScanner(double fps = 20)
{
    VirtualDeviceConfig c = defaultScannerCamera();
    c.mjpgSizes = {{320, 240}, {640, 480}};
    c.yuy2Sizes = {{320, 240}};
    c.stillSizes = {{800, 600}};
    c.frameRate = fps;
    return c;
}

} // namespace

// Drives the capture layer the way an application would, and reaches behind it with hooks that
// attach devices, arm failures and read histories. Devices and armed failures belong to the
// process and not to a test, so init() resets them before each function. Tests that stream go
// through Pipeline, whose frames and stills members collect what the callbacks receive.
class TestCaptureLayer : public QObject {
    Q_OBJECT

private slots:
    // Real cameras of this machine stay out: the real family sees none.
    void initTestCase() { setKernelCalls(std::make_shared<ScriptedKernel>()); }
    // Gives each test an empty device list and no armed failure. enumeration() depends on this, as
    // it expects the camera category to be empty at its start.
    void init()
    {
        clearFailures();
        detachAllDevices(false);
    }
    // Runs after a failed test too. A failed QCOMPARE leaves the function early, possibly with an
    // injected failure still waiting for its call.
    void cleanup() { clearFailures(); }

    void defaultDeviceFromStartup();
    void startupConfigFile();
    void parseConfig_data();
    void parseConfig();
    void enumeration();
    void enumerationFailures_data();
    void enumerationFailures();
    void instanceIds();
    void controls_data();
    void controls();
    void registerChannel();
    void framesAtRateSizeAndOrientation();
    void stillIsJpeg();
    void connectionFollowsFormat();
    void graphFailures_data();
    void graphFailures();
    void noCallbackAfterStopOrClear();
    void wrongLengthBuffers();
    void unplugWhileStreaming();
    void plugNotices();
    void laserStripesWhereCalibrationPredicts_data();
    void laserStripesWhereCalibrationPredicts();
    void bridgeAndCrossLine();
    void pageTurn();
    void pageTurnOverFrames();
    void folderScene();
};

// With the variable unset one built-in scanner appears; with "none" the list is empty. The second
// load also shows that loadStartupDevices() replaces the earlier devices instead of adding to
// them.
void TestCaptureLayer::defaultDeviceFromStartup()
{
    // The variable may be set in the environment the test was started from, so it is removed
    // before the default is examined.
    qunsetenv("KV_VIRTUAL_CAMERA");
    loadStartupDevices();
    const auto devices = attachedDevices();
    QCOMPARE(int(devices.size()), 1);
    const std::wstring path = devices.front();
    // Characters 8 to 24 of the device path are the USB id text.
    QCOMPARE(QString::fromStdWString(path.substr(8, 17)), QString("vid_4b56&pid_0102"));
    // The moniker is the way to both halves of a device: bindToStorage() gives its properties and
    // bindToObject() its filter.
    auto moniker = monikerFor(path);
    QVERIFY(moniker);
    std::shared_ptr<PropertyBag> bag;
    QCOMPARE(moniker->bindToStorage(&bag), S_OK);
    std::wstring name;
    QCOMPARE(bag->read(L"FriendlyName", &name), S_OK);
    QCOMPARE(QString::fromStdWString(name), QString("Kestavon Book Scanner"));
    std::shared_ptr<BaseFilter> filter;
    QCOMPARE(moniker->bindToObject(&filter), S_OK);
    std::shared_ptr<StreamConfig> config;
    QCOMPARE(query(filter, &config), S_OK);
    int count = 0;
    QCOMPARE(config->getNumberOfCapabilities(&count), S_OK);
    QCOMPARE(count, 10); // eight MJPG (five 4:3, three 16:9) and two YUY2 sizes
    // Only the MJPG entries are collected. The loop below then looks for five of the eight sizes,
    // while the total of 10 guards against additional ones.
    QList<QSize> mjpg;
    for (int i = 0; i < count; ++i) {
        MediaType type;
        QCOMPARE(config->getStreamCaps(i, &type), S_OK);
        if (type.subtype == kSubtypeMJPG)
            mjpg << QSize(type.videoInfo()->bmiHeader.width, type.videoInfo()->bmiHeader.height);
    }
    for (const QSize& size :
         {QSize(2592, 1944), QSize(1600, 1200), QSize(1280, 720), QSize(1920, 1080), QSize(3840, 2160)})
        QVERIFY2(mjpg.contains(size),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));

    qputenv("KV_VIRTUAL_CAMERA", "none");
    loadStartupDevices();
    QVERIFY(attachedDevices().empty());
    qunsetenv("KV_VIRTUAL_CAMERA");
}

void TestCaptureLayer::startupConfigFile()
{
    // The runner can choose the scratch folder through KV_TEST_TMP; without it the system's
    // temporary folder is used.
    const QString file = QDir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath())).filePath("cameras.json");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two devices share one name and must still stay two, in file order. The first writes its
    // vendor id in capitals, yet the path below shows it in lower case. The second leaves out most
    // keys and relies on their defaults.
    f.write(R"({ "devices": [ { "name": "Desk Cam", "vid": "1A2B", "pid": "3c4d", "laser": 0,
                 "mjpg": [[640, 480]], "yuy2": [], "scene": "document" },
               { "name": "Desk Cam", "vid": "4b56", "pid": "0101", "modelType": 1 } ] })");
    f.close();
    qputenv("KV_VIRTUAL_CAMERA", file.toLocal8Bit());
    loadStartupDevices();
    // Unset before the checks, because a failing QCOMPARE returns at once and would leave the
    // variable behind for the rest of the process.
    qunsetenv("KV_VIRTUAL_CAMERA");
    const auto devices = attachedDevices();
    QCOMPARE(int(devices.size()), 2);
    QVERIFY(QString::fromStdWString(devices[0]).contains("vid_1a2b&pid_3c4d"));
    QVERIFY(QString::fromStdWString(devices[1]).contains("vid_4b56&pid_0101"));
}

// Accepted texts name the friendly name they must yield, refused ones a word that the error
// message must contain.
void TestCaptureLayer::parseConfig_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("errorPart"); // or, when ok, the friendly name
    QTest::newRow("minimal") << QByteArray(R"({"devices": [{}]})") << true << "Kestavon Book Scanner";
    QTest::newRow("utf-8 name") << QByteArray(u8R"({"devices": [{"name": "Kamera Müller № 2"}]})") << true
                                << QString::fromUtf8(u8"Kamera Müller № 2");
    // 0xC3 opens a two-byte UTF-8 sequence, but the next byte is the closing quote. The lone byte
    // must become U+FFFD, and the quote must still end the string.
    QTest::newRow("broken utf-8 name")
        << QByteArray("{\"devices\": [{\"name\": \"A\xC3\"}]}") << true << QString::fromUtf8(u8"A\uFFFD");
    QTest::newRow("no devices array") << QByteArray(R"({"cameras": []})") << false << "devices";
    // Each character is a valid hexadecimal digit here; what makes the id unusable is its fifth
    // digit, as a USB id has four.
    QTest::newRow("bad vid") << QByteArray(R"({"devices": [{"vid": "12345"}]})") << false << "hexadecimal";
    QTest::newRow("odd width") << QByteArray(R"({"devices": [{"mjpg": [[641, 480]]}]})") << false << "even";
    QTest::newRow("size not a pair") << QByteArray(R"({"devices": [{"mjpg": [[640]]}]})") << false << "size";
    QTest::newRow("unknown scene") << QByteArray(R"({"devices": [{"scene": "beach"}]})") << false << "scene";
    QTest::newRow("frame rate") << QByteArray(R"({"devices": [{"frameRate": 0}]})") << false << "frameRate";
    QTest::newRow("not json") << QByteArray("devices") << false << "";
}

void TestCaptureLayer::parseConfig()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(QString, errorPart);
    std::vector<VirtualDeviceConfig> devices;
    std::string error;
    // The result is compared first, so devices.front() is reached only after a successful parse,
    // and the size check before it rules out an empty list.
    QCOMPARE(parseDeviceConfig(json.toStdString(), &devices, &error), ok);
    if (ok) {
        QCOMPARE(int(devices.size()), 1);
        QCOMPARE(QString::fromStdWString(devices.front().friendlyName), errorPart);
    } else
        QVERIFY2(QString::fromStdString(error).contains(errorPart), error.c_str());
}

// Walks the chain from the device enumerator through the class enumerator and the monikers to
// their property bags, using two cameras that each lack one property.
void TestCaptureLayer::enumeration()
{
    std::shared_ptr<SystemDeviceEnum> devEnum;
    QCOMPARE(createSystemDeviceEnum(&devEnum), S_OK);
    std::shared_ptr<EnumMoniker> classEnum;
    // No device: the category is empty.
    QCOMPARE(devEnum->createClassEnumerator(kCategoryVideoInput, &classEnum, 0), S_FALSE);
    // S_FALSE is a success code, so a check with failed() would not notice the empty category. The
    // pointer stays null and must not be used for next().
    QVERIFY(!classEnum);

    // One camera without a name and one without a path: a missing property has to fail on its own
    // read and leave the device in the list.
    VirtualDeviceConfig noName = plainWebcam(0x1a2b, 0x3c4d, L"Cam");
    noName.hasFriendlyName = false;
    VirtualDeviceConfig noPath = plainWebcam(0x1a2b, 0x3c4e, L"Cam");
    noPath.hasDevicePath = false;
    const std::wstring p1 = attachDevice(noName);
    attachDevice(noPath);
    QCOMPARE(devEnum->createClassEnumerator(kCategoryVideoInput, &classEnum, 0), S_OK);
    std::shared_ptr<Moniker> m;
    std::vector<std::shared_ptr<Moniker>> all;
    while (classEnum->next(&m) == S_OK)
        all.push_back(m);
    // The checks below index this list in order of attachment: all[0] is the camera without a
    // name, all[1] the one without a path.
    QCOMPARE(int(all.size()), 2);

    std::shared_ptr<PropertyBag> bag;
    std::wstring text;
    QCOMPARE(all[0]->bindToStorage(&bag), S_OK);
    QVERIFY(failed(bag->read(L"FriendlyName", &text)));
    QCOMPARE(bag->read(L"DevicePath", &text), S_OK);
    QCOMPARE(text, p1);
    std::wstring display;
    QCOMPARE(all[0]->getDisplayName(&display), S_OK);
    QVERIFY(QString::fromStdWString(display).contains("vid_1a2b&pid_3c4d"));
    QVERIFY(QString::fromStdWString(display).contains("{65e8773d-8f56-11d0-a3b9-00a0c9223196}"));

    QCOMPARE(all[1]->bindToStorage(&bag), S_OK);
    QCOMPARE(bag->read(L"FriendlyName", &text), S_OK);
    QVERIFY(failed(bag->read(L"DevicePath", &text)));

    // The enumerator is a snapshot; reset starts it again.
    QCOMPARE(classEnum->reset(), S_OK);
    QCOMPARE(classEnum->next(&m), S_OK);
}

// The points appear in the order in which enumerationFailures() reaches them, from creating the
// enumerator down to binding one device's filter.
void TestCaptureLayer::enumerationFailures_data()
{
    QTest::addColumn<FailPoint>("point");
    QTest::newRow("device enumerator") << FailPoint::CreateDeviceEnum;
    QTest::newRow("class enumerator") << FailPoint::CreateClassEnumerator;
    QTest::newRow("next") << FailPoint::EnumNext;
    QTest::newRow("property bag") << FailPoint::BindToStorage;
    QTest::newRow("property read") << FailPoint::ReadProperty;
    QTest::newRow("display name") << FailPoint::GetDisplayName;
    QTest::newRow("bind to filter") << FailPoint::BindToObject;
}

// Walks the enumeration up to the step that was armed, expects the injected code there and
// returns. Steps before that one must still succeed, which shows that the failure hits its own
// call and no earlier one.
void TestCaptureLayer::enumerationFailures()
{
    QFETCH(FailPoint, point);
    const std::wstring first = attachDevice(plainWebcam(0x1a2b, 0x0001, L"A"));
    const std::wstring second = attachDevice(plainWebcam(0x1a2b, 0x0002, L"B"));
    // Aimed at the first device where the step is tied to one; once.
    injectFailure(point, E_ACCESSDENIED, 1, first);

    std::shared_ptr<SystemDeviceEnum> devEnum;
    HResult hr = createSystemDeviceEnum(&devEnum);
    if (point == FailPoint::CreateDeviceEnum) {
        QCOMPARE(hr, E_ACCESSDENIED);
        // A failed creation must leave the output pointer empty, so that callers may test either
        // the code or the pointer.
        QVERIFY(!devEnum);
        return;
    }
    std::shared_ptr<EnumMoniker> classEnum;
    hr = devEnum->createClassEnumerator(kCategoryVideoInput, &classEnum, 0);
    if (point == FailPoint::CreateClassEnumerator) {
        QCOMPARE(hr, E_ACCESSDENIED);
        return;
    }
    std::shared_ptr<Moniker> m;
    hr = classEnum->next(&m);
    if (point == FailPoint::EnumNext) {
        QCOMPARE(hr, E_ACCESSDENIED);
        QCOMPARE(classEnum->next(&m), S_OK); // only once
        return;
    }
    QCOMPARE(hr, S_OK);
    // The second camera is fetched as the control: the failure was aimed at the first, so the same
    // call on m2 has to succeed.
    std::shared_ptr<Moniker> m2;
    QCOMPARE(classEnum->next(&m2), S_OK);
    std::shared_ptr<PropertyBag> bag;
    std::wstring text;
    std::shared_ptr<BaseFilter> filter;
    switch (point) {
    case FailPoint::BindToStorage:
        QCOMPARE(m->bindToStorage(&bag), E_ACCESSDENIED);
        QCOMPARE(m2->bindToStorage(&bag), S_OK); // the other device is untouched
        break;
    case FailPoint::ReadProperty:
        // Binding must work here, since the failure belongs to the read. The first read uses it up
        // and the second one returns the name.
        QCOMPARE(m->bindToStorage(&bag), S_OK);
        QCOMPARE(bag->read(L"FriendlyName", &text), E_ACCESSDENIED);
        QCOMPARE(bag->read(L"FriendlyName", &text), S_OK);
        break;
    case FailPoint::GetDisplayName:
        QCOMPARE(m->getDisplayName(&text), E_ACCESSDENIED);
        QCOMPARE(m2->getDisplayName(&text), S_OK);
        break;
    case FailPoint::BindToObject:
        QCOMPARE(m->bindToObject(&filter), E_ACCESSDENIED);
        QVERIFY(!filter);
        QCOMPARE(m2->bindToObject(&filter), S_OK);
        break;
    default:
        // Points that fail earlier have returned by now. A new table row without a case of its own
        // ends here instead of passing unchecked.
        QFAIL("unhandled point");
    }
    Q_UNUSED(second);
}

// Reads the USB instance ids of the present devices, one for a camera with a set serial and one
// without, then arms both failure points of this path.
void TestCaptureLayer::instanceIds()
{
    attachDevice(plainWebcam(0x1a2b, 0x3c4d, L"A"));
    VirtualDeviceConfig c = defaultScannerCamera();
    c.serial = L"SN42";
    attachDevice(c);
    std::shared_ptr<DeviceInfoSet> set;
    QCOMPARE(getPresentDevices(&set), S_OK);
    QStringList ids;
    std::wstring id;
    for (int i = 0; set->instanceId(i, &id) == S_OK; ++i)
        ids << QString::fromStdWString(id);
    // The loop stops at any code other than S_OK. Asking once more for the first index past the
    // end proves that it ran out of devices and did not stop at an error.
    QCOMPARE(set->instanceId(ids.size(), &id), E_NO_MORE_ITEMS);
    // The USB device of each camera: "\VID_..&PID_..\" and its serial last.
    QVERIFY(ids.contains("USB\\VID_4B56&PID_0102\\SN42"));
    // No serial was set for this camera, so only the part before it is compared, and in either
    // case.
    QCOMPARE(ids.filter("\\VID_1A2B&PID_3C4D\\", Qt::CaseInsensitive).size(), 1);

    injectFailure(FailPoint::DeviceInstanceId, E_FAIL, 1);
    QCOMPARE(set->instanceId(0, &id), E_FAIL);
    injectFailure(FailPoint::GetPresentDevices, E_FAIL, 1);
    QCOMPARE(getPresentDevices(&set), E_FAIL);
    // The set was filled by the first call, so finding it null shows that a failed call clears the
    // caller's pointer and does not leave the old set in place.
    QVERIFY(!set);
}

// One row is one set() followed by one get(). The flags are DirectShow's: 1 is automatic, 2 is
// manual. A refused set() must change nothing, so those rows read back the state the device
// started with, such as exposure -6 in automatic mode.
void TestCaptureLayer::controls_data()
{
    QTest::addColumn<bool>("procAmp");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("result");   // 0 accepted, else the failure
    QTest::addColumn<int>("readBack"); // value a get reports afterwards
    QTest::addColumn<int>("readFlags");
    QTest::newRow("exposure manual") << false << int(CameraControl_Exposure) << -8 << 2 << 0 << -8 << 2;
    QTest::newRow("exposure below range")
        << false << int(CameraControl_Exposure) << -14 << 2 << int(E_INVALIDARG) << -6 << 1;
    // The value passed along with the automatic flag is not kept: 0 goes in and -6 is read back.
    QTest::newRow("exposure auto") << false << int(CameraControl_Exposure) << 0 << 1 << 0 << -6 << 1;
    QTest::newRow("focus lens manual") << false << int(CameraControl_Focus) << 100 << 2 << 0 << 100 << 2;
    QTest::newRow("focus above range")
        << false << int(CameraControl_Focus) << 5000 << 2 << int(E_INVALIDARG) << 512 << 1;
    // Here -1 is no reading but a mark: the control does not exist, so get() has to fail as well.
    QTest::newRow("pan missing") << false << int(CameraControl_Pan) << 0 << 2 << int(E_PROP_ID_UNSUPPORTED)
                                 << -1 << -1;
    QTest::newRow("brightness") << true << int(VideoProcAmp_Brightness) << 10 << 2 << 0 << 10 << 2;
    QTest::newRow("contrast above range")
        << true << int(VideoProcAmp_Contrast) << 101 << 2 << int(E_INVALIDARG) << 50 << 2;
    QTest::newRow("saturation") << true << int(VideoProcAmp_Saturation) << 0 << 2 << 0 << 0 << 2;
    // The value 0 would be fine; it is the automatic flag that is refused, and the control stays
    // manual.
    QTest::newRow("brightness has no auto")
        << true << int(VideoProcAmp_Brightness) << 0 << 1 << int(E_INVALIDARG) << 0 << 2;
    QTest::newRow("white balance auto") << true << int(VideoProcAmp_WhiteBalance) << 0 << 1 << 0 << 4600 << 1;
}

void TestCaptureLayer::controls()
{
    QFETCH(bool, procAmp);
    QFETCH(int, property);
    QFETCH(int, value);
    QFETCH(int, flags);
    QFETCH(int, result);
    QFETCH(int, readBack);
    QFETCH(int, readFlags);
    const std::wstring path = attachDevice(defaultScannerCamera());
    std::shared_ptr<BaseFilter> filter;
    QCOMPARE(monikerFor(path)->bindToObject(&filter), S_OK);
    std::shared_ptr<CameraControl> cc;
    std::shared_ptr<VideoProcAmp> va;
    QCOMPARE(query(filter, &cc), S_OK);
    QCOMPARE(query(filter, &va), S_OK);
    // Both interfaces have the same set and get calls, so the row's procAmp flag picks one and a
    // single table serves both.
    auto set = [&](int32_t p, int32_t v, int32_t f) { return procAmp ? va->set(p, v, f) : cc->set(p, v, f); };
    auto get = [&](int32_t p, int32_t* v, int32_t* f) {
        return procAmp ? va->get(p, v, f) : cc->get(p, v, f);
    };
    // The table holds the code as an int because QTest columns are typed; it is turned back into
    // an HResult for the comparison.
    QCOMPARE(set(property, value, flags), HResult(result));
    int32_t v = 0, f = 0;
    const HResult hr = get(property, &v, &f);
    // -1 is reserved for "get fails", so no row can expect -1 as a real value. Such a row ends
    // here, before the history is looked at.
    if (readBack == -1) {
        QVERIFY(failed(hr));
        return;
    }
    QCOMPARE(hr, S_OK);
    QCOMPARE(v, readBack);
    QCOMPARE(f, readFlags);
    // Every call is in the history with its thread.
    const auto history = controlHistory(path);
    // Exactly the set() and the get() above. A refused set() is recorded too, together with the
    // code it returned.
    QCOMPARE(int(history.size()), 2);
    QCOMPARE(history[0].op, ControlOp::Set);
    QCOMPARE(history[0].result, HResult(result));
    QCOMPARE(history[0].thread, std::this_thread::get_id());
}

// Follows the two-step register protocol carried by ordinary camera controls: setting Roll selects
// an address, and the next Focus access goes to that register. The selection serves one access
// only; after it Focus means the lens again.
void TestCaptureLayer::registerChannel()
{
    VirtualDeviceConfig c = defaultScannerCamera();
    // These are the flags a register read reports in place of a lens mode. They come back below in
    // f and in the history entry of the read.
    c.focusReadFlags = 2;
    const std::wstring path = attachDevice(c);
    std::shared_ptr<BaseFilter> filter;
    QCOMPARE(monikerFor(path)->bindToObject(&filter), S_OK);
    std::shared_ptr<CameraControl> cc;
    QCOMPARE(query(filter, &cc), S_OK);

    // Roll selects, the next focus access writes or reads the register.
    QCOMPARE(cc->set(CameraControl_Roll, 0x70, 0), S_OK);
    QCOMPARE(cc->set(CameraControl_Focus, 1, 0), S_OK);
    QCOMPARE(registerValue(path, 0x70), 1);
    QCOMPARE(cc->set(CameraControl_Roll, 0x82, 0), S_OK);
    // Both start at -1, so a get() that returned S_OK without writing its outputs would show up in
    // the comparisons.
    int32_t v = -1, f = -1;
    QCOMPARE(cc->get(CameraControl_Focus, &v, &f), S_OK);
    QCOMPARE(v, 1); // default page size
    QCOMPARE(f, 2);
    // A negative address reaches the device as given; 0xFFFF is a value.
    QCOMPARE(cc->set(CameraControl_Roll, -32768, 0), S_OK);
    QCOMPARE(cc->set(CameraControl_Focus, 0xFFFF, 0), S_OK);
    QCOMPARE(registerValue(path, -32768), 0xFFFF);
    QCOMPARE(cc->set(CameraControl_Roll, 0x70, 0), S_OK);
    // 0x10000 is one above the largest value, 0xFFFF. The write is refused and register 0x70 keeps
    // its 1, but the selection is spent all the same: the next focus set below goes to the lens.
    QCOMPARE(cc->set(CameraControl_Focus, 0x10000, 0), E_INVALIDARG);
    QCOMPARE(registerValue(path, 0x70), 1);

    // A focus set without a fresh selection is the lens setting: no register changes.
    QCOMPARE(cc->set(CameraControl_Focus, 0, CameraControl_Flags_Manual), S_OK);
    QCOMPARE(registerValue(path, 0x70), 1);
    QCOMPARE(cc->get(CameraControl_Focus, &v, &f), S_OK);
    QCOMPARE(v, 0);
    QCOMPARE(f, int(CameraControl_Flags_Manual));

    const auto regs = registerHistory(path);
    // Three accesses count: the write to 0x70, the read of 0x82 and the write to -32768. Neither
    // the refused write nor the lens setting appears.
    QCOMPARE(int(regs.size()), 3);
    QVERIFY(regs[0].write && regs[0].address == 0x70 && regs[0].value == 1);
    QVERIFY(!regs[1].write && regs[1].address == 0x82 && regs[1].value == 1 && regs[1].flags == 2);
    QVERIFY(regs[2].write && regs[2].address == -32768 && regs[2].value == 0xFFFF);
    QCOMPARE(regs[2].thread, std::this_thread::get_id());

    // A plain camera has no register channel.
    const std::wstring plain = attachDevice(plainWebcam(0x1a2b, 0x3c4d, L"A"));
    QCOMPARE(monikerFor(plain)->bindToObject(&filter), S_OK);
    QCOMPARE(query(filter, &cc), S_OK);
    QCOMPARE(cc->set(CameraControl_Roll, 0x70, 0), E_PROP_ID_UNSUPPORTED);
}

// Checks a running preview from four sides: the connected type, the frame rate, the buffer layout
// and the pixels, which must equal a direct rendering exactly.
void TestCaptureLayer::framesAtRateSizeAndOrientation()
{
    const std::wstring path = attachDevice(smallScanner(20));
    Pipeline p;
    QCOMPARE(p.open(path, 640, 480, false), S_OK);
    MediaType connected;
    QCOMPARE(p.grabber->getConnectedMediaType(&connected), S_OK);
    QCOMPARE(connected.subtype, kSubtypeRGB32);
    QCOMPARE(connected.videoInfo()->bmiHeader.width, 640);
    QCOMPARE(connected.videoInfo()->bmiHeader.height, 480);

    QCOMPARE(p.control->run(), S_OK);
    FilterState state = FilterState::Stopped;
    QCOMPARE(p.control->getState(100, &state), S_OK);
    QCOMPARE(state, FilterState::Running);
    // Measuring begins only after the first frame, so the time the graph needs to start does not
    // lower the rate.
    QVERIFY(waitFor([&] { return p.frames.count > 0; }, 10000));
    const int start = p.frames.count;
    QElapsedTimer t;
    t.start();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The measured time is used instead of the nominal 1500 ms, as a sleep may last longer. At
    // exactly 1500 ms the limits below allow 20 to 34 frames, where 30 are expected.
    const double rate = (p.frames.count - start) * 1000.0 / t.elapsed();
    // Loose below: a loaded machine may drop a few frames, never add any.
    QVERIFY2(rate > 13 && rate < 23, qPrintable(QString("%1 frames/s").arg(rate)));
    // Stopped before the buffers are examined. Once stop() has returned no callback is running, as
    // noCallbackAfterStopOrClear() checks, so the last frame and the list of lengths stay put.
    QCOMPARE(p.control->stop(), S_OK);

    std::lock_guard<std::mutex> lock(p.frames.mutex);
    // RGB32 takes four bytes per pixel, so each buffer must hold 640 x 480 x 4 = 1228800 bytes.
    for (long n : p.frames.lengths)
        QCOMPARE(n, 640L * 480 * 4);
    // Rows bottom-up: flipping the buffer gives the device's upright picture.
    cv::Mat bgra(480, 640, CV_8UC4, p.frames.last.data()), upright, bgr;
    cv::flip(bgra, upright, 0);
    cv::cvtColor(upright, bgr, cv::COLOR_BGRA2BGR);
    // Rendered after the stream has ended. An exact match is possible because the scene is at rest
    // and looks the same at both moments.
    const cv::Mat expected = picture(path, 640, 480);
    QCOMPARE(cv::norm(bgr, expected, cv::NORM_INF), 0.0);
    // And the picture is not symmetric, so the orientation is really tested.
    cv::Mat flipped;
    cv::flip(expected, flipped, 0);
    QVERIFY(cv::norm(flipped, expected, cv::NORM_L1) > 1000);
    // The device's own count must equal the number of callbacks, so no frame was lost between the
    // two.
    QCOMPARE(framesDelivered(path), p.frames.count.load());
}

// Triggers one still during a 320 x 240 preview and expects a single JPEG at the still pin's own
// size, 800 x 600.
void TestCaptureLayer::stillIsJpeg()
{
    const std::wstring path = attachDevice(smallScanner(10));
    Pipeline p;
    QCOMPARE(p.open(path, 320, 240, true), S_OK);
    std::shared_ptr<VideoControl> vc;
    QCOMPARE(query(p.capture, &vc), S_OK);
    std::shared_ptr<Pin> stillPin;
    QCOMPARE(p.builder->findPin(p.capture, PinDirection::Output, &kPinCategoryStill, false, 0, &stillPin),
             S_OK);
    // Not running: nothing to trigger.
    QCOMPARE(vc->setMode(stillPin, VideoControlFlag_Trigger), E_WRONG_STATE);
    QCOMPARE(p.control->run(), S_OK);
    QCOMPARE(vc->setMode(stillPin, VideoControlFlag_Trigger), S_OK);
    QVERIFY(waitFor([&] { return p.stills.count == 1; }, 10000));
    // At 10 frames a second a frame takes 100 ms. Waiting 150 ms lets at least one more pass, so a
    // trigger that repeated with the preview would be seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    QCOMPARE(p.stills.count.load(), 1); // one per trigger
    p.control->stop();

    std::lock_guard<std::mutex> lock(p.stills.mutex);
    // An undecodable buffer gives an empty Mat, which the width check below turns into a failure.
    const cv::Mat jpeg = cv::imdecode(p.stills.last, cv::IMREAD_COLOR);
    QCOMPARE(jpeg.cols, 800);
    QCOMPARE(jpeg.rows, 600);
    const cv::Mat expected = picture(path, 800, 600);
    cv::Mat diff;
    cv::absdiff(jpeg, expected, diff);
    // JPEG loses detail, so the pictures are only required to be close: on average less than 4
    // levels apart in the blue channel.
    QVERIFY(cv::mean(diff)[0] < 4.0);
    QCOMPARE(stillsDelivered(path), 1);

    // A pin that is not the still pin is refused.
    std::shared_ptr<Pin> capturePin;
    QCOMPARE(p.builder->findPin(p.capture, PinDirection::Output, &kPinCategoryCapture, false, 0, &capturePin),
             S_OK);
    QCOMPARE(vc->setMode(capturePin, VideoControlFlag_Trigger), E_INVALIDARG);
}

// Covers how the chosen format governs the connection: which formats setFormat() takes, that a
// refusal keeps the earlier choice, and which grabber types can then be connected.
void TestCaptureLayer::connectionFollowsFormat()
{
    const std::wstring path = attachDevice(smallScanner());
    std::shared_ptr<BaseFilter> filter;
    QCOMPARE(monikerFor(path)->bindToObject(&filter), S_OK);
    std::shared_ptr<StreamConfig> config;
    QCOMPARE(query(filter, &config), S_OK);
    MediaType current;
    QCOMPARE(config->getFormat(&current), S_OK);
    QCOMPARE(current.subtype, kSubtypeYUY2); // the driver starts uncompressed
    // The current format with another size and subtype written into it, as
    // the camera does: the rest of its header still describes YUY2.
    MediaType edited = current;
    edited.subtype = kSubtypeMJPG;
    edited.videoInfo()->bmiHeader.width = 640;
    edited.videoInfo()->bmiHeader.height = 480;
    QCOMPARE(config->setFormat(edited), S_OK);
    edited.videoInfo()->bmiHeader.width = 800;
    edited.videoInfo()->bmiHeader.height = 600; // the still pin's size, not the capture pin's
    QCOMPARE(config->setFormat(edited), E_TYPE_NOT_ACCEPTED);
    // Offered sizes are accepted, others refused.
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeMJPG, 640, 480)), S_OK);
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeMJPG, 1024, 768)), E_TYPE_NOT_ACCEPTED);
    // 640 x 480 is offered as MJPG only, so size and subtype have to match together and not each
    // for itself.
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeYUY2, 640, 480)), E_TYPE_NOT_ACCEPTED);
    // The refused calls above must leave no trace: the format is still the last accepted one, MJPG
    // at 640 x 480.
    QCOMPARE(config->getFormat(&current), S_OK);
    QCOMPARE(current.subtype, kSubtypeMJPG);
    QCOMPARE(current.videoInfo()->bmiHeader.width, 640);
    // A VIDEOINFOHEADER takes 88 bytes. Cut to 80 the block cannot hold one, so videoInfo() gives
    // null and setFormat() must refuse the type instead of reading past its end.
    MediaType shortBlock = makeVideoInfoType(kSubtypeMJPG, 320, 240);
    shortBlock.format.resize(80);
    QVERIFY(!shortBlock.videoInfo());
    QCOMPARE(config->setFormat(shortBlock), E_TYPE_NOT_ACCEPTED);

    // A grabber that wants YUY2 gets the device's type as it is, when it is YUY2.
    std::shared_ptr<GraphBuilder> graph;
    QCOMPARE(createFilterGraph(&graph), S_OK);
    std::shared_ptr<BaseFilter> g;
    std::shared_ptr<SampleGrabber> sg;
    QCOMPARE(createSampleGrabber(&g), S_OK);
    QCOMPARE(query(g, &sg), S_OK);
    MediaType yuy2;
    yuy2.majorType = kMediaTypeVideo;
    yuy2.subtype = kSubtypeYUY2;
    QCOMPARE(sg->setMediaType(yuy2), S_OK);
    QCOMPARE(graph->addFilter(filter, L"Video Filter"), S_OK);
    QCOMPARE(graph->addFilter(g, L"SampleGrabber"), S_OK);
    // The first pin of the camera is its capture pin, and the grabber's first pin is the one it is
    // connected to.
    std::vector<std::shared_ptr<Pin>> pins, gpins;
    filter->enumPins(&pins);
    g->enumPins(&gpins);
    QCOMPARE(graph->connect(pins[0], gpins[0]), E_CANNOT_CONNECT); // MJPG now, no conversion to YUY2
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeYUY2, 320, 240)), S_OK);
    QCOMPARE(graph->connect(pins[0], gpins[0]), S_OK);
    QCOMPARE(graph->connect(pins[0], gpins[0]), E_ALREADY_CONNECTED);
    // Connected pins keep their format.
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeMJPG, 640, 480)), E_WRONG_STATE);
    MediaType mt;
    QCOMPARE(sg->getConnectedMediaType(&mt), S_OK);
    QCOMPARE(mt.subtype, kSubtypeYUY2);
    // YUY2 packs a pixel into two bytes, so one sample is 320 x 240 x 2 = 153600 bytes.
    QCOMPARE(int(mt.sampleSize), 320 * 240 * 2);
    // Each side is disconnected on its own.
    QCOMPARE(graph->disconnect(gpins[0]), S_OK);
    QCOMPARE(graph->disconnect(gpins[0]), S_FALSE);
    QVERIFY(pins[0]->isConnected());
    QCOMPARE(graph->disconnect(pins[0]), S_OK);
    QVERIFY(!pins[0]->isConnected());
}

// One row for each step of building a graph that can fail. The row for rendering the still only
// takes effect because graphFailures() opens the pipeline with stills.
void TestCaptureLayer::graphFailures_data()
{
    QTest::addColumn<FailPoint>("point");
    QTest::newRow("filter graph") << FailPoint::CreateFilterGraph;
    QTest::newRow("capture builder") << FailPoint::CreateCaptureGraphBuilder;
    QTest::newRow("media control") << FailPoint::QueryMediaControl;
    QTest::newRow("add filter") << FailPoint::AddFilter;
    QTest::newRow("sample grabber") << FailPoint::CreateSampleGrabber;
    QTest::newRow("grabber type") << FailPoint::GrabberSetMediaType;
    QTest::newRow("stream config") << FailPoint::QueryStreamConfig;
    QTest::newRow("set format") << FailPoint::SetFormat;
    QTest::newRow("connect") << FailPoint::Connect;
    QTest::newRow("null renderer") << FailPoint::CreateNullRenderer;
    QTest::newRow("render still") << FailPoint::RenderStream;
    QTest::newRow("set callback") << FailPoint::SetCallback;
}

void TestCaptureLayer::graphFailures()
{
    QFETCH(FailPoint, point);
    const std::wstring path = attachDevice(smallScanner());
    // No device path is given: most of these steps concern the graph and not one camera.
    injectFailure(point, E_ACCESSDENIED, 1);
    {
        // The inner scope destroys the half-built pipeline before the second attempt, which opens
        // the same camera again and needs it to be free of the first.
        Pipeline p;
        QCOMPARE(p.open(path, 320, 240, true), E_ACCESSDENIED);
    }
    // Once only: the next attempt builds.
    Pipeline p;
    QCOMPARE(p.open(path, 320, 240, true), S_OK);
}

// Checks the promise a receiver depends on before it is destroyed: once stop() or
// setCallback(nullptr) has returned, no callback is running and none follows.
void TestCaptureLayer::noCallbackAfterStopOrClear()
{
    const std::wstring path = attachDevice(smallScanner(60));
    {
        Pipeline p;
        QCOMPARE(p.open(path, 320, 240, false), S_OK);
        // At 60 frames a second one is due about every 17 ms, but each callback takes 30 ms. The
        // receiver is therefore busy nearly all the time, and the calls below meet it in the
        // middle of one.
        p.frames.sleepMs = 30; // callbacks overlap the calls below
        QCOMPARE(p.control->run(), S_OK);
        QVERIFY(waitFor([&] { return p.frames.inside.load(); }, 10000));
        QCOMPARE(p.control->stop(), S_OK);
        // Checked directly after the call: stop() must have waited for the callback that was
        // running.
        QVERIFY(!p.frames.inside);
        const int n = p.frames.count;
        // 120 ms is room for about seven frames at this rate, so a stream that went on would raise
        // the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        QCOMPARE(p.frames.count.load(), n);
        // Running again after a stop delivers again.
        QCOMPARE(p.control->run(), S_OK);
        QVERIFY(waitFor([&] { return p.frames.count > n; }, 10000));
    }
    Pipeline p;
    QCOMPARE(p.open(path, 320, 240, false), S_OK);
    p.frames.sleepMs = 30;
    QCOMPARE(p.control->run(), S_OK);
    QVERIFY(waitFor([&] { return p.frames.inside.load(); }, 10000));
    // The graph keeps running here. Removing the callback must give the same guarantee by itself,
    // without the help of stop().
    QCOMPARE(p.grabber->setCallback(nullptr, 1), S_OK);
    QVERIFY(!p.frames.inside);
    const int n = p.frames.count;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    QCOMPARE(p.frames.count.load(), n);
}

// Makes the device deliver buffers four bytes short, then of the right length again, and checks
// that the callback is told the true length each time.
void TestCaptureLayer::wrongLengthBuffers()
{
    const std::wstring path = attachDevice(smallScanner(30));
    // Set before the stream starts, so that the very first recorded length is already a short one.
    setBufferLengthError(path, -4);
    Pipeline p;
    QCOMPARE(p.open(path, 320, 240, false), S_OK);
    QCOMPARE(p.control->run(), S_OK);
    QVERIFY(waitFor([&] { return p.frames.count >= 2; }, 10000));
    setBufferLengthError(path, 0);
    const int before = p.frames.count;
    // A frame already under way may still carry the old length, so two more are awaited before the
    // last one is judged.
    QVERIFY(waitFor([&] { return p.frames.count >= before + 2; }, 10000));
    p.control->stop();
    std::lock_guard<std::mutex> lock(p.frames.mutex);
    // 320 x 240 x 4 = 307200 bytes, so the short buffers hold 307196.
    QCOMPARE(p.frames.lengths.front(), 320L * 240 * 4 - 4);
    QCOMPARE(p.frames.lengths.back(), 320L * 240 * 4);
}

// Removes a camera in the middle of a stream. Interfaces obtained earlier must stay callable and
// answer E_DEVICE_REMOVED, and stopping the graph must still succeed.
void TestCaptureLayer::unplugWhileStreaming()
{
    const std::wstring path = attachDevice(smallScanner(30));
    Pipeline p;
    QCOMPARE(p.open(path, 320, 240, true), S_OK);
    std::shared_ptr<CameraControl> cc;
    QCOMPARE(query(p.capture, &cc), S_OK);
    QCOMPARE(p.control->run(), S_OK);
    QVERIFY(waitFor([&] { return p.frames.count >= 2; }, 10000));

    std::vector<std::pair<bool, std::wstring>> notices;
    // The callback writes to a local vector by reference, so the registration has to end before
    // this function does; the last line sees to that.
    const int handle = registerDeviceNotification(
        kCategoryCapture, [&](bool on, const std::wstring& pth) { notices.emplace_back(on, pth); });
    QVERIFY(handle > 0);
    const int atUnplug = p.frames.count;
    QVERIFY(detachDevice(path));
    QVERIFY(!detachDevice(path));
    // Looked at without waiting: the notice has to arrive before detachDevice() returns. The
    // second, refused detach must not add another one.
    QCOMPARE(int(notices.size()), 1);
    QCOMPARE(notices[0].first, false);
    QVERIFY(notices[0].second == path);

    // The stream has ended: at most the frame already on its way arrives
    // (a running stream would bring about 15 in this time).
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QVERIFY(p.frames.count <= atUnplug + 1);
    QCOMPARE(cc->set(CameraControl_Exposure, -5, CameraControl_Flags_Manual), E_DEVICE_REMOVED);
    std::shared_ptr<VideoControl> vc;
    std::shared_ptr<Pin> stillPin;
    QCOMPARE(query(p.capture, &vc), S_OK);
    // The still pin can be found even now; only triggering it reports the loss.
    QCOMPARE(p.builder->findPin(p.capture, PinDirection::Output, &kPinCategoryStill, false, 0, &stillPin),
             S_OK);
    QCOMPARE(vc->setMode(stillPin, VideoControlFlag_Trigger), E_DEVICE_REMOVED);
    QCOMPARE(p.control->stop(), S_OK);
    // Stopping works without the device, starting again does not.
    QCOMPARE(p.control->run(), E_DEVICE_REMOVED);
    QVERIFY(!monikerFor(path));
    unregisterDeviceNotification(handle);
}

// Follows the life of a registration: notices arrive for its own class only, they end once it is
// removed, and a failed registration returns 0 instead of a handle.
void TestCaptureLayer::plugNotices()
{
    std::vector<std::pair<bool, std::wstring>> notices;
    const int handle = registerDeviceNotification(
        kCategoryCapture, [&](bool on, const std::wstring& pth) { notices.emplace_back(on, pth); });
    // The second listener waits on an unrelated class and fails the test if it is ever called. It
    // stays registered through both the plug and the unplug.
    const int otherClass = registerDeviceNotification(
        kMediaTypeVideo, [&](bool, const std::wstring&) { QFAIL("a notice of another class"); });
    QVERIFY(handle > 0 && otherClass > 0);
    const std::wstring path = attachDevice(plainWebcam(0x1a2b, 0x3c4d, L"A"));
    QCOMPARE(int(notices.size()), 1);
    QVERIFY(notices[0].first);
    // The notice carries the path the enumerator reports.
    std::shared_ptr<PropertyBag> bag;
    std::wstring reported;
    QCOMPARE(monikerFor(path)->bindToStorage(&bag), S_OK);
    QCOMPARE(bag->read(L"DevicePath", &reported), S_OK);
    QVERIFY(notices[0].second == reported);
    QVERIFY(unregisterDeviceNotification(handle));
    // A handle is good for one removal; the second attempt reports false.
    QVERIFY(!unregisterDeviceNotification(handle));
    detachDevice(path);
    // The unplug above came after the removal, so the count stays at the one notice from plugging
    // in.
    QCOMPARE(int(notices.size()), 1);
    unregisterDeviceNotification(otherClass);

    injectFailure(FailPoint::RegisterNotification, E_FAIL, 1);
    QCOMPARE(registerDeviceNotification(kCategoryCapture, [](bool, const std::wstring&) {}), 0);
}

void TestCaptureLayer::laserStripesWhereCalibrationPredicts_data()
{
    // Each laser model at a frame size of its own; the calibration is the
    // renderer's set of that model.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("type 2") << 2 << 2592 << 1944;
    QTest::newRow("type 1") << 1 << 2048 << 1536;
    QTest::newRow("type 0 half size") << 0 << 1296 << 864;
}

// Takes the same view with the laser off and on, so that the difference holds nothing but the
// stripes. Their centres are then compared with two independent predictions: plane geometry on the
// flat desk near the edges, and the scene's own surface on the curved pages.
void TestCaptureLayer::laserStripesWhereCalibrationPredicts()
{
    QFETCH(int, model);
    QFETCH(int, width);
    QFETCH(int, height);
    VirtualDeviceConfig c = defaultScannerCamera();
    c.modelType = model;
    const std::wstring path = attachDevice(c);
    const cv::Mat off = picture(path, width, height);
    setRegisterValue(path, 0x70, 1);
    const cv::Mat on = picture(path, width, height);
    std::vector<cv::Mat> a, b;
    cv::split(off, a);
    cv::split(on, b);
    // A red laser stripe: red rises (and may clip on white paper).
    cv::Mat redGain;
    // Floating point keeps negative differences as they are, where an 8-bit subtraction would clip
    // them to zero.
    cv::subtract(b[2], a[2], redGain, cv::noArray(), CV_32F);
    // Stripe centres of one column: centroid of the red rise around each
    // strongest row within 10 rows either way.
    auto stripes = [&](int u) {
        std::vector<double> found;
        // The limits keep the window of 10 rows either way inside the picture, as the code below
        // reads r - 10 to r + 10 unchecked.
        for (int r = 10; r + 10 < height; ++r) {
            const float g = redGain.at<float>(r, u);
            bool peak = g > 15;
            // Strictly greater than the rows above but only not less than those below, so a flat
            // top counts once. If rows 50 and 51 are equally strong, row 50 passes and row 51
            // fails against the one above it.
            for (int k = -10; k <= 10 && peak; ++k)
                peak = k == 0 || (k < 0 ? g > redGain.at<float>(r + k, u) : g >= redGain.at<float>(r + k, u));
            if (!peak)
                continue;
            double sum = 0, weighted = 0;
            for (int k = -10; k <= 10; ++k) {
                // A fifth of the peak is taken off to keep faint surroundings from pulling the
                // centre. With a peak of 100, a row at 60 weighs 40 and one at 15 weighs nothing.
                // The peak row itself keeps 0.8 g, so the sum cannot be zero.
                const double w = std::max(0.0f, redGain.at<float>(r + k, u) - 0.2f * g);
                sum += w;
                weighted += w * (r + k);
            }
            found.push_back(weighted / sum);
        }
        return found;
    };

    // On the desk, beside the book, the stripes lie where the light planes
    // meet the desk plane seen through the model's intrinsics.
    const kvscene::Camera cal = kvscene::Camera::forMachineType(model);
    // The intrinsics hold for the model's reference height, and one factor from the height scales
    // both axes. The frame sizes in the table must therefore keep the model's aspect ratio.
    const double s = height / cal.refHeight;
    const double fx = cal.fx * s, fy = cal.fy * s, cx = cal.cx * s, cy = cal.cy * s, Z = cal.deskDepth;
    // Two columns close to the left and right edges; at a width of 2592 these are 51 and 2540.
    for (int u : {width / 50, width - 1 - width / 50}) {
        const std::vector<double> found = stripes(u);
        // Exactly four, as the loop below indexes found by laser plane. It also relies on the
        // planes being listed from top to bottom, the order in which the stripes are found.
        QVERIFY2(found.size() == 4, qPrintable(QString("column %1: %2 stripes").arg(u).arg(found.size())));
        for (int i = 0; i < 4; ++i) {
            const double* p = cal.laserPlanes[i];
            const double X = (u - cx) * Z / fx;
            // The plane equation p0 X + p1 Y + p2 Z + p3 = 0 solved for Y at desk depth. The line
            // above turns the column into X, the one below projects Y back to a picture row.
            const double Y = -(p[0] * X + p[2] * Z + p[3]) / p[1];
            const double v = fy * Y / Z + cy;
            QVERIFY2(std::abs(found[size_t(i)] - v) <= 1.5,
                     qPrintable(QString("desk column %1 stripe %2: %3, expected %4")
                                    .arg(u)
                                    .arg(i)
                                    .arg(found[size_t(i)])
                                    .arg(v)));
        }
    }
    // On the curved pages they follow the scene's ray-cast surface.
    const auto truth = laserStripeRows(path, width, height);
    QCOMPARE(int(truth.size()), 4);
    int checked = 0;
    // Seven columns for each of the three widths; at 2592 they run from 518 to 2072 in steps of
    // 259.
    for (int u = width / 5; u < width * 4 / 5; u += width / 10) {
        const std::vector<double> found = stripes(u);
        // A negative row means that a plane has no visible stripe in this column. Such planes are
        // left out, so that the counts can be compared.
        std::vector<double> expected;
        for (const auto& rows : truth)
            if (rows[size_t(u)] >= 0)
                expected.push_back(rows[size_t(u)]);
        QCOMPARE(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i, ++checked)
            QVERIFY2(
                std::abs(found[i] - expected[i]) <= 1.5,
                qPrintable(QString("page column %1: %2, expected %3").arg(u).arg(found[i]).arg(expected[i])));
    }
    // Seven columns with four stripes give at most 28. Requiring 20 keeps the loop from passing
    // with hardly anything compared.
    QVERIFY(checked >= 20);
}

// Switches two lights through their registers and compares each picture with the unlit one: 0x72
// brightens the whole view, 0x73 draws a red cross. The same register write on a plain camera must
// change nothing.
void TestCaptureLayer::bridgeAndCrossLine()
{
    const std::wstring path = attachDevice(defaultScannerCamera());
    const cv::Mat plain = picture(path, 640, 480);
    setRegisterValue(path, 0x72, 1);
    const cv::Mat lit = picture(path, 640, 480);
    QVERIFY(cv::mean(lit)[1] > cv::mean(plain)[1] * 1.08);
    // The first light goes off again before the cross is taken. Otherwise the whole picture would
    // differ from the plain one and the zero checks beside the lines could not hold.
    setRegisterValue(path, 0x72, 0);
    setRegisterValue(path, 0x73, 1);
    const cv::Mat cross = picture(path, 640, 480);
    // The cross meets at the principal point of the model (type 2).
    const int cy = cvRound(905.034 * 480 / 1944), cx = cvRound(1229.211 * 480 / 1944);
    // Signed difference of the red channel at one pixel; cv::Vec3b holds B, G, R, so index 2 is
    // red.
    auto redRise = [&](int r, int c) {
        return int(cross.at<cv::Vec3b>(r, c)[2]) - int(plain.at<cv::Vec3b>(r, c)[2]);
    };
    // Checked on the dark desk, where red does not clip.
    for (int c : {20, 620})
        QVERIFY2(redRise(cy, c) > 60, qPrintable(QString("row %1 column %2").arg(cy).arg(c)));
    for (int r : {20, 460})
        QVERIFY2(redRise(r, cx) > 60, qPrintable(QString("row %1 column %2").arg(r).arg(cx)));
    // The centre falls on row 223 and column 304. Three pixels away, at row 220 and column 307,
    // the picture must be untouched, which limits the thickness of the lines.
    QCOMPARE(redRise(cy - 3, 20), 0);
    QCOMPARE(redRise(20, cx + 3), 0);
    // A plain camera ignores the registers.
    const std::wstring cam = attachDevice(plainWebcam(0x1a2b, 0x3c4d, L"A"));
    const cv::Mat before = picture(cam, 320, 240);
    setRegisterValue(cam, 0x72, 1);
    QCOMPARE(cv::norm(picture(cam, 320, 240), before, cv::NORM_INF), 0.0);
}

// Takes pictures before, during and after a timed page turn: the two during it must differ, the
// two after it must be identical and show another page than the first.
void TestCaptureLayer::pageTurn()
{
    const std::wstring path = attachDevice(defaultScannerCamera());
    const cv::Mat rest = picture(path, 640, 480);
    // Long enough that both moving pictures fall inside the turn on a busy machine.
    QElapsedTimer turn;
    // The clock starts before the turn does, so it never runs behind it. If it shows less than
    // 1200 ms after the second moving picture, both were taken while the page was still turning.
    turn.start();
    startPageTurn(path, 1200);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const cv::Mat moving1 = picture(path, 640, 480);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const cv::Mat moving2 = picture(path, 640, 480);
    if (turn.elapsed() < 1200)
        QVERIFY(cv::norm(moving1, moving2, cv::NORM_L1) > 10000);
    // Sleeps only for what is left up to 1250 ms. After 300 ms that is 950; after 1400 ms the
    // minimum makes it 0 instead of a negative time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1250 - std::min<qint64>(1250, turn.elapsed())));
    const cv::Mat next1 = picture(path, 640, 480);
    const cv::Mat next2 = picture(path, 640, 480);
    QCOMPARE(cv::norm(next1, next2, cv::NORM_INF), 0.0); // at rest again
    QVERIFY(cv::norm(next1, rest, cv::NORM_L1) > 10000); // on another page
}

void TestCaptureLayer::pageTurnOverFrames()
{
    // A camera of three frames a second: its frames come far apart, as on a
    // busy machine; a turn counted in frames still moves over exactly that
    // many preview frames, then rests on the next page.
    struct Keeper : SampleGrabberCallback {
        // Guards the frames, which the streaming side adds while the test may read them. The
        // counter is atomic, so waiting on it needs no lock.
        std::mutex mutex;
        std::vector<cv::Mat> frames; // upright B G R
        std::atomic<int> count{0};
        // Keeps a copy of each full frame, turned upright. flip() and cvtColor() write to new
        // Mats, so nothing stored points into the graph's buffer after the return.
        HResult bufferCB(double, uint8_t* buffer, long length) override
        {
            if (length == 320L * 240 * 4) {
                cv::Mat upright, bgr;
                cv::flip(cv::Mat(240, 320, CV_8UC4, buffer), upright, 0);
                cv::cvtColor(upright, bgr, cv::COLOR_BGRA2BGR);
                std::lock_guard<std::mutex> lock(mutex);
                frames.push_back(bgr);
            }
            // Raised after the frame is stored, so a reader who sees the count n finds those n
            // frames already in the list, as long as each had the full length.
            ++count;
            return S_OK;
        }
    } keeper;
    const std::wstring path = attachDevice(smallScanner(3));
    const cv::Mat rest = picture(path, 320, 240);
    // Declared after keeper and therefore destroyed before it, so the receiver outlives the
    // pipeline that calls it.
    Pipeline p;
    QCOMPARE(p.open(path, 320, 240, false), S_OK);
    // Takes the place of the pipeline's own receiver before the graph runs, so keeper gets the
    // stream from its first frame.
    QCOMPARE(p.grabber->setCallback(&keeper, 1), S_OK);
    QCOMPARE(p.control->run(), S_OK);
    QVERIFY(waitFor([&] { return keeper.count > 0; }, 10000));
    const int moving = 6;
    // Doubles as an index: frames from this position on arrived after this moment, and only those
    // are judged below.
    const int from = keeper.count;
    startPageTurnOverFrames(path, moving);
    // Eleven frames at three a second take about four seconds. The five beyond the moving ones
    // leave room for one frame still at rest and the four of the next page that the pattern asks
    // for.
    QVERIFY(waitFor([&] { return keeper.count >= from + moving + 5; }, 60000));
    QCOMPARE(p.control->stop(), S_OK);

    const cv::Mat next = picture(path, 320, 240);
    QVERIFY(cv::norm(next, rest, cv::NORM_L1) > 10000);
    std::lock_guard<std::mutex> lock(keeper.mutex);
    QString kinds; // r at rest, m moving, n on the next page
    for (size_t i = size_t(from); i < keeper.frames.size(); ++i) {
        const cv::Mat& f = keeper.frames[i];
        // Frames are compared exactly with the two resting pages; whatever equals neither counts
        // as moving.
        kinds += cv::norm(f, rest, cv::NORM_INF) == 0   ? 'r'
                 : cv::norm(f, next, cv::NORM_INF) == 0 ? 'n'
                                                        : 'm';
    }
    // A good run reads like "rmmmmmmnnnn": resting frames from before the turn are allowed, then
    // exactly six moving ones, then at least four of the next page and nothing else.
    QVERIFY2(QRegularExpression(QString("^r*m{%1}n{4,}$").arg(moving)).match(kinds).hasMatch(),
             qPrintable(kinds));
}

// Plays pictures from a folder in place of a drawn scene, and checks what is shown when the folder
// offers none.
void TestCaptureLayer::folderScene()
{
    // Two pictures, played in name order; a page turn moves to the next one.
    const QDir dir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath()));
    QVERIFY(dir.mkpath("scene"));
    const std::string folder = dir.filePath("scene").toStdString();
    // OpenCV colours are B, G, R, so a.png is red and b.png is blue. PNG is lossless and the view
    // has the same 400 x 300 size, which allows exact colours to be compared.
    QVERIFY(cv::imwrite(folder + "/a.png", cv::Mat(300, 400, CV_8UC3, cv::Scalar(0, 0, 255))));
    QVERIFY(cv::imwrite(folder + "/b.png", cv::Mat(300, 400, CV_8UC3, cv::Scalar(255, 0, 0))));
    VirtualDeviceConfig c = plainWebcam(0x1a2b, 0x3c4d, L"Folder");
    c.scene = SceneKind::Folder;
    c.sceneFolder = folder;
    const std::wstring path = attachDevice(c);
    const cv::Mat first = picture(path, 400, 300);
    QCOMPARE(first.at<cv::Vec3b>(150, 200), cv::Vec3b(0, 0, 255));
    // The turn lasts 50 ms and the wait 80 ms, so the next picture is taken with the second page
    // at rest.
    startPageTurn(path, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    QCOMPARE(picture(path, 400, 300).at<cv::Vec3b>(150, 200), cv::Vec3b(255, 0, 0));

    // An empty folder falls back to a document on the desk.
    VirtualDeviceConfig empty = c;
    // Nothing here creates this folder, so the scene has no picture to load from it.
    empty.sceneFolder = dir.filePath("nothing-here").toStdString();
    const cv::Mat doc = picture(attachDevice(empty), 400, 300);
    QVERIFY(doc.at<cv::Vec3b>(150, 200)[1] > 120); // the sheet in the middle
    QVERIFY(doc.at<cv::Vec3b>(5, 5)[1] < 60);      // the dark desk at the corner
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCaptureLayer)
#include "tst_capturelayer.moc"

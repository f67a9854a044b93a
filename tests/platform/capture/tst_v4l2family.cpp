// Real cameras through the capture layer, on a scripted kernel: which nodes
// are listed and how they are named and identified, which family is listed,
// formats and their negotiation, streams with faulty buffers, stills from
// the stream, a camera pulled out mid-stream, controls and plug notices.
#include "capture/kvcapturehooks.h"
#include "capturegraph.h"
#include "scriptedkernel.h"
#include "threadrefusal.h"

#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

using namespace kvcap;
using namespace kvtest;

// Lets the enum travel in the QVariant behind QTest::addColumn and QFETCH. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace, and before the
// first use of the type in a column.
Q_DECLARE_METATYPE(kvcap::ControlInterface)

namespace {

// Log lines gathered for the running test. The handler set in initTestCase() appends under the
// mutex and containing() counts under it, so a line logged from a stream or monitor thread cannot
// disturb a count.
struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;

    // Counts the lines that hold both texts, in either order. With b left out each line passes the
    // second test, so a alone decides.
    int containing(const std::string& a, const std::string& b = std::string())
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
        }));
    }
};

struct Listed {
    std::wstring name, path;
};

// Walks the video input category the way a client does: device enumerator, class enumerator,
// monikers, property bags. The result keeps the enumeration order, which tests rely on when they
// index it. Comparing with S_OK instead of using succeeded() makes a success code that means "no
// enumerator" end here with an empty list as well.
std::vector<Listed> listed()
{
    std::vector<Listed> out;
    std::shared_ptr<SystemDeviceEnum> devEnum;
    std::shared_ptr<EnumMoniker> classEnum;
    if (failed(createSystemDeviceEnum(&devEnum)) ||
        devEnum->createClassEnumerator(kCategoryVideoInput, &classEnum, 0) != S_OK)
        return out;
    std::shared_ptr<Moniker> m;
    while (classEnum->next(&m) == S_OK) {
        std::shared_ptr<PropertyBag> bag;
        Listed l;
        if (succeeded(m->bindToStorage(&bag))) {
            bag->read(L"FriendlyName", &l.name);
            bag->read(L"DevicePath", &l.path);
        }
        // Reached also when the bag cannot be bound or a property cannot be read: the device then
        // still counts, with empty strings, so a test that checks the number of devices notices
        // it.
        out.push_back(l);
    }
    return out;
}

// The set is asked for index 0, 1, 2 and so on until the first failure, which marks its end; a set
// that cannot be created gives an empty list.
std::vector<std::wstring> instanceIds()
{
    std::vector<std::wstring> ids;
    std::shared_ptr<DeviceInfoSet> set;
    if (failed(getPresentDevices(&set)))
        return ids;
    std::wstring id;
    for (int i = 0; succeeded(set->instanceId(i, &id)); ++i)
        ids.push_back(id);
    return ids;
}

// The picture of an RGB32 buffer (rows bottom-up) as BGR.
cv::Mat fromRgb32(const std::vector<uint8_t>& buffer, int width, int height)
{
    // A buffer of the wrong length gives an empty picture instead of a read past its end. At
    // 640x480 the length must be 1228800 bytes. difference() then reports 1e9, so the comparison
    // in the test fails cleanly.
    if (buffer.size() != size_t(width) * height * 4)
        return cv::Mat();
    // bgra only borrows the caller's bytes. The const_cast does no harm because cvtColor reads
    // from it and writes into bgr, which owns its memory and may outlive the buffer.
    cv::Mat bgra(height, width, CV_8UC4, const_cast<uint8_t*>(buffer.data())), bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    // Flip code 0 mirrors around the horizontal axis, turning the bottom-up rows into the top-down
    // order that the reference picture uses.
    cv::flip(bgr, bgr, 0);
    return bgr;
}

// Mean absolute difference per colour channel, on the 0 to 255 scale. Pictures of different size
// give 1e9, far above any limit a test sets, because absdiff would throw on them.
double difference(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size())
        return 1e9;
    cv::Mat d;
    cv::absdiff(a, b, d);
    const cv::Scalar m = cv::mean(d);
    return (m[0] + m[1] + m[2]) / 3.0;
}

// Copies under the collector's lock, so the caller can examine the frame while the stream goes on
// replacing it.
std::vector<uint8_t> lastFrame(Collector& c)
{
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.last;
}

const std::string kCam = "/dev/video0";

} // namespace

// Each row of each test gets a new scripted kernel and an empty log from init(); the log handler
// and the two members are all that the tests share. A function ending in _data supplies the rows
// for the test of the same name, matched by Qt through the name alone, so the two must be renamed
// together.
class TestV4l2Family : public QObject {
    Q_OBJECT

private slots:
    // The handler captures this and stays installed for the whole run; cleanupTestCase() has to
    // take it out before the object goes.
    void initTestCase()
    {
        setLogHandler([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_log.mutex);
            m_log.lines.push_back(line);
        });
    }
    // Qt runs this before each data row. The new kernel and the reset variable must be in place
    // before loadStartupDevices(), since a preceding listingFollowsSetting() row may have left
    // another setting behind. The log is emptied last, so lines from this preparation never enter
    // a test's count.
    void init()
    {
        m_kernel = std::make_shared<ScriptedKernel>();
        setKernelCalls(m_kernel);
        qputenv("KV_VIRTUAL_CAMERA", "");
        loadStartupDevices();
        clearFailures();
        std::lock_guard<std::mutex> lock(m_log.mutex);
        m_log.lines.clear();
    }
    void cleanupTestCase()
    {
        setKernelCalls(nullptr);
        setLogHandler(nullptr);
    }

    void enumeration_data();
    void enumeration();
    void unusableNodesLoggedOnce();
    void listingFollowsSetting_data();
    void listingFollowsSetting();
    void formatsAndNegotiation();
    void streamDeliversPicture_data();
    void streamDeliversPicture();
    void faultyBuffersDropped_data();
    void faultyBuffersDropped();
    void stillFromStream_data();
    void stillFromStream();
    void unpluggedMidStream_data();
    void unpluggedMidStream();
    void busyOrRefused_data();
    void busyOrRefused();
    void secondStreamBusy();
    void controlRanges_data();
    void controlRanges();
    void controlWrites_data();
    void controlWrites();
    void plugNotices();
    void refusedThreads();

private:
    // The filter is kept next to the two interfaces queried from it. If binding or a query fails,
    // the pointers concerned stay null, which is why the tests verify camera and amp before using
    // them.
    struct Controls {
        std::shared_ptr<BaseFilter> filter;
        std::shared_ptr<CameraControl> camera;
        std::shared_ptr<VideoProcAmp> amp;
    };
    Controls controlsOfOneCamera()
    {
        Controls c;
        if (succeeded(monikerFor(oneCamera())->bindToObject(&c.filter))) {
            query(c.filter, &c.camera);
            query(c.filter, &c.amp);
        }
        return c;
    }
    // One typical camera at /dev/video0; its device path.
    std::wstring oneCamera()
    {
        m_kernel->add(typicalCamera(kCam, 0x046d, 0x0825, "1-1"));
        // Going through the listing gives the path exactly as a client would see it. at() throws
        // if nothing is listed, so a failing enumeration cannot turn into a read past the end.
        return listed().at(0).path;
    }
    // Two cameras of one model and name, the first with its metadata node, a
    // node we may not open, one not on USB, one streaming only H.264, and a
    // scanner whose serial number cannot stand in an instance id.
    void scriptMachine()
    {
        m_kernel->add(typicalCamera("/dev/video0", 0x046d, 0x0825, "1-1.2", "A1B2C3"));
        // Shares vendor, product, port and serial number with /dev/video0, so only its
        // capabilities and node index tell it from the camera itself. It must not appear as a
        // second device.
        ScriptedCamera meta = ScriptedCamera::usb("/dev/video1", 0x046d, 0x0825, "1-1.2", "A1B2C3");
        meta.caps = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
        meta.node.index = 1;
        m_kernel->add(meta);
        m_kernel->add(typicalCamera("/dev/video2", 0x046d, 0x0825, "1-1.3"));
        ScriptedCamera locked = typicalCamera("/dev/video3", 0x1a2b, 0x0001, "1-4");
        locked.openErrno = EACCES;
        m_kernel->add(locked);
        ScriptedCamera onBoard = typicalCamera("/dev/video4", 0, 0, "");
        onBoard.node.usb = false;
        m_kernel->add(onBoard);
        ScriptedCamera h264 = typicalCamera("/dev/video5", 0x1a2b, 0x0002, "1-5");
        // Replaces the formats of the typical camera, leaving nothing this layer can stream:
        // unusableNodesLoggedOnce() expects the line "neither MJPG nor YUYV" for it.
        h264.formats = {{V4L2_PIX_FMT_H264, {{1920, 1080}}}};
        m_kernel->add(h264);
        ScriptedCamera scanner = scriptedScanner("/dev/video10", "2-1");
        // The comma is what makes this serial unusable; enumeration_data() expects the parent id
        // to end in the port, 2-1, instead.
        scanner.node.serial = "KV,0042";
        m_kernel->add(scanner);
    }

    std::shared_ptr<ScriptedKernel> m_kernel;
    LogLines m_log;
};

// The index counts only the nodes that survive the filtering: /dev/video0, /dev/video2 and
// /dev/video10 become 0, 1 and 2. That is numeric order; sorted as text, video10 would come before
// video2. The parent id ends in the serial number where there is a usable one and otherwise in the
// port, while the device path carries the port in all three rows.
void TestV4l2Family::enumeration_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parentId");
    const QString guid = "{65e8773d-8f56-11d0-a3b9-00a0c9223196}";
    QTest::newRow("first of one model") << 0 << "Desk Camera"
                                        << "\\\\?\\usb#vid_046d&pid_0825&mi_00#1-1.2&0#" + guid + "\\global"
                                        << "USB\\VID_046D&PID_0825\\A1B2C3";
    QTest::newRow("second, no serial") << 1 << "Desk Camera"
                                       << "\\\\?\\usb#vid_046d&pid_0825&mi_00#1-1.3&0#" + guid + "\\global"
                                       << "USB\\VID_046D&PID_0825\\1-1.3";
    QTest::newRow("scanner, unusable serial")
        << 2 << "Kestavon Book Scanner"
        << "\\\\?\\usb#vid_4b56&pid_0102&mi_00#2-1&0#" + guid + "\\global"
        << "USB\\VID_4B56&PID_0102\\2-1";
}

void TestV4l2Family::enumeration()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, parentId);
    scriptMachine();
    const std::vector<Listed> devices = listed();
    // The cameras only, in node order; the virtual camera steps aside.
    QCOMPARE(int(devices.size()), 3);
    QCOMPARE(QString::fromStdWString(devices[size_t(index)].name), name);
    QCOMPARE(QString::fromStdWString(devices[size_t(index)].path), path);
    // The USB id sits where the camera code reads it.
    QCOMPARE(QString::fromStdWString(devices[size_t(index)].path.substr(8, 17)), path.mid(8, 17));
    const std::vector<std::wstring> ids = instanceIds();
    // The ids come from a separate interface, so this ties the two together: the USB parent
    // expected for a listed camera must also be found among the present devices.
    QVERIFY(std::find(ids.begin(), ids.end(), parentId.toStdWString()) != ids.end());
    // The display name carries the capture category, as the register
    // transport looks for it.
    std::wstring display;
    QCOMPARE(monikerFor(devices[size_t(index)].path)->getDisplayName(&display), S_OK);
    QCOMPARE(QString::fromStdWString(display), "@device:pnp:" + path);
}

void TestV4l2Family::unusableNodesLoggedOnce()
{
    scriptMachine();
    // An interrupted call is repeated, not taken for a failure.
    m_kernel->failIoctl("/dev/video2", VIDIOC_QUERYCAP, EINTR, 2);
    QCOMPARE(int(listed().size()), 3);
    // The second listing meets the same unusable nodes again. The counts of 1 below hold only if a
    // node already reported is not reported anew.
    QCOMPARE(int(listed().size()), 3);
    QCOMPARE(m_log.containing("/dev/video3", std::strerror(EACCES)), 1);
    QCOMPARE(m_log.containing("/dev/video5", "neither MJPG nor YUYV"), 1);
    // Metadata and non-USB nodes are no news.
    QCOMPARE(m_log.containing("/dev/video1"), 0);
    QCOMPARE(m_log.containing("/dev/video4"), 0);
    // The total shows that nothing else was logged, so the interrupted calls on /dev/video2 left
    // no line either.
    QCOMPARE(int(m_log.lines.size()), 2);
}

void TestV4l2Family::listingFollowsSetting_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("realCamera");
    QTest::addColumn<QStringList>("names");
    // Without a setting a real camera wins and the virtual one fills in when there is none. "real"
    // never falls back, "virtual" hides a real camera, and "none" lists nothing even with one
    // attached.
    const QStringList real{"Desk Camera"}, virt{"Kestavon Book Scanner"};
    QTest::newRow("unset, a real camera") << QByteArray() << true << real;
    QTest::newRow("unset, none real") << QByteArray() << false << virt;
    QTest::newRow("real, a real camera") << QByteArray("real") << true << real;
    QTest::newRow("real, none real") << QByteArray("real") << false << QStringList();
    QTest::newRow("virtual, a real camera") << QByteArray("virtual") << true << virt;
    QTest::newRow("none, a real camera") << QByteArray("none") << true << QStringList();
}

void TestV4l2Family::listingFollowsSetting()
{
    QFETCH(QByteArray, setting);
    QFETCH(bool, realCamera);
    QFETCH(QStringList, names);
    if (realCamera)
        m_kernel->add(typicalCamera(kCam, 0x046d, 0x0825, "1-1"));
    qputenv("KV_VIRTUAL_CAMERA", setting);
    // init() has already run this, but before the camera was added and under a different setting,
    // so it must run again once both are in place.
    loadStartupDevices();
    QStringList got;
    for (const auto& l : listed())
        got << QString::fromStdWString(l.name);
    QCOMPARE(got, names);
    // A forced virtual set never even looks at the nodes.
    if (setting == "virtual" || setting == "none")
        QVERIFY(m_kernel->calls(kCam).empty());
}

void TestV4l2Family::formatsAndNegotiation()
{
    const std::wstring path = oneCamera();
    std::shared_ptr<BaseFilter> filter;
    QCOMPARE(monikerFor(path)->bindToObject(&filter), S_OK);
    std::shared_ptr<StreamConfig> config;
    QCOMPARE(query(filter, &config), S_OK);

    // Frame times count in units of 100 ns: 333333 is 1/30 s and 1000000 is 1/10 s. The order of
    // the table is part of the check, because getStreamCaps() is compared index by index.
    struct Type {
        Guid subtype;
        int width, height;
        int64_t frameTime;
    };
    // MJPG first; each size at its shortest interval.
    const Type expected[] = {{kSubtypeMJPG, 1280, 720, 333333},
                             {kSubtypeMJPG, 640, 480, 333333},
                             {kSubtypeMJPG, 320, 240, 333333},
                             {kSubtypeYUY2, 640, 480, 1000000},
                             {kSubtypeYUY2, 320, 240, 333333}};
    int count = 0;
    QCOMPARE(config->getNumberOfCapabilities(&count), S_OK);
    // Three MJPG sizes and two YUYV sizes. A size that the camera offers at several intervals must
    // still take up only one entry.
    QCOMPARE(count, 5);
    for (int i = 0; i < count; ++i) {
        MediaType t;
        QCOMPARE(config->getStreamCaps(i, &t), S_OK);
        QVERIFY(t.subtype == expected[i].subtype);
        QCOMPARE(t.videoInfo()->bmiHeader.width, expected[i].width);
        QCOMPARE(t.videoInfo()->bmiHeader.height, expected[i].height);
        QCOMPARE(t.videoInfo()->avgTimePerFrame, expected[i].frameTime);
    }
    // The node's own format is the current one.
    MediaType current;
    QCOMPARE(config->getFormat(&current), S_OK);
    QVERIFY(current.subtype == kSubtypeYUY2);
    QCOMPARE(current.videoInfo()->bmiHeader.width, 640);

    // The still pin: the JPEG sizes, largest first.
    std::shared_ptr<CaptureGraphBuilder> builder;
    QCOMPARE(createCaptureGraphBuilder(&builder), S_OK);
    std::shared_ptr<Pin> still;
    QCOMPARE(builder->findPin(filter, PinDirection::Output, &kPinCategoryStill, false, 0, &still), S_OK);
    std::vector<MediaType> stills;
    QCOMPARE(still->enumMediaTypes(&stills), S_OK);
    // Only the three MJPG sizes qualify, because a still is the camera's own JPEG handed on as it
    // is; the YUYV entries must not show up here.
    QCOMPARE(int(stills.size()), 3);
    QCOMPARE(stills.front().videoInfo()->bmiHeader.width, 1280);
    QCOMPARE(stills.back().videoInfo()->bmiHeader.width, 320);

    // A chosen format reaches the driver at once, with its interval.
    m_kernel->clearCalls(kCam);
    // The format has to reach the driver before the interval, since in V4L2 a change of format may
    // change the frame interval. The 1/30 matches the 333333 listed for this size.
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeMJPG, 320, 240)), S_OK);
    QCOMPARE(m_kernel->calls(kCam), (std::vector<std::string>{"S_FMT MJPG 320x240", "S_PARM 1/30"}));
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeMJPG, 800, 600)), E_TYPE_NOT_ACCEPTED);
    // A size missing from the list was refused just above. Here the size is valid and the driver
    // itself refuses with EBUSY; the MJPG format chosen earlier must then remain the current one,
    // not the YUY2 that failed.
    m_kernel->failIoctl(kCam, VIDIOC_S_FMT, EBUSY);
    QCOMPARE(config->setFormat(makeVideoInfoType(kSubtypeYUY2, 320, 240)), E_BUSY);
    QCOMPARE(config->getFormat(&current), S_OK);
    QVERIFY(current.subtype == kSubtypeMJPG);
    // The test gives up its own references before counting open nodes. The builder is still alive
    // at that point, so the count also shows that having searched the filter for a pin does not
    // keep the node open.
    config.reset();
    still.reset();
    filter.reset();
    QCOMPARE(m_kernel->openNodes(), 0);
}

void TestV4l2Family::streamDeliversPicture_data()
{
    QTest::addColumn<bool>("yuyv");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("MJPG") << false << 640 << 480;
    QTest::newRow("YUYV") << true << 320 << 240;
}

void TestV4l2Family::streamDeliversPicture()
{
    QFETCH(bool, yuyv);
    QFETCH(int, width);
    QFETCH(int, height);
    const std::wstring path = oneCamera();
    {
        // Lives in an inner block so that it is destroyed before the open nodes are counted at the
        // end of the test.
        Pipeline p;
        QCOMPARE(p.open(path, width, height, false, yuyv ? kSubtypeYUY2 : kSubtypeMJPG), S_OK);
        for (int round = 0; round < 2; ++round) {
            // Stopped and started again: the same stream, nothing left behind.
            const int before = p.frames.count;
            QCOMPARE(p.control->run(), S_OK);
            QVERIFY(m_kernel->streaming(kCam));
            // Counts from the value at the start of the round, so frames of the first round cannot
            // satisfy the wait in the second.
            QVERIFY(waitFor([&] { return p.frames.count >= before + 3; }, 5000));
            QCOMPARE(p.control->stop(), S_OK);
            // Stopping must undo everything starting did: no buffer still mapped, none still
            // allocated in the driver, and streaming switched off. Buffers left allocated would
            // keep the node busy for others, as secondStreamBusy() relies on.
            QCOMPARE(m_kernel->mappedBuffers(), 0);
            QCOMPARE(m_kernel->allocatedBuffers(kCam), 0);
            QVERIFY(!m_kernel->streaming(kCam));
            const cv::Mat got = fromRgb32(lastFrame(p.frames), width, height);
            // The limit of 6 out of 255 leaves room for what JPEG compression and the conversion
            // from YUV lose. A picture upside down or with swapped colours should land well above
            // it.
            QVERIFY2(difference(got, ScriptedKernel::picture(width, height)) < 6.0,
                     "the picture as the camera sent it");
        }
        QCOMPARE(framesDropped(path), 0);
        // Neither counter starts over between the rounds, so the sums over both runs must agree:
        // each frame counted as delivered also reached the collector.
        QCOMPARE(framesDelivered(path), p.frames.count.load());
    }
    QCOMPARE(m_kernel->openNodes(), 0);
}

// Each row spoils one frame in one way. Cutting comes first and padding after it, so the second
// row yields 1000 good bytes followed by 4096 zeros: 5096 bytes without the JPEG's end. The YUYV
// row keeps 320 * 120 * 2 = 76800 of 153600 bytes, exactly the upper half of the picture.
void TestV4l2Family::faultyBuffersDropped_data()
{
    QTest::addColumn<bool>("yuyv");
    QTest::addColumn<int>("cut");       // bytes kept of a good frame (-1: all)
    QTest::addColumn<int>("padding");   // zero bytes after them
    QTest::addColumn<int>("overstate"); // bytesused beyond the buffer
    QTest::addColumn<bool>("errorFlag");
    QTest::addColumn<bool>("garbage"); // markers around noise
    QTest::newRow("short JPEG") << false << 2000 << 0 << 0 << false << false;
    QTest::newRow("JPEG without end, padded") << false << 1000 << 4096 << 0 << false << false;
    QTest::newRow("bytesused beyond the buffer") << false << -1 << 0 << 100 << false << false;
    QTest::newRow("flagged by the driver") << false << -1 << 0 << 0 << true << false;
    QTest::newRow("empty") << false << 0 << 0 << 0 << false << false;
    QTest::newRow("noise between markers") << false << -1 << 0 << 0 << false << true;
    QTest::newRow("short YUYV") << true << 320 * 120 * 2 << 0 << 0 << false << false;
}

void TestV4l2Family::faultyBuffersDropped()
{
    QFETCH(bool, yuyv);
    QFETCH(int, cut);
    QFETCH(int, padding);
    QFETCH(int, overstate);
    QFETCH(bool, errorFlag);
    QFETCH(bool, garbage);
    const int w = 320, h = 240;
    const std::wstring path = oneCamera();
    ScriptedFrame bad;
    bad.bytes = yuyv ? ScriptedKernel::yuyv(w, h) : ScriptedKernel::jpeg(w, h);
    if (cut >= 0)
        bad.bytes.resize(size_t(cut));
    bad.bytes.insert(bad.bytes.end(), size_t(padding), 0);
    if (garbage) {
        cv::Mat noise(1, 5000, CV_8U);
        // The upper bound of randu is exclusive for integers, so the noise contains no 0xFF and
        // thus no accidental JPEG marker. Start and end markers are then set by hand (FF D8 and FF
        // D9), which means a look at both ends of the data finds nothing wrong; the fault shows
        // only on decoding.
        cv::randu(noise, 0, 255);
        bad.bytes.assign(noise.data, noise.data + noise.total());
        bad.bytes[0] = 0xFF, bad.bytes[1] = 0xD8, bad.bytes[4998] = 0xFF, bad.bytes[4999] = 0xD9;
    }
    // Only the reported length changes, not the bytes: 320 * 240 * 2 + 100 = 153700. Trusting that
    // number would mean reading beyond the mapped buffer.
    if (overstate)
        bad.bytesUsed = int64_t(w) * h * 2 + overstate;
    bad.errorFlag = errorFlag;
    // Queued before the stream starts, so the bad frame is due ahead of the good ones. Once two
    // good frames have arrived, it has been dealt with and the drop count is final.
    m_kernel->queueFrame(kCam, bad);
    Pipeline p;
    QCOMPARE(p.open(path, w, h, false, yuyv ? kSubtypeYUY2 : kSubtypeMJPG), S_OK);
    QCOMPARE(p.control->run(), S_OK);
    QVERIFY(waitFor([&] { return p.frames.count >= 2; }, 5000));
    QCOMPARE(p.control->stop(), S_OK);
    // Exactly one: the bad frame is counted once, and no good neighbour is lost with it.
    QCOMPARE(framesDropped(path), 1);
    // Every frame handed on is a whole picture.
    std::lock_guard<std::mutex> lock(p.frames.mutex);
    for (long length : p.frames.lengths)
        QCOMPARE(length, long(w * h * 4));
    QCOMPARE(m_log.containing("/dev/video0", "1 frames dropped"), 1);
}

// The camera's largest JPEG size is 1280x720, which is what the still uses. A 320x240 preview
// therefore needs a change of format for the still, and a 1280x720 preview does not.
void TestV4l2Family::stillFromStream_data()
{
    QTest::addColumn<int>("previewWidth");
    QTest::addColumn<int>("previewHeight");
    QTest::addColumn<bool>("switches");
    QTest::newRow("still larger than the preview") << 320 << 240 << true;
    QTest::newRow("still at the preview size") << 1280 << 720 << false;
}

void TestV4l2Family::stillFromStream()
{
    QFETCH(int, previewWidth);
    QFETCH(int, previewHeight);
    QFETCH(bool, switches);
    const std::wstring path = oneCamera();
    Pipeline p;
    QCOMPARE(p.open(path, previewWidth, previewHeight, true), S_OK);
    std::shared_ptr<VideoControl> video;
    QCOMPARE(query(p.capture, &video), S_OK);
    std::shared_ptr<Pin> stillPin;
    QCOMPARE(p.builder->findPin(p.capture, PinDirection::Output, &kPinCategoryStill, false, 0, &stillPin),
             S_OK);
    // A still is taken out of the running stream, so a trigger before run() is refused instead of
    // being kept for later.
    QCOMPARE(video->setMode(stillPin, VideoControlFlag_Trigger), E_WRONG_STATE);
    QCOMPARE(p.control->run(), S_OK);
    QVERIFY(waitFor([&] { return p.frames.count >= 2; }, 5000));
    // Drops the calls made while opening and starting; what is recorded from here on belongs to
    // the still and the return to the preview.
    m_kernel->clearCalls(kCam);
    QCOMPARE(video->setMode(stillPin, VideoControlFlag_Trigger), S_OK);
    QVERIFY(waitFor([&] { return p.stills.count >= 1; }, 5000));
    // The still is the camera's own JPEG at the still size, untouched.
    QVERIFY(lastFrame(p.stills) == ScriptedKernel::jpeg(1280, 720));
    QCOMPARE(stillsDelivered(path), 1);
    // Then the preview goes on at its own size.
    const int after = p.frames.count;
    // Frames counted after the still had arrived prove that the stream resumed. The size check
    // that follows, 320 * 240 * 4 = 307200 bytes for the small preview, would catch a frame left
    // at the size of the still.
    QVERIFY(waitFor([&] { return p.frames.count >= after + 2; }, 5000));
    QCOMPARE(long(lastFrame(p.frames).size()), long(previewWidth * previewHeight * 4));
    const std::vector<std::string> calls = m_kernel->calls(kCam);
    // Keeps the calls that begin with S_FMT, since rfind with position 0 matches only at the
    // start. Other calls made during the switch do not matter here.
    const std::vector<std::string> formats = [&] {
        std::vector<std::string> f;
        for (const auto& c : calls)
            if (c.rfind("S_FMT", 0) == 0)
                f.push_back(c);
        return f;
    }();
    // Two format changes are allowed, to the still size and back, in that order. At equal sizes
    // there must be none, so the preview is not interrupted for the still.
    if (switches)
        QCOMPARE(formats, (std::vector<std::string>{"S_FMT MJPG 1280x720", "S_FMT MJPG 320x240"}));
    else
        QVERIFY(formats.empty());
    QCOMPARE(p.control->stop(), S_OK);
    QCOMPARE(m_kernel->mappedBuffers(), 0);
}

// The loss can show itself in two ways, as ENODEV from a dequeue or as an unplugged node, and the
// stream has to end the same way in both.
void TestV4l2Family::unpluggedMidStream_data()
{
    QTest::addColumn<bool>("udevRemoval");
    QTest::newRow("the dequeue says the device is gone") << false;
    QTest::newRow("unplugged") << true;
}

void TestV4l2Family::unpluggedMidStream()
{
    QFETCH(bool, udevRemoval);
    const std::wstring path = oneCamera();
    {
        Pipeline p;
        QCOMPARE(p.open(path, 320, 240, false), S_OK);
        QCOMPARE(p.control->run(), S_OK);
        QVERIFY(waitFor([&] { return p.frames.count >= 2; }, 5000));
        if (udevRemoval) {
            m_kernel->unplug(kCam);
        } else {
            ScriptedFrame gone;
            gone.dequeueErrno = ENODEV;
            m_kernel->queueFrame(kCam, gone);
        }
        // The stream ends by itself and gives back its buffers.
        QVERIFY(waitFor([&] { return m_kernel->mappedBuffers() == 0; }, 5000));
        // stop() has not been called yet: the buffers went back because the stream noticed the
        // loss. The count must then stand still for 100 ms, in which a live stream at 1/30 s would
        // bring about three frames.
        const int frames = p.frames.count;
        QTest::qWait(100);
        QCOMPARE(p.frames.count.load(), frames);
        QCOMPARE(p.control->run(), E_DEVICE_REMOVED);
        std::shared_ptr<CameraControl> camera;
        // The filter object outlives the device: its interfaces can still be queried, each access
        // to the hardware reports the removal, and stop() succeeds as usual.
        QCOMPARE(query(p.capture, &camera), S_OK);
        int32_t value = 0, flags = 0;
        QCOMPARE(camera->get(CameraControl_Focus, &value, &flags), E_DEVICE_REMOVED);
        QCOMPARE(p.control->stop(), S_OK);
    }
    QCOMPARE(m_kernel->openNodes(), 0);
    // Checked only for the row that calls unplug(). With the sole real camera gone, the listing
    // falls back to the virtual one.
    if (udevRemoval)
        QVERIFY(listed().at(0).name == L"Kestavon Book Scanner");
}

// The result codes travel as int, a type Qt can store in a column without registration, and are
// turned back into HResult for the comparison. ENOENT maps to "device removed", as the node has
// vanished since it was listed.
void TestV4l2Family::busyOrRefused_data()
{
    QTest::addColumn<int>("openErrno");
    QTest::addColumn<int>("hr");
    QTest::newRow("busy") << EBUSY << int(E_BUSY);
    QTest::newRow("no permission") << EACCES << int(E_ACCESSDENIED);
    QTest::newRow("gone") << ENOENT << int(E_DEVICE_REMOVED);
}

void TestV4l2Family::busyOrRefused()
{
    QFETCH(int, openErrno);
    QFETCH(int, hr);
    // The moniker has to be made while the node still opens. Created after refuseOpen(), it could
    // not be found through the listing any more.
    auto moniker = monikerFor(oneCamera());
    QVERIFY(moniker);
    // Listed, then the node refuses: no filter, and the next listing passes
    // the node over with one line.
    m_kernel->refuseOpen(kCam, openErrno);
    std::shared_ptr<BaseFilter> filter;
    QCOMPARE(moniker->bindToObject(&filter), HResult(hr));
    QVERIFY(!filter);
    QCOMPARE(QString::fromStdWString(listed().at(0).name), QString("Kestavon Book Scanner"));
    // Binding and listing both ran into the refusal, yet the log holds a single line, with the
    // text for this very errno.
    QCOMPARE(m_log.containing("/dev/video0", std::strerror(openErrno)), 1);
}

void TestV4l2Family::secondStreamBusy()
{
    const std::wstring path = oneCamera();
    // Both pipelines belong to this program; the first plays the part of the other one.
    Pipeline first, second;
    QCOMPARE(first.open(path, 320, 240, false), S_OK);
    QCOMPARE(first.control->run(), S_OK);
    // Another program's stream holds the node: ours cannot start, and
    // takes nothing from it.
    QCOMPARE(second.open(path, 640, 480, false), E_BUSY);
    // The first pipeline is stopped but not closed. That second.open() now succeeds shows that a
    // stream blocks the node, while merely having it open does not.
    QCOMPARE(first.control->stop(), S_OK);
    QCOMPARE(second.open(path, 640, 480, false), S_OK);
    QCOMPARE(second.control->run(), S_OK);
    QVERIFY(waitFor([&] { return second.frames.count >= 1; }, 5000));
    QCOMPARE(second.control->stop(), S_OK);
    QCOMPARE(m_kernel->mappedBuffers(), 0);
}

void TestV4l2Family::controlRanges_data()
{
    QTest::addColumn<ControlInterface>("iface");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("hr");
    QTest::addColumn<QList<int>>("range");   // min max step default caps
    QTest::addColumn<QList<int>>("current"); // value flags
    // The flags of the camera interface are used for both interfaces, which works because the auto
    // and manual flags have the same values in both. A range that carries m | a has an automatic
    // mode; m alone means the control can only be set by hand.
    const int a = CameraControl_Flags_Auto, m = CameraControl_Flags_Manual;
    const auto cam = ControlInterface::CameraControl, amp = ControlInterface::VideoProcAmp;
    QTest::newRow("brightness") << amp << int(VideoProcAmp_Brightness) << int(S_OK)
                                << QList<int>{-64, 64, 1, 0, m} << QList<int>{10, m};
    QTest::newRow("white balance, auto") << amp << int(VideoProcAmp_WhiteBalance) << int(S_OK)
                                         << QList<int>{2800, 6500, 10, 4600, m | a} << QList<int>{4600, a};
    QTest::newRow("power line") << amp << int(VideoProcAmp_PowerLineFrequency) << int(S_OK)
                                << QList<int>{0, 2, 1, 1, m} << QList<int>{1, m};
    QTest::newRow("focus, auto") << cam << int(CameraControl_Focus) << int(S_OK)
                                 << QList<int>{0, 1023, 1, 0, m | a} << QList<int>{250, a};
    // 100 microseconds to 0.5 s as log2 seconds; 312 is 1/32 s.
    QTest::newRow("exposure in log2 seconds") << cam << int(CameraControl_Exposure) << int(S_OK)
                                              << QList<int>{-13, -1, 1, -6, m | a} << QList<int>{-5, a};
    QTest::newRow("pan in degrees") << cam << int(CameraControl_Pan) << int(S_OK)
                                    << QList<int>{-10, 10, 1, 0, m} << QList<int>{2, m};
    // The two lists stay empty in the unsupported rows: controlRanges() returns after comparing
    // the result code and never looks at them.
    QTest::newRow("hue disabled") << amp << int(VideoProcAmp_Hue) << int(E_PROP_ID_UNSUPPORTED)
                                  << QList<int>() << QList<int>();
    QTest::newRow("no zoom") << cam << int(CameraControl_Zoom) << int(E_PROP_ID_UNSUPPORTED) << QList<int>()
                             << QList<int>();
    QTest::newRow("no roll on a webcam")
        << cam << int(CameraControl_Roll) << int(E_PROP_ID_UNSUPPORTED) << QList<int>() << QList<int>();
}

void TestV4l2Family::controlRanges()
{
    QFETCH(ControlInterface, iface);
    QFETCH(int, property);
    QFETCH(int, hr);
    QFETCH(QList<int>, range);
    QFETCH(QList<int>, current);
    Controls c = controlsOfOneCamera();
    const auto& camera = c.camera;
    const auto& amp = c.amp;
    QVERIFY(camera && amp);
    // The five slots are minimum, maximum, step, default and capabilities, in the order of the
    // "range" column.
    int32_t r[5] = {0, 0, 0, 0, 0}, value = 0, flags = 0;
    const bool isCam = iface == ControlInterface::CameraControl;
    const HResult got = isCam ? camera->getRange(property, &r[0], &r[1], &r[2], &r[3], &r[4])
                              : amp->getRange(property, &r[0], &r[1], &r[2], &r[3], &r[4]);
    QCOMPARE(got, HResult(hr));
    if (failed(got))
        return;
    // The extra parentheses are needed because QCOMPARE is a macro: the preprocessor would split
    // the braced list at its commas and see too many arguments.
    QCOMPARE((QList<int>{r[0], r[1], r[2], r[3], r[4]}), range);
    QCOMPARE(isCam ? camera->get(property, &value, &flags) : amp->get(property, &value, &flags), S_OK);
    QCOMPARE((QList<int>{value, flags}), current);
}

void TestV4l2Family::controlWrites_data()
{
    QTest::addColumn<ControlInterface>("iface");
    QTest::addColumn<int>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("hr");
    QTest::addColumn<QList<QPair<uint, int>>>("writes");
    const int a = CameraControl_Flags_Auto, m = CameraControl_Flags_Manual;
    const auto cam = ControlInterface::CameraControl, amp = ControlInterface::VideoProcAmp;
    using W = QList<QPair<uint, int>>;
    // The order counts: automatic focus is switched off before the position is written, since a
    // driver may refuse or ignore a manual value while the automatic mode is active.
    QTest::newRow("focus by hand lets go of auto")
        << cam << int(CameraControl_Focus) << 300 << m << int(S_OK)
        << W{{V4L2_CID_FOCUS_AUTO, 0}, {V4L2_CID_FOCUS_ABSOLUTE, 300}};
    // With the auto flag the value 0 is not passed on; the mode is the only write.
    QTest::newRow("focus auto") << cam << int(CameraControl_Focus) << 0 << a << int(S_OK)
                                << W{{V4L2_CID_FOCUS_AUTO, 1}};
    // The driver counts exposure in units of 100 microseconds. 2 to the power of -7 is 1/128 s =
    // 7812.5 microseconds, or 78.125 units, written as 78.
    QTest::newRow("exposure 1/128 s")
        << cam << int(CameraControl_Exposure) << -7 << m << int(S_OK)
        << W{{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL}, {V4L2_CID_EXPOSURE_ABSOLUTE, 78}};
    // 2 to the power of -20 s is about 1 microsecond, a hundredth of a unit. It is raised to the
    // camera's minimum of 1 instead of being refused or written as 0.
    QTest::newRow("exposure below the range")
        << cam << int(CameraControl_Exposure) << -20 << m << int(S_OK)
        << W{{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL}, {V4L2_CID_EXPOSURE_ABSOLUTE, 1}};
    QTest::newRow("exposure auto: aperture priority")
        << cam << int(CameraControl_Exposure) << 0 << a << int(S_OK)
        << W{{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY}};
    // V4L2 counts pan in arc seconds, 3600 to the degree, so 2 degrees become 7200.
    QTest::newRow("pan 2 degrees") << cam << int(CameraControl_Pan) << 2 << m << int(S_OK)
                                   << W{{V4L2_CID_PAN_ABSOLUTE, 7200}};
    QTest::newRow("contrast passes unchanged")
        << amp << int(VideoProcAmp_Contrast) << 40 << m << int(S_OK) << W{{V4L2_CID_CONTRAST, 40}};
    // Brightness has no automatic mode, as its range shows, so the request is refused. The empty
    // list requires that a refused set() leaves the driver untouched.
    QTest::newRow("no auto brightness")
        << amp << int(VideoProcAmp_Brightness) << 0 << a << int(E_INVALIDARG) << W{};
    QTest::newRow("no colour enable")
        << amp << int(VideoProcAmp_ColorEnable) << 1 << m << int(E_PROP_ID_UNSUPPORTED) << W{};
}

void TestV4l2Family::controlWrites()
{
    QFETCH(ControlInterface, iface);
    QFETCH(int, property);
    QFETCH(int, value);
    QFETCH(int, flags);
    QFETCH(int, hr);
    using W = QList<QPair<uint, int>>;
    // The alias is needed because QFETCH is a macro, and the comma inside QPair<uint, int> would
    // split its arguments.
    QFETCH(W, writes);
    Controls c = controlsOfOneCamera();
    const auto& camera = c.camera;
    const auto& amp = c.amp;
    QVERIFY(camera && amp);
    m_kernel->clearCalls(kCam);
    const HResult got = iface == ControlInterface::CameraControl ? camera->set(property, value, flags)
                                                                 : amp->set(property, value, flags);
    QCOMPARE(got, HResult(hr));
    W seen;
    for (const auto& w : m_kernel->controlWrites(kCam))
        seen << qMakePair(uint(w.first), int(w.second));
    // Compares the order as well as the content, so a value written ahead of its automatic switch
    // fails the test.
    QCOMPARE(seen, writes);
}

void TestV4l2Family::plugNotices()
{
    // No real camera has been added yet, so the first attached device is the virtual one, whose
    // coming and going is followed below.
    const std::wstring standIn = attachedDevices().at(0);
    std::mutex mutex;
    std::vector<std::pair<bool, std::wstring>> notices;
    // Returns a copy made under the lock, because notices may be appended from the monitor's
    // thread while the test is reading.
    auto got = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return notices;
    };
    QVERIFY(!m_kernel->monitoring());
    // The callback refers to the local mutex and list, so it has to be unregistered before they go
    // out of scope; the end of the test does that.
    const int handle = registerDeviceNotification(kCategoryCapture, [&](bool arrived, const std::wstring& p) {
        std::lock_guard<std::mutex> lock(mutex);
        notices.emplace_back(arrived, p);
    });
    QVERIFY(handle > 0);
    QVERIFY(m_kernel->monitoring());

    m_kernel->plug(typicalCamera(kCam, 0x046d, 0x0825, "1-1"));
    QVERIFY(waitFor([&] { return got().size() >= 2; }, 5000));
    // The stand-in leaves as the real camera arrives.
    std::vector<std::pair<bool, std::wstring>> n = got();
    QCOMPARE(int(n.size()), 2);
    QVERIFY(n[0] == std::make_pair(false, standIn));
    QVERIFY(n[1].first);
    QCOMPARE(QString::fromStdWString(n[1].second), QString::fromStdWString(listed().at(0).path));
    const std::wstring real = n[1].second;

    m_kernel->unplug(kCam);
    QVERIFY(waitFor([&] { return got().size() >= 4; }, 5000));
    n = got();
    QCOMPARE(int(n.size()), 4);
    QVERIFY(n[2] == std::make_pair(false, real));
    QVERIFY(n[3] == std::make_pair(true, standIn));

    QVERIFY(unregisterDeviceNotification(handle));
    // With the last registration gone the udev monitor has to stop as well.
    QVERIFY(!m_kernel->monitoring());
}

// The system gives no thread: the stream does not start and lets the
// device go, plugging is not noticed for now; both say so in one line, and
// work once threads can be had again. Nothing ends the program.
void TestV4l2Family::refusedThreads()
{
    const std::wstring path = oneCamera();
    Pipeline pipeline;
    // Opened before threads are refused: building the pipeline must succeed, so that the failure
    // checked below belongs to run().
    QCOMPARE(pipeline.open(path, 320, 240, false), S_OK);
    int handle = 0;
    {
        // The refusal lasts as long as this object, so leaving the block makes threads available
        // again.
        ThreadRefusal refusal(0, Refused::Everywhere);
        QCOMPARE(pipeline.control->run(), E_OUTOFMEMORY);
        handle = registerDeviceNotification(kCategoryCapture, [](bool, const std::wstring&) {});
    }
    // At least two attempts were turned down, one for the stream and one for the monitor. Without
    // this check the test could pass with no thread having been refused at all.
    QVERIFY(g_threadsRefused >= 2);
    QCOMPARE(m_kernel->mappedBuffers(), 0);
    QCOMPARE(m_log.containing("/dev/video0 stream: no thread can be started"), 1);
    QCOMPARE(m_log.containing("udev monitor: no thread can be started"), 1);
    // The registration itself holds although nothing is being monitored: the handle is valid and
    // can be given back like any other.
    QVERIFY(handle > 0);
    QVERIFY(!m_kernel->monitoring());
    QVERIFY(unregisterDeviceNotification(handle));

    // The same pipeline starts without being opened again, so the failed run() left it in a usable
    // state.
    QCOMPARE(pipeline.control->run(), S_OK);
    QVERIFY(waitFor([&] { return pipeline.frames.count >= 1; }, 5000));
    QCOMPARE(pipeline.control->stop(), S_OK);
    handle = registerDeviceNotification(kCategoryCapture, [](bool, const std::wstring&) {});
    QVERIFY(m_kernel->monitoring());
    QVERIFY(unregisterDeviceNotification(handle));
}

// Supplies a main() with a QCoreApplication, so the test needs no display. The moc output has to
// be included afterwards because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestV4l2Family)
#include "tst_v4l2family.moc"

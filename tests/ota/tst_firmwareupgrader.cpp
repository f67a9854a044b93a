// The firmware upgrader against a local stand-in of the firmware bucket and
// the virtual camera: matching, version offers, the download with time-out
// and retries, the MD5 check, and the whole road to a burned camera.
#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"
#include "firmwareimages.h"
#include "ota/ifirmwareupgrader.h"
#include "ota/iusbburnerwin.h"
#include "httptestserver.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <thread>

using kvtest::HttpTestServer;
namespace xu = kvcap::xu;

namespace {

// The camera as the burner reads it: 0x1a2b 0x3c4d, "v2.0", "v100", "deskcam-2".
OtaDeviceInfo deviceInfo(const QString &fw = "v100")
{
    // The values go in by position. They are in lower case while entry() writes "V2.0" and
    // "DeskCam-2", so cases that pair the two also depend on matching without regard to case.
    return {"0x1a2b", "0x3c4d", "v2.0", fw, "deskcam-2"};
}

// Returns the device path, which flashChipProgrammedBytes() takes to tell how much was written to
// this camera. The product id is fixed, so another vid is enough to make a different model.
std::wstring attachCamera(uint16_t vid = 0x1A2B, int chip = xu::ChipD)
{
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(vid, 0x3C4D, L"Desk Camera");
    c.flashChip.present = true;
    c.flashChip.chip = chip;
    c.flashChip.project = "DeskCam-2";
    return kvcap::attachDevice(c);
}

// The defaults describe the camera of deviceInfo(), so a case names only what it wants to differ.
// The digest "00" will do for cases that stop before a download is verified.
QJsonObject entry(const QString &latest, const QString &md5 = "00", const QString &vid = "0x1A2B",
                  const QString &name = "DeskCam-2", const QString &hw = "V2.0")
{
    // The release notes hold a backslash followed by an n, not a line break. matching() expects
    // the upgrader to turn the pair into a real one.
    return QJsonObject{{"device_name", name},
                       {"hw_version", hw},
                       {"vid", vid},
                       {"pid", "0x3C4D"},
                       {"hwDescription", "Desk"},
                       {"latest_version", latest},
                       {"file_md5", md5},
                       {"file_size", 1234},
                       {"force_update", false},
                       {"release_date", "2024"},
                       {"release_notes", "Sharper\\nFaster"}};
}

QByteArray versionJson(const QJsonArray &devices)
{
    // The array is passed on as it is, so a case can put in something that is not an object.
    return QJsonDocument(QJsonObject{{"devices", devices}}).toJson();
}

// The firmware file's place in the bucket for latest version V101.
const char kFirmwarePath[] = "/fw/deskcam-2_1a2b_3c4d/deskcam-2_v2.0_1a2b_3c4d_v101.bin";

// A server offering V101 together with an image whose digest fits. Cases change single routes
// after construction to bring about a failure. It is declared before the upgrader in each case, so
// the server is still there when the upgrader is destroyed.
struct Bucket
{
    HttpTestServer server;
    QByteArray image;

    // A chip-C raw image: its read-back pass starts low enough for the
    // burner's poll to see it begin.
    explicit Bucket(bool upperMd5 = true, int chip = xu::ChipD)
    {
        server.start();
        // Both kinds of image carry version 0x0101, which the camera reports as "v101" once it is
        // burned.
        const std::vector<uint8_t> bytes = chip == xu::ChipC ? fwimg::rawImage([] {
            fwimg::RawSpec raw;
            raw.version = 0x0101;
            return raw;
        }())
                                                             : fwimg::bootableContainer(chip, 0x0101);
        // This constructor copies the bytes, so the vector may go at the end of the scope.
        image = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
        // toHex() gives lower case. With upperMd5 the list carries capitals instead, so the
        // upgrader's comparison has to ignore case.
        QString md5 = QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex();
        server.setFile(kFirmwarePath, image);
        server.setFile("/fw/version.json", versionJson({entry("V101", upperMd5 ? md5.toUpper() : md5)}));
    }
    void point(IFirmwareUpgrader &u) { u.setBaseUrl(server.baseUrl("/fw")); }
};

// Checks and waits for the answer: true when an update was offered.
bool check(IFirmwareUpgrader &u, QString *error = nullptr)
{
    // Both spies must exist before the call, because a check can fail inside checkForUpdate()
    // itself, as reservedHostIsNotLookedUp() shows.
    QSignalSpy checked(&u, &IFirmwareUpgrader::updateChecked);
    QSignalSpy finished(&u, &IFirmwareUpgrader::upgradeFinished);
    u.checkForUpdate();
    // An answer arrives as updateChecked and a failure as upgradeFinished, so waiting for one of
    // them alone would run into the time-out in the other case.
    if (!QTest::qWaitFor([&] { return checked.count() || finished.count(); }, 20000))
        return false;
    // The message is the second argument of upgradeFinished. Without a failure the caller's string
    // stays as it was.
    if (error && finished.count())
        *error = finished.first().at(1).toString();
    // False stands for no update, for a failure and for a time-out alike. Callers tell them apart
    // by the error text or the state.
    return checked.count() && checked.first().at(0).toBool();
}

// Checks for the camera that is plugged in, as the burner reads it.
bool checkConnectedCamera(IFirmwareUpgrader &u)
{
    // Reading the attached camera, instead of using deviceInfo(), gives the upgrader the same
    // values that a later reading of this camera returns.
    OtaDeviceInfo info;
    if (!IUsbBurnerWin::instance()->getDeviceInfo(info))
        return false;
    u.setDeviceInfo(info);
    return check(u);
}

// Starts the upgrade and waits for its end: the message it ends with.
QString upgradeText(IFirmwareUpgrader &u, int timeoutMs = 20000)
{
    QSignalSpy finished(&u, &IFirmwareUpgrader::upgradeFinished);
    u.startUpgrade();
    // The end may already have come inside startUpgrade(). wait() waits for a further signal, so
    // it must be skipped then or it would sit out the whole time.
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return "<no end>";
    return finished.first().at(1).toString();
}

} // namespace

// Each case makes its own upgraders and, where it needs one, its own server. The virtual cameras
// and the burner instance are shared by the whole process, which is why init() and cleanup() run
// around each case and each data row.
class TestFirmwareUpgrader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void matching_data();
    void matching();
    void offers_data();
    void offers();
    void versionFileProblems_data();
    void versionFileProblems();
    void wholeRoad();
    void wrongMd5DeletesTheFile();
    void httpTexts_data();
    void httpTexts();
    void stallTimesOutAndIsFetchedAgain();
    void failuresShareThreeRetries();
    void stateRules();
    void serverTextIsNoPath();
    void swappedCameraGetsNothing();
    void unpluggedCameraIsOneMessage();
    void reservedHostIsNotLookedUp();
    void cancelIgnoresTheLateReply();
};

void TestFirmwareUpgrader::init()
{
    // A camera left by the previous case would otherwise be found by the burner in this one.
    kvcap::detachAllDevices();
}

void TestFirmwareUpgrader::cleanup()
{
    // A burn can outlast the case that started it. Waiting here keeps the next init() from
    // detaching the camera in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(!IUsbBurnerWin::instance()->isBurning(), 20000);
    // A check that fails in wholeRoad() returns before that case removes its probe, so it is
    // removed here as well.
    kvcap::setExtensionUnitTagProbe(nullptr);
}

void TestFirmwareUpgrader::matching_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("latest"); // of the entry matched; empty: none
    // The prefix and the digits may be in either case, but the next row shows that the prefix
    // itself is required: "1a2b" does not match "0x1a2b".
    QTest::newRow("vid in capitals") << versionJson({entry("V101", "00", "0X1A2B")}) << "V101";
    QTest::newRow("vid without 0x") << versionJson({entry("V101", "00", "1a2b")}) << "";
    QTest::newRow("name and hardware in other case")
        << versionJson({entry("V102", "00", "0x1a2b", "DESKCAM-2", "v2.0")}) << "V102";
    QTest::newRow("other hardware") << versionJson({entry("V101", "00", "0x1a2b", "deskcam-2", "v3.0")})
                                    << "";
    // The string in front is skipped, and the search ends at the first entry that fits: V103 is
    // taken although V200 follows.
    QTest::newRow("first match wins")
        << versionJson({"not an entry", entry("V103"), entry("V200")}) << "V103";
}

void TestFirmwareUpgrader::matching()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, latest);
    HttpTestServer server;
    server.start();
    server.setFile("/fw/version.json", json);
    IFirmwareUpgrader u;
    u.setBaseUrl(server.baseUrl("/fw"));
    u.setDeviceInfo(deviceInfo());
    // check() has spies of its own that vanish when it returns. This one keeps the firmware
    // details carried by the signal.
    QSignalSpy checked(&u, &IFirmwareUpgrader::updateChecked);
    QString error;
    check(u, &error);
    if (latest.isEmpty()) {
        // The message repeats the values of the device looked for, not those of the entries that
        // failed to match.
        QCOMPARE(error, QString("No matching device found: deskcam-2 VID=0x1a2b, PID=0x3c4d, HW=v2.0"));
        QCOMPARE(u.state(), IFirmwareUpgrader::Error);
        return;
    }
    QCOMPARE(checked.count(), 1);
    const auto info = checked.first().at(1).value<OtaFirmwareInfo>();
    QCOMPARE(info.latestVersion, latest);
    QCOMPARE(info.releaseNotes, QString("Sharper\nFaster"));
    QCOMPARE(info.fileSize, qint64(1234));
    // The version list is asked for with no-cache, so that a cache on the way does not answer with
    // an outdated one.
    QVERIFY(server.requests().first().headers.value("cache-control") == "no-cache");
}

// clang-format off
void TestFirmwareUpgrader::offers_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("offered");
    // Versions are compared as numbers after an optional v in either case: 106 is above 105, while
    // an equal or lower number is no offer.
    QTest::newRow("106 after v105") << "v105" << "106" << true;
    QTest::newRow("V106 after v105") << "v105" << "V106" << true;
    QTest::newRow("same") << "v105" << "105" << false;
    QTest::newRow("older") << "v105" << "104" << false;
    // "1a5" is no decimal number and counts as 0, so even version 1 is newer.
    QTest::newRow("hex letters count 0") << "v1a5" << "1" << true;
}
// clang-format on

void TestFirmwareUpgrader::offers()
{
    QFETCH(QString, device);
    QFETCH(QString, latest);
    QFETCH(bool, offered);
    HttpTestServer server;
    server.start();
    server.setFile("/fw/version.json", versionJson({entry(latest)}));
    IFirmwareUpgrader u;
    u.setBaseUrl(server.baseUrl("/fw"));
    u.setDeviceInfo(deviceInfo(device));
    QCOMPARE(check(u), offered);
    // Finding nothing newer is not an error: the state goes back to Idle, and only an offer leads
    // to Ready.
    QCOMPARE(u.state(), offered ? IFirmwareUpgrader::Ready : IFirmwareUpgrader::Idle);
}

void TestFirmwareUpgrader::versionFileProblems_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << QByteArray() << 200 << "Downloaded version.json is empty";
    // The expected text is only the beginning, since the parser's own message follows it. The
    // comparison in versionFileProblems() therefore uses startsWith().
    QTest::newRow("not JSON") << QByteArray("{\"devices\": [") << 200 << "JSON parsing failed: ";
    QTest::newRow("array root") << QByteArray("[]") << 200 << "version.json root is not an object";
    QTest::newRow("devices not an array")
        << QByteArray("{\"devices\": 3}") << 200 << "version.json missing 'devices' array";
    // The body is not empty, yet the status decides the message.
    QTest::newRow("missing file") << QByteArray("gone") << 404
                                  << "Firmware file not found on server (HTTP 404).";
}

void TestFirmwareUpgrader::versionFileProblems()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    HttpTestServer server;
    server.start();
    server.route("/fw/version.json").body = body;
    server.route("/fw/version.json").status = status;
    IFirmwareUpgrader u;
    u.setBaseUrl(server.baseUrl("/fw"));
    u.setDeviceInfo(deviceInfo());
    QString text;
    QVERIFY(!check(u, &text));
    QVERIFY2(text.startsWith(error), qPrintable(text));
    QCOMPARE(u.state(), IFirmwareUpgrader::Error);
}

void TestFirmwareUpgrader::wholeRoad()
{
    const std::wstring path = attachCamera(0x1A2B, xu::ChipC);
    // The image has to be built for the chip that was attached in the line before.
    Bucket bucket(true, xu::ChipC); // digest in capitals
    IFirmwareUpgrader u;
    bucket.point(u);
    QVERIFY(checkConnectedCamera(u));
    // The chip takes its time, so the 30 ms poll sees writing and checking.
    const std::thread::id gui = std::this_thread::get_id();
    // Only calls from threads other than this one are slowed. The event loop, which has to poll
    // the progress, keeps its pace.
    kvcap::setExtensionUnitTagProbe([gui] {
        if (std::this_thread::get_id() != gui)
            std::this_thread::sleep_for(std::chrono::microseconds(900));
        return 0;
    });
    QList<int> progress;
    QList<IFirmwareUpgrader::UpgradeState> stateAt;
    // The state is stored together with each value, because by the time the list is examined the
    // upgrader has long reached Completed.
    connect(&u, &IFirmwareUpgrader::progressChanged, this, [&](int p) {
        progress << p;
        stateAt << u.state();
    });
    QSignalSpy downloaded(&u, &IFirmwareUpgrader::downloadCompleted);
    QSignalSpy finished(&u, &IFirmwareUpgrader::upgradeFinished);
    u.startUpgrade();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(finished.first().at(1).toString(), QString("Firmware upgrade completed successfully!"));
    QCOMPARE(u.state(), IFirmwareUpgrader::Completed);
    QCOMPARE(downloaded.count(), 1);
    QVERIFY(!QFile::exists(downloaded.first().at(0).toString())); // removed after the burn
    // Download 0-50, writing 50-95, checking 95-100.
    bool wrote = false, verified = false;
    for (int i = 0; i < progress.size(); ++i) {
        // 50 ends the download and also begins the writing, so both ranges include it.
        if (stateAt[i] == IFirmwareUpgrader::Downloading)
            QVERIFY(progress[i] >= 0 && progress[i] <= 50);
        else
            QVERIFY(progress[i] >= 50 && progress[i] <= 100);
        // The limits are left out here: a bare 50 or 95 would not prove that the poll saw the
        // writing in progress. In the same way 100 does not count as checking.
        wrote |= progress[i] > 50 && progress[i] < 95;
        verified |= progress[i] >= 95 && progress[i] < 100;
    }
    QVERIFY(wrote);
    QVERIFY(verified);
    QCOMPARE(progress.last(), 100);
    kvcap::setExtensionUnitTagProbe(nullptr);
    OtaDeviceInfo info;
    QVERIFY(IUsbBurnerWin::instance()->getDeviceInfo(info));
    // Read back from the camera, which started with other firmware: version 0x0101 of the image
    // now shows as "v101".
    QCOMPARE(info.fwVersion, QString("v101"));
    Q_UNUSED(path);
}

void TestFirmwareUpgrader::wrongMd5DeletesTheFile()
{
    const std::wstring path = attachCamera();
    Bucket bucket;
    // Replaces the list made by Bucket. The image stays the same, so the download succeeds and its
    // digest cannot agree with this one.
    bucket.server.setFile("/fw/version.json",
                          versionJson({entry("V101", "0123456789abcdef0123456789abcdef")}));
    IFirmwareUpgrader u;
    bucket.point(u);
    u.setDeviceInfo(deviceInfo());
    QVERIFY(check(u));
    // Taken before the upgrade, so the comparison at the end shows that not a byte was written to
    // the chip.
    const uint64_t programmed = kvcap::flashChipProgrammedBytes(path);
    const QString text = upgradeText(u);
    QVERIFY2(text.startsWith("MD5 verification failed\nExpected: 0123456789abcdef0123456789abcdef\nActual: "),
             qPrintable(text));
    // The path stays set after the file is removed. Without this check an empty path would let the
    // next line pass for the wrong reason.
    QVERIFY(!u.firmwarePath().isEmpty());
    QVERIFY(!QFile::exists(u.firmwarePath()));
    QCOMPARE(kvcap::flashChipProgrammedBytes(path), programmed);
}

void TestFirmwareUpgrader::httpTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("404") << 404 << "Firmware file not found on server (HTTP 404).";
    QTest::newRow("403") << 403 << "Access denied to firmware file (HTTP 403).";
}

void TestFirmwareUpgrader::httpTexts()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    Bucket bucket;
    // Only the firmware file is affected. version.json still answers normally, so the check
    // succeeds and the failure falls in the download.
    bucket.server.route(kFirmwarePath).status = status;
    IFirmwareUpgrader u;
    bucket.point(u);
    u.setDeviceInfo(deviceInfo());
    QVERIFY(check(u));
    QCOMPARE(upgradeText(u), text);
    // An HTTP status is a definite answer and ends the upgrade at once, unlike the stalls and
    // broken transfers in the next two cases.
    QCOMPARE(bucket.server.count(kFirmwarePath), 1); // not retried
}

void TestFirmwareUpgrader::stallTimesOutAndIsFetchedAgain()
{
    Bucket bucket;
    bucket.server.route(kFirmwarePath).stall = true;
    IFirmwareUpgrader u;
    // In seconds. It keeps the four tries short.
    u.setTimeout(1);
    bucket.point(u);
    u.setDeviceInfo(deviceInfo());
    QVERIFY(check(u));
    // Four waits of one second and three pauses of two make about 10 seconds, well within the 30
    // allowed here.
    QCOMPARE(upgradeText(u, 30000), QString("Download firmware timeout (retried 3 times)"));
    QList<qint64> at;
    for (const auto &r : bucket.server.requests())
        if (r.target == kFirmwarePath)
            at << r.atMs;
    // The first try and three retries. Their starts should lie 3000 ms apart, and the lower limit
    // of 2700 leaves a tenth for early timers.
    QCOMPARE(at.size(), 4);
    // Each try: one second of waiting, then two before the next (timers
    // may fire a few per cent early).
    for (int i = 1; i < at.size(); ++i)
        QVERIFY2(at[i] - at[i - 1] >= 2700 && at[i] - at[i - 1] < 6000,
                 qPrintable(QString::number(at[i] - at[i - 1])));
    QCOMPARE(u.state(), IFirmwareUpgrader::Error);
}

void TestFirmwareUpgrader::failuresShareThreeRetries()
{
    Bucket bucket;
    // The retries are counted across the check and the download together: one is used up here,
    // which leaves two of the three for the firmware file.
    bucket.server.route("/fw/version.json").failFirst = 1;
    // More failures than there are tries, so the download cannot succeed and must use up what is
    // left.
    bucket.server.route(kFirmwarePath).failFirst = 10;
    IFirmwareUpgrader u;
    bucket.point(u);
    u.setDeviceInfo(deviceInfo());
    QVERIFY(check(u));
    QCOMPARE(bucket.server.count("/fw/version.json"), 2);
    const QString text = upgradeText(u, 30000);
    QVERIFY2(text.startsWith("Failed to download firmware: ") && text.endsWith(" (retried 3 times)"),
             qPrintable(text));
    // One retry went to version.json: the download had two more.
    QCOMPARE(bucket.server.count(kFirmwarePath), 3);
}

void TestFirmwareUpgrader::stateRules()
{
    IFirmwareUpgrader idle;
    idle.startUpgrade();
    QCOMPARE(idle.state(), IFirmwareUpgrader::Error);
    // A second object, because the first is now in Error and the message names the state in which
    // the call was made.
    IFirmwareUpgrader fresh;
    QSignalSpy finished(&fresh, &IFirmwareUpgrader::upgradeFinished);
    fresh.startUpgrade();
    // Read without running the event loop, so the refusal has to be sent from within
    // startUpgrade().
    QCOMPARE(finished.first().at(1).toString(), QString("Current state does not allow upgrade: Idle"));
    // The refused upgrade does not block a check: this call gets as far as looking at the device
    // info and fails there, which adds a second message to the spy.
    fresh.checkForUpdate(); // no device info
    QCOMPARE(finished.last().at(1).toString(),
             QString("Device info is invalid, please call setDeviceInfo() first"));
    // 42 is no state, and the name must still be a readable text.
    QCOMPARE(IFirmwareUpgrader::stateName(42), QString("Unknown"));

    Bucket bucket;
    // The delay keeps the first check unanswered while the second call is made.
    bucket.server.route("/fw/version.json").delayMs = 300;
    IFirmwareUpgrader u;
    bucket.point(u);
    u.setDeviceInfo(deviceInfo());
    QSignalSpy checked(&u, &IFirmwareUpgrader::updateChecked);
    u.checkForUpdate();
    u.checkForUpdate(); // while checking: ignored
    QVERIFY(checked.wait(10000));
    QCOMPARE(bucket.server.count("/fw/version.json"), 1);
}

void TestFirmwareUpgrader::serverTextIsNoPath()
{
    Bucket bucket;
    // The number at the front is above the device's v100, so the entry is offered. The slashes and
    // dots only matter once a file name is made from the version.
    bucket.server.setFile("/fw/version.json", versionJson({entry("V200.1/../../../tmp/x")}));
    IFirmwareUpgrader u;
    bucket.point(u);
    u.setDeviceInfo(deviceInfo());
    QVERIFY(check(u));
    QVERIFY(upgradeText(u).startsWith("Cannot save file: "));
    // The one request is the one for version.json: saving failed before the firmware was asked
    // for.
    QCOMPARE(bucket.server.requests().size(), 1); // nothing fetched
}

void TestFirmwareUpgrader::swappedCameraGetsNothing()
{
    attachCamera();
    Bucket bucket;
    IFirmwareUpgrader u;
    bucket.point(u);
    QVERIFY(checkConnectedCamera(u));
    // Another camera model is plugged in before the burn starts.
    kvcap::detachAllDevices();
    const std::wstring other = attachCamera(0x2222);
    // The message names 0x2222, not the id given to setDeviceInfo(): the camera is read again
    // after startUpgrade() and has to match the list anew.
    QCOMPARE(upgradeText(u), QString("No matching device found: deskcam-2 VID=0x2222, PID=0x3c4d, HW=v2.0"));
    QCOMPARE(kvcap::flashChipProgrammedBytes(other), uint64_t(0));
    QVERIFY(!QFile::exists(u.firmwarePath()));
}

void TestFirmwareUpgrader::unpluggedCameraIsOneMessage()
{
    attachCamera();
    Bucket bucket;
    IFirmwareUpgrader u;
    bucket.point(u);
    QVERIFY(checkConnectedCamera(u));
    // Unplugged after the check: the burner cannot start, and says why once.
    kvcap::detachAllDevices();
    QSignalSpy finished(&u, &IFirmwareUpgrader::upgradeFinished);
    u.startUpgrade();
    // Waits for the state instead of the first signal, so that the count in the next line covers
    // the whole way to the end.
    QTRY_COMPARE_WITH_TIMEOUT(u.state(), IFirmwareUpgrader::Error, 20000);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(1).toString(), QString("Can't find device"));
}

void TestFirmwareUpgrader::reservedHostIsNotLookedUp()
{
    // The built-in address: no name lookup, no retries, one message at once.
    IFirmwareUpgrader u;
    u.setDeviceInfo(deviceInfo());
    QSignalSpy finished(&u, &IFirmwareUpgrader::upgradeFinished);
    // setBaseUrl() is not called, so the built-in address is used. The checks follow with no event
    // loop in between, so the failure has to be reported during this call.
    u.checkForUpdate();
    QCOMPARE(u.state(), IFirmwareUpgrader::Error);
    QCOMPARE(finished.count(), 1);
    QVERIFY2(finished.first().at(1).toString().startsWith("Failed to download version.json: Host "),
             qPrintable(finished.first().at(1).toString()));
    // The top-level name .invalid is reserved and never resolves, so the outcome does not depend
    // on the network.
    QVERIFY(finished.first().at(1).toString().endsWith(".invalid not found"));
}

void TestFirmwareUpgrader::cancelIgnoresTheLateReply()
{
    Bucket bucket;
    bucket.server.route(kFirmwarePath).delayMs = 400;
    IFirmwareUpgrader u;
    bucket.point(u);
    u.setDeviceInfo(deviceInfo());
    QVERIFY(check(u));
    QSignalSpy cancelled(&u, &IFirmwareUpgrader::upgradeCancelled);
    QSignalSpy finished(&u, &IFirmwareUpgrader::upgradeFinished);
    u.startUpgrade();
    // Waits until the request has reached the server. The cancel then falls into the 400 ms during
    // which the reply is held back.
    QTRY_COMPARE(bucket.server.count(kFirmwarePath), 1);
    u.cancelUpgrade();
    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(u.state(), IFirmwareUpgrader::Cancelled);
    // One second outlasts the held-back reply, so it has had its chance to arrive, and it must
    // neither send a final message nor move the state.
    QVERIFY(!finished.wait(1000));
    QCOMPARE(u.state(), IFirmwareUpgrader::Cancelled);
}

// Sets up a QCoreApplication, which provides the event loop that the network, the timers and the
// waiting macros need, without a display.
QTEST_GUILESS_MAIN(TestFirmwareUpgrader)
#include "tst_firmwareupgrader.moc"

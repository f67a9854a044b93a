// The update coordinator in the main window, against a local stand-in of
// both buckets and the virtual camera: the weekly check, skipped versions,
// the update dialogs and their cancel rules, and the whole firmware road
// from the check to a burned camera. Screenshots of the dialogs go to the
// folder printed at the start.
#include "capture/kvcapturehooks.h"
#include "capture/kvextensionunit.h"
#include "firmwareimages.h"
#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "ota/ifirmwareupgrader.h"
#include "ota/ionlineprogressframe.h"
#include "ota/iota.h"
#include "ota/isoftwareupgrader.h"
#include "ota/iupdateconfirmframe.h"
#include "httptestserver.h"
#include "service/iconfigureservice.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itexticonbutton.h"
#include "widgets/itimemsgbox.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <thread>

using kvtest::HttpTestServer;
namespace xu = kvcap::xu;

namespace {

const char kKeyId[] = "KVTS0123456789abcdefghij";
const char kSecret[] = "TestSecret0123456789abcdefghij";
// The path repeats the fields of entry() in lower case and without 0x: deskcam-2, v2.0, 1a2b,
// 3c4d, and v230 for the "V230" that wholeFirmwareRoad offers. A change in one needs the same
// change in the other.
const char kFirmwarePath[] = "/fw/deskcam-2_1a2b_3c4d/deskcam-2_v2.0_1a2b_3c4d_v230.bin";

// Holds every message since the last clearLog(). Messages arrive from several threads, so each
// access takes g_logLock.
QStringList g_log;
QMutex g_logLock;
QtMessageHandler g_previous = nullptr;

// Appends under the lock, but releases it before calling the handler installed earlier, so no
// foreign code runs while the lock is held. Forwarding keeps messages flowing to their usual
// output.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    {
        QMutexLocker lock(&g_logLock);
        g_log << msg;
    }
    if (g_previous)
        g_previous(type, context, msg);
}

// Device threads log while the test clears: under the lock too.
void clearLog()
{
    QMutexLocker lock(&g_logLock);
    g_log.clear();
}

// Compares the start of the line only, so the caller passes the tag as well, as in "[IOTA]
// Firmware version skipped by user:", and whatever follows is ignored. Call clearLog() first when
// an older line could match.
bool logged(const QString &start)
{
    QMutexLocker lock(&g_logLock);
    for (const QString &line : g_log)
        if (line.startsWith(start))
            return true;
    return false;
}

// The configuration file, opened afresh each time as the program does.
QString configValue(const QString &key)
{
    // A key that is not there and an empty value both come back as an empty string.
    return QSettings(IConfigureService::configurePath(), QSettings::IniFormat).value(key).toString();
}

void setConfig(const QString &key, const QString &value)
{
    // The object lives only for this call; its destructor writes pending changes out, so the next
    // reader of the file finds the value.
    QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
    s.setValue(key, value);
}

void removeConfig(const QString &key)
{
    QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
    s.remove(key);
}

int configKeyCount(const QString &part)
{
    // allKeys() gives names with their group, and filter() matches a part anywhere in them:
    // "SkipSoft" finds "OTA/SkipSoft_kestavon_scanner_pro".
    return QSettings(IConfigureService::configurePath(), QSettings::IniFormat).allKeys().filter(part).size();
}

QString shotFolder()
{
    // The static initialiser runs once, so the folder is created and printed on the first call
    // only. It lies beside the KV_TEST_TMP folder, not inside it.
    static const QString folder = [] {
        const QString f =
            QDir(qEnvironmentVariable("KV_TEST_TMP") + "/..").absoluteFilePath("kv-shots-fwflash");
        QDir().mkpath(f);
        qInfo() << "screenshots in" << f;
        return f;
    }();
    return folder;
}

void shoot(QWidget *w, const QString &name)
{
    // grab() renders the widget itself, so other windows lying over it do not appear in the
    // picture.
    w->grab().save(shotFolder() + "/" + name + ".png");
}

// Runs `act` on the next visible modal dialog of type T, once. The watcher
// deletes itself when it has acted; a caller may drop it before.
template <class T>
QPointer<QTimer> whenModal(std::function<void(T *)> act)
{
    // A modal dialog blocks its caller in a nested event loop, so the answer has to come from a
    // timer that runs inside that loop. Start the watcher before the call that opens the dialog.
    // The returned QPointer turns null once the timer is gone, so deleting through it later does
    // no harm.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Dialogs of another type are passed over, so watchers for different types can wait side
        // by side, as in wholeFirmwareRoad.
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before acting, because act may itself run an event loop, and another tick would
        // then act on the same dialog twice. Deletion is deferred because this code runs from the
        // timer's own signal.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
    return timer;
}

// Gives the first tool button with this id, or null if there is none. Callers click the result
// unchecked, so the id must exist in the dialog.
template <class T>
IIToolButton *button(T *dialog, const QString &id)
{
    for (IIToolButton *b : dialog->template findChildren<IIToolButton *>())
        if (b->id().toString() == id)
            return b;
    return nullptr;
}

void clickCloseIcon(ICustomWidget *dialog)
{
    // The icon is reached by its position in the dialog rather than as a child button, hence a
    // real press and release at the centre of its rectangle.
    const QPoint at = dialog->closeIconRect().center().toPoint();
    QTest::mousePress(dialog, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(dialog, Qt::LeftButton, Qt::NoModifier, at);
}

QString labelText(QWidget *dialog)
{
    // Collects the text of every label below the dialog, one after another, so tests look for
    // parts of it with contains() and need not know which label holds them.
    QStringList texts;
    for (QLabel *l : dialog->findChildren<QLabel *>())
        texts << l->text();
    return texts.join("\n");
}

// The answer a user gives to the update question.
struct Answer
{
    // Without other values the answer is a plain no that skips nothing.
    enum How { Yes, No, CloseIcon } how = No;
    bool skip = false;
};

// Answers the next update question; its texts go to *seen.
QPointer<QTimer> answerUpdate(Answer answer, QString *seen = nullptr, const QString &shot = QString())
{
    // The order matters: texts first, then the skip choice, then the picture, which so shows that
    // choice, and the answer last because it closes the dialog. seen is kept as a bare pointer, so
    // the string must outlive the watcher.
    return whenModal<IUpdateConfirmFrame>([answer, seen, shot](IUpdateConfirmFrame *d) {
        if (seen)
            *seen = labelText(d);
        if (answer.skip)
            d->findChild<ITextIconButton *>()->click();
        if (!shot.isEmpty()) {
            shoot(d, shot);
            // The whole screen, once the question is on it (and before any
            // download or burn, which a slow grab could hold up).
            if (shot == "confirm-firmware-update" && QTest::qWaitForWindowExposed(d))
                QApplication::primaryScreen()->grabWindow(0).save(shotFolder() + "/screen-" + shot + ".png");
        }
        if (answer.how == Answer::Yes)
            button(d, "yes")->click();
        else if (answer.how == Answer::No)
            button(d, "no")->click();
        else
            clickCloseIcon(d);
    });
}

void answerMessage(QString *text, const QString &shot = QString())
{
    // Answers one box only; use EveryMessage where a second box has to be noticed. The text is
    // read before the click closes the box, so a caller waiting for a non-empty text may go on
    // slightly before the box is gone.
    whenModal<IMsgBox>([text, shot](IMsgBox *box) {
        if (text)
            *text = labelText(box);
        if (!shot.isEmpty())
            shoot(box, shot);
        button(box, "Ok")->click();
    });
}

// Answers every message box with "Ok" while it lives, keeping their texts.
struct EveryMessage
{
    // One text per box answered, so the size tells how many messages a user would have had to
    // close.
    QStringList texts;
    QTimer timer;
    EveryMessage()
    {
        timer.setInterval(20);
        // Unlike whenModal() this timer keeps running after a box. The lambda holds this, which is
        // sound because the timer is a member and ends together with the object.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<IMsgBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << labelText(box);
            button(box, "Ok")->click();
        });
        timer.start();
    }
};

// One device for the firmware version.json, matching the virtual camera with ids 0x1A2B and
// 0x3C4D. The default MD5 "00" suits only entries whose download is declined. The release notes
// carry a backslash and an n as two characters; firmwareSkipped expects a real line break for them
// in the dialog.
QJsonObject entry(const QString &latest, const QString &md5 = "00", bool force = false)
{
    return QJsonObject{{"device_name", "DeskCam-2"},
                       {"hw_version", "V2.0"},
                       {"vid", "0x1A2B"},
                       {"pid", "0x3C4D"},
                       {"hwDescription", ""},
                       {"latest_version", latest},
                       {"file_md5", md5},
                       {"file_size", 0},
                       {"force_update", force},
                       {"release_notes", "Sharper pictures\\nFaster start"}};
}

} // namespace

// The tests share one store, one main window and the single IOTA instance, and run in the order
// declared here. The first one uses up the weekly check that the new window starts by itself, and
// softwareSkipKeepsOneValue has to leave the software version file as the later tests need it.
// Think of these ties before moving or adding a test.
class TestIOTA : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void weeklyCheckWithoutCameraGoesOnToSoftware();
    void weeklyDue_data();
    void weeklyDue();
    void accelerateEndpoints_data();
    void accelerateEndpoints();
    void firmwareSkipped_data();
    void firmwareSkipped();
    void softwareSkipKeepsOneValue();
    void upToDateShownOnlyWhenAsked();
    void confirmDialog_data();
    void confirmDialog();
    void progressDialogCancelRules_data();
    void progressDialogCancelRules();
    void progressIgnoresTheOtherMode();
    void oneCheckAtATime();
    void oneFailureOneMessage_data();
    void oneFailureOneMessage();
    void wholeFirmwareRoad();

private:
    void setFirmwareEntries(const QJsonArray &devices);

    HttpTestServer m_store;
    // Stays null if initTestCase() stops at an earlier check; cleanupTestCase() may delete it all
    // the same.
    MainFrame *m_frame = nullptr;
    // The name attachDevice() returned for the camera, kept to look into its flash after the burn.
    std::wstring m_camera;
};

void TestIOTA::initTestCase()
{
    // Installed first, so that everything logged from the window's start onwards is kept for
    // weeklyCheckWithoutCameraGoesOnToSoftware.
    g_previous = qInstallMessageHandler(captureLog);
    // The program computes its scale factors before any window.
    IApplication::computeScaleFactors(QGuiApplication::primaryScreen()->geometry(), g_scaleX, g_scale,
                                      g_scaleY);
    m_store.start();
    m_store.setBucket("/sw/", "kestavon-software", kKeyId, kSecret);
    // This version must not be newer than the program's own, since several tests expect the answer
    // "up to date" for it.
    m_store.setFile("/sw/version.json", R"({"software": [{"app_id": "kestavon_scanner_pro",
        "latest_version": "V2.1.87391"}]})");
    // Plain and accelerated addresses both lead to the store, so the locale of the test machine
    // does not matter.
    for (const char *key : {"FirmwareUrl", "FirmwareAccelerateUrl"})
        setConfig(QString("OTA/") + key, m_store.baseUrl("/fw/"));
    for (const char *key : {"SoftwareUrl", "SoftwareAccelerateUrl"})
        setConfig(QString("OTA/") + key, m_store.baseUrl("/sw/"));
    setConfig("OTA/AccessKeyId", kKeyId);
    setConfig("OTA/AccessKeySecret", kSecret);
    // The test runner stores a last check far ahead for every test program
    // and for the program a test may start, so that no other test checks.
    const QString program = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            "/kestavon-scanner/ini/application.ini";
    // A check on the precondition: with a date that is due in either file, the weekly check could
    // also run where it is not wanted.
    for (const QString &ini : {IConfigureService::configurePath(), program})
        QVERIFY2(!IOTA::autoCheckDue(
                     QSettings(ini, QSettings::IniFormat).value("OTA/LastAutoCheckTime").toString(),
                     QDateTime::currentDateTime()),
                 qPrintable(ini));
    // Without it the weekly check is due.
    removeConfig("OTA/LastAutoCheckTime");
    // Cameras go before the window is made, because the weekly check must find none.
    kvcap::detachAllDevices();
    // The window starts the weekly check on its own, so the addresses and keys above have to be
    // stored by now.
    m_frame = new MainFrame(nullptr);
    m_frame->resize(1200, 750);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // Called for its side effect: the folder is created and its path printed at the start.
    shotFolder();
}

void TestIOTA::cleanupTestCase()
{
    // The window goes first, so whatever it logs while closing still passes through captureLog.
    delete m_frame;
    qInstallMessageHandler(g_previous);
}

void TestIOTA::init()
{
    // Runs before each test and each data row. A dialog left open by the one before would be
    // answered by the wrong watcher, so it is reported here.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestIOTA::weeklyCheckWithoutCameraGoesOnToSoftware()
{
    // Three seconds after the window: no camera, so on silently to the
    // software check, which finds nothing new and shows nothing.
    QTRY_VERIFY_WITH_TIMEOUT(m_store.count("/sw/version.json") == 1, 15000);
    QVERIFY(logged("[OTA] Weekly auto check triggered."));
    QVERIFY(logged("Firmware Upgrade Failed: no device detected"));
    // The key was removed in initTestCase(), so a valid time less than a minute old can only have
    // been written by this check.
    const QDateTime stored = QDateTime::fromString(configValue("OTA/LastAutoCheckTime"), Qt::ISODate);
    QVERIFY(stored.isValid() && qAbs(stored.secsTo(QDateTime::currentDateTime())) < 60);
    // That nothing appears cannot be waited for, so a wrongly opened dialog gets 300 ms to show
    // itself.
    QTest::qWait(300);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_store.count("/sw/?"), 0);
    // The next test that checks needs this one finished, as a check asked for while another runs
    // is refused.
    QTRY_VERIFY_WITH_TIMEOUT(!IOTA::instance()->isChecking(), 10000);
}

void TestIOTA::weeklyDue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("due");
    const QDateTime now(QDate(2024, 5, 8), QTime(9, 30));
    QTest::newRow("missing") << QString() << true;
    QTest::newRow("unparsable") << "last Tuesday" << true;
    // 604800 seconds are 7 * 86400, exactly a week. The limit itself counts as due, and one second
    // less, 604799, does not.
    QTest::newRow("a week ago") << now.addSecs(-604800).toString(Qt::ISODate) << true;
    QTest::newRow("a second short of a week") << now.addSecs(-604799).toString(Qt::ISODate) << false;
    // A time still to come is not due. initTestCase() relies on this when it looks at the stored
    // date far ahead.
    QTest::newRow("in the future") << now.addDays(30).toString(Qt::ISODate) << false;
}

void TestIOTA::weeklyDue()
{
    QFETCH(QString, stored);
    QFETCH(bool, due);
    // The moment must be the same as now in weeklyDue_data(), as the rows are reckoned from it.
    QCOMPARE(IOTA::autoCheckDue(stored, QDateTime(QDate(2024, 5, 8), QTime(9, 30))), due);
}

void TestIOTA::accelerateEndpoints_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("accelerate");
    QTest::newRow("zh_CN") << "zh_CN" << true;
    // Upper case and another territory, so neither the letter case nor CN may decide.
    QTest::newRow("ZH_TW") << "ZH_TW" << true;
    QTest::newRow("en_US") << "en_US" << false;
    QTest::newRow("de_DE") << "de_DE" << false;
}

void TestIOTA::accelerateEndpoints()
{
    QFETCH(QString, locale);
    QFETCH(bool, accelerate);
    QCOMPARE(IOTA::usesAccelerateEndpoints(locale), accelerate);
}

void TestIOTA::setFirmwareEntries(const QJsonArray &devices)
{
    m_store.setFile("/fw/version.json", QJsonDocument(QJsonObject{{"devices", devices}}).toJson());
}

// clang-format off
void TestIOTA::firmwareSkipped_data()
{
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("asked");
    QTest::newRow("skipped version") << "V150" << "V150" << false << false;
    // A forced update is offered although the stored version equals the latest.
    QTest::newRow("skipped but forced") << "V150" << "V150" << true << true;
    // The stored value covers exactly one version: V150 does not hold back V151.
    QTest::newRow("a newer one than skipped") << "V150" << "V151" << false << true;
    QTest::newRow("nothing skipped") << "" << "V150" << false << true;
}
// clang-format on

void TestIOTA::firmwareSkipped()
{
    QFETCH(QString, skipped);
    QFETCH(QString, latest);
    QFETCH(bool, force);
    QFETCH(bool, asked);
    // Rows follow each other in one process, so the camera of the row before has to go, or there
    // would be two.
    kvcap::detachAllDevices();
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x1A2B, 0x3C4D, L"Desk Camera");
    c.flashChip.present = true;
    c.flashChip.chip = xu::ChipD;
    // The project name equals device_name in entry(), and the ids of the camera equal its vid and
    // pid.
    c.flashChip.project = "DeskCam-2";
    kvcap::attachDevice(c);
    setFirmwareEntries({entry(latest, "00", force)});
    // The key is made of the device name and the hardware version in the spelling of the version
    // file, V2.0, while the dialog shows the camera's own as v2.0.
    setConfig("OTA/SkipFw_DeskCam-2_V2.0", skipped);
    QString seen;
    // Declined without "Skip version": nothing is stored.
    QPointer<QTimer> watcher = answerUpdate({Answer::No, false}, &seen);
    clearLog();
    // The store counts requests over all tests, so only the difference from here says anything.
    const int before = m_store.count("/fw/version.json");
    // Passing true stands for a check nobody asked for; upToDateShownOnlyWhenAsked shows how false
    // differs.
    IOTA::instance()->checkFirmwareUpdate(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_store.count("/fw/version.json"), before + 1, 10000);
    if (asked) {
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
        QVERIFY2(seen.contains("New version " + latest + " detected. Do you want to upgrade?"),
                 qPrintable(seen));
        QVERIFY(seen.contains("Device Name:      DeskCam-2\nHardware Version: v2.0  ->  V2.0\n"
                              "Firmware Version: v100  ->  " +
                              latest));
        QVERIFY(seen.contains("Release Notes:\nSharper pictures\nFaster start"));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(logged("[IOTA] Firmware version skipped by user:"), 10000);
        QVERIFY(seen.isEmpty());
        // No dialog came, so the watcher still waits. Left alive, it would answer the question of
        // a later test and write into seen after this function has ended.
        delete watcher.data();
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Holds for the row with V151 as well: after a plain no the stored value is still V150.
    QCOMPARE(configValue("OTA/SkipFw_DeskCam-2_V2.0"), skipped);
}

void TestIOTA::softwareSkipKeepsOneValue()
{
    m_store.setFile("/sw/version.json", R"({"software": [{"app_id": "kestavon_scanner_pro",
        "latest_version": "V2.1.87400", "release_notes": "More"}]})");
    m_store.setFile("/sw/kestavon_scanner_pro/a.bin", "data");
    removeConfig("OTA/SkipSoft_kestavon_scanner_pro");
    QString seen;
    // Closing by the icon declines the update, yet the chosen skip must still be stored.
    answerUpdate({Answer::CloseIcon, true}, &seen);
    IOTA::instance()->checkSoftwareUpdate(true);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
    // seen is filled before the dialog is answered, so the value may reach the file a little
    // later; hence the repeated comparison.
    QTRY_COMPARE(configValue("OTA/SkipSoft_kestavon_scanner_pro"), QString("V2.1.87400"));
    // The same version again: not asked.
    clearLog();
    IOTA::instance()->checkSoftwareUpdate(true);
    QTRY_VERIFY_WITH_TIMEOUT(logged("[IOTA] Software version skipped by user:"), 10000);
    // A newer one is asked, and skipping it overwrites the single value.
    m_store.setFile("/sw/version.json", R"({"software": [{"app_id": "kestavon_scanner_pro",
        "latest_version": "V2.1.87401"}]})");
    seen.clear();
    answerUpdate({Answer::No, true}, &seen);
    IOTA::instance()->checkSoftwareUpdate(false);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
    QTRY_COMPARE(configValue("OTA/SkipSoft_kestavon_scanner_pro"), QString("V2.1.87401"));
    // The key names the program but no version, so skipping V2.1.87400 and then V2.1.87401 leaves
    // one key.
    QCOMPARE(configKeyCount("SkipSoft"), 1);
    // Puts back the version that counts as up to date; upToDateShownOnlyWhenAsked, oneCheckAtATime
    // and others after it depend on that.
    m_store.setFile("/sw/version.json", R"({"software": [{"app_id": "kestavon_scanner_pro",
        "latest_version": "V2.1.87391"}]})");
}

void TestIOTA::upToDateShownOnlyWhenAsked()
{
    QString text;
    // The box blocks while it is open, so its watcher has to be waiting before the check starts.
    answerMessage(&text, "uptodate-message");
    IOTA::instance()->checkSoftwareUpdate(false);
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 10000);
    QVERIFY(text.contains("Your software is already up to date."));
    text.clear();
    const int before = m_store.count("/sw/version.json");
    IOTA::instance()->checkSoftwareUpdate(true);
    // The request shows that the check really ran; only then does the absence of a box mean
    // anything.
    QTRY_COMPARE_WITH_TIMEOUT(m_store.count("/sw/version.json"), before + 1, 10000);
    QTest::qWait(300);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestIOTA::confirmDialog_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("yes") << int(Answer::Yes) << false << true;
    QTest::newRow("no") << int(Answer::No) << false << false;
    QTest::newRow("no, skip") << int(Answer::No) << true << false;
    QTest::newRow("close icon counts as no, skip kept") << int(Answer::CloseIcon) << true << false;
}

void TestIOTA::confirmDialog()
{
    QFETCH(int, how);
    QFETCH(bool, skip);
    QFETCH(bool, accepted);
    QString seen;
    answerUpdate({Answer::How(how), skip}, &seen,
                 QString("confirm-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    // Starts as the opposite of the expected value, so confirm() has to write it in every row;
    // leaving it alone would fail the comparison below.
    bool skipped = !skip;
    // Returns only when the watcher set above has answered the dialog from within its event loop.
    QCOMPARE(IUpdateConfirmFrame::confirm("V2.2.0", "Better scans\nFewer clicks", &skipped, m_frame),
             accepted);
    QCOMPARE(skipped, skip);
    QVERIFY(seen.contains("New version V2.2.0 detected. Do you want to upgrade?"));
    QVERIFY(seen.contains("Better scans\nFewer clicks"));
}

void TestIOTA::progressDialogCancelRules_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("byCloseIcon");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("toast");
    // Mode 0 is the firmware, 1 the software. Up to 49 percent the firmware is only being
    // downloaded and may be cancelled; from 50 on the burn has begun and the request is refused
    // with a toast.
    QTest::newRow("firmware at 49") << 0 << 49 << false << true << false;
    QTest::newRow("firmware at 50") << 0 << 50 << false << false << true;
    // At 96 the icon is live but the burn goes on, so the click gets the same refusal as the
    // button. In the row at 20 the icon does not react at all, so there is no toast either.
    QTest::newRow("firmware checking at 96, close icon") << 0 << 96 << true << false << true;
    // The close icon is live only while the burn is checked.
    QTest::newRow("firmware at 20, close icon off") << 0 << 20 << true << false << false;
    // A software download can be cancelled at any stage tried here, by the button as well as by
    // the icon.
    QTest::newRow("software at 99") << 1 << 99 << false << true << false;
    QTest::newRow("software at 40, close icon") << 1 << 40 << true << true << false;
}

void TestIOTA::progressDialogCancelRules()
{
    QFETCH(int, mode);
    QFETCH(int, percent);
    QFETCH(bool, byCloseIcon);
    QFETCH(bool, cancelled);
    QFETCH(bool, toast);
    IOTA *ota = IOTA::instance();
    IOnlineProgressFrame *frame = ota->progressFrame();
    QVERIFY(frame);
    QSignalSpy firmwareCancelled(ota->firmwareUpgrader(), &IFirmwareUpgrader::upgradeCancelled);
    QSignalSpy softwareStates(ota->softwareUpgrader(), &ISoftwareUpgrader::stateChanged);
    bool stillOpen = false;
    QString toastText;
    // Queued beforehand because showProgress(true, mode) below blocks until the dialog closes. For
    // the same reason the references to local variables stay valid while this runs.
    QTimer::singleShot(0, frame, [&] {
        // The progress is made up by emitting the coordinator's own signals, with no transfer
        // behind them. The firmware flag follows the percentage: 96 gives true, 49 gives false.
        if (mode == 0)
            emit ota->firmwareProgressChanged(percent, percent >= 95);
        else
            emit ota->softwareProgressChanged(percent);
        // The row tag becomes the file name: "firmware at 20, close icon off" gives
        // progress-firmware-at-20-close-icon-off.png.
        shoot(frame, QString("progress-%1").arg(QTest::currentDataTag()).replace(' ', '-').remove(','));
        // Overwrites the text of an earlier toast, off the screen, so that the refusal found below
        // can only come from this click.
        ITimeMsgBox::instance()->showMessage("-", 1, -1000, -1000);
        if (byCloseIcon)
            clickCloseIcon(frame);
        else
            button(frame, "cancel")->click();
        stillOpen = frame->isVisible();
        toastText = ITimeMsgBox::instance()->text();
        ITimeMsgBox::instance()->hide();
        // After a refused cancel the dialog is still up; unless it is closed here, the blocking
        // call below would not return.
        if (stillOpen)
            frame->showProgress(false, mode);
    });
    frame->showProgress(true, mode);
    QCOMPARE(stillOpen, !cancelled);
    QCOMPARE(toastText == "Firmware upgrade is in progress and cannot be canceled.", toast);
    // The firmware upgrader reports one cancellation when it was allowed, and none when it was
    // refused or when the dialog belonged to the software.
    QCOMPARE(firmwareCancelled.count(), mode == 0 && cancelled ? 1 : 0);
    if (mode == 1)
        QCOMPARE(ota->softwareUpgrader()->state(), ISoftwareUpgrader::Cancelled);
}

void TestIOTA::progressIgnoresTheOtherMode()
{
    IOTA *ota = IOTA::instance();
    IOnlineProgressFrame *frame = ota->progressFrame();
    for (int mode : {0, 1}) {
        // -1 is no possible progress, so a callback that did not run cannot pass.
        int shown = -1, afterOther = -1;
        QString title;
        QTimer::singleShot(0, frame, [&] {
            if (mode == 0) {
                emit ota->firmwareProgressChanged(30, false);
                shown = frame->value();
                // The foreign 80 must leave the 30 shown before untouched; the other branch tries
                // the same with the roles exchanged.
                emit ota->softwareProgressChanged(80);
            } else {
                emit ota->softwareProgressChanged(30);
                shown = frame->value();
                emit ota->firmwareProgressChanged(80, false);
            }
            afterOther = frame->value();
            title = labelText(frame);
            frame->showProgress(false, mode);
        });
        frame->showProgress(true, mode);
        QCOMPARE(shown, 30);
        QCOMPARE(afterOther, 30);
        QVERIFY(title.contains("Progress:  30%"));
        QVERIFY(title.contains(mode == 0
                                   ? "please do not power off, close the software, or unplug the device."
                                   : "please do not power off or close the software."));
    }
}

void TestIOTA::oneCheckAtATime()
{
    IOTA *ota = IOTA::instance();
    QVERIFY(!ota->isChecking());
    // The store takes its time with the version file.
    m_store.route("/sw/version.json").hold = true;
    const int before = m_store.count("/sw/version.json");
    // Earlier tests may have left the firmware upgrader in one state or another, so it is compared
    // with this value and not with a fixed one.
    const IFirmwareUpgrader::UpgradeState firmwareBefore = ota->firmwareUpgrader()->state();
    // Hidden first, so that a visible toast below must be the one of this check.
    ITimeMsgBox::instance()->hide();
    QSignalSpy checking(ota, &IOTA::checkingChanged);
    ota->checkSoftwareUpdate(false);
    // The check shows at once that it has started.
    QVERIFY(ota->isChecking());
    // No event loop has run since the call, so the signal must have come from within it.
    QCOMPARE(checking.count(), 1);
    QVERIFY(ITimeMsgBox::instance()->isVisible());
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("Checking for updates..."));
    shoot(ITimeMsgBox::instance(), "toast-checking-for-updates");
    QTRY_COMPARE_WITH_TIMEOUT(m_store.count("/sw/version.json"), before + 1, 10000);
    // The position of the held request in the store's list, needed for release(). It is the last
    // one at this moment: with 12 requests, number 11.
    const int held = m_store.requests().size() - 1;

    // Further asks start nothing while it runs.
    clearLog();
    ota->checkSoftwareUpdate(false);
    ota->checkFirmwareUpdate(false);
    QVERIFY(logged("[IOTA] An update check is already running"));
    QCOMPARE(ota->softwareUpgrader()->state(), ISoftwareUpgrader::Checking);
    QCOMPARE(ota->firmwareUpgrader()->state(), firmwareBefore);
    QVERIFY(!QApplication::activeModalWidget());

    // The answer ends it with one message.
    EveryMessage boxes;
    // Cleared before the release, so that later requests are answered at once again.
    m_store.route("/sw/version.json").hold = false;
    m_store.release(held);
    QTRY_VERIFY_WITH_TIMEOUT(!ota->isChecking(), 10000);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains("Your software is already up to date."));
    QCOMPARE(m_store.count("/sw/version.json"), before + 1);
    // One change for the start and one for the end; the refused asks must not have added any.
    QCOMPARE(checking.count(), 2);
}

// clang-format off
void TestIOTA::oneFailureOneMessage_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");   // its start
    QTest::newRow("version file missing") << "404" << "Network Error: ";
    QTest::newRow("store not reachable") << "closed" << "Network Error: Connection refused";
}
// clang-format on

void TestIOTA::oneFailureOneMessage()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    IOTA *ota = IOTA::instance();
    // Started only to get an address that was really free and then closed, which makes a refused
    // connection certain without guessing a port.
    HttpTestServer closed;
    if (failure == "404") {
        m_store.route("/sw/version.json").status = 404;
    } else {
        QVERIFY(closed.start());
        ota->softwareUpgrader()->setBaseUrl(closed.baseUrl("/sw/"));
        closed.close(); // nothing listens there any more
    }
    EveryMessage boxes;
    ota->checkSoftwareUpdate(false);
    QTRY_VERIFY_WITH_TIMEOUT(!ota->isChecking(), 15000);
    // The store and the address are put back before the comparisons, because a failing one leaves
    // the function at once and would pass the broken setup on to the next test.
    m_store.route("/sw/version.json").status = 200;
    ota->softwareUpgrader()->setBaseUrl(m_store.baseUrl("/sw/"));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(message), qPrintable(boxes.texts.first()));
    // An answer that failed must not also be handed to the parser, which would complain a second
    // time.
    QVERIFY(!boxes.texts.first().contains("Failed to parse version.json"));
}

void TestIOTA::wholeFirmwareRoad()
{
    kvcap::detachAllDevices();
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(0x1A2B, 0x3C4D, L"Desk Camera");
    c.flashChip.present = true;
    c.flashChip.chip = xu::ChipC;
    c.flashChip.project = "DeskCam-2";
    m_camera = kvcap::attachDevice(c);
    const std::vector<uint8_t> bytes = fwimg::rawImage(); // version 0x0230
    // QByteArray copies the bytes here, so the served file does not depend on the vector, which is
    // needed again for the comparison at the end.
    const QByteArray image(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    m_store.setFile(kFirmwarePath, image);
    // Here the MD5 has to be the real one, in hex, because the download is checked against it
    // before the burn.
    setFirmwareEntries({entry("V230", QCryptographicHash::hash(image, QCryptographicHash::Md5).toHex())});
    // A chip takes its time: the burn thread's requests, a little each.
    const std::thread::id gui = std::this_thread::get_id();
    // The GUI thread is left out of the delay, so the dialog keeps painting and the pictures below
    // can be taken in the middle of the burn.
    kvcap::setExtensionUnitTagProbe([gui] {
        if (std::this_thread::get_id() != gui)
            std::this_thread::sleep_for(std::chrono::microseconds(1500));
        return 0;
    });
    struct Step
    {
        int percent;
        bool verifying;
        IFirmwareUpgrader::UpgradeState state;
    };
    QList<Step> progress;
    // The state is read while the signal is handled, so that each percentage is stored with the
    // phase it belongs to.
    connect(IOTA::instance(), &IOTA::firmwareProgressChanged, this, [&](int p, bool verifying) {
        progress << Step{p, verifying, IOTA::instance()->firmwareUpgrader()->state()};
    });
    IOnlineProgressFrame *frame = IOTA::instance()->progressFrame();
    bool shotWriting = false, shotVerifying = false;
    // The flags allow one picture per phase. The ranges keep clear of the borders: between 60 and
    // 90 the burn is surely writing, and above 97 it is surely reading back.
    connect(IOTA::instance(), &IOTA::firmwareProgressChanged, frame, [&](int p, bool) {
        if (!shotWriting && p > 60 && p < 90) {
            shotWriting = true;
            shoot(frame, "progress-firmware-writing");
        }
        if (!shotVerifying && p > 97) {
            shotVerifying = true;
            shoot(frame, "progress-firmware-verifying");
        }
    });
    QString question, result;
    // The watchers wait for different dialog types and are all set before the check, so each acts
    // when its dialog comes up: question, progress, result.
    answerUpdate({Answer::Yes, false}, &question, "confirm-firmware-update");
    whenModal<IOnlineProgressFrame>([](IOnlineProgressFrame *f) { shoot(f, "progress-firmware-start"); });
    answerMessage(&result, "firmware-upgrade-successful");
    IOTA::instance()->checkFirmwareUpdate(false);
    QTRY_VERIFY_WITH_TIMEOUT(!result.isEmpty(), 60000);
    // The connected lambdas refer to local variables, so both connections must end before this
    // function does.
    disconnect(IOTA::instance(), &IOTA::firmwareProgressChanged, this, nullptr);
    disconnect(IOTA::instance(), &IOTA::firmwareProgressChanged, frame, nullptr);
    kvcap::setExtensionUnitTagProbe(nullptr);
    QVERIFY(question.contains("Firmware Version: v100  ->  V230"));
    QVERIFY2(result.contains("Firmware upgrade successful! The device is now rebooting."),
             qPrintable(result));
    QCOMPARE(IOTA::instance()->firmwareUpgrader()->state(), IFirmwareUpgrader::Completed);
    QVERIFY(!frame->isVisible());
    // Overall progress: the download 0-50, writing 50-95, the burn's
    // read-back 95-100. (The signal's flag tells the download's MD5 check,
    // which reports no progress.)
    QVERIFY(!progress.isEmpty());
    bool download = false, writing = false, verifying = false;
    for (const Step &p : progress) {
        QVERIFY(!p.verifying);
        // Exactly 50 may be reported by either phase, so both bounds include it. A step at 95 sets
        // neither flag, and each phase has to show at least one step that is clearly its own.
        if (p.state == IFirmwareUpgrader::Downloading) {
            download = true;
            QVERIFY(p.percent <= 50);
        } else {
            QCOMPARE(p.state, IFirmwareUpgrader::Burning);
            QVERIFY(p.percent >= 50);
            writing |= p.percent > 50 && p.percent < 95;
            verifying |= p.percent > 95;
        }
    }
    QVERIFY(download && writing && verifying);
    QCOMPARE(progress.last().percent, 100);
    // After a finished burn the chip must have left its boot ROM again.
    QVERIFY(!kvcap::flashChipInBootRom(m_camera));
    // Compares the first 0x10000 bytes, 65536, with the image, so the image must be at least that
    // long.
    QCOMPARE(kvcap::readFlash(m_camera, 0, 0x10000),
             std::vector<uint8_t>(bytes.begin(), bytes.begin() + 0x10000));
}

// Creates the QApplication the widgets need and runs the slots of the class. The moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestIOTA)
#include "tst_iota.moc"

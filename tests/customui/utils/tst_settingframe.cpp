// The "Global Settings" dialog on a real display: what each option stores and
// when it reaches application.ini (read back with a fresh QSettings), the
// naming rules on every way out, the language restart and the hotkey.
#include <QtTest>

#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

#include "customui/utils/ihotkeylineedit.h"
#include "customui/utils/ihotkeysetting.h"
#include "customui/utils/isettingframe.h"
#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "modalwatch.h"
#include "screenshots.h"
#include "msgboxanswer.h"
#include "ota/iota.h"
#include "httptestserver.h"
#include "service/iconfigureservice.h"
#include "widgets/icolordialog.h"
#include "widgets/icustomslider.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/imsgbox.h"
#include "widgets/islider.h"
#include "widgets/iswitchbutton.h"

using kvtest::onNextModal;

namespace {

const char kKeyId[] = "KVTS0123456789abcdefghij";
const char kSecret[] = "TestSecret0123456789abcdefghij";

// Writes through a temporary QSettings whose destructor saves the change, so a readConfigure()
// that follows finds the value.
void setStored(const QString &key, const QString &value)
{
    QSettings(IConfigureService::configurePath(), QSettings::IniFormat).setValue(key, value);
}

// The weekly update check is not due, so it never runs beside a test.
void skipWeeklyCheck()
{
    // init() deletes the configuration before each test, so this stamp has to be written again
    // there and not only once at the start.
    setStored("OTA/LastAutoCheckTime", QDateTime::currentDateTime().toString(Qt::ISODate));
}

// An absent key comes back as an invalid QVariant. Tests use that, through isValid(), to show that
// nothing has been written yet.
QVariant stored(const QString &key)
{
    return QSettings(IConfigureService::configurePath(), QSettings::IniFormat).value(key);
}

// The icon is reached as an area of the dialog, so the click goes to the dialog itself at the
// centre of that rectangle.
void closeByIcon(ICustomWidget *dialog)
{
    QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, dialog->closeIconRect().center().toPoint());
}

// Real key events go through the edit's validator and length limit, which setText() would partly
// bypass. A refused character is simply missing afterwards, and an empty text leaves the edit
// cleared.
void retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Every message box that comes up is answered with this button; what they
// said is kept.
struct BoxLog
{
    // Kept in the order the boxes came up. Tests compare the whole list or its size, so an
    // unexpected extra box shows as a failure.
    QStringList texts;
};

// Has to be called before the action that raises the box, because that action may not return until
// the box is answered. The log is held by pointer and must outlive the watch, so tests declare it
// ahead of the ModalAction that holds the timer. The button is matched by its id, not by the text
// it shows.
QTimer *answerBoxes(const QString &button, BoxLog *log)
{
    return kvtest::onNextModal<IMsgBox>([button, log](IMsgBox *box) {
        // Takes the first label found in the box as its message.
        log->texts << box->findChild<QLabel *>()->text();
        for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
            if (b->id().toString() == button)
                b->click();
        }
    });
}

} // namespace

// Qt Test runs the private slots in the order declared here, with init() and cleanup() around each
// data row. The tests share the program's g_ variables, the configuration file, one update store
// and one temporary folder. init() brings the file and the variables read from it back to a known
// state, and makeFrame() supplies the dialog. What a test changes beyond that, such as the store's
// hold flag or the restart request, it must put back itself.
class TestSettingFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyChangeReachesTheFileAndComesBack();
    void namingRules_data();
    void namingRules();
    void counterRestartsOnlyWithANewStart_data();
    void counterRestartsOnlyWithANewStart();
    void namingAppliedOnEveryWayOut_data();
    void namingAppliedOnEveryWayOut();
    void updateButtonsShowTheRunningCheck();
    void mjpgPresets_data();
    void mjpgPresets();
    void dpiKeepsTheLastValidValue_data();
    void dpiKeepsTheLastValidValue();
    void showSettingsRefreshesItsChoices();
    void sameLanguageAsksNothing();
    void cancelledLanguageRestoresTheCombo();
    void confirmedLanguageRestartsOnce();
    void restartArguments_data();
    void restartArguments();
    void hotkeyPresses_data();
    void hotkeyPresses();
    void hotkeyConfirmAndCancel();
    void hotkeyMatchesTheMainWindowInAnyLanguage();
    void watermarkPage();
    void videoFolderNeedsConfirmation_data();
    void videoFolderNeedsConfirmation();
    void photoFolderMustTakePictures_data();
    void photoFolderMustTakePictures();
    void typedFolderIsTheOneStored_data();
    void typedFolderIsTheOneStored();
    void folderThatTakesNoFile_data();
    void folderThatTakesNoFile();
    void screenshots();

private:
    // Builds a new dialog and shows it without blocking. The previous one is deleted first, so
    // pointers to it or its controls must not be used after a second call.
    ISettingFrame *makeFrame();

    // Owned here: deleted by cleanup() or by the next makeFrame(), and null between tests.
    ISettingFrame *m_frame = nullptr;
    // Stands in for the update store: this version is the latest.
    kvtest::HttpTestServer m_store;
    // Parent of the folders that tests choose as storage paths. It is removed with its contents
    // when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestSettingFrame::initTestCase()
{
    g_scale = 1.0;
    g_appTitle = "Kestavon Scanner";
    QVERIFY(m_dir.isValid());
    QVERIFY(m_store.start());
    m_store.setBucket("/sw/", "kestavon-software", kKeyId, kSecret);
    // The tests that press Software Update expect the "already up to date" box, which rests on
    // this version being no newer than the program's own.
    m_store.setFile("/sw/version.json", R"({"software": [{"app_id": "kestavon_scanner_pro",
        "latest_version": "V2.1.87391"}]})");
    setStored("OTA/SoftwareUrl", m_store.baseUrl("/sw/"));
    setStored("OTA/SoftwareAccelerateUrl", m_store.baseUrl("/sw/"));
    setStored("OTA/AccessKeyId", kKeyId);
    setStored("OTA/AccessKeySecret", kSecret);
    skipWeeklyCheck();
    IConfigureService::instance()->readConfigure();
    // Made now, with the stand-in's address.
    IOTA::instance();
}

// With the file gone, readConfigure() falls back to the built-in defaults. Tests count on those,
// for instance the naming rules img, 4, 1, 1 and the hotkey Space, and on keys being absent until
// something stores them.
void TestSettingFrame::init()
{
    QFile::remove(IConfigureService::configurePath());
    skipWeeklyCheck();
    IConfigureService::instance()->readConfigure();
    // The language tests expect the combo to start at this entry, and the box and button texts are
    // compared in English.
    g_langId = "1033";
}

// A failed QCOMPARE or QVERIFY returns from the test at once. Deleting the dialog here, not at the
// end of each test, keeps it from staying open into the next one.
void TestSettingFrame::cleanup()
{
    delete m_frame;
    m_frame = nullptr;
}

ISettingFrame *TestSettingFrame::makeFrame()
{
    delete m_frame;
    // The cast holds because main() creates an IApplication, not a plain QApplication.
    m_frame = new ISettingFrame(static_cast<IApplication *>(qApp), nullptr);
    m_frame->show();
    // Only warns. The dialog is returned either way and the checks of the calling test decide.
    if (!QTest::qWaitForWindowExposed(m_frame))
        qWarning("settings dialog not exposed");
    return m_frame;
}

// Goes round once: change the options in the dialog, check what the file holds before and after
// the close, load the file into the variables again, then build a second dialog from them.
void TestSettingFrame::everyChangeReachesTheFileAndComesBack()
{
    ISettingFrame *frame = makeFrame();
    frame->getButton(ISettingFrame::SoundOn)->click();
    frame->getButton(ISettingFrame::BackupNever)->click();
    frame->getButton(ISettingFrame::PhotoFormatFirst + 2)->click(); // tiff
    frame->getButton(ISettingFrame::VideoFormatFirst + 2)->click(); // avi
    frame->mjpgSlider()->slider()->setValue(75);
    retype(frame->dpiEdit(), "300");
    // This option is expected to be off afterwards, so the click acts on one that is on by
    // default.
    frame->getButton(ISettingFrame::FolderByDate)->click();
    retype(frame->prefixEdit(), "scan");
    retype(frame->numberLengthEdit(), "3");
    retype(frame->numberStartEdit(), "7");
    retype(frame->numberIncrementEdit(), "2");

    // Each option is in the file as soon as it is chosen.
    QCOMPARE(stored("common/take_photo_sound").toBool(), true);
    QCOMPARE(stored("common/backup_photo").toInt(), 2);
    QCOMPARE(stored("format/photo").toString(), QString("tiff"));
    QCOMPARE(stored("format/video").toString(), QString("avi"));
    QCOMPARE(stored("format/mjpg_compres").toInt(), 75);
    QCOMPARE(stored("format/dpi_value").toInt(), 300);
    QCOMPARE(stored("file/createfolder_bydate").toBool(), false);
    // The naming rules wait for the close.
    QVERIFY(!stored("file/file_name").isValid());

    closeByIcon(frame);
    // Waits with the event loop running, so it holds whether the dialog is hidden during the click
    // or shortly after it.
    QTRY_VERIFY(!frame->isVisible());
    QCOMPARE(stored("file/file_name").toString(), QString("scan"));
    QCOMPARE(stored("file/num_length").toInt(), 3);
    QCOMPARE(stored("file/num").toInt(), 7);
    // The start went from the default 1 to 7, and a new start also sets the running counter.
    QCOMPARE(stored("file/current_num").toInt(), 7);
    QCOMPARE(stored("file/num_offset").toInt(), 2);

    // Another start reads all of it back, and a new dialog shows it.
    g_takePhotoSound = false;
    g_backupPhoto = 0;
    g_photoFormat = g_videoFormat = g_fileName = "x";
    g_mjpgCompres = g_dpiValue = g_fileNum = g_fileNumLength = g_fileNumOffset = -1;
    // The variables were overwritten just above. Without that the comparisons below would pass on
    // values still left over from the dialog, even if nothing were read from the file.
    IConfigureService::instance()->readConfigure();
    QCOMPARE(g_takePhotoSound, true);
    QCOMPARE(g_backupPhoto, 2);
    QCOMPARE(g_photoFormat, QString("tiff"));
    QCOMPARE(g_videoFormat, QString("avi"));
    QCOMPARE(g_mjpgCompres, 75);
    QCOMPARE(g_dpiValue, 300);
    QCOMPARE(g_createFolderByDate, false);
    QCOMPARE(g_fileName, QString("scan"));
    QCOMPARE(g_fileNumLength, 3);
    QCOMPARE(g_fileNum, 7);
    QCOMPARE(g_fileNumOffset, 2);

    frame = makeFrame();
    QVERIFY(frame->isButtonChecked(ISettingFrame::SoundOn));
    QVERIFY(!frame->isButtonChecked(ISettingFrame::SoundOff));
    QVERIFY(frame->isButtonChecked(ISettingFrame::BackupNever));
    QVERIFY(frame->isButtonChecked(ISettingFrame::PhotoFormatFirst + 2));
    QVERIFY(frame->isButtonChecked(ISettingFrame::VideoFormatFirst + 2));
    QCOMPARE(frame->mjpgSlider()->value(), 75);
    QCOMPARE(frame->dpiEdit()->text(), QString("300"));
    QVERIFY(!frame->isButtonChecked(ISettingFrame::FolderByDate));
    // Start 7, increment 2 and length 3 give 007, 009 and 011, and the extension is the photo
    // format chosen above. The separator is a full-width comma, hence fromUtf8().
    QCOMPARE(frame->namingExample(), QString::fromUtf8("scan007.tiff，scan009.tiff，scan011.tiff..."));
}

// Each row types four texts and gives the example shown while the dialog is open and the four
// edits after the close. A text that gives no usable number falls back to the default of its own
// field, leaving the others alone. The last row, traced: "-x9" leaves x, the length 9 is refused
// and becomes 4, "123456" stops at 12345 and is cut to 2345, and "a" leaves the increment empty,
// so 1.
void TestSettingFrame::namingRules_data()
{
    QTest::addColumn<QStringList>("typed");   // prefix, length, start, increment
    QTest::addColumn<QString>("example");     // shown before the close
    QTest::addColumn<QStringList>("applied"); // the four edits after the close
    const QStringList defaults{"img", "4", "1", "1"};
    QTest::newRow("defaults") << defaults << QString::fromUtf8("img0001.jpg，img0002.jpg，img0003.jpg...")
                              << defaults;
    // With length 2 only the last two digits of 12345 count, so numbering starts at 45. The edit
    // shows the shortened start after the close.
    QTest::newRow("start longer than the length keeps its last digits")
        << QStringList{"img", "2", "12345", "1"} << QString::fromUtf8("img45.jpg，img46.jpg，img47.jpg...")
        << QStringList{"img", "2", "45", "1"};
    QTest::newRow("all empty") << QStringList{"", "", "", ""}
                               << QString::fromUtf8("img0001.jpg，img0002.jpg，img0003.jpg...") << defaults;
    // Only the length is replaced, by 4. The start 5 is valid and stays, which gives img0005.
    QTest::newRow("length 0") << QStringList{"img", "0", "5", "1"}
                              << QString::fromUtf8("img0005.jpg，img0006.jpg，img0007.jpg...")
                              << QStringList{"img", "4", "5", "1"};
    QTest::newRow("start 0") << QStringList{"img", "4", "0", "1"}
                             << QString::fromUtf8("img0001.jpg，img0002.jpg，img0003.jpg...") << defaults;
    // A lone minus sign has to be accepted while typing, as the beginning of a negative increment.
    // Left like that it is no number and counts as 1.
    QTest::newRow("increment '-'") << QStringList{"img", "4", "5", "-"}
                                   << QString::fromUtf8("img0005.jpg，img0006.jpg，img0007.jpg...")
                                   << QStringList{"img", "4", "5", "1"};
    QTest::newRow("increment 0") << QStringList{"img", "4", "5", "0"}
                                 << QString::fromUtf8("img0005.jpg，img0006.jpg，img0007.jpg...")
                                 << QStringList{"img", "4", "5", "1"};
    // A negative increment is valid: 10, 8, 6, each padded to three digits. A hyphen inside the
    // prefix is accepted too, while the last row shows one at its beginning refused.
    QTest::newRow("counting down") << QStringList{"ab-c", "3", "10", "-2"}
                                   << QString::fromUtf8("ab-c010.jpg，ab-c008.jpg，ab-c006.jpg...")
                                   << QStringList{"ab-c", "3", "10", "-2"};
    // The second 9 does not fit, so -99 becomes -9 and the example runs 50, 41, 32.
    QTest::newRow("increment takes two characters")
        << QStringList{"img", "4", "50", "-99"}
        << QString::fromUtf8("img0050.jpg，img0041.jpg，img0032.jpg...")
        << QStringList{"img", "4", "50", "-9"};
    // Cutting 100 to two digits leaves 00. That is the start 0 again, which is replaced by 1, so
    // the cut has to come before the check for zero.
    QTest::newRow("last digits all zeros")
        << QStringList{"img", "2", "100", "1"} << QString::fromUtf8("img01.jpg，img02.jpg，img03.jpg...")
        << QStringList{"img", "2", "1", "1"};
    // "-", "9" as the length, the sixth digit and "a" are refused as typed.
    QTest::newRow("refused characters are not typed")
        << QStringList{"-x9", "9", "123456", "a"} << QString::fromUtf8("x2345.jpg，x2346.jpg，x2347.jpg...")
        << QStringList{"x", "4", "2345", "1"};
}

// The example must already follow the rules that the close will apply. After the close the edits,
// the variables and the file must all agree on the result.
void TestSettingFrame::namingRules()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, example);
    QFETCH(QStringList, applied);
    ISettingFrame *frame = makeFrame();
    // The same order as the lists in the data rows: prefix, length, start, increment.
    QLineEdit *edits[] = {frame->prefixEdit(), frame->numberLengthEdit(), frame->numberStartEdit(),
                          frame->numberIncrementEdit()};
    for (int i = 0; i < 4; ++i)
        retype(edits[i], typed.at(i));
    QCOMPARE(frame->namingExampleLabel()->text(), example);

    closeByIcon(frame);
    QTRY_VERIFY(!frame->isVisible());
    // The edits can still be read because closing only hides the dialog. It lives on until
    // cleanup().
    for (int i = 0; i < 4; ++i)
        QCOMPARE(edits[i]->text(), applied.at(i));
    QCOMPARE(g_fileName, applied.at(0));
    QCOMPARE(g_fileNumLength, applied.at(1).toInt());
    QCOMPARE(g_fileNum, applied.at(2).toInt());
    QCOMPARE(g_fileNumOffset, applied.at(3).toInt());
    QCOMPARE(stored("file/file_name").toString(), applied.at(0));
    QCOMPARE(stored("file/num_length").toInt(), applied.at(1).toInt());
    QCOMPARE(stored("file/num").toInt(), applied.at(2).toInt());
    QCOMPARE(stored("file/num_offset").toInt(), applied.at(3).toInt());
}

// In the first row the start typed is the default 1, so nothing changes: the counter stays at 37
// and its key is not written. In the second row 20 replaces 1, and both the counter and the file
// become 20.
void TestSettingFrame::counterRestartsOnlyWithANewStart_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QVariant>("storedCounter");
    QTest::newRow("start unchanged keeps the counter") << "1" << 37 << QVariant();
    QTest::newRow("new start restarts the counter") << "20" << 20 << QVariant(20);
}

void TestSettingFrame::counterRestartsOnlyWithANewStart()
{
    QFETCH(QString, start);
    QFETCH(int, counter);
    QFETCH(QVariant, storedCounter);
    // A counter that has run on from start 1, so that keeping it and restarting it give different
    // numbers.
    g_fileCurrentNum = 37;
    ISettingFrame *frame = makeFrame();
    retype(frame->numberStartEdit(), start);
    closeByIcon(frame);
    QTRY_VERIFY(!frame->isVisible());
    QCOMPARE(g_fileCurrentNum, counter);
    // An absent key reads as an invalid QVariant, which equals the empty QVariant() of the first
    // row.
    QCOMPARE(stored("file/current_num"), storedCounter);
}

void TestSettingFrame::namingAppliedOnEveryWayOut_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("close icon") << 0;
    QTest::newRow("Software Update") << 1;
    QTest::newRow("Firmware Upgrade") << 2;
    QTest::newRow("closed by its owner") << 3;
}

// The rules are typed and then left alone, with no Enter, before one of the four ways out is
// taken. Each way has to apply them by itself.
void TestSettingFrame::namingAppliedOnEveryWayOut()
{
    QFETCH(int, way);
    ISettingFrame *frame = makeFrame();
    retype(frame->prefixEdit(), "page");
    retype(frame->numberStartEdit(), "9");
    // The update checks tell their outcome in a message box: no newer
    // version, no camera to upgrade.
    BoxLog boxes;
    // The watch is set only for the two update buttons, the ways that end in a message box. It is
    // set before the click so that a box raised during the click is answered too.
    const kvtest::ModalAction answer(way == 1 || way == 2 ? answerBoxes("Ok", &boxes) : nullptr);
    switch (way) {
    case 0:
        closeByIcon(frame);
        break;
    case 1:
        frame->getButton(ISettingFrame::SoftwareUpdateButton)->click();
        break;
    case 2:
        frame->getButton(ISettingFrame::FirmwareUpgradeButton)->click();
        break;
    default:
        frame->showSettings(false);
        break;
    }
    // A plain check and not a waiting one: the dialog must be hidden by now, before the outcome of
    // an update check is waited for.
    QVERIFY(!frame->isVisible());
    // The software check goes through the store and answers some time after the click, so its box
    // is waited for. The firmware answer must be there as soon as the click returns.
    if (way == 1)
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Your software is already up to date."}, 30000);
    if (way == 2)
        QCOMPARE(boxes.texts, QStringList{"No device detected, please check the USB connection."});
    QCOMPARE(g_fileName, QString("page"));
    QCOMPARE(g_fileNum, 9);
    QCOMPARE(stored("file/file_name").toString(), QString("page"));
    QCOMPARE(stored("file/num").toInt(), 9);
    // The new start 9 differs from the default 1, so the counter follows it on each way out.
    QCOMPARE(stored("file/current_num").toInt(), 9);
}

// Holds back the store's answer to keep a check running, shows the dialog again in the meantime,
// then lets the answer go and expects the buttons to return to normal.
void TestSettingFrame::updateButtonsShowTheRunningCheck()
{
    // The store is slow to answer: the check runs while the dialog is opened
    // again.
    m_store.route("/sw/version.json").hold = true;
    // Requests are counted from here, because earlier tests have already asked the same store for
    // this file.
    const int before = m_store.count("/sw/version.json");
    ISettingFrame *frame = makeFrame();
    auto *software = qobject_cast<QToolButton *>(frame->getButton(ISettingFrame::SoftwareUpdateButton));
    auto *firmware = qobject_cast<QToolButton *>(frame->getButton(ISettingFrame::FirmwareUpgradeButton));
    software->click();
    QVERIFY(!frame->isVisible());
    QVERIFY(IOTA::instance()->isChecking());
    // The request must have arrived before its index is taken below and the answer released.
    QTRY_COMPARE_WITH_TIMEOUT(m_store.count("/sw/version.json"), before + 1, 10000);
    // The newest entry in the list is the request being held. The index is needed later to release
    // exactly that one.
    const int held = m_store.requests().size() - 1;

    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    // Both buttons are blocked although only the software check is running.
    for (QToolButton *button : {software, firmware}) {
        QCOMPARE(button->text(), QString("Checking..."));
        QVERIFY(!button->isEnabled());
    }
    kvtest::screenshot(frame, "settings-while-checking");
    // Clicks on them start nothing and leave the dialog open.
    QTest::mouseClick(software, Qt::LeftButton);
    QTest::mouseClick(firmware, Qt::LeftButton);
    QVERIFY(frame->isVisible());

    BoxLog boxes;
    // Set before the answer is released, because the box comes up while the test is waiting
    // further down.
    const kvtest::ModalAction answer(answerBoxes("Ok", &boxes));
    // Cleared first, so that later requests are answered at once; release() then lets the waiting
    // one go. The store is shared, so a hold left on would also stall later tests.
    m_store.route("/sw/version.json").hold = false;
    m_store.release(held);
    // The box texts are compared right after this without a wait, so the box must have been
    // answered by the time the check counts as finished.
    QTRY_VERIFY_WITH_TIMEOUT(!IOTA::instance()->isChecking(), 10000);
    QCOMPARE(boxes.texts, QStringList{"Your software is already up to date."});
    // One request in all, so the clicks on the two disabled buttons sent none.
    QCOMPARE(m_store.count("/sw/version.json"), before + 1);
    QCOMPARE(software->text(), QString("Software Update"));
    QCOMPARE(firmware->text(), QString("Firmware Upgrade"));
    QVERIFY(software->isEnabled() && firmware->isEnabled());
}

// The presets stand for 1, 50 and 100. A preset is checked only when the value equals its number,
// so 75 checks none. Preset n in these rows is the button MjpgLow + n - 1.
void TestSettingFrame::mjpgPresets_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("initialPreset"); // 0 none, 1 Low, 2 Medium, 3 Best
    QTest::addColumn<int>("click");         // preset clicked, 0 none
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("preset");
    QTest::newRow("built at 75 checks none") << 75 << 0 << 0 << 75 << 0;
    QTest::newRow("built at 1 checks Low") << 1 << 1 << 0 << 1 << 1;
    QTest::newRow("Low gives 1") << 100 << 3 << 1 << 1 << 1;
    // Clicking the preset that is already checked must not uncheck it. The value does not change
    // either, so this row expects nothing in the file at that point.
    QTest::newRow("Medium at 50 keeps 50") << 50 << 2 << 2 << 50 << 2;
    QTest::newRow("Best gives 100") << 75 << 0 << 3 << 100 << 3;
}

void TestSettingFrame::mjpgPresets()
{
    QFETCH(int, initial);
    QFETCH(int, initialPreset);
    QFETCH(int, click);
    QFETCH(int, value);
    QFETCH(int, preset);
    // Set before the dialog is built, because the slider and the checked preset take their first
    // state from it.
    g_mjpgCompres = initial;
    ISettingFrame *frame = makeFrame();
    // Gives 0 for none, 1 to 3 for a single checked preset and -1 when more than one is checked.
    // The -1 matches no row, so two presets checked together make the comparison fail.
    const auto checkedPreset = [frame] {
        int which = 0;
        for (int i = 1; i <= 3; ++i) {
            if (frame->isButtonChecked(ISettingFrame::MjpgLow + i - 1))
                which = which ? -1 : i;
        }
        return which;
    };
    QCOMPARE(checkedPreset(), initialPreset);
    if (click)
        frame->getButton(ISettingFrame::MjpgLow + click - 1)->click();
    QCOMPARE(frame->mjpgSlider()->value(), value);
    QCOMPARE(g_mjpgCompres, value);
    QCOMPARE(checkedPreset(), preset);
    // A changed value is in the file at once.
    if (value != initial)
        QCOMPARE(stored("format/mjpg_compres").toInt(), value);

    // A move of the slider leaves no preset checked.
    frame->mjpgSlider()->slider()->setValue(value == 60 ? 61 : 60);
    // The slider now stands at 60, since no row ends at that value, and 60 belongs to no preset.
    // The one checked before must have been released.
    QCOMPARE(checkedPreset(), 0);
    QCOMPARE(stored("format/mjpg_compres").toInt(), g_mjpgCompres);
}

// Each text is typed over a stored 300. Empty and 0 are not valid, so 300 stays in force. Of 1200
// the field takes only three digits, which gives 120.
void TestSettingFrame::dpiKeepsTheLastValidValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("dpi");
    QTest::newRow("a value") << "150" << 150;
    QTest::newRow("empty") << "" << 300;
    QTest::newRow("zero") << "0" << 300;
    QTest::newRow("more than three digits") << "1200" << 120;
}

void TestSettingFrame::dpiKeepsTheLastValidValue()
{
    QFETCH(QString, typed);
    QFETCH(int, dpi);
    ISettingFrame *frame = makeFrame();
    // Sets a known last valid value first, so that falling back to it can be told from falling
    // back to a default.
    retype(frame->dpiEdit(), "300");
    // The field is emptied before the new digits arrive, so even the rows with a valid value pass
    // through an invalid one on the way.
    retype(frame->dpiEdit(), typed);
    QCOMPARE(g_dpiValue, dpi);
    QCOMPARE(stored("format/dpi_value").toInt(), dpi);
    // Closing puts the value in force back into a field left invalid.
    closeByIcon(frame);
    QTRY_VERIFY(!frame->isVisible());
    QCOMPARE(frame->dpiEdit()->text(), QString::number(dpi));
}

// Changes the variables behind a hidden dialog and opens it again with showSettings(true), which
// must load the new values and return to the first page.
void TestSettingFrame::showSettingsRefreshesItsChoices()
{
    // A backup value of none of the three checks none of them.
    g_backupPhoto = 7;
    ISettingFrame *frame = makeFrame();
    // Relies on the three backup ids following one another, from BackupAsk to BackupNever.
    for (int id = ISettingFrame::BackupAsk; id <= ISettingFrame::BackupNever; ++id)
        QVERIFY(!frame->isButtonChecked(id));

    frame->hide();
    // Leaves the dialog on another page, so that the return to page 0 checked below is a real
    // change.
    frame->navigationButton(2)->click();
    QCOMPARE(frame->pageStack()->currentIndex(), 2);
    g_backupPhoto = 1;
    g_documentPath = m_dir.path() + "/docs/";
    bool shown = false;
    // Prepared in advance, because showSettings(true) shows the dialog modally. The handler runs
    // inside that call and ends it with showSettings(false).
    onNextModal<ISettingFrame>([&](ISettingFrame *dialog) {
        shown = true;
        QCOMPARE(dialog->pageStack()->currentIndex(), 0);
        QVERIFY(dialog->navigationButton(0)->isChecked());
        QCOMPARE(dialog->documentPathEdit()->text(), g_documentPath);
        QVERIFY(dialog->isButtonChecked(ISettingFrame::BackupAlways));
        dialog->showSettings(false);
    });
    // Returns only once the handler has closed the dialog, so both flags can be checked directly
    // afterwards.
    frame->showSettings(true);
    QVERIFY(shown);
    QVERIFY(!frame->isVisible());
}

void TestSettingFrame::sameLanguageAsksNothing()
{
    ISettingFrame *frame = makeFrame();
    BoxLog boxes;
    // No box is expected. Should one come up, it is logged and cancelled, so the test fails on the
    // check and does not hang.
    const kvtest::ModalAction answer(answerBoxes("Cancel", &boxes));
    QComboBox *combo = frame->languageCombo();
    QCOMPARE(combo->currentData().toString(), QString("1033"));
    // Sent by hand, because setting a combo box to the index it already has emits no such signal.
    emit combo->currentIndexChanged(combo->currentIndex());
    // Gives a box raised with a delay the time to appear before its absence is checked.
    QTest::qWait(100);
    QVERIFY(boxes.texts.isEmpty());
    QVERIFY(frame->isVisible());
}

void TestSettingFrame::cancelledLanguageRestoresTheCombo()
{
    ISettingFrame *frame = makeFrame();
    BoxLog boxes;
    answerBoxes("Cancel", &boxes);
    QComboBox *combo = frame->languageCombo();
    // The question comes up inside this call, which returns once it is answered. The checks below
    // therefore need no waiting.
    combo->setCurrentIndex(combo->findData("1049"));
    QCOMPARE(boxes.texts, QStringList{"Restart the software, to activate the language setting."});
    QCOMPARE(combo->currentData().toString(), QString("1033"));
    QCOMPARE(g_langId, QString("1033"));
    // Cancel leaves no trace: the variable, the file and the restart request all stay as they
    // were.
    QVERIFY(!stored("lang/langid").isValid());
    QVERIFY(frame->isVisible());
    QVERIFY(static_cast<IApplication *>(qApp)->restartProgram().isEmpty());
}

// The language restart is one more way out of the dialog, so a start number typed beforehand must
// be stored along with the language.
void TestSettingFrame::confirmedLanguageRestartsOnce()
{
    auto *app = static_cast<IApplication *>(qApp);
    ISettingFrame *frame = makeFrame();
    retype(frame->numberStartEdit(), "12");
    BoxLog boxes;
    answerBoxes("Ok", &boxes);
    QComboBox *combo = frame->languageCombo();
    combo->setCurrentIndex(combo->findData("2052"));
    // Exactly one question: accepting it must not raise another.
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(g_langId, QString("2052"));
    QCOMPARE(stored("lang/langid").toString(), QString("2052"));
    QVERIFY(!frame->isVisible());
    // The typed rules are not lost with the restart.
    QCOMPARE(stored("file/num").toInt(), 12);
    // The application object only notes the program and its arguments here, for a start at exit.
    // Nothing is launched while the test runs.
    QCOMPARE(app->restartProgram(), QCoreApplication::applicationFilePath());
    QCOMPARE(app->restartArguments(), ISettingFrame::restartArguments(QCoreApplication::arguments()));
    QCOMPARE(app->restartArguments().count("--restart_for_language"), 1);
    // Takes the request back. Otherwise the application would still hold a program to start when
    // the test run ends.
    app->restartAtExit(QString(), QStringList());
}

// The first argument is the program's own path and is dropped. The language flag must be in the
// result exactly once, however often the program has been restarted this way.
void TestSettingFrame::restartArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("restart");
    QTest::newRow("program alone") << QStringList{"/opt/kv/kestavon-scanner"}
                                   << QStringList{"--restart_for_language"};
    QTest::newRow("restarted before") << QStringList{"/opt/kv/kestavon-scanner", "--restart_for_language"}
                                      << QStringList{"--restart_for_language"};
    // A flag that is already there keeps its place between the other arguments, and "a b" stays
    // one argument.
    QTest::newRow("other arguments stay")
        << QStringList{"/opt/kv/kestavon-scanner", "-style", "fusion", "--restart_for_language", "a b"}
        << QStringList{"-style", "fusion", "--restart_for_language", "a b"};
    // With an empty list there is no program path to drop, and the flag alone is returned.
    QTest::newRow("no arguments at all") << QStringList() << QStringList{"--restart_for_language"};
}

void TestSettingFrame::restartArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, restart);
    QCOMPARE(ISettingFrame::restartArguments(arguments), restart);
}

// Keys and modifiers are passed as int and turned back into a key event by the test. A refused
// press must leave the label that was there before, so such rows expect the starting text.
void TestSettingFrame::hotkeyPresses_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QString>("label");
    const QString unchanged = "Space";
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+S") << int(Qt::Key_S) << ctrlAlt << false << "Ctrl+Alt+S";
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << false << "F5";
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << false << "Space";
    // Digits on the keypad get a "Num+" of their own, which keeps them apart from the row above
    // the letters.
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << false << "Num+5";
    QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << false << "Shift+A";
    // With Shift held the key event carries the character produced, here the percent sign, and not
    // the digit 5.
    QTest::newRow("Shift+5 gives %, ignored")
        << int(Qt::Key_Percent) << int(Qt::ShiftModifier) << false << unchanged;
    QTest::newRow("Enter ignored") << int(Qt::Key_Return) << 0 << false << unchanged;
    QTest::newRow("arrow ignored") << int(Qt::Key_Left) << 0 << false << unchanged;
    // Pressing a modifier sends a key event of its own, which comes before the key it is meant for
    // and must not be recorded.
    QTest::newRow("Ctrl alone ignored")
        << int(Qt::Key_Control) << int(Qt::ControlModifier) << false << unchanged;
    QTest::newRow("auto-repeat dropped") << int(Qt::Key_B) << 0 << true << unchanged;
    QTest::newRow("zoom key Ctrl+Alt+6 refused") << int(Qt::Key_6) << ctrlAlt << false << unchanged;
    QTest::newRow("zoom key Ctrl+Alt+7 refused") << int(Qt::Key_7) << ctrlAlt << false << unchanged;
    // The reserved combination is the one with the main digit. The keypad modifier makes this a
    // different hotkey, so it is accepted.
    QTest::newRow("keypad Ctrl+Alt+6 is no zoom key")
        << int(Qt::Key_6) << (ctrlAlt | int(Qt::KeypadModifier)) << false << "Ctrl+Alt+Num+6";
    QTest::newRow("F9 refused") << int(Qt::Key_F9) << 0 << false << unchanged;
    QTest::newRow("Ctrl+F10 refused") << int(Qt::Key_F10) << int(Qt::ControlModifier) << false << unchanged;
}

void TestSettingFrame::hotkeyPresses()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(QString, label);
    IHotkeySetting dialog(nullptr);
    dialog.setKeyText("Space");
    dialog.show();
    // Built by hand, because QTest::keyClick() cannot mark a press as auto-repeat. sendEvent()
    // delivers it at once and does not take ownership, so an event on the stack is fine.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), repeat);
    QApplication::sendEvent(&dialog, &press);
    QCOMPARE(dialog.keyText(), label);
    // Escape never closes it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

void TestSettingFrame::hotkeyConfirmAndCancel()
{
    ISettingFrame *frame = makeFrame();
    frame->navigationButton(4)->click();
    QCOMPARE(frame->hotkeyEdit()->text(), QString("Space"));

    // Opens the recording dialog by clicking the hotkey field. The handler is set first and runs
    // while the dialog is open: it checks that the hotkey in force is shown, records Ctrl+Alt+S
    // and leaves by the given button.
    const auto record = [frame](int button) {
        onNextModal<IHotkeySetting>([button](IHotkeySetting *dialog) {
            QCOMPARE(dialog->keyText(), g_takePhotoHotkey);
            QTest::keyClick(dialog, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(dialog->keyText(), QString("Ctrl+Alt+S"));
            dialog->getButton(button)->click();
        });
        QTest::mouseClick(frame->hotkeyEdit(), Qt::LeftButton);
    };
    // Cancel goes first: the recorded text must be dropped, so the second round starts from Space
    // again.
    record(IHotkeySetting::CancelButton);
    QCOMPARE(g_takePhotoHotkey, QString("Space"));
    QCOMPARE(frame->hotkeyEdit()->text(), QString("Space"));
    QVERIFY(!stored("hotkey/take_photo").isValid());

    record(IHotkeySetting::ConfirmButton);
    QCOMPARE(g_takePhotoHotkey, QString("Ctrl+Alt+S"));
    QCOMPARE(frame->hotkeyEdit()->text(), QString("Ctrl+Alt+S"));
    QCOMPARE(stored("hotkey/take_photo").toString(), QString("Ctrl+Alt+S"));
}

void TestSettingFrame::hotkeyMatchesTheMainWindowInAnyLanguage()
{
    // Qt's German names its keys differently on screen ("Strg"); the stored
    // text and the comparison must not depend on that.
    QTranslator german;
    // Needs Qt's own German translation installed in this folder. The test fails here without it.
    QVERIFY(german.load("qtbase_de", "/usr/share/qt5/translations"));
    QCoreApplication::installTranslator(&german);
    const QKeySequence pressed(Qt::CTRL | Qt::ALT | Qt::Key_S);
    // Makes sure the translation is in effect. If the text on screen were still the English one,
    // the checks below would prove nothing.
    QVERIFY2(pressed.toString(QKeySequence::NativeText) != "Ctrl+Alt+S",
             qPrintable(pressed.toString(QKeySequence::NativeText)));

    IHotkeySetting dialog(nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    dialog.getButton(IHotkeySetting::ConfirmButton)->click();
    // The hotkey was recorded and confirmed with German installed. The checks below compare what
    // was kept from that time.
    QCoreApplication::removeTranslator(&german);

    QCOMPARE(g_takePhotoHotkey, QString("Ctrl+Alt+S"));
    // The comparison uses the hotkey just confirmed. Leaving out Alt, as in the next check, must
    // not match.
    QVERIFY(MainFrame::isCaptureHotkey(pressed));
    QVERIFY(!MainFrame::isCaptureHotkey(QKeySequence(Qt::CTRL | Qt::Key_S)));
}

// Walks through the page from the switch to the colour. The other controls are usable only while
// the watermark is on, so the switch is turned on first.
void TestSettingFrame::watermarkPage()
{
    g_watermarkEnable = false;
    // The combo cannot show 21 and falls back to 10. Merely building the dialog must not write
    // that 10 over the stored size.
    g_watermarkFontPoint = 21; // not one of the offered sizes
    ISettingFrame *frame = makeFrame();
    frame->navigationButton(3)->click();
    // click() also works on a button that is not shown, so the page is reached although its
    // navigation button is hidden.
    QVERIFY(!frame->navigationButton(3)->isVisible());
    QVERIFY(!frame->watermarkContainer()->isEnabled());
    QCOMPARE(frame->watermarkSizeCombo()->currentText(), QString("10"));
    QCOMPARE(frame->watermarkSizeCombo()->count(), 26);
    QCOMPARE(g_watermarkFontPoint, 21);

    QTest::mouseClick(frame->watermarkSwitch(), Qt::LeftButton);
    QVERIFY(g_watermarkEnable);
    QVERIFY(frame->watermarkContainer()->isEnabled());
    QCOMPARE(stored("watermark/enable").toBool(), true);

    QTest::keyClicks(frame->watermarkContentEdit(), "Ab");
    QCOMPARE(g_watermarkContent, QString("Ab"));
    QCOMPARE(stored("watermark/content").toString(), QString("Ab"));
    frame->getButton(ISettingFrame::WatermarkTime)->click();
    QVERIFY(g_watermarkDateEnable);
    frame->watermarkSizeCombo()->setCurrentText("44");
    QCOMPARE(g_watermarkFontPoint, 44);
    frame->watermarkPositionCombo()->setCurrentIndex(4);
    QCOMPARE(g_watermarkContentPos, 4);
    frame->watermarkTransparencySlider()->slider()->setValue(40);
    QCOMPARE(g_watermarkContentTransparent, 40);
    QCOMPARE(stored("watermark/content_transparent").toInt(), 40);

    // The colour already stored changes nothing; another one is stored and
    // restyles the button.
    g_watermarkFontColor = "#ff0000";
    const QString before = frame->watermarkColorButton()->styleSheet();
    // Confirms the colour dialog without choosing a swatch, so the colour it was opened with comes
    // back.
    onNextModal<IColorDialog>([](IColorDialog *dialog) { dialog->textButton(2)->click(); });
    frame->pickWatermarkColor();
    QCOMPARE(g_watermarkFontColor, QString("#ff0000"));
    QCOMPARE(frame->watermarkColorButton()->styleSheet(), before);
    QString picked;
    onNextModal<IColorDialog>([&picked](IColorDialog *dialog) {
        for (IIColorButton2 *swatch : dialog->findChildren<IIColorButton2 *>()) {
            // Takes the first swatch of another colour. name() gives lower-case #rrggbb, the same
            // form as the stored text.
            if (swatch->color().name() != "#ff0000") {
                picked = swatch->color().name();
                swatch->click();
                break;
            }
        }
        dialog->textButton(2)->click();
    });
    frame->pickWatermarkColor();
    // Shows that the handler ran and found a different swatch. Otherwise the comparisons below
    // would be against an empty text.
    QVERIFY(!picked.isEmpty());
    QCOMPARE(g_watermarkFontColor, picked);
    QCOMPARE(stored("watermark/font_color").toString(), picked);
    QVERIFY(frame->watermarkColorButton()->styleSheet().contains(picked));
}

void TestSettingFrame::videoFolderNeedsConfirmation_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("changed");
    QTest::newRow("Ok") << "Ok" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
}

// The Modify button opens a folder dialog, and accepting that leads to a question. Only its Ok may
// change the path in the variable, the field and the file.
void TestSettingFrame::videoFolderNeedsConfirmation()
{
    QFETCH(QString, answer);
    QFETCH(bool, changed);
    const QString old = g_videoPath;
    const QString chosen = m_dir.path() + "/videos";
    QDir().mkpath(chosen);
    ISettingFrame *frame = makeFrame();
    BoxLog boxes;
    onNextModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory(chosen);
        // Set before accept(), because the question follows from it.
        answerBoxes(answer, &boxes);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    frame->getButton(ISettingFrame::ModifyVideoPathButton)->click();
    QCOMPARE(boxes.texts, QStringList{"Confirm modification?"});
    // A chosen folder is kept with a slash at its end. After Cancel the field shows the old path
    // again.
    const QString expected = changed ? chosen + "/" : old;
    QCOMPARE(g_videoPath, expected);
    QCOMPARE(frame->videoPathEdit()->text(), expected);
    if (changed)
        QCOMPARE(stored("path/video").toString(), expected);
}

// clang-format off
void TestSettingFrame::photoFolderMustTakePictures_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("said"); // after the question, "" for nothing
    QTest::newRow("writable") << "photos" << "";
    // Not even root writes there.
    QTest::newRow("not writable") << "/proc" << "The pictures cannot be saved in /proc/: ";
}
// clang-format on

void TestSettingFrame::photoFolderMustTakePictures()
{
    QFETCH(QString, chosen);
    QFETCH(QString, said);
    // A plain name becomes a new folder below the temporary one. An absolute path such as /proc is
    // used as it stands.
    if (!chosen.startsWith('/')) {
        chosen = m_dir.path() + "/" + chosen;
        QDir().mkpath(chosen);
    }
    const QString old = g_photoPath;
    ISettingFrame *frame = makeFrame();
    BoxLog boxes;
    kvtest::ModalAction question(answerBoxes("Yes", &boxes));
    // Called off with the others when the test ends, said or not.
    std::unique_ptr<kvtest::ModalAction> reason;
    kvtest::ModalAction folder(onNextModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory(chosen);
        // The refusal is closed with Ok where the question takes Yes, so it gets an answer of its
        // own.
        reason = std::make_unique<kvtest::ModalAction>(answerBoxes("Ok", &boxes));
        QMetaObject::invokeMethod(dialog, "accept");
    }));
    frame->getButton(ISettingFrame::ModifyPhotoPathButton)->click();
    QTRY_VERIFY(boxes.texts.size() >= 1);
    QCOMPARE(boxes.texts.first(),
             QString("The cached data will be all cleared. Are you sure to change the storage path?"));
    if (said.isEmpty()) {
        // For a writable folder the question is the only box, and the path is stored with a slash
        // at its end.
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(g_photoPath, chosen + "/");
    } else {
        // The folder and the system's reason; the old folder stays.
        QTRY_COMPARE(boxes.texts.size(), 2);
        // The reason after the folder name is the system's own wording, so only its presence is
        // checked and not its text.
        QVERIFY2(boxes.texts.last().startsWith(said) && boxes.texts.last().size() > said.size(),
                 qPrintable(boxes.texts.last()));
        QCOMPARE(g_photoPath, old);
    }
    g_photoPath = old;
}

// Typed in the real folder dialog as a user types, letter by letter (or
// pasted): a path whose parent is a file, Enter, the dialog's own "Directory
// not found" answered, then its text selected and a valid path typed over
// it, Enter. The valid folder is the one stored, whatever came before; the
// name field holds it alone (it once came to read "/" "tmp"/..., and the
// folder was refused).
void TestSettingFrame::typedFolderIsTheOneStored_data()
{
    QTest::addColumn<bool>("letters"); // typed letter by letter, else pasted whole
    QTest::newRow("typed") << true;
    QTest::newRow("pasted") << false;
}

void TestSettingFrame::typedFolderIsTheOneStored()
{
    QFETCH(bool, letters);
    // An ordinary file with this name makes the path "plainfile/photos" impossible, because a file
    // cannot hold a folder.
    QFile plain(m_dir.path() + "/plainfile");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString bad = m_dir.path() + "/plainfile/photos";
    const QString good = m_dir.path() + "/typed";
    QVERIFY(QDir().mkpath(good));
    const QString old = g_photoPath;
    const QVariant storedBefore = stored("path/photo");
    ISettingFrame *frame = makeFrame();
    BoxLog boxes;
    kvtest::ModalAction question(answerBoxes("Yes", &boxes));
    std::unique_ptr<kvtest::ModalAction> told;
    QString notFound, field;
    // insert() puts the whole text in at one step, while key clicks let the dialog react after
    // each letter. toLatin1() gives 0 for a character outside Latin-1, so the temporary folder's
    // path must not contain one.
    const auto typeInto = [letters](QLineEdit *widget, const QString &text) {
        if (!letters) {
            widget->insert(text);
            return;
        }
        for (const QChar c : text)
            QTest::keyClick(widget, c.toLatin1());
    };
    kvtest::ModalAction folder(onNextModal<QFileDialog>([&](QFileDialog *dialog) {
        // Not expected to be used, since the valid folder must not be refused. If it is, the
        // message is logged, pictured and closed, so the test fails on the number of boxes and
        // does not hang.
        told = std::make_unique<kvtest::ModalAction>(kvtest::onNextModal<IMsgBox>([&boxes](IMsgBox *box) {
            boxes.texts << box->findChild<QLabel *>()->text();
            kvtest::screenshot(box, "storage-folder-refused");
            for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
                if (b->id().toString() == "Ok")
                    b->click();
            }
        }));
        // The name field of Qt's own file dialog, found by its object name. A native system dialog
        // would have no such child.
        QLineEdit *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        typeInto(name, bad);
        field = name->text();
        kvtest::screenshot(dialog, letters ? "storage-folder-typed" : "storage-folder-pasted");
        // The dialog's own complaint, if it makes one, answered with OK.
        kvtest::ModalAction complaint(onNextModal<QMessageBox>([&notFound](QMessageBox *box) {
            notFound = box->text();
            box->button(QMessageBox::Ok)->click();
        }));
        QTest::keyClick(name, Qt::Key_Return);
        // If the dialog took the impossible path it is already closed and cannot be typed into.
        // The field then still holds that path, and the comparison after the click fails.
        if (!dialog->isVisible())
            return;
        // Selects the complaint's leftover text, so that the valid path replaces it and is not
        // added to it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        typeInto(name, good);
        field = name->text();
        kvtest::screenshot(dialog, letters ? "storage-folder-typed-after-error"
                                           : "storage-folder-pasted-after-error");
        QTest::keyClick(name, Qt::Key_Return);
        // Enter on a folder's name may open it: Enter again chooses it.
        if (dialog->isVisible())
            QTest::keyClick(name, Qt::Key_Return);
        // Closes a dialog that is still open after both presses, because the click that opened it
        // would otherwise not return.
        if (dialog->isVisible())
            dialog->reject();
    }));
    frame->getButton(ISettingFrame::ModifyPhotoPathButton)->click();
    QTRY_VERIFY(!field.isEmpty());
    qInfo().noquote() << "name field:" << field << "- dialog said:" << notFound << "- stored:" << g_photoPath;
    QCOMPARE(boxes.texts.first(),
             QString("The cached data will be all cleared. Are you sure to change the storage path?"));
    QVERIFY2(notFound.contains("Directory not found"), qPrintable(notFound));
    QCOMPARE(field, good);
    // Nothing refused: the question was the only box.
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(g_photoPath, good + "/");
    QCOMPARE(stored("path/photo").toString(), good + "/");
    // Shows that the stored value comes from this test and was not in the file beforehand.
    QVERIFY(stored("path/photo") != storedBefore);
    QCOMPARE(frame->photoPathEdit()->text(), good + "/");
    g_photoPath = old;
}

// clang-format off
void TestSettingFrame::folderThatTakesNoFile_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("said");
    QTest::newRow("videos") << int(ISettingFrame::ModifyVideoPathButton) << "The videos cannot be saved in /proc/: ";
    QTest::newRow("documents") << int(ISettingFrame::ModifyDocumentPathButton)
                               << "The documents cannot be saved in /proc/: ";
}
// clang-format on

// /proc takes no file, not even root's, though its permission bits say so:
// the folder is refused with the reason and nothing is stored.
void TestSettingFrame::folderThatTakesNoFile()
{
    QFETCH(int, button);
    QFETCH(QString, said);
    // Both paths are kept, so each row also shows that one button leaves the other's folder alone.
    const QString video = g_videoPath, document = g_documentPath;
    ISettingFrame *frame = makeFrame();
    BoxLog boxes;
    std::unique_ptr<kvtest::ModalAction> reason;
    kvtest::ModalAction folder(onNextModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->setDirectory("/proc");
        reason = std::make_unique<kvtest::ModalAction>(answerBoxes("Ok", &boxes));
        QMetaObject::invokeMethod(dialog, "accept");
    }));
    frame->getButton(button)->click();
    // The first box is already the refusal: the folder is tried before any question about the
    // change is asked.
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().startsWith(said) && boxes.texts.first().size() > said.size(),
             qPrintable(boxes.texts.first()));
    QCOMPARE(g_videoPath, video);
    QCOMPARE(g_documentPath, document);
}

// Pictures the five pages and the hotkey dialog, and checks on the way that no page comes up
// empty.
void TestSettingFrame::screenshots()
{
    g_watermarkEnable = true;
    g_watermarkContent = "Kestavon";
    ISettingFrame *frame = makeFrame();
    const char *names[] = {"general", "format", "storage", "watermark", "hotkey"};
    for (int page = 0; page < 5; ++page) {
        // Switches the stack directly, so the watermark page is reached although its navigation
        // button is hidden.
        frame->pageStack()->setCurrentIndex(page);
        QWidget *shown = frame->pageStack()->currentWidget();
        QVERIFY(shown);
        QVERIFY2(shown->isVisible(), names[page]);
        const QList<QWidget *> controls = shown->findChildren<QWidget *>();
        // A page can be visible and still blank. At least one of its child widgets has to be
        // visible as well.
        QVERIFY2(std::any_of(controls.begin(), controls.end(), [](QWidget *w) { return w->isVisible(); }),
                 names[page]);
        kvtest::screenshot(frame, QString("settings-%1").arg(names[page]));
    }
    QString recorded;
    // Set before openHotkeySetting(), which shows the dialog modally. Leaving by Cancel keeps the
    // stored hotkey as it was.
    onNextModal<IHotkeySetting>([&recorded](IHotkeySetting *dialog) {
        QTest::keyClick(dialog, Qt::Key_F5);
        recorded = dialog->keyText();
        kvtest::screenshot(dialog, "hotkey-dialog");
        dialog->getButton(IHotkeySetting::CancelButton)->click();
    });
    frame->openHotkeySetting();
    // The dialog must show the same text that the static function gives for the key, which links
    // the picture to the recording rule.
    QCOMPARE(recorded, IHotkeySetting::recordedText(Qt::Key_F5, Qt::NoModifier));
    QVERIFY(!recorded.isEmpty());
}

int main(int argc, char *argv[])
{
    // No camera: the firmware check has nothing to upgrade.
    qputenv("KV_VIRTUAL_CAMERA", "none");
    // Created before the test object and after the camera variable is set. The tests cast qApp to
    // this type, so a standard test main with a plain QApplication would not do. Being declared
    // first, it is also destroyed last.
    IApplication app("kvtest-settings", argc, argv);
    TestSettingFrame test;
    // The result is the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingframe.moc"

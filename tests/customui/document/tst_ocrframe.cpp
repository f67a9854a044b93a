// The "Text recognition" dialog on a real display, driving the real engine:
// the request it builds from the choices, its questions and toasts, that it
// follows only its own run, and documents that real readers open.
#include <QtTest>

#include "customui/document/iocrframe.h"
#include "customui/document/ocrlanguages.h"
#include "iglobals.h"
#include "ireplacingfile.h"
#include "ocr/sdk/frengineloader.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrengine/ocrenginehooks.h"
#include "ocrpages.h"
#include "ocrrunrecorder.h"
#include "programlanguage.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTemporaryDir>

using ocrengine::hooks::Step;

namespace {

// Id of the button that starts a run. The tests also read its enabled state: it is disabled while
// the dialog's own run is under way.
const int kStart = 12;
// A recognition run on a busy machine: waited for, never timed.
const int kRunCeilingMs = 60000;

// Answers every message box that comes up (from inside its modal loop) and
// keeps what it said.
class BoxAnswerer : public QObject
{
public:
    // Polling works where a direct call could not: the test's code is blocked while a box is open,
    // but the box's modal loop still delivers timer events, so poll() runs inside it.
    BoxAnswerer()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start();
    }

    QString answer = "Ok"; // "Yes" or "No" for questions
    // One entry for each box, in the order they came up. Tests compare the whole list, so an
    // unexpected extra box fails them too.
    QStringList texts;
    QString shot; // a picture of the screen taken of each box to this file; empty for none

private:
    void poll()
    {
        // The dialog under test runs a modal loop as well; the cast skips it and any other modal
        // widget that is not a message box.
        auto *box = qobject_cast<IMsgBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QStringList lines;
        for (QLabel *label : box->findChildren<QLabel *>())
            lines << label->text();
        // Kept before the click below, because the click ends the box and lets the code that
        // opened it go on.
        texts << lines.join(' ');
        if (!shot.isEmpty()) {
            // As painted now, the box over the dialog.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->isVisible())
                    window->repaint();
            }
            QCoreApplication::processEvents();
            // Window 0 is the whole screen, so the picture shows the box together with the dialog
            // beneath it, which grabbing a single widget would not.
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        }
        // A question not expected is answered No.
        for (const QString &id : {answer, QString("Ok"), QString("No")}) {
            // The ids are tried in order. With the answer "Yes", a question gets Yes, while a box
            // that has only Ok falls through to Ok. With the default "Ok", a question without an
            // Ok button ends at No.
            for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
                if (button->id().toString() == id) {
                    button->click();
                    // Leaves at once, since the click may have closed the box whose buttons are
                    // being walked.
                    return;
                }
            }
        }
    }

    QTimer m_timer;
};

// Folder for the screenshots, beside the one named by KV_TEST_TMP and not inside it: /work/tmp
// gives /work/kv-shots-ocrframe. The folder is created on demand.
QString shotFolder()
{
    const QString folder =
        QDir(qEnvironmentVariable("KV_TEST_TMP", QDir::tempPath())).filePath("../kv-shots-ocrframe");
    QDir().mkpath(folder);
    // Resolves the ".." so that the path printed for the reader is a plain one.
    return QDir(folder).absolutePath();
}

} // namespace

// Each data row gets a fresh dialog and a fresh box answerer from init(), while the temporary
// folder, the engine and the recorder are shared by all rows. Whatever a row writes into the
// document folder is still there for the rows after it.
class TestOcrFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languages_data();
    void languages();
    void exportChoice_data();
    void exportChoice();
    void noLanguageShowsToast();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void outputNames_data();
    void outputNames();
    void otherCallersRunIsIgnored();
    void closingDuringRunUnloadsAfterIt();
    void documents_data();
    void documents();
    void everyOfferedLanguageIsKnownToTheEngine();

private:
    // Opens the dialog with setData and runs scenario inside its modal loop;
    // the dialog closes when the scenario ends.
    void runDialog(const QStringList &images, int exportChoice, const std::function<void()> &scenario);
    void click(int id) { m_frame->getButton(id)->click(); }
    // True when no run of the dialog is under way. Read straight after a click on start, it tells
    // whether the click was refused; polled, it tells when the run has ended.
    bool idle() { return m_frame->isButtonEnabled(kStart); }

    QTemporaryDir m_dir;
    QString m_page;
    IOcrFrame *m_frame = nullptr;
    BoxAnswerer *m_boxes = nullptr;
    // Requests in the order the engine announced them, whoever started them; emptied by init().
    QList<OcrParameter> m_requests;
    OcrRunRecorder *m_recorder = nullptr;
};

void TestOcrFrame::initTestCase()
{
    g_scale = 1.0;
    g_appTitle = "Kestavon Scanner";
    // Must come before the first init(), which already calls into the hooks. On failure the
    // loader's own message is reported.
    QVERIFY2(ocrengine::hooks::attach(frEngineLibraryPath().toStdString()), dlerror());
    m_page = m_dir.filePath("page.png");
    QVERIFY(ocrpages::savePage(m_page, {"Dialog page"}));
    m_recorder = new OcrRunRecorder;
    // Listens to the engine itself and not to the dialog, so the tests see the request exactly as
    // the engine received it.
    connect(IOcrEngine::instance(), &IOcrEngine::sgOcrStart, this,
            [this](const OcrParameter &parameter, int) { m_requests << parameter; });
}

void TestOcrFrame::init()
{
    ocrengine::hooks::reset();
    // Set again for every row because exportChoice() changes it. The closing "/" matters: several
    // tests append a file name directly.
    g_documentPath = m_dir.filePath("docs") + "/";
    QDir().mkpath(g_documentPath);
    m_requests.clear();
    m_recorder->clear();
    m_boxes = new BoxAnswerer;
    m_frame = new IOcrFrame(nullptr, nullptr);
}

// The dialog is deleted before the answerer, so a box coming up during its destruction can still
// be answered.
void TestOcrFrame::cleanup()
{
    ocrengine::hooks::reset();
    delete m_frame;
    delete m_boxes;
    OcrRunRecorder::drain();
}

// setData does not return until the dialog closes, so the scenario is queued first and then runs
// from within that call. A failed check inside the scenario only leaves the lambda, not the test
// function; the code after runDialog still runs and has to stand on its own.
void TestOcrFrame::runDialog(const QStringList &images, int exportChoice,
                             const std::function<void()> &scenario)
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        // Closes the dialog however the scenario ends. Without it a failed QVERIFY, which returns
        // early, would leave setData blocked for good.
        auto closeAtEnd = qScopeGuard([&] {
            ran = true;
            m_frame->close();
        });
        // The zero timer may fire before the dialog has been shown, so this waits for it.
        QTRY_VERIFY(m_frame->isVisible());
        scenario();
    });
    m_frame->setData(images, exportChoice);
    // Catches a setData that returned without running its loop, which would otherwise let a test
    // pass with nothing exercised.
    QVERIFY(ran);
}

// clang-format off
void TestOcrFrame::languages_data()
{
    // The ids are clicked in the order given, before start. Ids 2, 3 and 5 choose English,
    // traditional Chinese with English, and "Other"; only the last one enables the list.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("listEnabled");

    // The checks in the list have ids counted up from kOcrLanguageButtonId by their place in the
    // language table, so a change of the table's order moves these offsets.
    const int french = kOcrLanguageButtonId + 10, german = kOcrLanguageButtonId + 11;
    const int japanese = kOcrLanguageButtonId + 24, korean = kOcrLanguageButtonId + 25;
    QTest::newRow("as opened") << QList<int>{} << "ChinesePRC,English" << "Simplified Chinese;English" << false;
    QTest::newRow("English") << QList<int>{2} << "English" << "English" << false;
    QTest::newRow("traditional Chinese and English")
        << QList<int>{3} << "ChineseTaiwan,English" << "Traditional Chinese;English" << false;
    QTest::newRow("other: Japanese and Korean")
        << QList<int>{5, japanese, korean} << "Japanese,Korean" << "Other" << true;
    // German is clicked first, yet French comes first in the request: the names are collected by
    // table position (10 before 11), not by the order of clicks.
    QTest::newRow("other: German then French, in table order")
        << QList<int>{5, german, french} << "French,German" << "Other" << true;
    QTest::newRow("other: simplified Chinese") << QList<int>{5, kOcrLanguageButtonId + 1} << "ChinesePRC" << "Other"
                                               << true;
    QTest::newRow("English after other keeps the checks unused")
        << QList<int>{5, japanese, 2} << "English" << "English" << false;
    // The Japanese check survives the detour through English and is used again once "Other" is
    // chosen.
    QTest::newRow("the checks count again under other")
        << QList<int>{5, japanese, 2, 5} << "Japanese" << "Other" << true;
}
// clang-format on

void TestOcrFrame::languages()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QString, languages);
    QFETCH(QString, label);
    QFETCH(bool, listEnabled);
    // The run ends at once; only the request matters here.
    ocrengine::hooks::failStep(Step::Page, "stopped by the test");

    QString shownLabel;
    bool shownListEnabled = false;
    runDialog({m_page}, 0, [&] {
        for (int id : clicks)
            click(id);
        shownLabel = m_frame->findChild<QLabel *>("languageLabel")->text();
        shownListEnabled = m_frame->findChild<QListWidget *>()->isEnabled();
        click(kStart);
        // The click must disable the start button before it returns. The end of the run is only
        // seen once events are processed, so even a run that fails at once is not idle here.
        QVERIFY(!idle());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), kRunCeilingMs);
    });
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.first().languages, languages);
    QCOMPARE(shownLabel, label);
    QCOMPARE(shownListEnabled, listEnabled);
}

void TestOcrFrame::exportChoice_data()
{
    // The dialog's choice and the request's export type are numbered differently: choices 0, 1, 2,
    // 3 become types 1, 2, 0, 3.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("clearName");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("0 is Word") << 0 << "docs/" << false << 1 << "docx";
    QTest::newRow("1 is Excel") << 1 << "docs/" << false << 2 << "xlsx";
    QTest::newRow("2 is PDF") << 2 << "docs/" << false << 0 << "pdf";
    QTest::newRow("3 is TXT") << 3 << "docs/" << false << 3 << "txt";
    // A choice outside 0 to 3 leaves the dialog on its default, Word.
    QTest::newRow("9 keeps Word") << 9 << "docs/" << false << 1 << "docx";
    // The expected path still has a "/" between folder and name, so the dialog has to add the
    // missing separator.
    QTest::newRow("folder without separator") << 2 << "docs" << false << 0 << "pdf";
    QTest::newRow("empty name") << 3 << "docs/" << true << 3 << "txt";
}

void TestOcrFrame::exportChoice()
{
    QFETCH(int, choice);
    QFETCH(QString, folder);
    QFETCH(bool, clearName);
    QFETCH(int, type);
    QFETCH(QString, suffix);
    ocrengine::hooks::failStep(Step::Page, "stopped by the test");
    g_documentPath = m_dir.filePath(folder);

    runDialog({m_page}, choice, [&] {
        // The first line edit found is the file name field; the other tests reach it the same way.
        if (clearName)
            m_frame->findChildren<QLineEdit *>().first()->clear();
        click(kStart);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), kRunCeilingMs);
    });
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(int(m_requests.first().exportType), type);
    // The proposed name is generated, so only its shape is checked: 14 digits and the suffix, such
    // as docs/ followed by 14 digits and .docx. An emptied name field has to give the same shape.
    // The folder is escaped because its path may hold characters with a meaning in a pattern.
    const QString expected = QRegularExpression::escape(m_dir.filePath("docs") + "/") + "\\d{14}\\." + suffix;
    QVERIFY2(QRegularExpression("^" + expected + "$").match(m_requests.first().outputFile).hasMatch(),
             qPrintable(m_requests.first().outputFile));
    QCOMPARE(m_requests.first().images, QStringList{m_page});
}

void TestOcrFrame::noLanguageShowsToast()
{
    bool stayedIdle = false;
    runDialog({m_page}, 0, [&] {
        // Switches to "Other" with nothing checked, which leaves no language to request.
        click(5);
        click(kStart);
        // Read without waiting: had a run started, the button would be disabled at this point.
        stayedIdle = idle();
    });
    QVERIFY(m_requests.isEmpty());
    QVERIFY(stayedIdle);
    QCOMPARE(ITimeMsgBox::topLevelInstance()->text(), QString("Please select a language first!"));
    QVERIFY(ITimeMsgBox::topLevelInstance()->isVisible());
}

void TestOcrFrame::overwriteQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("requests");
    QTest::newRow("no keeps the file") << "No" << 0;
    QTest::newRow("yes replaces it") << "Yes" << 1;
}

void TestOcrFrame::overwriteQuestion()
{
    QFETCH(QString, answer);
    QFETCH(int, requests);
    ocrengine::hooks::failStep(Step::Page, "stopped by the test");
    QFile existing(g_documentPath + "existing.docx");
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    m_boxes->answer = answer;

    runDialog({m_page}, 0, [&] {
        m_frame->findChildren<QLineEdit *>().first()->setText("existing");
        click(kStart);
        // After No the button was never disabled and this passes at once; after Yes it waits for
        // the stopped run to end.
        QTRY_VERIFY_WITH_TIMEOUT(idle(), kRunCeilingMs);
    });
    QCOMPARE(m_requests.size(), requests);
    QVERIFY(!m_boxes->texts.isEmpty());
    // Only the first text is compared, because after Yes the stopped run may bring up a box of its
    // own.
    QVERIFY2(m_boxes->texts.first().contains("existing.docx already exists"),
             qPrintable(m_boxes->texts.first()));
}

void TestOcrFrame::outputNames_data()
{
    QTest::addColumn<int>("choice"); // of setData: 0 Word, 1 Excel, 2 PDF, 3 TXT
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");   // made in the document folder first; empty for none
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    QTest::addColumn<QString>("written");  // empty when refused
    QTest::addColumn<QString>("said");     // when refused
    const QString endsBadly = "\"%1\" ends with a dot or a space. Please enter the name without it.";
    const QString control =
        "The name holds a line break or another control character. Please enter the name without it.";
    const QString path =
        "\"%1\" is a path, not a name: a file name cannot hold \"/\". Please enter the name without it.";
    // clang-format off
    QTest::newRow("Word, a version") << 0 << "report v1.2" << "" << "" << "report v1.2.docx" << "";
    QTest::newRow("Word, its suffix typed") << 0 << "report.docx" << "" << "" << "report.docx" << "";
    // The suffix is recognised whatever its case and the name is kept as typed, not turned into
    // REPORT.PDF.pdf.
    QTest::newRow("PDF, upper-case suffix") << 2 << "REPORT.PDF" << "" << "" << "REPORT.PDF" << "";
    // Only the chosen format's suffix counts; that of another format is treated as part of the
    // name.
    QTest::newRow("PDF, Word's suffix") << 2 << "other.docx" << "" << "" << "other.docx.pdf" << "";
    QTest::newRow("TXT, the suffix alone") << 3 << ".txt" << "" << "" << ""
                                           << "\".txt\" is only a suffix. Please enter a file name.";
    // The clash appears only once the suffix is added: the folder is called "Minutes 15.12.xlsx",
    // the typed name is not.
    QTest::newRow("Excel, a folder of the file's name") << 1 << "Minutes 15.12" << "Minutes 15.12.xlsx" << "" << ""
        << "\"Minutes 15.12.xlsx\" is a folder. Please enter a file name.";
    // A name of dots only also ends with a dot, but it gets this message and not the one about the
    // ending.
    QTest::newRow("Word, one dot") << 0 << "." << "" << "" << ""
                                   << "\".\" is not a file name. Please enter a file name.";
    QTest::newRow("PDF, a name ending with a dot") << 2 << "name." << "" << "" << "" << endsBadly.arg("name.");
    QTest::newRow("TXT, a name ending with a space") << 3 << "notes " << "" << "" << "" << endsBadly.arg("notes ");
    // 253 characters and the 5 of ".xlsx" make the 258 bytes named in the message.
    QTest::newRow("Excel, 253 characters") << 1 << QString(253, 'x') << "" << "" << ""
        << "The file name is too long: this folder takes names of at most 255 bytes, and this one takes 258. "
           "Please enter a shorter name.";
    // 255 bytes with the suffix.
    QTest::newRow("Word, the longest name") << 0 << QString(250, 'x') << "" << "" << QString(250, 'x') + ".docx"
                                            << "";
    QTest::newRow("Word, a pasted line break") << 0 << "report\nv1.2" << "" << "" << "" << control;
    QTest::newRow("PDF, a carriage return") << 2 << "report\r" << "" << "" << "" << control;
    // Has to stay ahead of the next row, which creates "sub" in the document folder that the rows
    // share. Both expect the same message, so the "/" is refused whether or not the folder exists.
    QTest::newRow("TXT, a folder part that does not exist") << 3 << "sub/x" << "" << "" << "" << path.arg("sub/x");
    QTest::newRow("Excel, a folder part that exists") << 1 << "sub/x" << "sub" << "" << "" << path.arg("sub/x");
    QTest::newRow("TXT, a folder part, in Russian") << 3 << "sub/x" << "" << "1049" << ""
        << QString::fromUtf8("«sub/x» — это путь, а не имя: имя файла не может содержать «/». Введите имя без него.");
    QTest::newRow("TXT, two dots, in Russian") << 3 << ".." << "" << "1049" << ""
        << QString::fromUtf8("«..» — это не имя файла. Введите имя файла.");
    QTest::newRow("PDF, a name ending with a space, in Russian") << 2 << "notes " << "" << "1049" << ""
        << QString::fromUtf8("«notes » оканчивается точкой или пробелом. Введите имя без них.");
    // clang-format on
}

// The typed name with the chosen format's suffix, whatever dots it holds,
// and kept when it ends with it; a name that is only the suffix, of dots
// only, that ends with a dot or a space, that is longer than the folder takes,
// a folder, or one holding a control character or a "/", refused with a
// message in the program's language and no run.
void TestOcrFrame::outputNames()
{
    QFETCH(int, choice);
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, language);
    QFETCH(QString, written);
    QFETCH(QString, said);
    // init() has already built the dialog when the language is chosen here, so the refusal must be
    // translated at the moment it is shown. The object is kept in a named variable so that it
    // lives through the whole test.
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    // The expected 255 and 258 bytes hold only on a file system with this limit; on another one
    // the test stops here with a clear reason.
    QVERIFY2(IReplacingFile::nameLimit(g_documentPath) == 255, "the test's folder takes names of 255 bytes");
    ocrengine::hooks::failStep(Step::Page, "stopped by the test");
    if (!folder.isEmpty())
        QVERIFY(QDir(g_documentPath).mkpath(folder));
    if (written.isEmpty()) {
        // Turns each run of other characters into one dash, so "PDF, a carriage return" becomes
        // "PDF-a-carriage-return" and can serve as a file name.
        const QString tag =
            QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        m_boxes->shot = QDir(shotFolder()).filePath("ocrframe-refused-" + tag + ".png");
    }
    bool refusedIdle = false;
    runDialog({m_page}, choice, [&] {
        m_frame->findChildren<QLineEdit *>().first()->setText(typed);
        click(kStart);
        // Meaningful only for refused names; for an accepted one the run has just begun, and the
        // next line waits for its end.
        refusedIdle = idle();
        QTRY_VERIFY_WITH_TIMEOUT(idle(), kRunCeilingMs);
    });
    if (written.isEmpty()) {
        QVERIFY(m_requests.isEmpty());
        QVERIFY(refusedIdle);
        QCOMPARE(m_boxes->texts, QStringList{said});
    } else {
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().outputFile, g_documentPath + written);
    }
}

void TestOcrFrame::otherCallersRunIsIgnored()
{
    int otherRun = 0;
    // Starts at -1 so that a scenario that ended early is not mistaken for a bar that stayed at 0.
    int barDuringOtherRun = -1;
    runDialog({m_page}, 0, [&] {
        OcrParameter other;
        other.images = QStringList{m_page};
        other.outputFile = m_dir.filePath("other.txt");
        other.exportType = ExportTxt;
        other.languages = "English";
        otherRun = IOcrEngine::instance()->startOcr(other);
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->progressOf(otherRun).contains(100), kRunCeilingMs);
        OcrParameter failing = other;
        // A language the engine does not know makes this run end in an error, so the dialog is
        // tested against another caller's failure as well as its success.
        failing.languages = "Klingon";
        const int failingRun = IOcrEngine::instance()->startOcr(failing);
        QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->errorsOf(failingRun).isEmpty(), kRunCeilingMs);
        // Gives signals still on their way time to reach the dialog before its bar is read.
        QTest::qWait(100);
        barDuringOtherRun = m_frame->findChild<QProgressBar *>()->value();
    });
    QVERIFY(QFile::exists(m_dir.filePath("other.txt")));
    QCOMPARE(barDuringOtherRun, 0);
    QCOMPARE(m_boxes->texts, QStringList());
}

void TestOcrFrame::closingDuringRunUnloadsAfterIt()
{
    // Holding the engine inside the page step makes sure that the dialog is closed during the run,
    // however fast the machine is.
    ocrengine::hooks::holdStep(Step::Page);
    bool idleAfterClose = false;
    runDialog({m_page}, 3, [&] {
        click(kStart);
        QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 30000));
        m_frame->close();
        // The start button must be enabled again by the close itself, as the engine is still held
        // at this point.
        idleAfterClose = idle();
        ocrengine::hooks::releaseStep(Step::Page);
    });
    QVERIFY(idleAfterClose);
    // The run goes on; its result is still shown, then the engine unloads.
    const QStringList done{"File Processing Done"};
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->texts, done, kRunCeilingMs);
    // The unloading follows the message, so the engine is given time to finish before its state is
    // checked.
    OcrRunRecorder::drain();
    QVERIFY(!ocrengine::hooks::isInitialized());
    QCOMPARE(m_requests.size(), 1);
    QVERIFY(QFile::exists(m_requests.first().outputFile));
}

void TestOcrFrame::documents_data()
{
    QTest::addColumn<int>("choice");
    QTest::newRow("PDF") << 2;
    QTest::newRow("Excel") << 1;
}

void TestOcrFrame::documents()
{
    QFETCH(int, choice);
    const QString english = m_dir.filePath("english.png");
    const QString chinese = m_dir.filePath("chinese.png");
    QVERIFY(ocrpages::savePage(english, {"Kestavon reads this page"}));
    // Layout analysis takes a lone line of large CJK glyphs apart; a page
    // has more than one line.
    QVERIFY(ocrpages::savePage(chinese, {QString::fromUtf8("文字识别测试"), "Second page"}));
    const QString shots = shotFolder();

    ocrengine::hooks::holdStep(Step::Page);
    runDialog({english, chinese}, choice, [&] {
        click(kStart);
        QVERIFY(ocrengine::hooks::waitUntilHeld(Step::Page, 30000));
        // The bar can be compared with an exact value because the engine is held; in a free run it
        // could pass 60 unseen.
        QTRY_COMPARE(m_frame->findChild<QProgressBar *>()->value(), 60);
        m_frame->grab().save(QDir(shots).filePath(QString("ocrframe-running-%1.png").arg(choice)));
        ocrengine::hooks::releaseStep(Step::Page);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 60000);
        m_frame->grab().save(QDir(shots).filePath(QString("ocrframe-done-%1.png").arg(choice)));
    });
    qInfo().noquote() << "screenshots in" << shots;
    QCOMPARE(m_boxes->texts, QStringList{"File Processing Done"});
    const QString output = m_requests.value(0).outputFile;
    QVERIFY(QFile::exists(output));

    QProcess reader;
    if (choice == 2) {
        reader.start("pdftotext", {"-enc", "UTF-8", output, "-"});
        QVERIFY(reader.waitForFinished(30000));
        // White space is dropped because a PDF reader may split or space the text differently;
        // hence the sentence without spaces below.
        const QString text =
            QString::fromUtf8(reader.readAllStandardOutput()).remove(QRegularExpression("\\s"));
        QVERIFY2(text.contains("Kestavonreadsthispage"), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("文字识别测试")), qPrintable(text));
    } else {
        // The Chinese page is the second image, so its text is expected on the second sheet. It is
        // looked for in the sheet's own XML, so a change to shared strings, which a workbook
        // stores in a separate part, would fail here.
        reader.start("unzip", {"-p", output, "xl/worksheets/sheet2.xml"});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(
            QString::fromUtf8(reader.readAllStandardOutput()).contains(QString::fromUtf8("文字识别测试")),
            qPrintable(output));
    }
}

// Every language the dialog offers maps to Tesseract data (installed or not).
void TestOcrFrame::everyOfferedLanguageIsKnownToTheEngine()
{
    // The last field of a table entry is the name handed to the engine; an empty result means that
    // the engine has no mapping for it.
    for (const QStringList &entry : ocrLanguageTable())
        QVERIFY2(!ocrengine::hooks::tesseractLanguages(entry.last().toStdString()).empty(),
                 qPrintable(entry.last()));
}

QTEST_MAIN(TestOcrFrame)
#include "tst_ocrframe.moc"

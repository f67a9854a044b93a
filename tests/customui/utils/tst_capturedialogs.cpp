/*
 * Runs three modal dialogs on top of the program's real main frame and checks what they return,
 * what they open and which PDF they compose. A dialog test first registers a handler for the next
 * modal window and then calls getSettings or showResult, because that call returns only once the
 * handler has closed the dialog. The dialogs are built once in initTestCase and reused, while init
 * resets the global paths and empties the picture strip before every test and data row. The
 * composing tests fill that strip, wait until the image thread reports 100, and only then read the
 * PDF with the poppler tools.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "apprig.h"
#include "customui/utils/icontinuouscameraframe.h"
#include "customui/utils/icontinuouscamerasettingframe.h"
#include "customui/utils/irecordvideoframe.h"
#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "modalwatch.h"
#include "screenshots.h"
#include "urlrecorder.h"
#include "widgets/itimemsgbox.h"

// The continuous-shooting settings and result dialogs and the recording
// result dialog inside the program; the composed PDF is read back by poppler.
namespace {

// The fill is needed because a QImage built from a size starts with undefined pixels, and the page
// colours are compared later.
QImage picture(const QColor &color, const QSize &size = QSize(320, 240))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Keys are sent instead of calling setText, so the field's own input limits apply as they do for a
// user. An empty text sends no keys and leaves the field cleared.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The close icon is a rectangle of the dialog and not a button that could be clicked, so the press
// and the release are sent to the dialog itself at the rectangle's centre.
void clickClose(ICustomWidget *dialog)
{
    const QPoint at = dialog->closeIconRect().center().toPoint();
    QTest::mousePress(dialog, Qt::LeftButton, {}, at);
    QTest::mouseRelease(dialog, Qt::LeftButton, {}, at);
}

// The page count poppler reads, -1 when it cannot read the file.
int pdfPages(const QString &path)
{
    QProcess info;
    info.start("pdfinfo", {path});
    // Also false when pdfinfo is not installed or runs longer than 15 seconds, so a page count of
    // -1 may point to the test machine and not to the PDF.
    if (!info.waitForFinished(15000) || info.exitCode() != 0)
        return -1;
    const QRegularExpression pages("Pages:\\s+(\\d+)");
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The colour in the middle of each page as poppler renders it.
QList<QColor> pdfPageColours(const QString &path, const QString &folder)
{
    QProcess render;
    // Ten dots per inch are enough, as one pixel in the middle of each page is read. The last
    // argument is a name prefix, giving page-1.png and so on, which the filter below matches;
    // sorting by name keeps the page order.
    render.start("pdftoppm", {"-r", "10", "-png", path, folder + "/page"});
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return {};
    QList<QColor> colours;
    for (const QString &name : QDir(folder).entryList({"page-*.png"}, QDir::Files, QDir::Name)) {
        const QImage page(folder + "/" + name);
        colours << page.pixelColor(page.width() / 2, page.height() / 2);
    }
    return colours;
}

// Each channel may differ by up to 39, which leaves room for changes from image compression. The
// colours used stay distinct: Qt::gray (160,160,164) against Qt::cyan (0,255,255) already fails on
// red.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestCaptureDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void continuousSettings_data();
    void continuousSettings();
    void settingsStartFromTheirPresets();
    void recordResult_data();
    void recordResult();
    void freePdfPath();
    void exitContinuousComposesNothing();
    void composeTheRunsPictures();
    void composeWaitsForTheRunsPlaceholders();
    void composeWithoutPictures();

private:
    // The visualizer's strip with older pictures, a document and a run of
    // five pictures; returns the run's files.
    QStringList fillStrip();

    // Lives as long as the test object, so files written by one test are still there for the next;
    // init resets the strip, not this folder.
    QTemporaryDir m_dir;
    MainFrame *m_frame = nullptr;
    // The three dialogs outlive the single tests, so a text or path left by one call is still
    // inside when the next call begins.
    IContinuousCameraSettingFrame *m_settings = nullptr;
    IContinuousCameraFrame *m_result = nullptr;
    IRecordVideoFrame *m_record = nullptr;
};

void TestCaptureDialogs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The frame has to exist first, since the three dialogs below are constructed with it.
    m_frame = kvtest::mainFrame();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    m_settings = new IContinuousCameraSettingFrame(kvtest::application(), m_frame);
    m_result = new IContinuousCameraFrame(kvtest::application(), m_frame);
    m_record = new IRecordVideoFrame(kvtest::application(), m_frame);
}

void TestCaptureDialogs::init()
{
    g_documentPath = m_dir.path() + "/documents/";
    // Only the document folder is created; of the video path, recordResult merely compares the
    // address that would be opened.
    QDir().mkpath(g_documentPath);
    g_videoPath = m_dir.path() + "/video/";
    g_currentMode = 2;
    // The strip belongs to the main frame and outlives a test. Pictures left in it would be
    // counted among the newest five of the next composition.
    m_frame->visualizer()->imgList()->clearItems(false);
}

// clang-format off
void TestCaptureDialogs::continuousSettings_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("largest") << "99" << "60" << true;
    QTest::newRow("smallest") << "1" << "1" << true;
    QTest::newRow("zero pictures") << "0" << "3" << false;
    QTest::newRow("no pictures") << "" << "3" << false;
    QTest::newRow("zero seconds") << "10" << "0" << false;
    QTest::newRow("no interval") << "10" << "" << false;
    // Two digits at most; 61 can be typed, but does not start.
    QTest::newRow("interval over its range") << "100" << "61" << false;
}
// clang-format on

void TestCaptureDialogs::continuousSettings()
{
    QFETCH(QString, count);
    QFETCH(QString, interval);
    QFETCH(bool, accepted);
    // Filled in by the handler while getSettings is still running and checked after it has
    // returned.
    bool stayedOpen = false;
    QString toast;
    kvtest::onNextModal<IContinuousCameraSettingFrame>([&](IContinuousCameraSettingFrame *dialog) {
        typeInto(dialog->countEdit(), count);
        typeInto(dialog->intervalEdit(), interval);
        // Puts a known text into the shared message box. If it still reads "-" after the click,
        // the dialog showed no message; without this, the refusal text of an earlier row could be
        // mistaken for a new one.
        ITimeMsgBox::topLevelInstance()->showMessage("-", 0, -1000, -1000);
        dialog->getButton(0)->click();
        stayedOpen = dialog->isVisible();
        toast = ITimeMsgBox::topLevelInstance()->text();
        // A refused dialog stays modal, so it must be closed here or getSettings would not return.
        if (stayedOpen) {
            kvtest::screenshot(dialog, "continuous-settings-refused");
            clickClose(dialog);
        }
    });
    const QList<int> settings = m_settings->getSettings();
    QCOMPARE(stayedOpen, !accepted);
    QCOMPARE(m_settings->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(toast, accepted ? QString("-") : QString("Please enter quantity and interval"));
    QCOMPARE(settings, (QList<int>{m_settings->countEdit()->text().toInt(),
                                   m_settings->intervalEdit()->text().toInt()}));
    // The count field keeps two digits: "100" becomes "10", so that row expects 10 and 61. An
    // empty field gives 0. The numbers come back for refused input too.
    QCOMPARE(settings, (QList<int>{count.left(2).toInt(), interval.toInt()}));
}

void TestCaptureDialogs::settingsStartFromTheirPresets()
{
    QStringList shown;
    kvtest::onNextModal<IContinuousCameraSettingFrame>([&](IContinuousCameraSettingFrame *dialog) {
        shown << dialog->countEdit()->text() << dialog->intervalEdit()->text();
        kvtest::screenshot(dialog, "continuous-settings");
        clickClose(dialog);
    });
    // Leaves a foreign number in the field beforehand, so that seeing 10 in the handler proves
    // getSettings puts the presets back each time it opens.
    m_settings->countEdit()->setText("42");
    const QList<int> settings = m_settings->getSettings();
    QCOMPARE(shown, (QStringList{"10", "3"}));
    // Closed by its icon: rejected, the numbers come back all the same.
    QCOMPARE(m_settings->result(), int(QDialog::Rejected));
    QCOMPARE(settings, (QList<int>{10, 3}));
}

void TestCaptureDialogs::recordResult_data()
{
    QTest::addColumn<int>("how"); // 0 "Open Directory", 1 "Exit recording", 2 close icon
    QTest::addColumn<bool>("opens");
    QTest::newRow("open directory") << 0 << true;
    QTest::newRow("exit recording") << 1 << false;
    QTest::newRow("close icon") << 2 << false;
}

void TestCaptureDialogs::recordResult()
{
    QFETCH(int, how);
    QFETCH(bool, opens);
    kvtest::UrlRecorder urls;
    // Starts as true, so the last check passes only if the callback ran and found the dialog
    // already hidden.
    bool visibleWhenOpened = true;
    urls.onOpen = [&](const QString &) { visibleWhenOpened = m_record->isVisible(); };
    QString label;
    kvtest::onNextModal<IRecordVideoFrame>([&](IRecordVideoFrame *dialog) {
        label = dialog->resultText();
        if (how == 0)
            kvtest::screenshot(dialog, "record-result");
        // For 0 and 1 the row's number is also the button's index; 2 has no button and goes
        // through the icon.
        if (how == 2)
            clickClose(dialog);
        else
            dialog->getButton(how)->click();
    });
    // All three ways of leaving give Accepted, even the close icon, so the return value does not
    // tell them apart; the opened address does.
    QCOMPARE(m_record->showResult("01:02:05"), int(QDialog::Accepted));
    QCOMPARE(label, QString("01:02:05"));
    QCOMPARE(urls.opened, opens ? QStringList{g_videoPath} : QStringList{});
    if (opens)
        QVERIFY(!visibleWhenOpened);
}

void TestCaptureDialogs::freePdfPath()
{
    // Month, day, hour and seconds include values below ten, so the expected 20240305140709 also
    // checks the leading zeros.
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString folder = m_dir.filePath("pdfs");
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(IContinuousCameraFrame::freePdfPath(folder + "/", time), folder + "/20240305140709.pdf");
    // Joined with one separator, with it or without.
    QCOMPARE(IContinuousCameraFrame::freePdfPath(folder, time), folder + "/20240305140709.pdf");
    // The temporary QFile creates an empty file and closes it at the end of the statement. Its
    // existence is enough to make the name taken, so the next call has to add "(1)" before the
    // extension.
    QFile(folder + "/20240305140709.pdf").open(QIODevice::WriteOnly);
    QCOMPARE(IContinuousCameraFrame::freePdfPath(folder, time), folder + "/20240305140709(1).pdf");
    QFile(folder + "/20240305140709(1).pdf").open(QIODevice::WriteOnly);
    QCOMPARE(IContinuousCameraFrame::freePdfPath(folder, time), folder + "/20240305140709(2).pdf");
}

QStringList TestCaptureDialogs::fillStrip()
{
    IViewImglist *strip = m_frame->visualizer()->imgList();
    // Red and green are the older pictures; the run starts at index 2 with blue and covers
    // shot2.png to shot6.png. The document is added after green, so it lies between the older
    // pictures and the run.
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray};
    QStringList run;
    for (int i = 0; i < colors.size(); ++i) {
        const QString path = m_dir.filePath(QString("shot%1.png").arg(i));
        picture(colors.at(i)).save(path);
        // The strip gets a 150 x 112 preview, while the file at the path holds the 320 x 240
        // picture.
        strip->addItem(picture(colors.at(i), QSize(150, 112)), path);
        if (i == 1)
            strip->addFile(0, m_dir.filePath("older.pdf"));
        if (i >= 2)
            run << path;
    }
    return run;
}

void TestCaptureDialogs::exitContinuousComposesNothing()
{
    fillStrip();
    kvtest::onNextModal<IContinuousCameraFrame>(
        [](IContinuousCameraFrame *dialog) { dialog->getButton(1)->click(); });
    QCOMPARE(m_result->showResult("5"), int(QDialog::Accepted));
    // The strip does hold five fitting pictures, so the empty path comes from the button chosen
    // and not from a lack of material.
    QCOMPARE(m_result->pdfPath(), QString());
}

void TestCaptureDialogs::composeTheRunsPictures()
{
    fillStrip();
    // Connected before the dialog opens, because progress may be reported while showResult is
    // still running and an early 100 would be missed.
    QSignalSpy progress(m_frame->imageThread(), &IImageTansformThread::sgScheduleValue);
    kvtest::onNextModal<IContinuousCameraFrame>([](IContinuousCameraFrame *dialog) {
        kvtest::screenshot(dialog, "continuous-result");
        dialog->getButton(0)->click();
    });
    QCOMPARE(m_result->showResult("5"), int(QDialog::Accepted));
    const QString pdf = m_result->pdfPath();
    QVERIFY2(pdf.startsWith(g_documentPath) && pdf.endsWith(".pdf"), qPrintable(pdf));
    // The path is known when showResult returns, but the file is written by the image thread;
    // reading it before 100 could meet an unfinished PDF.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toInt() == 100, 30000);
    QCOMPARE(pdfPages(pdf), 5);
    // The run's five pictures, in their order.
    QTemporaryDir pages;
    const QList<QColor> colours = pdfPageColours(pdf, pages.path());
    const QList<QColor> run{Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::gray};
    // Must come before the loop: a failed rendering returns an empty list, and at(i) would then be
    // out of range.
    QCOMPARE(colours.size(), run.size());
    for (int i = 0; i < run.size(); ++i)
        QVERIFY2(near(colours.at(i), run.at(i)),
                 qPrintable(colours.at(i).name() + " page " + QString::number(i)));
}

void TestCaptureDialogs::composeWaitsForTheRunsPlaceholders()
{
    QStringList run = fillStrip();
    IViewImglist *strip = m_frame->visualizer()->imgList();
    // The run's last picture is still being processed.
    strip->addTempItem("task", picture(Qt::white, QSize(150, 112)));
    const QString last = m_dir.filePath("last.png");
    picture(Qt::darkRed).save(last);
    bool waited = false;
    kvtest::onNextModal<IContinuousCameraFrame>([&](IContinuousCameraFrame *dialog) {
        dialog->getButton(0)->click();
        // Keeps events running for a while, to show that the dialog really holds on with its
        // button disabled and does not just close a little later.
        QTest::qWait(300);
        waited = dialog->isVisible() && !dialog->getButton(0)->isEnabled();
        // Turning the placeholder into a finished picture is what the dialog waits for; showResult
        // can return after this.
        strip->updateTempItem("task", picture(Qt::darkRed, QSize(150, 112)), last);
    });
    QSignalSpy progress(m_frame->imageThread(), &IImageTansformThread::sgScheduleValue);
    QCOMPARE(m_result->showResult("5"), int(QDialog::Accepted));
    QVERIFY(waited);
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toInt() == 100, 30000);
    // The newest five, the late one among them.
    QCOMPARE(pdfPages(m_result->pdfPath()), 5);
    // With the late picture the strip's newest five are shot3.png to shot6.png and last.png, so
    // shot2.png drops out at the front.
    run.removeFirst();
    run << last;
    QCOMPARE(strip->lastFiles(5, true), run);
}

void TestCaptureDialogs::composeWithoutPictures()
{
    m_frame->visualizer()->imgList()->addFile(0, m_dir.filePath("only.pdf"));
    QSignalSpy progress(m_frame->imageThread(), &IImageTansformThread::sgScheduleValue);
    kvtest::onNextModal<IContinuousCameraFrame>(
        [](IContinuousCameraFrame *dialog) { dialog->getButton(0)->click(); });
    QCOMPARE(m_result->showResult("3"), int(QDialog::Accepted));
    // The same dialog object composed PDFs in the tests before, so the empty path also shows that
    // an old one is not kept.
    QCOMPARE(m_result->pdfPath(), QString());
    // Signals from the image thread arrive through the event loop, so it needs time to deliver one
    // before its absence means anything.
    QTest::qWait(200);
    QVERIFY(progress.isEmpty());
}

KV_APP_TEST_MAIN(TestCaptureDialogs)
#include "tst_capturedialogs.moc"

// The PDF, TIF and OFD generator of the workspace in the real main window:
// the order buttons, real jobs of the processing thread read back by poppler,
// libtiff and unzip, the question before a file is replaced, and closing the
// dialog while a job runs.
#include <QtTest>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <condition_variable>
#include <functional>
#include <mutex>

#include <opencv2/imgcodecs.hpp>

#include "apprig.h"
#include "pagelistclicks.h"
#include "workspacerig.h"
#include "customui/document/idocument.h"
#include "customui/document/ipdfframe.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "ireplacingfile.h"
#include "modalwatch.h"
#include "msgboxanswer.h"
#include "ofdpackage.h"
#include "programlanguage.h"
#include "screenshots.h"
#include "tiffchains.h"
#include "toolrun.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"

namespace {

// Ids passed as plain ints to getButton() and isButtonEnabled(). The tests also use bare numbers:
// 0 for adding pictures, and the radio ids 11, 12 and 13 in the rows of documents_data().
enum { Up = 1, Down = 2, Top = 3, Bottom = 4, Delete = 5, Clear = 6, Reverse = 7, Start = 9 };

QString field(const QString &text, const QString &pattern)
{
    return QRegularExpression(pattern).match(text).captured(1);
}

} // namespace

namespace {

// Holds the processing thread at the first progress of at least value
// until released: the dialog is closed while the job surely runs, however
// fast the machine writes its pages.
class ProgressHold : public QObject
{
public:
    ProgressHold(IImageTansformThread *thread, int value)
    {
        // The direct connection runs the lambda in the thread that emits the signal, which is what
        // lets it hold that thread. A queued one would run later in the thread of this object and
        // hold nothing of the job.
        connect(
            thread, &IImageTansformThread::sgScheduleValue, this,
            [this, value](int at) {
                // Smaller values pass. So do values emitted in the GUI thread: waiting there would
                // block the very thread that has to close the dialog and call release().
                if (at < value || QThread::currentThread() == qApp->thread())
                    return;
                std::unique_lock<std::mutex> lock(m_lock);
                // One hold per object: m_held stays true after the release, so the later progress
                // of the same job runs on without stopping.
                if (m_held)
                    return;
                m_held = true;
                m_changed.notify_all();
                // The wait gives up the mutex, so held() and release() can take it meanwhile. The
                // predicate is checked before sleeping, so a release that came first is not
                // missed, and the two minutes bound the wait if no release comes.
                m_changed.wait_for(lock, std::chrono::minutes(2), [this] { return m_released; });
            },
            Qt::DirectConnection);
    }
    // A test that returns early on a failed check still lets the processing thread go on.
    ~ProgressHold() override { release(); }

    // Polled from the GUI thread. Once true it stays true, also after release(), so it tells that
    // the hold was reached and not that it still lasts.
    bool held()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_held;
    }
    // The flag is set under the same mutex the waiting thread checks it with, so the wake-up
    // cannot fall between its check and its sleep. Calling it twice, as the tests do through the
    // destructor, changes nothing more.
    void release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

} // namespace

// Drives the generator dialog of one main window that is set up once in initTestCase() and shared
// by the tests. Qt Test calls init() before each test row, which gives the row its own empty
// output folder. A slot ending in _data fills the table for the slot of the same name, and the
// rows find their values by column name through QFETCH. Most tests pass a lambda to runDialog(),
// start the job in it with startAndWait(), and inspect the written file after the dialog has
// closed.
class TestPdfFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void orderButtons_data();
    void orderButtons();
    void oneOrNoPicture();
    void documents_data();
    void documents();
    void ofdDocument();
    void replacingAsksFirst_data();
    void replacingAsksFirst();
    void refusedNames_data();
    void refusedNames();
    void closingStopsTheJob();
    void stoppedPdfSaysWhatItKept_data();
    void stoppedPdfSaysWhatItKept();
    void checkedPagesOfTheWorkspace_data();
    void checkedPagesOfTheWorkspace();
    void longDocumentsRunToTheirEnd_data();
    void longDocumentsRunToTheirEnd();
    void unreadablePicturesAreNamed();
    void unwritableDocumentsAreSaid_data();
    void unwritableDocumentsAreSaid();
    void tiffPagesCarried_data();
    void tiffPagesCarried();

private:
    // Opens the generator with the pictures and runs act inside it; act
    // closes it.
    void runDialog(const QStringList &images, int kind, const std::function<void(IPdfFrame *)> &act);
    // Starts the job and waits until the dialog is idle again; returns the
    // toast it showed.
    static QString startAndWait(IPdfFrame *dialog);
    // One string per table row, number and short picture name, such as "1:p0".
    static QStringList rows(IPdfFrame *dialog);
    QStringList pictures(int count, const QSize &size = QSize(384, 512));

    // Holds the pictures, the start-up folder and the output folders of the whole run, and removes
    // them with the test object.
    QTemporaryDir m_dir;
    // The output folder of the current row. It ends with a slash, so file names are appended to it
    // directly.
    QString m_out;
    // Set in initTestCase() and used by the tests for the processing thread and the position of
    // the window.
    MainFrame *m_frame = nullptr;
    IDocument *m_doc = nullptr;
};

// A failed check here makes Qt Test skip the tests, so they can use m_frame and m_doc without
// testing them for null.
void TestPdfFrame::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_frame = kvtest::workspaceFrame(m_dir.path() + "/startup");
    QVERIFY(m_frame);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    m_doc = kvtest::application()->getDocument();
    // The names of the tests are sized for it.
    QVERIFY2(IReplacingFile::nameLimit(m_dir.path()) == 255, "the test's folder takes names of 255 bytes");
}

// Runs before each row, not just before each test function.
void TestPdfFrame::init()
{
    // Static, so the number goes on across rows: "out 1/", "out 2/" and so on. A row can therefore
    // expect an exact list of files in its folder. The blank in the name also takes every output
    // path through a space.
    static int count = 0;
    m_out = m_dir.path() + QString("/out %1/").arg(++count);
    QDir().mkpath(m_out);
    // The dialog writes its documents below this path. It is set anew for each row, which also
    // undoes the change made by unwritableDocumentsAreSaid().
    g_documentPath = m_out;
    // Puts "-" into the shared toast. A test that later reads "-" knows that no toast was shown
    // since, and a success text left by an earlier row cannot pass for a new one.
    ITimeMsgBox::topLevelInstance()->showMessage("-", 0, -1000, -1000);
}

// Writes count single-coloured JPEG files and returns their paths in order. The name holds index
// and size, such as p0-384x512.jpg, so a later call with the same size writes the same files
// again. That also repairs the one unreadablePicturesAreNamed() spoils.
QStringList TestPdfFrame::pictures(int count, const QSize &size)
{
    // The tests recognise a page by its colour, so the order matters: documents() expects the
    // second page to be green. From the sixth picture on the colours repeat.
    const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::magenta};
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colours[i % 5]);
        const QString path =
            m_dir.path() + QString("/p%1-%2x%3.jpg").arg(i).arg(size.width()).arg(size.height());
        image.save(path);
        paths << path;
    }
    return paths;
}

// The action is registered before setData(), because the dialog is already over when setData()
// returns. A failed check inside act leaves just the lambda: the dialog is still closed here, the
// caller goes on after runDialog(), and Qt Test has recorded the failure.
void TestPdfFrame::runDialog(const QStringList &images, int kind, const std::function<void(IPdfFrame *)> &act)
{
    bool acted = false;
    kvtest::onNextModal<IPdfFrame>([&](IPdfFrame *dialog) {
        act(dialog);
        acted = true;
        // An action may have closed the dialog itself, as the tests of a stopped job do. One left
        // open would keep setData() from returning.
        if (dialog->isVisible())
            dialog->close();
    });
    m_doc->pdfFrame()->setData(images, kind);
    // Catches a dialog that never came up, in which case the checks inside act would have been
    // passed over silently.
    QVERIFY(acted);
}

// Takes the Start button as the sign of a running job: disabled while it runs, enabled again at
// its end. If the click starts nothing the button is still enabled, the loop is skipped, and the
// toast returned is whatever was there before, "-" after init().
QString TestPdfFrame::startAndWait(IPdfFrame *dialog)
{
    dialog->getButton(Start)->click();
    QElapsedTimer waited;
    waited.start();
    // qWait() keeps the event loop turning, so progress and the end of the job reach the dialog.
    // After 60 seconds the function gives up with a text that matches no expected toast.
    while (!dialog->isButtonEnabled(Start) && waited.elapsed() < 60000)
        QTest::qWait(20);
    return dialog->isButtonEnabled(Start) ? ITimeMsgBox::topLevelInstance()->text()
                                          : QString("(still running)");
}

// Reads what the user sees in the table, as opposed to dialog->images(), which returns the list
// behind it. Two characters of the file name are enough for pictures numbered 0 to 9.
QStringList TestPdfFrame::rows(IPdfFrame *dialog)
{
    auto *table = dialog->findChild<QTableWidget *>();
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row)
        shown << table->item(row, 0)->text() + ":" +
                     QFileInfo(table->item(row, 1)->text()).fileName().left(2);
    return shown;
}

// The ids are cast to int because Qt Test checks the type of each value against the type of its
// column, and an enumerator is not an int there.
void TestPdfFrame::orderButtons_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("current");
    QTest::newRow("up") << 2 << int(Up) << "p0 p2 p1 p3 p4" << 1;
    QTest::newRow("down") << 2 << int(Down) << "p0 p1 p3 p2 p4" << 3;
    // Here and in the next row the button is disabled at the edge of the list, so the test does
    // not click it and expects order and selection unchanged.
    QTest::newRow("up from the top") << 0 << int(Up) << "p0 p1 p2 p3 p4" << 0;
    QTest::newRow("down from the bottom") << 4 << int(Down) << "p0 p1 p2 p3 p4" << 4;
    QTest::newRow("top") << 3 << int(Top) << "p3 p0 p1 p2 p4" << 0;
    QTest::newRow("bottom") << 1 << int(Bottom) << "p0 p2 p3 p4 p1" << 4;
    // The selection follows its picture: p0 was in row 0 and is found in row 4 after the reversal.
    QTest::newRow("reverse") << 0 << int(Reverse) << "p4 p3 p2 p1 p0" << 4;
    // After a deletion the selection goes to the first row, not to the neighbour of the deleted
    // one.
    QTest::newRow("delete") << 2 << int(Delete) << "p0 p1 p3 p4" << 0;
}

void TestPdfFrame::orderButtons()
{
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(QString, order);
    QFETCH(int, current);
    const QStringList images = pictures(5);
    runDialog(images, 0, [&](IPdfFrame *dialog) {
        dialog->findChild<QTableWidget *>()->selectRow(row);
        QCOMPARE(dialog->currentRow(), row);
        // One button of each direction stands for the edges: nothing moves up from row 0, and
        // nothing moves to the bottom from row 4, the last of five.
        QCOMPARE(dialog->isButtonEnabled(Up), row != 0);
        QCOMPARE(dialog->isButtonEnabled(Bottom), row != 4);
        if (dialog->isButtonEnabled(button))
            dialog->getButton(button)->click();
        QStringList names;
        for (const QString &path : dialog->images())
            names << QFileInfo(path).fileName().left(2);
        // Order and selection are checked together, so a move that takes the picture along but
        // leaves the selection behind fails.
        QCOMPARE(names.join(' '), order);
        QCOMPARE(dialog->currentRow(), current);
        // The table shows the list; numbers stay 1..n.
        QStringList expected;
        for (int i = 0; i < names.size(); ++i)
            expected << QString::number(i + 1) + ":" + names.at(i);
        QCOMPARE(rows(dialog), expected);
    });
}

void TestPdfFrame::oneOrNoPicture()
{
    // With a single picture there is nothing to reorder, so the five order buttons are disabled
    // while deleting and clearing remain possible.
    runDialog(pictures(1), 1, [&](IPdfFrame *dialog) {
        for (int id : {Up, Down, Top, Bottom, Reverse})
            QVERIFY(!dialog->isButtonEnabled(id));
        QVERIFY(dialog->isButtonEnabled(Delete));
        QVERIFY(dialog->isButtonEnabled(Clear));
        // The last picture gone: only adding and starting are left.
        dialog->getButton(Delete)->click();
        QVERIFY(dialog->images().isEmpty());
        // The preview label is not looked up by name: any label of the dialog showing the text
        // will do.
        bool placeholder = false;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            placeholder = placeholder || label->text() == "Picture Preview";
        QVERIFY(placeholder);
        for (int id : {Up, Down, Top, Bottom, Delete, Clear, Reverse})
            QVERIFY(!dialog->isButtonEnabled(id));
        QVERIFY(dialog->isButtonEnabled(0));
        QVERIFY(dialog->isButtonEnabled(Start));
        // Start without pictures only says so.
        dialog->getButton(Start)->click();
        QCOMPARE(ITimeMsgBox::topLevelInstance()->text(), QString("Please add a picture first"));
        QVERIFY(dialog->isButtonEnabled(Start));
    });
    // Neither a file nor a folder may have been left behind by the refused start.
    QVERIFY(QDir(m_out).isEmpty());
}

// Each row gives a name as typed and the file name expected from it. A suffix of the right kind is
// kept, in upper case too, while other endings such as ".03" or ".docx" count as part of the name
// and get the suffix appended.
void TestPdfFrame::documents_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("option"); // radio id, -1 the default
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSizeF>("pageSize"); // pdf, in mm
    QTest::addColumn<int>("compression");
    QTest::addColumn<QString>("written"); // the file's name; empty for a time name
    // Pictures of 1200 x 1600 pixels, at 300 dpi 101.6 x 135.47 mm.
    const QSizeF a4(210, 297);
    const QSizeF original(101.6, 135.47);
    // clang-format off
    QTest::newRow("pdf, original size") << 0 << -1 << "book" << original << 0 << "book.pdf";
    QTest::newRow("pdf, centred on A4") << 0 << 11 << "centred" << a4 << 0 << "centred.pdf";
    QTest::newRow("pdf, time name") << 0 << 12 << "" << a4 << 0 << "";
    QTest::newRow("pdf, a date") << 0 << -1 << "Meeting 12.03" << original << 0 << "Meeting 12.03.pdf";
    QTest::newRow("pdf, upper-case suffix") << 0 << -1 << "REPORT.PDF" << original << 0 << "REPORT.PDF";
    QTest::newRow("pdf, Word's suffix") << 0 << -1 << "other.docx" << original << 0 << "other.docx.pdf";
    // The compression column holds TIFF's own codes, 5 for LZW and 1 for none. The PDF rows leave
    // it 0 and the TIF rows leave the page size empty, as documents() does not read them there.
    QTest::newRow("tif, lzw") << 1 << -1 << "scan" << QSizeF() << 5 << "scan.tif";
    QTest::newRow("tif, none") << 1 << 13 << "plain" << QSizeF() << 1 << "plain.tif";
    QTest::newRow("tif, its long suffix") << 1 << -1 << "scan 15.11.2026.tiff" << QSizeF() << 5
                                          << "scan 15.11.2026.tiff";
    // The longest names the folder takes: 255 bytes with the suffix, in
    // Russian two bytes a letter.
    QTest::newRow("pdf, the longest name") << 0 << -1 << QString(251, 'x') << original << 0
                                           << QString(251, 'x') + ".pdf";
    // 125 letters of two bytes and the four of ".tif" make 254 bytes. One letter more would make
    // 256, over the limit of 255, so this is the longest name of such letters. The x row above
    // reaches 255 exactly: 251 + 4.
    QTest::newRow("tif, the longest Russian name") << 1 << -1 << QString(125, QChar(0x0436)) << QSizeF() << 5
                                                   << QString(125, QChar(0x0436)) + ".tif";
    // clang-format on
}

void TestPdfFrame::documents()
{
    QFETCH(int, kind);
    QFETCH(int, option);
    QFETCH(QString, name);
    QFETCH(QSizeF, pageSize);
    QFETCH(int, compression);
    QFETCH(QString, written);
    const QStringList images = pictures(3, QSize(1200, 1600));
    QString toast, path;
    runDialog(images, kind, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText(name);
        // -1 clicks no radio button and so tests what the dialog has chosen by itself.
        if (option >= 0)
            dialog->getButton(option)->click();
        toast = startAndWait(dialog);
        path = dialog->outputPath();
        if (QTest::currentDataTag() == QByteArray("pdf, original size"))
            kvtest::screenshot(dialog, "workspace-pdf-generator");
    });
    QCOMPARE(toast,
             kind == 0 ? QString("PDF file saved successfully!") : QString("TIF file saved successfully!"));
    const QString suffix = kind == 0 ? ".pdf" : ".tif";
    // An empty name is replaced by a time of 14 digits. The backslash at the end of the first
    // literal escapes the dot that begins the suffix, so the pattern ends in "\.pdf$" or "\.tif$".
    if (name.isEmpty())
        QVERIFY2(QRegularExpression("/\\d{14}\\" + suffix + "$").match(path).hasMatch(), qPrintable(path));
    else
        QCOMPARE(path, m_out + written);
    // Hidden files are listed as well, so a leftover working file would show. This has to come
    // before the page is rendered below, which puts a PNG into the same folder.
    QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    QVERIFY(QFileInfo(path).size() > 0);

    if (kind == 0) {
        const QString info = kvtest::runTool("pdfinfo", {path});
        QCOMPARE(field(info, "Pages:\\s+(\\d+)").toInt(), 3);
        // Millimetres per PDF point, as pdfinfo prints sizes in points of 1/72 inch. An A4 width
        // of 595.28 points becomes 595.28 * 25.4 / 72 = 210 mm. The tolerance of 0.2 mm takes up
        // the rounding in the printed numbers.
        const double pt = 25.4 / 72;
        const double w = field(info, "Page size:\\s+([\\d.]+) x").toDouble() * pt;
        const double h = field(info, "Page size:\\s+[\\d.]+ x ([\\d.]+)").toDouble() * pt;
        QVERIFY2(qAbs(w - pageSize.width()) < 0.2 && qAbs(h - pageSize.height()) < 0.2,
                 qPrintable(QString("%1 x %2 mm").arg(w).arg(h)));
        // The second page is the second picture, drawn in its colour.
        kvtest::runTool("pdftoppm", {"-f", "2", "-l", "2", "-r", "20", "-png", path, m_out + "page"});
        // The number pdftoppm adds to the name is left to a pattern. Exactly one match also shows
        // that the page was rendered.
        const QStringList pngs = QDir(m_out).entryList({"page*.png"});
        QCOMPARE(pngs.size(), 1);
        const QImage page(m_out + pngs.first());
        // Inside the picture in every mode: mode 0 draws it unscaled at the top left.
        const QColor centre = page.pixelColor(page.width() / 5, page.height() / 5);
        // Qt::darkGreen is (0, 128, 0). The bounds leave room for what JPEG and rendering change,
        // yet exclude the red and blue of the neighbouring pages as well as white paper.
        QVERIFY2(centre.green() > 100 && centre.red() < 60 && centre.blue() < 60, qPrintable(centre.name()));
    } else {
        const QString info = kvtest::runTool("tiffinfo", {path});
        // tiffinfo prints this heading once per directory, and each page of a TIFF is a directory.
        QCOMPARE(info.count("TIFF Directory at offset"), 3);
        const QString expected = compression == 5 ? "LZW" : "None";
        // Counted over the whole output, so each of the three pages must have the scheme, not just
        // the first.
        QCOMPARE(info.count(QRegularExpression("Compression Scheme: " + expected)), 3);
        // The first page keeps the pixel width of its picture: it is stored without scaling.
        QCOMPARE(field(info, "Image Width: (\\d+)").toInt(), 1200);
    }
}

void TestPdfFrame::ofdDocument()
{
    const QStringList images = pictures(2, QSize(600, 400));
    QString toast, path;
    runDialog(images, 2, [&](IPdfFrame *dialog) {
        // This has to be asked while the dialog is open, since a child of a closed window is not
        // visible either and the check would pass for the wrong reason.
        QVERIFY(!dialog->findChild<QButtonGroup *>("pageModes")->buttons().first()->isVisible());
        dialog->findChild<QLineEdit *>()->setText("two pages");
        toast = startAndWait(dialog);
        path = dialog->outputPath();
    });
    QCOMPARE(toast, QString("OFD file saved successfully!"));
    QCOMPARE(path, m_out + "two pages.ofd");
    const kvtest::OfdPackage package(path, m_out + "unzipped");
    QVERIFY(package.isValid());
    const QStringList media = package.files("Doc_0/Res/");
    QCOMPARE(media.size(), 2);
    // Each stored picture must decode and still have its full size. An entry that cannot be read
    // gives an empty size and fails.
    for (const QString &entry : media)
        QCOMPARE(QImage(package.path(entry)).size(), QSize(600, 400));
    QCOMPARE(package.files("Doc_0/Pages/").filter("Content.xml").size(), 2);
}

void TestPdfFrame::replacingAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("kept") << "No" << false;
    QTest::newRow("replaced") << "Yes" << true;
}

// The earlier file holds plain text, so its first bytes tell afterwards whether it was replaced: a
// PDF begins with "%PDF".
void TestPdfFrame::replacingAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    const QString path = m_out + "report.pdf";
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QString asked, toast;
    runDialog(pictures(1), 0, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("report");
        // Arranged before Start, because the question comes up during the click inside
        // startAndWait() and the test could not answer it from there.
        kvtest::answerNextMessageBox(answer, &asked);
        toast = startAndWait(dialog);
    });
    // The question names the file with its suffix although "report" was typed, so the check for an
    // existing file works on the completed name.
    QCOMPARE(asked, QString("The file report.pdf already exists. Replace it?"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().startsWith("%PDF"), replaced);
    // After "No" the toast is still the "-" of init(): neither success nor failure is announced.
    QCOMPARE(toast, replaced ? QString("PDF file saved successfully!") : QString("-"));
}

// The expected texts are written out in full, so a changed wording in the program has to be
// changed here too. The shared ones have %1 where arg() puts the name.
void TestPdfFrame::refusedNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");   // made in the output folder first; empty for none
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    QTest::addColumn<QString>("said");
    const QString notAName = "\"%1\" is not a file name. Please enter a file name.";
    const QString endsBadly = "\"%1\" ends with a dot or a space. Please enter the name without it.";
    const QString control =
        "The name holds a line break or another control character. Please enter the name without it.";
    const QString path =
        "\"%1\" is a path, not a name: a file name cannot hold \"/\". Please enter the name without it.";
    // clang-format off
    QTest::newRow("pdf, the suffix alone") << 0 << ".pdf" << "" << ""
                                           << "\".pdf\" is only a suffix. Please enter a file name.";
    // The typed name differs from the folder's. They clash once ".ofd" is appended, so the message
    // has to quote the completed name.
    QTest::newRow("ofd, a folder of the file's name") << 2 << "Minutes 15.12" << "Minutes 15.12.ofd" << ""
        << "\"Minutes 15.12.ofd\" is a folder. Please enter a file name.";
    QTest::newRow("pdf, one dot") << 0 << "." << "" << "" << notAName.arg(".");
    QTest::newRow("tif, two dots") << 1 << ".." << "" << "" << notAName.arg("..");
    QTest::newRow("ofd, a name ending with a dot") << 2 << "name." << "" << "" << endsBadly.arg("name.");
    QTest::newRow("pdf, its own suffix and a dot") << 0 << "a.pdf." << "" << "" << endsBadly.arg("a.pdf.");
    QTest::newRow("tif, a name ending with a space") << 1 << "scan " << "" << "" << endsBadly.arg("scan ");
    // 253 characters and the four of ".pdf" make the 257 bytes named in the message. The name
    // alone would still fit, so the limit has to be applied with the suffix.
    QTest::newRow("pdf, 253 characters") << 0 << QString(253, 'x') << "" << ""
        << "The file name is too long: this folder takes names of at most 255 bytes, and this one takes 257. "
           "Please enter a shorter name.";
    QTest::newRow("pdf, a pasted line break") << 0 << "Minutes\n15.12" << "" << "" << control;
    QTest::newRow("tif, a tab") << 1 << "scan\t2" << "" << "" << control;
    QTest::newRow("ofd, a folder part that does not exist") << 2 << "sub/x" << "" << "" << path.arg("sub/x");
    // The same message as in the row before: a folder that exists does not turn the entry into an
    // accepted path.
    QTest::newRow("pdf, a folder part that exists") << 0 << "sub/x" << "sub" << "" << path.arg("sub/x");
    QTest::newRow("pdf, a line break, in Russian") << 0 << "a\nb" << "" << "1049"
        << QString::fromUtf8("Имя содержит разрыв строки или другой управляющий символ. Введите имя без него.");
    QTest::newRow("pdf, one dot, in Russian") << 0 << "." << "" << "1049"
        << QString::fromUtf8("«.» — это не имя файла. Введите имя файла.");
    // Counted in bytes, not letters: 126 letters of two bytes plus four for ".ofd" make 256, one
    // more than the folder takes.
    QTest::newRow("ofd, 126 Russian letters, in Russian") << 2 << QString(126, QChar(0x0436)) << "" << "1049"
        << QString::fromUtf8("Слишком длинное имя файла: эта папка принимает имена не длиннее 255 байт, "
                             "а это имя занимает 256. Введите имя покороче.");
    // clang-format on
}

// A name that is only the suffix, of dots only, that ends with a dot or a
// space, that is longer than the folder's file system takes, the name of a
// folder, one holding a control character (a pasted line break is shown as a
// space) or a "/", is refused with a message in the program's language and
// starts nothing; the name stays for the user to mend.
void TestPdfFrame::refusedNames()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, language);
    QFETCH(QString, said);
    // Set before the dialog is opened, so that the messages it builds are already in this
    // language. A catalogue that cannot be loaded ends the row here instead of showing up as a
    // wrong text below.
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    if (!folder.isEmpty())
        QVERIFY(QDir(m_out).mkpath(folder));
    QString told, toast, kept;
    runDialog(pictures(1), kind, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText(name);
        // A question, were it asked, is answered No.
        kvtest::ModalAction answer(kvtest::onNextModal<IMsgBox>([&told](IMsgBox *box) {
            // Copied while the box is open. If no box appears, told stays empty and the comparison
            // with the expected text fails.
            told = box->findChild<QLabel *>()->text();
            // The message over the generator, the whole screen.
            const QString tag =
                QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
            QGuiApplication::primaryScreen()->grabWindow(0).save(kvtest::shotFolder() +
                                                                 "/generator-refused-" + tag + ".png");
            const QList<IIToolButton *> buttons = box->findChildren<IIToolButton *>();
            // Leaves after the first click, as the click ends the box whose buttons are being
            // walked through.
            for (IIToolButton *b : buttons) {
                if (b->id().toString() == "Ok" || b->id().toString() == "No") {
                    b->click();
                    return;
                }
            }
        }));
        toast = startAndWait(dialog);
        kept = dialog->findChild<QLineEdit *>()->text();
    });
    // Checked after the dialog has closed, so a wrong text cannot leave a modal window open.
    QCOMPARE(told, said);
    QCOMPARE(toast, QString("-")); // nothing started
    // The field must hand back the name exactly as set, including a line break that it merely
    // displays as a space.
    QCOMPARE(kept, name);
    // Folders are not listed, so the folder some rows create beforehand does not disturb the
    // check.
    QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestPdfFrame::closingStopsTheJob()
{
    // Enough large pages that the job still runs when the dialog closes.
    const QStringList images = pictures(5, QSize(3000, 4000));
    QStringList many;
    // The same five files eight times give 40 pages without having to write 40 large pictures.
    for (int i = 0; i < 8; ++i)
        many << images;
    const QString path = m_out + "stopped.tif";
    // Records each progress value with its position, so the values before and after the close can
    // be told apart.
    QSignalSpy progress(m_frame->imageThread(), &IImageTansformThread::sgScheduleValue);
    int atClose = 0;
    ProgressHold hold(m_frame->imageThread(), 1);
    runDialog(many, 1, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("stopped");
        dialog->getButton(Start)->click();
        QTRY_VERIFY_WITH_TIMEOUT(hold.held(), 60000);
        // Taken while the job is held. What was recorded before this point is ignored when looking
        // for the end.
        atClose = progress.count();
        // The order matters: the dialog is closed while the job stands still, and the job is
        // released after that. The other way round a quick job could finish its document before
        // the close.
        dialog->close();
        hold.release();
    });
    // The stopped job ends with 0 and without a document.
    const auto ended = [&] {
        // Looks for the first 0 or 100 since the close and returns -1 while there is none. A 100
        // would mean that the job ran to its end in spite of the close, so both end the wait and
        // the comparison below tells them apart.
        for (int i = atClose; i < progress.count(); ++i) {
            if (progress.at(i).at(0).toInt() == 0 || progress.at(i).at(0).toInt() == 100)
                return progress.at(i).at(0).toInt();
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended() >= 0, 60000);
    QCOMPARE(ended(), 0);
    QVERIFY(!QFileInfo::exists(path));
    // Nothing at all may remain, hidden files included, so a partly written working file counts as
    // a failure as well.
    QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// %1 is the path, %2 the number of pages kept and %3 the number asked for. The test fills them in
// from the file it finds.
void TestPdfFrame::stoppedPdfSaysWhatItKept_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("said");
    QTest::newRow("English")
        << "1033"
        << "The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).";
    QTest::newRow("Russian") << "1049"
                             << QString::fromUtf8("Экспорт остановлен: %1 сохранён только со страницами, "
                                                  "записанными до остановки (%2 из %3).");
}

// A PDF stopped by closing the generator is finished with the pages written
// so far under its name: the user is told it holds only those, in the
// program's language.
void TestPdfFrame::stoppedPdfSaysWhatItKept()
{
    QFETCH(QString, language);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    // Five large pictures used eight times make 40 pages, hence the 2.5 percent a page noted
    // below.
    const QStringList images = pictures(5, QSize(3000, 4000));
    QStringList many;
    for (int i = 0; i < 8; ++i)
        many << images;
    const QString path = m_out + "stopped.pdf";
    QString notice;
    const QString shot = kvtest::shotFolder() + "/generator-stopped-" + language + ".png";
    // Declared outside runDialog(), because the notice can come after the generator has closed and
    // runDialog() has returned. It has to be able to answer until the wait below is over.
    kvtest::ModalAction answer(kvtest::onNextModal<IMsgBox>([&notice, shot](IMsgBox *box) {
        notice = box->findChild<QLabel *>()->text();
        box->grab().save(shot);
        for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
            if (b->id().toString() == "Ok")
                b->click();
        }
    }));
    // A page or more written (each is 2.5 of the 100).
    ProgressHold hold(m_frame->imageThread(), 3);
    runDialog(many, 0, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("stopped");
        dialog->getButton(Start)->click();
        QTRY_VERIFY_WITH_TIMEOUT(hold.held(), 60000);
        dialog->close();
        hold.release();
    });
    // The notice comes from the end of the job in another thread, so it is waited for with the
    // event loop running.
    QTRY_VERIFY_WITH_TIMEOUT(!notice.isEmpty(), 60000);
    // Counted in the file itself. If the file is missing or damaged the count is 0, which the next
    // check refuses.
    const int kept = field(kvtest::runTool("pdfinfo", {path}), "Pages:\\s+(\\d+)").toInt();
    // Between 1 and 39: no pages would mean that nothing was kept, and all 40 that the job was not
    // stopped.
    QVERIFY2(kept > 0 && kept < many.size(), qPrintable(QString::number(kept) + " " + notice));
    // The number in the message must be the number of pages really in the file, not an estimate
    // from the progress.
    QCOMPARE(notice, said.arg(QDir::toNativeSeparators(path)).arg(kept).arg(many.size()));
}

void TestPdfFrame::checkedPagesOfTheWorkspace_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("pdf") << 0;
    QTest::newRow("tif") << 1;
    QTest::newRow("ofd") << 2;
}

void TestPdfFrame::checkedPagesOfTheWorkspace()
{
    QFETCH(int, kind);
    // Three pages listed in the workspace, the first and the last checked.
    const QString photo = m_out + "photo/";
    // A folder below the output folder: the checks of the written document do not meet it, and it
    // is fresh for each row.
    QDir().mkpath(photo);
    g_photoPath = photo;
    g_createFolderByDate = false;
    const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        QImage page(1200, 1600, QImage::Format_RGB32);
        page.fill(colours[i]);
        QVERIFY(page.save(photo + QString("page%1.jpg").arg(i)));
    }
    IImgList *list = m_doc->imgList();
    m_frame->reloadDocumentImages(photo);
    // The list fills while events are handled, so the size is polled. Rows must not be clicked
    // before all three are there.
    QTRY_COMPARE(list->paths(false).size(), 3);
    for (int row : {0, 2})
        kvtest::clickRowCheck(list, row);
    // paths() returns a list per entry, so the entries are flattened into the plain list the
    // dialog takes, and empty strings are dropped.
    QStringList checked;
    for (const QStringList &entry : list->paths(true)) {
        for (const QString &path : entry) {
            if (!path.isEmpty())
                checked << path;
        }
    }
    QCOMPARE(checked.size(), 2);

    QString toast, path;
    runDialog(checked, kind, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("checked");
        if (kind == 0) {
            // The whole screen: the workspace with the generator over it.
            dialog->move(m_frame->geometry().center() - dialog->rect().center());
            // Gives the moved dialog time to be painted before the screen is captured.
            QTest::qWait(100);
            QGuiApplication::primaryScreen()->grabWindow(0).save(kvtest::shotFolder() +
                                                                 "/workspace-generator-over-list.png");
        }
        toast = startAndWait(dialog);
        path = dialog->outputPath();
    });
    const char *suffixes[] = {".pdf", ".tif", ".ofd"};
    // Indexed by kind, so the order has to match the rows: 0 PDF, 1 TIF, 2 OFD.
    QCOMPARE(path, m_out + "checked" + suffixes[kind]);
    QVERIFY2(toast.endsWith("file saved successfully!"), qPrintable(toast));
    // Two pages, red then blue.
    QList<QColor> pages;
    if (kind == 0) {
        QCOMPARE(field(kvtest::runTool("pdfinfo", {path}), "Pages:\\s+(\\d+)").toInt(), 2);
        kvtest::runTool("pdftoppm", {"-r", "10", "-png", path, m_out + "pdfpage"});
        // Sorted by name, which puts the rendered pages in page order. The colours below are
        // checked by position.
        for (const QString &png : QDir(m_out).entryList({"pdfpage*.png"}, QDir::Files, QDir::Name)) {
            const QImage page(m_out + png);
            pages << page.pixelColor(page.width() / 5, page.height() / 5);
        }
    } else if (kind == 1) {
        QCOMPARE(kvtest::runTool("tiffinfo", {path}).count("TIFF Directory at offset"), 2);
        // Decoded by libtiff through OpenCV (BGR).
        std::vector<cv::Mat> mats;
        QVERIFY(cv::imreadmulti(path.toStdString(), mats, cv::IMREAD_COLOR));
        for (const cv::Mat &mat : mats) {
            // OpenCV stores blue first, so the channels are taken in reverse. Without that the red
            // page would be read as blue and the order would seem swapped.
            const cv::Vec3b p = mat.at<cv::Vec3b>(mat.rows / 2, mat.cols / 2);
            pages << QColor(p[2], p[1], p[0]);
        }
    } else {
        const kvtest::OfdPackage package(path, m_out + "unzipped");
        QVERIFY(package.isValid());
        // Pages in document order, each with its picture.
        for (const kvtest::OfdElement &page : package.elements("Doc_0/Document.xml", "ofd:Page")) {
            const QString content = "Doc_0/" + page.attributes.value("BaseLoc");
            const QString resource =
                package.elements(content, "ofd:ImageObject").value(0).attributes.value("ResourceID");
            // The MediaFile inside the MultiMedia of that id.
            QString file;
            bool inMedia = false;
            // The elements come one after another without nesting. inMedia therefore remembers
            // whether the last MultiMedia had the wanted id, and the MediaFile met next belongs to
            // it.
            for (const kvtest::OfdElement &e : package.elements("Doc_0/PublicRes.xml")) {
                if (e.name == "ofd:MultiMedia")
                    inMedia = e.attributes.value("ID") == resource;
                else if (e.name == "ofd:MediaFile" && inMedia && file.isEmpty())
                    file = e.text;
            }
            const QImage picture(package.path("Doc_0/Res/" + file));
            pages << picture.pixelColor(picture.width() / 2, picture.height() / 2);
        }
    }
    QCOMPARE(pages.size(), 2);
    // Red and then blue proves both that the unchecked green page was left out and that the order
    // was kept.
    QVERIFY2(pages.at(0).red() > 200 && pages.at(0).blue() < 60, qPrintable(pages.at(0).name()));
    QVERIFY2(pages.at(1).blue() > 200 && pages.at(1).red() < 60, qPrintable(pages.at(1).name()));
    // The list belongs to the main window, which the following rows use again, so its entries are
    // not left behind.
    list->removeItems(false);
}

void TestPdfFrame::longDocumentsRunToTheirEnd_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("PDF") << 0;
    QTest::newRow("TIF") << 1;
    QTest::newRow("OFD") << 2;
}

void TestPdfFrame::longDocumentsRunToTheirEnd()
{
    QFETCH(int, kind);
    // More pages than percent: one page is less than one percent.
    const int count = 150;
    // Small pictures keep 150 pages quick. A page is 100 / 150 = 0.67 percent, so rounding down
    // would report 0 for the first one.
    const QStringList images = pictures(count, QSize(48, 64));
    QString toast, path;
    QList<int> values;
    bool startWhileRunning = false;
    runDialog(images, kind, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("long");
        auto *bar = dialog->findChild<QProgressBar *>();
        // The bar emits when its value changes, so a percentage that several pages share is
        // recorded once.
        const QMetaObject::Connection watch =
            connect(bar, &QProgressBar::valueChanged, bar, [&, dialog](int value) {
                values << value;
                // Start comes back only with the end of the job.
                if (value > 0 && value < 100)
                    startWhileRunning = startWhileRunning || dialog->isButtonEnabled(Start);
            });
        toast = startAndWait(dialog);
        // The lambda holds references to local variables and must not be called for later changes
        // of the bar.
        disconnect(watch);
        path = dialog->outputPath();
    });
    const QString saved[] = {"PDF file saved successfully!", "TIF file saved successfully!",
                             "OFD file saved successfully!"};
    QCOMPARE(toast, saved[kind]);
    QVERIFY(!startWhileRunning);
    // 1 first, then never back to 0 before 100; the bar returns to 0 after.
    QVERIFY(values.size() >= 3);
    QCOMPARE(values.first(), 1);
    // indexOf() gives -1 without a 100, and 0 would mean that nothing came before it. Both are
    // refused, so the loop below has values to check.
    const int end = values.indexOf(100);
    QVERIFY2(end > 0, qPrintable(QString("no 100 in %1 values").arg(values.size())));
    for (int i = 0; i < end; ++i)
        QVERIFY2(values.at(i) >= 1 && (i == 0 || values.at(i) >= values.at(i - 1)),
                 qPrintable(QString("value %1 at %2").arg(values.at(i)).arg(i)));
    // After 100 there is exactly one more value, 0. It has to arrive before Start is enabled
    // again, as the recording ends there.
    QCOMPARE(values.mid(end), (QList<int>{100, 0}));
    if (kind == 0) {
        QCOMPARE(field(kvtest::runTool("pdfinfo", {path}), "Pages:\\s+(\\d+)").toInt(), count);
    } else if (kind == 1) {
        QCOMPARE(kvtest::runTool("tiffinfo", {path}).count("TIFF Directory at offset"), count);
    } else {
        const kvtest::OfdPackage package(path, m_out + "unzipped");
        QVERIFY(package.isValid());
        QCOMPARE(package.files("Doc_0/Res/").size(), count);
    }
}

// Four entries in this order: a good picture, a file that is no picture, a path without a file,
// and another good picture. The two failures stand in the middle, so the job must go on after
// each.
void TestPdfFrame::unreadablePicturesAreNamed()
{
    QStringList images = pictures(3);
    QFile broken(images.at(1));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("no picture");
    broken.close();
    images.insert(2, m_dir.path() + "/gone.jpg");
    QString toast, path, notice;
    runDialog(images, 0, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("with gaps");
        // Arranged before the start, as the notice can appear as soon as the job ends.
        kvtest::ModalAction answer(kvtest::answerNextMessageBox("Ok", &notice));
        toast = startAndWait(dialog);
        // Start may be enabled again before the notice has been shown and answered, so the dialog
        // must not be closed yet.
        QTRY_VERIFY_WITH_TIMEOUT(!notice.isEmpty(), 10000);
        path = dialog->outputPath();
    });
    // Not "saved successfully": the notice says what it holds.
    QVERIFY2(!toast.contains("successfully"), qPrintable(toast));
    const QString broken1 = QFileInfo(images.at(1)).fileName();
    // The count covers the pictures given, 2 of 4, and the name is the completed one with its
    // suffix.
    QVERIFY2(notice.startsWith("with gaps.pdf was saved.\n2 of 4 pages could not be processed:"),
             qPrintable(notice));
    QVERIFY2(notice.contains(broken1 + " - the file cannot be read as a picture"), qPrintable(notice));
    QVERIFY2(notice.contains("gone.jpg - the file does not exist"), qPrintable(notice));
    // They are left out: no empty page stands for them.
    QCOMPARE(field(kvtest::runTool("pdfinfo", {path}), "Pages:\\s+(\\d+)").toInt(), 2);
}

// The expected pages include the two pictures around the TIFF: three pages make 5 in all. With
// page 2 damaged and the chain broken after page 3, pages 1 and 3 remain and make 4.
void TestPdfFrame::tiffPagesCarried_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("structure"); // of fax.tif, tiffchains.h, between two pictures
    QTest::addColumn<int>("pages");         // of the document
    QTest::addColumn<QString>("notice");    // empty: saved successfully
    // The "5" counts two pictures and the three pages reached before the break. The page past it
    // is not part of that number and is reported in the last line instead.
    const QString gaps =
        "fax.pdf was saved.\n1 of 5 pages could not be processed, nor could those past a break in a chain "
        "of pages:\nfax.tif, page 2 - the "
        "picture is damaged or incomplete\nfax.tif - its pages after page 3 cannot be read: the "
        "chain of its pages breaks off there";
    QTest::newRow("pdf, three pages and their previews") << 0 << "P r P r P r" << 5 << "";
    QTest::newRow("tif, three pages and their previews") << 1 << "P r P r P r" << 5 << "";
    QTest::newRow("ofd, three pages and their previews") << 2 << "P r P r P r" << 5 << "";
    QTest::newRow("pdf, page 2 damaged, broken after page 3") << 0 << "P D P | P" << 4 << gaps;
    // The copy is needed because replace() changes the string it is called on. Here the document
    // and the TIFF picture have the same name, fax.tif, in different folders.
    QTest::newRow("tif, page 2 damaged, broken after page 3")
        << 1 << "P D P | P" << 4 << QString(gaps).replace("fax.pdf", "fax.tif");
}

// The generator given a TIFF of several pages between two pictures: the
// document holds every page of it, not its previews, and says so only of
// a document of every page; a page that cannot be read and the pages past
// a break in the chain are named.
void TestPdfFrame::tiffPagesCarried()
{
    QFETCH(int, kind);
    QFETCH(QString, structure);
    QFETCH(int, pages);
    QFETCH(QString, notice);
    QStringList images = pictures(2);
    images.insert(1, m_dir.path() + "/fax.tif");
    // Written anew for each row, since the rows share the path but not the structure.
    QVERIFY(kvtest::writeTiffChain(images.at(1), structure));
    QString toast, path, told;
    runDialog(images, kind, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("fax");
        // Also set up in rows that expect no message. If one appears it is answered and its text
        // lands in told, where the comparison with the empty notice finds it.
        kvtest::ModalAction answer(kvtest::answerNextMessageBox("Ok", &told));
        toast = startAndWait(dialog);
        // Waits just where a notice is expected; the other rows would run into the time limit.
        if (!notice.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 10000);
        path = dialog->outputPath();
        kvtest::screenshot(dialog,
                           QString("pdf-generator-tiff-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    });
    QCOMPARE(told, notice);
    if (notice.isEmpty())
        QVERIFY2(toast.contains("successfully"), qPrintable(toast));
    else
        QVERIFY2(!toast.contains("successfully"), qPrintable(toast));
    if (kind == 0) {
        QCOMPARE(field(kvtest::runTool("pdfinfo", {path}), "Pages:\\s+(\\d+)").toInt(), pages);
    } else if (kind == 1) {
        QCOMPARE(kvtest::runTool("tiffinfo", {path}).count("TIFF Directory at offset"), pages);
    } else {
        const kvtest::OfdPackage package(path, m_out + "unzipped");
        QVERIFY(package.isValid());
        // Counts the pictures registered as resources, one for each page expected in the document.
        QCOMPARE(package.elements("Doc_0/PublicRes.xml", "ofd:MediaFile").size(), pages);
    }
}

// %1 stands for a path known only when the test runs, so the rows carry it as a marker in both
// folder and message. The reasons are the system's own words for the failed write.
void TestPdfFrame::unwritableDocumentsAreSaid_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("folder");   // the storage path; %1: a file of the test
    QTest::addColumn<QString>("language"); // the program's catalogue; empty for English
    QTest::addColumn<QString>("said");     // %1: the file of the test
    // Nothing is made under a file; not even root writes in /sys.
    // clang-format off
    QTest::newRow("pdf, a file for a folder") << 0 << "%1/" << ""
        << "export.pdf was not saved.\n%1/export.pdf could not be written: Not a directory";
    QTest::newRow("ofd, a file for a folder, in Russian") << 2 << "%1/" << "1049"
        << QString::fromUtf8("Файл export.ofd не сохранён.\n"
                             "Не удалось записать %1/export.ofd: Не является каталогом");
    // No %1 here: nothing of the test's file occurs in the path or the message, and arg() leaves
    // both texts as they are.
    QTest::newRow("tif, a system folder, in Russian") << 1 << "/sys/" << "1049"
        << QString::fromUtf8("Файл export.tif не сохранён.\n"
                             "Не удалось записать /sys/export.tif: Отказано в доступе");
    // clang-format on
}

// A document that cannot be written where the storage path says: the notice
// names it with the system's reason, all in the program's language.
void TestPdfFrame::unwritableDocumentsAreSaid()
{
    QFETCH(int, kind);
    QFETCH(QString, folder);
    QFETCH(QString, language);
    QFETCH(QString, said);
    const kvtest::ProgramLanguage inLanguage(language);
    QVERIFY(inLanguage.isLoaded());
    const QString file = m_out + "a file";
    QFile made(file);
    // Creates the plain file that some rows name as if it were a folder, and makes sure its
    // content was written.
    QVERIFY(made.open(QIODevice::WriteOnly) && made.write("not a folder") > 0);
    made.close();
    // Replaces the path set by init() before the dialog is opened. "%1/" becomes the path of the
    // file followed by a slash.
    g_documentPath = folder.arg(file);
    QString notice;
    runDialog(pictures(2), kind, [&](IPdfFrame *dialog) {
        dialog->findChild<QLineEdit *>()->setText("export");
        const QString tag =
            QString(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        kvtest::ModalAction answer(kvtest::onNextModal<IMsgBox>([&notice, tag](IMsgBox *box) {
            notice = box->findChild<QLabel *>()->text();
            QGuiApplication::primaryScreen()->grabWindow(0).save(kvtest::shotFolder() +
                                                                 "/generator-not-written-" + tag + ".png");
            for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
                if (b->id().toString() == "Ok")
                    b->click();
            }
        }));
        // The toast is not looked at: the outcome is told by the message box alone.
        startAndWait(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!notice.isEmpty(), 10000);
    });
    QCOMPARE(notice, said.arg(file));
    // The file in the way keeps the 12 bytes of "not a folder": it was neither replaced by a
    // folder nor written over.
    QCOMPARE(QFileInfo(file).size(), qint64(12));
}

// The moc file is included after it because the class with Q_OBJECT is declared in this source and
// not in a header.
KV_APP_TEST_MAIN(TestPdfFrame)
#include "tst_pdfframe.moc"

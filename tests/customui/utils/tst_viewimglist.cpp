/*
 * Exercises the capture strip both alone in a host window and inside the main frame's own pages.
 * Most tests add entries to a fresh strip, press a button of its bar and look at what comes out: a
 * dialog, a message, an opened folder or a written file. Dialogs run inside the click, so their
 * handlers are registered beforehand and copy results into locals that are checked once the click
 * returns. The main frame, the message boxes and the output globals outlive a single test, so
 * tests preset them or put them back.
 */
#include <QtTest>

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "apprig.h"
#include "customui/document/ipdfframe.h"
#include "customui/utils/idoccameralist.h"
#include "customui/utils/idoccameralistitem.h"
#include "customui/utils/ipopupbutton.h"
#include "customui/utils/itimerwidget.h"
#include "customui/utils/iviewimglist.h"
#include "customui/docscan/idocscan.h"
#include "customui/visualizer/ivisualizer.h"
#include "iglobals.h"
#include "modalwatch.h"
#include "screenrig.h"
#include "screenshots.h"
#include "toolrun.h"
#include "service/iconfigureservice.h"
#include "urlrecorder.h"
#include "widgets/itimemsgbox.h"

// The capture strip inside the program: folding with the entry count, the
// timed modes' hand-over to the panel, the bar's PDF, print and folder
// buttons, and screen captures written under the output naming.
namespace {

// A plain coloured image. Tests pass another size only where the size itself matters, as for the
// thumbnail or the split pages.
QImage picture(const QColor &color, const QSize &size = QSize(160, 120))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// One entry square of 140 and the 5 below it.
constexpr int RowHeight = 145;

} // namespace

class TestViewImglist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void countFoldsAndUnfolds();
    void runKeepsTheListFolded();
    void barNeedsAnImage_data();
    void barNeedsAnImage();
    void pdfCompositeFillsTheGenerator();
    void printShowsEveryPicture();
    void openDirectory();
    void saveImage();
    void saveImageUnwritable();
    void onTheVisualizer();
    void pdfCompositeEndsLikeTheGenerator_data();
    void pdfCompositeEndsLikeTheGenerator();

private:
    void addPictures(int n);

    QTemporaryDir m_dir;
    MainFrame *m_frame = nullptr;
    QWidget *m_host = nullptr;
    IViewImglist *m_strip = nullptr;
};

void TestViewImglist::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_frame = kvtest::mainFrame();
    QVERIFY(m_frame);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // The expected heights and thumbnail sizes are in unscaled pixels, for example 145 for a row,
    // so the tests hold only at a scale of 1.
    QCOMPARE(g_scale, 1.0);
    g_langId = "1033";
}

void TestViewImglist::init()
{
    // Set anew for each test because saveImageUnwritable() points it at a place that cannot be
    // created. Folders by date are off so that files land directly in this path.
    g_photoPath = m_dir.path() + "/photo/";
    g_createFolderByDate = false;
    m_host = new QWidget;
    m_host->setStyleSheet("background:#3c4a5a;");
    m_host->resize(300, 900);
    auto *layout = new QVBoxLayout(m_host);
    m_strip = new IViewImglist(kvtest::application(), m_host);
    layout->addWidget(m_strip, 0, Qt::AlignRight | Qt::AlignBottom);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

// The strip is a child of m_host and goes with it; init() builds the next pair.
void TestViewImglist::cleanup()
{
    delete m_host;
    m_host = nullptr;
}

void TestViewImglist::addPictures(int n)
{
    // The name uses the current entry count, so a second call goes on where the first ended: p0
    // after an empty strip, then p1 and so on. Only the path is made up, no file is written.
    for (int i = 0; i < n; ++i)
        m_strip->addItem(picture(Qt::darkGreen),
                         m_dir.filePath(QString("p%1.jpg").arg(m_strip->itemCount())));
}

// The list height follows the entry count: one entry shows one row of 145, two unfold the list to
// 290, and five stop at four rows, 580. The header's checked state stands for unfolded, and
// emptying the strip resets it and hides the strip.
void TestViewImglist::countFoldsAndUnfolds()
{
    QVERIFY(m_strip->isHidden());
    addPictures(1);
    QVERIFY(m_strip->isVisible());
    QCOMPARE(m_strip->header()->countText(), QString(" (1)"));
    QVERIFY(!m_strip->header()->isChecked());
    QCOMPARE(m_strip->list()->height(), RowHeight);

    addPictures(1);
    QVERIFY(m_strip->header()->isChecked());
    QCOMPARE(m_strip->list()->height(), 2 * RowHeight);

    addPictures(3);
    QCOMPARE(m_strip->header()->countText(), QString(" (5)"));
    QCOMPARE(m_strip->list()->height(), 4 * RowHeight);
    kvtest::screenshot(m_host, "viewimglist-unfolded");

    // Folding by the header shows one row.
    QTest::mouseClick(m_strip->header(), Qt::LeftButton);
    QVERIFY(!m_strip->header()->isChecked());
    QCOMPARE(m_strip->list()->height(), RowHeight);
    QTest::mouseClick(m_strip->header(), Qt::LeftButton);
    QCOMPARE(m_strip->list()->height(), 4 * RowHeight);

    m_strip->clearItems(false);
    QVERIFY(m_strip->isHidden());
    QVERIFY(!m_strip->header()->isChecked());
    QCOMPARE(m_strip->header()->countText(), QString(" (0)"));
}

void TestViewImglist::runKeepsTheListFolded()
{
    addPictures(2);
    QVERIFY(m_strip->header()->isChecked());
    QVERIFY(m_strip->startContinuous(3, 60));
    QVERIFY(m_strip->isContinuousShooting());
    // The run folds a list that two entries had unfolded, and it swaps header and bar for the
    // timer panel.
    QVERIFY(!m_strip->header()->isChecked());
    QVERIFY(m_strip->header()->isHidden());
    QVERIFY(m_strip->bar()->isHidden());
    QVERIFY(m_strip->timerPanel()->isVisible());
    QCOMPARE(m_strip->list()->height(), RowHeight);
    addPictures(2);
    // Outside a run, added entries unfold the list, as the two at the start did. Here four entries
    // must still show a single row.
    QVERIFY(!m_strip->header()->isChecked());
    QCOMPARE(m_strip->list()->height(), RowHeight);
    kvtest::screenshot(m_host, "viewimglist-continuous");

    // An emptied strip stays in view while its run goes on.
    m_strip->clearItems(false);
    QVERIFY(m_strip->isVisible());
    m_strip->stop();
    QVERIFY(!m_strip->isContinuousShooting());
    QVERIFY(m_strip->header()->isVisible());
    QVERIFY(m_strip->bar()->isVisible());
}

void TestViewImglist::barNeedsAnImage_data()
{
    // The number is the button's place in the bar: 0 makes the PDF, 1 prints and 2, used in
    // openDirectory(), opens the folder.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("pdfSelected");
    QTest::newRow("pdf, nothing selected") << 0 << false;
    QTest::newRow("pdf, only a document selected") << 0 << true;
    QTest::newRow("print, nothing selected") << 1 << false;
    QTest::newRow("print, only a document selected") << 1 << true;
}

void TestViewImglist::barNeedsAnImage()
{
    QFETCH(int, button);
    QFETCH(bool, pdfSelected);
    addPictures(1);
    // Becomes row 1, after the picture in row 0. Marking it gives a selection that holds no image,
    // which has to be refused just like an empty one.
    m_strip->addFile(0, m_dir.filePath("d.pdf"));
    if (pdfSelected)
        m_strip->list()->entryAt(1)->setMarked(true);
    // The message box is shared between tests and keeps its last text. The placeholder makes sure
    // that the text read below comes from this click and not from the previous data row.
    ITimeMsgBox::instance()->showMessage("-", 0, -1000, -1000);
    m_strip->getButton(button)->click();
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("Please select an image file first!"));
}

// The rows are p0, p1 and p2, then the split picture with its two files, then the PDF. Marking 1,
// 3 and 4 must list p1, both halves of the split picture in order, and nothing for the PDF.
void TestViewImglist::pdfCompositeFillsTheGenerator()
{
    addPictures(3);
    m_strip->addItem(picture(Qt::red), m_dir.filePath("s-l.jpg"), picture(Qt::blue),
                     m_dir.filePath("s-r.jpg"));
    m_strip->addFile(0, m_dir.filePath("d.pdf"));
    for (int row : {1, 3, 4})
        m_strip->list()->entryAt(row)->setMarked(true);
    QStringList listed;
    // Must be registered before the click, which returns only after the dialog has closed. That is
    // also why the handler can write to locals of this function.
    kvtest::onNextModal<IPdfFrame>([&](IPdfFrame *frame) {
        auto *table = frame->findChild<QTableWidget *>();
        for (int row = 0; row < table->rowCount(); ++row)
            listed << table->item(row, 1)->text();
        QCOMPARE(frame->kind(), 0);
        frame->reject();
    });
    m_strip->getButton(0)->click();
    QCOMPARE(listed,
             (QStringList{m_dir.filePath("p1.jpg"), m_dir.filePath("s-l.jpg"), m_dir.filePath("s-r.jpg")}));
}

void TestViewImglist::printShowsEveryPicture()
{
    QStringList files;
    for (const QColor &color : {QColor(Qt::red), QColor(Qt::blue)}) {
        // The colour name without its leading "#" serves as file name, so red gives ff0000.png.
        // Unlike in addPictures() the files really exist.
        files << m_dir.filePath(color.name().mid(1) + ".png");
        QVERIFY(picture(color).save(files.last()));
        m_strip->addItem(picture(color), files.last());
    }
    m_strip->list()->selectAll();
    // Stays at -1 if no dialog comes up, so a missing preview fails the comparison too.
    int pages = -1;
    // The preview sits in the workspace's "Batch Print" dialog.
    kvtest::onNextModal<QDialog>([&](QDialog *dialog) {
        auto *preview = dialog->findChild<QPrintPreviewDialog *>();
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        // Has the pages laid out now, so that pageCount() does not depend on whether the preview
        // has been painted yet.
        widget->updatePreview();
        pages = widget->pageCount();
        preview->reject();
    });
    m_strip->getButton(1)->click();
    QCOMPARE(pages, 2);
}

void TestViewImglist::openDirectory()
{
    // Has to exist before the click to catch the folder being opened.
    kvtest::UrlRecorder urls;
    addPictures(1);
    m_strip->getButton(2)->click();
    QCOMPARE(urls.opened, QStringList{g_photoPath});
}

// The file name is the prefix plus the number 7 padded to four digits, img0007, and the offset of
// 1 then moves the number on to 8. The thumbnail is 150 wide, and its height is 200 * 150 / 320 =
// 93.75, cut to 93.
void TestViewImglist::saveImage()
{
    g_fileName = "img";
    g_fileNumLength = 4;
    g_fileNumOffset = 1;
    IConfigureService::instance()->setFileCurrentNum(7);
    g_photoFormat = "jpg";
    QVERIFY(QDir().mkpath(g_photoPath));
    m_strip->saveImage(picture(Qt::darkCyan, QSize(320, 200)));
    const QString path = g_photoPath + "img0007.jpg";
    QCOMPARE(m_strip->filePaths(false, false), QStringList{path});
    // Reads the file back from disk. A missing or broken file would give a null image of size 0 x
    // 0 and fail the next check.
    const QImage written(path);
    QCOMPARE(written.size(), QSize(320, 200));
    QCOMPARE(g_fileCurrentNum, 8);
    // The thumbnail fits the square.
    QCOMPARE(m_strip->list()->entryAt(0)->image().size(), QSize(150, 93));
    // The next capture of the processing thread takes the next number.
    QCOMPARE(m_frame->imageThread()->nextOutputPath("jpg", QString(), false), g_photoPath + "img0008.jpg");
    // The path was only asked for to see its number and no picture follows, so it is released
    // again.
    m_frame->imageThread()->releaseOutputPaths();
}

void TestViewImglist::saveImageUnwritable()
{
    // A folder below a plain file cannot be made, not even by root.
    QFile blocker(m_dir.filePath("plain"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    g_photoPath = m_dir.filePath("plain/photo/");
    g_photoFormat = "png";
    // Has to come before the save. It also makes the test fail if the message is never logged.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("saveImage failed"));
    ITimeMsgBox::instance()->showMessage("-", 0, -1000, -1000);
    m_strip->saveImage(picture(Qt::darkCyan));
    // A picture that could not be written must not become an entry, so the strip stays empty and
    // therefore hidden.
    QCOMPARE(m_strip->itemCount(), 0);
    QVERIFY(m_strip->isHidden());
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("The picture could not be saved..."));
}

void TestViewImglist::onTheVisualizer()
{
    m_frame->switchMode(2, true);
    // This strip belongs to the main frame and not to init(), so cleanup() does not remove its
    // entries. The test empties it and switches the page back itself.
    IViewImglist *strip = m_frame->visualizer()->imgList();
    strip->addItem(picture(Qt::darkGreen), m_dir.filePath("a.jpg"));
    strip->addItem(picture(Qt::red, QSize(60, 80)), m_dir.filePath("b-l.jpg"),
                   picture(Qt::blue, QSize(60, 80)), m_dir.filePath("b-r.jpg"));
    strip->addFile(0, m_dir.filePath("d.pdf"));
    strip->addTempItem("task", picture(Qt::gray));
    QVERIFY(strip->isVisible());
    QVERIFY(strip->header()->isChecked());
    // Lets the page settle and paint before the screenshot.
    QTest::qWait(200);
    kvtest::screenshot(m_frame, "visualizer-strip");
    QVERIFY(strip->startContinuous(5, 60));
    QTest::qWait(200);
    kvtest::screenshot(m_frame, "visualizer-strip-continuous");
    strip->stop();
    strip->clearItems(false);
    QVERIFY(strip->isHidden());
    m_frame->switchMode(0, true);
}

void TestViewImglist::pdfCompositeEndsLikeTheGenerator_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("visualizer") << int(PageVisualizer);
    QTest::newRow("document scan") << int(PageDocScan);
}

void TestViewImglist::pdfCompositeEndsLikeTheGenerator()
{
    QFETCH(int, page);
    m_frame->switchMode(page, true);
    IViewImglist *strip =
        page == PageVisualizer ? m_frame->visualizer()->imgList() : m_frame->docScan()->imgList();
    QVERIFY(strip);
    // The page's strip lives on between tests, and leftover entries would add pages to the PDF,
    // which must have exactly three.
    strip->clearItems(false);
    QStringList files;
    for (const QColor &color : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::darkGreen)}) {
        files << m_dir.filePath(QString("strip%1-%2.png").arg(page).arg(files.size()));
        QVERIFY(picture(color, QSize(120, 160)).save(files.last()));
        strip->addItem(picture(color), files.last());
    }
    strip->list()->selectAll();
    g_documentPath = m_dir.path() + QString("/composite%1/").arg(page);
    QDir().mkpath(g_documentPath);
    ITimeMsgBox::topLevelInstance()->showMessage("-", 0, -1000, -1000);
    QString toast;
    bool ready = false;
    QString output;
    QList<int> values;
    kvtest::onNextModal<IPdfFrame>([&](IPdfFrame *dialog) {
        auto *bar = dialog->findChild<QProgressBar *>();
        // Connected before Start is pressed so that no progress value is missed. With the bar as
        // context, the connection ends with the dialog.
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&values](int v) { values << v; });
        dialog->getButton(9)->click();
        // Waits for Start to become usable again. This relies on the click having greyed it
        // already; otherwise the wait would end at once, before the PDF is done.
        ready = QTest::qWaitFor([dialog] { return dialog->isButtonEnabled(9); }, 60000);
        toast = ITimeMsgBox::topLevelInstance()->text();
        output = dialog->outputPath();
        kvtest::grabScreen(QString("strip-pdf-composite-%1").arg(page));
        // Ready for another run: adding, ordering and Start usable again.
        ready =
            ready && dialog->isButtonEnabled(0) && dialog->isButtonEnabled(2) && dialog->images().size() == 3;
        dialog->close();
    });
    strip->getButton(0)->click();
    // Checked out here because a failing QVERIFY inside the handler would leave only the handler,
    // with the dialog still open. It also fails if the dialog never appeared, as ready starts out
    // false.
    QVERIFY2(ready, "Start stays greyed");
    QCOMPARE(toast, QString("PDF file saved successfully!"));
    QVERIFY(kvtest::runTool("pdfinfo", {output}).contains(QRegularExpression("Pages:\\s+3\\n")));
    QVERIFY(values.contains(100));
    // The bar must have reached 100 and then gone back to 0, ready for another run.
    QCOMPARE(values.last(), 0);
    strip->clearItems(false);
    m_frame->switchMode(PageDocument, true);
}

KV_APP_TEST_MAIN(TestViewImglist)
#include "tst_viewimglist.moc"

// The batch panel of the workspace in the real main window: its page stack,
// the Apply and Quit bar, and the progress of a real job of the processing
// thread up to the copy of the results into the photo folder.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

#include "apprig.h"
#include "batchrig.h"
#include "customui/document/iautostackwidget.h"
#include "customui/document/ibatchframe.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentrightbar.h"
#include "customui/document/ifilterwidget.h"
#include "customui/document/ihomewidget.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "iglobals.h"
#include "msgboxanswer.h"
#include "pagelistclicks.h"
#include "widgets/iitoolbutton.h"
#include "workspacerig.h"

namespace {

// Looks at the middle pixel alone and lets neighbouring channels differ by up to 7, so small
// shifts from JPEG coding still pass. The red of listPages, (200, 40, 40), has a gap of 160
// between red and green and fails.
bool isGrey(const QImage &image)
{
    const QRgb pixel = image.pixel(image.width() / 2, image.height() / 2);
    return qAbs(qRed(pixel) - qGreen(pixel)) < 8 && qAbs(qGreen(pixel) - qBlue(pixel)) < 8;
}

// Matches the text and an id that converts to 1 or less, so a button with the same text but a
// higher id is passed over. An id that is no number converts to 0 and passes too. Hidden buttons
// are found as well, which lets buttonBar check that a button exists but is not shown. Null when
// nothing matches.
IIToolButton *barButton(IBatchFrame *frame, const QString &text)
{
    for (IIToolButton *button : frame->findChildren<IIToolButton *>()) {
        if (button->text() == text && button->id().toInt() <= 1)
            return button;
    }
    return nullptr;
}

} // namespace

// The rig base supplies m_doc, m_batch and m_photo. It is started once for the whole class, while
// the photo folder is renewed before and batch mode left after every test function and data row,
// so no test may count on pages listed by another.
class TestBatchFrame : public QObject, private kvtest::BatchRig
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(startBatchRig()); }
    void init() { freshPhotoFolder(); }
    void cleanup() { leaveBatch(); }

    void stackKeepsPagesById();
    void buttonBar_data();
    void buttonBar();
    void quitReturnsHome();
    void progressOfARealJob();
    void progressRouting_data();
    void progressRouting();

private:
    void listPages(const QStringList &names);
    int rowIndex(const QString &name) const;
    IImgListItem *row(const QString &name) const;
    // As a user does, by the row's check button.
    void clickCheck(const QString &name);
};

// Gives one entry per name: a 200 x 300 file on disk, a 100 x 150 thumbnail in the list and no
// right page. The files must be real because the job in progressOfARealJob reads and replaces
// them. A failing check in here returns from this helper only; the calling test runs on, though it
// is marked as failed.
void TestBatchFrame::listPages(const QStringList &names)
{
    // Announced to the workspace as the processing thread announces pages.
    m_doc->imgList()->removeItems(false);
    for (const QString &name : names) {
        QImage page(200, 300, QImage::Format_RGB32);
        page.fill(QColor(200, 40, 40));
        QVERIFY(page.save(m_photo + name));
        m_doc->slDocumentImage(page.scaled(100, 150), m_photo + name, QImage(), QString());
    }
    QCOMPARE(m_doc->imgList()->count(), names.size());
}

// Both sides are cleaned before they are compared, so a doubled slash in either path does not hide
// a match. Returns -1 for a name that is not listed.
int TestBatchFrame::rowIndex(const QString &name) const
{
    IImgList *list = m_doc->imgList();
    for (int i = 0; i < list->count(); ++i) {
        if (QDir::cleanPath(list->rowItem(i)->path()) == QDir::cleanPath(m_photo + name))
            return i;
    }
    return -1;
}

// An unlisted name hands -1 to rowItem; progressOfARealJob takes a null result as "not listed" and
// prints the paths that are there.
IImgListItem *TestBatchFrame::row(const QString &name) const
{
    return m_doc->imgList()->rowItem(rowIndex(name));
}

void TestBatchFrame::clickCheck(const QString &name)
{
    kvtest::clickRowCheck(m_doc->imgList(), rowIndex(name));
}

void TestBatchFrame::stackKeepsPagesById()
{
    // The ids 3 and 7 are deliberately no positions, so a stack that mixed up id and position
    // would fail. The third page is a child of the stack from the start and is therefore deleted
    // with it, whether or not its insertion is accepted.
    IAutoStackWidget stack;
    auto *first = new QWidget, *second = new QWidget, *taken = new QWidget(&stack);
    QSignalSpy changed(&stack, &IAutoStackWidget::currentChanged);
    stack.insertWidget(3, first);
    stack.insertWidget(7, second);
    // Has to come before the insertion that warns; QTest also fails the test if the announced
    // message never arrives.
    QTest::ignoreMessage(QtWarningMsg, "Page index already exists!");
    stack.insertWidget(7, taken);
    stack.insertWidget(9, nullptr);
    stack.show();
    QCOMPARE(stack.currentIndex(), 3);
    QCOMPARE(stack.widget(7), second);
    QVERIFY(!stack.widget(9));
    QVERIFY(first->isVisible());
    QVERIFY(!second->isVisible());
    stack.setCurrentIndex(3);
    stack.setCurrentIndex(8);
    // The spy was attached before the first insertion, so 0 covers three cases: the first page
    // becoming current by itself, the current id 3 chosen again, and the unknown id 8.
    QCOMPARE(changed.count(), 0);
    stack.setCurrentIndex(7);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 7);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());
}

void TestBatchFrame::buttonBar_data()
{
    // The home row still names "Apply": the button must exist there but be hidden. On the text
    // recognition page the same bar shows "Start" instead.
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("bar");
    QTest::addColumn<QString>("apply");
    QTest::newRow("home") << 0 << false << "Apply";
    QTest::newRow("text recognition") << 1 << true << "Start";
    QTest::newRow("colour mode") << 6 << true << "Apply";
    QTest::newRow("unified size") << 13 << true << "Apply";
}

void TestBatchFrame::buttonBar()
{
    QFETCH(int, id);
    QFETCH(bool, bar);
    QFETCH(QString, apply);
    listPages({"a.jpg"});
    clickCheck("a.jpg");
    // From another page, so that the page really changes.
    m_doc->switchPage(id == 6 ? 7 : 6);
    m_doc->switchPage(id);
    QCOMPARE(m_batch->currentPage(), id);
    QCOMPARE(m_batch->page(id)->isVisible(), id != 0);
    IIToolButton *applyButton = barButton(m_batch, apply);
    QVERIFY(applyButton);
    QCOMPARE(applyButton->isVisible(), bar);
    QCOMPARE(barButton(m_batch, "Quit")->isVisible(), bar);
}

void TestBatchFrame::quitReturnsHome()
{
    listPages({"a.jpg", "b.jpg"});
    clickCheck("b.jpg");
    m_doc->switchPage(11);
    QVERIFY(m_doc->isEditing());
    // Nothing waits between the click and the checks, so the whole way home has to happen inside
    // the click.
    barButton(m_batch, "Quit")->click();
    QCOMPARE(m_batch->currentPage(), 0);
    QVERIFY(!m_doc->isEditing());
    QVERIFY(m_doc->rightBar()->homeWidget()->isVisible());
    QVERIFY(!m_batch->isVisible());
    QVERIFY(m_doc->header()->isEnabled());
}

void TestBatchFrame::progressOfARealJob()
{
    listPages({"a.jpg", "b.jpg", "c.jpg"});
    IImgList *list = m_doc->imgList();
    clickCheck("a.jpg");
    clickCheck("c.jpg");
    m_doc->switchPage(6);
    auto *bar = m_batch->findChild<QProgressBar *>();
    auto *label = m_batch->findChild<QLabel *>("progressLabel");
    // Taken before the job starts, to prove at the end that the thumbnail of the unchecked page
    // was not touched.
    const QImage before = row("b.jpg")->image();

    // A value short of 100 only moves the bar.
    m_batch->setProgress(99);
    QCOMPARE(bar->value(), 99);
    QCOMPARE(label->text(), QString("Progress:  99%"));
    QCOMPARE(m_batch->currentPage(), 6);

    // The grey job of the colour-mode page on the checked pages, run by the
    // processing thread, whose progress reaches the frame.
    QString said;
    // Has to be set up before the job, because the closing message box comes up while the test
    // waits in QTRY_COMPARE below, and its text is what ends that wait.
    kvtest::answerNextMessageBox("Ok", &said);
    qobject_cast<IFilterWidget *>(m_batch->page(6))->getButton(IFilterWidget::GrayMode)->click();
    QVERIFY(m_batch->apply());
    QVERIFY(m_batch->isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(said, QString("File Processing Done"), 30000);
    // Waited for separately: the bar need not be back at 0 at the moment the box's text is
    // recorded.
    QTRY_COMPARE(bar->value(), 0);
    QVERIFY(!m_batch->isRunning());
    QCOMPARE(m_batch->currentPage(), 6);

    // The results replaced the checked pages under their names; the list
    // shows them, the unchecked page is as it was.
    QVERIFY(isGrey(QImage(m_photo + "a.jpg")));
    QVERIFY(isGrey(QImage(m_photo + "c.jpg")));
    QVERIFY(!isGrey(QImage(m_photo + "b.jpg")));
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        QStringList shown;
        for (const QStringList &entry : list->paths(false))
            shown << entry.join('|');
        QVERIFY2(row(name), qPrintable(name + QString(" not listed: ") + shown.join(", ")));
    }
    QVERIFY(isGrey(row("a.jpg")->image()));
    QVERIFY(isGrey(row("c.jpg")->image()));
    QCOMPARE(row("b.jpg")->image(), before);
    // paths(true) gives the checked entries only, so two entries in list order also show that a
    // and c kept their check marks when their files were replaced.
    const QList<QStringList> paths = list->paths(true);
    QCOMPARE(paths.size(), 2);
    QCOMPARE(QDir::cleanPath(paths.at(0).value(0)), QDir::cleanPath(m_photo + "a.jpg"));
    QCOMPARE(QDir::cleanPath(paths.at(1).value(0)), QDir::cleanPath(m_photo + "c.jpg"));
}

void TestBatchFrame::progressRouting_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("shown");
    QTest::newRow("workspace current") << int(PageDocument) << 40;
    QTest::newRow("another screen current") << int(PageScanner) << 0;
}

void TestBatchFrame::progressRouting()
{
    QFETCH(int, screen);
    QFETCH(int, shown);
    auto *bar = m_batch->findChild<QProgressBar *>();
    QCOMPARE(bar->value(), 0);
    // The thread's progress while the generator is hidden: the batch frame
    // takes it only while the workspace is the current screen.
    const int current = g_currentMode;
    g_currentMode = screen;
    m_doc->slScheduleValue(40);
    // Put back before the comparison, since a failing QCOMPARE leaves the function at once and
    // would hand the wrong screen to the following tests.
    g_currentMode = current;
    QCOMPARE(bar->value(), shown);
    // The next row begins by checking that the bar stands at 0, so the 40 must not stay behind.
    m_batch->reset();
}

KV_APP_TEST_MAIN(TestBatchFrame)
#include "tst_batchframe.moc"

// The document workspace in the real main window on a real display: tool
// pages and edit mode, backups, imports by drop, the entry actions on a real
// photo folder, the right bar and its small dialogs, and printing.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

#include "apprig.h"
#include "pagelistclicks.h"
#include "processmemory.h"
#include "tifflayouts.h"
#include "tilebombs.h"
#include "workspacerig.h"
#include "customui/document/ibackupframe.h"
#include "customui/document/ibatchframe.h"
#include "customui/document/idocument.h"
#include "customui/document/idocumentboard.h"
#include "customui/document/idocumentrightbar.h"
#include "customui/document/ihomewidget.h"
#include "customui/document/ijumpframe.h"
#include "customui/document/iocrframe.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "filedialoganswer.h"
#include "iglobals.h"
#include "msgboxanswer.h"
#include "screenshots.h"
#include "toolrun.h"
#include "urlrecorder.h"
#include "widgets/itimemsgbox.h"

namespace {

// Compared word for word with the text of the toast.
const QString kNoSelection = "Please select the list file on the left first";

QImage picture(const QColor &colour, const QSize &size = QSize(120, 160))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A file that cannot be opened gives an empty array, so two missing files compare as equal. A test
// that needs the file to exist has to check that separately.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers every dialog of the workspace that comes up while it lives: the
// backup question with its button, every message box with "No" (or "Ok"),
// and the print preview by closing it; keeps what the boxes said.
class DialogAnswerer : public QObject
{
public:
    // With -1 the backup question is closed without an answer; 0 presses its backup button and 1
    // the one that declines.
    explicit DialogAnswerer(int backupButton = -1) : m_backupButton(backupButton)
    {
        // The dialogs block the call that opens them, but their own event loop still serves
        // timers, so poll gets its turn while the test is stuck in that call. The object must
        // therefore exist before the call that brings up a dialog.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        m_timer.start();
    }

    QStringList boxes;
    int backupQuestions = 0;
    int printDialogs = 0;
    // The pages of each print preview.
    QList<int> previewPages;
    // The id of the button to press. "Ok" is accepted as well, so boxes with nothing but that
    // button are closed too.
    QString boxAnswer = "No";
    // With a name, a picture of the X screen is taken of each box and
    // preview before it is answered: <shots>-box1.png, <shots>-preview1.png.
    QString shots;

private:
    // Handles at most one dialog per look; a box that follows from the answer is met at a later
    // tick.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<IMsgBox *>(modal)) {
            // Takes the first label found in the box as its message.
            boxes << box->findChild<QLabel *>()->text();
            shoot(QString("box%1").arg(boxes.size()));
            for (IIToolButton *b : box->findChildren<IIToolButton *>()) {
                if (b->id().toString() == boxAnswer || b->id().toString() == "Ok") {
                    b->click();
                    return;
                }
            }
        } else if (auto *backup = qobject_cast<IBackupFrame *>(modal)) {
            ++backupQuestions;
            if (m_backupButton >= 0)
                backup->getButton(m_backupButton)->click();
            else
                backup->reject();
        } else if (auto *preview = modal->findChild<QPrintPreviewDialog *>()) {
            ++printDialogs;
            auto *pages = preview->findChild<QPrintPreviewWidget *>();
            // -1 marks a preview without a page widget, so it cannot be mistaken for a page count.
            previewPages << (pages ? pages->pageCount() : -1);
            if (pages) // the last sheet in the picture
                pages->setCurrentPage(pages->pageCount());
            shoot(QString("preview%1").arg(printDialogs));
            preview->reject();
        }
    }

    // The picture is of the whole screen, not of one widget. All visible windows are repainted and
    // the event queue is run first, so that what was painted has reached the screen when it is
    // grabbed.
    void shoot(const QString &what)
    {
        if (shots.isEmpty())
            return;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->repaint();
        }
        QCoreApplication::processEvents();
        const QString path = kvtest::shotFolder() + "/" + shots + "-" + what + ".png";
        QGuiApplication::primaryScreen()->grabWindow(0).save(path);
        qInfo() << "screen" << path;
    }

    int m_backupButton;
    QTimer m_timer;
};

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    // The main window, the document and its list are made once and shared. What a test changes in
    // them is undone by cleanup, by init or by the next listPages.
    void initTestCase();
    void init();
    void cleanup();

    void switchPage_data();
    void switchPage();
    void homeWithNothingChecked();
    void twoBackupsOnOneDay();
    void failedBackupCopyIsReported();
    void dropImportsPicturesOnly();
    void fileReplacement_data();
    void fileReplacement();
    void fileInsertionNames();
    void fileInsertionWithoutFreeName();
    void scanInsertionWithoutFreeName();
    void replacementScanState();
    void rightBarPanels();
    void backupDialog_data();
    void backupDialog();
    void jumpDialogClosedSwitchesNothing();
    void homeShortcuts();
    void printPagesIntoPdf();
    void printLeavesOutWhatCannotBeRead_data();
    void printLeavesOutWhatCannotBeRead();
    void printPreviewTurnsItsPages_data();
    void printPreviewTurnsItsPages();
    void deleteAndCount();
    void textRecognitionDialog();

private:
    // Writes the pictures into the photo folder and lists them through the
    // processing thread.
    void listPages(const QStringList &names);
    void check(int row);
    QString photo(const QString &name) const { return m_photo + name; }

    QTemporaryDir m_dir;
    // Ends with a slash; photo() and the comparisons that append a name rely on it.
    QString m_photo;
    MainFrame *m_frame = nullptr;
    IDocument *m_doc = nullptr;
    IImgList *m_list = nullptr;
};

void TestDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_frame = kvtest::workspaceFrame(m_dir.path() + "/startup");
    QVERIFY(m_frame);
    // The tests ask isVisible and send mouse clicks, which need a window that is really on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // With any other value the run ends here: QTest runs no test function after initTestCase has
    // failed.
    QCOMPARE(g_buildVariant, 8);
    m_doc = kvtest::application()->getDocument();
    m_list = m_doc->imgList();
}

void TestDocument::init()
{
    // Static, because init runs before every data row as well; each row gets a folder of its own,
    // so files of an earlier row cannot be listed again.
    static int count = 0;
    // A folder name with a dot, as under ~/.local/share.
    m_photo = m_dir.path() + QString("/photo.v%1/").arg(++count);
    QDir().mkpath(m_photo);
    // Tests change several of these globals, so all of them are set anew each time. The backup
    // setting 2 means never back up and never ask.
    g_photoPath = m_photo;
    g_createFolderByDate = false;
    g_photoFormat = "jpg";
    g_backupPhoto = 2;
    g_documentScan = false;
    // Replaces the text of the last toast by "-". A test that still reads "-" afterwards knows
    // that no toast came up. The position lies off the screen.
    ITimeMsgBox::instance()->showMessage("-", 0, -1000, -1000);
}

void TestDocument::cleanup()
{
    // A test that stops at a failed check may leave a tool page open; without this the next test
    // would start in edit mode.
    if (m_doc->isEditing()) {
        m_doc->switchPage(0);
        m_doc->batchFrame()->reset();
    }
}

void TestDocument::listPages(const QStringList &names)
{
    const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::magenta};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(picture(colours[i % 5]).save(photo(names.at(i))));
    // The pages are read by another thread, so the list fills up only while the event loop runs in
    // the waits below.
    m_frame->reloadDocumentImages(m_photo);
    // A right page joins its left page's entry.
    const int entries = names.size() - names.filter("-r.").size();
    // Accepts more than expected so that a surplus ends the wait; the exact comparison after the
    // pause then reports it. Example: a, b-l, b-r and c are four names, one of them a right page,
    // so three entries.
    QTRY_VERIFY(m_list->count() >= entries);
    // Nothing more arrives.
    QTest::qWait(200);
    QCOMPARE(m_list->count(), entries);
}

void TestDocument::check(int row)
{
    // As a user does, by the row's check box.
    if (!m_list->rowItem(row)->isChecked())
        kvtest::clickRowCheck(m_list, row);
    QVERIFY(m_list->rowItem(row)->isChecked());
}

void TestDocument::switchPage_data()
{
    // Backup settings: 0 asks, 1 always backs up, 2 never does. The toast column holds "-" where
    // no toast may appear.
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("backupSetting");
    QTest::addColumn<int>("backupButton"); // -1 closes the question
    QTest::addColumn<int>("first");        // opened before, -1 none
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("backedUp");
    QTest::addColumn<int>("prints");

    const QString none = "-", done = "The backup is successful";
    QTest::newRow("nothing checked") << false << 2 << -1 << -1 << 6 << kNoSelection << 0 << false << 0
                                     << false << 0;
    QTest::newRow("nothing checked, home")
        << false << 2 << -1 << -1 << 0 << kNoSelection << 0 << false << 0 << false << 0;
    // Printing is no tool page: from the open page 6, id 5 brings up one preview and leaves both
    // page 6 and edit mode as they were.
    QTest::newRow("print keeps page and mode")
        << true << 2 << -1 << 6 << 5 << none << 6 << true << 0 << false << 1;
    QTest::newRow("open page does nothing")
        << true << 1 << -1 << 6 << 6 << none << 6 << true << 0 << true << 0;
    QTest::newRow("ask, backup") << true << 0 << 0 << -1 << 11 << done << 11 << true << 1 << true << 0;
    QTest::newRow("ask, no backup") << true << 0 << 1 << -1 << 11 << none << 11 << true << 1 << false << 0;
    QTest::newRow("ask, closed") << true << 0 << -1 << -1 << 7 << none << 7 << true << 1 << false << 0;
    QTest::newRow("always back up") << true << 1 << -1 << -1 << 9 << done << 9 << true << 0 << true << 0;
    QTest::newRow("never back up") << true << 2 << -1 << -1 << 9 << none << 9 << true << 0 << false << 0;
    // Going home from an open page ends edit mode and shows no toast, in contrast to the second
    // row, where home is asked for with nothing open and nothing checked.
    QTest::newRow("back home") << true << 2 << -1 << 12 << 0 << none << 0 << false << 0 << false << 0;
    // Only pages whose Apply replaces the originals ask before they open.
    QTest::newRow("ask, OCR") << true << 0 << 0 << -1 << 1 << none << 1 << true << 0 << false << 0;
    QTest::newRow("ask, format convert") << true << 0 << 0 << -1 << 2 << none << 2 << true << 0 << false << 0;
    QTest::newRow("ask, rename") << true << 0 << 0 << -1 << 3 << none << 3 << true << 0 << false << 0;
    QTest::newRow("always back up, rename")
        << true << 1 << -1 << -1 << 3 << none << 3 << true << 0 << false << 0;
    QTest::newRow("ask, rotate") << true << 0 << 0 << -1 << 12 << done << 12 << true << 1 << true << 0;
    QTest::newRow("ask, unified size") << true << 0 << 1 << -1 << 13 << none << 13 << true << 1 << false << 0;
}

void TestDocument::homeWithNothingChecked()
{
    listPages({"a.jpg", "b.jpg"});
    check(0);
    g_backupPhoto = 2;
    m_doc->switchPage(9);
    QVERIFY(m_doc->isEditing());
    // The row's own check box is used as long as it can be clicked; if edit mode has disabled the
    // controls, the entry is unchecked directly. Either way the open page is left with no checked
    // entry.
    if (m_list->rowItem(0)->controlsEnabled())
        kvtest::clickRowCheck(m_list, 0);
    else
        m_list->rowItem(0)->setChecked(false);
    QCOMPARE(m_list->checkedCount(), 0);
    // With a page open, home must be reached even though nothing is checked; otherwise the user
    // would be held in edit mode.
    m_doc->switchPage(0);
    QCOMPARE(m_doc->currentToolPage(), 0);
    QVERIFY(!m_doc->isEditing());
    QVERIFY(m_doc->header()->isEnabled());
}

void TestDocument::switchPage()
{
    QFETCH(bool, checked);
    QFETCH(int, backupSetting);
    QFETCH(int, backupButton);
    QFETCH(int, first);
    QFETCH(int, id);
    QFETCH(QString, toast);
    QFETCH(int, page);
    QFETCH(bool, editing);
    QFETCH(int, questions);
    QFETCH(bool, backedUp);
    QFETCH(int, prints);

    listPages({"a.jpg", "b.jpg", "c.jpg"});
    if (checked) {
        check(0);
        check(2);
    }
    // The backup folder stands beside the day's folder and has its name with a number added.
    // cleanPath takes out the double slash, since m_photo already ends with one.
    const QString backup =
        QDir::cleanPath(m_photo + "/" + QDate::currentDate().toString("yyyy-MM-dd")) + "-backup1";
    if (first >= 0) {
        // The first page is opened with backups off, so that any question, backup or toast found
        // later comes from the second switch alone.
        g_backupPhoto = 2;
        m_doc->switchPage(first);
        QCOMPARE(m_doc->currentToolPage(), first);
    }
    g_backupPhoto = backupSetting;
    // Made before the switch because the question, the success box and the print preview all block
    // inside switchPage.
    DialogAnswerer answers(backupButton);
    m_doc->switchPage(id);
    QCOMPARE(ITimeMsgBox::instance()->text(), toast);
    QCOMPARE(m_doc->currentToolPage(), page);
    QCOMPARE(m_doc->isEditing(), editing);
    QCOMPARE(m_doc->header()->isEnabled(), !editing);
    QCOMPARE(m_doc->rightBar()->batchFrame()->isVisible(), page != 0);
    QCOMPARE(answers.backupQuestions, questions);
    QCOMPARE(answers.printDialogs, prints);
    // Rows that opened a page beforehand expect no backup folder, whatever their backedUp column
    // says.
    QCOMPARE(QFileInfo::exists(backup), backedUp && first < 0);
    if (backedUp && first < 0) {
        // Pages 0 and 2 were checked, so b.jpg must be missing from the backup. The names are
        // compared before the contents, which makes sure the file compared below exists.
        QCOMPARE(QDir(backup).entryList(QDir::Files), (QStringList{"a.jpg", "c.jpg"}));
        QVERIFY(answers.boxes.contains("The backup is successful. Open the backup directory?"));
        QCOMPARE(bytesOf(backup + "/c.jpg"), bytesOf(photo("c.jpg")));
    }
    if (editing) {
        // Only the checked entries stay selectable; the first is current.
        QCOMPARE(m_list->currentRow(), 0);
        QVERIFY(!m_list->rowItem(1)->isEnabled());
    }
    // One row is enough for the picture, as it shows the window with a tool page open.
    if (QTest::currentDataTag() == QByteArray("ask, backup"))
        kvtest::screenshot(m_frame, "workspace-crop-page");
}

void TestDocument::twoBackupsOnOneDay()
{
    listPages({"a.jpg", "b.jpg"});
    check(1);
    g_backupPhoto = 1;
    kvtest::UrlRecorder urls;
    DialogAnswerer answers;
    // "Yes" to the question after a backup opens its folder; the recorder notes the address.
    answers.boxAnswer = "Yes";
    m_doc->switchPage(6);
    // Home lies between the two tool pages, so each of them is entered afresh and makes its own
    // backup.
    m_doc->switchPage(0);
    m_doc->switchPage(7);
    const QString day = QDir::cleanPath(m_photo + "/" + QDate::currentDate().toString("yyyy-MM-dd"));
    QCOMPARE(QDir(day + "-backup1").entryList(QDir::Files), QStringList{"b.jpg"});
    // The second backup of a day takes the next number and leaves the first folder as it is.
    QCOMPARE(QDir(day + "-backup2").entryList(QDir::Files), QStringList{"b.jpg"});
    QCOMPARE(urls.opened, (QStringList{day + "-backup1", day + "-backup2"}));
    QCOMPARE(ITimeMsgBox::instance()->text(), QString("The backup is successful"));
}

void TestDocument::failedBackupCopyIsReported()
{
    listPages({"a.jpg", "b.jpg"});
    check(0);
    check(1);
    // Removed only after listing, so the entry is still there and checked while its file can no
    // longer be copied.
    QVERIFY(QFile::remove(photo("b.jpg")));
    g_backupPhoto = 1;
    DialogAnswerer answers;
    m_doc->switchPage(6);
    // Exactly one box: the report of the failure comes instead of the question about opening the
    // folder, not in addition to it.
    QCOMPARE(answers.boxes.size(), 1);
    QVERIFY2(answers.boxes.first().startsWith("1 of 2 pictures could not be backed up"),
             qPrintable(answers.boxes.first()));
    QVERIFY(ITimeMsgBox::instance()->text() != "The backup is successful");
}

void TestDocument::dropImportsPicturesOnly()
{
    listPages({"a.jpg"});
    const QString outside = m_dir.path() + "/outside/";
    QDir().mkpath(outside);
    // The upper-case suffix checks that pictures are recognised whatever the case. A.JPG and a.jpg
    // must then stay two files, which takes a file system that tells case apart.
    QVERIFY(picture(Qt::cyan).save(outside + "A.JPG", "JPG"));
    QFile text(outside + "b.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    // Sends the two events of a drop straight to the document. The result is true only if both
    // were accepted, so a refusal at either step counts as refused.
    const auto drop = [this](const QStringList &files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const QPoint at = m_doc->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_doc, &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_doc, &event);
        return enter.isAccepted() && event.isAccepted();
    };
    // Without a single picture the drop is refused; in the mixed drop that follows, the picture is
    // taken and the text file passed over.
    QVERIFY(!drop({outside + "b.txt"}));
    QVERIFY(drop({outside + "A.JPG", outside + "b.txt"}));
    QTRY_COMPARE(m_list->count(), 2);
    QCOMPARE(m_list->paths(false).last().first(), photo("A.JPG"));
    QCOMPARE(QDir(m_photo).entryList(QDir::Files, QDir::Name), (QStringList{"A.JPG", "a.jpg"}));
    // Leaves time for a late second entry, which the wait for a count of 2 would have missed.
    QTest::qWait(200);
    QCOMPARE(m_list->count(), 2);
}

void TestDocument::fileReplacement_data()
{
    QTest::addColumn<QString>("chosen"); // in the photo folder when it has no "/"
    QTest::addColumn<bool>("taken");     // a.png is another file already
    QTest::addColumn<QString>("entry");  // the current entry's file afterwards
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("message");

    // The entry keeps its base name and takes the suffix of the chosen file: a.jpg replaced by
    // pick.png becomes a.png, and a.jpg is gone.
    QTest::newRow("another suffix") << "/pick.png" << false << "a.png" << QStringList{"a.png", "b.jpg"}
                                    << QString();
    QTest::newRow("same suffix") << "/pick.jpg" << false << "a.jpg" << QStringList{"a.jpg", "b.jpg"}
                                 << QString();
    QTest::newRow("its own file") << "a.jpg" << false << "a.jpg" << QStringList{"a.jpg", "b.jpg"}
                                  << QString();
    // If the new name belongs to another file, nothing changes at all: entry, both files and their
    // bytes stay, and a box names the file in the way.
    QTest::newRow("a taken target") << "/pick.png" << true << "a.jpg"
                                    << QStringList{"a.jpg", "a.png", "b.jpg"}
                                    << "The file a.png already exists.";
}

void TestDocument::fileReplacement()
{
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    QFETCH(QString, entry);
    QFETCH(QStringList, files);
    QFETCH(QString, message);

    listPages({"a.jpg", "b.jpg"});
    if (taken)
        QVERIFY(picture(Qt::gray).save(photo("a.png")));
    const QString outside = m_dir.path() + "/pick/";
    QDir().mkpath(outside);
    QVERIFY(picture(Qt::white, QSize(40, 30)).save(outside + "pick.png"));
    QVERIFY(picture(Qt::white, QSize(40, 30)).save(outside + "pick.jpg"));
    // A leading slash marks a file of the outside folder: "/pick.png" becomes outside +
    // "pick.png". A bare name is a file of the photo folder.
    const QString source = chosen.startsWith('/') ? outside + chosen.mid(1) : photo(chosen);
    const QByteArray oldBytes = bytesOf(photo("a.jpg"));
    // Empty when a.png does not exist; it is used only in the row where it does.
    const QByteArray takenBytes = bytesOf(photo("a.png"));
    m_list->setCurrentRow(0);

    DialogAnswerer answers;
    // The file dialog blocks inside onListItemButton, so its answer has to be ready before the
    // call.
    kvtest::answerNextFileDialog({source});
    // The second argument is the action on the current entry, as used in these tests: 0 scans a
    // replacement, 1 scans an insertion, 2 replaces from a file, 3 inserts files.
    m_doc->onListItemButton(false, 2);
    QCOMPARE(m_list->currentPaths().value(0), photo(entry));
    QCOMPARE(QDir(m_photo).entryList(QDir::Files), files);
    QCOMPARE(answers.boxes, message.isEmpty() ? QStringList() : QStringList{message});
    // False for the entry's own file and for a taken target; in both cases the old bytes must
    // still be there. Equal bytes after a replacement also show that the file was copied and not
    // coded anew.
    const bool replaced = source.startsWith(outside) && message.isEmpty();
    QCOMPARE(bytesOf(photo(entry)), replaced ? bytesOf(source) : oldBytes);
    if (taken)
        QCOMPARE(bytesOf(photo("a.png")), takenBytes);
    QVERIFY(!m_list->rowItem(0)->image().isNull());
}

void TestDocument::fileInsertionNames()
{
    // The name has a dot of its own: only the last suffix may be cut off, or the new names would
    // begin with "scan" and lose "2024".
    listPages({"scan.2024.jpg", "z.jpg"});
    m_list->setCurrentRow(0);
    const QString outside = m_dir.path() + "/insert/";
    QDir().mkpath(outside);
    QVERIFY(picture(Qt::yellow).save(outside + "one.jpg"));
    QVERIFY(picture(Qt::cyan).save(outside + "two.jpg"));
    kvtest::answerNextFileDialog({outside + "one.jpg", outside + "two.jpg"});
    m_doc->onListItemButton(false, 3);
    QStringList rows;
    for (const QStringList &paths : m_list->paths(false))
        rows << QFileInfo(paths.first()).fileName();
    // The files chosen take the free numbers in their order, one.jpg -i0 and two.jpg -i1. Their
    // rows stand before the page they were inserted at, as the names sort too: '-' comes before
    // '.'.
    QCOMPARE(rows, (QStringList{"scan.2024-i0.jpg", "scan.2024-i1.jpg", "scan.2024.jpg", "z.jpg"}));
    QCOMPARE(bytesOf(photo("scan.2024-i1.jpg")), bytesOf(outside + "two.jpg"));
}

void TestDocument::fileInsertionWithoutFreeName()
{
    listPages({"p.jpg"});
    // Opening for writing is enough to create the empty files p-i0.png to p-i99.png, which use up
    // every number an insertion at p.jpg can take.
    for (int i = 0; i < 100; ++i)
        QVERIFY(QFile(photo(QString("p-i%1.png").arg(i))).open(QIODevice::WriteOnly));
    const QString outside = m_dir.path() + "/full/";
    QDir().mkpath(outside);
    QVERIFY(picture(Qt::yellow).save(outside + "new.png"));
    DialogAnswerer answers;
    kvtest::answerNextFileDialog({outside + "new.png"});
    m_list->setCurrentRow(0);
    m_doc->onListItemButton(false, 3);
    // The file is left out and named in a box; the list does not grow.
    QCOMPARE(m_list->count(), 1);
    QCOMPARE(answers.boxes, QStringList{"These files could not be inserted: new.png"});
    QCOMPARE(QFileInfo(photo("p-i99.png")).size(), 0); // no name reused
}

void TestDocument::scanInsertionWithoutFreeName()
{
    listPages({"q-l.jpg"});
    for (int i = 0; i < 100; ++i) {
        // The taken numbers alternate between single pages, q-i1.jpg, and left pages of spreads,
        // q-i0-l.jpg. Both forms must count as taken, or every second number would seem free.
        const QString name = QString(i % 2 ? "q-i%1.jpg" : "q-i%1-l.jpg").arg(i);
        QVERIFY(QFile(photo(name)).open(QIODevice::WriteOnly));
    }
    DialogAnswerer answers;
    m_list->setCurrentRow(0);
    m_doc->onListItemButton(false, 1);
    QCOMPARE(answers.boxes, QStringList{"No more pages can be inserted after this page."});
    // The refusal has to come before any scan state is set and before the screen changes.
    QVERIFY(!g_documentScan);
    QCOMPARE(g_currentMode.load(), int(PageDocument));
}

void TestDocument::replacementScanState()
{
    // The state the capture screen reads; the screen itself is left again.
    listPages({"r-l.jpg", "r-r.jpg", "s.jpg"});
    QCOMPARE(m_list->count(), 2);
    m_list->setCurrentRow(0);
    m_doc->onListItemButton(false, 0);
    QVERIFY(g_documentScan);
    // 1 stands for a replacement and 2, below, for an insertion. The entry is a spread, so the
    // pair flag is set and the path is that of its left page.
    QCOMPARE(g_documentScanType, 1);
    QVERIFY(g_documentScanPair);
    QCOMPARE(g_documentScanPath, photo("r-l.jpg"));
    QCOMPARE(g_currentMode.load(), int(PageDocScan));
    m_frame->switchMode(PageDocument, true);

    // Cleared so that the check after the second action cannot pass on the value left by the
    // first.
    g_documentScan = false;
    m_list->setCurrentRow(1);
    m_doc->onListItemButton(false, 1);
    QVERIFY(g_documentScan);
    QCOMPARE(g_documentScanType, 2);
    // No s-i number is in use yet, so the inserted page gets number 0.
    QCOMPARE(g_documentScanPath, photo("s-i0.jpg"));
    m_frame->switchMode(PageDocument, true);
}

void TestDocument::rightBarPanels()
{
    IDocumentRightBar *bar = m_doc->rightBar();
    QVERIFY(bar->homeWidget()->isVisible());
    QVERIFY(!bar->batchFrame()->isVisible());
    listPages({"a.jpg"});
    // A click without checked entries leaves the home panel.
    bar->homeWidget()->getButton(6)->click();
    QCOMPARE(ITimeMsgBox::instance()->text(), kNoSelection);
    QVERIFY(bar->homeWidget()->isVisible());
    check(0);
    bar->homeWidget()->getButton(13)->click();
    QVERIFY(!bar->homeWidget()->isVisible());
    QVERIFY(bar->batchFrame()->isVisible());
    QCOMPARE(bar->batchFrame()->currentPage(), 13);
    // Called on the bar itself, so only the panels change; the document is sent home separately at
    // the end.
    bar->setPage(0);
    QVERIFY(bar->homeWidget()->isVisible());
    QVERIFY(!bar->batchFrame()->isVisible());
    m_doc->switchPage(0);
}

void TestDocument::backupDialog_data()
{
    QTest::addColumn<int>("button"); // -1 the close icon
    QTest::addColumn<bool>("remember");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("setting");
    // The last column is the setting after the dialog, which starts at 0. A ticked "remember"
    // turns backup into 1 and no backup into 2.
    QTest::newRow("backup") << 0 << false << int(QDialog::Accepted) << 0;
    QTest::newRow("backup, remembered") << 0 << true << int(QDialog::Accepted) << 1;
    QTest::newRow("no backup") << 1 << false << int(QDialog::Rejected) << 0;
    QTest::newRow("no backup, remembered") << 1 << true << int(QDialog::Rejected) << 2;
    // Closing the dialog is no decision, so the setting stays 0 even with "remember" ticked.
    QTest::newRow("closed") << -1 << true << int(QDialog::Rejected) << 0;
}

void TestDocument::backupDialog()
{
    QFETCH(int, button);
    QFETCH(bool, remember);
    QFETCH(int, result);
    QFETCH(int, setting);
    g_backupPhoto = 0;
    IBackupFrame dialog(kvtest::application(), m_doc);
    // Ticked before the dialog is shown: a tick left over from an earlier use must not turn the
    // next answer into a lasting one.
    dialog.setButtonChecked(2, true); // cleared again when shown
    bool clearedOnShow = false;
    // Runs inside exec, which blocks until the dialog closes, so it has to be registered first.
    // The results are kept in variables and checked after exec has returned.
    kvtest::onNextModal<IBackupFrame>([&](IBackupFrame *shown) {
        clearedOnShow = !shown->isButtonChecked(2);
        if (remember)
            shown->getButton(2)->click();
        if (button >= 0) {
            shown->getButton(button)->click();
        } else {
            // The close icon is reached by its place in the dialog: the click goes to the centre
            // of the rectangle the dialog reports for it.
            QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier,
                              shown->closeIconRect().center().toPoint());
            QTest::mouseRelease(shown, Qt::LeftButton, Qt::NoModifier,
                                shown->closeIconRect().center().toPoint());
        }
    });
    QCOMPARE(dialog.exec(), result);
    QVERIFY(clearedOnShow);
    QCOMPARE(g_backupPhoto, setting);
}

void TestDocument::jumpDialogClosedSwitchesNothing()
{
    IJumpFrame dialog(kvtest::application(), m_doc);
    kvtest::onNextModal<IJumpFrame>([](IJumpFrame *shown) {
        kvtest::screenshot(shown, "workspace-jump-dialog");
        shown->reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(g_currentMode.load(), int(PageDocument));
}

void TestDocument::homeShortcuts()
{
    IHomeWidget *home = m_doc->rightBar()->homeWidget();
    QStringList shown;
    // All fourteen ids have a button, but only ten are shown. The texts are gathered by rising id,
    // so the comparison checks the order as well; trimmed removes padding around them.
    for (int id = 1; id <= 14; ++id) {
        if (home->getButton(id)->isVisible())
            shown << home->getButton(id)->text().trimmed();
    }
    QCOMPARE(shown, (QStringList{"OCR", "Format convert", "Rename", "Print", "Color mode", "Color balance",
                                 "Watermark", "Image crop", "Image rotate", "Unified size"}));
    listPages({"a.jpg", "b.jpg"});
    kvtest::screenshot(m_frame, "workspace-home");
}

void TestDocument::printPagesIntoPdf()
{
    const QString wide = m_dir.path() + "/wide.png", tall = m_dir.path() + "/tall.png";
    // Extreme shapes, 4:1 and 1:9, so that fitting to the sheet leaves broad white borders on two
    // sides, which the colour checks below can hit.
    QVERIFY(picture(Qt::red, QSize(800, 200)).save(wide));
    QVERIFY(picture(Qt::blue, QSize(100, 900)).save(tall));
    const QString pdf = m_dir.path() + "/print.pdf";
    {
        // The inner block ends the printer's life, so the PDF is complete before the tools read
        // it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        IDocument::paintPrintPages(&printer, {wide, m_dir.path() + "/missing.png", tall});
    }
    // The picture that cannot be read gets no page.
    const QString info = kvtest::runTool("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2")), qPrintable(info));
    // Page 1 at 20 dpi: the wide picture fills the width, centred vertically.
    kvtest::runTool("pdftoppm", {"-r", "20", "-png", "-f", "1", "-l", "2", pdf, m_dir.path() + "/page"});
    const QImage first(m_dir.path() + "/page-1.png"), second(m_dir.path() + "/page-2.png");
    QVERIFY(!first.isNull() && !second.isNull());
    // x and y are fractions of the page from 0 to 1; the "- 1" makes 1.0 hit the last pixel
    // instead of one beyond it. The checks thus do not depend on the sheet size.
    const auto colourAt = [](const QImage &page, double x, double y) {
        return page.pixelColor(int(x * (page.width() - 1)), int(y * (page.height() - 1)));
    };
    // Limits instead of an exact colour, since scaling and drawing the page may shift it a little.
    QCOMPARE(colourAt(first, 0.5, 0.5).red() > 200 && colourAt(first, 0.5, 0.5).blue() < 60, true);
    QCOMPARE(colourAt(first, 0.5, 0.1), QColor(Qt::white));
    QCOMPARE(colourAt(first, 0.5, 0.9), QColor(Qt::white));
    QCOMPARE(colourAt(second, 0.5, 0.5).blue() > 200, true);
    // The tall picture is only a ninth as wide as it is high, so left and right of the middle the
    // sheet must be white.
    QCOMPARE(colourAt(second, 0.1, 0.5), QColor(Qt::white));
    QCOMPARE(colourAt(second, 0.9, 0.5), QColor(Qt::white));
}

void TestDocument::printLeavesOutWhatCannotBeRead_data()
{
    QTest::addColumn<QStringList>("names"); // "tile" is a tile bomb, "empty" an empty file
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("pages"); // of the preview; 0: none opens
    // Names both sizes: the picture is only 64 x 64, and it is refused for the size of its blocks.
    const QString tooLarge =
        "b.tif - the picture (64 x 64 pixels) is stored in blocks too large to read: 16384 x 16384 pixels";
    QTest::newRow("one page in the middle")
        << QStringList{"a.jpg", "b.tif", "c.jpg"}
        << "Pages that cannot be read are left out of the print.\n1 of 3 pages could not be processed:\n" +
               tooLarge
        << 2;
    const QString firstPages =
        "Of a TIFF of several pages only the first page is printed:\nfax.tif - 3 pages";
    // Two sheets: a.jpg and the first of the three pages of fax.tif.
    QTest::newRow("a TIFF of three pages") << QStringList{"a.jpg", "fax.tif"} << firstPages << 2;
    // Both notes go into one box, the unreadable pages first, then an empty line and the note on
    // the TIFF. The two sheets are a.jpg and the first page of fax.tif.
    QTest::newRow("a page that cannot be read and a TIFF of three pages")
        << QStringList{"a.jpg", "b.tif", "fax.tif"}
        << "Pages that cannot be read are left out of the print.\n1 of 3 pages could not be processed:\n" +
               tooLarge + "\n\n" + firstPages
        << 2;
    QTest::newRow("every page") << QStringList{"b.tif", "d.png"}
                                << "Nothing is printed: none of the pages can be read.\n2 of 2 pages could "
                                   "not be processed:\n" +
                                       tooLarge + "\nd.png - the file is empty"
                                << 0;
}

// Print does as the documents do: a page that cannot be read gets no sheet
// and is named first; with none to print, the user is told and nothing
// opens. The JPEG-coded tile of 16384 x 16384 is refused within 400 MB. A
// TIFF of more pages prints its first, and the user is told so.
void TestDocument::printLeavesOutWhatCannotBeRead()
{
    QFETCH(QStringList, names);
    QFETCH(QString, told);
    QFETCH(int, pages);
    const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue};
    for (int i = 0; i < names.size(); ++i) {
        QFile file(photo(names.at(i)));
        if (names.at(i) == "b.tif") {
            const QByteArray bomb = kvtest::oneTileTiff(16384, false, true);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bomb) == bomb.size());
        } else if (names.at(i) == "d.png") {
            // Opened for writing and never written to, which leaves the empty file the message
            // speaks of.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (names.at(i) == "fax.tif") {
            QVERIFY(kvtest::writeTiffPicture(file.fileName(),
                                             kvtest::knownTiffPicture(kvtest::layout(1, 8), 64, 48), 3));
        } else {
            QVERIFY(picture(colours[i % 3]).save(file.fileName()));
        }
    }
    // Not done through listPages, which would write a plain picture under every name and so
    // overwrite the special files.
    m_frame->reloadDocumentImages(m_photo);
    QTRY_COMPARE(m_list->count(), names.size());
    for (int row = 0; row < names.size(); ++row)
        check(row);
    DialogAnswerer answers;
    // The row's name becomes part of a file name, hence the dashes for the blanks.
    answers.shots = QString("print-unreadable-%1").arg(QTest::currentDataTag()).replace(' ', '-');
    // Measured directly around the print call, so that writing and listing the files does not
    // count.
    const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
    m_doc->switchPage(5);
    const kvtest::MemoryGrowth grown = kvtest::growthSince(before);
    // The growth is in KiB, so the limit is 400 MiB. A 16384 x 16384 block held with four bytes
    // per pixel would take 1 GiB and exceed it.
    QVERIFY2(grown.resident < 400 * 1024, qPrintable(QString("%1 KiB").arg(grown.resident)));
    QCOMPARE(answers.boxes, QStringList{told});
    QCOMPARE(answers.previewPages, pages ? QList<int>{pages} : QList<int>());
    // Printing from home stays at home, whether or not a preview was opened.
    QCOMPARE(m_doc->currentToolPage(), 0);
}

void TestDocument::printPreviewTurnsItsPages_data()
{
    QTest::addColumn<int>("count");
    // The counts lie on either side of the twenty pages named below: 3 never reaches them, 21
    // passes them once and 45 twice.
    QTest::newRow("3 pages") << 3;
    QTest::newRow("21 pages") << 21;
    QTest::newRow("45 pages") << 45;
}

// The preview's own Landscape and Portrait buttons lay its pages out again
// however many there are. Its sheets are remade while the pages are painted
// anew; the window is drawn meanwhile (here: a timer asks the sheets to be
// drawn at every look at the event queue), but nothing draws those sheets
// until the painting is done. A look every 20 pages drew them from the pages
// the painting had freed and ended the program.
void TestDocument::printPreviewTurnsItsPages()
{
    QFETCH(int, count);
    // Each page has its own hue: i * 360 / count stays below 360, for 45 pages at most 44 * 360 /
    // 45 = 352. The numbers are padded to three digits so that the names sort in page order.
    for (int i = 0; i < count; ++i)
        QVERIFY(picture(QColor::fromHsv(i * 360 / count, 255, 200), QSize(640, 480))
                    .save(photo(QString("p%1.jpg").arg(i, 3, 10, QChar('0')))));
    m_frame->reloadDocumentImages(m_photo);
    QTRY_COMPARE(m_list->count(), count);
    m_doc->slImgListButtonClick(false, 3); // check all
    QCOMPARE(m_list->checkedCount(), count);

    // Paint events that reach the sheets while the printer paints.
    class SheetPaints : public QObject
    {
    public:
        QPrinter *printer = nullptr;
        int whilePainting = 0;
        int drawn = 0;

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                ++drawn;
                // The printer is null until the preview has been found.
                if (printer && printer->paintingActive())
                    ++whilePainting;
            }
            // Only watches: false lets every event go on to the sheets.
            return false;
        }
    } paints;
    int looks = 0;
    QList<int> pages;
    QList<QPageLayout::Orientation> orientations;
    bool shown = false;
    QTimer poll;
    poll.setInterval(20);
    // Runs while switchPage below is blocked by the preview. It returns until the preview is
    // visible and then stops itself, so the steps run once.
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *preview = modal ? modal->findChild<QPrintPreviewDialog *>() : nullptr;
        if (!preview || !preview->isVisible())
            return;
        poll.stop();
        shown = true;
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        // A graphics view is painted on its viewport, so that is the widget whose paint events
        // have to be watched.
        QWidget *sheets = widget->findChild<QGraphicsView *>()->viewport();
        paints.printer = preview->printer();
        sheets->installEventFilter(&paints);
        // Whatever asks the sheets to be drawn at each look.
        QTimer asker;
        // An interval of 0 fires at every pass of the event loop. Only passes during painting are
        // counted in looks; the final check on looks shows that the risky moment really occurred
        // in this run.
        asker.setInterval(0);
        connect(&asker, &QTimer::timeout, [&] {
            if (preview->printer()->paintingActive()) {
                ++looks;
                sheets->update();
            }
        });
        asker.start();
        const auto click = [&](const QString &text) {
            for (QAction *action : preview->findChildren<QAction *>()) {
                if (action->text() == text) {
                    // The toolbar's widget for the action is clicked, as a user would do, instead
                    // of triggering the action.
                    QWidget *button = preview->findChild<QToolBar *>()->widgetForAction(action);
                    QTest::mouseClick(button, Qt::LeftButton);
                    // Read after the click has returned, when the new layout should be complete:
                    // the page count must be unchanged and the orientation the one asked for.
                    pages << widget->pageCount();
                    orientations << preview->printer()->pageLayout().orientation();
                    return;
                }
            }
            QFAIL(qPrintable("no button " + text));
        };
        // Closed however the checks end.
        const auto close = qScopeGuard([preview] { preview->reject(); });
        const int drawnBefore = paints.drawn;
        click("Landscape");
        QTRY_VERIFY(paints.drawn > drawnBefore); // drawn again once done
        kvtest::screenshot(modal, QString("print-preview-landscape-%1-pages").arg(count));
        click("Portrait");
        asker.stop();
    });
    poll.start();
    m_doc->switchPage(5);
    // Without this, a preview that never opened would show only as odd values in the checks below.
    QVERIFY(shown);
    QCOMPARE(paints.whilePainting, 0);
    QVERIFY2(looks > 0, "the event queue was not looked at while the pages were painted");
    QCOMPARE(pages, (QList<int>{count, count}));
    QCOMPARE(orientations, (QList<QPageLayout::Orientation>{QPageLayout::Landscape, QPageLayout::Portrait}));
    QCOMPARE(m_doc->currentToolPage(), 0);
}

void TestDocument::deleteAndCount()
{
    listPages({"a.jpg", "b-l.jpg", "b-r.jpg", "c.jpg"});
    // Gives "checked/total". A spread counts once, so the four files make a total of 3.
    const auto counts = [this] {
        return m_doc->findChild<QLabel *>("checkedLabel")->text() + "/" +
               m_doc->findChild<QLabel *>("totalLabel")->text();
    };
    QCOMPARE(counts(), QString("0/3"));
    check(0);
    QCOMPARE(counts(), QString("1/3"));
    // "Books List" shows the spreads only.
    auto *switcher = m_doc->findChild<QComboBox *>("listSwitcher");
    switcher->setCurrentIndex(1);
    // Row 1 is the spread b; the single pages in rows 0 and 2 are hidden, not removed, and come
    // back with index 0.
    QVERIFY(m_list->isRowHidden(0) && !m_list->isRowHidden(1) && m_list->isRowHidden(2));
    switcher->setCurrentIndex(0);
    QVERIFY(!m_list->isRowHidden(0));

    DialogAnswerer answers;
    answers.boxAnswer = "Yes";
    // Action 2 deletes the checked entries after a question, and their files with them; the spread
    // and c are left.
    m_doc->slImgListButtonClick(false, 2);
    QCOMPARE(answers.boxes, QStringList{"Are you sure you want to delete this file?"});
    QCOMPARE(counts(), QString("0/2"));
    QCOMPARE(QDir(m_photo).entryList(QDir::Files), (QStringList{"b-l.jpg", "b-r.jpg", "c.jpg"}));
    // Nothing checked: the toast only.
    m_doc->slImgListButtonClick(false, 2);
    QCOMPARE(ITimeMsgBox::instance()->text(), kNoSelection);
    // Still the one box from before: with nothing checked, no question is asked.
    QCOMPARE(answers.boxes.size(), 1);
}

void TestDocument::textRecognitionDialog()
{
    // One dialog per workspace, made on first use and kept.
    IOcrFrame *dialog = m_doc->ocrFrame();
    QCOMPARE(m_doc->ocrFrame(), dialog);
    // The cast gives both sides the same type, which QCOMPARE needs.
    QCOMPARE(dialog->parentWidget(), static_cast<QWidget *>(m_doc));
    listPages({"a.jpg"});
    // Set before the dialog is opened, since the folder shown in it is compared with this value.
    g_documentPath = m_dir.path() + "/documents/";
    QString folder;
    bool wordChecked = false, shownModal = false;
    kvtest::onNextModal<IOcrFrame>([&](IOcrFrame *shown) {
        shownModal = shown == dialog;
        // The second line edit in the dialog's child order is the folder field; adding another
        // edit before it would shift this index.
        folder = shown->findChildren<QLineEdit *>().value(1)->text();
        wordChecked = shown->isButtonChecked(6);
        kvtest::screenshot(shown, "workspace-text-recognition");
        shown->close();
    });
    // The values checked below are filled in by the handler above, so it has to be registered
    // first and must close the dialog to let the test go on.
    dialog->setData({photo("a.jpg")}, 0);
    QVERIFY(shownModal);
    QCOMPARE(folder, g_documentPath);
    QVERIFY(wordChecked);
    QVERIFY(!dialog->isVisible());
}

KV_APP_TEST_MAIN(TestDocument)
#include "tst_document.moc"

/*
 * Tests the captured-file list on its own inside a plain host widget, without the main program.
 * Every test gets a new list and a new temporary folder, which also serves as the document folder.
 * The tests fill the list with pictures, documents, placeholders and barcodes, send mouse and
 * context-menu events to its viewport, and then read back marks, paths, opened addresses and the
 * reported count. Menu picks and message box answers have to be prepared before the right-click,
 * because the menu is handled inside that call. Row positions are valid only after showList.
 */
#include <QtTest>

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "customui/utils/idoccameralist.h"
#include "customui/utils/idoccameralistitem.h"
#include "customui/utils/itempwidget.h"
#include "iglobals.h"
#include "menupick.h"
#include "msgboxanswer.h"
#include "screenshots.h"
#include "urlrecorder.h"

// The captured-file list of the camera screens on a real display: marks by
// click, opening by double-click, the context menu, placeholders and the
// barcode file.
namespace {

// The values are the positions of the menu's actions: they are passed to pickNextMenuAction and
// are the keys of the map it fills with each action's enabled state. The tests pass -1 when no
// action is to be picked.
enum Flag { Open = 0, OpenFolder = 1, SelectAll = 2, Invert = 3, Delete = 4, Clear = 5 };

QImage thumb(const QColor &color, const QSize &size = QSize(100, 130))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A file that cannot be opened gives the same empty result as an empty one, so a missing barcode
// file shows up as a failed byte comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDoccameraList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickFlipsMarkAfterDelay();
    void twoClicksOpenBothPages();
    void rightClickSelectsBeforeMenu();
    void rightClickOnEmptySpaceOpensNoMenu();
    void openAndFolderWithTwoSelected();
    void openTwoPageEntry();
    void deleteAsksAndKeepsPlaceholders();
    void clearRemovesEverything();
    void updateTempItem_data();
    void updateTempItem();
    void lastFiles_data();
    void lastFiles();
    void imageFilterIsCaseSensitive();
    void barcodeLine_data();
    void barcodeLine();
    void twoBarcodesOneEntry();
    void barcodeFolderUnwritable();
    void fileEntryShowsItsType_data();
    void fileEntryShowsItsType();
    void visibleRows_data();
    void visibleRows();
    void look();

private:
    void showList();
    QPoint rowCentre(int row) const;
    void contextMenuAt(const QPoint &pos);
    void addEntries(int n);

    QTemporaryDir *m_dir = nullptr;
    QWidget *m_host = nullptr;
    IDoccameraList *m_list = nullptr;
};

void TestDoccameraList::init()
{
    // The pixel heights expected in visibleRows hold for this scale.
    g_scale = 1.0;
    // Fixed because the delete test compares the English question word for word and answers it
    // through the buttons "Yes" and "No".
    g_langId = "1033";
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Ends with a separator, which the "open folder" check expects to find again. Some tests
    // change this global, so it has to be set anew each time.
    g_documentPath = m_dir->path() + "/";
    m_host = new QWidget;
    m_host->setStyleSheet("background:#5a6a7a;");
    auto *layout = new QVBoxLayout(m_host);
    m_list = new IDoccameraList(m_host);
    layout->addWidget(m_list);
}

void TestDoccameraList::cleanup()
{
    // The layout made the list a child of the host, so it is deleted here too, before the folder
    // its paths point into. Qt Test calls this after a failed test as well.
    delete m_host;
    m_host = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

void TestDoccameraList::showList()
{
    // Room for exactly four rows, even with fewer entries; the test with the click on empty space
    // relies on the part left free.
    m_list->setVisibleRows(4, true);
    m_host->show();
    m_host->activateWindow();
    // On failure this leaves only the helper; the calling test goes on but is counted as failed.
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

// In viewport coordinates, as the mouse and menu events below need them.
QPoint TestDoccameraList::rowCentre(int row) const
{
    return m_list->visualItemRect(m_list->item(row)).center();
}

// QTest's mouse clicks do not produce a context menu event, so it is built by hand. sendEvent
// delivers it directly, so a prepared menu pick has been carried out by the time this returns.
void TestDoccameraList::contextMenuAt(const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_list->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(m_list->viewport(), &event);
}

// Makes p0.jpg, p1.jpg and so on. The files are never written; the list gets a thumbnail and a
// path.
void TestDoccameraList::addEntries(int n)
{
    for (int i = 0; i < n; ++i)
        m_list->addItem(thumb(Qt::darkGreen), m_dir->filePath(QString("p%1.jpg").arg(i)));
}

void TestDoccameraList::clickFlipsMarkAfterDelay()
{
    addEntries(2);
    showList();
    QElapsedTimer clock;
    // Started before the click, so the measured time cannot come out shorter than the real delay.
    clock.start();
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // Checked before any events are processed: the click alone must not set the mark, as a second
    // click could still turn it into an opening.
    QVERIFY(!m_list->entryAt(0)->isMarked());
    QTRY_VERIFY(m_list->entryAt(0)->isMarked());
    // Only a lower bound, since a busy machine may fire the timer later. It catches a mark that is
    // set too early.
    QVERIFY2(clock.elapsed() >= 190, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(m_list->item(0)->isSelected());
    QCOMPARE(m_list->selectedCount(), 1);

    // The first click has already taken effect, so this one counts as a new single click and
    // removes the mark, unlike the two immediate clicks in twoClicksOpenBothPages.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTRY_VERIFY(!m_list->entryAt(0)->isMarked());
    QVERIFY(!m_list->item(0)->isSelected());
    QCOMPARE(m_list->selectedCount(), 0);
}

void TestDoccameraList::twoClicksOpenBothPages()
{
    kvtest::UrlRecorder urls;
    m_list->addItem(thumb(Qt::red, QSize(50, 60)), m_dir->filePath("b-l.jpg"), thumb(Qt::blue, QSize(50, 60)),
                    m_dir->filePath("b-r.jpg"));
    showList();
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // Follows without processing events in between, so the first click's delay is still pending
    // and the pair counts as opening.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    // One entry holds both pages, and they open in the order left, right. This already holds
    // before the wait below, so opening does not depend on the timer.
    QCOMPARE(urls.opened, (QStringList{m_dir->filePath("b-l.jpg"), m_dir->filePath("b-r.jpg")}));
    // The first click's timer finds nothing to do.
    QTest::qWait(300);
    QVERIFY(!m_list->entryAt(0)->isMarked());
    QVERIFY(!m_list->item(0)->isSelected());
}

void TestDoccameraList::rightClickSelectsBeforeMenu()
{
    addEntries(2);
    showList();
    QMap<int, bool> enabled;
    // No action is picked, so the mark found afterwards comes from the right-click itself.
    kvtest::pickNextMenuAction(-1, &enabled);
    contextMenuAt(rowCentre(1));
    QVERIFY(m_list->entryAt(1)->isMarked());
    QVERIFY(m_list->item(1)->isSelected());
    QVERIFY(!m_list->entryAt(0)->isMarked());
    // Exactly one entry is selected, the one just clicked, which is the condition for both open
    // actions.
    QCOMPARE(enabled.value(Open), true);
    QCOMPARE(enabled.value(OpenFolder), true);
    QCOMPARE(enabled.size(), 6);
}

void TestDoccameraList::rightClickOnEmptySpaceOpensNoMenu()
{
    addEntries(1);
    showList();
    QMap<int, bool> enabled;
    // The timer is kept because no menu will appear to use it up. Left running, it could catch the
    // menu of a later test, so it is deleted at the end.
    QTimer *watch = kvtest::pickNextMenuAction(-1, &enabled);
    // One entry takes about a quarter of the four-row view, so a point just above the lower edge
    // hits no entry.
    contextMenuAt(QPoint(5, m_list->viewport()->height() - 5));
    QTest::qWait(100);
    QVERIFY(enabled.isEmpty());
    QVERIFY(!m_list->entryAt(0)->isMarked());
    delete watch;
}

void TestDoccameraList::openAndFolderWithTwoSelected()
{
    kvtest::UrlRecorder urls;
    addEntries(3);
    showList();
    // Entry 0 is marked here and entry 2 joins by the right-click, which makes two and disables
    // both open actions. Picking "Open" all the same must open nothing.
    m_list->entryAt(0)->setMarked(true);
    QMap<int, bool> enabled;
    kvtest::pickNextMenuAction(Open, &enabled);
    contextMenuAt(rowCentre(2));
    QCOMPARE(enabled.value(Open), false);
    QCOMPARE(enabled.value(OpenFolder), false);
    QVERIFY(urls.opened.isEmpty());

    // The right-clicked entry joins the selection before "Invert" runs.
    kvtest::pickNextMenuAction(Invert);
    // Entries 0 and 2 are still marked and 1 joins, so "Invert" turns three marks into none. Had
    // it run before the join, entry 1 would have ended up marked.
    contextMenuAt(rowCentre(1));
    QCOMPARE(m_list->selectedCount(), 0);
    QVERIFY(!m_list->item(1)->isSelected());
    kvtest::pickNextMenuAction(SelectAll);
    contextMenuAt(rowCentre(1));
    QCOMPARE(m_list->selectedCount(), 3);

    // One selected: its folder, with the separator.
    for (int row : {0, 2})
        m_list->entryAt(row)->setMarked(false);
    // Entries 0 and 2 have just lost their marks, so the right-click on the marked entry 1 leaves
    // it as the only one.
    kvtest::pickNextMenuAction(OpenFolder, &enabled);
    contextMenuAt(rowCentre(1));
    QCOMPARE(enabled.value(OpenFolder), true);
    QCOMPARE(urls.opened, QStringList{m_dir->path() + "/"});
}

void TestDoccameraList::openTwoPageEntry()
{
    kvtest::UrlRecorder urls;
    addEntries(1);
    m_list->addItem(thumb(Qt::red), m_dir->filePath("b-l.jpg"), thumb(Qt::blue), m_dir->filePath("b-r.jpg"));
    showList();
    QMap<int, bool> enabled;
    kvtest::pickNextMenuAction(Open, &enabled);
    contextMenuAt(rowCentre(1));
    // Selection is counted in entries and not in pages: a two-page entry is one, so "Open" stays
    // available and opens both files.
    QCOMPARE(enabled.value(Open), true);
    QCOMPARE(urls.opened, (QStringList{m_dir->filePath("b-l.jpg"), m_dir->filePath("b-r.jpg")}));
}

void TestDoccameraList::deleteAsksAndKeepsPlaceholders()
{
    addEntries(3);
    m_list->addTempItem("task-1", thumb(Qt::gray));
    showList();
    // Entry 0 by its mark and entry 2 by the right-click form the selection; entry 1 and the
    // placeholder in row 3 are not part of it.
    m_list->entryAt(0)->setMarked(true);
    QSignalSpy counts(m_list, &IDoccameraList::sgCountChange);

    QString question;
    // Prepared before the menu pick, because the question appears while the menu action is still
    // running inside contextMenuAt.
    kvtest::answerNextMessageBox("No", &question);
    kvtest::pickNextMenuAction(Delete);
    contextMenuAt(rowCentre(2));
    QCOMPARE(question, QString("Are you sure to delete the selected file?"));
    QCOMPARE(m_list->count(), 4);
    // A declined question must not report a count either, as nothing has changed.
    QVERIFY(counts.isEmpty());

    kvtest::answerNextMessageBox("Yes", nullptr);
    kvtest::pickNextMenuAction(Delete);
    contextMenuAt(rowCentre(2));
    // Four rows less the two selected: p1.jpg moves up to row 0 and the placeholder to row 1.
    QCOMPARE(m_list->count(), 2);
    QCOMPARE(m_list->filePaths(false, false), QStringList{m_dir->filePath("p1.jpg")});
    QVERIFY(m_list->placeholderAt(1));
    QCOMPARE(counts.last().at(0).toInt(), 2);
    // The capture still being processed arrives in its place.
    QCOMPARE(m_list->updateTempItem("task-1", thumb(Qt::yellow), m_dir->filePath("t.jpg")), 0);
    QCOMPARE(m_list->filePaths(false, false),
             (QStringList{m_dir->filePath("p1.jpg"), m_dir->filePath("t.jpg")}));
    // No file was touched.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
}

void TestDoccameraList::clearRemovesEverything()
{
    addEntries(2);
    m_list->addTempItem("task-1", thumb(Qt::gray));
    m_list->addBarcode(m_dir->filePath("p0.jpg"), "123");
    showList();
    QSignalSpy counts(m_list, &IDoccameraList::sgCountChange);
    // No message box answer is prepared here: unlike "Delete", "Clear" is expected to run without
    // a question.
    kvtest::pickNextMenuAction(Clear);
    contextMenuAt(rowCentre(0));
    QCOMPARE(m_list->count(), 0);
    // One signal for the whole clearing, carrying 0, and not one for each of the four removed
    // entries.
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0).at(0).toInt(), 0);
    // A late result for a removed placeholder is not shown.
    QCOMPARE(m_list->updateTempItem("task-1", thumb(Qt::yellow), m_dir->filePath("t.jpg")), 0);
    // The late result is still answered with 0, although nothing is added. A key the list never
    // had gives 3, as the "key gone" row of updateTempItem shows.
    QCOMPARE(m_list->count(), 0);
    // The barcode file itself stays, and a new barcode brings one entry back.
    QVERIFY(QFile::exists(m_dir->filePath("barcode.csv")));
    // barcode.csv exists already but its entry was cleared, so the list must not take the existing
    // file as a sign that the entry is still shown.
    m_list->addBarcode(m_dir->filePath("p1.jpg"), "456");
    QCOMPARE(m_list->count(), 1);
}

void TestDoccameraList::updateTempItem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("result");
    // The paths expected afterwards, relative to the temporary folder. Placeholders have none, so
    // only captured pages appear.
    QTest::addColumn<QStringList>("files");
    QTest::newRow("result arrives") << "task-2" << false << 0 << QStringList{"p0.jpg", "r-l.jpg", "r-r.jpg"};
    QTest::newRow("capture failed") << "task-2" << true << 0 << QStringList{"p0.jpg"};
    // Result 3 stands for a key that no entry has; the list stays as it was.
    QTest::newRow("key gone") << "task-9" << false << 3 << QStringList{"p0.jpg"};
    // The key is found, hence 0, but its entry is already a captured page and must not be
    // overwritten by the new images.
    QTest::newRow("key of a finished entry") << "task-1" << false << 0 << QStringList{"p0.jpg"};
}

void TestDoccameraList::updateTempItem()
{
    QFETCH(QString, key);
    QFETCH(bool, failed);
    QFETCH(int, result);
    QFETCH(QStringList, files);
    addEntries(1);
    // task-1 names a captured entry, task-2 a placeholder.
    m_list->item(0)->setData(IDoccameraList::KeyRole, "task-1");
    m_list->addTempItem("task-2", QImage());
    // A second placeholder that no row addresses; the last check makes sure that it survives every
    // case.
    m_list->addTempItem("task-3", thumb(Qt::gray));
    const QImage image = failed ? QImage() : thumb(Qt::red);
    const QImage image2 = failed ? QImage() : thumb(Qt::blue);
    QCOMPARE(
        m_list->updateTempItem(key, image, m_dir->filePath("r-l.jpg"), image2, m_dir->filePath("r-r.jpg")),
        result);
    QStringList expected;
    for (const QString &name : files)
        expected << m_dir->filePath(name);
    QCOMPARE(m_list->filePaths(false, false), expected);
    // Both a result and a failure keep the row: the placeholder is replaced or marked in place,
    // and no row is added or lost.
    QCOMPARE(m_list->count(), 3);
    ITempWidget *placeholder = m_list->placeholderAt(1);
    if (failed) {
        QVERIFY(placeholder);
        QVERIFY(placeholder->isFailed());
        QVERIFY(!placeholder->isEnabled());
        // Relies on the order in which the widget's labels are found: the third carries the text,
        // and look() expects the animation in the second. Adding or reordering labels in
        // ITempWidget breaks both checks.
        QCOMPARE(placeholder->findChildren<QLabel *>().at(2)->text(), QString("!"));
    } else if (key == "task-2") {
        // Row 1 is now a normal entry, and its second image must be the blue one, which shows that
        // the two pages were not swapped.
        QVERIFY(!placeholder);
        QCOMPARE(m_list->entryAt(1)->image2().pixelColor(0, 0), QColor(Qt::blue));
    }
    QVERIFY(m_list->placeholderAt(2));
}

void TestDoccameraList::lastFiles_data()
{
    // Entries, oldest first: a (page), d.pdf, b (two pages), placeholder, c (page).
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("onlyImages");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("two newest") << 2 << true << QStringList{"b-l.jpg", "b-r.jpg", "c.jpg"};
    QTest::newRow("newest") << 1 << true << QStringList{"c.jpg"};
    QTest::newRow("none") << 0 << true << QStringList{};
    QTest::newRow("negative") << -1 << true << QStringList{};
    QTest::newRow("more than there are") << 10 << true << QStringList{"a.jpg", "b-l.jpg", "b-r.jpg", "c.jpg"};
    QTest::newRow("any file") << 4 << false << QStringList{"a.jpg", "d.pdf", "b-l.jpg", "b-r.jpg", "c.jpg"};
    // Going back from the newest, c, b and d.pdf make three. The placeholder between b and c is
    // skipped without using up one of them.
    QTest::newRow("three of any file") << 3 << false << QStringList{"d.pdf", "b-l.jpg", "b-r.jpg", "c.jpg"};
}

void TestDoccameraList::lastFiles()
{
    QFETCH(int, n);
    QFETCH(bool, onlyImages);
    QFETCH(QStringList, paths);
    m_list->addItem(thumb(Qt::green), m_dir->filePath("a.jpg"));
    m_list->addFileItem(0, m_dir->filePath("d.pdf"));
    m_list->addItem(thumb(Qt::red), m_dir->filePath("b-l.jpg"), thumb(Qt::blue), m_dir->filePath("b-r.jpg"));
    m_list->addTempItem("task", thumb(Qt::gray));
    m_list->addItem(thumb(Qt::green), m_dir->filePath("c.jpg"));
    QStringList expected;
    for (const QString &name : paths)
        expected << m_dir->filePath(name);
    QCOMPARE(m_list->lastFiles(n, onlyImages), expected);

    QStringList newest;
    QList<QImage> images;
    // Only the newest entry is delivered, here the same for both filters.
    m_list->lastFile(newest, images, onlyImages);
    QCOMPARE(newest, QStringList{m_dir->filePath("c.jpg")});
    QStringList all;
    images.clear();
    // Returns the number of rows, placeholder and document included, so it is 5 for both filters
    // even though only four image paths are collected.
    QCOMPARE(m_list->allFiles(all, images, onlyImages), 5);
    // The two lists run in parallel, one image for each path, also for the two pages of one entry.
    QCOMPARE(all.size(), images.size());
}

void TestDoccameraList::imageFilterIsCaseSensitive()
{
    m_list->addItem(thumb(Qt::green), m_dir->filePath("upper.JPG"));
    m_list->addItem(thumb(Qt::green), m_dir->filePath("lower.jpg"));
    m_list->addItem(thumb(Qt::green), m_dir->filePath("scan.tif"));
    // The second argument keeps pictures only. The extension is compared as written, so ".JPG" is
    // dropped while ".jpg" and ".tif" stay.
    QCOMPARE(m_list->filePaths(false, true),
             (QStringList{m_dir->filePath("lower.jpg"), m_dir->filePath("scan.tif")}));
}

// clang-format off
void TestDoccameraList::barcodeLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picture");
    // The exact bytes of one line: text, comma, picture path, CR LF. A field with a comma, a quote
    // or a line break is put in quotes, and a quote inside it is doubled.
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("plain") << "ABC-123" << "/p/pic.jpg" << QByteArray("ABC-123,/p/pic.jpg\r\n");
    QTest::newRow("comma") << "a,b" << "/p/pic.jpg" << QByteArray("\"a,b\",/p/pic.jpg\r\n");
    QTest::newRow("quote") << "say \"hi\"" << "/p/pic.jpg" << QByteArray("\"say \"\"hi\"\"\",/p/pic.jpg\r\n");
    QTest::newRow("line break") << "l1\r\nl2" << "/p/pic.jpg" << QByteArray("\"l1\r\nl2\",/p/pic.jpg\r\n");
    // A text starting with =, +, -, @ or a tab gets an apostrophe in front and quotes around it,
    // so that a spreadsheet shows it as text and does not calculate: =1+2 becomes "'=1+2".
    QTest::newRow("formula") << "=1+2" << "/p/pic.jpg" << QByteArray("\"'=1+2\",/p/pic.jpg\r\n");
    QTest::newRow("plus") << "+49 30" << "/p/pic.jpg" << QByteArray("\"'+49 30\",/p/pic.jpg\r\n");
    QTest::newRow("at") << "@SUM(A1)" << "/p/pic.jpg" << QByteArray("\"'@SUM(A1)\",/p/pic.jpg\r\n");
    QTest::newRow("tab") << "\tx" << "/p/pic.jpg" << QByteArray("\"'\tx\",/p/pic.jpg\r\n");
    QTest::newRow("minus") << "-5" << "/p/pic.jpg" << QByteArray("\"'-5\",/p/pic.jpg\r\n");
    // Only the first character counts, so a minus further on changes nothing.
    QTest::newRow("minus inside") << "9-1" << "/p/pic.jpg" << QByteArray("9-1,/p/pic.jpg\r\n");
    // Written as UTF-8 with no byte order mark in front.
    QTest::newRow("chinese") << QString::fromUtf8("条形码 12") << QString::fromUtf8("/p/图片.jpg")
                             << QByteArray("\xe6\x9d\xa1\xe5\xbd\xa2\xe7\xa0\x81 12,/p/\xe5\x9b\xbe\xe7\x89\x87.jpg\r\n");
    // The path follows the same quoting rule as the text.
    QTest::newRow("comma in the path") << "x" << "/p/a,b.jpg" << QByteArray("x,\"/p/a,b.jpg\"\r\n");
}
// clang-format on

void TestDoccameraList::barcodeLine()
{
    QFETCH(QString, text);
    QFETCH(QString, picture);
    QFETCH(QByteArray, line);
    // The folder as stored, with its separator, and without it.
    for (const QString &folder : {m_dir->path() + "/", m_dir->path()}) {
        g_documentPath = folder;
        // addBarcode appends, so without this the second pass would find two lines in the file.
        QFile::remove(m_dir->filePath("barcode.csv"));
        // On success the folder comes back just as it is stored, with or without its separator.
        QCOMPARE(m_list->addBarcode(picture, text), folder);
        QCOMPARE(readAll(m_dir->filePath("barcode.csv")), line);
    }
    // Joining folder and name without a separator would create this file next to the temporary
    // folder.
    QVERIFY(!QFile::exists(m_dir->path() + "barcode.csv"));
}

void TestDoccameraList::twoBarcodesOneEntry()
{
    addEntries(2);
    QSignalSpy counts(m_list, &IDoccameraList::sgCountChange);
    m_list->addBarcode(m_dir->filePath("p0.jpg"), "first");
    // Added after the first barcode, so it lies below the barcode entry at that moment. The second
    // barcode then has to bring that entry to the end, where the path list expects it.
    m_list->addItem(thumb(Qt::green), m_dir->filePath("p2.jpg"));
    m_list->addBarcode(m_dir->filePath("p2.jpg"), "second");
    const QString csv = m_dir->filePath("barcode.csv");
    QCOMPARE(m_list->count(), 4);
    QCOMPARE(
        m_list->filePaths(false, false),
        (QStringList{m_dir->filePath("p0.jpg"), m_dir->filePath("p1.jpg"), m_dir->filePath("p2.jpg"), csv}));
    // Both lines are in the one file, in the order they were added.
    QCOMPARE(readAll(csv), QByteArray("first," + m_dir->filePath("p0.jpg").toUtf8() + "\r\nsecond," +
                                      m_dir->filePath("p2.jpg").toUtf8() + "\r\n"));
    QCOMPARE(counts.last().at(0).toInt(), 4);
}

void TestDoccameraList::barcodeFolderUnwritable()
{
    // A folder below a plain file cannot be created, not even by root.
    QFile blocker(m_dir->filePath("plain"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Written while the folder is still usable, so that there is an entry which the failure below
    // could wrongly remove or double.
    m_list->addBarcode(m_dir->filePath("p0.jpg"), "first");
    g_documentPath = m_dir->filePath("plain/docs/");
    // Announces the expected critical message; Qt Test fails the test if it does not arrive.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("barcode.csv cannot be written"));
    QSignalSpy counts(m_list, &IDoccameraList::sgCountChange);
    // An empty string reports the failure, where a success returns the folder.
    QCOMPARE(m_list->addBarcode(m_dir->filePath("p1.jpg"), "second"), QString());
    // The entry of the file that was written stays; nothing is shown anew.
    QCOMPARE(m_list->count(), 1);
    QVERIFY(counts.isEmpty());
    QCOMPARE(m_list->filePaths(false, false), QStringList{m_dir->filePath("barcode.csv")});
}

void TestDoccameraList::fileEntryShowsItsType_data()
{
    QTest::addColumn<int>("type"); // -1: the barcode list
    QTest::addColumn<QString>("icon");
    QTest::newRow("pdf") << 0 << ":/utils/utils/pdf.svg";
    QTest::newRow("docx") << 1 << ":/utils/utils/docx.svg";
    QTest::newRow("xlsx") << 2 << ":/utils/utils/xlsx.svg";
    QTest::newRow("txt") << 3 << ":/utils/utils/txt.svg";
    QTest::newRow("video") << 4 << ":/utils/utils/video.svg";
    QTest::newRow("csv") << 5 << ":/utils/utils/csv.svg";
    // barcode.csv is comma-separated text, not a workbook.
    QTest::newRow("barcode list") << -1 << ":/utils/utils/csv.svg";
}

void TestDoccameraList::fileEntryShowsItsType()
{
    QFETCH(int, type);
    QFETCH(QString, icon);
    if (type < 0)
        m_list->addBarcode(m_dir->filePath("p0.jpg"), "123");
    else
        m_list->addFileItem(type, m_dir->filePath("file"));
    QImage expected(icon);
    // If the resource were missing, the comparison below would have no real picture to compare
    // with.
    QVERIFY(!expected.isNull());
    // Scaled the same way the entry is expected to do it: into a 150 x 150 box with the
    // proportions kept.
    expected = expected.scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage shown = m_list->entryAt(0)->image();
    QCOMPARE(shown.size(), expected.size());
    // QImage's comparison also takes the format into account, so both sides are brought to one
    // format and only the pixels decide.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    if (type < 0) {
        showList();
        kvtest::screenshot(m_host, "doccamera-list-barcode-csv");
    }
}

void TestDoccameraList::visibleRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("exact");
    // Without exact the smaller of count and rows is shown, but at least one: 2 of 4 gives 2, 0
    // gives 1, 6 gives 4. With exact it is always rows, so 2 entries still get room for 4.
    QTest::addColumn<int>("shown");
    QTest::newRow("two of four") << 2 << 4 << false << 2;
    QTest::newRow("empty list") << 0 << 4 << false << 1;
    QTest::newRow("more than asked") << 6 << 4 << false << 4;
    QTest::newRow("exact") << 2 << 4 << true << 4;
}

void TestDoccameraList::visibleRows()
{
    QFETCH(int, count);
    QFETCH(int, rows);
    QFETCH(bool, exact);
    QFETCH(int, shown);
    addEntries(count);
    // The list is never shown in this test, so the height must be set by the call itself.
    m_list->setVisibleRows(rows, exact);
    // 140 high squares with 5 between them.
    QCOMPARE(m_list->height(), shown * 145);
}

void TestDoccameraList::look()
{
    // One row of each kind for the screenshot: a page, a two-page entry, a PDF, a video, a waiting
    // placeholder, a failed one and the barcode file.
    m_list->addItem(thumb(Qt::darkGreen, QSize(150, 110)), m_dir->filePath("a.jpg"));
    m_list->addItem(thumb(Qt::red, QSize(60, 80)), m_dir->filePath("b-l.jpg"), thumb(Qt::blue, QSize(60, 80)),
                    m_dir->filePath("b-r.jpg"));
    m_list->addFileItem(0, m_dir->filePath("d.pdf"));
    m_list->addFileItem(4, m_dir->filePath("v.mp4"));
    m_list->addTempItem("task-1", thumb(Qt::gray, QSize(150, 110)));
    m_list->addTempItem("task-2", QImage());
    // A null image marks the placeholder as failed, and it keeps its place in row 5.
    m_list->updateTempItem("task-2", QImage(), QString());
    m_list->addBarcode(m_dir->filePath("a.jpg"), "123");
    // A click changes mark and selection together; set from code, both are given explicitly so
    // that the picture shows the row as a user would see it.
    m_list->entryAt(0)->setMarked(true);
    m_list->item(0)->setSelected(true);
    // Exactly seven rows, one for each entry added above, so that nothing is cut off in the
    // screenshot.
    m_list->setVisibleRows(7, true);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    QVERIFY(!m_list->placeholderAt(4)->isFailed());
    QVERIFY(m_list->placeholderAt(5)->isFailed());
    // The placeholder's animation is the loading picture, not the fallback text.
    QVERIFY(m_list->placeholderAt(4)->findChildren<QLabel *>().at(1)->movie());
    kvtest::screenshot(m_host, "doccameralist");
}

QTEST_MAIN(TestDoccameraList)
#include "tst_doccameralist.moc"

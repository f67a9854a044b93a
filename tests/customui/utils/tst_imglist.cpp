/*
 * Drives an IImgList widget through its own calls and through simulated mouse and key input, then
 * checks its rows, signals, drawn pixels and the files on disk. For every test function and data
 * row, init builds a new temporary folder, host widget and list, and cleanup drops them again, so
 * no rows or files carry over. The addPage and addSpread helpers write picture files into that
 * folder before they append a row, which lets a test compare the list's paths with what the folder
 * holds afterwards. Tests that click, type or grab pixels call showList first, because focus,
 * visible buttons and row positions depend on a shown window.
 */
#include <QtTest>

#include <QCheckBox>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <malloc.h>

#include "customui/utils/iiineedit.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "iglobals.h"
#include "pagelistclicks.h"
#include "screenshots.h"
#include "tifflayouts.h"
#include "urlrecorder.h"
#include "widgets/iitoolbutton.h"

// QTest::addColumn and QFETCH carry values in a QVariant, which needs the type declared as a
// metatype. The macro has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(kvtest::TiffLayout)

// The page list of the document workspace on a real display: rows of pages
// and spreads, checks, in-place renaming, removal and replacement.
namespace {

// A page whose colour tells it apart.
QImage page(const QColor &color, const QSize &size = QSize(90, 120))
{
    // A new QImage holds undefined pixels, so the fill is what makes its colour dependable. RGB32
    // has no alpha, and the default 90 by 120 gives a portrait page of 3 : 4.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A camera thumbnail of a page on a desk: a sheet with lines of text over a
// shaded desk, told apart by its number.
QImage cameraThumbnail(int number)
{
    // The gradient covers the whole rectangle, so no undefined pixel is left to make two runs
    // differ.
    QImage image(150, 112, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient desk(0, 0, 150, 112);
    desk.setColorAt(0, QColor(90, 70, 50));
    desk.setColorAt(1, QColor(140, 110, 80));
    painter.fillRect(image.rect(), desk);
    // The remainder shifts the sheet by 0 to 6 pixels, and the text below moves with it, starting
    // 8 pixels inside the sheet's left edge. Number 9 gives a shift of 2: sheet from x 22, text
    // from x 30.
    painter.fillRect(QRect(20 + number % 7, 8, 105, 98), QColor(245, 245, 240));
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(6);
    painter.setFont(font);
    // Twelve baselines from y 18 to y 95 stay within the sheet, which spans y 8 to 105. The number
    // in the text keeps two pictures with the same shift apart, such as 0 and 7.
    for (int line = 0; line < 12; ++line)
        painter.drawText(28 + number % 7, 18 + 7 * line, QString("Page %1 line %2").arg(number).arg(line));
    return image;
}

// Bytes the process holds from malloc at this moment. It is meant for differences between two
// readings, since a single reading includes Qt's own allocations too.
qint64 heapInUse()
{
    // glibc counts blocks inside its arenas in uordblks and blocks mapped on their own in hblkhd.
    // Large pixel buffers can be of the second kind, so both must be added.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// Turns each row into one string, "left|right", for easy comparison. A single page has a blank
// second path and so ends in a bar, as in "b.jpg|" with its folder in front.
QStringList rowPaths(IImgList *list)
{
    QStringList rows;
    for (const QStringList &paths : list->paths(false))
        rows << paths.join('|');
    return rows;
}

// Returns bare names sorted by name, so expected lists must be sorted as well. Folders are
// included because undeletablePageStays uses folders in place of picture files.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// QtTest runs the private slots as tests in the order of declaration. A slot ending in _data fills
// the table for the slot of the same name without that ending, so the two must be renamed
// together; init and cleanup are also found by name.
class TestImgList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRowBecomesCurrent();
    void transparentThumbnailsShowOnWhite();
    void tiffThumbnailsShowThePage_data();
    void tiffThumbnailsShowThePage();
    void checkedPaths_data();
    void checkedPaths();
    void checkButtonClick();
    void deleteCheckedItems_data();
    void deleteCheckedItems();
    void undeletablePageStays();
    void removeItemsDeletesNothing();
    void replaceCurrentItem_data();
    void replaceCurrentItem();
    void rename_data();
    void rename();
    void shownNameAndEditName();
    void clickWithoutEditKeepsElidedName();
    void spreadNamesTellPagesApart_data();
    void spreadNamesTellPagesApart();
    void isBookPage_data();
    void isBookPage();
    void editModeDisablesUnchecked();
    void toggleCheckAll_data();
    void toggleCheckAll();
    void updateCheckedItems();
    void doubleClickOpensFirstPage();
    void rowsAddedWhileHidden();
    void manyRowsDrawn();
    void unreadablePageKeepsReason();
    void picturesKeptPacked();
    void actionsShownAndHidden();

private:
    // Writes a picture file into the test folder and returns its path.
    QString file(const QString &name, const QColor &color = Qt::darkCyan);
    void addSpread(const QString &left, const QString &right);
    void addPage(const QString &name);
    void showList();
    QPoint rowCentre(int row) const;

    // Deleting this object removes the folder with its contents, so a test need not tidy up the
    // files it wrote.
    QTemporaryDir *m_dir = nullptr;
    QWidget *m_host = nullptr;
    // Belongs to m_host as a child widget, so deleting the host deletes the list too and cleanup
    // must not delete it separately.
    IImgList *m_list = nullptr;
};

// Runs before every test function and again before each data row. If the folder cannot be made,
// QVERIFY returns here and the test is not run.
void TestImgList::init()
{
    // The scale is a global, so it is set before any widget exists; a value left by an earlier
    // test would otherwise carry over.
    g_scale = 1.0;
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_host = new QWidget;
    // The size matters to the tests: 260 pixels leave too little room for the long names that must
    // be shortened, and 700 pixels hold few of the rows in the long listings, so those have to
    // scroll.
    m_host->resize(260, 700);
    auto *layout = new QVBoxLayout(m_host);
    m_list = new IImgList(0, m_host);
    layout->addWidget(m_list);
}

void TestImgList::cleanup()
{
    // The host goes first, taking the list with it, so no widget still refers to the folder when
    // that is removed. Both pointers are cleared, which makes a repeated delete harmless if the
    // next init stops early.
    delete m_host;
    m_host = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

// QImage::save picks the format from the name's ending, so the name must carry one that Qt can
// write. An existing file of that name is overwritten.
QString TestImgList::file(const QString &name, const QColor &color)
{
    const QString path = m_dir->filePath(name);
    page(color).save(path);
    return path;
}

void TestImgList::addSpread(const QString &left, const QString &right)
{
    // Red for left and blue for right let a test see which picture moved or was replaced. The row
    // gets pictures made in memory, not read back from the JPEG, so colours can be compared
    // exactly.
    m_list->appendItem(page(Qt::red), file(left, Qt::red), page(Qt::blue), file(right, Qt::blue));
}

void TestImgList::addPage(const QString &name)
{
    // Single pages are green, unlike both halves of a spread; updateCheckedItems relies on this to
    // recognise an untouched row.
    m_list->appendItem(page(Qt::green), file(name, Qt::green));
}

// Waits until the window is active, not merely visible, because key input and focus, as in rename,
// go to the active window.
void TestImgList::showList()
{
    m_host->show();
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host));
}

// The point is in the viewport's coordinates, so a click at it must be sent to m_list->viewport()
// and not to the list itself. It changes when the list scrolls.
QPoint TestImgList::rowCentre(int row) const
{
    return m_list->rowRect(row).center();
}

// A grey TIFF with alpha, dark greys under its transparent third, listed
// as the listing reads it: its thumbnail shows that third white, as the
// page prints, in the current row and in another.
void TestImgList::transparentThumbnailsShowOnWhite()
{
    const QString path = m_dir->filePath("sheet.tif");
    QVERIFY(kvtest::writeTiffPicture(path, kvtest::greySheetWithAlpha(128)));
    // The same file is listed twice so that one row is current, with live controls, and the other
    // is plainly drawn; the two could differ in how they treat transparency.
    for (int i = 0; i < 2; ++i)
        m_list->appendItem(loadThumbnail(path, thumbnailBox()), path);
    m_list->setCurrentRow(0);
    showList();
    const QImage shown = m_list->viewport()->grab().toImage();
    kvtest::screenshot(m_host, "imglist-transparent");
    for (int row = 0; row < 2; ++row) {
        const QRect box = IImgListItem::layout(m_list->rowRect(row), m_list->mode(), false).picture[0];
        // The picture, 3 : 4, in the middle of its box: its left third, its right.
        const int width = box.height() * 3 / 4, left = box.center().x() - width / 2;
        // Samples the middle of the outer thirds. With a box 120 high the picture is 90 wide, so
        // the points lie 15 and 75 pixels from its left edge. Were the alpha ignored, the dark
        // greys would show at the first point instead of white.
        QCOMPARE(shown.pixelColor(left + width / 6, box.center().y()), QColor(Qt::white));
        QVERIFY(qGray(shown.pixel(left + width * 5 / 6, box.center().y())) < 60);
    }
}

// Covers layouts that a reader can easily get wrong: samples stored in separate planes instead of
// side by side, a second sample that is not declared as alpha, and palette indexes in place of
// grey values.
void TestImgList::tiffThumbnailsShowThePage_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<QColor>("colour"); // the page's
    kvtest::TiffLayout greyPlanes = kvtest::layout(2, 8);
    greyPlanes.planar = PLANARCONFIG_SEPARATE;
    greyPlanes.extraKind = EXTRASAMPLE_UNSPECIFIED;
    kvtest::TiffLayout palettePlanes = kvtest::layout(1, 8, PHOTOMETRIC_PALETTE);
    palettePlanes.planar = PLANARCONFIG_SEPARATE;
    // These must match what the test writes: grey 100 is the sample value of the page, and brick
    // becomes entry 0 of the palette.
    const QColor grey(100, 100, 100), brick(200, 40, 40);
    QTest::newRow("grey in planes with a sample of no kind") << greyPlanes << grey;
    // A lambda called on the spot, which changes one field of a layout within the row's
    // expression.
    QTest::newRow("grey in planes") << [] {
        kvtest::TiffLayout l = kvtest::layout(1, 8);
        l.planar = PLANARCONFIG_SEPARATE;
        return l;
    }() << grey;
    QTest::newRow("colour palette and an alpha of 255") << kvtest::layout(2, 8, PHOTOMETRIC_PALETTE) << brick;
    QTest::newRow("colour palette in planes") << palettePlanes << brick;
}

// A TIFF page of one colour whose last row is lighter (grey 250, a
// palette's other colour), listed as the listing reads it: its thumbnail
// is the page made small, its colour in the middle of the picture.
void TestImgList::tiffThumbnailsShowThePage()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(QColor, colour);
    kvtest::TiffPicture page = kvtest::blankTiffPicture(layout, 120, 160);
    // In a palette file the samples are indexes into the colour map, so the same loop has to write
    // 0 and 1 there instead of 100 and 250.
    const bool palette = layout.photometric == PHOTOMETRIC_PALETTE;
    for (quint32 y = 0; y < page.height; ++y)
        for (quint32 x = 0; x < page.width; ++x) {
            // With 160 rows this is true for y = 159 alone. A thumbnail coloured from that row
            // would be far off the expected value, so it cannot pass by chance.
            const bool last = y + 1 == page.height;
            page.at(x, y, 0) = palette ? (last ? 1 : 0) : last ? 250 : 100;
            // The second sample is 255 throughout: opaque where it is read as alpha, and without
            // effect on the colour where its kind is unspecified.
            if (layout.samples > 1)
                page.at(x, y, 1) = 255;
        }
    // TIFF colour maps hold 16-bit values, and multiplying by 257 spreads 0 to 255 over the full
    // range: 255 becomes 65535 and brick's red of 200 becomes 51400. Entry 1, used by the last
    // row, is white.
    if (palette) {
        page.map[0] = {quint16(colour.red() * 257), 65535};
        page.map[1] = {quint16(colour.green() * 257), 65535};
        page.map[2] = {quint16(colour.blue() * 257), 65535};
        // An 8-bit index needs 256 entries per channel. The resize comes after the assignments,
        // since those leave each channel with just two.
        for (std::vector<quint16> &map : page.map)
            map.resize(256, 0);
    }
    const QString path = m_dir->filePath("page.tif");
    QVERIFY(kvtest::writeTiffPicture(path, page));
    m_list->appendItem(loadThumbnail(path, thumbnailBox()), path);
    m_list->setCurrentRow(0);
    showList();
    const QImage shown = m_list->viewport()->grab().toImage();
    kvtest::screenshot(m_host, "imglist-tiff-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    const QRect box = IImgListItem::layout(m_list->rowRect(0), m_list->mode(), false).picture[0];
    const QColor middle = shown.pixelColor(box.center());
    // Allows three steps per channel for rounding: grey 100 passes from 97 to 103, while the last
    // row's 250 fails clearly.
    QVERIFY2(std::abs(middle.red() - colour.red()) <= 3 && std::abs(middle.green() - colour.green()) <= 3 &&
                 std::abs(middle.blue() - colour.blue()) <= 3,
             qPrintable(middle.name()));
}

// The spies are connected before the first append, because the list announces its current row
// during that very call.
void TestImgList::firstRowBecomesCurrent()
{
    QSignalSpy current(m_list, &IImgList::sgCurrentImg);
    QSignalSpy counts(m_list, &IImgList::sgCountChange);
    addPage("one.jpg");
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).toString(), m_dir->filePath("one.jpg"));
    // A row without a second page reports an empty second path, so a receiver can tell a page from
    // a spread by that argument.
    QCOMPARE(current.at(0).at(1).toString(), QString());
    QCOMPARE(m_list->currentPageRow(), 0);
    QVERIFY(m_list->rowItem(0)->actionsVisible());
    // The second value is the number of rows in the list.
    QCOMPARE(counts.last(), (QList<QVariant>{0, 1}));

    // A second row does not take over.
    addPage("two.jpg");
    QCOMPARE(current.count(), 1);
    QCOMPARE(m_list->currentPageRow(), 0);
    QVERIFY(!m_list->rowItem(1)->actionsVisible());
}

void TestImgList::checkedPaths_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<int>("how"); // 1 whole row, 2 left page, 3 right page
    // The code expected from checkType(): 0 for nothing, 1 for the whole row, 2 for the left page,
    // 3 for the right page.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("spread whole") << true << 1 << 1 << QStringList{"a-l.jpg", "a-r.jpg"};
    QTest::newRow("spread left") << true << 2 << 2 << QStringList{"a-l.jpg", ""};
    // The checked right page is moved to the first place and the second is left blank, so callers
    // find a lone page at index 0 whichever side it came from.
    QTest::newRow("spread right") << true << 3 << 3 << QStringList{"a-r.jpg", ""};
    QTest::newRow("page whole") << false << 1 << 1 << QStringList{"p.jpg", ""};
    // A single page has no halves: asking for its left or right check leaves the row unchecked,
    // with no checked paths.
    QTest::newRow("page left") << false << 2 << 0 << QStringList{};
    QTest::newRow("page right") << false << 3 << 0 << QStringList{};
}

void TestImgList::checkedPaths()
{
    QFETCH(bool, spread);
    QFETCH(int, how);
    QFETCH(int, type);
    QFETCH(QStringList, paths);
    if (spread)
        addSpread("a-l.jpg", "a-r.jpg");
    else
        addPage("p.jpg");
    IImgListItem *row = m_list->rowItem(0);
    if (how == 1)
        row->setChecked(true);
    else if (how == 2)
        row->setLeftChecked(true);
    else
        row->setRightChecked(true);
    QCOMPARE(row->checkType(), type);
    QCOMPARE(row->isChecked(), type != 0);
    QStringList expected;
    for (const QString &name : paths)
        expected << (name.isEmpty() ? QString() : m_dir->filePath(name));
    QCOMPARE(row->checkedPaths(), expected);
    QCOMPARE(m_list->checkedCount(), type != 0 ? 1 : 0);
    const QList<QStringList> checked = m_list->paths(true);
    // An unchecked row is left out of paths(true) altogether; it does not appear there as a pair
    // of blanks.
    QCOMPARE(checked, type != 0 ? QList<QStringList>{expected} : QList<QStringList>{});
}

void TestImgList::checkButtonClick()
{
    addSpread("a-l.jpg", "a-r.jpg");
    showList();
    QSignalSpy selected(m_list, &IImgList::sgHasSelect);
    // Row 0 is current because it was added first, and the current row is the one with live
    // controls, so the button exists here.
    QCheckBox *check = m_list->rowItem(0)->checkButton();
    QTest::mouseClick(check, Qt::LeftButton);
    // One click on a spread's button checks both pages at once, giving type 1, and the next clears
    // both. The signal tells whether something is still checked.
    QCOMPARE(m_list->rowItem(0)->checkType(), 1);
    QCOMPARE(selected.last().at(0).toBool(), true);
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(m_list->rowItem(0)->checkType(), 0);
    QCOMPARE(selected.last().at(0).toBool(), false);

    // A row that is not current has no live check button: its drawn one
    // takes the click the same way, and the row does not become current.
    addPage("b.jpg");
    QVERIFY(!m_list->rowItem(1)->checkButton());
    kvtest::clickRowCheck(m_list, 1);
    QCOMPARE(m_list->rowItem(1)->checkType(), 1);
    QCOMPARE(m_list->checkedCount(), 1);
    QCOMPARE(selected.last().at(0).toBool(), true);
    QCOMPARE(m_list->currentPageRow(), 0);
    kvtest::clickRowCheck(m_list, 1);
    QCOMPARE(m_list->rowItem(1)->checkType(), 0);
    QCOMPARE(m_list->checkedCount(), 0);
    QCOMPARE(selected.last().at(0).toBool(), false);
}

void TestImgList::deleteCheckedItems_data()
{
    // The list: spread a-l|a-r, page b, spread c-l|c-r. Checks: one code per
    // row, "-" nothing, "1" whole, "2" left, "3" right.
    QTest::addColumn<QString>("checks");
    QTest::addColumn<bool>("keepFiles");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("files");
    const QStringList all{"a-l.jpg", "a-r.jpg", "b.jpg", "c-l.jpg", "c-r.jpg"};
    QTest::newRow("whole spread") << "1--" << false << QStringList{"b.jpg|", "c-l.jpg|c-r.jpg"}
                                  << QStringList{"b.jpg", "c-l.jpg", "c-r.jpg"};
    // When the left page goes, the right one takes the first place and the row carries on as a
    // single page, hence "a-r.jpg|".
    QTest::newRow("left page") << "2--" << false << QStringList{"a-r.jpg|", "b.jpg|", "c-l.jpg|c-r.jpg"}
                               << QStringList{"a-r.jpg", "b.jpg", "c-l.jpg", "c-r.jpg"};
    QTest::newRow("right page") << "3--" << false << QStringList{"a-l.jpg|", "b.jpg|", "c-l.jpg|c-r.jpg"}
                                << QStringList{"a-l.jpg", "b.jpg", "c-l.jpg", "c-r.jpg"};
    QTest::newRow("single page") << "-1-" << false << QStringList{"a-l.jpg|a-r.jpg", "c-l.jpg|c-r.jpg"}
                                 << QStringList{"a-l.jpg", "a-r.jpg", "c-l.jpg", "c-r.jpg"};
    // Row 0 loses its left page, row 1 goes entirely and row 2 loses its right page. So a-r and
    // c-l are left, each alone in its row, and row numbers shift while the deletion is under way.
    QTest::newRow("every row") << "213" << false << QStringList{"a-r.jpg|", "c-l.jpg|"}
                               << QStringList{"a-r.jpg", "c-l.jpg"};
    // The rows change exactly as in the case above, but all five files remain in the folder.
    QTest::newRow("kept files") << "213" << true << QStringList{"a-r.jpg|", "c-l.jpg|"} << all;
}

void TestImgList::deleteCheckedItems()
{
    QFETCH(QString, checks);
    QFETCH(bool, keepFiles);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, files);
    addSpread("a-l.jpg", "a-r.jpg");
    addPage("b.jpg");
    addSpread("c-l.jpg", "c-r.jpg");
    for (int row = 0; row < 3; ++row) {
        IImgListItem *item = m_list->rowItem(row);
        switch (checks.at(row).toLatin1()) {
        case '1':
            item->setChecked(true);
            break;
        case '2':
            item->setLeftChecked(true);
            break;
        case '3':
            item->setRightChecked(true);
            break;
        default:
            break;
        }
    }
    // Connected after the rows were added and checked, so it counts just what the deletion sends:
    // one signal for the whole batch, even when three rows are affected.
    QSignalSpy counts(m_list, &IImgList::sgCountChange);
    m_list->deleteCheckedItems(keepFiles);

    QStringList expectedRows;
    for (const QString &row : rows) {
        // QString::split keeps empty parts, so "b.jpg|" gives two entries and at(1) stays within
        // range.
        const QStringList pair = row.split('|');
        expectedRows << m_dir->filePath(pair.at(0)) + '|' +
                            (pair.at(1).isEmpty() ? "" : m_dir->filePath(pair.at(1)));
    }
    QCOMPARE(rowPaths(m_list), expectedRows);
    QCOMPARE(filesIn(m_dir->path()), files);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0), (QList<QVariant>{0, int(rows.size())}));
    // Holds for a spread that lost one page too: the page that stays is left unchecked.
    QCOMPARE(m_list->checkedCount(), 0);
}

void TestImgList::undeletablePageStays()
{
    // A folder stands in for a file that cannot be deleted, even by root.
    for (const char *name : {"x-l.jpg", "y.jpg"})
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    // The left path is a folder and the right one a real file, so one row meets both a failed and
    // a successful deletion.
    m_list->appendItem(page(Qt::red), m_dir->filePath("x-l.jpg"), page(Qt::blue), file("x-r.jpg", Qt::blue));
    m_list->appendItem(page(Qt::green), m_dir->filePath("y.jpg"));
    addPage("z.jpg");
    for (int row = 0; row < 3; ++row)
        m_list->rowItem(row)->setChecked(true);
    m_list->deleteCheckedItems(false);
    // The spread keeps the page that could not go; the page stays whole.
    QCOMPARE(rowPaths(m_list),
             (QStringList{m_dir->filePath("x-l.jpg") + '|', m_dir->filePath("y.jpg") + '|'}));
    // x-r.jpg and z.jpg were ordinary files and are gone; the two folders are still there, and so
    // are the rows that name them.
    QCOMPARE(filesIn(m_dir->path()), (QStringList{"x-l.jpg", "y.jpg"}));
    // A row whose deletion failed keeps its check.
    QCOMPARE(m_list->rowItem(1)->isChecked(), true);
}

void TestImgList::removeItemsDeletesNothing()
{
    addSpread("a-l.jpg", "a-r.jpg");
    addPage("b.jpg");
    m_list->rowItem(0)->setLeftChecked(true);
    // With true, just the checked pages are taken off the list: the spread shrinks to its right
    // page and row b, unchecked, stays.
    m_list->removeItems(true);
    QCOMPARE(rowPaths(m_list),
             (QStringList{m_dir->filePath("a-r.jpg") + '|', m_dir->filePath("b.jpg") + '|'}));

    m_list->rowItem(1)->setChecked(true);
    QSignalSpy counts(m_list, &IImgList::sgCountChange);
    // With false the checks do not matter: the list is emptied although one of its two rows is
    // checked and the other is not. The count is again announced once.
    m_list->removeItems(false);
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0), (QList<QVariant>{0, 0}));
    // This is the difference from deleteCheckedItems(false): after both removals all three files
    // are still on disk.
    QCOMPARE(filesIn(m_dir->path()), (QStringList{"a-l.jpg", "a-r.jpg", "b.jpg"}));
}

// The files column records what a replacement does to the old files. Page by page and spread by
// spread leave them all in place; the cases below differ.
void TestImgList::replaceCurrentItem_data()
{
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QStringList>("replacement");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("spread by spread")
        << true << QStringList{"n-l.jpg", "n-r.jpg"} << QStringList{"n-l.jpg", "n-r.jpg"}
        << QStringList{"a-l.jpg", "a-r.jpg", "n-l.jpg", "n-r.jpg", "z.jpg"};
    QTest::newRow("page by page") << false << QStringList{"n.jpg", ""} << QStringList{"n.jpg", ""}
                                  << QStringList{"n.jpg", "p.jpg", "z.jpg"};
    // Going from two pages to one removes the old right file: a-r.jpg is gone from the folder
    // while a-l.jpg stays, although no row lists it any more.
    QTest::newRow("spread by page") << true << QStringList{"n.jpg", ""} << QStringList{"n.jpg", ""}
                                    << QStringList{"a-l.jpg", "n.jpg", "z.jpg"};
    // The replacement is the old right file itself, so it must survive here; deleting it as in the
    // case above would leave the row pointing at nothing.
    QTest::newRow("spread by its right file")
        << true << QStringList{"a-r.jpg", ""} << QStringList{"a-r.jpg", ""}
        << QStringList{"a-l.jpg", "a-r.jpg", "z.jpg"};
    QTest::newRow("page by spread") << false << QStringList{"n-l.jpg", "n-r.jpg"}
                                    << QStringList{"n-l.jpg", "n-r.jpg"}
                                    << QStringList{"n-l.jpg", "n-r.jpg", "p.jpg", "z.jpg"};
}

void TestImgList::replaceCurrentItem()
{
    QFETCH(bool, spread);
    QFETCH(QStringList, replacement);
    QFETCH(QStringList, row);
    QFETCH(QStringList, files);
    // A page placed in front makes the target row 1, so a replacement that always went to row 0
    // would be noticed.
    addPage("z.jpg");
    if (spread)
        addSpread("a-l.jpg", "a-r.jpg");
    else
        addPage("p.jpg");
    m_list->setCurrentRow(1);
    const auto path = [this](const QString &name) {
        return name.isEmpty() ? QString() : m_dir->filePath(name);
    };
    // Writes just the files that do not exist yet. In the case that reuses a-r.jpg, the file from
    // addSpread is therefore left as it was.
    for (const QString &name : replacement) {
        if (!name.isEmpty() && !QFile::exists(path(name)))
            file(name, Qt::yellow);
    }
    QSignalSpy current(m_list, &IImgList::sgCurrentImg);
    // A null QImage together with a blank path stands for no second page.
    m_list->replaceCurrentItem(page(Qt::yellow), path(replacement.at(0)),
                               replacement.at(1).isEmpty() ? QImage() : page(Qt::yellow),
                               path(replacement.at(1)));

    QCOMPARE(m_list->count(), 2);
    QCOMPARE(m_list->paths(false).at(1), (QStringList{path(row.at(0)), path(row.at(1))}));
    QCOMPARE(m_list->rowItem(1)->image().pixelColor(0, 0), QColor(Qt::yellow));
    QCOMPARE(m_list->currentPageRow(), 1);
    // The number of signals is left open; what counts is that the last one names the new first
    // path, so that a viewer following the signal ends on the right page.
    QVERIFY(!current.isEmpty());
    QCOMPARE(current.last().at(0).toString(), path(row.at(0)));
    QCOMPARE(filesIn(m_dir->path()), files);
}

// clang-format off
void TestImgList::rename_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // The file's own ending is kept whatever is typed: "new.png" loses its ending and gets .jpg
    // back.
    QTest::newRow("typed extension ignored") << "scan.jpg" << "new.png" << "new.jpg";
    // Spaces at both ends are dropped, those inside the name are kept.
    QTest::newRow("plain name") << "scan.jpg" << "  page 1  " << "page 1.jpg";
    // The name clashes once the ending is added, as taken.jpg is already in the folder. The rename
    // is refused and the old name returns.
    QTest::newRow("existing name") << "scan.jpg" << "taken" << "scan.jpg";
    QTest::newRow("empty") << "scan.jpg" << "" << "scan.jpg";
    QTest::newRow("blank") << "scan.jpg" << "   " << "scan.jpg";
    // A typed separator would move the file to another folder, so such names are refused as a
    // whole and not cut down to their last part.
    QTest::newRow("parent folder") << "scan.jpg" << "../x" << "scan.jpg";
    QTest::newRow("sub folder") << "scan.jpg" << "a/b" << "scan.jpg";
    QTest::newRow("backslash") << "scan.jpg" << "a\\b" << "scan.jpg";
    QTest::newRow("dot dot") << "scan.jpg" << ".." << "scan.jpg";
    QTest::newRow("dots kept in the name") << "a.b.jpg" << "a.b.jpg" << "a.b.jpg";
    // Just the last ending is taken off, so the earlier dot survives: "c.d.jpg" becomes "c.d" and
    // then c.d.jpg again.
    QTest::newRow("name with a dot") << "a.b.jpg" << "c.d.jpg" << "c.d.jpg";
}
// clang-format on

void TestImgList::rename()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    // Written to the folder but not added to the list, so the clash has to be found on disk and
    // not among the rows.
    const QString taken = file("taken.jpg");
    addPage(start);
    addPage("other.jpg");
    showList();
    IIineEdit *edit = m_list->rowItem(0)->nameEdit();
    QCOMPARE(edit->text(), start);
    QCOMPARE(m_list->rowItem(0)->path(), m_dir->filePath(start));

    // A double click starts the editing; the checks after Return show that the field is read-only
    // once it has ended.
    QTest::mouseDClick(edit, Qt::LeftButton);
    QVERIFY(edit->isEditing());
    QVERIFY(!edit->isReadOnly());
    // Focus arrives through the event loop, so the test waits for it before sending keys.
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    // Empties the field first, so the "empty" case, which types nothing, really confirms a blank
    // name.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!edit->isEditing());
    QVERIFY(edit->isReadOnly());

    const QStringList expected = QStringList{result, "other.jpg", "taken.jpg"};
    // The folder is read in name order, while expected begins with the row's own file. For a
    // refused name the result equals the start, so the same comparison also proves that nothing
    // was renamed.
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(filesIn(m_dir->path()), sorted);
    QCOMPARE(m_list->rowItem(0)->path(), m_dir->filePath(result));
    QCOMPARE(edit->text(), result);
    // Nothing escaped the folder.
    QVERIFY(!QFile::exists(m_dir->filePath("../x.jpg")));
    QVERIFY(QFile::exists(taken));
}

// A name shown in place of the file's leaves the file alone; renaming from
// the row's own call starts on its first page and makes the row current.
void TestImgList::shownNameAndEditName()
{
    addPage("a.jpg");
    addPage("b.jpg");
    showList();
    IImgListItem *row = m_list->rowItem(1);
    // The name is set without an ending and shown with that of the file, as "shown.jpg" in the
    // tool tip and later in the field.
    row->setBaseName("shown");
    QCOMPARE(row->baseName(), QString("shown"));
    QCOMPARE(row->path(), m_dir->filePath("b.jpg"));
    // Row 1 is not current and has no live name field yet, so its drawn name is checked through
    // the tool tip at that place.
    QVERIFY(kvtest::listToolTipAt(m_list, m_list->nameRect(1, 0).center()).contains("shown.jpg"));
    row->setUserFlag(true);
    QVERIFY(row->userFlag());
    row->editName();
    QCOMPARE(m_list->currentPageRow(), 1);
    // The row gets its name field on becoming current, so the pointer is tested before it is used.
    QVERIFY(row->nameEdit() && row->nameEdit()->isEditing());
    QCOMPARE(row->nameEdit()->text(), QString("shown.jpg"));
    QCOMPARE(filesIn(m_dir->path()), (QStringList{"a.jpg", "b.jpg"}));
}

void TestImgList::clickWithoutEditKeepsElidedName()
{
    const QString name = "a-rather-long-file-name-that-cannot-fit-into-the-row.jpg";
    addPage(name);
    addPage("other.jpg");
    showList();
    IIineEdit *edit = m_list->rowItem(0)->nameEdit();
    const QString shown = edit->text();
    // 0x2026 is the ellipsis character. A single page's name is cut at its end, unlike the names
    // of a spread, which must keep their ends in sight.
    QVERIFY2(shown != name && shown.endsWith(QChar(0x2026)), qPrintable(shown));

    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(edit->text(), shown);
    // Moving to another row makes the first one give up its controls. If the field's text were
    // taken as a new name at that point, the file would be renamed to the shortened form.
    kvtest::clickListAt(m_list, m_list->nameRect(1, 0).center());
    QCOMPARE(m_list->currentPageRow(), 1);
    QVERIFY(m_list->rowItem(1)->nameEdit());
    QVERIFY(QFile::exists(m_dir->filePath(name)));
    QCOMPARE(filesIn(m_dir->path()), (QStringList{name, "other.jpg"}));
    QCOMPARE(m_list->rowItem(0)->path(), m_dir->filePath(name));
}

void TestImgList::spreadNamesTellPagesApart_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("leftMark");
    QTest::addColumn<QString>("rightMark");
    // The page number stays in sight with the -l and -r: it is what tells
    // one row from the next.
    QTest::newRow("camera pages") << "img0001-l.jpg"
                                  << "img0001-r.jpg"
                                  << "0001-l"
                                  << "0001-r";
    QTest::newRow("camera pages, later") << "img0137-l.jpg"
                                         << "img0137-r.jpg"
                                         << "0137-l"
                                         << "0137-r";
    QTest::newRow("long names") << "Thesis chapter three scanned 2026-12-14 page0001-l.jpg"
                                << "Thesis chapter three scanned 2026-12-14 page0001-r.jpg"
                                << "0001-l"
                                << "0001-r";
    QTest::newRow("other picture kind") << "scan0042-l.tiff"
                                        << "scan0042-r.tiff"
                                        << "0042-l"
                                        << "0042-r";
    // When both names fit, nothing is cut and the mark is the whole name with its ending.
    QTest::newRow("short names, whole") << "a-l.jpg"
                                        << "a-r.jpg"
                                        << "a-l.jpg"
                                        << "a-r.jpg";
}

// A spread's two names share their start: in the row's room each shows its
// own end, drawn and in its name field alike.
void TestImgList::spreadNamesTellPagesApart()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, leftMark);
    QFETCH(QString, rightMark);
    addSpread(left, right);
    showList();
    m_list->setCurrentRow(0);
    IImgListItem *row = m_list->rowItem(0);
    QVERIFY(row->hasSecondPage());
    const QFontMetrics metrics(getNormalFont(10));
    const QString marks[2] = {leftMark, rightMark};
    QString shown[2];
    for (int page = 0; page < 2; ++page) {
        // The same room is used to shorten the name and to measure the result, so the width check
        // below tests fittedName against its own limit.
        const int room = m_list->nameRect(0, page).width() - 8;
        shown[page] = row->fittedName(page, metrics, room);
        QVERIFY2(shown[page].contains(marks[page]), qPrintable(shown[page]));
        QVERIFY2(metrics.horizontalAdvance(shown[page]) <= room, qPrintable(shown[page]));
        IIineEdit *edit = page == 0 ? row->nameEdit() : row->nameEdit2();
        QVERIFY(edit);
        // The field is polled because its text may be set a little after the row becomes current.
        QTRY_VERIFY2(edit->text().contains(marks[page]), qPrintable(edit->text()));
    }
    QVERIFY(shown[0] != shown[1]);
    // Just the names in the "long names" case exceed 20 characters; the camera names have 13 and
    // the .tiff ones 15, and for those an ellipsis is not required.
    if (left.size() > 20)
        QVERIFY2(shown[0].contains(QChar(0x2026)), qPrintable(shown[0]));
    kvtest::screenshot(m_host,
                       QString("imglist-spread-names-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
}

// A book page is known by its file name alone: a lower-case -l or -r at the end of the base name,
// with a number in brackets allowed after it. The same letters in a folder name or inside the name
// do not count.
void TestImgList::isBookPage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("bookPage");
    QTest::newRow("left page") << "/d/img0007-l.jpg" << true;
    QTest::newRow("right page") << "/d/img0007-r.png" << true;
    QTest::newRow("collision mark") << "/d/img0007-l(1).jpg" << true;
    QTest::newRow("folder name") << "/d/scan-results/page.jpg" << false;
    QTest::newRow("folder name with -l") << "/d/my-letters/img0007.jpg" << false;
    QTest::newRow("-l inside the name") << "/d/img-left.jpg" << false;
    QTest::newRow("upper case") << "/d/img0007-L.jpg" << false;
    QTest::newRow("plain") << "/d/img0007.jpg" << false;
}

void TestImgList::isBookPage()
{
    QFETCH(QString, path);
    QFETCH(bool, bookPage);
    QCOMPARE(IImgListItem::isBookPagePath(path), bookPage);
    // No such file exists; the path's text is enough for the row's answer, which has to agree with
    // the static function.
    m_list->appendItem(page(Qt::gray), path);
    m_list->appendItem(page(Qt::gray), "/d/img0008-r.jpg");
    QCOMPARE(m_list->rowItem(0)->isBookPage(), bookPage);
    m_list->setNonBookItemsHidden(true);
    // The second row is a book page in all cases, so the count falls to 1 just when the first row
    // is hidden. Hidden rows stay in the list and come back below.
    QCOMPARE(m_list->visibleCount(), bookPage ? 2 : 1);
    m_list->setNonBookItemsHidden(false);
    QCOMPARE(m_list->visibleCount(), 2);
}

void TestImgList::editModeDisablesUnchecked()
{
    addPage("a.jpg");
    addSpread("b-l.jpg", "b-r.jpg");
    addPage("c.jpg");
    showList();
    // Row 0 is current at this point, so edit mode has to move the current row to the checked one.
    m_list->rowItem(1)->setRightChecked(true);
    QSignalSpy current(m_list, &IImgList::sgCurrentImg);
    QCOMPARE(m_list->setEditMode(true), 3);

    QCOMPARE(m_list->currentPageRow(), 1);
    QVERIFY(!current.isEmpty());
    // While editing, the spread stands for its checked page: the right path comes first and the
    // second is blank, in the signal and in currentPaths() alike.
    QCOMPARE(current.last(), (QList<QVariant>{m_dir->filePath("b-r.jpg"), QString()}));
    QCOMPARE(m_list->currentPaths(), (QStringList{m_dir->filePath("b-r.jpg"), QString()}));
    for (int row : {0, 2}) {
        QVERIFY(!m_list->rowItem(row)->isEnabled());
        // The state is kept in two places, the row item and the model's flags. The view goes by
        // the flags when it is clicked, so both must change together.
        QVERIFY(!(m_list->model()->index(row, 0).flags() & Qt::ItemIsEnabled));
    }
    QVERIFY(m_list->rowItem(1)->isEnabled());
    // The checked row stays enabled but its check button does not, which keeps the choice of pages
    // fixed while they are edited.
    QVERIFY(!m_list->rowItem(1)->checkButton()->isEnabled());
    kvtest::screenshot(m_host, "imglist-edit-mode");

    // A click on a disabled row does not move the current row.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(m_list->currentPageRow(), 1);

    m_list->setEditMode(false);
    for (int row = 0; row < 3; ++row) {
        QVERIFY(m_list->rowItem(row)->isEnabled());
        QVERIFY(m_list->model()->index(row, 0).flags() & Qt::ItemIsEnabled);
    }
    QVERIFY(m_list->rowItem(1)->checkButton()->isEnabled());
    // The same click that did nothing in edit mode now moves the current row, and the action
    // buttons follow it.
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QCOMPARE(m_list->currentPageRow(), 0);
    QVERIFY(m_list->rowItem(0)->actionsVisible());
    QVERIFY(!m_list->rowItem(1)->actionsVisible());
}

// clang-format off
void TestImgList::toggleCheckAll_data()
{
    // Rows a, b, c, d; c and d are not book pages and hidden.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Clearing happens just when the visible rows are all checked already; otherwise the missing
    // ones are added.
    QTest::newRow("all visible checked") << "11--" << "----";
    QTest::newRow("one visible unchecked") << "1---" << "11--";
    QTest::newRow("hidden rows keep their checks") << "1-1-" << "111-";
    // The checks on hidden c and d do not take part in the decision, so a and b get checked; the
    // hidden ones stay as they were.
    QTest::newRow("visible unchecked beside hidden checked") << "--11" << "1111";
}
// clang-format on

void TestImgList::toggleCheckAll()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    for (const char *name : {"a-l.jpg", "b-l.jpg", "c.jpg", "d.jpg"})
        addPage(name);
    for (int row = 0; row < 4; ++row)
        m_list->rowItem(row)->setChecked(before.at(row) == '1');
    // The checks are set before c and d are hidden, which is how hidden rows come to be checked at
    // all.
    m_list->setNonBookItemsHidden(true);
    QSignalSpy selected(m_list, &IImgList::sgHasSelect);
    m_list->toggleCheckAll();
    QString state;
    for (int row = 0; row < 4; ++row)
        state += m_list->rowItem(row)->isChecked() ? '1' : '-';
    QCOMPARE(state, after);
    QCOMPARE(selected.last().at(0).toBool(), after.contains('1'));
}

void TestImgList::updateCheckedItems()
{
    addSpread("a-l.jpg", "a-r.jpg");
    addSpread("b-l.jpg", "b-r.jpg");
    addPage("c.jpg");
    addPage("d.jpg");
    m_list->rowItem(0)->setChecked(true);
    // Pictures are handed to the checked rows from top to bottom. This row has its right page
    // alone checked, so its entry holds one picture, and that must go to the right side while the
    // left stays red.
    m_list->rowItem(1)->setRightChecked(true);
    m_list->rowItem(2)->setChecked(true);
    m_list->rowItem(3)->setChecked(true);
    // One entry short: the last checked row keeps its picture.
    m_list->updateCheckedItems({{page(Qt::white), page(Qt::black)}, {page(Qt::magenta)}, {page(Qt::cyan)}});
    QCOMPARE(m_list->rowItem(0)->image().pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(m_list->rowItem(0)->image2().pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(m_list->rowItem(1)->image().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(m_list->rowItem(1)->image2().pixelColor(0, 0), QColor(Qt::magenta));
    QCOMPARE(m_list->rowItem(2)->image().pixelColor(0, 0), QColor(Qt::cyan));
    QCOMPARE(m_list->rowItem(3)->image().pixelColor(0, 0), QColor(Qt::green));
    // Paths never change.
    QCOMPARE(m_list->rowItem(1)->path2(), m_dir->filePath("b-r.jpg"));
    kvtest::screenshot(m_host, "imglist-rows");
}

void TestImgList::doubleClickOpensFirstPage()
{
    // Set up before the clicks so that what they open is recorded.
    kvtest::UrlRecorder urls;
    addPage("z.jpg");
    addSpread("a-l.jpg", "a-r.jpg");
    showList();
    const QPoint at = rowCentre(1);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, at);
    // Exactly one address: the single click before it opens nothing, and a spread opens its left
    // page alone.
    QCOMPARE(urls.opened, QStringList{m_dir->filePath("a-l.jpg")});
}

// Rows appended while the list is hidden (the workspace behind another
// screen) are drawn on their rows once it shows, the newest in view, and the
// current row's controls lie on that row.
void TestImgList::rowsAddedWhileHidden()
{
    // The list is shown once before it is hidden, so it already has a layout that the later rows
    // must update.
    showList();
    for (int i = 0; i < 3; ++i)
        addPage(QString("before%1.png").arg(i));
    m_host->hide();
    for (int i = 0; i < 8; ++i)
        addPage(QString("hidden%1.png").arg(i));
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    // Lets pending layout and scrolling finish before positions are read. With 3 and 8 pages the
    // newest row is number 10.
    QCoreApplication::processEvents();
    const int newest = m_list->count() - 1;
    QVERIFY(m_list->viewport()->rect().contains(m_list->rowRect(newest)));
    m_list->setCurrentRow(newest);
    QCoreApplication::processEvents();
    QCOMPARE(m_list->rowEditor()->geometry(), m_list->rowRect(newest));
    // And a row added while it shows.
    addPage("shown.png");
    QCoreApplication::processEvents();
    QVERIFY(m_list->viewport()->rect().contains(m_list->rowRect(m_list->count() - 1)));
    // The new row scrolls the view, so the current row moves on screen and its controls must move
    // along; rowRect is therefore read again here.
    QCOMPARE(m_list->rowEditor()->geometry(), m_list->rowRect(newest));
}

// A long listing: rows cost no widget each (the current row's controls are
// the only ones), one notice of the count for a batch, and the newest in view.
void TestImgList::manyRowsDrawn()
{
    showList();
    QSignalSpy counts(m_list, &IImgList::sgCountChange);
    QList<IImgList::Page> pages;
    // The colour follows the row number, so a row drawn with a neighbour's picture is noticed. The
    // files are never written, as the pictures are passed in.
    for (int i = 0; i < 1000; ++i)
        pages.append({page(QColor::fromHsv(i % 360, 200, 200), QSize(40, 30)),
                      m_dir->filePath(QString("p%1.jpg").arg(i)), QImage(), QString()});
    m_list->appendItems(pages);
    QCOMPARE(m_list->count(), 1000);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0), (QList<QVariant>{0, 1000}));
    QCOMPARE(m_list->currentPageRow(), 0);
    // The search goes through all levels, so the controls of the current row are counted too;
    // fewer than 20 widgets for 1000 rows rules out one per row.
    const QList<QWidget *> widgets = m_list->viewport()->findChildren<QWidget *>();
    QVERIFY2(widgets.size() < 20, qPrintable(QString::number(widgets.size())));
    QCoreApplication::processEvents();
    QVERIFY(m_list->viewport()->rect().contains(m_list->rowRect(999)));
    // The drawn row shows its own picture and name.
    const QImage shown = m_list->viewport()->grab().toImage();
    const QRect picture = m_list->pictureRect(999, 0);
    // 999 % 360 gives hue 279. One plain colour does not change when scaled, so the pixel can be
    // compared exactly.
    QCOMPARE(shown.pixel(picture.center()), QColor::fromHsv(999 % 360, 200, 200).rgb());
    QCOMPARE(kvtest::listToolTipAt(m_list, m_list->nameRect(999, 0).center()).contains("p999.jpg"), true);
    // Rows clicked one after the other: one row shows live controls.
    for (int row = 995; row < 1000; ++row) {
        kvtest::clickListAt(m_list, m_list->pictureRect(row, 0).center());
        QCOMPARE(m_list->currentPageRow(), row);
    }
    int shownEditors = 0;
    // Counts visible editors and not existing ones, so the list is free to keep a spare one
    // hidden.
    for (IImgListRowEditor *editor : m_list->viewport()->findChildren<IImgListRowEditor *>())
        shownEditors += editor->isVisible() ? 1 : 0;
    QCOMPARE(shownEditors, 1);
    QVERIFY(m_list->rowItem(999)->actionsVisible());
    QVERIFY(!m_list->rowItem(998)->actionsVisible());
    kvtest::screenshot(m_host, "imglist-many-rows");
}

// A page that cannot be read says why in its tool tip, also once the other
// page of its spread is gone and it stands alone.
void TestImgList::unreadablePageKeepsReason()
{
    const QString reason = "The file is not a picture";
    // The right page's file is never written; its picture carries the reason itself, which
    // unreadableReason() reads back below. Whatever the list does to a stored picture must keep
    // it.
    m_list->appendItem(page(Qt::red), file("a-l.jpg", Qt::red),
                       unreadablePicture(QSize(90, 120), reason, false), m_dir->filePath("a-r.jpg"));
    showList();
    QCOMPARE(kvtest::listToolTipAt(m_list, m_list->pictureRect(0, 1).center()), reason);
    QCOMPARE(kvtest::listToolTipAt(m_list, m_list->pictureRect(0, 0).center()), QString());
    m_list->rowItem(0)->setLeftChecked(true);
    // The right page moves to the first place, so from here its picture and tool tip are found at
    // index 0.
    m_list->deleteCheckedItems(false);
    QCOMPARE(rowPaths(m_list), QStringList{m_dir->filePath("a-r.jpg") + '|'});
    QCOMPARE(unreadableReason(m_list->rowItem(0)->image()), reason);
    QCOMPARE(kvtest::listToolTipAt(m_list, m_list->pictureRect(0, 0).center()), reason);
}

// Thousands of listed camera pictures: the rows keep them in a fraction of
// their pixels' memory, without losing a pixel, and draw them.
void TestImgList::picturesKeptPacked()
{
    showList();
    constexpr int Rows = 400;
    QList<IImgList::Page> pages;
    // The pictures are made before the first memory reading, so their own buffers are not counted
    // as held by the rows. They also serve as originals for the comparison below.
    for (int i = 0; i < Rows; ++i)
        pages.append({cameraThumbnail(i), m_dir->filePath(QString("p%1.jpg").arg(i)), QImage(), QString()});
    // Three bytes per pixel, stricter than the four that RGB32 takes: 400 * 150 * 112 * 3 is
    // 20160000, so the rows may hold less than 10080000 bytes.
    const qint64 pixels = qint64(Rows) * 150 * 112 * 3;
    const qint64 before = heapInUse();
    m_list->appendItems(pages);
    const qint64 held = heapInUse() - before;
    QVERIFY2(held < pixels / 2, qPrintable(QString("%1 bytes for %2 bytes of pixels").arg(held).arg(pixels)));
    // The format is brought back to RGB32 because a row may return another one; after that the
    // comparison is exact, so lossy packing would fail.
    for (int i : {0, 1, Rows / 2, Rows - 1})
        QCOMPARE(m_list->rowItem(i)->image().convertToFormat(QImage::Format_RGB32), pages.at(i).image);
    QCoreApplication::processEvents();
    const QImage shown = m_list->viewport()->grab().toImage();
    const QRect picture = m_list->pictureRect(Rows - 1, 0);
    QVERIFY(m_list->viewport()->rect().contains(picture));
    // The sheet's white right of the text, where the row draws it.
    QRect target(QPoint(), QSize(150, 112).scaled(picture.size(), Qt::KeepAspectRatio));
    // The picture keeps its proportions and sits in the middle of its box, so the same placing is
    // worked out here before a point in it is looked up.
    target.moveCenter(picture.center());
    // Scales point (112, 56) of the thumbnail to its drawn size: in a target of 75 by 56 it lies
    // at (56, 28). Picture 399 has no shift, as 399 % 7 is 0, so its sheet reaches from x 20 to x
    // 124 and the point is on it.
    const QPoint sheet = target.topLeft() + QPoint(112 * target.width() / 150, 56 * target.height() / 112);
    QCOMPARE(shown.pixelColor(sheet), QColor(245, 245, 240));
}

// The current row's four action buttons come and go with setActionsVisible;
// the row the list leaves hides them, the new current row shows them.
void TestImgList::actionsShownAndHidden()
{
    addPage("a.jpg");
    addPage("b.jpg");
    showList();
    // isVisible() is true just when all parents are visible as well, so the count means something
    // only after showList.
    const auto shownButtons = [this] {
        int shown = 0;
        for (IIToolButton *button : m_list->rowEditor()->findChildren<IIToolButton *>())
            shown += button->isVisible() ? 1 : 0;
        return shown;
    };
    IImgListItem *first = m_list->rowItem(0);
    QVERIFY(first->actionsVisible());
    QCOMPARE(shownButtons(), 4);
    first->setActionsVisible(false);
    QVERIFY(!first->actionsVisible());
    QCOMPARE(shownButtons(), 0);
    first->setActionsVisible(true);
    QCOMPARE(shownButtons(), 4);
    // Row 0 is left with its buttons switched off, so the check after coming back shows that
    // becoming current switches them on again.
    first->setActionsVisible(false);
    m_list->setCurrentRow(1);
    QVERIFY(m_list->rowItem(1)->actionsVisible());
    QCOMPARE(shownButtons(), 4);
    m_list->setCurrentRow(0);
    QVERIFY(first->actionsVisible());
    QVERIFY(!m_list->rowItem(1)->actionsVisible());
    // Mode 3 rows have no action buttons.
    IImgList plain(3, m_host);
    // The list above lives on the stack although m_host is its parent. Its destructor takes it out
    // of the host's children at the end of this function, before cleanup deletes the host.
    plain.appendItem(page(Qt::red), file("c.jpg", Qt::red));
    // The request is ignored in this mode, although the row was added first.
    plain.rowItem(0)->setActionsVisible(true);
    QVERIFY(!plain.rowItem(0)->actionsVisible());
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestImgList)
#include "tst_imglist.moc"

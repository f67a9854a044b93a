/*
 * Keeps a strip of rows whose item widget is either a finished entry or a placeholder; the kind is
 * found by casting that widget, so code that walks the rows must expect a null entry. A capture
 * can start as a placeholder under a key and be swapped in place once its result comes. Additions
 * and conditional removals each pass through one helper that announces the new count. An entry's
 * mark is the selection that the queries and the menu read, while Qt's own row selection only
 * gives the matching look. The remembered clicked row and barcode row are plain pointers, to be
 * cleared whenever their item is deleted.
 */
#include "customui/utils/idoccameralist.h"

#include "customui/utils/idoccameralistitem.h"
#include "customui/utils/iimglistitem.h"
#include "customui/utils/itempwidget.h"
#include "iglobals.h"
#include "widgets/imsgbox.h"
#include "picturescale.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <iterator>

namespace {

// Each menu action carries one of these in its "flag" property, so onMenuAction never has to
// compare translated texts.
enum MenuFlag { OpenFlag, OpenFolderFlag, SelectAllFlag, InvertFlag, DeleteFlag, ClearFlag };

// The position is the type number given to addFileItem, so 3 picks the txt icon. Reordering the
// table changes the icons callers get, and BarcodeFileType must keep pointing at the csv entry.
const char *const kFileIcons[] = {
    ":/utils/utils/pdf.svg", ":/utils/utils/docx.svg",  ":/utils/utils/xlsx.svg",
    ":/utils/utils/txt.svg", ":/utils/utils/video.svg", ":/utils/utils/csv.svg",
};

// The barcode list is comma-separated text, shown as such.
constexpr int BarcodeFileType = 5;

// Looks up what follows the last dot, with its case unchanged: "a.b.jpg" is searched for as
// "*.jpg".
bool isImagePath(const QString &path)
{
    return getImageFilters().contains("*." + path.section('.', -1));
}

} // namespace

// Q_INIT_RESOURCE declares an external function and must expand outside any namespace, so this is
// a static function and not part of the unnamed namespace above.
static void initDoccameraListResources()
{
    Q_INIT_RESOURCE(utils);
    Q_INIT_RESOURCE(doccamera);
}

IDoccameraList::IDoccameraList(QWidget *parent) : QListWidget(parent)
{
    initDoccameraListResources();
    initUI();
    // The list is still empty here, and the lower limit of one row gives it a height all the same.
    setVisibleRows(1, false);
}

void IDoccameraList::initUI()
{
    const QSize square = itemSize();
    setFixedWidth(square.width());
    // The grid cell is 5 scaled pixels taller than the item, which makes the gap between rows.
    // setVisibleRows adds the same 5 per row, so change both together.
    setGridSize(QSize(square.width(), square.height() + int(5 * g_scale)));
    // In this mode a click toggles one row and leaves the others alone, as the marks do.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(
        QString("QListWidget{background:transparent;border:none;outline:none;}"
                "QListWidget::item{background:rgba(0,0,0,127);border:%1px solid grey;border-radius:%2px;}"
                "QListWidget::item:hover{background:rgba(0,0,0,204);border-color:rgb(200,200,200);}"
                "QListWidget::item:selected{background:rgba(0,0,0,204);border-color:white;}")
            .arg(int(2 * g_scale))
            .arg(int(8 * g_scale)));

    m_menu = new QMenu(this);
    m_menu->setFont(getDefaultFont());
    m_menu->setWindowFlags(m_menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    m_menu->setAttribute(Qt::WA_TranslucentBackground);
    m_menu->setStyleSheet(QString("QMenu{background:rgba(0,5,22,0.6);border-radius:%1px;}"
                                  "QMenu::item{color:rgb(204,204,204);}"
                                  "QMenu::item:selected{color:white;}"
                                  "QMenu::item:disabled{color:rgb(51,51,51);}"
                                  "QMenu::separator{background:rgba(255,255,255,0.6);height:1px;}")
                              .arg(int(8 * g_scale)));
    const auto addAction = [this](const QString &text, int flag) {
        QAction *action = m_menu->addAction(text);
        action->setProperty("flag", flag);
        return action;
    };
    m_openAction = addAction(tr("Open"), OpenFlag);
    m_openFolderAction = addAction(tr("Open directory"), OpenFolderFlag);
    m_menu->addSeparator();
    addAction(tr("Select All"), SelectAllFlag);
    addAction(tr("Invert"), InvertFlag);
    addAction(tr("Delete"), DeleteFlag);
    addAction(tr("Clear"), ClearFlag);

    // The timer holds back the first click for 200 ms; only when it runs out does slTimeout change
    // the mark.
    m_clickTimer = new QTimer(this);
    m_clickTimer->setSingleShot(true);
    m_clickTimer->setInterval(200);
    connect(m_clickTimer, &QTimer::timeout, this, &IDoccameraList::slTimeout);
    connect(this, &QListWidget::itemClicked, this, &IDoccameraList::slItemClicked);
}

// Gives null for a null item and also for a placeholder row, whose widget fails the cast.
IDoccameraListItem *IDoccameraList::entryOf(QListWidgetItem *item) const
{
    return item ? qobject_cast<IDoccameraListItem *>(itemWidget(item)) : nullptr;
}

IDoccameraListItem *IDoccameraList::entryAt(int row) const
{
    return entryOf(item(row));
}

ITempWidget *IDoccameraList::placeholderAt(int row) const
{
    QListWidgetItem *rowItem = item(row);
    return rowItem ? qobject_cast<ITempWidget *>(itemWidget(rowItem)) : nullptr;
}

// The item must be in the list before a widget can be set on it. The list then owns both, and the
// count is announced last, so that a connected slot finds the row complete.
QListWidgetItem *IDoccameraList::appendRow(QWidget *widget, QListWidgetItem *item)
{
    item->setSizeHint(itemSize());
    QListWidget::addItem(item);
    setItemWidget(item, widget);
    scrollToBottom();
    emit sgCountChange(count());
    return item;
}

// Hides QListWidget::addItem, hence the qualified call in appendRow. The entry is handed its own
// item so that setEntryMarked can get from the widget back to the row.
QListWidgetItem *IDoccameraList::addItem(const QImage &image, const QString &path, const QImage &image2,
                                         const QString &path2)
{
    auto *item = new QListWidgetItem;
    return appendRow(new IDoccameraListItem(item, path, image, path2, image2), item);
}

// A type outside the table falls back to the first icon: 6 or -1 shows the same picture as 0.
QListWidgetItem *IDoccameraList::addFileItem(int type, const QString &path)
{
    const char *icon = type >= 0 && type < int(std::size(kFileIcons)) ? kFileIcons[type] : kFileIcons[0];
    const int side = int(150 * g_scale);
    QImage image(icon);
    if (!image.isNull())
        image = smoothScaled(image, side, side, Qt::KeepAspectRatio);
    return addItem(image, path);
}

// The key is stored on the item, not on the widget, so it is still there after updateTempItem has
// swapped the widget.
QListWidgetItem *IDoccameraList::addTempItem(const QString &key, const QImage &image)
{
    auto *item = new QListWidgetItem;
    item->setData(KeyRole, key);
    return appendRow(new ITempWidget(image), item);
}

int IDoccameraList::updateTempItem(const QString &key, const QImage &image, const QString &path,
                                   const QImage &image2, const QString &path2)
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *rowItem = item(row);
        if (rowItem->data(KeyRole).toString() != key)
            continue;
        // The key is known but the row already holds a result: a second result for the same key
        // changes nothing and still returns 0.
        auto *placeholder = qobject_cast<ITempWidget *>(itemWidget(rowItem));
        if (!placeholder)
            return 0;
        // The failed placeholder keeps its row and key, but pendingCount no longer counts it. One
        // non-null image is enough to count as a result.
        if (image.isNull() && image2.isNull()) {
            placeholder->showFailure();
            return 0;
        }
        placeholder->stopAnimation();
        // The view disposes of the old widget when a new one is set. The row itself stays, so its
        // position holds and no count is sent.
        setItemWidget(rowItem, new IDoccameraListItem(rowItem, path, image, path2, image2));
        return 0;
    }
    return count();
}

// The text is written before the list is touched: if writing fails, the row shown so far remains.
QString IDoccameraList::addBarcode(const QString &imagePath, const QString &text)
{
    const QString file = QDir(g_documentPath).filePath("barcode.csv");
    QString error;
    if (!appendToFile(file, (csvField(text) + ',' + csvField(imagePath) + "\r\n").toUtf8(), &error)) {
        qCritical() << "barcode.csv cannot be written:" << file << error;
        return QString();
    }

    // The old row is dropped so that the file appears once and at the end. takeItem only detaches
    // the item, so it has to be deleted here; the count follows from appendRow.
    if (m_barcodeItem) {
        delete takeItem(row(m_barcodeItem));
        if (m_lastClicked == m_barcodeItem)
            m_lastClicked = nullptr;
        m_barcodeItem = nullptr;
    }
    m_barcodeItem = addFileItem(BarcodeFileType, file);
    return g_documentPath;
}

// The function passed to removeRows answers "keep this row". Without onlySelected it keeps none,
// so placeholders go as well.
void IDoccameraList::clearItems(bool onlySelected)
{
    removeRows([this, onlySelected](QListWidgetItem *rowItem) {
        // Placeholders cannot be marked: they stay with their captures.
        IDoccameraListItem *entry = entryOf(rowItem);
        return onlySelected && (!entry || !entry->isMarked());
    });
}

// Compares the first path only, and removes every entry that has it; a match on a second page's
// path does not count.
void IDoccameraList::removeEntries(const QString &path)
{
    removeRows([this, &path](QListWidgetItem *rowItem) {
        IDoccameraListItem *entry = entryOf(rowItem);
        return !entry || entry->path() != path;
    });
}

void IDoccameraList::removeTempItem(const QString &key)
{
    removeRows([this, &key](QListWidgetItem *rowItem) {
        // The key alone is not enough, because a finished entry still carries the key of its
        // placeholder.
        return rowItem->data(KeyRole).toString() != key || !qobject_cast<ITempWidget *>(itemWidget(rowItem));
    });
}

// Counts entries, not files: a two-page capture adds one, and only if both pages exist. With 5
// image entries and n = 2 the loop starts at 3; with n = 10 it starts at 0.
int IDoccameraList::entriesOnDisk(int n) const
{
    const QList<IDoccameraListItem *> entries = matchingEntries(false, true);
    int onDisk = 0;
    for (int i = qMax(0, int(entries.size()) - n); i < entries.size(); ++i) {
        const IDoccameraListItem *entry = entries.at(i);
        if (QFileInfo::exists(entry->path()) &&
            (entry->path2().isEmpty() || QFileInfo::exists(entry->path2())))
            ++onDisk;
    }
    return onDisk;
}

void IDoccameraList::removeRows(const std::function<bool(QListWidgetItem *)> &keep)
{
    // Blocking keeps the list from sending a signal for each removed row. It must be lifted before
    // the count is emitted, or that signal would be lost too.
    blockSignals(true);
    // Goes backwards because a removal shifts the rows behind it: once row 3 is gone, the old row
    // 4 sits at 3 but has already been checked.
    for (int row = count() - 1; row >= 0; --row) {
        QListWidgetItem *rowItem = item(row);
        if (keep(rowItem))
            continue;
        if (rowItem == m_barcodeItem)
            m_barcodeItem = nullptr;
        if (rowItem == m_lastClicked)
            m_lastClicked = nullptr;
        delete takeItem(row);
    }
    blockSignals(false);
    emit sgCountChange(count());
}

// The entries come in row order, and rows are only appended, so the last one is the newest;
// lastFile, lastFiles and entriesOnDisk depend on this. onlyImages tests the first path alone. The
// pointers hold only until rows are removed.
QList<IDoccameraListItem *> IDoccameraList::matchingEntries(bool onlySelected, bool onlyImages) const
{
    QList<IDoccameraListItem *> entries;
    for (int row = 0; row < count(); ++row) {
        IDoccameraListItem *entry = entryAt(row);
        if (!entry || (onlySelected && !entry->isMarked()) || (onlyImages && !isImagePath(entry->path())))
            continue;
        entries << entry;
    }
    return entries;
}

// An entry gives one or two paths, so the size of the result is not the number of entries.
QStringList IDoccameraList::filePaths(bool onlySelected, bool onlyImages) const
{
    QStringList paths;
    for (IDoccameraListItem *entry : matchingEntries(onlySelected, onlyImages)) {
        paths << entry->path();
        if (!entry->path2().isEmpty())
            paths << entry->path2();
    }
    return paths;
}

// Appends to both lists without clearing them, and the same index in each belongs to the same
// page. The return value is the number of all rows, placeholders and filtered entries included,
// not the number of paths added.
int IDoccameraList::allFiles(QStringList &paths, QList<QImage> &images, bool onlyImages) const
{
    for (IDoccameraListItem *entry : matchingEntries(false, onlyImages)) {
        paths << entry->path();
        images << entry->image();
        if (!entry->path2().isEmpty()) {
            paths << entry->path2();
            images << entry->image2();
        }
    }
    return count();
}

// Appends one or two pages of the newest matching entry, skipping placeholders behind it; with no
// match both lists stay as they were.
void IDoccameraList::lastFile(QStringList &paths, QList<QImage> &images, bool onlyImages) const
{
    const QList<IDoccameraListItem *> entries = matchingEntries(false, onlyImages);
    if (entries.isEmpty())
        return;
    IDoccameraListItem *entry = entries.last();
    paths << entry->path();
    images << entry->image();
    if (!entry->path2().isEmpty()) {
        paths << entry->path2();
        images << entry->image2();
    }
}

// n counts entries, so n = 3 can give up to 6 paths. With 7 matching entries the loop runs from 4
// to 6, oldest first.
QStringList IDoccameraList::lastFiles(int n, bool onlyImages) const
{
    QStringList paths;
    if (n <= 0)
        return paths;
    const QList<IDoccameraListItem *> entries = matchingEntries(false, onlyImages);
    for (int i = qMax(0, int(entries.size()) - n); i < entries.size(); ++i) {
        paths << entries.at(i)->path();
        if (!entries.at(i)->path2().isEmpty())
            paths << entries.at(i)->path2();
    }
    return paths;
}

// Without exact, the height covers no more rows than exist, but at least one: 4 asked with 2
// present gives 2, and an empty list gives 1. The height stays fixed until the next call, whatever
// the count does.
void IDoccameraList::setVisibleRows(int rows, bool exact)
{
    if (!exact)
        rows = qMin(rows, qMax(1, count()));
    setFixedHeight(int(rows * itemSize().height() + 5 * rows * g_scale));
}

int IDoccameraList::selectedCount() const
{
    return int(matchingEntries(true, false).size());
}

int IDoccameraList::pendingCount() const
{
    int pending = 0;
    for (int row = 0; row < count(); ++row) {
        if (ITempWidget *placeholder = placeholderAt(row); placeholder && !placeholder->isFailed())
            ++pending;
    }
    return pending;
}

// Sets the mark and the row's selected look together; changing just one lets the strip show a
// state that the queries do not report.
void IDoccameraList::setEntryMarked(IDoccameraListItem *entry, bool marked)
{
    entry->setMarked(marked);
    entry->listItem()->setSelected(marked);
}

// Replaces Qt's version, which would also select placeholder rows and leave the marks untouched.
void IDoccameraList::selectAll()
{
    for (IDoccameraListItem *entry : matchingEntries(false, false))
        setEntryMarked(entry, true);
}

void IDoccameraList::invertSelection()
{
    for (IDoccameraListItem *entry : matchingEntries(false, false))
        setEntryMarked(entry, !entry->isMarked());
}

void IDoccameraList::slItemClicked(QListWidgetItem *item)
{
    m_lastClicked = item;
    // The first click is still waiting, so this one completes a double-click and the mark is not
    // toggled.
    if (m_clickPending) {
        slItemDoubleClicked(item);
        return;
    }
    m_clickPending = true;
    m_clickTimer->start();
}

void IDoccameraList::slTimeout()
{
    if (!m_clickPending)
        return;
    qDebug() << "--->slItemClicked";
    // If the row was removed while the click waited, m_lastClicked is null by now and nothing is
    // marked.
    if (IDoccameraListItem *entry = entryOf(m_lastClicked))
        setEntryMarked(entry, !entry->isMarked());
    m_clickPending = false;
}

void IDoccameraList::slItemDoubleClicked(QListWidgetItem *item)
{
    m_clickPending = false;
    m_clickTimer->stop();
    if (IDoccameraListItem *entry = entryOf(item)) {
        // The press of each click toggled the row's look: it follows the
        // mark again, which a double-click leaves alone.
        item->setSelected(entry->isMarked());
        openUrl(entry->path());
        if (!entry->path2().isEmpty())
            openUrl(entry->path2());
    } else if (item) {
        // A placeholder has no mark to follow, so its look is simply flipped.
        item->setSelected(!item->isSelected());
    }
    qDebug() << "--->slItemDoubleClicked";
}

void IDoccameraList::contextMenuEvent(QContextMenuEvent *event)
{
    QListWidgetItem *item = itemAt(event->pos());
    if (item) {
        // The entry under the cursor is marked first, so that the paths collected next include it.
        if (IDoccameraListItem *entry = entryOf(item))
            setEntryMarked(entry, true);
        const QStringList paths = filePaths(true, false);
        // Counts entries, not paths, so a two-page capture can still be opened. It also holds when
        // nothing is marked; the paths are then empty and both open actions do nothing.
        const bool single = selectedCount() < 2;
        m_openAction->setEnabled(single);
        m_openFolderAction->setEnabled(single);
        // exec runs its own event loop, during which rows may change, so only the copied paths are
        // passed on and no entry pointer. It returns null when the menu is dismissed.
        if (QAction *chosen = m_menu->exec(event->globalPos()))
            onMenuAction(chosen->property("flag").toInt(), paths);
    }
    QListWidget::contextMenuEvent(event);
}

void IDoccameraList::onMenuAction(int flag, const QStringList &paths)
{
    switch (flag) {
    case OpenFlag:
        if (!paths.isEmpty()) {
            openUrl(paths.first());
            // Open is enabled for one entry at most, so two paths are the two pages of the same
            // capture.
            if (paths.size() == 2)
                openUrl(paths.at(1));
        }
        break;
    case OpenFolderFlag:
        if (!paths.isEmpty())
            openUrl(paths.first().left(paths.first().lastIndexOf('/') + 1));
        break;
    case SelectAllFlag:
        selectAll();
        break;
    case InvertFlag:
        invertSelection();
        break;
    case DeleteFlag:
        // Removes what is marked once the question is answered, not the paths collected earlier.
        // Clear asks nothing and takes the placeholders too.
        if (IMsgBox::showMessage(tr("Are you sure to delete the selected file?"), 0, g_appTitle, this) ==
            QMessageBox::Yes)
            clearItems(true);
        break;
    case ClearFlag:
        clearItems(false);
        break;
    default:
        break;
    }
}

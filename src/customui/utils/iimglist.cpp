/*
 * Keeps a list of pages or two-page spreads as plain row objects in a model, draws them through a
 * delegate, and puts one live editor widget over the current row. Mouse input and the view's
 * current index lead through onCurrentChanged() or onClicked() to makeCurrentRow(), which moves
 * the editor and updates m_current, the list's own current row. Removals and replacements go
 * through dropRow() or a model reset, and m_checkedCount is kept in step by hand. The editor must
 * be detached from its row before that row is deleted. Batch removals block signals and send their
 * notices once at the end.
 */
#include "customui/utils/iimglist.h"

#include "customui/utils/iiineedit.h"
#include "customui/utils/iimglistitem.h"
#include "iglobals.h"
#include "picturescale.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// A page is gone once its file is: a file that is already missing counts as
// deleted.
bool removePageFile(const QString &path)
{
    // The tests run from left to right, so a removal is tried only on a path that names an
    // existing file. False therefore means that the removal itself failed.
    return path.isEmpty() || !QFile::exists(path) || QFile::remove(path);
}

} // namespace

// The rows, owned here; the view reads them through the model and the
// delegate draws them.
class IImgListModel : public QAbstractListModel
{
public:
    IImgListModel(IImgList *list, int mode) : QAbstractListModel(list), m_mode(mode) {}
    // Rows still in the list are deleted here; one handed out by take() is no longer in m_rows and
    // belongs to the caller.
    ~IImgListModel() override { qDeleteAll(m_rows); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat list has children only under the invisible root, so a valid parent, which is a
        // row, reports none.
        return parent.isValid() ? 0 : m_rows.size();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const IImgListItem *item = row(index.row());
        if (!item)
            return QVariant();
        switch (role) {
        case Qt::AccessibleTextRole:
            return QFileInfo(item->path()).fileName();
        case Qt::BackgroundRole:
            // initStyleOption() in the delegate picks up this brush, so a checked row gets a white
            // panel behind its contents.
            return item->isChecked() ? QBrush(Qt::white) : QBrush(Qt::transparent);
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const IImgListItem *item = row(index.row());
        if (!item)
            return Qt::NoItemFlags;
        // Without ItemIsEnabled the view refuses to make the row current through
        // setCurrentIndex().
        if (!item->isEnabled())
            return Qt::ItemIsDragEnabled;
        Qt::ItemFlags flags = Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
        // In modes 2, 3 and 4 a row can be current but not selected, so the selected style of the
        // sheet never shows there.
        if (m_mode == 0 || m_mode == 1)
            flags |= Qt::ItemIsSelectable;
        return flags;
    }

    // Out-of-range numbers give null. Callers lean on this: an invalid index has row -1 and can be
    // passed in without a check.
    IImgListItem *row(int r) const { return r >= 0 && r < m_rows.size() ? m_rows.at(r) : nullptr; }

    void insert(int at, const QList<IImgListItem *> &rows)
    {
        if (rows.isEmpty())
            return;
        // The last row number is inclusive: two rows inserted at 3 are announced as 3 to 4. An
        // empty list would give a last row before the first, hence the early return.
        beginInsertRows(QModelIndex(), at, at + rows.size() - 1);
        for (int i = 0; i < rows.size(); ++i)
            m_rows.insert(at + i, rows.at(i));
        endInsertRows();
    }

    // Needs a valid row number. Ownership passes to the caller, who must delete the row.
    IImgListItem *take(int r)
    {
        beginRemoveRows(QModelIndex(), r, r);
        IImgListItem *item = m_rows.takeAt(r);
        endRemoveRows();
        return item;
    }

    void clear()
    {
        // The rows are deleted inside the reset, so the view drops its indexes to them and asks
        // for the data anew.
        beginResetModel();
        qDeleteAll(m_rows);
        m_rows.clear();
        endResetModel();
    }

    const QList<IImgListItem *> &rows() const { return m_rows; }

private:
    QList<IImgListItem *> m_rows;
    int m_mode = 0;
};

// Draws a row as its controls look: check button, thumbnails (framed when
// checked), file names; a disabled row blurred. The current row's check
// button and names are live widgets over the drawing.
class IImgListDelegate : public QStyledItemDelegate
{
public:
    explicit IImgListDelegate(IImgList *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The size depends on the mode alone, which is what lets the constructor turn on uniform
        // item sizes.
        return IImgListItem::rowSize(m_list->mode());
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Text, icon and check indicator are taken out of the option, so the style draws just the
        // row's background with its hover and selection looks. The contents follow on top.
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        panel.text.clear();
        panel.icon = QIcon();
        panel.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration |
                            QStyleOptionViewItem::HasCheckIndicator);
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, option.widget);

        const IImgListItem *row = m_list->rowItem(index.row());
        if (!row)
            return;
        // The row under a visible editor is drawn without check button and names, since the
        // widgets show them. A disabled row's editor is hidden by rowChanged(), so its controls
        // are drawn here instead.
        const bool live = m_list->editorOf(row) && row->isEnabled();
        if (row->isEnabled()) {
            paintContents(painter, option.rect, row, !live);
            return;
        }
        // Blurred: drawn small and stretched back.
        QImage layer(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter layerPainter(&layer);
        // The layer has its own origin, so the row is laid out in layer.rect() and not at its
        // place in the viewport.
        paintContents(&layerPainter, layer.rect(), row, true);
        layerPainter.end();
        // A row of 600 by 120 shrinks to 100 by 20, and the fine detail is lost when it is
        // stretched to full size again.
        const QImage small = smoothScaled(layer, layer.size() / 6);
        painter->drawImage(option.rect, smoothScaled(small, layer.size()));
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const IImgListItem *row = m_list->rowItem(index.row());
        const bool live = row && m_list->editorOf(row) && row->isEnabled();
        QString text;
        QRect area;
        // Over a picture the tip is the row's unreadable() text, over a drawn name the full name.
        // With no row the loop does not run, and the empty text hides a tip still showing.
        for (int page = 0; row && page < (row->hasSecondPage() ? 2 : 1); ++page) {
            if (m_list->pictureRect(index.row(), page).contains(event->pos())) {
                text = row->unreadable(page);
                area = m_list->pictureRect(index.row(), page);
            } else if (!live && m_list->nameRect(index.row(), page).contains(event->pos())) {
                text = getRichText(row->shownName(page), getNormalFont(30), QColor(87, 118, 118));
                area = m_list->nameRect(index.row(), page);
            }
        }
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The area bounds the tip: it goes away once the mouse leaves that picture or name.
            QToolTip::showText(event->globalPos(), text, view->viewport(), area);
        }
        return true;
    }

private:
    QPixmap checkPicture(bool checked, const QSize &size) const
    {
        // One picture is kept for each state and rendered again when the wanted size differs from
        // the kept one, so painting many rows does not load the icon each time.
        QPixmap &cached = checked ? m_checkOn : m_checkOff;
        if (cached.size() != size)
            cached = QIcon(checked ? IImgList::kCheckOnIcon : IImgList::kCheckOffIcon).pixmap(size);
        return cached;
    }

    // Expects a rectangle in the painter's own coordinates; controls is false for the row whose
    // check button and names are live widgets.
    void paintContents(QPainter *painter, const QRect &rect, const IImgListItem *row, bool controls) const
    {
        const IImgListRowLayout parts = IImgListItem::layout(rect, m_list->mode(), row->hasSecondPage());
        if (controls && !parts.check.isNull())
            painter->drawPixmap(parts.check, checkPicture(row->isChecked(), parts.check.size()));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const int type = row->checkType();
        const int border = int(2 * g_scale);
        for (int page = 0; page < (row->hasSecondPage() ? 2 : 1); ++page) {
            QRect box = parts.picture[page];
            if (!box.isNull()) {
                // Type 1 frames both pages, 2 the first and 3 the second. With type 3, page 0
                // compares 3 with 2 and stays plain, while page 1 compares 3 with 3 and is framed.
                if (type == 1 || type == (page == 0 ? 2 : 3)) {
                    painter->setPen(
                        QPen(QColor(0x66, 0x66, 0x66), border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                    painter->setBrush(Qt::NoBrush);
                    // A pen is centred on the line it draws, so the rectangle is pulled in by half
                    // the border: with g_scale 1.5 the border is 3 and each side moves in 1.5,
                    // which keeps the whole stroke inside the box.
                    painter->drawRect(
                        QRectF(box).adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0));
                    // The picture gets what is left inside the frame and so cannot cover it.
                    box.adjust(border, border, -border, -border);
                }
                const QImage picture = row->shownPicture(page);
                if (!picture.isNull() && !box.isEmpty()) {
                    // The picture keeps its proportions: one of 1000 by 2000 in a box of 100 by
                    // 100 becomes 50 by 100 and is then centred.
                    QRect target(QPoint(0, 0), picture.size().scaled(box.size(), Qt::KeepAspectRatio));
                    target.moveCenter(box.center());
                    // Transparent parts on white paper, as printed.
                    if (picture.hasAlphaChannel())
                        painter->fillRect(target, Qt::white);
                    painter->drawImage(target, picture);
                }
            }
            if (controls && !parts.name[page].isNull()) {
                const QFont font = getNormalFont(10);
                painter->setFont(font);
                painter->setPen(QColor(80, 80, 80));
                // The name is fitted to 8 pixels less than its field, which leaves about 4 free on
                // each side of the centred text.
                painter->drawText(parts.name[page], Qt::AlignCenter,
                                  row->fittedName(page, QFontMetrics(font), parts.name[page].width() - 8));
            }
        }
    }

    IImgList *m_list = nullptr;
    // Mutable because painting is const yet fills these two caches.
    mutable QPixmap m_checkOn;
    mutable QPixmap m_checkOff;
};

IImgList::IImgList(int mode, QWidget *parent)
    : QListView(parent), m_model(new IImgListModel(this, mode)), m_mode(mode)
{
    // Must come before the connection to selectionModel() below: setting a model gives the view a
    // new selection model, and a connection made earlier would sit on the old one.
    setModel(m_model);
    setItemDelegate(new IImgListDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the view from opening a delegate editor of its own; names are edited in the row
    // editor's fields.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QString("QListView{background:#E0E0E0;color:black;border:none;outline:none;}"
                          "QListView::item:hover{background:rgba(0,0,0,30);}"
                          "QListView::item:disabled{background:transparent;}"
                          "QListView::item:selected{background:white;border-left:%1px solid rgb(255,52,56);}")
                      .arg(int(4 * g_scale)));
    connect(this, &QListView::clicked, this, &IImgList::onClicked);
    connect(this, &QListView::doubleClicked, this, &IImgList::onDoubleClicked);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onCurrentRowChanged(current.row()); });
    switch (mode) {
    case 3:
        setFixedWidth(int(180 * g_scale));
        break;
    case 4:
        setFixedWidth(itemSize().width());
        break;
    default:
        setFixedWidth(int(230 * g_scale));
        break;
    }
}

IImgList::~IImgList()
{
    // The rows are deleted with the model, a child object that outlives this body, so the editor
    // lets go of its row while the row still exists.
    if (m_editor)
        m_editor->detach();
}

int IImgList::count() const
{
    return m_model->rowCount();
}

IImgListItem *IImgList::rowItem(int row) const
{
    return m_model->row(row);
}

IImgListRowEditor *IImgList::rowEditor() const
{
    return m_editor.data();
}

IImgListRowEditor *IImgList::editorOf(const IImgListItem *row) const
{
    // Rows are compared by address. The answer is null for a null row, for any row but the list's
    // own current one, and while there is no editor.
    return m_editor && row && m_current.isValid() && m_model->row(m_current.row()) == row ? m_editor.data()
                                                                                          : nullptr;
}

void IImgList::makeRowCurrent(const IImgListItem *row)
{
    // The cast serves the lookup alone, as the stored pointers are not const. A row that is not in
    // the list is ignored.
    const int at = m_model->rows().indexOf(const_cast<IImgListItem *>(row));
    if (at < 0)
        return;
    setCurrentRow(at);
    // A row the view already had as current gets its controls too.
    if (!editorOf(row))
        onCurrentChanged(m_model->index(at));
}

void IImgList::setCurrentRow(int row)
{
    // A number outside the list yields an invalid index, which clears the view's current row.
    setCurrentIndex(m_model->index(row));
}

QRect IImgList::rowRect(int row) const
{
    // The rectangle is in viewport coordinates and moves with scrolling, so it must be asked for
    // anew at each use.
    return visualRect(m_model->index(row));
}

QRect IImgList::checkRect(int row) const
{
    const IImgListItem *item = rowItem(row);
    // An unknown row gives a null rectangle, which contains no point, so hit tests on it simply
    // fail.
    return item ? IImgListItem::layout(rowRect(row), m_mode, item->hasSecondPage()).check : QRect();
}

QRect IImgList::pictureRect(int row, int page) const
{
    const IImgListItem *item = rowItem(row);
    return item ? IImgListItem::layout(rowRect(row), m_mode, item->hasSecondPage()).picture[page] : QRect();
}

QRect IImgList::nameRect(int row, int page) const
{
    const IImgListItem *item = rowItem(row);
    return item ? IImgListItem::layout(rowRect(row), m_mode, item->hasSecondPage()).name[page] : QRect();
}

void IImgList::scrollToRow(int row)
{
    scrollTo(m_model->index(row));
}

void IImgList::rowChanged(IImgListItem *row)
{
    if (IImgListRowEditor *editor = editorOf(row)) {
        // The live controls hold their own copy of the row's state and are brought up to date
        // first. Hiding them for a disabled row matches paint(), which then draws the controls
        // itself.
        editor->sync();
        editor->setVisible(row->isEnabled());
    }
    viewport()->update();
}

void IImgList::insertItem(int row, const QImage &image, const QString &path, const QImage &image2,
                          const QString &path2)
{
    // The row number must lie between 0 and count(); count() itself appends.
    m_model->insert(row, {new IImgListItem(this, image, path, image2, path2)});
    // The first row of an empty list becomes current at once, before the count notice goes out.
    if (count() == 1)
        setCurrentRow(0);
    emit sgCountChange(checkedCount(), count());
}

void IImgList::appendItem(const QImage &image, const QString &path, const QImage &image2,
                          const QString &path2)
{
    insertItem(count(), image, path, image2, path2);
    scrollToNewest();
}

void IImgList::appendItems(const QList<Page> &pages)
{
    if (pages.isEmpty())
        return;
    QList<IImgListItem *> rows;
    rows.reserve(pages.size());
    for (const Page &page : pages)
        rows << new IImgListItem(this, page.image, page.path, page.image2, page.path2);
    // Asked before the insertion: several rows may arrive together, so a count of 1 afterwards,
    // the test insertItem() uses, would not recognise a list that was empty.
    const bool first = count() == 0;
    m_model->insert(count(), rows);
    if (first)
        setCurrentRow(0);
    emit sgCountChange(checkedCount(), count());
    scrollToNewest();
}

void IImgList::scrollToNewest()
{
    // A hidden list has no room laid out to scroll in: it scrolls once it
    // shows.
    if (isVisible())
        scrollToBottom();
    else
        m_bottomPending = true;
}

void IImgList::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    if (m_bottomPending) {
        // Cleared so that showing the list again later keeps the user's scroll position.
        m_bottomPending = false;
        scrollToBottom();
    }
}

void IImgList::insertAtCurrentRow(const QImage &image, const QString &path, const QImage &image2,
                                  const QString &path2)
{
    // The new row takes the current row's number and pushes it down: with row 3 current, the old
    // row becomes 4. With no current row, -1 is raised to 0.
    insertItem(qMax(0, currentRow()), image, path, image2, path2);
}

// Needs a valid row number. The order matters: editor, then m_current, then the row itself.
void IImgList::dropRow(int row)
{
    if (m_current.isValid() && m_current.row() == row) {
        if (m_editor) {
            m_editor->detach();
            m_editor->hide();
        }
        // Cleared before take(), because removing a row can make the view choose a new current
        // one, which leads back into makeCurrentRow() while this row is on its way out.
        m_current = QPersistentModelIndex();
    }
    IImgListItem *item = m_model->take(row);
    // The count is a running total and not derived from the rows, so a checked row must be
    // subtracted as it leaves.
    if (item->isChecked())
        checkCountChanged(-1);
    delete item;
}

void IImgList::replaceCurrentItem(const QImage &image, const QString &path, const QImage &image2,
                                  const QString &path2)
{
    // Works on the list's own current row, which can differ from the view's.
    IImgListItem *current = m_current.isValid() ? rowItem(m_current.row()) : nullptr;
    if (!current)
        return;
    // True when old and new are both single pages or both spreads. The row object and its editor
    // can then stay, and only paths, pictures and name fields change.
    if (current->hasSecondPage() == !path2.isEmpty()) {
        current->m_path = path;
        current->m_path2 = path2;
        current->setImage(image);
        current->setImage2(image2);
        if (m_editor) {
            for (int page = 0; page < 2; ++page) {
                if (IIineEdit *edit = m_editor->nameEdit(page))
                    edit->setFilePath(page == 0 ? path : path2);
            }
        }
        emit sgCurrentImg(path, path2);
        return;
    }
    // The row changes between one and two pages: it is built anew.
    const int row = m_current.row();
    if (path2.isEmpty()) {
        // The old right page goes with the spread, unless the new page was
        // written over that very file.
        const QString oldRight = current->path2();
        if (oldRight != path)
            QFile::remove(oldRight);
    }
    // The row number was read beforehand, since dropRow() clears m_current when it takes this row.
    // The replacement goes in at the same number.
    dropRow(row);
    insertItem(row, image, path, image2, path2);
    setCurrentRow(row);
}

// Callers block signals and retire the editor first: rows are dropped and reinserted here one by
// one, and insertItem() would send a count notice for each.
void IImgList::removeCheckedRows(bool keepFiles)
{
    int row = 0;
    // The number advances only past rows that stay. After a drop the next row slides into the same
    // number: with row 0 gone, the former row 1 is examined as row 0.
    while (row < count()) {
        IImgListItem *item = rowItem(row);
        if (!item->isChecked()) {
            ++row;
            continue;
        }
        const int type = item->checkType();
        const bool leftChecked = type == 1 || type == 2;
        const bool rightChecked = (type == 1 || type == 3) && item->hasSecondPage();
        // With keepFiles the page counts as gone without its file being touched. For a spread of
        // type 1 each page is judged separately, so one may go while the other stays.
        const bool leftGone = leftChecked && (keepFiles || removePageFile(item->path()));
        const bool rightGone = rightChecked && (keepFiles || removePageFile(item->path2()));
        if (!leftGone && !rightGone) {
            // Nothing checked could be deleted: the row stays as it is.
            ++row;
            continue;
        }
        // What is left of the row comes back as a one-page row in its place,
        // with its picture (and the reason when it cannot be read).
        const QImage image = leftGone ? item->image2() : item->image();
        // Picture and path are copied out here because dropRow() deletes the item.
        const QString path = leftGone ? item->path2() : item->path();
        // If the left page is gone, something remains only when there is a right page that is not
        // gone. If the left page is not gone, the right one must be, so the left remains.
        const bool pageLeft = leftGone ? item->hasSecondPage() && !rightGone : true;
        dropRow(row);
        if (pageLeft) {
            insertItem(row, image, path);
            ++row;
        }
    }
}

void IImgList::removeItems(bool onlyChecked)
{
    // Blocking also silences currentChanged(), which checks signalsBlocked(), so no editor is
    // built for rows that are about to go.
    blockSignals(true);
    makeCurrentRow(QModelIndex());
    if (onlyChecked) {
        removeCheckedRows(true);
    } else {
        m_model->clear();
        // clear() deletes the rows without going through dropRow(), so the total is reset by hand.
        m_checkedCount = 0;
    }
    blockSignals(false);
    emit sgCountChange(checkedCount(), count());
}

void IImgList::deleteCheckedItems(bool keepFiles)
{
    blockSignals(true);
    makeCurrentRow(QModelIndex());
    removeCheckedRows(keepFiles);
    blockSignals(false);
    // Changes of the current index were skipped while signals were blocked, so the row the view
    // ended up on gets its editor and its sgCurrentImg now. With an empty list the index is
    // invalid and nothing happens.
    onCurrentChanged(currentIndex());
    emit sgHasSelect(checkedCount() > 0);
    emit sgHasItem(currentRow() != -1);
    emit sgCountChange(checkedCount(), count());
}

QStringList IImgList::currentPaths() const
{
    IImgListItem *current = m_current.isValid() ? rowItem(m_current.row()) : nullptr;
    if (!current)
        return {};
    // In edit mode the result holds just the checked pages, otherwise the paths of both pages.
    // With no current row the list is empty.
    if (m_editMode)
        return current->checkedPaths();
    return {current->path(), current->path2()};
}

QList<QStringList> IImgList::paths(bool onlyChecked) const
{
    QList<QStringList> result;
    for (const IImgListItem *item : m_model->rows()) {
        if (!onlyChecked)
            result << QStringList{item->path(), item->path2()};
        else if (item->isChecked())
            result << item->checkedPaths();
    }
    return result;
}

int IImgList::visibleCount() const
{
    int visible = 0;
    for (int row = 0; row < count(); ++row) {
        if (!isRowHidden(row))
            ++visible;
    }
    return visible;
}

void IImgList::setNonBookItemsHidden(bool hide)
{
    for (int row = 0; row < count(); ++row) {
        // Rows that are book pages are left as they are, whatever the argument.
        if (!rowItem(row)->isBookPage())
            setRowHidden(row, hide);
    }
}

int IImgList::setEditMode(bool on)
{
    // Set before the loop, because setCurrentRow() below can reach onCurrentChanged(), which reads
    // it.
    m_editMode = on;
    bool firstChecked = true;
    for (int row = 0; row < count(); ++row) {
        IImgListItem *item = rowItem(row);
        if (item->isChecked()) {
            if (firstChecked) {
                firstChecked = false;
                // If the first checked row is already current, setCurrentRow() may change nothing
                // and so announce nothing; its pages are sent from here.
                if (m_current.isValid() && m_current.row() == row && on)
                    emit sgCurrentImg(item->checkedPaths().value(0), item->checkedPaths().value(1));
                setCurrentRow(row);
            }
            // While editing, checked rows stay enabled with their controls locked, and unchecked
            // rows are disabled as a whole. Switching off undoes both.
            item->setControlsEnabled(!on);
        } else {
            item->setEnabled(!on);
        }
    }
    return count();
}

void IImgList::forVisibleRows(const std::function<void(IImgListItem *)> &apply)
{
    for (int row = 0; row < count(); ++row) {
        if (!isRowHidden(row))
            apply(rowItem(row));
    }
}

void IImgList::toggleCheckAll()
{
    // Both side toggles start over, so the next left or right toggle checks that side.
    m_leftChecked = false;
    m_rightChecked = false;
    // Hidden rows neither count nor change.
    int visible = 0;
    int visibleChecked = 0;
    forVisibleRows([&](IImgListItem *item) {
        ++visible;
        visibleChecked += item->isChecked() ? 1 : 0;
    });
    // With 5 visible rows and 3 checked, all become checked; with 5 of 5, all are unchecked. With
    // no visible rows nothing is changed.
    const bool check = visible != visibleChecked;
    forVisibleRows([check](IImgListItem *item) { item->setChecked(check); });
    emit sgHasSelect(checkedCount() > 0);
}

void IImgList::toggleCheckLeft()
{
    // The new state comes from the remembered flag and not from the rows. Clearing the other
    // side's flag makes its next toggle begin with checking.
    m_leftChecked = !m_leftChecked;
    m_rightChecked = false;
    forVisibleRows([this](IImgListItem *item) { item->setLeftChecked(m_leftChecked); });
    emit sgHasSelect(checkedCount() > 0);
}

void IImgList::toggleCheckRight()
{
    m_rightChecked = !m_rightChecked;
    m_leftChecked = false;
    forVisibleRows([this](IImgListItem *item) { item->setRightChecked(m_rightChecked); });
    emit sgHasSelect(checkedCount() > 0);
}

void IImgList::updateCheckedItems(const QList<QList<QImage>> &images)
{
    int next = 0;
    for (int row = 0; row < count() && next < images.size(); ++row) {
        IImgListItem *item = rowItem(row);
        if (!item->isChecked())
            continue;
        // Entries are used up by checked rows in list order: with rows 0 and 2 checked, entry 0
        // goes to row 0 and entry 1 to row 2. An empty entry still uses up its turn but changes no
        // picture, and the loop ends when rows or entries run out.
        const QList<QImage> &entry = images.at(next++);
        if (entry.size() >= 2) {
            item->setImage(entry.first());
            item->setImage2(entry.last());
        } else if (entry.size() == 1) {
            // A single picture belongs to the checked page, which for type 3 is the second one.
            if (item->checkType() == 3)
                item->setImage2(entry.first());
            else
                item->setImage(entry.first());
        }
    }
}

void IImgList::onCurrentRowChanged(int row)
{
    if (row == -1)
        emit sgHasSelect(false);
    emit sgHasItem(row != -1);
}

void IImgList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    if (!signalsBlocked())
        onCurrentChanged(current);
}

void IImgList::makeCurrentRow(const QModelIndex &index)
{
    // The editor already sits on this row. Rebuilding it would throw away a rename in progress.
    if (m_editor && m_current == index)
        return;
    if (IImgListItem *left = m_current.isValid() ? rowItem(m_current.row()) : nullptr)
        left->m_actionsVisible = false;
    if (m_editor) {
        // Hidden now: its deletion waits for the event loop.
        m_editor->detach();
        m_editor->hide();
        // Clearing the index widget makes the view dispose of the old editor. After dropRow()
        // there is no index left to clear it by, so it is then scheduled for deletion directly.
        if (m_current.isValid())
            setIndexWidget(m_current, nullptr);
        else
            m_editor->deleteLater();
        // The guarded pointer would turn null only once the deferred deletion has run, so it is
        // reset by hand.
        m_editor = nullptr;
    }
    m_current = index;
    IImgListItem *row = index.isValid() ? rowItem(index.row()) : nullptr;
    if (!row)
        return;
    row->m_actionsVisible = m_mode != 3;
    auto *editor = new IImgListRowEditor(row, m_mode);
    connect(editor, &IImgListRowEditor::sgButtonClick, this, &IImgList::sgButtonClick);
    connect(editor, &IImgListRowEditor::sgSelectChange, this,
            [this](bool checked) { emit sgHasSelect(checked || checkedCount() > 0); });
    // A click on the editor goes to that widget and not to the view, so the view's current index
    // is brought back to this row here.
    connect(editor, &IImgListRowEditor::sgClicked, this, [this] {
        if (m_current.isValid())
            setCurrentIndex(m_current);
    });
    m_editor = editor;
    // The view takes ownership of the editor and shows it, which is why the visibility for a
    // disabled row is set afterwards.
    setIndexWidget(index, editor);
    editor->setVisible(row->isEnabled());
    viewport()->update();
}

void IImgList::onCurrentChanged(const QModelIndex &current)
{
    IImgListItem *row = rowItem(current.row());
    // On these returns m_current keeps its old row, so the view's current index and the list's own
    // can part ways.
    if (m_mode == 3 || !row || !row->isEnabled())
        return;
    if (m_editMode) {
        const QStringList checked = row->checkedPaths();
        if (checked.size() == 2)
            emit sgCurrentImg(checked.at(0), checked.at(1));
    } else {
        emit sgCurrentImg(row->path(), row->path2());
    }
    makeCurrentRow(current);
}

void IImgList::onClicked(const QModelIndex &index)
{
    IImgListItem *row = rowItem(index.row());
    // A press that made the row current through currentChanged() has already done the work, and
    // then index equals m_current.
    if (m_mode == 3 || !row || !m_current.isValid() || index == m_current)
        return;
    if (!row->isEnabled()) {
        // A disabled row cannot take over, so the view goes back to the row that holds the editor.
        setCurrentIndex(m_current);
        return;
    }
    emit sgCurrentImg(row->path(), row->path2());
    makeCurrentRow(index);
}

void IImgList::onDoubleClicked(const QModelIndex &index)
{
    if (QApplication::mouseButtons() & Qt::RightButton)
        return;
    if (IImgListItem *row = rowItem(index.row()))
        openUrl(row->path());
}

bool IImgList::clickCheck(const QModelIndex &index, const QPoint &pos)
{
    IImgListItem *row = rowItem(index.row());
    // The row with the editor is excluded, because its check button is a widget that handles
    // clicks itself.
    return row && !editorOf(row) && checkRect(index.row()).contains(pos);
}

void IImgList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // A drawn check button takes its own clicks: the row does not become
    // current, as with a live one.
    if (event->button() == Qt::LeftButton && clickCheck(index, event->pos())) {
        // Kept as a persistent index, so it follows the row if others are inserted or removed
        // before the button is released, and turns invalid if the row itself goes.
        m_checkPressed = index;
        event->ignore();
        return;
    }
    m_checkPressed = QPersistentModelIndex();
    QListView::mousePressEvent(event);
    // Ignored after the view has handled it, so the event also travels on to the parent widget.
    event->ignore();
}

void IImgList::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    event->ignore();
}

void IImgList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (m_checkPressed.isValid()) {
        // The check flips only if the button is released over the same check button; sliding off
        // cancels the click.
        const bool same = index == m_checkPressed && clickCheck(index, event->pos());
        m_checkPressed = QPersistentModelIndex();
        IImgListItem *row = rowItem(index.row());
        // The row needs no null test here: same is true only if clickCheck() found one.
        if (same && row->isEnabled() && row->controlsEnabled()) {
            row->setChecked(!row->isChecked());
            emit sgHasSelect(row->isChecked() || checkedCount() > 0);
        }
        event->ignore();
        return;
    }
    QListView::mouseReleaseEvent(event);
    event->ignore();
}

void IImgList::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (event->button() == Qt::LeftButton && clickCheck(index, event->pos())) {
        // A quick second click on a check button is a click again.
        mousePressEvent(event);
        return;
    }
    // A double-click on a row's name renames the page instead of opening it.
    IImgListItem *row = rowItem(index.row());
    // Qt sends the double-click in place of the second press, so by now the first press has
    // normally made the row current and given it an editor.
    if (event->button() == Qt::LeftButton && row && row->isEnabled() && row->controlsEnabled()) {
        for (int page = 0; page < (row->hasSecondPage() ? 2 : 1); ++page) {
            if (!nameRect(index.row(), page).contains(event->pos()))
                continue;
            // Without a live field for this page the double-click falls through to the base class,
            // whose doubleClicked signal opens the page's file.
            if (IImgListRowEditor *editor = editorOf(row); editor && editor->nameEdit(page)) {
                editor->nameEdit(page)->startEdit();
                return;
            }
        }
    }
    QListView::mouseDoubleClickEvent(event);
    event->ignore();
}

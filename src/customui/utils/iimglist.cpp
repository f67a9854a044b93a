#include "customui/utils/iimglist.h"

#include "customui/utils/iimglistitem.h"
#include "iglobals.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// A page is gone once its file is: a file that is already missing counts as
// deleted.
bool removePageFile(const QString &path)
{
    return path.isEmpty() || !QFile::exists(path) || QFile::remove(path);
}

} // namespace

IImgList::IImgList(int mode, QWidget *parent)
    : QListWidget(parent)
    , m_mode(mode)
{
    initUI();
    switch (mode) {
    case 3: setFixedWidth(int(180 * g_scale)); break;
    case 4: setFixedWidth(itemSize().width()); break;
    default: setFixedWidth(int(230 * g_scale)); break;
    }
}

void IImgList::initUI()
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QString("QListWidget{background:#E0E0E0;color:black;border:none;outline:none;}"
                          "QListWidget::item:hover{background:rgba(0,0,0,30);}"
                          "QListWidget::item:disabled{background:transparent;}"
                          "QListWidget::item:selected{background:white;border-left:%1px solid rgb(255,52,56);}")
                      .arg(int(4 * g_scale)));
    connect(this, &QListWidget::itemClicked, this, &IImgList::slItemClicked);
    connect(this, &QListWidget::itemDoubleClicked, this, &IImgList::slItemDoubleClicked);
    connect(this, &QListWidget::currentItemChanged, this, &IImgList::slCurrentItemChanged);
    connect(this, &QListWidget::currentRowChanged, this, &IImgList::onCurrentRowChanged);
}

IImgListItem *IImgList::rowOf(QListWidgetItem *item) const
{
    return item ? qobject_cast<IImgListItem *>(itemWidget(item)) : nullptr;
}

IImgListItem *IImgList::rowItem(int row) const
{
    return rowOf(item(row));
}

Qt::ItemFlags IImgList::rowFlags() const
{
    Qt::ItemFlags flags = Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    if (m_mode == 0 || m_mode == 1)
        flags |= Qt::ItemIsSelectable;
    return flags;
}

void IImgList::insertItem(int row, const QImage &image, const QString &path, const QImage &image2,
                          const QString &path2)
{
    auto *item = new QListWidgetItem;
    item->setSizeHint(IImgListItem::rowSize(m_mode));
    item->setFlags(rowFlags());
    auto *widget = new IImgListItem(item, image, path, image2, path2, m_mode);
    connect(widget, &IImgListItem::sgButtonClick, this, &IImgList::sgButtonClick);
    QListWidget::insertItem(row, item);
    setItemWidget(item, widget);
    if (count() == 1)
        setCurrentItem(item);
    connect(widget, &IImgListItem::sgSelectChange, this, &IImgList::onCheckChanged);
    emit sgCountChange(checkedCount(), count());
}

void IImgList::appendItem(const QImage &image, const QString &path, const QImage &image2, const QString &path2)
{
    insertItem(count(), image, path, image2, path2);
    // A hidden list scrolls without moving its row widgets (a hidden widget
    // does not scroll its children), which would leave every row widget one
    // row off its item: it scrolls once it shows.
    if (isVisible())
        scrollToBottom();
    else
        m_bottomPending = true;
}

void IImgList::showEvent(QShowEvent *event)
{
    QListWidget::showEvent(event);
    if (m_bottomPending) {
        m_bottomPending = false;
        scrollToBottom();
    }
    // Row widgets are placed for the scroll position the list has now.
    updateEditorGeometries();
}

void IImgList::insertAtCurrentRow(const QImage &image, const QString &path, const QImage &image2,
                                  const QString &path2)
{
    insertItem(qMax(0, currentRow()), image, path, image2, path2);
}

void IImgList::dropRow(int row)
{
    QListWidgetItem *item = QListWidget::item(row);
    if (item == m_currentItem)
        m_currentItem = nullptr;
    delete takeItem(row);
}

void IImgList::replaceCurrentItem(const QImage &image, const QString &path, const QImage &image2,
                                  const QString &path2)
{
    IImgListItem *current = rowOf(m_currentItem);
    if (!current)
        return;
    if (current->hasSecondPage() == !path2.isEmpty()) {
        current->setPath(path);
        current->setImage(image);
        current->setPath2(path2);
        current->setImage2(image2);
        emit sgCurrentImg(path, path2);
        return;
    }
    // The row changes between one and two pages: it is built anew.
    const int row = QListWidget::row(m_currentItem);
    if (path2.isEmpty()) {
        // The old right page goes with the spread, unless the new page was
        // written over that very file.
        const QString oldRight = current->path2();
        if (oldRight != path)
            QFile::remove(oldRight);
    }
    dropRow(row);
    insertItem(row, image, path, image2, path2);
    setCurrentRow(row);
}

void IImgList::removeCheckedRows(bool keepFiles)
{
    int row = 0;
    while (row < count()) {
        IImgListItem *widget = rowItem(row);
        if (!widget || !widget->isChecked()) {
            ++row;
            continue;
        }
        const int type = widget->checkType();
        const bool leftChecked = type == 1 || type == 2;
        const bool rightChecked = (type == 1 || type == 3) && widget->hasSecondPage();
        const bool leftGone = leftChecked && (keepFiles || removePageFile(widget->path()));
        const bool rightGone = rightChecked && (keepFiles || removePageFile(widget->path2()));
        if (!leftGone && !rightGone) {
            // Nothing checked could be deleted: the row stays as it is.
            ++row;
            continue;
        }
        // What is left of the row comes back as a one-page row in its place.
        const QImage image = leftGone ? widget->image2() : widget->image();
        const QString path = leftGone ? widget->path2() : widget->path();
        const bool pageLeft = leftGone ? widget->hasSecondPage() && !rightGone : true;
        dropRow(row);
        if (pageLeft) {
            insertItem(row, image, path);
            ++row;
        }
    }
}

void IImgList::removeItems(bool onlyChecked)
{
    blockSignals(true);
    if (onlyChecked)
        removeCheckedRows(true);
    else
        clear();
    blockSignals(false);
    m_currentItem = nullptr;
    emit sgCountChange(checkedCount(), count());
}

void IImgList::deleteCheckedItems(bool keepFiles)
{
    blockSignals(true);
    removeCheckedRows(keepFiles);
    blockSignals(false);
    m_currentItem = nullptr;
    slCurrentItemChanged(currentItem(), nullptr);
    emit sgHasSelect(checkedCount() > 0);
    emit sgHasItem(currentRow() != -1);
    emit sgCountChange(checkedCount(), count());
}

QStringList IImgList::currentPaths() const
{
    IImgListItem *current = rowOf(m_currentItem);
    if (!current)
        return {};
    if (m_editMode)
        return current->checkedPaths();
    return {current->path(), current->path2()};
}

QList<QStringList> IImgList::paths(bool onlyChecked) const
{
    QList<QStringList> result;
    for (int row = 0; row < count(); ++row) {
        IImgListItem *widget = rowItem(row);
        if (!widget)
            continue;
        if (!onlyChecked)
            result << QStringList{widget->path(), widget->path2()};
        else if (widget->isChecked())
            result << widget->checkedPaths();
    }
    return result;
}

int IImgList::checkedCount() const
{
    int checked = 0;
    for (int row = 0; row < count(); ++row) {
        if (IImgListItem *widget = rowItem(row); widget && widget->isChecked())
            ++checked;
    }
    return checked;
}

int IImgList::visibleCount() const
{
    int visible = 0;
    for (int row = 0; row < count(); ++row) {
        if (!item(row)->isHidden())
            ++visible;
    }
    return visible;
}

void IImgList::setNonBookItemsHidden(bool hide)
{
    for (int row = 0; row < count(); ++row) {
        if (IImgListItem *widget = rowItem(row); widget && !widget->isBookPage())
            item(row)->setHidden(hide);
    }
}

int IImgList::setEditMode(bool on)
{
    m_editMode = on;
    bool firstChecked = true;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem *listItem = item(row);
        IImgListItem *widget = rowOf(listItem);
        if (!widget)
            continue;
        if (widget->isChecked()) {
            if (firstChecked) {
                firstChecked = false;
                if (listItem == m_currentItem && on)
                    emit sgCurrentImg(widget->checkedPaths().value(0), widget->checkedPaths().value(1));
                setCurrentItem(listItem);
            }
            widget->setItemEnabled(!on);
        } else if (on) {
            listItem->setFlags(Qt::ItemIsDragEnabled);
            widget->setEnabled(false);
        } else {
            listItem->setFlags(rowFlags());
            widget->setEnabled(true);
        }
    }
    return count();
}

void IImgList::forVisibleRows(const std::function<void(IImgListItem *)> &apply)
{
    for (int row = 0; row < count(); ++row) {
        if (IImgListItem *widget = rowItem(row); widget && !item(row)->isHidden())
            apply(widget);
    }
}

void IImgList::toggleCheckAll()
{
    m_leftChecked = false;
    m_rightChecked = false;
    // Hidden rows neither count nor change.
    int visible = 0;
    int visibleChecked = 0;
    forVisibleRows([&](IImgListItem *widget) {
        ++visible;
        visibleChecked += widget->isChecked() ? 1 : 0;
    });
    const bool check = visible != visibleChecked;
    forVisibleRows([check](IImgListItem *widget) { widget->setChecked(check); });
    emit sgHasSelect(checkedCount() > 0);
}

void IImgList::toggleCheckLeft()
{
    m_leftChecked = !m_leftChecked;
    m_rightChecked = false;
    forVisibleRows([this](IImgListItem *widget) { widget->setLeftChecked(m_leftChecked); });
    emit sgHasSelect(checkedCount() > 0);
}

void IImgList::toggleCheckRight()
{
    m_rightChecked = !m_rightChecked;
    m_leftChecked = false;
    forVisibleRows([this](IImgListItem *widget) { widget->setRightChecked(m_rightChecked); });
    emit sgHasSelect(checkedCount() > 0);
}

void IImgList::updateCheckedItems(const QList<QList<QImage>> &images)
{
    blockSignals(true);
    int next = 0;
    for (int row = 0; row < count() && next < images.size(); ++row) {
        IImgListItem *widget = rowItem(row);
        if (!widget || !widget->isChecked())
            continue;
        const QList<QImage> &entry = images.at(next++);
        if (entry.size() >= 2) {
            widget->setImage(entry.first());
            widget->setImage2(entry.last());
        } else if (entry.size() == 1) {
            if (widget->checkType() == 3)
                widget->setImage2(entry.first());
            else
                widget->setImage(entry.first());
        }
    }
    blockSignals(false);
}

void IImgList::onCheckChanged(bool checked)
{
    emit sgHasSelect(checked || checkedCount() > 0);
}

void IImgList::onCurrentRowChanged(int row)
{
    if (row == -1)
        emit sgHasSelect(false);
    emit sgHasItem(row != -1);
}

void IImgList::makeCurrentRow(QListWidgetItem *item)
{
    if (IImgListItem *previous = rowOf(m_currentItem); previous && m_currentItem != item)
        previous->setActionsVisible(false);
    m_currentItem = item;
}

void IImgList::slCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    IImgListItem *widget = rowOf(current);
    if (m_mode == 3 || !widget || !widget->isEnabled())
        return;
    widget->setActionsVisible(true);
    if (m_editMode) {
        const QStringList checked = widget->checkedPaths();
        if (checked.size() == 2)
            emit sgCurrentImg(checked.at(0), checked.at(1));
    } else {
        emit sgCurrentImg(widget->path(), widget->path2());
    }
    makeCurrentRow(current);
}

void IImgList::slItemClicked(QListWidgetItem *item)
{
    IImgListItem *widget = rowOf(item);
    if (m_mode == 3 || !widget || !m_currentItem || item == m_currentItem)
        return;
    if (!widget->isEnabled()) {
        setCurrentItem(m_currentItem);
        return;
    }
    widget->setActionsVisible(true);
    emit sgCurrentImg(widget->path(), widget->path2());
    makeCurrentRow(item);
}

void IImgList::slItemDoubleClicked(QListWidgetItem *item)
{
    if (QApplication::mouseButtons() & Qt::RightButton)
        return;
    if (IImgListItem *widget = rowOf(item))
        openUrl(widget->path());
}

void IImgList::mousePressEvent(QMouseEvent *event)
{
    QListWidget::mousePressEvent(event);
    event->ignore();
}

void IImgList::mouseMoveEvent(QMouseEvent *event)
{
    QListWidget::mouseMoveEvent(event);
    event->ignore();
}

void IImgList::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    event->ignore();
}

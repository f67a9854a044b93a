/*
 * Keeps a column of items with at most one selected; header clicks and direct calls both end in
 * setCurrentIndex.
 */
#include "customui/docscan/itoolbox.h"

#include <QVBoxLayout>

#include "customui/docscan/itoolboxitem.h"

IToolBox::IToolBox(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch();
}

IToolBoxItem *IToolBox::addItem(const QIcon &icon, const QIcon &selectedIcon, const QString &text,
                                QWidget *page)
{
    auto *item = new IToolBoxItem(icon, selectedIcon, text, page, this);
    // The layout's last entry is the stretch, so inserting at count() - 1 puts a new item below
    // the earlier ones but above it.
    m_layout->insertWidget(m_layout->count() - 1, item);
    m_items.append(item);
    connect(item, &IToolBoxItem::clicked, this, [this, item] { setCurrentIndex(m_items.indexOf(item)); });
    return item;
}

void IToolBox::setCurrentIndex(int index)
{
    if (index < -1 || index >= m_items.size() || index == m_current)
        return;
    // Clearing first means two pages are never open together; -1 leaves all closed.
    for (IToolBoxItem *item : qAsConst(m_items)) {
        if (item->isSelected())
            item->setSelected(false);
    }
    m_current = index;
    if (index >= 0)
        m_items.at(index)->setSelected(true);
    emit currentChanged(m_current);
}

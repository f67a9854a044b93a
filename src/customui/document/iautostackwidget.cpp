/*
 * Shows one page at a time by hiding the others, since a hidden widget takes no room in the
 * layout.
 */
#include "customui/document/iautostackwidget.h"

#include <QDebug>
#include <QVBoxLayout>

IAutoStackWidget::IAutoStackWidget(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void IAutoStackWidget::insertWidget(int index, QWidget *page)
{
    if (!page)
        return;
    // The refused page is not reparented, so it stays with the caller.
    if (m_pages.contains(index)) {
        qWarning() << "Page index already exists!";
        return;
    }
    page->setParent(this);
    page->hide();
    m_layout->addWidget(page);
    m_pages.insert(index, page);
    // The first page becomes current without currentChanged being emitted.
    if (m_current < 0) {
        m_current = index;
        page->show();
    }
}

void IAutoStackWidget::setCurrentIndex(int index)
{
    if (index == m_current || !m_pages.contains(index))
        return;
    for (QWidget *page : qAsConst(m_pages))
        page->hide();
    m_pages.value(index)->show();
    // Set before the signal, so that a slot asking for currentIndex gets the new id.
    m_current = index;
    adjustSize();
    emit currentChanged(index);
}

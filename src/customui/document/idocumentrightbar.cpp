/*
 * Stacks the home panel and the batch frame in a column of fixed width and shows one of them at a
 * time; a click on the home panel is only passed on as a signal, and setPage makes the change.
 */
#include "customui/document/idocumentrightbar.h"

#include "customui/document/ibatchframe.h"
#include "customui/document/ihomewidget.h"
#include "iglobals.h"

#include <QVBoxLayout>

IDocumentRightBar::IDocumentRightBar(IApplication *app, QWidget *parent) : IBaseFrame(parent)
{
    setBackgroundColor(Qt::white);
    setFixedWidth(int(260 * g_scale));
    m_batchFrame = new IBatchFrame(app, this);
    m_batchFrame->setFixedWidth(width());
    // Hidden from the start, so the bar opens on the home panel, as after setPage(0).
    m_batchFrame->hide();
    m_homeWidget = new IHomeWidget(app, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_batchFrame);
    layout->addWidget(m_homeWidget);
    connect(m_homeWidget, &IBaseFrame::sgButtonClick, this,
            [this](bool, const QVariant &id) { emit sgSwitchPage(id.toInt()); });
}

void IDocumentRightBar::setPage(int id)
{
    if (!m_batchFrame)
        return;
    m_batchFrame->setPage(id);
    m_batchFrame->setVisible(id != 0);
    m_homeWidget->setVisible(id == 0);
}

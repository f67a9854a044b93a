/*
 * Gives the pop-ups their shared margins and colour and, on each show, moves them beside their
 * tool-bar button.
 */
#include "customui/visualizer/ipopupframe.h"

#include <QHBoxLayout>

#include "customui/visualizer/iboardtoolbar.h"
#include "customui/visualizer/visualizerresources.h"
#include "iglobals.h"

IPopupFrame::IPopupFrame(IApplication *app, int buttonId, int dx, QWidget *parent)
    : IBaseFrame(parent), m_app(app), m_buttonId(buttonId), m_dx(dx), m_row(new QHBoxLayout(this))
{
    initVisualizerResources();
    const int margin = int(10 * g_scale);
    m_row->setContentsMargins(margin, margin, margin, margin);
    m_row->setSpacing(margin);
    setRoundColor(QColor(0, 5, 22, 180));
}

void IPopupFrame::beforeShow(bool) {}

void IPopupFrame::showFrame(const bool &show)
{
    if (show)
        placeBesideButton();
    beforeShow(show);
    if (show)
        raise();
    IBaseFrame::showFrame(show);
}

void IPopupFrame::placeBesideButton()
{
    QWidget *screen = parentWidget();
    // The tool bar is looked for among the parent's direct children; without one the pop-up keeps
    // its place.
    IBoardToolBar *bar =
        screen ? screen->findChild<IBoardToolBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar)
        return;
    const QPoint at = screen->mapFromGlobal(bar->getButtonPos(m_buttonId));
    // The height is needed for the centring, so the size is settled first: a button at (100, 400),
    // dx 50, scale 1 and height 50 give (150, 387).
    adjustSize();
    move(int(at.x() + m_dx * g_scale), int(at.y() + 12 * g_scale - height() / 2));
}

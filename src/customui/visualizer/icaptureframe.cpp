/*
 * Lets the user place a zone over the visualizer and capture it with a small Close and Select bar
 * that sits in the zone's corner. showFrame is the way in and out: it locks the screen's other
 * controls while the frame is up and frees them again. Pressing a handle hides the bar, and
 * releasing the button puts it back at the zone's new place through showButtons.
 */
#include "customui/visualizer/icaptureframe.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include "customui/utils/iviewimglist.h"
#include "customui/visualizer/iboardtoolbar.h"
#include "customui/visualizer/ivisualizer.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "customui/visualizer/visualizerresources.h"
#include "iapplication.h"
#include "iglobals.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"

ICaptureFrame::ICaptureFrame(IApplication *app, QWidget *parent) : IFreeZoneWidget(parent), m_app(app)
{
    initVisualizerResources();
    initUI();
}

void ICaptureFrame::initUI()
{
    m_bar = new QWidget(this);
    auto *layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_buttons[CloseId] = createButton(CloseId, tr("Close"), ":/title/title/tclosenormal.svg",
                                      ":/title/title/tclose.svg", QSize(40, 40), m_bar);
    m_buttons[SelectId] = createButton(SelectId, tr("Select"), ":/utils/utils/right.svg",
                                       ":/utils/utils/right2.svg", QSize(40, 40), m_bar);
    layout->addWidget(m_buttons[CloseId]);
    layout->addWidget(m_buttons[SelectId]);
    m_bar->adjustSize();
    m_bar->hide();
}

IIToolButton *ICaptureFrame::createButton(QVariant id, QString text, QString normal, QString pressed,
                                          QSize size, QWidget *parent)
{
    auto *button = new IIToolButton(id, text, normal, normal, pressed, size, false, true, parent);
    button->setCursor(Qt::ArrowCursor);
    connect(button, &IIToolButton::sgButtonClick, this, &ICaptureFrame::onButton);
    return button;
}

IIToolButton *ICaptureFrame::button(int id) const
{
    // Other ids give null instead of an index outside m_buttons.
    return id == CloseId || id == SelectId ? m_buttons[id] : nullptr;
}

IVisualizer *ICaptureFrame::visualizer() const
{
    if (m_app && m_app->getVisualizer())
        return m_app->getVisualizer();
    // Without an application's visualizer the parent may serve; the cast gives null for another
    // kind of parent, so callers check.
    return qobject_cast<IVisualizer *>(parentWidget());
}

void ICaptureFrame::onButton(bool, QVariant id)
{
    if (id.toInt() == CloseId) {
        showFrame(false);
    } else if (id.toInt() == SelectId) {
        // Select leaves the frame open; only Close hides it here.
        if (IVisualizer *screen = visualizer())
            screen->doCaptureImage(true);
    }
}

void ICaptureFrame::showFrame(const bool &show)
{
    // Each control is disabled on show and enabled on hide. Closing with a plain hide() would
    // leave them disabled.
    if (m_app) {
        if (IMainWindow *frame = m_app->mainWindow())
            frame->editTitle()->setEnabled(!show);
        if (IVisualizer *screen = visualizer()) {
            screen->imgList()->setEnabled(!show);
            screen->leftBar()->setEnabled(!show);
            screen->boardToolBar()->setEnabled(!show);
            screen->setButtonEnabled(0, !show);
        }
    }
    if (show) {
        IVisualizer *screen = visualizer();
        // While Comparison is checked the zone starts narrow and tall. It is set before
        // showButtons, which places the bar from it.
        const bool comparing = screen && screen->leftBar()->isButtonChecked(IVisualizerLeftbar::Comparison);
        centerZone(comparing ? QSize(400, 3600) : QSize(800, 600));
    }
    setVisible(show);
    showButtons(show);
}

void ICaptureFrame::showButtons(const bool &show)
{
    if (show) {
        setEditable(true);
        const QRect zone = zoneRect();
        // The bar sits 2px inside the right edge unless that would cross the widget's left edge.
        // With a bar 80 wide, a right edge at 799 gives x = 717; one at 50 gives -32, so the bar
        // goes 2px inside the zone's left edge instead.
        const int x = zone.right() - m_bar->width() - 2 < rect().left() ? zone.left() + 2
                                                                        : zone.right() - m_bar->width() - 2;
        m_bar->move(x, zone.bottom() - m_bar->height() - 2);
    }
    m_bar->setVisible(show);
}

void ICaptureFrame::mousePressEvent(QMouseEvent *event)
{
    IFreeZoneWidget::mousePressEvent(event);
    // Asked after the base class has handled the press, so the handle belongs to this press.
    if (isEditable() && event->button() == Qt::LeftButton && currentHandle() != NoHandle)
        m_bar->hide();
}

void ICaptureFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before the base class handles the release, so a change it makes there does not decide
    // whether the bar returns.
    const bool editable = isEditable();
    IFreeZoneWidget::mouseReleaseEvent(event);
    if (editable && event->button() == Qt::LeftButton)
        showButtons(true);
}

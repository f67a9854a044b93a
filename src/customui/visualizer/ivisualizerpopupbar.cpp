/*
 * Builds a row of exclusive buttons, one for each capture mode, and keeps the choice in a button
 * group whose ids are the mode values. Reading and setting the mode both go through that group, so
 * there is no second copy of the state to keep in step. The bar works out its place above the
 * opener button anew whenever it is shown.
 */
#include "customui/visualizer/ivisualizerpopupbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>

#include "customui/visualizer/visualizerresources.h"
#include "iglobals.h"
#include "widgets/itexticonbutton.h"

namespace {
// The screen's own button that opens and closes the bar.
const int kOpenerId = 2;
} // namespace

IVisualizerPopupbar::IVisualizerPopupbar(IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_app(app), m_group(new QButtonGroup(this))
{
    // Must come before the buttons are made, because their icons are read from these resources.
    initVisualizerResources();
    setFixedHeight(int(50 * g_scale));

    const QString texts[] = {tr("Default"), tr("Screen capture"), tr("Partial capture"),
                             tr("Continuous capture"), tr("Capture to clipboard")};
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(30 * g_scale), 0, int(30 * g_scale), 0);
    layout->setSpacing(int(15 * g_scale));
    // The id indexes texts and becomes the group id, so the order of the texts has to follow the
    // CaptureMode enum.
    for (int id = Default; id <= CaptureToClipboard; ++id) {
        ITextIconButton *button = createTextIconButton(
            id, texts[id], ":/doccamera/doccamera/radio1.svg", ":/doccamera/doccamera/radio2.svg",
            ":/doccamera/doccamera/radio3.svg", QSize(26, 26), true, 2, 6, 0, this);
        button->setTextColor(QColor(176, 176, 176));
        button->setHoverTextColor(Qt::white);
        button->setCheckedTextColor(Qt::white);
        m_group->addButton(button, id);
        layout->addWidget(button, 0, Qt::AlignCenter);
    }
    m_group->setExclusive(true);
    m_group->button(Default)->setChecked(true);
    adjustSize();

    setRadius(25 * g_scale);
    setRoundColor(QColor(0, 5, 22, 178));
}

int IVisualizerPopupbar::captureMode() const
{
    return m_group->checkedId();
}

// An id without a button is ignored and the current mode stays checked.
void IVisualizerPopupbar::setCaptureMode(int id)
{
    if (QAbstractButton *button = m_group->button(id))
        button->setChecked(true);
}

void IVisualizerPopupbar::showFrame(const bool &show)
{
    if (show) {
        auto *screen = dynamic_cast<IObject *>(parentWidget());
        QPoint at = screen ? screen->getButtonPos(kOpenerId) : QPoint();
        if (parentWidget())
            at = parentWidget()->mapFromGlobal(at);
        // With g_scale 1, a button position of (400, 900) and a bar of 600 by 50, the bar goes to
        // (125, 850).
        move(int(at.x() + 25 * g_scale - width() / 2), at.y() - height());
        raise();
    }
    IBaseFrame::showFrame(show);
}

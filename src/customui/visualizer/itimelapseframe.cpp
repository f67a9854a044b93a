/*
 * Builds a fixed-size dialog with two interval buttons and turns a click on one of them into a
 * number of seconds for the listeners of sgTimes. showFrame() both opens and ends it: opening
 * blocks in exec(), and the two choices and Close end that loop through showFrame(false).
 */
#include "customui/visualizer/itimelapseframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "customui/visualizer/itimebutton.h"
#include "customui/visualizer/visualizerresources.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"

ITimelapseFrame::ITimelapseFrame(IApplication *app, QWidget *parent) : ICustomWidget(parent), m_app(app)
{
    initVisualizerResources();
    setRoundColor(QColor(229, 229, 229, 255));
    setFixedSize(int(480 * g_scale), int(320 * g_scale));

    IIToolButton *close = createTextButton(0, tr("Close"), ":/title/title/grayclose.svg", QSize(20, 20),
                                           Qt::ToolButtonIconOnly, QColor(51, 51, 51), this);
    connect(close, &IIToolButton::sgButtonClick, this, [this] { showFrame(false); });
    QLabel *prompt = createFontLabel(tr("Please select a delayed shooting timing time"),
                                     QColor(102, 102, 102), getNormalFont(14), this);
    prompt->setAlignment(Qt::AlignCenter);
    m_five = new ITimeButton("5", this);
    m_ten = new ITimeButton("10", this);
    connect(m_five, &QToolButton::clicked, this, [this] {
        // Emitted before the dialog is accepted, so directly connected slots have run by the time
        // exec() returns to whoever opened it.
        emit sgTimes(5);
        showFrame(false);
    });
    connect(m_ten, &QToolButton::clicked, this, [this] {
        emit sgTimes(10);
        showFrame(false);
    });

    auto *choices = new QHBoxLayout;
    choices->addStretch();
    choices->addWidget(m_five);
    choices->addSpacing(int(40 * g_scale));
    choices->addWidget(m_ten);
    choices->addStretch();
    auto *layout = new QVBoxLayout(this);
    const int m = int(10 * g_scale);
    layout->setContentsMargins(m, m, m, int(50 * g_scale));
    layout->setSpacing(0);
    layout->addWidget(close, 0, Qt::AlignRight);
    layout->addWidget(prompt, 0, Qt::AlignCenter);
    layout->addStretch();
    layout->addLayout(choices);
}

void ITimelapseFrame::showFrame(const bool &show)
{
    if (!show) {
        accept();
        return;
    }
    if (QWidget *parent = parentWidget()) {
        // The dialog is a window of its own, so move() needs screen coordinates. A parent 1920
        // wide and a dialog 480 wide give an offset of 720 from the parent's left edge.
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
        move(origin.x() + (parent->width() - width()) / 2, origin.y() + (parent->height() - height()) / 2);
    }
    exec();
}

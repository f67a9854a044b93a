/*
 * Builds the whole bar in its constructor as one fixed-width column. Buttons are made under their
 * ButtonId by the base frame's helpers and fetched again by that id for the layout, so a button
 * must exist before the loops reach it. The six tools also join an exclusive group under the same
 * ids, which toolGroup() hands out. Clicks are not handled here.
 */
#include "customui/visualizer/iboardtoolbar.h"

#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

#include "customui/visualizer/visualizerresources.h"
#include "iglobals.h"
#include "widgets/iicolorbutton2.h"
#include "widgets/iitoolbutton.h"

namespace {

const QColor kPlainColor(51, 51, 51);

QString icon(const char *name)
{
    // "pen" becomes ":/visualizer2/visaulizer2/pen.svg"; the folder's spelling is part of the
    // path.
    return QStringLiteral(":/visualizer2/visaulizer2/%1.svg").arg(QLatin1String(name));
}

} // namespace

IBoardToolBar::IBoardToolBar(IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_app(app), m_group(new QButtonGroup(this))
{
    initVisualizerResources();
    setFixedWidth(int(50 * g_scale));
    const QSize iconSize(24, 24);

    createTextButton(Back, tr("Back"), icon("back"), iconSize, Qt::ToolButtonIconOnly, kPlainColor, this);
    const struct
    {
        int id;
        QString text;
        const char *icon;
    } tools[] = {{Move, tr("Move"), "move"},
                 {Pencil, tr("Pencil"), "pen"},
                 {FlashPen, tr("Flash pen"), "flashpen"},
                 {Graphics, tr("Graphics"), "shape"},
                 {Text, tr("Text"), "text"},
                 {Eraser, tr("Eraser"), "eraser"}};
    for (const auto &tool : tools) {
        // The checked icon's name is the plain one plus "-checked", as in "pen-checked". The
        // temporary QByteArray lives until the call ends, long enough for icon() to copy it.
        IIToolButton *button = createTabButton(tool.id, tool.text, icon(tool.icon),
                                               icon(QByteArray(tool.icon).append("-checked").constData()),
                                               QSize(50, 30), true, 1, this);
        m_group->addButton(button, tool.id);
    }
    m_group->setExclusive(true);
    createTextButton(Clear, tr("Clear"), icon("clear"), iconSize, Qt::ToolButtonIconOnly, kPlainColor, this);
    createColorButton(Color, tr("Color"), g_pencilColor, iconSize, false, 0.7, this);
    createTextButton(Thickness, tr("Thickness"), icon("thickness2"), iconSize, Qt::ToolButtonIconOnly,
                     kPlainColor, this);
    createTextButton(Transparency, tr("Transparency"), icon("transparency"), iconSize, Qt::ToolButtonIconOnly,
                     kPlainColor, this);

    QLabel *separator = createRoundLabel(1, QColor(170, 170, 170), this);
    separator->setFixedWidth(int(20 * g_scale));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(30 * g_scale), 0, int(30 * g_scale));
    layout->setSpacing(int(20 * g_scale));
    // Runs over the enum's values, so the ids must stay consecutive and in display order: 0 to 7
    // above the separator, 8 to 10 below.
    for (int id = Back; id <= Clear; ++id)
        layout->addWidget(getButton(id), 0, Qt::AlignCenter);
    layout->addWidget(separator, 0, Qt::AlignCenter);
    for (int id = Color; id <= Transparency; ++id)
        layout->addWidget(getButton(id), 0, Qt::AlignCenter);
    adjustSize();

    setRadius(25 * g_scale);
    setRoundColor(QColor(245, 245, 245, 204));
    // Comes after the group is filled, so the bar starts with exactly one tool chosen.
    setButtonChecked(Move, true);
}

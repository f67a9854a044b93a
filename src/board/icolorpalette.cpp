/*
 * Builds a grid of fixed colour swatches with a button for the colour dialog, and reports the
 * user's pick through sgChangeColor. The swatches are stored in a map keyed by colour, which both
 * the layout code and setCurrentColor use to find them. A swatch click and a colour from the
 * dialog both update m_currentColor and then emit the signal.
 */
#include "board/icolorpalette.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

#include "board/boardbuttons.h"
#include "iglobals.h"
#include "widgets/icolordialog.h"
#include "widgets/iicolorbutton2.h"

namespace {
const QSize kSwatch(30, 30);
const QSize kMoreIcon(24, 24);
const int kColumns = 4;
} // namespace

// Q_INIT_RESOURCE declares an external function, so it has to be used in a function outside any
// namespace.
static void initBoardResources()
{
    Q_INIT_RESOURCE(board);
}

IColorPalette::IColorPalette(QWidget *parent) : IBaseWidget(parent)
{
    initBoardResources();
    CreateUI();
}

void IColorPalette::CreateUI()
{
    addColorButton(QColor(255, 0, 0), tr("Red"));
    addColorButton(QColor(0, 255, 0), tr("Green"));
    addColorButton(QColor(255, 255, 0), tr("Yellow"));
    addColorButton(QColor(255, 0, 255), tr("Pink"));
    addColorButton(QColor(0, 255, 255), tr("Cyan"));
    addColorButton(QColor(0, 0, 0), tr("Black"));
    addColorButton(QColor(255, 255, 255), tr("White"));
    m_moreButton =
        createToolButton(tr("More"), QStringLiteral(":/visualizer2/visaulizer2/more.svg"), kMoreIcon);

    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    auto *grid = new QGridLayout(this);
    const int gap = int(g_scale * 10);
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setSpacing(gap);
    int index = 0;
    // The swatches in insertion order: the map would sort them.
    const QList<QColor> order = {QColor(255, 0, 0),    QColor(0, 255, 0),   QColor(255, 255, 0),
                                 QColor(255, 0, 255),  QColor(0, 255, 255), QColor(0, 0, 0),
                                 QColor(255, 255, 255)};
    for (const QColor &color : order) {
        // Each colour here needs a matching addColorButton call above; value() gives null for a
        // key that is missing.
        QAbstractButton *swatch = m_buttons.value(QVariant(color));
        group->addButton(swatch);
        grid->addWidget(swatch, index / kColumns, index % kColumns);
        ++index;
    }
    // With four columns the seventh swatch (index 6) lands in row 1, column 2, so this is the next
    // cell. An eighth swatch would take the same cell.
    grid->addWidget(m_moreButton, 1, 3);
    adjustSize();
    connect(m_moreButton, &QToolButton::clicked, this, &IColorPalette::onMore);
}

void IColorPalette::addColorButton(const QColor &color, const QString &name)
{
    IIColorButton2 *swatch = createColorButton(QVariant(color), name, color, kSwatch, true);
    m_buttons.insert(QVariant(color), swatch);
    connect(swatch, &IIColorButton2::sgButtonClick, this, [this](bool, QVariant id) {
        m_currentColor = id.value<QColor>();
        emit sgChangeColor(m_currentColor);
    });
}

void IColorPalette::setCurrentColor(QColor color)
{
    // The keys are opaque colours, so a translucent red would not find its swatch without this.
    color.setAlpha(255);
    QAbstractButton *swatch = m_buttons.value(QVariant(color));
    if (!swatch)
        swatch = m_buttons.value(QVariant(QColor(255, 0, 0)));
    swatch->setChecked(true);
    // Keeps the requested colour even when Red is checked as the fallback: (10, 20, 30) turns Red
    // on, yet the dialog next opens with (10, 20, 30).
    m_currentColor = color;
}

void IColorPalette::onMore()
{
    const QColor chosen = IColorDialog::instance()->getColor(m_currentColor);
    // An invalid colour means the dialog was cancelled, so the selection stays and nothing is
    // emitted.
    if (!chosen.isValid())
        return;
    setCurrentColor(chosen);
    emit sgChangeColor(chosen);
}

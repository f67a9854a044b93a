/*
 * Makes the buttons of the board's pop-ups and gives their tips one common look through richTip.
 */
#include "board/boardbuttons.h"

#include <QToolButton>

#include "iglobals.h"
#include "widgets/iicolorbutton2.h"

namespace {
// Share of a swatch that its disc fills.
const double kSwatchRatio = 0.7;

QString richTip(const QString &tip)
{
    return getRichText(tip, getNormalFont(30), QColor(87, 118, 118));
}
} // namespace

QToolButton *createToolButton(const QString &tip, const QString &iconPath, const QSize &iconSize)
{
    // Made without a parent, so it belongs to the caller until a layout or parent takes it.
    auto *button = new QToolButton;
    button->setIcon(QIcon(iconPath));
    // Each side is rounded by itself: 25 x 25 at a g_scale of 1.5 becomes 38 x 38.
    button->setIconSize(QSize(qRound(iconSize.width() * g_scale), qRound(iconSize.height() * g_scale)));
    button->setStyleSheet(QStringLiteral("QToolButton{border:none;}"));
    button->setToolTip(richTip(tip));
    return button;
}

IIColorButton2 *createColorButton(const QVariant &id, const QString &tip, const QColor &color,
                                  const QSize &size, bool checkable)
{
    auto *button = new IIColorButton2(id, color, checkable, size, kSwatchRatio, nullptr);
    button->setToolTip(richTip(tip));
    return button;
}

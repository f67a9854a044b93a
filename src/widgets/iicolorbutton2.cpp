/*
 * Draws a colour disc purely through a style sheet with a radial gradient, so each colour change
 * rebuilds the whole sheet in updateStyle. The plain base constructor only wires the click, which
 * leaves size and look to this class.
 */
#include "widgets/iicolorbutton2.h"

#include "iglobals.h"

namespace {
// Writes alpha as 0 to 255 and keeps it, which QColor::name() would drop: the default ring gives
// "rgba(255, 255, 255, 40)".
QString spacedRgba(const QColor &c)
{
    return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}
} // namespace

IIColorButton2::IIColorButton2(QVariant id, const QColor &color, const bool &checkable, const QSize &size,
                               double ratio, QWidget *parent)
    : IIToolButton(id, parent), m_ratio(ratio), m_color(color)
{
    updateStyle();
    setCheckable(checkable);
    m_size = QSize(qRound(size.width() * g_scale), qRound(size.height() * g_scale));
    setFixedSize(m_size);
}

void IIColorButton2::setColor(const QColor &color)
{
    m_color = color;
    updateStyle();
}

void IIColorButton2::setRingColor(const QColor &color)
{
    m_ringColor = color;
    updateStyle();
}

void IIColorButton2::updateStyle()
{
    // The gradient radius is a fraction of the button: at ratio 1 the colour ends at about 0.48 of
    // the side.
    const QString sheet =
        "QToolButton{border:none;border-radius:%1px;background-color: qradialgradient(spread:pad, cx:0.5, "
        "cy:0.5, radius:%2, fx:0.5, fy:0.5, stop:0 %3, stop:0.479904 %3, stop:0.522685 rgba(0, 0, 0, 0), "
        "stop:1 rgba(0, 0, 0, 0));}QToolButton::checked{background-color: qradialgradient(spread:pad, "
        "cx:0.5, cy:0.5, radius:%2, fx:0.5, fy:0.5, stop:0 %3, stop:0.479904 %3, stop:0.522685 %4, stop:1 "
        "%4);}";
    setStyleSheet(sheet.arg(QString::number(6 * g_scale), QString::number(m_ratio), spacedRgba(m_color),
                            spacedRgba(m_ringColor)));
}

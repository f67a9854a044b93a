/*
 * Turns two colours and three sizes into one style sheet for a QSlider. The constructor and
 * setSliderColor both go through setSliderStyle with sizes 6, 16 and 10; it scales them, fills the
 * templates and replaces the whole sheet. A call to setSliderColor therefore drops sizes set
 * earlier through setSliderStyle.
 */
#include "widgets/islider.h"

#include "iglobals.h"

namespace {
const char *const kHorizontalPages =
    "QSlider::sub-page:horizontal {    background: %1;    border: none;    "
    "border-radius: %2px;}QSlider::add-page:horizontal {    background: %3;    "
    "border: none;    border-radius: %2px;}";
// The colour markers trade places against the horizontal text, so one chain of arg calls in the
// order active, radius, inactive fills both once they are joined.
const char *const kVerticalPages = "QSlider::sub-page:Vertical {    background: %3;    border: none;    "
                                   "border-radius: %2px;}QSlider::add-page:Vertical {    background: %1;    "
                                   "border: none;    border-radius: %2px;}";
const char *const kGroove =
    "QSlider::groove:horizontal {    border: none;    height: %1px;    margin: 0 %2px;}"
    "QSlider::groove:vertical {    border: none;    width: %1px;    margin: %2px 0;}";
const char *const kHandle =
    "QSlider::handle {    border: none;    width: %1px;    height: %1px;    margin: %2px;"
    "    background: %3;    border-radius: %4px;}";
const char *const kSheet = "QSlider { background: transparent; }%1%2%3";
} // namespace

ISlider::ISlider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    setSliderStyle(6, 16, 10, QColor(255, 52, 56, 255), QColor(221, 221, 221, 255), false);
}

void ISlider::setSliderStyle(int groove, int handle, int margin, const QColor &active, const QColor &inactive,
                             const bool &reversed)
{
    const int g = int(groove * g_scale * m_styleFactor);
    const int h = int(handle * g_scale * m_styleFactor);
    const int m = int(margin * g_scale * m_styleFactor);
    const int r = g / 2;
    QString pages;
    if (reversed) {
        pages = QString(kHorizontalPages).arg(inactive.name()).arg(r).arg(active.name());
    } else {
        pages = (QString(kHorizontalPages) + kVerticalPages).arg(active.name()).arg(r).arg(inactive.name());
    }
    const QString grooveStyle = QString(kGroove).arg(g).arg(m);
    // At a scale of 1 the handle is 16 and the groove 6, giving a margin of -5, so that the handle
    // stands out 5 pixels on either side of the groove, and a radius of 7.
    const QString handleStyle = QString(kHandle).arg(h).arg(-((h - g) / 2)).arg(active.name()).arg(h / 2 - 1);
    setStyleSheet(QString(kSheet).arg(grooveStyle, pages, handleStyle));
}

void ISlider::setSliderColor(const QColor &active, const QColor &inactive, const bool &reversed)
{
    setSliderStyle(6, 16, 10, active, inactive, reversed);
}

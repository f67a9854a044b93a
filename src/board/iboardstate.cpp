/*
 * Recolours images by shifting pixels near one hue towards another colour, and holds the drawing
 * settings for ink, lines, figures and the eraser. The recolouring is a free function that touches
 * no stored state. Each setter stores its value before emitting notifyStateChanged with a property
 * tag, so a slot reading the state back finds the new value. Ink, line and eraser setters stay
 * silent when nothing changes; figure setters notify on every call.
 */
#include "board/iboardstate.h"

#include <QtMath>

namespace {

// A hue bound brought into 0..360.
int wrapHue(int bound)
{
    if (bound > 360)
        return bound % 360;
    // For example, -10 becomes 350, and 370 above becomes 10.
    if (bound < 0)
        return 360 - ((-bound) % 360);
    return bound;
}

// The new saturation or lightness; false when the pixel must stay as it is.
bool shiftSaturation(double c, double t, double f, double *out)
{
    double s = c + t - f;
    if (s > 1) {
        // A sum above 1 is retried as a ratio. With c 0.6, t 0.9 and f 0.4 the sum is 1.1 and the
        // ratio 1.35, so the pixel is left alone.
        s = c * t / f;
        if (s > 1)
            return false;
    }
    *out = qMax(0.0, s);
    return true;
}

bool shiftLightness(double c, double t, double f, double *out)
{
    double l = c + t - f;
    if (l > 1) {
        l = c * t / f;
        if (l > 1) {
            // Last resort: move part of the way from c to white. With c 0.8, t 0.9 and f 0.5, the
            // sum 1.2 and ratio 1.44 fail, and this gives 0.8 + 0.2 × 0.8 = 0.96.
            l = c + (1 - c) * (t / f - 1);
            if (l > 1)
                return false;
        }
    }
    *out = qMax(0.0, l);
    return true;
}

// At most this many turns are taken off a hue above one full turn.
const int kMaxHueWraps = 11;

} // namespace

QImage recolorImage(const QImage &source, const QColor &from, const QColor &to, int tolerance)
{
    const QColor f = from.toHsl();
    const QColor t = to.toHsl();
    // This format lets each scan line be read as an array of QRgb.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);

    const int low = wrapHue(f.hslHue() - tolerance);
    const int high = wrapHue(f.hslHue() + tolerance);
    // With hue 10 and tolerance 20 the range is 350 to 30 across zero, so a hue is outside only
    // when it lies between the two bounds.
    const bool wraps = f.hslHue() - tolerance < 0;

    for (int y = 0; y < src.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x];
            // Copied first, so every continue below leaves the original pixel.
            line[x] = p;
            const QColor c = QColor::fromRgba(p).toHsl();
            const int hue = c.hslHue();
            const bool outside = wraps ? (hue < low && hue > high) : (hue < low || hue > high);
            if (outside)
                continue;

            // Hue here is a fraction of a turn: 0.55 + 0.98 - 0.5 = 1.03 comes down to 0.03.
            double h = c.hslHueF() + t.hslHueF() - f.hslHueF();
            if (h < 0)
                h = 0;
            for (int i = 0; h > 1 && i < kMaxHueWraps; ++i)
                h -= 1;
            double s = 0;
            double l = 0;
            if (!shiftSaturation(c.hslSaturationF(), t.hslSaturationF(), f.hslSaturationF(), &s) ||
                !shiftLightness(c.lightnessF(), t.lightnessF(), f.lightnessF(), &l))
                continue;
            const QColor n = QColor::fromHslF(qMin(h, 1.0), s, l, 1.0);
            // The new colour is built opaque, so the source alpha is put back.
            line[x] = qRgba(n.red(), n.green(), n.blue(), qAlpha(p));
        }
    }
    return out;
}

IBoardState::IBoardState(QObject *parent) : QObject(parent), m_pointEraserSize(-1, -1) {}

void IBoardState::setInkOpacity(int opacity)
{
    if (opacity == m_inkOpacity)
        return;
    m_inkOpacity = opacity;
    emit notifyStateChanged(InkOpacity, opacity);
}

void IBoardState::setInkColor(const QColor &color)
{
    if (color == m_inkColor)
        return;
    m_inkColor = color;
    emit notifyStateChanged(InkColor, color);
}

void IBoardState::setInkThickness(int thickness)
{
    // Listeners receive a double here, unlike the int sent for figure thickness.
    const double value = thickness;
    if (value == m_inkThickness)
        return;
    m_inkThickness = value;
    emit notifyStateChanged(InkThickness, value);
}

void IBoardState::setLineStyle(int style)
{
    if (style == m_lineStyle)
        return;
    m_lineStyle = style;
    emit notifyStateChanged(LineStyle, style);
}

void IBoardState::setFigureForegroundColor(const QColor &color)
{
    m_figureForeground = color;
    emit notifyStateChanged(FigureForeground, color);
}

void IBoardState::setFigureBackgroundColor(const QColor &color)
{
    m_figureBackground = color;
    emit notifyStateChanged(FigureBackground, color);
}

void IBoardState::setFigureThickness(int thickness)
{
    m_figureThickness = thickness;
    emit notifyStateChanged(FigureThickness, thickness);
}

void IBoardState::setPointEraserSize(const QSizeF &size)
{
    if (qFuzzyCompare(size.width(), m_pointEraserSize.width()) &&
        qFuzzyCompare(size.height(), m_pointEraserSize.height()))
        return;
    m_pointEraserSize = size;
    emit notifyStateChanged(PointEraserSize, size);
}

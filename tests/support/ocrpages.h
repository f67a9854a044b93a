// Pages with known text for recognition tests and benchmarks: lines drawn
// by Qt at 300 dpi in Liberation Sans (Latin) or WenQuanYi Micro Hei
// (Chinese), saved with their resolution.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace ocrpages {

constexpr int kDotsPerInch = 300;
constexpr int kPointSize = 14;
// A4 at 300 dpi.
constexpr int kA4Width = 2480;
constexpr int kA4Height = 3508;

inline bool isChinese(const QString &line)
{
    for (const QChar c : line) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// The lines from the top left, one below the other; the page is as high as
// the lines need unless a height is given.
inline QImage renderPage(const QStringList &lines, int width = kA4Width / 2, int height = 0)
{
    const int pixelSize = kPointSize * kDotsPerInch / 72;
    const int lineStep = pixelSize * 2;
    const int margin = pixelSize * 2;
    if (height <= 0)
        height = 2 * margin + lineStep * lines.size();
    QImage page(width, height, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    const int dotsPerMeter = qRound(kDotsPerInch / 0.0254);
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&page);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        QFont font(isChinese(lines[i]) ? "WenQuanYi Micro Hei" : "Liberation Sans");
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        painter.drawText(margin, margin + pixelSize + i * lineStep, lines[i]);
    }
    return page;
}

inline bool savePage(const QString &path, const QStringList &lines, int width = kA4Width / 2, int height = 0)
{
    return renderPage(lines, width, height).save(path);
}

} // namespace ocrpages

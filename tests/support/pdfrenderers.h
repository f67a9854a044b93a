#ifndef PDFRENDERERS_H
#define PDFRENDERERS_H

// A PDF's page as two readers draw it, poppler (pdftoppm) and MuPDF (mutool
// draw): each reads the PDF's rules for a JPEG's colours its own way.

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "toolrun.h"

namespace kvtest {

// Where page of pdf, drawn by each reader at dotsPerInch, lies more than
// tolerance levels from expected on average (a pixel's largest difference
// of a channel; readers decode a JPEG's sharp edges a little apart): the
// reader, how far, and where it lies farthest; empty where both draw it so.
// A pixel drawn a pixel off (poppler's rows land so now and then) is the
// same.
inline QString drawnApart(const QString &pdf, int page, int dotsPerInch, const QImage &expected,
                          int tolerance)
{
    QTemporaryDir scratch;
    const QString number = QString::number(page), dpi = QString::number(dotsPerInch);
    // As PPM: compressing a large page to PNG takes either reader seconds.
    const QString popplerPage = scratch.filePath("poppler"), mupdfPage = scratch.filePath("mupdf.ppm");
    runTool("pdftoppm", {"-r", dpi, "-f", number, "-l", number, "-singlefile", pdf, popplerPage});
    runTool("mutool", {"draw", "-q", "-r", dpi, "-o", mupdfPage, pdf, number});
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    QStringList apart;
    for (const auto &[reader, file] :
         {std::pair<QString, QString>{"poppler", popplerPage + ".ppm"}, {"MuPDF", mupdfPage}}) {
        const QImage drawn = QImage(file).convertToFormat(QImage::Format_RGB32);
        if (drawn.size() != want.size()) {
            apart << QString("%1 drew %2 x %3").arg(reader).arg(drawn.width()).arg(drawn.height());
            continue;
        }
        const auto levels = [](QRgb p, QRgb q) {
            return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        };
        int largest = 0;
        double sum = 0;
        QPoint at;
        for (int y = 0; y < want.height(); ++y) {
            const auto *wanted = reinterpret_cast<const QRgb *>(want.constScanLine(y));
            for (int x = 0; x < want.width(); ++x) {
                int nearest = 255;
                for (int v = std::max(0, y - 1); v <= std::min(want.height() - 1, y + 1); ++v) {
                    const auto *row = reinterpret_cast<const QRgb *>(drawn.constScanLine(v));
                    for (int u = std::max(0, x - 1); u <= std::min(want.width() - 1, x + 1); ++u)
                        nearest = std::min(nearest, levels(row[u], wanted[x]));
                }
                sum += nearest;
                if (nearest > largest) {
                    largest = nearest;
                    at = QPoint(x, y);
                }
            }
        }
        const double mean = sum / (double(want.width()) * want.height());
        if (mean > tolerance)
            apart << QString("%1 drew it %2 levels apart on average, (%3, %4) %5 for %6")
                         .arg(reader)
                         .arg(mean, 0, 'f', 1)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(QColor(drawn.pixel(at)).name(), QColor(want.pixel(at)).name());
    }
    return apart.join("; ");
}

} // namespace kvtest

#endif // PDFRENDERERS_H

#ifndef KV_TEST_BARCODES_H
#define KV_TEST_BARCODES_H

// Barcodes drawn by zxing-cpp's encoders, for pictures whose decoded text is
// known. Tests that use it link ZXing::ZXing.

#include <string>

#include <QImage>
#include <QPainter>
#include <QString>

#define ZX_USE_UTF8
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace kvtest {

// Black modules on white, each module `module` pixels, with a quiet zone.
inline QImage barcodeImage(ZXing::BarcodeFormat format, const QString &text, int module = 4)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    writer.setMargin(format == ZXing::BarcodeFormat::Code128 || format == ZXing::BarcodeFormat::EAN13 ? 10
                                                                                                      : 2);
    const ZXing::BitMatrix bits = writer.encode(text.toStdString(), 0, 0);
    const bool linear = format == ZXing::BarcodeFormat::Code128 || format == ZXing::BarcodeFormat::EAN13;
    const int rows = linear ? 40 : bits.height();
    QImage image(bits.width() * module, rows * module, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            if (bits.get(x, linear ? 0 : y))
                painter.fillRect(x * module, y * module, module, module, Qt::black);
        }
    }
    return image;
}

// A white page of the given size with the code at its centre (zxing-cpp's
// Data Matrix and Aztec detectors search from the picture's centre).
inline QImage pageWithBarcode(QSize size, ZXing::BarcodeFormat format, const QString &text, int module = 4)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(QColor(245, 245, 240));
    const QImage code = barcodeImage(format, text, module);
    QPainter painter(&page);
    painter.drawImage((size.width() - code.width()) / 2, (size.height() - code.height()) / 2, code);
    return page;
}

} // namespace kvtest

#endif // KV_TEST_BARCODES_H

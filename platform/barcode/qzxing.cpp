/*
 * Turns a Qt picture into the text of one barcode by way of ZXing. The decoder's own format bits
 * are translated into ZXing's set, the picture is shrunk if limits ask for it and reduced to 8-bit
 * grey, and ZXing reads that buffer in place. Failure at any of these steps gives an empty string.
 */
#include "qzxing.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace {

ZXing::BarcodeFormats toZxingFormats(unsigned formats)
{
    using F = ZXing::BarcodeFormat;
    static const struct
    {
        unsigned bit;
        F format;
    } table[] = {
        {QZXing::DecoderFormat_Aztec, F::Aztec},
        {QZXing::DecoderFormat_CODABAR, F::Codabar},
        {QZXing::DecoderFormat_CODE_39, F::Code39},
        {QZXing::DecoderFormat_CODE_93, F::Code93},
        {QZXing::DecoderFormat_CODE_128, F::Code128},
        {QZXing::DecoderFormat_DATA_MATRIX, F::DataMatrix},
        {QZXing::DecoderFormat_EAN_8, F::EAN8},
        {QZXing::DecoderFormat_EAN_13, F::EAN13},
        {QZXing::DecoderFormat_ITF, F::ITF},
        {QZXing::DecoderFormat_MAXICODE, F::MaxiCode},
        {QZXing::DecoderFormat_PDF_417, F::PDF417},
        {QZXing::DecoderFormat_QR_CODE, F::QRCode},
        {QZXing::DecoderFormat_RSS_14, F::DataBar},
        {QZXing::DecoderFormat_RSS_EXPANDED, F::DataBarExpanded},
        {QZXing::DecoderFormat_UPC_A, F::UPCA},
        {QZXing::DecoderFormat_UPC_E, F::UPCE},
    };
    ZXing::BarcodeFormats result;
    // Bits without a row are dropped, so the UPC/EAN extension bit alone yields an empty set.
    for (const auto &entry : table) {
        if (formats & entry.bit)
            result |= entry.format;
    }
    return result;
}

} // namespace

QZXing::QZXing() = default;

QString QZXing::decodeImage(const QImage &image, int maxWidth, int maxHeight, bool smoothTransformation) const
{
    if (image.isNull())
        return QString();
    const ZXing::BarcodeFormats formats = toZxingFormats(m_formats);
    // ZXing takes an empty format set as a search for all formats, so it must not get that far.
    if (formats.empty())
        return QString();

    QImage picture = image;
    const int width = maxWidth > 0 ? qMin(maxWidth, picture.width()) : picture.width();
    const int height = maxHeight > 0 ? qMin(maxHeight, picture.height()) : picture.height();
    // The limits form a box: 2000x1000 with maxWidth 800 asks for 800x1000 and, keeping its aspect
    // ratio, becomes 800x400.
    if (width != picture.width() || height != picture.height())
        picture = picture.scaled(width, height, Qt::KeepAspectRatio,
                                 smoothTransformation ? Qt::SmoothTransformation : Qt::FastTransformation);
    const QImage luminance = picture.convertToFormat(QImage::Format_Grayscale8);
    if (luminance.isNull())
        return QString();

    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setEanAddOnSymbol((m_formats & DecoderFormat_UPC_EAN_EXTENSION) ? ZXing::EanAddOnSymbol::Read
                                                                          : ZXing::EanAddOnSymbol::Ignore);
    // The view only points into luminance, which must outlive the read. QImage pads rows to four
    // bytes, so an 801-pixel row takes 804 and the stride must be passed.
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(),
                                ZXing::ImageFormat::Lum, luminance.bytesPerLine());
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return QString();
    return QString::fromStdString(result.text());
}

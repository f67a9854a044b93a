#ifndef QZXING_H
#define QZXING_H

// A barcode decoder for Qt pictures: one and two dimensional codes, read
// from the picture's luminance.

#include <QImage>
#include <QString>

class QZXing
{
public:
    // Bits of the formats the decoder looks for.
    enum DecoderFormat : unsigned {
        DecoderFormat_None = 0,
        DecoderFormat_Aztec = 1u << 1,
        DecoderFormat_CODABAR = 1u << 2,
        DecoderFormat_CODE_39 = 1u << 3,
        DecoderFormat_CODE_93 = 1u << 4,
        DecoderFormat_CODE_128 = 1u << 5,
        DecoderFormat_DATA_MATRIX = 1u << 6,
        DecoderFormat_EAN_8 = 1u << 7,
        DecoderFormat_EAN_13 = 1u << 8,
        DecoderFormat_ITF = 1u << 9,
        DecoderFormat_MAXICODE = 1u << 10,
        DecoderFormat_PDF_417 = 1u << 11,
        DecoderFormat_QR_CODE = 1u << 12,
        DecoderFormat_RSS_14 = 1u << 13,
        DecoderFormat_RSS_EXPANDED = 1u << 14,
        DecoderFormat_UPC_A = 1u << 15,
        DecoderFormat_UPC_E = 1u << 16,
        DecoderFormat_UPC_EAN_EXTENSION = 1u << 17,
    };
    // Every format from Aztec to the UPC/EAN add-on symbols.
    static constexpr unsigned DefaultFormats = 0x3fffe;

    QZXing();

    unsigned enabledFormats() const { return m_formats; }
    void setDecoder(unsigned formats) { m_formats = formats; }

    // The text of the first code found, empty when none. A positive maximum
    // width or height first scales a larger picture down to it (smoothly when
    // asked). The text is passed on as the code holds it.
    QString decodeImage(const QImage &image, int maxWidth = -1, int maxHeight = -1,
                        bool smoothTransformation = false) const;

private:
    unsigned m_formats = DefaultFormats;
};

#endif // QZXING_H

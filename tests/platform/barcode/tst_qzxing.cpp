/*
 * Draws barcodes onto page pictures and checks that QZXing reads the same text back. Each test
 * makes its own decoder, so a format set in one cannot reach another. The tests cover the
 * symbologies and pixel formats, pictures with nothing to read, the size limit and the choice of
 * enabled formats.
 */
#include <QtTest>

#include "barcodes.h"
#include "qzxing.h"

using ZXing::BarcodeFormat;

// Lets the enum travel through QTest::addColumn and QFETCH, which store values as QVariant.
Q_DECLARE_METATYPE(BarcodeFormat)

class TestQZXing : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryKind_data();
    void decodesEveryKind();
    void nothingToDecode();
    void sizeLimitScalesDown();
    void onlyEnabledFormats();
};

void TestQZXing::decodesEveryKind_data()
{
    QTest::addColumn<BarcodeFormat>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("imageFormat");
    QTest::newRow("QR, UTF-8") << BarcodeFormat::QRCode << QString("Kestavon 扫描 %1").arg(QChar(0x2713))
                               << int(QImage::Format_RGB32);
    QTest::newRow("QR, formula text")
        << BarcodeFormat::QRCode << QString("=HYPERLINK(\"x\"),\"a\"") << int(QImage::Format_Grayscale8);
    QTest::newRow("Code 128") << BarcodeFormat::Code128 << QString("KV-2024-0042")
                              << int(QImage::Format_RGB888);
    QTest::newRow("EAN-13") << BarcodeFormat::EAN13 << QString("4006381333931") << int(QImage::Format_RGB32);
    QTest::newRow("Data Matrix") << BarcodeFormat::DataMatrix << QString("Data Matrix 17")
                                 << int(QImage::Format_ARGB32);
    QTest::newRow("PDF417") << BarcodeFormat::PDF417 << QString("PDF417 page 3") << int(QImage::Format_RGB32);
    QTest::newRow("Aztec") << BarcodeFormat::Aztec << QString("aztec ticket") << int(QImage::Format_RGB32);
}

void TestQZXing::decodesEveryKind()
{
    QFETCH(BarcodeFormat, format);
    QFETCH(QString, text);
    QFETCH(int, imageFormat);
    // The column holds the pixel format as an int, so it is cast back here before the page is
    // converted.
    const QImage page =
        kvtest::pageWithBarcode(QSize(900, 700), format, text).convertToFormat(QImage::Format(imageFormat));
    QZXing decoder;
    QCOMPARE(decoder.enabledFormats(), QZXing::DefaultFormats);
    QCOMPARE(decoder.decodeImage(page, -1, -1, false), text);
}

void TestQZXing::nothingToDecode()
{
    QZXing decoder;
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // An empty string is the answer for "nothing found"; QString compares null and empty as equal,
    // so either passes.
    QCOMPARE(decoder.decodeImage(blank), QString());
    QCOMPARE(decoder.decodeImage(QImage()), QString());
}

void TestQZXing::sizeLimitScalesDown()
{
    const QString text("scaled down");
    const QImage page = kvtest::pageWithBarcode(QSize(2400, 1800), BarcodeFormat::QRCode, text, 12);
    QZXing decoder;
    // 2400 x 1800 into 800 x 600 is a reduction by 3, and the code must survive it.
    QCOMPARE(decoder.decodeImage(page, 800, 600, true), text);
    // Too small to hold the modules: nothing.
    QCOMPARE(decoder.decodeImage(page, 60, 45, false), QString());
}

void TestQZXing::onlyEnabledFormats()
{
    const QImage page = kvtest::pageWithBarcode(QSize(900, 500), BarcodeFormat::Code128, "only QR");
    QZXing decoder;
    // setDecoder() replaces the enabled set. The page holds a Code 128 symbol whose text merely
    // says "only QR", so it stays unread until that format is added.
    decoder.setDecoder(QZXing::DecoderFormat_QR_CODE);
    QCOMPARE(decoder.decodeImage(page), QString());
    decoder.setDecoder(QZXing::DecoderFormat_QR_CODE | QZXing::DecoderFormat_CODE_128);
    QCOMPARE(decoder.decodeImage(page), QString("only QR"));
}

QTEST_GUILESS_MAIN(TestQZXing)
#include "tst_qzxing.moc"

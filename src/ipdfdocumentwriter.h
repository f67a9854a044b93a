#ifndef IPDFDOCUMENTWRITER_H
#define IPDFDOCUMENTWRITER_H

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

// A PDF document of page pictures, written page by page to a file as the
// pages come (memory does not grow with the page count). A JPEG file is
// embedded as it is, byte for byte, and scaled by the page; any other
// picture is decoded and compressed once without loss. The caller checks
// that a JPEG decodes to its end (pictureFault) before adding it: its data
// is not decoded here.
class IPdfDocumentWriter
{
public:
    // Page modes: 0 unscaled on A4 from the top left, 1 fitted and centred
    // on A4, 2 a page of the picture's size; pictures are taken at 300 dpi.
    enum PageMode { Unscaled = 0, Centred = 1, PictureSized = 2 };

    // Where a picture of size goes in mode, in points from the page's top
    // left; an empty size (no picture) gets an empty page: A4, or in mode 2
    // the size of the page before (A4 for the first).
    struct Placement
    {
        QSizeF page;
        QRectF picture; // empty: nothing drawn
    };
    static Placement placement(const QSize &picture, int mode, const QSizeF &previousPage);

    explicit IPdfDocumentWriter(const QString &path);
    ~IPdfDocumentWriter();
    IPdfDocumentWriter(const IPdfDocumentWriter &) = delete;
    IPdfDocumentWriter &operator=(const IPdfDocumentWriter &) = delete;

    bool isOpen() const;
    // Adds the page of file (of a TIFF, the page whose directory lies at
    // directoryAt; -1 its first); false when the picture could not be read
    // (no page is added) or the document could not be written (see
    // failed()). Any other mode adds the first page only, empty.
    bool addPage(const QString &file, int mode, qint64 directoryAt = -1);
    // Completes the document; false when it could not be written.
    bool finish();
    bool failed() const { return !m_error.isEmpty(); }
    // Why the document could not be written.
    QString errorString() const { return m_error; }
    // The system's reason, in the program's language, when the file itself
    // could not be written whole (a full disk); empty for any other failure.
    QString fileError() const { return m_fileError; }

private:
    struct Document;
    std::unique_ptr<Document> m_document;
    QSizeF m_lastPage;
    int m_pages = 0;
    QString m_error;
    QString m_fileError;
};

// Whether a JPEG goes into a PDF as it is, PDF readers decoding it as the
// program does: 8-bit grey or colour, Huffman coded (CMYK files are left
// out: writers disagree on whether they store their ink inverted, and the
// file does not always say). Its size and number of colours go to size and
// components; to storedRgb, whether its colours are stored as red, green
// and blue (libjpeg decodes them so: samples named R, G, B, or an Adobe
// marker saying so), which a PDF must say, as readers take three samples
// for YCbCr otherwise. Only its header is read.
bool pdfEmbeddableJpeg(const QByteArray &jpeg, QSize *size, int *components, bool *storedRgb = nullptr);

#endif // IPDFDOCUMENTWRITER_H

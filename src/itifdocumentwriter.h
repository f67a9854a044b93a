#ifndef ITIFDOCUMENTWRITER_H
#define ITIFDOCUMENTWRITER_H

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

#include <opencv2/core.hpp>

// A multi-page TIF document written page by page as the pages come, so the
// memory it takes does not grow with the page count. Pages are 8-bit RGB in
// strips of about StripBytes; LZW strips use the horizontal predictor and
// are packed on all cores at once.
class ITifDocumentWriter
{
public:
    // Uncompressed bytes of one strip: large enough that the compressors
    // work on long runs and readers make few calls, small enough to cost
    // no memory worth counting.
    static constexpr int StripBytes = 1 << 20;
    // Rows of one strip of a page width pixels wide: a multiple of 16 (JPEG
    // strips need whole blocks), never more than the page.
    static int rowsPerStrip(int width, int height);

    // picture (OpenCV's grey, BGR or BGRA, 8 or 16 bits) as a TIFF file of
    // one page in its own channels and depth, its alpha declared as such,
    // LZW with the horizontal predictor, xDpi and yDpi (when not 0) as its
    // resolution, icc (when not empty) as its colour profile; bilevel (a
    // grey picture of only 0 and 255) in one bit, CCITT G4. False for other
    // pictures or when it cannot be encoded.
    static bool encodePicture(const cv::Mat &picture, double xDpi, double yDpi, const QByteArray &icc,
                              bool bilevel, std::vector<uchar> *bytes);

    // compression: the TIFF code (1 none, 5 LZW, 7 JPEG); dotsPerInch is
    // written as every page's resolution, jpegQuality used for JPEG.
    // bigTiff writes the 64-bit variant, for documents past 4 GB.
    ITifDocumentWriter(const QString &path, int compression, int dotsPerInch, int jpegQuality, bool bigTiff);
    ~ITifDocumentWriter();
    ITifDocumentWriter(const ITifDocumentWriter &) = delete;
    ITifDocumentWriter &operator=(const ITifDocumentWriter &) = delete;

    bool isOpen() const { return m_tiff != nullptr; }
    // Appends an 8-bit BGR picture (OpenCV's colour layout) as the next page,
    // at its own resolution where given (xDpi and yDpi not 0).
    bool addPage(const cv::Mat &page, double xDpi = 0, double yDpi = 0);
    int pages() const { return m_pages; }
    // A page could not be written: nothing more will be.
    bool failed() const { return m_failed; }
    // Completes the document; false when anything could not be written.
    bool finish();
    // libtiff's account of the first failure.
    QString errorString() const { return m_error; }
    // The system's reason, in the program's language, when the file itself
    // could not be written whole (a full disk); empty for any other failure.
    QString fileError() const;

private:
    static int onError(struct tiff *, void *writer, const char *module, const char *format,
                       va_list arguments);

    struct File;
    std::unique_ptr<File> m_file;
    struct tiff *m_tiff = nullptr;
    int m_compression;
    int m_dotsPerInch;
    int m_jpegQuality;
    int m_pages = 0;
    bool m_failed = false;
    QString m_error;
};

#endif // ITIFDOCUMENTWRITER_H

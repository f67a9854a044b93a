#include "ipdfdocumentwriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <ostream>
#include <streambuf>
#include <unistd.h>
#include <vector>

#include <QDebug>
#include <QFile>

#include <podofo/podofo.h>

#include "iimagefile.h"
#include "iimagetansformthread.h"
#include "jpegerrors.h"
#include "picturefault.h"
#include "systemerrortext.h"

namespace {

// Pictures are laid out at 300 dpi, as scanners and the page modes count them.
constexpr double PointsPerPixel = 72.0 / 300.0;
constexpr double PointsPerMm = 72.0 / 25.4;
const QSizeF A4Points(210.0 * PointsPerMm, 297.0 * PointsPerMm);
// The centred mode fits the picture into this many pixels of the A4 page.
const QSize CentredArea(2479, 3508);

// Whether the JPEG header that libjpeg reads from the source setSource
// gives it goes into a PDF as it is (pdfEmbeddableJpeg).
template <class SetSource>
bool embeddableHeader(const SetSource &setSource, QSize *size, int *components, bool *storedRgb)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    setQuietJpegErrors(info, errors);
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    setSource(&info);
    const bool embeddable = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.data_precision == 8 &&
                            !info.arith_code && (info.num_components == 1 || info.num_components == 3) &&
                            info.image_width > 0 && info.image_height > 0 && info.image_width <= INT_MAX &&
                            info.image_height <= INT_MAX;
    *size = QSize(int(info.image_width), int(info.image_height));
    *components = info.num_components;
    if (storedRgb)
        *storedRgb = info.num_components == 3 && info.jpeg_color_space == JCS_RGB;
    jpeg_destroy_decompress(&info);
    return embeddable;
}

bool startsAsJpeg(const unsigned char *magic)
{
    return magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
}

// pdfEmbeddableJpeg of a file. Only the header is read here: the caller
// has found the whole picture readable.
bool embeddableJpeg(const QString &file, QSize *size, int *components, bool *storedRgb)
{
    std::FILE *stream = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (!stream)
        return false;
    unsigned char magic[3] = {};
    bool embeddable = std::fread(magic, 1, 3, stream) == 3 && startsAsJpeg(magic);
    if (embeddable) {
        std::rewind(stream);
        embeddable = embeddableHeader([stream](j_decompress_ptr info) { jpeg_stdio_src(info, stream); }, size,
                                      components, storedRgb);
    }
    std::fclose(stream);
    return embeddable;
}

// A PDF matrix (x = a u + c v + e, y = b u + d v + f).
struct Matrix
{
    double a, b, c, d, e, f;
};

// The matrix that draws a picture's unit square (PDF's image space: u to
// the right, v up from the stored picture's bottom left) upright, as turn
// says, into the rectangle at x, y (its bottom left) of width by height.
Matrix uprightMatrix(QImageIOHandler::Transformations turn, double x, double y, double width, double height)
{
    // (p, q) = (a s + b t + c, d s + e t + f): where a point of the stored
    // picture (s, t from its top left, 0 to 1) shows, as Qt turns it:
    // mirrored, flipped, then a quarter clockwise.
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    if (turn & QImageIOHandler::TransformationMirror) {
        a = -a;
        b = -b;
        c = 1 - c;
    }
    if (turn & QImageIOHandler::TransformationFlip) {
        d = -d;
        e = -e;
        f = 1 - f;
    }
    if (turn & QImageIOHandler::TransformationRotate90) {
        const double pa = a, pb = b, pc = c;
        a = -d;
        b = -e;
        c = 1 - f;
        d = pa;
        e = pb;
        f = pc;
    }
    // s = u, t = 1 - v; the page's y grows upwards.
    return {width * a, -height * d, -width * b, height * e, x + width * (b + c), y + height * (1 - e - f)};
}

// PoDoFo copies a stream 4 kB at a time, and its own file streams pass
// each piece to the system on its own: tens of thousands of calls for a
// hundred camera pages. Both ends are buffered here by the megabyte.
constexpr qint64 CopyBuffer = 1 << 20;

// A JPEG file read for PoDoFo; a file that cannot be read to its end makes
// the page fail.
class FileInput : public PoDoFo::PdfInputStream
{
public:
    explicit FileInput(const QString &path) : m_file(path), m_buffer(size_t(CopyBuffer))
    {
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            PODOFO_RAISE_ERROR_INFO(PoDoFo::ePdfError_FileNotFound, qPrintable(m_file.errorString()));
    }

    // Fills buffer whole but at the file's end: PoDoFo takes a short read
    // for the end.
    PoDoFo::pdf_long Read(char *buffer, PoDoFo::pdf_long length, PoDoFo::pdf_long * = nullptr) override
    {
        PoDoFo::pdf_long copied = 0;
        while (copied < length) {
            if (m_at == m_end) {
                m_at = 0;
                m_end = m_file.read(m_buffer.data(), CopyBuffer);
                if (m_end < 0)
                    PODOFO_RAISE_ERROR_INFO(PoDoFo::ePdfError_UnexpectedEOF,
                                            qPrintable(m_file.errorString()));
                if (m_end == 0)
                    break;
            }
            const qint64 part = std::min<qint64>(length - copied, m_end - m_at);
            memcpy(buffer + copied, m_buffer.data() + m_at, size_t(part));
            m_at += part;
            copied += PoDoFo::pdf_long(part);
        }
        return copied;
    }

private:
    QFile m_file;
    std::vector<char> m_buffer;
    qint64 m_at = 0;
    qint64 m_end = 0;
};

// The document's file, as an output stream for PoDoFo. The first error
// stays, as the system's reason: a document with a write missing is not
// whole, and a short write (a full disk) says why only when asked again.
class FileOutput : public std::streambuf
{
public:
    explicit FileOutput(const QString &path) : m_buffer(size_t(CopyBuffer))
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0)
            m_error = systemErrorText(errno);
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    ~FileOutput() override { close(); }
    FileOutput(const FileOutput &) = delete;
    FileOutput &operator=(const FileOutput &) = delete;

    // Writes what is left and closes the file; false (error()) when some
    // of the document did not reach it.
    bool close()
    {
        if (m_fd >= 0) {
            flush();
            if (::close(m_fd) != 0)
                fail();
            m_fd = -1;
        }
        return m_error.isEmpty();
    }
    QString error() const { return m_error; }

protected:
    int_type overflow(int_type c) override
    {
        if (!flush())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return flush() ? 0 : -1; }
    // PoDoFo asks where it is, and goes back now and then to write over
    // what it wrote last.
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override
    {
        const off_type here = m_written + (pptr() - pbase());
        const off_type to = from == std::ios_base::beg   ? offset
                            : from == std::ios_base::cur ? here + offset
                                                         : -1;
        if (to == here)
            return pos_type(here);
        if (to < 0 || !flush())
            return pos_type(off_type(-1));
        if (::lseek(m_fd, off_t(to), SEEK_SET) < 0) {
            fail();
            return pos_type(off_type(-1));
        }
        m_written = to;
        return pos_type(to);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override
    {
        return seekoff(off_type(position), std::ios_base::beg, mode);
    }

private:
    void fail()
    {
        if (m_error.isEmpty())
            m_error = systemErrorText(errno);
    }

    bool flush()
    {
        const char *at = pbase();
        const qint64 pending = pptr() - pbase();
        qint64 left = pending;
        while (left > 0 && m_error.isEmpty()) {
            const ssize_t wrote = ::write(m_fd, at, size_t(left));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                if (wrote == 0)
                    errno = EIO;
                fail();
                break;
            }
            at += wrote;
            left -= wrote;
        }
        m_written += pending;
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return m_error.isEmpty();
    }

    int m_fd = -1;
    std::vector<char> m_buffer;
    qint64 m_written = 0;
    QString m_error;
};

// The picture as PDF image samples: grey stays grey, anything else becomes
// 8-bit RGB, transparency laid on the white page.
QImage pdfSamples(const QImage &picture)
{
    if (picture.format() == QImage::Format_Grayscale8)
        return picture;
    return laidOnWhite(picture).convertToFormat(QImage::Format_RGB888);
}

// A page while it is drawn: its contents stream and its resources. The
// page's own dictionary is made only at the end (Document::pagesDone).
class PageCanvas : public PoDoFo::PdfCanvas
{
public:
    PageCanvas(PoDoFo::PdfObject *contents, const PoDoFo::PdfRect &size)
        : m_contents(contents), m_resources(PoDoFo::PdfDictionary()), m_size(size)
    {}
    PoDoFo::PdfObject *GetContents() const override { return m_contents; }
    PoDoFo::PdfObject *GetContentsForAppending() const override { return m_contents; }
    PoDoFo::PdfObject *GetResources() const override { return &m_resources; }
    const PoDoFo::PdfRect GetPageSize() const override { return m_size; }
    const PoDoFo::PdfDictionary &resources() const { return m_resources.GetDictionary(); }

private:
    PoDoFo::PdfObject *m_contents;
    mutable PoDoFo::PdfObject m_resources;
    PoDoFo::PdfRect m_size;
};

} // namespace

struct IPdfDocumentWriter::Document
{
    explicit Document(const QString &path) : file(path), stream(&file), device(&stream), pdf(&device) {}

    // PoDoFo's streamed writer enters each object it writes (one with a
    // stream) into its cross-reference table at once, as blocks of
    // consecutive numbers; each new block makes it scan and sort, copying,
    // every block there is. An object held to the end (a stream's /Length,
    // a page) numbered between two written ones started a new block, so
    // each page cost time in proportion to the pages before it (32,000
    // one-pixel pages took 700 s). Held objects take their numbers from
    // ranges set aside ahead, each a quarter of the numbers so far: the
    // written ones stay consecutive in between, and the blocks few.
    void holdNext(bool newRange = true)
    {
        PoDoFo::PdfVecObjects &objects = *pdf.GetObjects();
        // The number given last was not taken; it still waits.
        if (!objects.GetFreeObjects().empty())
            return;
        if (held == heldEnd) {
            if (!newRange)
                return;
            held = PoDoFo::pdf_objnum(objects.GetObjectCount());
            heldEnd = held + std::max<PoDoFo::pdf_objnum>(4, held / 4);
            objects.SetObjectCount(PoDoFo::PdfReference(heldEnd - 1, 0));
        }
        objects.AddFreeObject(PoDoFo::PdfReference(held++, 0));
    }

    // The stream of object, made now: its /Length is held.
    void startStream(PoDoFo::PdfObject *object)
    {
        holdNext();
        object->GetStream();
    }

    // A page of size, drawn on canvas (none: an empty page).
    void addPage(const PoDoFo::PdfRect &size, const PageCanvas *canvas)
    {
        Page page;
        page.size = size;
        if (canvas) {
            page.contents = canvas->GetContents()->Reference();
            page.resources = canvas->resources();
        }
        pages.push_back(std::move(page));
    }

    // Before the document is closed: the pages' dictionaries, in the
    // numbers left of the last held range, then put into the page tree
    // all at once (PoDoFo's tree walks every page before to add one).
    void pagesDone()
    {
        std::vector<PoDoFo::PdfObject *> objects;
        objects.reserve(pages.size());
        // Each page's record goes as its dictionary comes.
        for (; !pages.empty(); pages.pop_front()) {
            const Page &page = pages.front();
            holdNext(false);
            PoDoFo::PdfPage made(page.size, &pdf);
            PoDoFo::PdfDictionary &resources = made.GetResources()->GetDictionary();
            for (const auto &key : page.resources.GetKeys())
                resources.AddKey(key.first, *key.second);
            if (page.contents.IsIndirect())
                made.GetObject()->GetDictionary().AddKey(PoDoFo::PdfName::KeyContents, page.contents);
            objects.push_back(made.GetObject());
        }
        // Numbers set aside and not used are listed as free.
        PoDoFo::PdfVecObjects &all = *pdf.GetObjects();
        for (; held < heldEnd; ++held)
            all.AddFreeObject(PoDoFo::PdfReference(held, 0));
        if (!objects.empty())
            pdf.GetPagesTree()->InsertPages(PoDoFo::ePdfPageInsertionPoint_InsertBeforeFirstPage, objects);
    }

    struct Page
    {
        PoDoFo::PdfRect size;
        PoDoFo::PdfReference contents; // none: nothing drawn
        PoDoFo::PdfDictionary resources;
    };

    FileOutput file;
    std::ostream stream;
    PoDoFo::PdfOutputDevice device;
    PoDoFo::PdfStreamedDocument pdf;
    std::deque<Page> pages;
    PoDoFo::pdf_objnum held = 0;
    PoDoFo::pdf_objnum heldEnd = 0;
};

bool pdfEmbeddableJpeg(const QByteArray &jpeg, QSize *size, int *components, bool *storedRgb)
{
    const auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    return jpeg.size() >= 3 && startsAsJpeg(data) &&
           embeddableHeader(
               [&](j_decompress_ptr info) {
                   jpeg_mem_src(info, data, static_cast<unsigned long>(jpeg.size()));
               },
               size, components, storedRgb);
}

IPdfDocumentWriter::Placement IPdfDocumentWriter::placement(const QSize &picture, int mode,
                                                            const QSizeF &previousPage)
{
    Placement place;
    place.page = A4Points;
    if (picture.isEmpty()) {
        if (mode == PictureSized && !previousPage.isEmpty())
            place.page = previousPage;
        return place;
    }
    const QSizeF points = QSizeF(picture) * PointsPerPixel;
    switch (mode) {
    case Unscaled:
        place.picture = QRectF(QPointF(0, 0), points);
        break;
    case Centred: {
        // Whole pixels, as a painter on the 300 dpi page placed it.
        const QSize fitted = picture.scaled(CentredArea, Qt::KeepAspectRatio);
        const QPoint at((CentredArea.width() - fitted.width()) / 2,
                        (CentredArea.height() - fitted.height()) / 2);
        place.picture = QRectF(QPointF(at) * PointsPerPixel, QSizeF(fitted) * PointsPerPixel);
        break;
    }
    case PictureSized:
        place.page = points;
        place.picture = QRectF(QPointF(0, 0), points);
        break;
    default:
        break;
    }
    return place;
}

IPdfDocumentWriter::IPdfDocumentWriter(const QString &path)
{
    PoDoFo::PdfError::EnableLogging(false);
    try {
        m_document = std::make_unique<Document>(path);
    } catch (const PoDoFo::PdfError &e) {
        m_error = QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()));
    }
    if (m_document && !m_document->file.error().isEmpty()) {
        m_error = m_document->file.error();
        m_document.reset();
    }
    if (!m_document)
        qDebug() << "PDF not started:" << path << m_error;
}

IPdfDocumentWriter::~IPdfDocumentWriter() = default;

bool IPdfDocumentWriter::isOpen() const
{
    return m_document != nullptr;
}

bool IPdfDocumentWriter::addPage(const QString &file, int mode, qint64 directoryAt)
{
    if (!m_document || failed())
        return false;
    PoDoFo::PdfStreamedDocument &pdf = m_document->pdf;
    if (mode < Unscaled || mode > PictureSized) {
        // Nothing is drawn; the document still has its one page.
        if (m_pages > 0)
            return true;
        m_document->addPage(PoDoFo::PdfRect(0, 0, A4Points.width(), A4Points.height()), nullptr);
        m_lastPage = A4Points;
        ++m_pages;
        return true;
    }
    bool readable = false;
    try {
        // The picture goes into the file before its page, as the page's
        // size may be the picture's.
        std::unique_ptr<PoDoFo::PdfImage> image;
        QSize size;
        int components = 0;
        bool storedRgb = false;
        // A photo stored on its side goes in as it is, drawn upright.
        QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
        if (!file.isEmpty() && directoryAt < 0 && embeddableJpeg(file, &size, &components, &storedRgb)) {
            turn = photoTurn(file);
            // As PoDoFo's own LoadFromJpeg stores it, without decoding
            // the header again.
            FileInput input(file);
            image = std::make_unique<PoDoFo::PdfImage>(&pdf);
            image->SetImageColorSpace(components == 1 ? PoDoFo::ePdfColorSpace_DeviceGray
                                                      : PoDoFo::ePdfColorSpace_DeviceRGB);
            image->GetObject()->GetDictionary().AddKey(PoDoFo::PdfName::KeyFilter,
                                                       PoDoFo::PdfName("DCTDecode"));
            // A reader takes three components for YCbCr unless told otherwise.
            if (storedRgb) {
                PoDoFo::PdfDictionary decoding;
                decoding.AddKey("ColorTransform", PoDoFo::PdfVariant(PoDoFo::pdf_int64(0)));
                image->GetObject()->GetDictionary().AddKey("DecodeParms", decoding);
            }
            m_document->startStream(image->GetObject());
            image->SetImageDataRaw(unsigned(size.width()), unsigned(size.height()), 8, &input);
        } else if (!file.isEmpty()) {
            QImage picture;
            if (directoryAt < 0)
                picture = IImageTansformThread::readBatchPicture(file);
            else
                checkPictureFile(file, &picture, QSize(), Qt::KeepAspectRatio, directoryAt);
            if (!picture.isNull()) {
                const QImage samples = pdfSamples(picture);
                const int rowBytes =
                    samples.width() * (samples.format() == QImage::Format_Grayscale8 ? 1 : 3);
                QByteArray packed(qsizetype(rowBytes) * samples.height(), Qt::Uninitialized);
                for (int y = 0; y < samples.height(); ++y)
                    memcpy(packed.data() + qsizetype(y) * rowBytes, samples.constScanLine(y),
                           size_t(rowBytes));
                image = std::make_unique<PoDoFo::PdfImage>(&pdf);
                if (samples.format() == QImage::Format_Grayscale8)
                    image->SetImageColorSpace(PoDoFo::ePdfColorSpace_DeviceGray);
                m_document->startStream(image->GetObject());
                PoDoFo::PdfMemoryInputStream stream(packed.constData(), packed.size());
                PoDoFo::TVecFilters flate;
                flate.push_back(PoDoFo::ePdfFilter_FlateDecode);
                image->SetImageData(unsigned(samples.width()), unsigned(samples.height()), 8, &stream, flate);
                size = samples.size();
            }
        }
        readable = image != nullptr;
        // A picture that cannot be read gets no page: an empty one would
        // stand in for it unseen.
        if (!readable)
            return false;
        const bool quarter = turn & QImageIOHandler::TransformationRotate90;
        const Placement place = placement(quarter ? size.transposed() : size, mode, m_lastPage);
        const PoDoFo::PdfRect pageSize(0, 0, place.page.width(), place.page.height());
        if (place.picture.isEmpty()) {
            m_document->addPage(pageSize, nullptr);
        } else {
            PoDoFo::PdfObject *contents = pdf.GetObjects()->CreateObject();
            m_document->startStream(contents);
            PageCanvas canvas(contents, pageSize);
            PoDoFo::PdfPainter painter;
            painter.SetPage(&canvas);
            const double x = place.picture.left(), y = place.page.height() - place.picture.bottom();
            if (turn == QImageIOHandler::TransformationNone) {
                painter.DrawImage(x, y, image.get(), place.picture.width() / size.width(),
                                  place.picture.height() / size.height());
            } else {
                const Matrix m = uprightMatrix(turn, x, y, place.picture.width(), place.picture.height());
                painter.Save();
                painter.SetTransformationMatrix(m.a, m.b, m.c, m.d, m.e, m.f);
                painter.DrawImage(0, 0, image.get(), 1.0 / size.width(), 1.0 / size.height());
                painter.Restore();
            }
            painter.FinishPage();
            m_document->addPage(pageSize, &canvas);
        }
        m_lastPage = place.page;
        ++m_pages;
    } catch (const PoDoFo::PdfError &e) {
        m_error = QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()));
        qDebug() << "PDF page not written:" << file << m_error;
        return false;
    }
    if (!m_document->file.error().isEmpty()) {
        m_fileError = m_document->file.error();
        m_error = m_fileError;
        qDebug() << "PDF page not written:" << file << m_error;
        return false;
    }
    return readable;
}

bool IPdfDocumentWriter::finish()
{
    if (!m_document)
        return false;
    if (!failed()) {
        try {
            m_document->pagesDone();
            m_document->pdf.Close();
        } catch (const PoDoFo::PdfError &e) {
            m_error = QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()));
            qDebug() << "PDF not finished:" << m_error;
        }
    }
    // A write the file did not take (a full disk) is the reason, whatever
    // PoDoFo made of it.
    if (!m_document->file.close()) {
        m_fileError = m_document->file.error();
        m_error = m_fileError;
        qDebug() << "PDF not written whole:" << m_error;
    }
    m_document.reset();
    return !failed();
}

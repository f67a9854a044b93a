#include "ipdfdocumentwriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>
#include <QFile>
#include <QPainter>

#include <podofo/podofo.h>

#include "iimagetansformthread.h"
#include "jpegerrors.h"

namespace {

// Pictures are laid out at 300 dpi, as scanners and the page modes count them.
constexpr double PointsPerPixel = 72.0 / 300.0;
constexpr double PointsPerMm = 72.0 / 25.4;
const QSizeF A4Points(210.0 * PointsPerMm, 297.0 * PointsPerMm);
// The centred mode fits the picture into this many pixels of the A4 page.
const QSize CentredArea(2479, 3508);

// A JPEG that PDF readers decode as it is: 8-bit grey or colour, Huffman
// coded. CMYK files are left out: writers disagree on whether they store
// their ink inverted, and the file does not always say. Only the header is
// read here: the caller has found the whole picture readable.
bool embeddableJpeg(const QString &file)
{
    std::FILE *stream = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (!stream)
        return false;
    unsigned char magic[3] = {};
    bool embeddable =
        std::fread(magic, 1, 3, stream) == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
    if (embeddable) {
        std::rewind(stream);
        jpeg_decompress_struct info;
        JpegErrors errors;
        setQuietJpegErrors(info, errors);
        jpeg_create_decompress(&info);
        if (setjmp(errors.jump) == 0) {
            jpeg_stdio_src(&info, stream);
            embeddable = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.data_precision == 8 &&
                         !info.arith_code && (info.num_components == 1 || info.num_components == 3) &&
                         info.image_width > 0 && info.image_height > 0;
        } else {
            embeddable = false;
        }
        jpeg_destroy_decompress(&info);
    }
    std::fclose(stream);
    return embeddable;
}

// The picture as PDF image samples: grey stays grey, anything else becomes
// 8-bit RGB, transparency laid on the white page.
QImage pdfSamples(const QImage &picture)
{
    if (picture.format() == QImage::Format_Grayscale8)
        return picture;
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

// Why the file system took no more of the file (the device does not keep
// it): asked again with one byte. The file is the writer's own temporary.
int refusedWrite(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const char byte = 0;
    const int error = ::write(fd, &byte, 1) < 0 ? errno : EIO;
    ::close(fd);
    return error;
}

} // namespace

struct IPdfDocumentWriter::Document
{
    explicit Document(const QString &path)
        : file(QFile::encodeName(path)), device(file.constData()), pdf(&device)
    {}
    QByteArray file;
    // Ours, so that what it wrote can be weighed against what reached the
    // file: the last buffer's failure at its close is never raised.
    PoDoFo::PdfOutputDevice device;
    PoDoFo::PdfStreamedDocument pdf;
};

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
        qDebug() << "PDF not started:" << path << m_error;
    }
}

IPdfDocumentWriter::~IPdfDocumentWriter() = default;

bool IPdfDocumentWriter::isOpen() const
{
    return m_document != nullptr;
}

bool IPdfDocumentWriter::addPage(const QString &file, int mode)
{
    if (!m_document || failed())
        return false;
    PoDoFo::PdfStreamedDocument &pdf = m_document->pdf;
    if (mode < Unscaled || mode > PictureSized) {
        // Nothing is drawn; the document still has its one page.
        if (m_pages > 0)
            return true;
        try {
            pdf.CreatePage(PoDoFo::PdfRect(0, 0, A4Points.width(), A4Points.height()));
        } catch (const PoDoFo::PdfError &e) {
            m_error = QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()));
            return false;
        }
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
        if (!file.isEmpty() && embeddableJpeg(file)) {
            image = std::make_unique<PoDoFo::PdfImage>(&pdf);
            image->LoadFromJpeg(QFile::encodeName(file).constData());
            size = QSize(int(image->GetWidth()), int(image->GetHeight()));
        } else if (!file.isEmpty()) {
            const QImage picture = IImageTansformThread::readBatchPicture(file);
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
        const Placement place = placement(size, mode, m_lastPage);
        PoDoFo::PdfPage *page =
            pdf.CreatePage(PoDoFo::PdfRect(0, 0, place.page.width(), place.page.height()));
        if (!place.picture.isEmpty()) {
            PoDoFo::PdfPainter painter;
            painter.SetPage(page);
            painter.DrawImage(place.picture.left(), place.page.height() - place.picture.bottom(), image.get(),
                              place.picture.width() / size.width(), place.picture.height() / size.height());
            painter.FinishPage();
        }
        m_lastPage = place.page;
        ++m_pages;
    } catch (const PoDoFo::PdfError &e) {
        m_error = QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()));
        qDebug() << "PDF page not written:" << file << m_error;
        return false;
    }
    return readable;
}

bool IPdfDocumentWriter::finish()
{
    if (!m_document)
        return false;
    size_t length = 0;
    if (!failed()) {
        try {
            m_document->pdf.Close();
            m_document->device.Flush();
            length = m_document->device.GetLength();
        } catch (const PoDoFo::PdfError &e) {
            m_error = QString::fromUtf8(PoDoFo::PdfError::ErrorMessage(e.GetError()));
            qDebug() << "PDF not finished:" << m_error;
        }
    }
    const QByteArray file = m_document->file;
    m_document.reset();
    // A full disk shows here only: the file is shorter than the document.
    struct stat written
    {
    };
    if (!failed() && (::stat(file.constData(), &written) != 0 || size_t(written.st_size) != length)) {
        m_fileError = QString::fromLocal8Bit(std::strerror(refusedWrite(file)));
        m_error = m_fileError;
        qDebug() << "PDF not written whole:" << m_error;
    }
    return !failed();
}

#include "ocr/sdk/programpages.h"

#include <QFile>

#include <cmath>

#include <tiffio.h>

#include "iimagefile.h"
#include "ipdfdocumentwriter.h"
#include "pagemetadata.h"
#include "picturescale.h"
#include "tiffread.h"

namespace {

// A resolution in dots per inch as the engine takes it; 0 for none, and
// for one beyond any scanner's.
int wholeDpi(double dpi)
{
    return std::isfinite(dpi) && dpi >= 1 && dpi <= 100000 ? int(std::lround(dpi)) : 0;
}

// The resolution of the page, across and down as it is shown; 0 where the
// file gives none. A TIFF's page from its own directory, any other picture
// as the program reads it for every road (a photo's turned with it).
void pageResolution(const QString &path, qint64 directoryAt, ocrengine::PagePixels *pixels)
{
    PageMetadata meta;
    if (directoryAt < 0) {
        meta = PageMetadata::ofResolution(path);
    } else {
        TIFF *tiff = tiffread::openPage(QFile::encodeName(path).constData(), uint64_t(directoryAt));
        if (!tiff)
            return;
        meta = PageMetadata::ofResolution(tiff);
        TIFFClose(tiff);
    }
    if (meta.hasResolution()) {
        pixels->xDotsPerInch = wholeDpi(meta.xDpi);
        pixels->yDotsPerInch = wholeDpi(meta.yDpi);
    }
}

// The bytes of the JPEG file at path where the page shown is their
// decoding as it stands (not turned by the photo's EXIF) and a PDF reader
// decodes them alike, with whether they are stored as RGB; empty for any
// other picture.
QByteArray jpegAsShown(const QString &path, const QSize &shown, bool *storedRgb)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.peek(3) != QByteArray("\xFF\xD8\xFF", 3) ||
        photoTurn(path) != QImageIOHandler::TransformationNone)
        return QByteArray();
    const QByteArray bytes = file.readAll();
    QSize size;
    int components = 0;
    return pdfEmbeddableJpeg(bytes, &size, &components, storedRgb) && size == shown ? bytes : QByteArray();
}

} // namespace

ProgramPages::ProgramPages(const PicturePages &pages) : m_pages(pages) {}

bool ProgramPages::ReadPage(int page, ocrengine::PagePixels *pixels)
{
    if (page < 0 || page >= m_pages.pages().size() || !pixels)
        return false;
    const QString path = m_pages.path(page);
    const qint64 directoryAt = m_pages.pages().at(page).directoryAt;
    QImage picture;
    PictureCheck check = checkPictureFile(path, &picture, QSize(), Qt::KeepAspectRatio, directoryAt);
    if (check.fault == PictureFault::None) {
        picture = laidOnWhite(picture);
        // A page of greys alone goes as grey, a byte a pixel: one of black
        // and white then keeps its one bit in the engine (and a PDF).
        if (picture.format() != QImage::Format_Grayscale8 && picture.isGrayscale())
            picture = convertedHere(picture, QImage::Format_Grayscale8);
        else if (picture.format() != QImage::Format_Grayscale8 && picture.format() != QImage::Format_RGB32 &&
                 picture.format() != QImage::Format_RGB888)
            picture = convertedHere(picture, QImage::Format_RGB32);
        if (picture.isNull()) {
            check.fault = PictureFault::TooLarge;
            check.noMemory = true;
        }
    }
    if (check.fault != PictureFault::None) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failures[page] = check;
        return false;
    }
    *pixels = ocrengine::PagePixels();
    pixels->width = picture.width();
    pixels->height = picture.height();
    pixels->bytesPerLine = int(picture.bytesPerLine());
    pixels->format = picture.format() == QImage::Format_Grayscale8 ? ocrengine::PixelsGrey8
                     : picture.format() == QImage::Format_RGB888   ? ocrengine::PixelsRgb24
                                                                   : ocrengine::PixelsRgb32;
    pixels->data = picture.constBits();
    pageResolution(path, directoryAt, pixels);
    bool storedRgb = false;
    const QByteArray jpeg = directoryAt < 0 ? jpegAsShown(path, picture.size(), &storedRgb) : QByteArray();
    if (!jpeg.isEmpty()) {
        pixels->jpeg = reinterpret_cast<const unsigned char *>(jpeg.constData());
        pixels->jpegSize = size_t(jpeg.size());
        pixels->jpegRgb = storedRgb;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_held[page] = Held{picture, jpeg};
    return true;
}

void ProgramPages::DonePage(int page)
{
    Held held;
    std::lock_guard<std::mutex> lock(m_lock);
    // Freed outside the lock.
    std::swap(held, m_held[page]);
    m_held.erase(page);
}

PictureCheck ProgramPages::failureOf(int page) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_failures.find(page);
    return found == m_failures.end() ? PictureCheck() : found->second;
}

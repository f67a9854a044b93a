#include "ocr/sdk/programpages.h"

#include <QFile>

#include <cmath>

#include <tiffio.h>

#include "iimagefile.h"
#include "picturescale.h"
#include "tiffread.h"

namespace {

// The resolution the page's directory gives, across and down as the page
// is shown; 0 where it gives none.
void tiffResolution(const QString &path, qint64 directoryAt, ocrengine::PagePixels *pixels)
{
    TIFF *tiff = directoryAt < 0
                     ? nullptr
                     : tiffread::openPage(QFile::encodeName(path).constData(), uint64_t(directoryAt));
    if (!tiff)
        return;
    uint16_t unit = RESUNIT_INCH, orientation = ORIENTATION_TOPLEFT;
    float across = 0, down = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
    const auto dpi = [&](float value) {
        // Beyond any scanner's: taken for none.
        const double inch = double(value) * perInch;
        return std::isfinite(inch) && inch >= 1 && inch <= 100000 ? int(std::lround(inch)) : 0;
    };
    if (unit != RESUNIT_NONE && TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &across) &&
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &down)) {
        pixels->xDotsPerInch = dpi(across);
        pixels->yDotsPerInch = dpi(down);
    }
    if (orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT)
        std::swap(pixels->xDotsPerInch, pixels->yDotsPerInch);
    TIFFClose(tiff);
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
        if (picture.format() != QImage::Format_Grayscale8 && picture.format() != QImage::Format_RGB32 &&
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
    tiffResolution(path, directoryAt, pixels);
    std::lock_guard<std::mutex> lock(m_lock);
    m_held[page] = picture;
    return true;
}

void ProgramPages::DonePage(int page)
{
    QImage picture;
    std::lock_guard<std::mutex> lock(m_lock);
    // Freed outside the lock.
    std::swap(picture, m_held[page]);
    m_held.erase(page);
}

PictureCheck ProgramPages::failureOf(int page) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_failures.find(page);
    return found == m_failures.end() ? PictureCheck() : found->second;
}

#ifndef PAGEMETADATA_H
#define PAGEMETADATA_H

// What a page file holds beside its pixels, which a page job keeps when it
// writes the page anew: its resolution, its colour profile, its EXIF and
// that it is black and white in one bit.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include <opencv2/core.hpp>

namespace Exiv2 {
class ExifData;
}

struct PageMetadata
{
    // Dots per inch across and down; 0 where the file gives none.
    double xDpi = 0;
    double yDpi = 0;
    // The ICC profile as stored; empty for none.
    QByteArray icc;
    // The EXIF to write again (null: none): without its thumbnail, the maker
    // notes and what describes the stored pixels (layout, strips,
    // resolution), the orientation upright where the program's readers turn
    // the page upright (JPEG, TIFF).
    std::shared_ptr<const Exiv2::ExifData> exif;
    // One bit a pixel (a 1-bit grey PNG, a 1-bit TIFF).
    bool bilevel = false;

    // What the page file at path holds; nothing for a file that holds none
    // or cannot be read.
    static PageMetadata of(const QString &path);

    bool hasResolution() const { return xDpi > 0 && yDpi > 0; }
    // The page turned by angle degrees clockwise: an odd number of quarters
    // swaps the two resolutions.
    void turned(double angle);
    // The profile where a picture of these channels takes it (grey for one,
    // RGB for three or four); empty otherwise.
    QByteArray iccFor(int channels) const;
    // The EXIF as a TIFF structure (as a JPEG's APP1 after "Exif\0\0" and a
    // PNG's eXIf chunk hold it), its pixel dimensions those of size; empty
    // for none, or where it cannot be encoded.
    std::vector<uchar> exifBlob(const cv::Size &size) const;
    // The EXIF added to a TIFF file's bytes; false, the bytes as they were,
    // where it cannot be.
    bool addExifToTiff(std::vector<uchar> &tiff, const cv::Size &size) const;
};

// Dots per inch of a resolution given in dots per metre: a whole number
// where it is one but for the metres' rounding.
double dpiOfDotsPerMetre(double dotsPerMetre);
// A PNG's bytes with a resolution (pHYs), a colour profile (iCCP) and an
// EXIF (eXIf) chunk after the header, each only where given; false, the
// bytes as they were, for no PNG.
bool addPngChunks(std::vector<uchar> &png, double xDpi, double yDpi, const QByteArray &icc,
                  const std::vector<uchar> &exif);
// A BMP's resolution written into its header; false for no BMP.
bool setBmpResolution(std::vector<uchar> &bmp, double xDpi, double yDpi);
// A one-channel picture of only 0 and 255 where image is black and white
// (grey, or colour of equal channels without alpha); empty otherwise.
cv::Mat blackAndWhiteMat(const cv::Mat &image);

#endif // PAGEMETADATA_H

#ifndef PAGEMETADATA_H
#define PAGEMETADATA_H

// What a page file holds beside its pixels, which a page job keeps when it
// writes the page anew: its resolution, its colour profile, its EXIF and
// that it is black and white in one bit.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

struct tiff;

// One field of an EXIF kept as it was stored: its directory, tag, TIFF type
// (1 to 12), count and value (little-endian).
struct ExifEntry
{
    enum Directory : uint8_t { Image, Photo, Gps, Interop };
    Directory directory = Image;
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    QByteArray value;
};

struct PageMetadata
{
    // What of a page's file cannot be kept, each said to the user.
    enum Omission {
        ExifTooLarge,       // the EXIF would not fit in a JPEG's segment
        ExifPartTooLarge,   // some of its fields would not
        ExifUnreadable,     // the EXIF cannot be read at all
        ProfileTooLarge,    // the profile is larger than the program keeps
        ProfileUnreadable,  // the profile is damaged or incomplete
        ExifPartUnreadable, // some of its fields or directories are damaged
        ExifBeyondKept,     // the EXIF is larger than the program keeps
        ExifPartBeyondKept, // some of its fields are past that
        ExifWideIntegers,   // fields of 8-byte integers (a BigTIFF's)
        XmpLeftOut,         // XMP, which the program does not keep
        IptcLeftOut         // IPTC, which it does not keep either
    };
    // Where an EXIF is written: a JPEG's segment holds at most 64 KB of it,
    // a PNG's chunk (and a TIFF) all the program keeps.
    enum ExifHolder { JpegSegment, PngChunk };

    // Dots per inch across and down; 0 where the file gives none.
    double xDpi = 0;
    double yDpi = 0;
    // The ICC profile as stored; empty for none.
    QByteArray icc;
    // The EXIF to write again (empty: none), from the page's own directory
    // and its EXIF, GPS and interoperability directories, each field as
    // stored: without the thumbnail, the maker notes, what describes the
    // stored pixels (layout, strips, resolution) and the old file's offsets,
    // the orientation upright where the program's readers turn the page
    // upright (JPEG, TIFF). Unique tags in each directory.
    std::vector<ExifEntry> exif;
    // One bit a pixel (a 1-bit grey PNG, a 1-bit TIFF).
    bool bilevel = false;
    // What the file held that is not kept, in the order found.
    std::vector<Omission> omitted;

    // What the page file at path holds; nothing for a file that holds none
    // or cannot be read. Read as exiftool reads it: a damaged field or
    // directory is left out and the rest kept. What is read is bounded by
    // what the program keeps (8 MB of EXIF fields, a profile as large as a
    // JPEG holds), whatever the file claims, and costs time in proportion
    // to the file; omitted says what is left out.
    static PageMetadata of(const QString &path);
    // Its resolution alone (what a conversion keeps).
    static PageMetadata ofResolution(const QString &path);
    // The resolution of tiff's current directory alone (a TIFF's page).
    static PageMetadata ofResolution(struct tiff *tiff);

    bool hasResolution() const { return xDpi > 0 && yDpi > 0; }
    // The page turned by angle degrees clockwise (or flipped) and written
    // as turned: an odd number of quarters swaps the two resolutions, and
    // the EXIF's orientation is upright.
    void turned(double angle);
    // The profile where a picture of these channels takes it (grey for one,
    // RGB for three or four); empty otherwise.
    QByteArray iccFor(int channels) const;
    // The EXIF as a TIFF structure (as a JPEG's APP1 after "Exif\0\0" and a
    // PNG's eXIf chunk hold it), every value as stored, its pixel dimensions
    // those of size; empty for none. In a JPEG's segment, the fields that
    // fit, in their order; what does not fit goes to left.
    std::vector<uchar> exifBlob(const cv::Size &size, ExifHolder holder,
                                std::vector<Omission> *left = nullptr) const;
    // The EXIF added to tiff, a TIFF of one page as libtiff writes it: the
    // page's fields and its EXIF and GPS directories, every value as stored,
    // its pixel dimensions those of size (the interoperability directory
    // belongs to a JPEG's rules and is not written into a TIFF). False, the
    // bytes as they were, where it cannot be.
    bool addTiffExif(std::vector<uchar> &tiff, const cv::Size &size) const;
    // Why each omission left something out, translated.
    static QString omissionText(Omission omission);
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
// A JPEG's density (JFIF's 16 bits) of a resolution: never 0, at most 65535.
int jfifDensity(double dpi);
// A one-channel picture of only 0 and 255 where image is black and white
// (grey, or colour of equal channels without alpha); empty otherwise.
cv::Mat blackAndWhiteMat(const cv::Mat &image);

#endif // PAGEMETADATA_H

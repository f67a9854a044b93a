// A picture file a user hands the program, through its one picture check
// and the decoders of its own (JPEG, PNG and BMP checks, the JPEG decoding
// and EXIF orientation, a TIFF's pages through tiffread): the check alone,
// a thumbnail, the page whole as the view and the page jobs decode it, a
// photo's turn and stored size, and each page of a TIFF apart. Files of
// other formats go to Qt's and OpenCV's readers alone and are left out.
// Whole decodes are made of pictures of up to 16 megapixels only: a claim
// up to the program's limit (200 megapixels) costs seconds an input, and
// is read all the same for the thumbnail, a block at a time.
#include "picturefault.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <opencv2/imgcodecs.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

QString g_path;

constexpr qint64 kWholeDecodes = 16 << 20;

// The formats whose reading is the program's own.
bool programReads(const uint8_t *data, size_t size)
{
    const auto opens = [&](const char *magic, size_t length) {
        return size >= length && std::memcmp(data, magic, length) == 0;
    };
    return opens("\xFF\xD8", 2) || opens("\x89PNG\r\n\x1A\n", 8) || opens("BM", 2) || opens("II*\0", 4) ||
           opens("MM\0*", 4) || opens("II+\0", 4) || opens("MM\0+", 4);
}

bool small(const PictureCheck &check)
{
    return check.fault == PictureFault::None &&
           qint64(check.size.width()) * check.size.height() <= kWholeDecodes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_path = QDir::tempPath() + QString("/fuzz_picturefile-%1").arg(::getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!programReads(data, size))
        return 0;
    QFile file(g_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    const PictureCheck check = checkPictureFile(g_path);
    QImage thumbnail;
    checkPictureFile(g_path, &thumbnail, QSize(48, 48));
    photoTurn(g_path);
    storedPictureSize(g_path);
    if (small(check)) {
        QImage whole;
        checkPictureFile(g_path, &whole);
        readPictureMat(g_path, cv::IMREAD_UNCHANGED);
        readPictureMat(g_path, cv::IMREAD_GRAYSCALE);
    }
    const TiffPages pages = tiffPages(g_path);
    for (int i = 0; i < pages.offsets.size() && i < 4; ++i) {
        QImage page;
        const PictureCheck pageCheck =
            checkPictureFile(g_path, &page, QSize(48, 48), Qt::KeepAspectRatio, pages.offsets.at(i));
        if (small(pageCheck))
            readPictureMat(g_path, cv::IMREAD_UNCHANGED, nullptr, pages.offsets.at(i));
    }
    return 0;
}

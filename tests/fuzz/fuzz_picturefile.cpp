// A picture file a user hands the program, through its one picture check
// and the decoders of its own (JPEG, PNG and BMP checks, the JPEG decoding
// and EXIF orientation, a TIFF's pages through tiffread): the check alone,
// a thumbnail, the page whole as the view and the page jobs decode it, a
// photo's turn and stored size, and each page of a TIFF apart. Files of
// other formats go to Qt's and OpenCV's readers alone and are left out.
// Thumbnails and whole decodes are made of pictures of up to 16 megapixels
// only: larger ones, up to the program's limit (200 megapixels), are only
// checked, their every pixel converted costing tens of seconds an input
// under the fuzzer's instrumentation.
// Every road judges a file as the check does: where it passes a picture,
// each decoding succeeds at the size the check gives; where it refuses
// one, each refuses it for the same reason. Anything else stops the run.
#include "picturefault.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <opencv2/imgcodecs.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

QString g_path;
bool g_bmp = false;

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

// A road that judged the picture otherwise than the check did, or decoded
// one the check passes at another size than wanted (what the road asked
// for, of the size the check gives): the program's rule broken.
void expectAsChecked(const char *road, const PictureCheck &check, const PictureCheck &read,
                     const QSize &decoded, const QSize &wanted)
{
    const bool agree = read.fault == check.fault && read.jpeg == check.jpeg &&
                       (check.fault != PictureFault::None || (read.size == check.size && decoded == wanted));
    if (agree)
        return;
    std::fprintf(stderr, "%s: fault %d (%dx%d, decoded %dx%d) where the check says %d (%dx%d, so %dx%d)\n",
                 road, int(read.fault), read.size.width(), read.size.height(), decoded.width(),
                 decoded.height(), int(check.fault), check.size.width(), check.size.height(), wanted.width(),
                 wanted.height());
    std::abort();
}

// A BMP's page as the page jobs decode it shows the picture the view
// shows, each pixel within 2 levels (of 255) as they show over black, and
// in alpha: the two decoders a BMP has never give two pictures.
void expectViewShown(const QImage &view, const cv::Mat &page)
{
    for (int y = 0; y < page.rows; ++y) {
        const uchar *row = page.ptr<uchar>(y);
        for (int x = 0; x < page.cols; ++x) {
            const uchar *at = row + x * page.channels();
            const QRgb shown = view.pixel(x, y);
            const int alpha = page.channels() == 4 ? at[3] : 255;
            const int pageColour[] = {at[page.channels() == 1 ? 0 : 2], at[page.channels() == 1 ? 0 : 1],
                                      at[0]};
            const int viewColour[] = {qRed(shown), qGreen(shown), qBlue(shown)};
            bool same = std::abs(alpha - qAlpha(shown)) <= 2;
            for (int i = 0; i < 3; ++i)
                same = same && std::abs(pageColour[i] * alpha - viewColour[i] * qAlpha(shown)) <= 2 * 255;
            if (same)
                continue;
            std::fprintf(stderr,
                         "the page jobs' decoding shows %d,%d,%d,%d at %d, %d where the view shows %08x\n",
                         pageColour[0], pageColour[1], pageColour[2], alpha, x, y, shown);
            std::abort();
        }
    }
}

QSize thumbnailOf(const PictureCheck &check, const QSize &box)
{
    return check.size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize matSize(const cv::Mat &mat)
{
    return QSize(mat.cols, mat.rows);
}

// Every road of the page at directoryAt (-1 the file's first), against its
// check.
void readEveryRoad(qint64 directoryAt)
{
    const PictureCheck check = checkPictureFile(g_path, nullptr, QSize(), Qt::KeepAspectRatio, directoryAt);
    if (qint64(check.size.width()) * check.size.height() > kWholeDecodes)
        return;
    const QSize box(48, 48);
    QImage thumbnail;
    const PictureCheck thumbnailCheck =
        checkPictureFile(g_path, &thumbnail, box, Qt::KeepAspectRatio, directoryAt);
    expectAsChecked("the thumbnail", check, thumbnailCheck, thumbnail.size(), thumbnailOf(check, box));
    if (check.fault != PictureFault::None)
        return;
    QImage whole;
    const PictureCheck wholeCheck =
        checkPictureFile(g_path, &whole, QSize(), Qt::KeepAspectRatio, directoryAt);
    expectAsChecked("the view", check, wholeCheck, whole.size(), check.size);
    for (const int flags : {int(cv::IMREAD_UNCHANGED), int(cv::IMREAD_GRAYSCALE)}) {
        PictureCheck matCheck;
        const cv::Mat mat = readPictureMat(g_path, flags, &matCheck, directoryAt);
        expectAsChecked("the page jobs' decoding", check, matCheck, matSize(mat), check.size);
        if (flags == cv::IMREAD_UNCHANGED && g_bmp)
            expectViewShown(whole, mat);
    }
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

    g_bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
    readEveryRoad(-1);
    photoTurn(g_path);
    storedPictureSize(g_path);
    const TiffPages pages = tiffPages(g_path);
    for (int i = 0; i < pages.offsets.size() && i < 4; ++i)
        readEveryRoad(pages.offsets.at(i));
    return 0;
}

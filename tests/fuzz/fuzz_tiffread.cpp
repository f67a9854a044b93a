// A TIFF a user hands the program, as tiffread reads it for the program and
// Pagefix's path exports alike: the walk of its pages from their headers,
// each page opened at its own directory and read (checked, as stored, in
// grey, in colour, at 8 bits and into a small picture; a JPEG strip libtiff
// notes something about judged again with libjpeg), and the first page as
// Pagefix reads it. Every reading opens the page afresh, as the program
// does. Pages of more than 16 megapixels, up to the program's limit (200
// megapixels), are only checked, every block decoded: made whole or small,
// their every pixel converted, they cost tens of seconds an input under
// the fuzzer's instrumentation. So are pages whose rows (or tiles) are
// larger than such a page's block of 8-bit RGBA (64 MB; thousands of
// samples a pixel): each reading clears one, some seconds under the
// sanitizers' allocator.
// A page libtiff's own reading (its conversion to RGBA) reads without a
// word is a page tiffread reads, as the same picture (asLibtiffReads),
// unless libtiff errs on a block of it its conversion leaves unread;
// anything else stops the run.
#include "picturelimit.h"
#include "tiffread.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string g_path;

constexpr long long kWholeDecodes = 16 << 20;

// Reads the page at offset once with flags into out (null: the check).
tiffread::Outcome readOnce(uint64_t offset, int flags, cv::Mat *out, cv::Size size = cv::Size(),
                           bool eightBits = false)
{
    TIFF *tiff = tiffread::openPage(g_path.c_str(), offset);
    if (!tiff)
        return tiffread::Outcome::Damaged;
    const tiffread::Outcome outcome = tiffread::readPage(tiff, flags, out, nullptr, size, eightBits);
    TIFFClose(tiff);
    return outcome;
}

// What libtiff said (an error or a warning) on the handle libtiffReads opened.
int g_said = 0;

int heard(TIFF *, void *, const char *, const char *, va_list)
{
    ++g_said;
    return 1;
}

// Whether libtiff's conversion reads the page otherwise than TIFF says, by
// its own choice or fault: a page without its colour model (none, or one
// libtiff could not read) taken for grey where its samples are not
// declared colours (tiffread: three samples or more are RGB); signed or
// complex samples taken as unsigned; white-is-zero grey in separate planes
// taken as black-is-zero (libtiff 4.5 reads such planes as RGB); and, in
// tiles that run past the page's right edge, rows of grey or a palette of
// more than a byte a pixel (16 bits, or more samples than one) each begun
// at the wrong place (libtiff 4.5 skips the rest of a tile's row by as
// many bytes as pixels).
bool libtiffMisreads(TIFF *tiff, uint32_t width)
{
    uint16_t format = SAMPLEFORMAT_UINT, bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t tileWidth = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool modelled = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool oneByte = bits <= 8 && samples == 1;
    const bool greyOrPalette = photometric == PHOTOMETRIC_MINISBLACK ||
                               photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_PALETTE;
    const bool skewed = TIFFIsTiled(tiff) && TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth) &&
                        tileWidth > 0 && width % tileWidth;
    const bool plain =
        format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID || format == SAMPLEFORMAT_IEEEFP;
    const bool whiteIsZeroPlanes =
        photometric == PHOTOMETRIC_MINISWHITE && planar == PLANARCONFIG_SEPARATE && samples > 1;
    return !modelled || !plain || whiteIsZeroPlanes || (skewed && greyOrPalette && !oneByte);
}

// The file at the page at offset, opened with the program's block limit and
// what libtiff says heard (g_said); null where it cannot be read so far.
TIFF *openHeard(uint64_t offset)
{
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(pagefix::kMaxBlockBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, heard, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, heard, nullptr);
    TIFF *tiff = TIFFOpenExt(g_path.c_str(), "rh", options);
    TIFFOpenOptionsFree(options);
    if (tiff && !TIFFSetSubDirectory(tiff, offset)) {
        TIFFClose(tiff);
        return nullptr;
    }
    return tiff;
}

// The page at offset as libtiff's own conversion reads it (8-bit RGBA,
// colours multiplied by an alpha it takes), rows as stored (its
// orientation not applied), where it reads it without a word: no error, no
// warning once the page's directory is read, and not a page it misreads.
// Empty otherwise. It may allocate at once no more than the program lets a
// decoder hold for a block: more is an error of its own. Deflate blocks are
// inflated as subcodec says (a page of another coding refuses the tag,
// before anything said counts); deflate: whether the page is one.
cv::Mat libtiffReads(uint64_t offset, uint16_t *orientation, int subcodec, bool *deflate)
{
    TIFF *tiff = openHeard(offset);
    if (!tiff)
        return cv::Mat();
    cv::Mat raster;
    uint32_t width = 0, height = 0;
    char message[1024] = {};
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) &&
        width > 0 && height > 0 && (long long)width * height <= kWholeDecodes &&
        !libtiffMisreads(tiff, width)) {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, orientation);
        uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
        *deflate = compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
        TIFFSetField(tiff, TIFFTAG_DEFLATE_SUBCODEC, subcodec);
        g_said = 0;
        raster.create(int(height), int(width), CV_8UC4);
        if (!TIFFRGBAImageOK(tiff, message) ||
            !TIFFReadRGBAImageOriented(tiff, width, height, raster.ptr<uint32_t>(), *orientation, 1) ||
            g_said > 0)
            raster.release();
    }
    TIFFClose(tiff);
    return raster;
}

// Whether libtiff errs on a block of the page at offset, each read whole
// (a deflate one inflated as zlib and as libdeflate do; a page of another
// coding, refusing the choice, read once): the data libtiff calls damaged
// itself, though its conversion may not read it (a plane of a sample no
// colour nor alpha, which tiffread reads as every plane).
bool libtiffErrsOnABlock(uint64_t offset)
{
    bool errs = false;
    for (const int subcodec : {DEFLATE_SUBCODEC_ZLIB, DEFLATE_SUBCODEC_LIBDEFLATE}) {
        TIFF *tiff = openHeard(offset);
        if (!tiff)
            return true;
        const bool deflate = TIFFSetField(tiff, TIFFTAG_DEFLATE_SUBCODEC, subcodec);
        const bool tiled = TIFFIsTiled(tiff);
        const tmsize_t size = tiled ? TIFFTileSize(tiff) : TIFFStripSize(tiff);
        std::vector<uint8_t> block(size_t(std::max<tmsize_t>(size, 1)));
        g_said = 0;
        const uint32_t blocks = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
        for (uint32_t i = 0; i < blocks && !errs; ++i)
            errs = (tiled ? TIFFReadEncodedTile(tiff, i, block.data(), size)
                          : TIFFReadEncodedStrip(tiff, i, block.data(), size)) < 0 ||
                   g_said > 0;
        TIFFClose(tiff);
        if (errs || !deflate)
            break;
    }
    return errs;
}

// The picture stored in rows as stored, turned upright as its orientation
// says (TIFF's, as EXIF's: mirrored, turned, or both).
cv::Mat upright(const cv::Mat &stored, uint16_t orientation)
{
    cv::Mat m;
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        cv::flip(stored, m, 1);
        break;
    case ORIENTATION_BOTRIGHT:
        cv::rotate(stored, m, cv::ROTATE_180);
        break;
    case ORIENTATION_BOTLEFT:
        cv::flip(stored, m, 0);
        break;
    case ORIENTATION_LEFTTOP:
        cv::transpose(stored, m);
        break;
    case ORIENTATION_RIGHTTOP:
        cv::rotate(stored, m, cv::ROTATE_90_CLOCKWISE);
        break;
    case ORIENTATION_RIGHTBOT:
        cv::rotate(stored, m, cv::ROTATE_90_CLOCKWISE);
        cv::flip(m, m, 0);
        break;
    case ORIENTATION_LEFTBOT:
        cv::rotate(stored, m, cv::ROTATE_90_COUNTERCLOCKWISE);
        break;
    default:
        m = stored;
        break;
    }
    return m;
}

[[noreturn]] void differs(const char *what, int x, int y, int ours, int libtiffs)
{
    std::fprintf(stderr, "tiffread reads the page otherwise than libtiff: %s at %d,%d is %d, libtiff's %d\n",
                 what, x, y, ours, libtiffs);
    std::abort();
}

// Where libtiff reads the page at offset without a word, tiffread reads it
// too (unless the program's limits refuse it, or it calls damaged a block
// libtiff errs on) as the same picture: the same size upright, and every
// pixel that both hold opaque the same colour, a level apart at most (the
// two bring 16 bits, palettes and inks to 8 each rounding its own way).
// Alpha is not compared: libtiff takes an extra sample of no declared kind
// for alpha, and keeps none of 16-bit grey or a palette.
// ours: how tiffread read it (as stored, at 8 bits: eightBits).
void asLibtiffReads(uint64_t offset, tiffread::Outcome outcome, cv::Mat ours)
{
    if (outcome == tiffread::Outcome::TooLarge)
        return;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    bool deflate = false;
    const cv::Mat stored = libtiffReads(offset, &orientation, DEFLATE_SUBCODEC_ZLIB, &deflate);
    if (stored.empty())
        return;
    // libtiff reads a deflate page two ways where its stream holds more than
    // a block: zlib (a block read row by row) fills the block, libdeflate
    // (a block read whole, its default) leaves it unfilled without a word.
    // tiffread reads it as libtiff does, one way or the other by its layout.
    if (deflate) {
        const cv::Mat whole = libtiffReads(offset, &orientation, DEFLATE_SUBCODEC_LIBDEFLATE, &deflate);
        if (whole.empty() || std::memcmp(whole.data, stored.data, stored.total() * stored.elemSize()) != 0)
            return;
    }
    if (outcome == tiffread::Outcome::Damaged && libtiffErrsOnABlock(offset))
        return;
    if (outcome != tiffread::Outcome::Read)
        differs("the reading's outcome", 0, 0, int(outcome), int(tiffread::Outcome::Read));
    const cv::Mat theirs = upright(stored, orientation);
    if (ours.cols != theirs.cols || ours.rows != theirs.rows)
        differs("the width (height)", ours.rows, theirs.rows, ours.cols, theirs.cols);
    if (ours.depth() == CV_16U)
        ours.convertTo(ours, CV_8U, 1.0 / 257);
    const int channels = ours.channels();
    for (int y = 0; y < ours.rows; ++y) {
        const uint8_t *p = ours.ptr<uint8_t>(y);
        const uint32_t *q = theirs.ptr<uint32_t>(y);
        for (int x = 0; x < ours.cols; ++x, p += channels) {
            if (TIFFGetA(q[x]) != 255 || (channels == 4 && p[3] != 255))
                continue;
            const int libtiffs[3] = {int(TIFFGetB(q[x])), int(TIFFGetG(q[x])), int(TIFFGetR(q[x]))};
            for (int c = 0; c < 3; ++c) {
                const int mine = p[channels == 1 ? 0 : c];
                if (std::abs(mine - libtiffs[c]) > 1)
                    differs(c == 0 ? "blue" : c == 1 ? "green" : "red", x, y, mine, libtiffs[c]);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *folder = std::getenv("TMPDIR");
    g_path =
        std::string(folder && *folder ? folder : "/tmp") + "/fuzz_tiffread-" + std::to_string(::getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8 || (std::memcmp(data, "II", 2) != 0 && std::memcmp(data, "MM", 2) != 0))
        return 0;
    std::FILE *file = std::fopen(g_path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();

    const tiffread::Pages pages = tiffread::pagesOf(g_path.c_str(), 4);
    for (size_t i = 0; i < pages.offsets.size(); ++i) {
        const uint64_t offset = pages.offsets[i];
        TIFF *tiff = tiffread::openPage(g_path.c_str(), offset);
        if (!tiff)
            continue;
        tiffread::layoutOf(tiff);
        const cv::Size block = tiffread::blockOf(tiff);
        // What a reading holds of the block at once: a tile, or a row.
        const long long held = TIFFIsTiled(tiff) ? TIFFTileSize(tiff) : TIFFScanlineSize(tiff);
        TIFFClose(tiff);
        readOnce(offset, cv::IMREAD_UNCHANGED, nullptr);
        const cv::Size stored = pages.sizes[i];
        if ((long long)stored.width * stored.height > kWholeDecodes ||
            (long long)block.width * block.height > kWholeDecodes || held > kWholeDecodes * 4)
            continue;
        cv::Mat page;
        readOnce(offset, cv::IMREAD_UNCHANGED, &page, cv::Size(40, 30), true);
        readOnce(offset, cv::IMREAD_GRAYSCALE, &page, cv::Size(30, 40));
        readOnce(offset, cv::IMREAD_UNCHANGED, &page);
        const tiffread::Outcome outcome = readOnce(offset, cv::IMREAD_UNCHANGED, &page, cv::Size(), true);
        asLibtiffReads(offset, outcome, page);
        readOnce(offset, cv::IMREAD_GRAYSCALE, &page);
        readOnce(offset, cv::IMREAD_COLOR, &page);
        readOnce(offset, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR, &page);
        if (i == 0)
            tiffread::read(g_path.c_str(), cv::IMREAD_COLOR);
    }
    return 0;
}

#include "tiffread.h"

#include "picturelimit.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <tiffio.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h: the codes of its messages.
#include <jerror.h>

namespace tiffread {

namespace {

// What libtiff notes while it decodes data it decodes whole: no pixel is
// lost or made up, so these are not damage. Matched by the routine that
// says it and its format, as libtiff 4.5 words them.
struct Note
{
    const char* module;
    const char* format;
};

const Note kNotes[] = {
    // Said at the first decode of every old-style JPEG, decoded all the same.
    {"OJPEGSetupDecode",
     "Deprecated and troublesome old-style JPEG compression mode, please convert to new-style "
     "JPEG compression and notify vendor of writing software"},
    // An old-style JPEG's subsampling tag ignored, before a pixel is
    // decoded. libtiff's other subsampling notes concern YCbCr pages only,
    // and come at the first question for the page's subsampling, which
    // the colour conversion asks before any block here is decoded and
    // counted (or they are followed by libtiff's own failure to decode):
    // none of them reaches this table.
    {"OJPEGSubsamplingCorrect",
     "Subsampling tag not appropriate for this Photometric and/or SamplesPerPixel"},
    // Old bit-reversed LZW codes, which libtiff decodes with a decoder of
    // their own.
    {"LZWPreDecode", "Old-style LZW codes, convert file"},
    // A last strip coded as high as the others: the page's rows of it are
    // decoded, the rows past the page are not.
    {"JPEGPreDecode",
     "JPEG strip size exceeds expected dimensions, expected %" PRIu32 "x%" PRIu32 ", got %ux%u"},
    // Progressive strips, which libjpeg decodes whole.
    {"JPEGPreDecode",
     "The JPEG strip/tile is encoded with progressive mode, which is normally not legal for "
     "JPEG-in-TIFF.\nlibtiff should be able to decode it, but it might cause compatibility issues "
     "with other readers"},
};

// Whether text is what printf made of format: its conversions (%u, %d,
// %02x and the like) numbers.
bool madeOf(const char* text, const char* format)
{
    while (*format) {
        if (*format != '%') {
            if (*text++ != *format++)
                return false;
            continue;
        }
        while (*++format && std::strchr("0123456789.-", *format)) {
        }
        if (!*format)
            return false;
        const bool hex = *format == 'x' || *format == 'X';
        ++format;
        if (*text == '-')
            ++text;
        const char* digits = text;
        while (std::isdigit(static_cast<unsigned char>(*text)) ||
               (hex && std::isxdigit(static_cast<unsigned char>(*text))))
            ++text;
        if (text == digits)
            return false;
    }
    return *text == '\0';
}

// libjpeg's warnings as libtiff's JPEG decoding relays them ("JPEGLib"),
// where the rule for a JPEG file makes them notes or damage by where they
// fall: before the first scan a note (an unknown JFIF revision, stray
// bytes before a marker), within the scans damage. An unknown Adobe
// transform is not among them: libjpeg notes it once the first scan has
// begun. Old-style JPEG's relays ("LibJpeg") are all damage: libtiff hands
// libjpeg a header of its own making there, without the file's markers.
bool headerNoteOfJpeg(const char* text)
{
    jpeg_error_mgr manager;
    jpeg_std_error(&manager);
    return madeOf(text, manager.jpeg_message_table[JWRN_JFIF_MAJOR]) ||
           madeOf(text, manager.jpeg_message_table[JWRN_EXTRANEOUS_DATA]);
}

// What libtiff reported while a page's blocks were decoded on this thread
// (Reports); null elsewhere.
struct Heard
{
    int patched = 0;
    // Strips or tiles (of which handle) whose JPEG data libjpeg noted
    // something about, to be judged again (patchedJpeg).
    std::vector<std::pair<TIFF*, uint32_t>> toJudge;
};

thread_local Heard* t_heard = nullptr;

int quietError(TIFF*, void*, const char*, const char*, va_list)
{
    if (t_heard)
        ++t_heard->patched;
    return 1;
}

int quietWarning(TIFF* tiff, void*, const char* module, const char* format, va_list args)
{
    if (!t_heard)
        return 1;
    for (const Note& note : kNotes) {
        if (module && std::strcmp(module, note.module) == 0 && std::strcmp(format, note.format) == 0)
            return 1;
    }
    if (module && std::strcmp(module, "JPEGLib") == 0 && std::strcmp(format, "%s") == 0) {
        va_list copy;
        va_copy(copy, args);
        const char* text = va_arg(copy, const char*);
        va_end(copy);
        if (text && headerNoteOfJpeg(text)) {
            // libjpeg tells only its first warning about a strip: what it
            // patches in this strip's scan after this goes untold.
            const bool tiled = TIFFIsTiled(tiff);
            const uint32_t strile = tiled ? TIFFCurrentTile(tiff) : TIFFCurrentStrip(tiff);
            const auto entry = std::make_pair(tiff, strile);
            // Else it is about the JPEGTables, read before any strip and
            // holding no scan.
            if (strile < (tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff)) &&
                (t_heard->toJudge.empty() || t_heard->toJudge.back() != entry))
                t_heard->toJudge.push_back(entry);
            return 1;
        }
    }
    ++t_heard->patched;
    return 1;
}

struct JpegJudge
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool patched = false;
};

// A JPEG stream (after its tables, where it has them apart) judged by the
// rule for a JPEG file: patched where libjpeg warns once its first scan
// has begun (but of stray bytes before a marker, which it passes over), or
// fails. Its first rows of rows are decoded, as libtiff decodes the page's
// rows of a strip.
bool patchedJpegStream(const unsigned char* tables, unsigned long tablesBytes, const unsigned char* data,
                       unsigned long bytes, JDIMENSION rows)
{
    jpeg_decompress_struct info;
    JpegJudge judge;
    info.err = jpeg_std_error(&judge.manager);
    judge.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegJudge*>(common->err)->jump, 1);
    };
    judge.manager.emit_message = [](j_common_ptr common, int level) {
        if (level < 0 && common->err->msg_code != JWRN_EXTRANEOUS_DATA &&
            reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > 0)
            reinterpret_cast<JpegJudge*>(common->err)->patched = true;
    };
    jpeg_create_decompress(&info);
    if (setjmp(judge.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    if (tables) {
        jpeg_mem_src(&info, tables, tablesBytes);
        jpeg_read_header(&info, FALSE);
    }
    jpeg_mem_src(&info, data, bytes);
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    // The colour blocks are read all the same.
    if (info.jpeg_color_space == JCS_YCbCr)
        info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * JDIMENSION(info.output_components), 1);
    while (info.output_scanline < std::min(info.output_height, rows))
        jpeg_read_scanlines(&info, row, 1);
    if (info.output_scanline == info.output_height)
        jpeg_finish_decompress(&info);
    const bool patched = judge.patched;
    jpeg_destroy_decompress(&info);
    return patched;
}

// The JPEG data of tiff's strip or tile strile judged by the rule for a
// JPEG file (patchedJpegStream), its rows on the page decoded.
bool patchedJpeg(TIFF* tiff, uint32_t strile)
{
    const bool tiled = TIFFIsTiled(tiff);
    // Within the file: libtiff has read it so far to decode it.
    const uint64_t offset = TIFFGetStrileOffset(tiff, strile), bytes = TIFFGetStrileByteCount(tiff, strile);
    const uint64_t fileBytes = TIFFGetSizeProc(tiff)(TIFFClientdata(tiff));
    if (bytes == 0 || offset > fileBytes || bytes > fileBytes - offset ||
        bytes > std::min<uint64_t>(std::numeric_limits<tmsize_t>::max(), ULONG_MAX))
        return true;
    std::vector<unsigned char> data(static_cast<size_t>(bytes));
    const tmsize_t read = tiled ? TIFFReadRawTile(tiff, strile, data.data(), tmsize_t(bytes))
                                : TIFFReadRawStrip(tiff, strile, data.data(), tmsize_t(bytes));
    if (read != tmsize_t(bytes))
        return true;
    uint32_t height = 0, rows = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (tiled) {
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    } else {
        rows = height;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
        rows = std::max<uint32_t>(1, std::min(rows, height));
        // A plane's strips run down the page, the next plane's after them.
        const uint32_t perPlane = std::max<uint32_t>(1, height / rows + (height % rows != 0));
        const uint32_t top = strile % perPlane * rows;
        rows = height > top ? std::min(rows, height - top) : 0;
    }
    uint32_t tablesBytes = 0;
    void* tables = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_JPEGTABLES, &tablesBytes, &tables) || tablesBytes == 0)
        tables = nullptr;
    return patchedJpegStream(static_cast<const unsigned char*>(tables), tablesBytes, data.data(),
                             static_cast<unsigned long>(data.size()), rows);
}

// What libtiff reports while it decodes a page's blocks is a block it
// patched up (a JPEG strip cut short, a fax line of the wrong length or a
// bad code word, PackBits running past its strip), though the read says
// it was done: the page is damaged, as a JPEG so patched is. Only the
// decoding counts, and not its notes (kNotes, headerNoteOfJpeg): the notes
// made reading a directory (an unknown tag, say) cost no pixel either.
class Reports
{
public:
    Reports() : m_before(t_heard) { t_heard = &m_heard; }
    ~Reports() { t_heard = m_before; }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    // Whether anything decoded since the last call was patched.
    bool damaged()
    {
        std::vector<std::pair<TIFF*, uint32_t>> toJudge;
        toJudge.swap(m_heard.toJudge);
        for (const auto& [tiff, strile] : toJudge) {
            if (m_heard.patched == 0 && patchedJpeg(tiff, strile))
                ++m_heard.patched;
        }
        return m_heard.patched > 0;
    }

private:
    Heard m_heard;
    Heard* m_before;
};

// A strip of at most this many bytes is decoded whole, a larger one a row
// at a time.
constexpr tmsize_t kLargeStrip = 16 << 20;

struct Fields
{
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 1, format = SAMPLEFORMAT_UINT, photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE, orientation = ORIENTATION_TOPLEFT;
    uint16_t inkSet = INKSET_CMYK;
};

Fields fieldsOf(TIFF* tiff)
{
    Fields f;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &f.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &f.format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &f.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &f.compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &f.orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_INKSET, &f.inkSet);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &f.photometric))
        f.photometric = f.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    return f;
}

bool greyModel(const Fields& f)
{
    return f.photometric == PHOTOMETRIC_MINISBLACK || f.photometric == PHOTOMETRIC_MINISWHITE;
}

// JPEG's YCbCr comes out of libtiff as RGB once asked to.
bool jpegColour(const Fields& f)
{
    return f.photometric == PHOTOMETRIC_YCBCR && f.compression == COMPRESSION_JPEG && f.bits == 8 &&
           f.samples == 3;
}

// Inks whose samples of a pixel lie together; separate planes of them go
// through libtiff's own conversion.
bool cmykModel(const Fields& f)
{
    return f.photometric == PHOTOMETRIC_SEPARATED && f.inkSet == INKSET_CMYK &&
           f.planar != PLANARCONFIG_SEPARATE;
}

// Read sample by sample here: grey, RGB, palettes and CMYK; every other
// colour model goes through libtiff's own conversion to 8-bit RGBA.
bool bySample(const Fields& f)
{
    return greyModel(f) || f.photometric == PHOTOMETRIC_RGB || f.photometric == PHOTOMETRIC_PALETTE ||
           jpegColour(f) || cmykModel(f);
}

// Samples of a pixel's colour: the rest are extra ones.
int coloursOf(const Fields& f)
{
    if (greyModel(f) || f.photometric == PHOTOMETRIC_PALETTE)
        return 1;
    return cmykModel(f) ? 4 : 3;
}

bool sampleKindRead(const Fields& f)
{
    switch (f.format) {
    case SAMPLEFORMAT_UINT:
    case SAMPLEFORMAT_VOID:
        return f.bits >= 1 && f.bits <= 32;
    case SAMPLEFORMAT_INT:
        return f.bits >= 2 && f.bits <= 32;
    case SAMPLEFORMAT_IEEEFP:
        return f.bits == 32 || f.bits == 64;
    default:
        return false;
    }
}

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Where a sample's value goes, and how it is scaled.
struct Source
{
    Fields f;
    int colours = 1;
    int alpha = -1;             // the sample of the alpha, -1 none
    bool premultiplied = false; // its colours stored multiplied by it
    bool palette = false;
    bool cmyk = false;
    bool grey = false;
    uint16_t* map[3] = {};
    double low = 0, high = 1; // floating-point range
    // Integer samples of up to 16 bits (a palette's alpha too, not its
    // index): each value as sampleAt gives it.
    std::vector<uint16_t> table;
    // A palette of up to 8 bits: each index's colour as 8-bit B, G, R.
    std::vector<uint8_t> paletteBgr;
};

// The stored value of integer sample i of a row: samples of 8 bits and
// more in the machine's byte order (libtiff swaps them, 24-bit ones too),
// narrower ones packed MSB first.
uint64_t rawAt(unsigned bits, const uint8_t* row, size_t i)
{
    switch (bits) {
    case 8:
        return row[i];
    case 16: {
        uint16_t v;
        std::memcpy(&v, row + i * 2, 2);
        return v;
    }
    case 24: {
        const uint8_t* p = row + i * 3;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
#else
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
#endif
    }
    case 32: {
        uint32_t v;
        std::memcpy(&v, row + i * 4, 4);
        return v;
    }
    default: {
        const uint64_t first = uint64_t(i) * bits;
        const unsigned shift = unsigned(first & 7);
        const unsigned bytes = (shift + bits + 7) / 8;
        uint64_t raw = 0;
        for (unsigned k = 0; k < bytes; ++k)
            raw = raw << 8 | row[first / 8 + k];
        return raw >> (bytes * 8 - shift - bits) & ((uint64_t(1) << bits) - 1);
    }
    }
}

// Sample i of a row, scaled to 0..65535.
uint32_t sampleAt(const Source& s, const uint8_t* row, size_t i)
{
    const unsigned bits = s.f.bits;
    if (!s.table.empty())
        return s.table[size_t(rawAt(bits, row, i))];
    if (s.f.format == SAMPLEFORMAT_IEEEFP) {
        double v = 0;
        if (bits == 32) {
            float x;
            std::memcpy(&x, row + i * 4, 4);
            v = x;
        } else {
            std::memcpy(&v, row + i * 8, 8);
        }
        const double scaled = (v - s.low) / (s.high - s.low);
        if (!(scaled > 0)) // also NaN
            return 0;
        return scaled >= 1 ? 65535u : uint32_t(scaled * 65535 + 0.5);
    }
    const uint64_t raw = rawAt(bits, row, i);
    if (s.f.format == SAMPLEFORMAT_INT) {
        // Negative values are below black.
        if (raw >> (bits - 1))
            return 0;
        return uint32_t(raw * 65535 / ((uint64_t(1) << (bits - 1)) - 1));
    }
    return uint32_t(raw * 65535 / ((uint64_t(1) << bits) - 1));
}

template <typename T>
T scaledTo(uint32_t value)
{
    return sizeof(T) == 1 ? T((value * 255 + 32767) / 65535) : T(value);
}

// The values of one sample of n pixels (pixel x's at first + x * stride),
// as sampleAt gives them: the common kinds without a test a sample.
void sampleRun(const Source& s, const uint8_t* row, size_t n, size_t stride, size_t first, uint32_t* v)
{
    const Fields& f = s.f;
    const bool plain = f.format == SAMPLEFORMAT_UINT || f.format == SAMPLEFORMAT_VOID;
    if (plain && f.bits == 8) {
        for (size_t x = 0; x < n; ++x)
            v[x] = row[first + x * stride] * 257u;
    } else if (plain && f.bits == 16) {
        for (size_t x = 0; x < n; ++x) {
            uint16_t w;
            std::memcpy(&w, row + (first + x * stride) * 2, 2);
            v[x] = w;
        }
    } else if (f.format == SAMPLEFORMAT_IEEEFP && f.bits == 32) {
        const double scale = 65535 / (s.high - s.low);
        for (size_t x = 0; x < n; ++x) {
            float d;
            std::memcpy(&d, row + (first + x * stride) * 4, 4);
            const double t = (double(d) - s.low) * scale;
            v[x] = !(t > 0) ? 0 : t >= 65535 ? 65535u : uint32_t(t + 0.5);
        }
    } else {
        for (size_t x = 0; x < n; ++x)
            v[x] = sampleAt(s, row, first + x * stride);
    }
}

// A stored sample (8 or 16 bits) as T holds it: as it is, or 16 bits
// brought to 8 (scaledTo).
template <typename T, typename In>
T narrowed(In v)
{
    return sizeof(T) < sizeof(In) ? scaledTo<T>(v) : T(v);
}

// n pixels of the common layouts as they are stored: unsigned grey or RGB
// of In (8 or 16 bits), their samples together (stride of them a pixel),
// Colours of them into Channels (B, G, R, A; grey: one, or B, G, R alike),
// the alpha from sample alpha.
template <typename In, typename T, int Colours, int Channels>
void copyRun(const uint8_t* row, size_t n, size_t stride, int alpha, T* out)
{
    constexpr int greys = Channels < 3 ? Channels : 3;
    for (size_t x = 0; x < n; ++x, out += Channels) {
        const uint8_t* p = row + x * stride * sizeof(In);
        In v[Colours];
        std::memcpy(v, p, sizeof v);
        if constexpr (Colours == 1) {
            for (int c = 0; c < greys; ++c)
                out[c] = narrowed<T>(v[0]);
        } else {
            out[0] = narrowed<T>(v[2]);
            out[1] = narrowed<T>(v[1]);
            out[2] = narrowed<T>(v[0]);
        }
        if constexpr (Channels == 4) {
            In a;
            std::memcpy(&a, p + size_t(alpha) * sizeof(In), sizeof a);
            out[3] = narrowed<T>(a);
        }
    }
}

// The same for the pixels' layout; false where it is none of them.
template <typename In, typename T>
bool copyRunOf(const Source& s, const uint8_t* row, size_t n, T* out, int channels)
{
    const size_t stride = s.f.samples;
    if (s.grey && channels == 1)
        copyRun<In, T, 1, 1>(row, n, stride, s.alpha, out);
    else if (s.grey && channels == 3)
        copyRun<In, T, 1, 3>(row, n, stride, s.alpha, out);
    else if (s.grey && channels == 4)
        copyRun<In, T, 1, 4>(row, n, stride, s.alpha, out);
    else if (!s.grey && channels == 3)
        copyRun<In, T, 3, 3>(row, n, stride, s.alpha, out);
    else if (!s.grey && channels == 4)
        copyRun<In, T, 3, 4>(row, n, stride, s.alpha, out);
    else
        return false;
    return true;
}

// n pixels of a palette of up to 8 bits, its index first among a pixel's
// stride samples (no alpha), through its colours as 8-bit B, G, R.
template <unsigned Bits>
void paletteRun(const Source& s, const uint8_t* row, size_t n, size_t stride, uint8_t* out)
{
    const uint8_t* colours = s.paletteBgr.data();
    for (size_t x = 0; x < n; ++x, out += 3) {
        const uint8_t* bgr = colours + 3 * size_t(rawAt(Bits ? Bits : s.f.bits, row, x * stride));
        out[0] = bgr[0];
        out[1] = bgr[1];
        out[2] = bgr[2];
    }
}

// n pixels of a row, their samples together (plane -1) or one plane's
// sample, into out: channels B, G, R, A (grey: one, or B, G, R alike).
template <typename T>
void convertRun(const Source& s, const uint8_t* row, size_t n, int plane, T* out, int channels)
{
    const Fields& f = s.f;
    const bool contig = plane < 0;
    const size_t stride = contig ? f.samples : 1;
    // The common layouts as they are stored.
    if (contig && f.format == SAMPLEFORMAT_UINT && !s.palette && !s.cmyk &&
        f.photometric != PHOTOMETRIC_MINISWHITE) {
        if (f.bits == 8 && copyRunOf<uint8_t>(s, row, n, out, channels))
            return;
        if (f.bits == 16 && copyRunOf<uint16_t>(s, row, n, out, channels))
            return;
    }
    // A palette of its index alone, as its colours are shown.
    if (contig && sizeof(T) == 1 && channels == 3 && !s.paletteBgr.empty()) {
        if (f.bits == 8)
            paletteRun<8>(s, row, n, stride, reinterpret_cast<uint8_t*>(out));
        else
            paletteRun<0>(s, row, n, stride, reinterpret_cast<uint8_t*>(out));
        return;
    }
    // Sample by sample, a stretch of pixels at a time.
    constexpr size_t kStretch = 1024;
    uint32_t v[5][kStretch]; // the colours' samples, then the alpha's
    const int alphaSlot = 4;
    for (size_t x0 = 0; x0 < n; x0 += kStretch, out += kStretch * size_t(channels)) {
        const size_t m = std::min(kStretch, n - x0);
        bool colours = false, alpha = false;
        for (int sample = contig ? 0 : plane; sample < (contig ? f.samples : plane + 1); ++sample) {
            const size_t first = contig ? x0 * stride + size_t(sample) : x0;
            if (sample == s.alpha) {
                sampleRun(s, row, m, stride, first, v[alphaSlot]);
                alpha = true;
            } else if (sample < s.colours && s.palette) {
                // Only the colour index goes through the colour map, as stored.
                for (size_t x = 0; x < m; ++x)
                    v[0][x] = uint32_t(rawAt(f.bits, row, first + x * stride));
                colours = true;
            } else if (sample < s.colours) {
                sampleRun(s, row, m, stride, first, v[contig ? sample : 0]);
                colours = true;
            }
        }
        const size_t step = size_t(channels);
        if (alpha && channels == 4) {
            for (size_t x = 0; x < m; ++x)
                out[x * step + 3] = scaledTo<T>(v[alphaSlot][x]);
        }
        if (!colours) {
            continue;
        } else if (s.cmyk) {
            // As libtiff converts inks: each colour what its ink and black
            // leave of white.
            for (size_t x = 0; x < m; ++x) {
                const uint64_t k = 65535 - v[3][x];
                for (int c = 0; c < 3; ++c)
                    out[x * step + size_t(2 - c)] = scaledTo<T>(uint32_t((65535 - v[c][x]) * k / 65535));
            }
        } else if (s.palette) {
            for (size_t x = 0; x < m; ++x) {
                const uint32_t index = std::min<uint32_t>(v[0][x], (1u << f.bits) - 1);
                for (int c = 0; c < 3; ++c)
                    out[x * step + size_t(2 - c)] = scaledTo<T>(s.map[c][index]);
            }
        } else if (s.grey) {
            const uint32_t flip = f.photometric == PHOTOMETRIC_MINISWHITE ? 65535 : 0;
            const int greys = std::min(channels, 3);
            for (size_t x = 0; x < m; ++x) {
                const T g = scaledTo<T>(flip ? flip - v[0][x] : v[0][x]);
                for (int c = 0; c < greys; ++c)
                    out[x * step + size_t(c)] = g;
            }
        } else if (contig) {
            for (size_t x = 0; x < m; ++x)
                for (int c = 0; c < 3; ++c)
                    out[x * step + size_t(2 - c)] = scaledTo<T>(v[c][x]);
        } else {
            for (size_t x = 0; x < m; ++x)
                out[x * step + size_t(2 - plane)] = scaledTo<T>(v[0][x]);
        }
    }
}

// A page scaled down as its rows come: each pixel of the small picture the
// mean of the page's pixels whose positions fall in it. A picture with
// alpha comes out premultiplied, its colours weighed by their alpha (a
// transparent pixel's colour counts for nothing); colours stored
// premultiplied are taken as they are. The sums are of the values as they
// come (a weighed colour's: times its alpha), brought to one scale at the
// end; the pixels of a run that fall in one column are summed apart first.
class Reducer
{
public:
    Reducer(int width, int height, cv::Size size, int channels, int depth, bool weigh)
        : m_size(size), m_channels(channels), m_full(depth == CV_16U ? 65535 : 255), m_weigh(weigh),
          m_columns(size_t(width)), m_rows(size_t(height)),
          m_sums(size_t(size.width) * size_t(size.height) * size_t(channels), 0),
          m_counts(size_t(size.width) * size_t(size.height), 0)
    {
        for (int x = 0; x < width; ++x)
            m_columns[size_t(x)] = int(int64_t(x) * size.width / width);
        for (int y = 0; y < height; ++y)
            m_rows[size_t(y)] = int(int64_t(y) * size.height / height);
    }

    // n pixels of row y from x; mask: the channels the run holds (all, or
    // one plane's), the pixels counted with the first channel.
    template <typename T>
    void add(int y, int x, size_t n, const T* run, int mask)
    {
        const size_t line = size_t(m_rows[size_t(y)]) * size_t(m_size.width);
        const int* columns = m_columns.data() + x;
        const bool all = mask == (1 << m_channels) - 1;
        if (all && m_channels == 1) {
            addAll<1, false>(line, columns, n, run);
        } else if (all && m_channels == 3) {
            addAll<3, false>(line, columns, n, run);
        } else if (all && m_channels == 4) {
            if (m_weigh)
                addAll<4, true>(line, columns, n, run);
            else
                addAll<4, false>(line, columns, n, run);
        } else {
            for (int c = 0; c < m_channels; ++c) {
                if (mask >> c & 1)
                    addOne(line, columns, n, run, c);
            }
        }
    }

    template <typename T>
    void finish(cv::Mat& out) const
    {
        for (int y = 0; y < m_size.height; ++y) {
            T* row = out.ptr<T>(y);
            for (int x = 0; x < m_size.width; ++x) {
                const size_t at = size_t(y) * size_t(m_size.width) + size_t(x);
                const uint64_t count = std::max<uint64_t>(1, m_counts[at]) * m_full;
                for (int c = 0; c < m_channels; ++c) {
                    const uint64_t sum =
                        m_sums[at * size_t(m_channels) + size_t(c)] * (m_weigh && c < 3 ? 1 : m_full);
                    row[x * m_channels + c] = T((sum + count / 2) / count);
                }
            }
        }
    }

private:
    // Every channel of a run (C of them); Weigh: its colours times its alpha.
    template <int C, bool Weigh, typename T>
    void addAll(size_t line, const int* columns, size_t n, const T* run)
    {
        for (size_t i = 0; i < n;) {
            const int column = columns[i];
            uint64_t sums[C] = {};
            const size_t first = i;
            do {
                const T* p = run + i * C;
                for (int c = 0; c < C; ++c)
                    sums[c] += Weigh && c < 3 ? uint64_t(p[c]) * p[3] : uint64_t(p[c]);
            } while (++i < n && columns[i] == column);
            uint64_t* to = &m_sums[(line + size_t(column)) * C];
            for (int c = 0; c < C; ++c)
                to[c] += sums[c];
            m_counts[line + size_t(column)] += uint32_t(i - first);
        }
    }

    // Channel c of a run alone (a plane's sample; any channel of a run of
    // channels not met above).
    template <typename T>
    void addOne(size_t line, const int* columns, size_t n, const T* run, int c)
    {
        const size_t step = size_t(m_channels);
        for (size_t i = 0; i < n;) {
            const int column = columns[i];
            uint64_t sum = 0;
            const size_t first = i;
            if (m_weigh && c < 3) {
                do {
                    sum += uint64_t(run[i * step + size_t(c)]) * run[i * step + 3];
                } while (++i < n && columns[i] == column);
            } else {
                do {
                    sum += run[i * step + size_t(c)];
                } while (++i < n && columns[i] == column);
            }
            m_sums[(line + size_t(column)) * step + size_t(c)] += sum;
            if (c == 0)
                m_counts[line + size_t(column)] += uint32_t(i - first);
        }
    }

    cv::Size m_size;
    int m_channels;
    uint64_t m_full;
    bool m_weigh;
    std::vector<int> m_columns, m_rows;
    std::vector<uint64_t> m_sums;
    std::vector<uint32_t> m_counts;
};

// Where the decoded rows go: nowhere (a check), into the page, or into a
// page scaled down (on the sides where it is smaller). Separate planes with
// alpha are scaled once the page is whole: a pixel's alpha comes after its
// colours there.
class Target
{
public:
    Target(cv::Mat* out, int width, int height, int type, cv::Size size, bool planes, bool premultiplied)
        : m_out(out), m_type(type)
    {
        if (!out)
            return;
        const int channels = CV_MAT_CN(type);
        // Made smaller as the rows come only where the page is larger: a
        // side it is scaled up in is scaled at the end (a reduction to more
        // rows or columns than the page has leaves some of them empty).
        const cv::Size smaller(std::min(size.width, width), std::min(size.height, height));
        if (size.empty() || smaller == cv::Size(width, height) || (planes && channels == 4)) {
            out->create(height, width, type);
        } else {
            m_reducer = std::make_unique<Reducer>(width, height, smaller, channels, CV_MAT_DEPTH(type),
                                                  channels == 4 && !premultiplied);
            m_run.create(1, width, type);
            out->create(smaller, type);
        }
    }

    // Whether the page comes out scaled down, premultiplied where it has alpha.
    bool reduced() const { return m_reducer != nullptr; }

    // Whether the rows are kept at all (not a check).
    bool keeps() const { return m_out != nullptr; }

    // Converts n pixels of row y from x (a plane's sample, or all, -1).
    void convert(const Source& s, const uint8_t* row, int y, int x, size_t n, int plane)
    {
        // A plane of a sample the page does not show (neither a colour
        // nor its alpha) adds nothing.
        if (!m_out || (plane >= s.colours && plane != s.alpha))
            return;
        const int channels = CV_MAT_CN(m_type);
        uint8_t* to = m_reducer ? m_run.data : m_out->ptr(y) + m_out->elemSize() * size_t(x);
        const bool wide = CV_MAT_DEPTH(m_type) == CV_16U;
        if (wide)
            convertRun(s, row, n, plane, reinterpret_cast<uint16_t*>(to), channels);
        else
            convertRun(s, row, n, plane, to, channels);
        if (!m_reducer)
            return;
        // A plane's sample: its channel (a colour of one sample, grey or a
        // palette's index: all of them).
        const int mask = plane < 0 || s.colours == 1 ? (1 << channels) - 1 : 1 << (2 - plane);
        if (wide)
            m_reducer->add(y, x, n, m_run.ptr<uint16_t>(), mask);
        else
            m_reducer->add(y, x, n, m_run.ptr<uint8_t>(), mask);
    }

    // n pixels of row y from x already as the target holds them (8-bit,
    // its channels).
    void put(const uint8_t* pixels, int y, int x, size_t n)
    {
        if (!m_out)
            return;
        if (m_reducer)
            m_reducer->add(y, x, n, pixels, (1 << CV_MAT_CN(m_type)) - 1);
        else
            std::memcpy(m_out->ptr(y) + m_out->elemSize() * size_t(x), pixels, n * m_out->elemSize());
    }

    void finish()
    {
        if (!m_reducer)
            return;
        if (CV_MAT_DEPTH(m_type) == CV_16U)
            m_reducer->finish<uint16_t>(*m_out);
        else
            m_reducer->finish<uint8_t>(*m_out);
    }

private:
    cv::Mat* m_out;
    int m_type;
    std::unique_ptr<Reducer> m_reducer;
    cv::Mat m_run;
};

// Tiles a tile at a time, strips a strip at a time (a row at a time where
// a strip is large), a separate plane after another, every plane read,
// each block once.
Outcome readSamples(TIFF* tiff, const Source& s, Target& target, const std::atomic<bool>* stop)
{
    const Fields& f = s.f;
    const bool contig = f.planar != PLANARCONFIG_SEPARATE;
    const int planes = contig ? 1 : f.samples;
    const int height = int(f.height);
    if (TIFFIsTiled(tiff)) {
        uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
        const tmsize_t tileBytes = TIFFTileSize(tiff), rowBytes = TIFFTileRowSize(tiff);
        if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0 || rowBytes <= 0)
            return Outcome::Damaged;
        std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
        Reports reports;
        for (int plane = 0; plane < planes; ++plane) {
            for (uint32_t y = 0; y < f.height; y += tileHeight) {
                for (uint32_t x = 0; x < f.width; x += tileWidth) {
                    if (stopped(stop))
                        return Outcome::Stopped;
                    if (TIFFReadTile(tiff, tile.data(), x, y, 0, uint16_t(plane)) < 0 || reports.damaged())
                        return Outcome::Damaged;
                    const uint32_t rows = std::min(tileHeight, f.height - y);
                    const size_t n = std::min(tileWidth, f.width - x);
                    for (uint32_t r = 0; r < rows; ++r)
                        target.convert(s, tile.data() + size_t(r) * size_t(rowBytes), int(y + r), int(x), n,
                                       contig ? -1 : plane);
                }
            }
        }
        return Outcome::Read;
    }
    const tmsize_t rowBytes = TIFFScanlineSize(tiff), stripBytes = TIFFStripSize(tiff);
    if (rowBytes <= 0 || stripBytes <= 0)
        return Outcome::Damaged;
    uint32_t rowsPerStrip = f.height;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::max<uint32_t>(1, std::min(rowsPerStrip, f.height));
    // A whole deflate strip goes to libdeflate, which leaves one whose
    // stream is cut inside a stored block, or holds more rows than the
    // strip, unfilled (black) without a word; row by row it goes through
    // zlib, as libtiff's own tools read it, and is told damaged.
    const bool deflate = f.compression == COMPRESSION_ADOBE_DEFLATE || f.compression == COMPRESSION_DEFLATE;
    const bool whole = stripBytes <= kLargeStrip && !deflate;
    std::vector<uint8_t> buffer(static_cast<size_t>(whole ? stripBytes : rowBytes));
    Reports reports;
    for (int plane = 0; plane < planes; ++plane) {
        for (int y = 0; y < height;) {
            if (stopped(stop))
                return Outcome::Stopped;
            const int rows = whole ? std::min(int(rowsPerStrip), height - y) : 1;
            if (whole) {
                const uint32_t strip = TIFFComputeStrip(tiff, uint32_t(y), uint16_t(plane));
                const tmsize_t expected = tmsize_t(rows) * rowBytes;
                if (TIFFReadEncodedStrip(tiff, strip, buffer.data(), expected) < expected)
                    return Outcome::Damaged;
            } else if (TIFFReadScanline(tiff, buffer.data(), uint32_t(y), uint16_t(plane)) < 0) {
                return Outcome::Damaged;
            }
            if (reports.damaged())
                return Outcome::Damaged;
            for (int r = 0; r < rows; ++r)
                target.convert(s, buffer.data() + size_t(r) * size_t(rowBytes), y + r, 0, f.width,
                               contig ? -1 : plane);
            y += rows;
        }
    }
    return Outcome::Read;
}

// Rows of a raster of libtiff's (ABGR words, width of them a row) to the
// target as 8-bit pixels of its channels: n rows from row y, column x.
void putRaster(const uint32_t* raster, uint32_t width, uint32_t x0, uint32_t y, uint32_t n, int channels,
               std::vector<uint8_t>& pixels, Target& target)
{
    for (uint32_t r = 0; r < n; ++r) {
        const uint32_t* word = raster + size_t(r) * width;
        uint8_t* p = pixels.data();
        for (uint32_t x = 0; x < width; ++x, p += channels) {
            p[0] = uint8_t(TIFFGetB(word[x]));
            p[1] = uint8_t(TIFFGetG(word[x]));
            p[2] = uint8_t(TIFFGetR(word[x]));
            if (channels == 4)
                p[3] = uint8_t(TIFFGetA(word[x]));
        }
        target.put(pixels.data(), int(y + r), int(x0), width);
    }
}

struct Handles
{
    std::vector<TIFF*> tiffs;
    ~Handles()
    {
        for (TIFF* tiff : tiffs)
            TIFFClose(tiff);
    }
};

// Strips libtiff would decode whole, large ones or deflate ones (as
// readSamples reads them a row at a time): decoded as the rows come, a
// few rows at a time, and converted by libtiff's own routine, so the check
// and a page made small cost a few rows, not the strip, and a stop waits
// for no more. Separate planes are each read down through a handle of
// their own (one handle going from plane to plane would decode each strip
// again from its start). False, and nothing read, where the strips are
// taken whole after all: small ones, and subsampled YCbCr whose rows do
// not come whole a row at a time.
bool readRgbaRows(TIFF* tiff, TIFFRGBAImage& image, const Source& s, Target& target,
                  const std::atomic<bool>* stop, Outcome* outcome)
{
    const uint16_t compression = s.f.compression;
    const bool deflate = compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
    const tmsize_t rowBytes = TIFFScanlineSize(tiff), stripBytes = TIFFStripSize(tiff);
    if (TIFFIsTiled(tiff) || rowBytes <= 0 || stripBytes <= 0 || compression == COMPRESSION_OJPEG ||
        (stripBytes <= kLargeStrip && !deflate))
        return false;
    const uint32_t width = image.width, height = image.height;
    uint32_t rowsPerStrip = height;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::max<uint32_t>(1, std::min(rowsPerStrip, height));
    // Subsampled YCbCr comes in blocks of rows: whole ones only.
    uint32_t unit = 1;
    if (image.photometric == PHOTOMETRIC_YCBCR) {
        uint16_t across = 1, down = 1;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRSUBSAMPLING, &across, &down);
        unit = std::max<uint32_t>(1, down);
        if (unit > 1 && (height % unit != 0 || rowsPerStrip % unit != 0 ||
                         rowBytes * tmsize_t(unit) != TIFFVStripSize(tiff, unit)))
            return false;
    }
    // The samples libtiff's routine takes: the colours' planes, and the
    // fourth's (an alpha, or black ink) where it takes one.
    std::vector<uint16_t> planes{0};
    if (!image.isContig) {
        const bool grey = image.photometric == PHOTOMETRIC_MINISBLACK ||
                          image.photometric == PHOTOMETRIC_MINISWHITE ||
                          image.photometric == PHOTOMETRIC_PALETTE;
        const uint16_t colours = grey ? 1 : 3;
        for (uint16_t plane = 1; plane < colours; ++plane)
            planes.push_back(plane);
        if (image.alpha)
            planes.push_back(colours);
    }
    Handles others;
    std::vector<TIFF*> readers{tiff};
    for (size_t i = 1; i < planes.size(); ++i) {
        TIFF* other = openPage(TIFFFileName(tiff), TIFFCurrentDirOffset(tiff));
        if (!other)
            return false;
        others.tiffs.push_back(other);
        readers.push_back(other);
    }
    // A few rows at a time, of a few megabytes at most.
    uint32_t chunk = uint32_t(std::clamp<tmsize_t>((4 << 20) / rowBytes, 1, 16));
    chunk = std::max(unit, chunk / unit * unit);
    std::vector<uint8_t> rows(size_t(rowBytes) * chunk * planes.size());
    std::vector<uint32_t> raster(target.keeps() ? size_t(width) * chunk : 0);
    const int channels = s.alpha >= 0 ? 4 : 3;
    std::vector<uint8_t> pixels(target.keeps() ? size_t(width) * size_t(channels) : 0);
    const auto planeRows = [&](size_t i) { return rows.data() + size_t(rowBytes) * chunk * i; };
    Reports reports;
    for (uint32_t y = 0; y < height; y += chunk) {
        if (stopped(stop)) {
            *outcome = Outcome::Stopped;
            return true;
        }
        const uint32_t n = std::min(chunk, height - y);
        for (size_t i = 0; i < planes.size(); ++i) {
            for (uint32_t r = 0; r < n; ++r) {
                if (TIFFReadScanline(readers[i], planeRows(i) + size_t(rowBytes) * r, y + r, planes[i]) < 0 ||
                    reports.damaged()) {
                    *outcome = Outcome::Damaged;
                    return true;
                }
            }
        }
        if (!target.keeps())
            continue;
        if (image.isContig) {
            image.put.contig(&image, raster.data(), 0, 0, width, n, 0, 0, planeRows(0));
        } else {
            uint8_t* colour[3] = {planeRows(0), planeRows(planes.size() > 2 ? 1 : 0),
                                  planeRows(planes.size() > 2 ? 2 : 0)};
            uint8_t* fourth = image.alpha ? planeRows(planes.size() - 1) : nullptr;
            image.put.separate(&image, raster.data(), 0, 0, width, n, 0, 0, colour[0], colour[1], colour[2],
                               fourth);
        }
        putRaster(raster.data(), width, 0, y, n, channels, pixels, target);
    }
    *outcome = Outcome::Read;
    return true;
}

// Colour models libtiff converts itself (YCbCr, Lab and the like): 8-bit
// RGBA as stored, its colours multiplied by its alpha; large or deflate
// strips as their rows come (readRgbaRows), other strips one at a time,
// tiles one at a time.
Outcome readRgba(TIFF* tiff, const Source& s, Target& target, const std::atomic<bool>* stop)
{
    char message[1024] = {};
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 1, message))
        return Outcome::Unsupported;
    struct End
    {
        TIFFRGBAImage* image;
        ~End() { TIFFRGBAImageEnd(image); }
    } end{&image};
    image.req_orientation = image.orientation;
    Outcome outcome = Outcome::Read;
    if (readRgbaRows(tiff, image, s, target, stop, &outcome))
        return outcome;
    const uint32_t width = image.width, height = image.height;
    uint32_t across = width, down = height;
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &across);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &down);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &down);
    }
    if (across == 0 || down == 0)
        return Outcome::Damaged;
    std::vector<uint32_t> raster(size_t(std::min(across, width)) * std::min(down, height));
    const int channels = s.alpha >= 0 ? 4 : 3;
    std::vector<uint8_t> pixels(size_t(std::min(across, width)) * size_t(channels));
    Reports reports;
    for (uint32_t y = 0; y < height; y += down) {
        for (uint32_t x = 0; x < width; x += across) {
            if (stopped(stop))
                return Outcome::Stopped;
            const uint32_t columns = std::min(across, width - x), rows = std::min(down, height - y);
            image.row_offset = int(y);
            image.col_offset = int(x);
            if (!TIFFRGBAImageGet(&image, raster.data(), columns, rows) || reports.damaged())
                return Outcome::Damaged;
            putRaster(raster.data(), columns, x, y, rows, channels, pixels, target);
        }
    }
    return Outcome::Read;
}

// Colours multiplied by their alpha, or (multiply false) colours stored
// multiplied by it made whole again.
template <typename T>
void alphaTimes(cv::Mat& m, bool multiply)
{
    const uint32_t full = sizeof(T) == 1 ? 255 : 65535;
    for (int y = 0; y < m.rows; ++y) {
        T* p = m.ptr<T>(y);
        for (int x = 0; x < m.cols; ++x, p += 4) {
            const uint32_t a = p[3];
            for (int c = 0; c < 3; ++c) {
                if (multiply)
                    p[c] = T((uint32_t(p[c]) * a + full / 2) / full);
                else
                    p[c] = a == 0 ? T(0) : T(std::min<uint32_t>(full, (uint32_t(p[c]) * full + a / 2) / a));
            }
        }
    }
}

void alphaTimes(cv::Mat& m, bool multiply)
{
    if (m.depth() == CV_16U)
        alphaTimes<uint16_t>(m, multiply);
    else
        alphaTimes<uint8_t>(m, multiply);
}

// As OpenCV turns a picture by its orientation.
void turn(cv::Mat& m, uint16_t orientation)
{
    switch (orientation) {
    case ORIENTATION_TOPRIGHT:
        cv::flip(m, m, 1);
        break;
    case ORIENTATION_BOTRIGHT:
        cv::flip(m, m, -1);
        break;
    case ORIENTATION_BOTLEFT:
        cv::flip(m, m, 0);
        break;
    case ORIENTATION_LEFTTOP:
        cv::transpose(m, m);
        break;
    case ORIENTATION_RIGHTTOP:
        cv::transpose(m, m);
        cv::flip(m, m, 1);
        break;
    case ORIENTATION_RIGHTBOT:
        cv::transpose(m, m);
        cv::flip(m, m, -1);
        break;
    case ORIENTATION_LEFTBOT:
        cv::transpose(m, m);
        cv::flip(m, m, 0);
        break;
    default:
        break;
    }
}

bool transposes(uint16_t orientation)
{
    return orientation >= ORIENTATION_LEFTTOP && orientation <= ORIENTATION_LEFTBOT;
}

// What of the page the reading takes, and how it scales it.
bool sourceOf(TIFF* tiff, const Fields& f, Source& s)
{
    s.f = f;
    s.grey = greyModel(f);
    s.palette = f.photometric == PHOTOMETRIC_PALETTE;
    s.cmyk = cmykModel(f);
    s.colours = bySample(f) ? coloursOf(f) : 3;
    if (jpegColour(f)) {
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        s.f.photometric = PHOTOMETRIC_RGB;
    }
    // Only an extra sample declared alpha is one (the first past the
    // colours, as libtiff takes it); others, a mask or a scanner's own
    // channel, are left out.
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    const int colours = bySample(f) ? s.colours : f.photometric == PHOTOMETRIC_LOGL ? 1 : 3;
    if (f.samples > colours && TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 &&
        (kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA)) {
        s.alpha = colours;
        s.premultiplied = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    if (s.palette && !TIFFGetField(tiff, TIFFTAG_COLORMAP, &s.map[0], &s.map[1], &s.map[2]))
        return false;
    if (s.palette && f.bits <= 8 && f.format != SAMPLEFORMAT_IEEEFP) {
        const size_t entries = size_t(1) << f.bits;
        s.paletteBgr.resize(entries * 3);
        for (size_t i = 0; i < entries; ++i)
            for (int c = 0; c < 3; ++c)
                s.paletteBgr[i * 3 + size_t(2 - c)] = scaledTo<uint8_t>(s.map[c][i]);
    }
    if (f.format != SAMPLEFORMAT_IEEEFP && f.bits <= 16) {
        const uint32_t values = 1u << f.bits;
        s.table.resize(values);
        const bool isSigned = f.format == SAMPLEFORMAT_INT;
        const uint64_t top = isSigned ? (values >> 1) - 1 : values - 1;
        for (uint32_t raw = 0; raw < values; ++raw) {
            if (isSigned && raw >= values >> 1) // negative: below black
                s.table[raw] = 0;
            else
                s.table[raw] = uint16_t(raw * 65535 / top);
        }
    }
    double low = 0, high = 0;
    if (f.format == SAMPLEFORMAT_IEEEFP && TIFFGetField(tiff, TIFFTAG_SMINSAMPLEVALUE, &low) &&
        TIFFGetField(tiff, TIFFTAG_SMAXSAMPLEVALUE, &high) && std::isfinite(low) && std::isfinite(high) &&
        high > low) {
        s.low = low;
        s.high = high;
    }
    return true;
}

Outcome decode(TIFF* tiff, int flags, cv::Mat* out, const std::atomic<bool>* stop, cv::Size size,
               bool eightBits)
{
    const Fields f = fieldsOf(tiff);
    if (layoutOf(tiff).refusal != Refusal::None)
        return Outcome::Unsupported;
    if (f.width == 0 || f.height == 0 || f.width > uint32_t(INT_MAX) || f.height > uint32_t(INT_MAX))
        return Outcome::Damaged;
    const cv::Size block = blockOf(tiff);
    if (double(f.width) * f.height > double(pagefix::kMaxPicturePixels) ||
        pagefix::blockTooLarge(f.width, f.height, block.width, block.height, (long long)f.samples * f.bits))
        return Outcome::TooLarge;
    Source s;
    if (!sourceOf(tiff, f, s))
        return Outcome::Damaged;
    const bool unchanged = flags < 0;
    const bool anyDepth = unchanged || (flags & cv::IMREAD_ANYDEPTH);
    const bool samples = bySample(f);
    const int channels = s.alpha >= 0 ? 4 : samples && s.grey ? 1 : 3;
    cv::Size stored = size;
    if (!size.empty() && transposes(f.orientation))
        stored = cv::Size(size.height, size.width);
    // Wanted at 8 bits in the end, a page nothing is done to at its full
    // depth (not scaled, no alpha taken out of its colours, not made grey)
    // is brought to 8 bits as it is decoded: the same values, in half the
    // memory.
    const bool greyWanted = !unchanged && !(flags & cv::IMREAD_COLOR);
    const bool narrow = eightBits && (size.empty() || stored == cv::Size(int(f.width), int(f.height))) &&
                        !(channels == 4 && s.premultiplied) && !(greyWanted && channels > 1);
    // Colours stay as wide as they are stored where any depth is asked.
    const int depth = samples && anyDepth && f.bits > 8 && !s.palette && !narrow ? CV_16U : CV_8U;
    Outcome outcome = Outcome::Read;
    try {
        // libtiff's own conversion multiplies every alpha in.
        const bool premultiplied = s.premultiplied || !samples;
        Target target(out, int(f.width), int(f.height), CV_MAKETYPE(depth, channels), stored,
                      samples && f.planar == PLANARCONFIG_SEPARATE, premultiplied);
        outcome = samples ? readSamples(tiff, s, target, stop) : readRgba(tiff, s, target, stop);
        if (outcome != Outcome::Read || !out) {
            if (out)
                out->release();
            return outcome;
        }
        target.finish();
        // Scaled, a picture with alpha is premultiplied: a transparent
        // pixel's colour counts for nothing.
        bool multiplied = channels == 4 && (premultiplied || target.reduced());
        turn(*out, f.orientation);
        if (!size.empty() && out->size() != size) {
            if (channels == 4 && !multiplied) {
                alphaTimes(*out, true);
                multiplied = true;
            }
            // Each side as Qt's smooth scaling takes it: down by the mean of
            // the pixels covered, up between them.
            const cv::Size smaller(std::min(size.width, out->cols), std::min(size.height, out->rows));
            if (smaller != out->size())
                cv::resize(*out, *out, smaller, 0, 0, cv::INTER_AREA);
            if (smaller != size)
                cv::resize(*out, *out, size, 0, 0, cv::INTER_LINEAR);
        }
        if (multiplied)
            alphaTimes(*out, false);
        // The channels the flags ask.
        const bool colourWanted = !unchanged && (flags & cv::IMREAD_COLOR) && !(flags & cv::IMREAD_ANYCOLOR);
        if (!unchanged && out->channels() == 4)
            cv::cvtColor(*out, *out, cv::COLOR_BGRA2BGR);
        if (greyWanted && out->channels() == 3)
            cv::cvtColor(*out, *out, cv::COLOR_BGR2GRAY);
        else if (colourWanted && out->channels() == 1)
            cv::cvtColor(*out, *out, cv::COLOR_GRAY2BGR);
    } catch (const std::bad_alloc&) { // no memory for it
        outcome = Outcome::TooLarge;
    } catch (const cv::Exception&) { // OpenCV's allocations say so this way
        outcome = Outcome::TooLarge;
    }
    if (outcome != Outcome::Read && out)
        out->release();
    return outcome;
}

TIFF* openQuietlyAs(const char* path, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietError, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietWarning, nullptr);
    TIFF* tiff = TIFFOpenExt(path, mode, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

} // namespace

Layout layoutOf(TIFF* tiff)
{
    const Fields f = fieldsOf(tiff);
    if (!TIFFIsCODECConfigured(f.compression))
        return {Refusal::Compression, f.compression, 0};
    if (!sampleKindRead(f))
        return {Refusal::SampleKind, f.bits, f.format};
    if (bySample(f)) {
        if (f.samples < coloursOf(f))
            return {Refusal::TooFewSamples, f.samples, 0};
        if (f.photometric == PHOTOMETRIC_PALETTE && (f.bits > 16 || f.format == SAMPLEFORMAT_IEEEFP))
            return {Refusal::SampleKind, f.bits, f.format};
        return {};
    }
    // What libtiff's conversion takes: its first look passes layouts its
    // start then refuses (inks of other than 8 bits in planes of their own).
    char message[1024] = {};
    TIFFRGBAImage image;
    if (!TIFFRGBAImageOK(tiff, message) || !TIFFRGBAImageBegin(&image, tiff, 0, message))
        return {Refusal::ColourModel, f.photometric, 0};
    TIFFRGBAImageEnd(&image);
    return {};
}

// Whether every strip or tile of tiff's page has a place in the file: a
// table of fewer than the page's blocks libtiff fills up with offset 0,
// where the file's header lies. Old-style JPEG may have none: its data is
// where its JPEGInterchangeFormat says.
bool blocksPlaced(TIFF* tiff)
{
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_OJPEG)
        return true;
    const uint32_t blocks = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (uint32_t block = 0; block < blocks; ++block) {
        if (TIFFGetStrileOffset(tiff, block) == 0)
            return false;
    }
    return true;
}

TIFF* openPage(const char* path, uint64_t offset)
{
    // The header alone, then the page's own directory: read whole, as
    // libtiff reads a directory, so a table it cannot read makes the page
    // unreadable (deferred, a table past the file's end was read as zeros
    // and the page's data taken from the file's first bytes), as does a
    // table that lacks blocks.
    TIFF* tiff = path && offset > 0 ? openQuietlyAs(path, "rh") : nullptr;
    if (tiff && (!TIFFSetSubDirectory(tiff, offset) || !blocksPlaced(tiff))) {
        TIFFClose(tiff);
        return nullptr;
    }
    return tiff;
}

TIFF* openAtFirstPage(const char* path)
{
    const Pages first = pagesOf(path, 1);
    return first.offsets.empty() ? nullptr : openPage(path, first.offsets.front());
}

cv::Size blockOf(TIFF* tiff)
{
    uint32_t width = 0, height = 0, blockWidth = 0, blockHeight = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (TIFFIsTiled(tiff)) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &blockHeight);
    } else {
        blockWidth = width;
        blockHeight = height;
        uint32_t rows = 0;
        if (TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rows) && rows > 0)
            blockHeight = std::min(rows, height);
    }
    return cv::Size(int(std::min<uint32_t>(blockWidth, INT_MAX)),
                    int(std::min<uint32_t>(blockHeight, INT_MAX)));
}

Outcome readPage(TIFF* tiff, int flags, cv::Mat* out, const std::atomic<bool>* stop, cv::Size size,
                 bool eightBits)
{
    try {
        return decode(tiff, flags, out, stop, size, eightBits);
    } catch (const std::bad_alloc&) {
        return Outcome::TooLarge;
    }
}

cv::Mat read(const char* path, int flags, const std::atomic<bool>* stop, Outcome* outcome)
{
    TIFF* tiff = path ? openAtFirstPage(path) : nullptr;
    cv::Mat decoded;
    const Outcome result = tiff ? readPage(tiff, flags, &decoded, stop) : Outcome::Damaged;
    if (tiff)
        TIFFClose(tiff);
    if (outcome)
        *outcome = result;
    return decoded;
}

Pages pagesOf(const char* path, int most)
{
    // Deferred: the tables are read on their first use, which a walk of
    // the headers never makes.
    TIFF* tiff = path ? openQuietlyAs(path, "rD") : nullptr;
    if (!tiff)
        return Pages();
    Pages pages;
    // Every directory met, should none be a page.
    Pages every;
    while (int(pages.directories.size()) < most) {
        uint32_t kind = 0, width = 0, height = 0;
        TIFFGetField(tiff, TIFFTAG_SUBFILETYPE, &kind);
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        const int directory = int(TIFFCurrentDirectory(tiff));
        const uint64_t offset = TIFFCurrentDirOffset(tiff);
        const cv::Size size(int(std::min<uint32_t>(width, INT_MAX)),
                            int(std::min<uint32_t>(height, INT_MAX)));
        if (!(kind & (FILETYPE_REDUCEDIMAGE | FILETYPE_MASK))) {
            pages.directories.push_back(directory);
            pages.offsets.push_back(offset);
            pages.sizes.push_back(size);
        }
        if (int(every.directories.size()) < most) {
            every.directories.push_back(directory);
            every.offsets.push_back(offset);
            every.sizes.push_back(size);
        }
        if (TIFFLastDirectory(tiff))
            break;
        // libtiff refuses a directory past the file's end, one it cannot
        // read and one it met before (a loop).
        if (!TIFFReadDirectory(tiff)) {
            pages.complete = false;
            break;
        }
    }
    TIFFClose(tiff);
    if (pages.directories.empty()) {
        every.complete = pages.complete;
        pages = every;
    }
    return pages;
}

} // namespace tiffread

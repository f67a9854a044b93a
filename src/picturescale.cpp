#include "picturescale.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Qt scales on the calling thread a picture of fewer pixels than this, or
// one it scales to a single row; else it splits the rows among its pool.
constexpr qint64 kPooledPixels = qint64(1) << 17;
// It converts on the calling thread a picture of fewer bytes than this, or
// a single row.
constexpr qint64 kPooledBytes = qint64(1) << 17;

// What Qt's scaling and conversion keep of a picture besides its pixels.
void keepMetadata(const QImage &from, QImage &to)
{
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
    to.setDevicePixelRatio(from.devicePixelRatio());
    to.setOffset(from.offset());
    to.setColorSpace(from.colorSpace());
    for (const QString &key : from.textKeys())
        to.setText(key, from.text(key));
}

// A view of rows top..top+rows-1 of image, sharing its pixels.
QImage rowsOf(const QImage &image, int top, int rows)
{
    QImage part(image.constScanLine(top), image.width(), rows, image.bytesPerLine(), image.format());
    if (image.colorCount() > 0)
        part.setColorTable(image.colorTable());
    return part;
}

// How many rows of image Qt scales at once on this thread, and converts
// first where it is not in the format Qt scales it in.
int bandRows(const QImage &image, bool converted)
{
    qint64 rows = (kPooledPixels - 1) / image.width();
    if (converted)
        rows = std::min<qint64>(rows, (kPooledBytes - 1) / image.bytesPerLine());
    return int(std::clamp<qint64>(rows, 1, image.height()));
}

// ---- Qt's scaling, in bands ----------------------------------------------------------

// Each row of image scaled to width in format, the one Qt scales it in
// (only brought to format where the width stays), a band of rows at a time.
QImage rowsTo(const QImage &image, int width, QImage::Format format)
{
    QImage out(width, image.height(), format);
    if (out.isNull())
        return out;
    const size_t bytes = size_t(width) * size_t(out.depth() / 8);
    const int band = bandRows(image, image.format() != format);
    for (int y = 0; y < image.height(); y += band) {
        const int rows = std::min(band, image.height() - y);
        const QImage part = rowsOf(image, y, rows);
        const QImage scaled = width == image.width()
                                  ? part.convertToFormat(format)
                                  : part.scaled(width, rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.format() != format || scaled.width() != width || scaled.height() != rows)
            return QImage();
        for (int r = 0; r < rows; ++r)
            memcpy(out.scanLine(y + r), scaled.constScanLine(r), bytes);
    }
    return out;
}

// image turned on its side (its rows become columns); pixels of Pixel.
template <typename Pixel>
QImage transposed(const QImage &image)
{
    QImage out(image.height(), image.width(), image.format());
    if (out.isNull())
        return out;
    constexpr int kBlock = 64; // both sides' rows stay in the cache
    for (int y0 = 0; y0 < image.height(); y0 += kBlock) {
        const int y1 = std::min(y0 + kBlock, image.height());
        for (int x0 = 0; x0 < image.width(); x0 += kBlock) {
            const int x1 = std::min(x0 + kBlock, image.width());
            for (int y = y0; y < y1; ++y) {
                const auto *in = reinterpret_cast<const Pixel *>(image.constScanLine(y));
                for (int x = x0; x < x1; ++x)
                    reinterpret_cast<Pixel *>(out.scanLine(x))[y] = in[x];
            }
        }
    }
    return out;
}

QImage transposed(const QImage &image)
{
    return image.depth() == 64 ? transposed<quint64>(image) : transposed<quint32>(image);
}

// Each column of image, in a format Qt scales without converting (of 32 or
// 64 bits a pixel), scaled to height: in bands of columns few enough that Qt
// keeps them on this thread. A column of too many pixels for that is
// scaled as a row, the picture turned on its side and back.
QImage columnsTo(const QImage &image, int height)
{
    if (image.height() >= kPooledPixels && height > 1) {
        const QImage side = transposed(image);
        const QImage scaled = side.isNull() ? side : rowsTo(side, height, image.format());
        return scaled.isNull() ? scaled : transposed(scaled);
    }
    QImage out(image.width(), height, image.format());
    if (out.isNull())
        return out;
    const int pixel = image.depth() / 8;
    const int band = int(std::clamp<qint64>((kPooledPixels - 1) / image.height(), 1, image.width()));
    for (int x = 0; x < image.width(); x += band) {
        const int columns = std::min(band, image.width() - x);
        const QImage part(image.constBits() + size_t(x) * pixel, columns, image.height(),
                          image.bytesPerLine(), image.format());
        const QImage scaled = part.scaled(columns, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (scaled.format() != image.format() || scaled.size() != QSize(columns, height))
            return QImage();
        for (int y = 0; y < height; ++y)
            memcpy(out.scanLine(y) + size_t(x) * pixel, scaled.constScanLine(y), size_t(columns) * pixel);
    }
    return out;
}

// ---- shrinking by area, as Qt does it ---------------------------------------------

// Qt makes a picture smaller by averaging each output pixel over the input
// pixels it covers, in fixed point: weights in 1/16384, every input pixel
// wholly covered weighing `whole`, the first its covered part of that, the
// last what is left of 16384. Along each output row the inputs' channels
// are summed by these weights (sums of 22 bits); down each column the sums,
// less their 4 lowest bits, are summed again and the top 8 bits of the 32
// kept. Done here in the same integers, the result is Qt's to the bit.
struct Taps
{
    std::vector<int> first;       // the first input of each output
    std::vector<int> count;       // how many inputs it covers
    std::vector<int> firstWeight; // the first input's weight, the last's:
    std::vector<int> lastWeight;
    int whole = 1 << 14;
};

// The taps of s inputs into d outputs, d <= s.
Taps tapsOf(int s, int d)
{
    Taps taps;
    taps.first.resize(size_t(d));
    taps.count.resize(size_t(d));
    taps.firstWeight.resize(size_t(d));
    taps.lastWeight.resize(size_t(d));
    if (d == s) {
        for (int i = 0; i < d; ++i) {
            taps.first[size_t(i)] = i;
            taps.count[size_t(i)] = 1;
            taps.firstWeight[size_t(i)] = taps.lastWeight[size_t(i)] = 1 << 14;
        }
        return taps;
    }
    const qint64 step = (qint64(s) << 16) / d;
    taps.whole = int(((qint64(d) << 14) + s - 1) / s);
    qint64 at = 0;
    for (int i = 0; i < d; ++i, at += step) {
        const int first = int(at >> 16);
        const int weight = int(((0x10000 - (at & 0xffff)) * taps.whole) >> 16);
        int left = (1 << 14) - weight, count = 2;
        for (; left > taps.whole; left -= taps.whole)
            ++count;
        taps.first[size_t(i)] = first;
        taps.count[size_t(i)] = std::max(1, std::min(count, s - first));
        taps.firstWeight[size_t(i)] = weight;
        taps.lastWeight[size_t(i)] = left;
    }
    return taps;
}

// The sums across one input row (4 channels of 8 bits a pixel) for every
// output column, 4 sums a column.
class RowSums
{
public:
    RowSums(int inputWidth, int outputWidth)
        : m_taps(tapsOf(inputWidth, outputWidth)), m_same(inputWidth == outputWidth)
    {
#if defined(__SSE2__)
        if (m_same)
            return;
        // Pairs of neighbouring inputs, each within the row: the first, the
        // middle ones wholly covered, and the last (an odd count's ends on
        // its last input, the one before weighing nothing).
        for (int j = 0; j < outputWidth; ++j) {
            const size_t i = size_t(j);
            const int n = m_taps.count[i], first = m_taps.first[i];
            const int w0 = m_taps.firstWeight[i], wn = m_taps.lastWeight[i];
            Column c;
            c.first = first;
            c.middles = std::max(0, (n + 1) / 2 - 2);
            if (n == 1) {
                // One input (cut by the row's end): a pair ending on it.
                c.first = std::max(0, first - 1);
                c.firstWeights = first > 0 ? weights(0, w0) : weights(w0, 0);
            } else {
                c.firstWeights = weights(w0, n == 2 ? wn : m_taps.whole);
            }
            if (n > 2) {
                c.last = first + n - 2;
                c.lastWeights = weights(n % 2 == 0 ? m_taps.whole : 0, wn);
            }
            m_columns.push_back(c);
        }
        m_wholeWeights = weights(m_taps.whole, m_taps.whole);
#endif
    }

    void sum(const uchar *row, quint32 *sums) const
    {
        const int width = int(m_taps.first.size());
        if (m_same) {
            for (size_t i = 0; i < size_t(width) * 4; ++i)
                sums[i] = quint32(row[i]) << 14;
            return;
        }
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        // Two pixels' channels, interleaved as 16-bit pairs for _mm_madd_epi16.
        const auto pair = [&zero](const uchar *p) {
            const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
            return _mm_unpacklo_epi8(_mm_unpacklo_epi8(two, _mm_srli_si128(two, 4)), zero);
        };
        for (int j = 0; j < width; ++j) {
            const Column &c = m_columns[size_t(j)];
            const uchar *p = row + size_t(c.first) * 4;
            __m128i sum = _mm_madd_epi16(pair(p), c.firstWeights);
            for (int k = 1; k <= c.middles; ++k)
                sum = _mm_add_epi32(sum, _mm_madd_epi16(pair(p + 8 * k), m_wholeWeights));
            if (c.last >= 0)
                sum = _mm_add_epi32(sum, _mm_madd_epi16(pair(row + size_t(c.last) * 4), c.lastWeights));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(sums + 4 * j), sum);
        }
#else
        for (int j = 0; j < width; ++j) {
            const size_t i = size_t(j);
            const uchar *p = row + size_t(m_taps.first[i]) * 4;
            const int n = m_taps.count[i];
            for (int ch = 0; ch < 4; ++ch) {
                quint32 sum = quint32(p[ch]) * quint32(m_taps.firstWeight[i]);
                for (int k = 1; k < n - 1; ++k)
                    sum += quint32(p[4 * k + ch]) * quint32(m_taps.whole);
                if (n > 1)
                    sum += quint32(p[4 * (n - 1) + ch]) * quint32(m_taps.lastWeight[i]);
                sums[4 * i + size_t(ch)] = sum;
            }
        }
#endif
    }

private:
#if defined(__SSE2__)
    struct Column
    {
        int first = 0;   // the first pair's first input
        int middles = 0; // pairs wholly covered after it
        int last = -1;   // the last pair's first input; -1: none
        __m128i firstWeights;
        __m128i lastWeights;
    };
    static __m128i weights(int a, int b)
    {
        return _mm_set1_epi32(int(quint32(b) << 16 | quint32(a)));
    }
    std::vector<Column> m_columns;
    __m128i m_wholeWeights;
#endif
    Taps m_taps;
    bool m_same;
};

// The input's rows in format (32 bits a pixel), converted a band at a time
// where the picture is in another.
class InputRows
{
public:
    InputRows(const QImage &image, QImage::Format format) : m_image(image), m_format(format) {}

    const uchar *row(int y)
    {
        if (m_image.format() == m_format)
            return m_image.constScanLine(y);
        if (m_band.isNull() || y < m_top || y >= m_top + m_band.height()) {
            m_top = y;
            const int rows = std::min(bandRows(m_image, true), m_image.height() - y);
            m_band = rowsOf(m_image, y, rows).convertToFormat(m_format);
            if (m_band.format() != m_format || m_band.height() != rows)
                return nullptr;
        }
        return m_band.constScanLine(y - m_top);
    }

private:
    const QImage &m_image;
    const QImage::Format m_format;
    QImage m_band;
    int m_top = 0;
};

// image made size (no side larger) in format, Qt's for this picture, of 4
// channels of 8 bits: a row of sums at a time, each input row summed once.
QImage shrunk(const QImage &image, const QSize &size, QImage::Format format)
{
    QImage out(size, format);
    if (out.isNull())
        return out;
    try {
        const Taps down = tapsOf(image.height(), size.height());
        const RowSums across(image.width(), size.width());
        const size_t values = size_t(size.width()) * 4;
        std::vector<quint32> sums(values), edges(values), middle(values);
        InputRows input(image, format);
        int summed = -1; // the input row in sums
        for (int i = 0; i < size.height(); ++i) {
            const size_t at = size_t(i);
            const int n = down.count[at];
            for (int k = 0; k < n; ++k) {
                const int y = down.first[at] + k;
                if (y != summed) {
                    const uchar *row = input.row(y);
                    if (!row)
                        return QImage();
                    across.sum(row, sums.data());
                    summed = y;
                }
                quint32 *e = edges.data(), *m = middle.data();
                const quint32 *s = sums.data();
                // The first and last rows by their weights; the middle ones,
                // all of one weight, summed first.
                if (k == 0) {
                    const quint32 w = quint32(down.firstWeight[at]);
                    for (size_t v = 0; v < values; ++v)
                        e[v] = (s[v] >> 4) * w;
                } else if (k == n - 1) {
                    const quint32 w = quint32(down.lastWeight[at]);
                    for (size_t v = 0; v < values; ++v)
                        e[v] += (s[v] >> 4) * w;
                } else if (k == 1) {
                    for (size_t v = 0; v < values; ++v)
                        m[v] = s[v] >> 4;
                } else {
                    for (size_t v = 0; v < values; ++v)
                        m[v] += s[v] >> 4;
                }
            }
            uchar *o = out.scanLine(i);
            const quint32 *e = edges.data(), *m = middle.data();
            if (n > 2) {
                const quint32 w = quint32(down.whole);
                for (size_t v = 0; v < values; ++v)
                    o[v] = uchar((e[v] + m[v] * w) >> 24);
            } else {
                for (size_t v = 0; v < values; ++v)
                    o[v] = uchar(e[v] >> 24);
            }
        }
    } catch (const std::bad_alloc &) {
        return QImage();
    }
    return out;
}

} // namespace

QImage convertedHere(const QImage &image, QImage::Format format)
{
    if (image.isNull() || image.format() == format)
        return image;
    QImage out(image.size(), format);
    if (out.isNull())
        return out;
    const size_t bytes = size_t(out.width()) * size_t(out.depth() / 8);
    const int band = int(std::clamp<qint64>((kPooledBytes - 1) / image.bytesPerLine(), 1, image.height()));
    for (int y = 0; y < image.height(); y += band) {
        const int rows = std::min(band, image.height() - y);
        const QImage converted = rowsOf(image, y, rows).convertToFormat(format);
        if (converted.format() != format || converted.height() != rows)
            return QImage();
        for (int r = 0; r < rows; ++r)
            memcpy(out.scanLine(y + r), converted.constScanLine(r), bytes);
    }
    keepMetadata(image, out);
    return out;
}

QImage smoothScaled(const QImage &image, const QSize &size, Qt::AspectRatioMode mode)
{
    if (image.isNull() || size.isEmpty())
        return image.scaled(size, mode, Qt::SmoothTransformation);
    const QSize target = image.size().scaled(size, mode).expandedTo(QSize(1, 1));
    if (target == image.size())
        return image; // as Qt gives it
    // The format Qt's smooth scaling gives this picture, the one it scales in.
    const QImage::Format format =
        image.copy(0, 0, 1, 1).scaled(2, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).format();
    QImage scaled;
    if (qint64(image.width()) * image.height() < kPooledPixels) {
        // Qt's own scaling, once the picture is in its format.
        scaled = convertedHere(image, format).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (target.width() <= image.width() && target.height() <= image.height() &&
               QImage::toPixelFormat(format).bitsPerPixel() == 32) {
        scaled = shrunk(image, target, format);
    } else {
        const QImage wide = target.width() == image.width() && image.format() == format
                                ? image
                                : rowsTo(image, target.width(), format);
        scaled = wide.isNull() || wide.height() == target.height() ? wide : columnsTo(wide, target.height());
    }
    if (!scaled.isNull())
        keepMetadata(image, scaled);
    return scaled;
}

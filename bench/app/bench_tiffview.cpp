// The view's reading of a TIFF page, as the document view and the page list
// read one (loadLocalImage): the page whole, scaled into a view box, and
// into a thumbnail's box. Pages of 6000 x 4000 written here: 16-bit RGB
// (contiguous and planar, with and without alpha), and as controls 8-bit
// RGB, 16-bit grey and a palette; uncompressed, LZW and deflate.
// Each reading runs in a process of its own (the peak is the process's);
// with --against, other builds of this program (an older round's, say)
// run the same readings interleaved with this one's, so a busy moment of
// the machine falls on all. Prints the median time and the peak resident
// memory of each, and of the others their ratio to this one's and whether
// their pixels are the same (a checksum of the picture).
//
//   build/bin/bench_tiffview [runs] [--against OTHER]... [--only TEXT] [--keep DIR]
//       runs: processes per reading and build (default 5)
//       --only: the readings whose name holds TEXT
//       --keep: the pages written into DIR, kept (written only when missing)
//   build/bin/bench_tiffview --one PAGE full|view|thumb [reads] [warm-ups]
//       one process's reading: "ms peak-kB checksum" (median of reads)
//
// For instruction counts, one reading under callgrind:
//   valgrind --tool=callgrind --toggle-collect='loadLocalImage*'
//       build/bin/bench_tiffview --one PAGE view 1 0   (one line)
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <tiffio.h>

#include "benchhome.h"
#include "iglobals.h"
#include "measuredrun.h"

namespace {

const QSize kPage(6000, 4000); // 24 MP
const QSize kViewBox(1600, 1000);
const QSize kThumbBox(150, 120);

struct Layout
{
    const char *name;
    int bits;
    int samples; // alpha included
    bool alpha;
    bool planar;
    uint16_t photometric;
    uint16_t compression;
    bool oneStrip; // the whole page one strip (as some writers store it)
};

const Layout kLayouts[] = {
    {"rgb16-contig-none", 16, 3, false, false, PHOTOMETRIC_RGB, COMPRESSION_NONE, false},
    {"rgb16-contig-none-1strip", 16, 3, false, false, PHOTOMETRIC_RGB, COMPRESSION_NONE, true},
    {"rgb16-contig-lzw", 16, 3, false, false, PHOTOMETRIC_RGB, COMPRESSION_LZW, false},
    {"rgb16-contig-deflate", 16, 3, false, false, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false},
    {"rgb16-planar-none", 16, 3, false, true, PHOTOMETRIC_RGB, COMPRESSION_NONE, false},
    {"rgb16-planar-deflate", 16, 3, false, true, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false},
    {"rgba16-contig-none", 16, 4, true, false, PHOTOMETRIC_RGB, COMPRESSION_NONE, false},
    {"rgba16-contig-deflate", 16, 4, true, false, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false},
    {"rgba16-planar-deflate", 16, 4, true, true, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false},
    {"rgb8-contig-none", 8, 3, false, false, PHOTOMETRIC_RGB, COMPRESSION_NONE, false},
    {"rgb8-contig-deflate", 8, 3, false, false, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false},
    {"grey16-deflate", 16, 1, false, false, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, false},
    {"palette8-lzw", 8, 1, false, false, PHOTOMETRIC_PALETTE, COMPRESSION_LZW, false},
};

const char *const kModes[] = {"full", "view", "thumb"};

// A photo-like value of sample c at (x, y), 0..65535: gradients with a
// sensor's noise in the low bits, and a sharp edge.
uint16_t valueAt(int x, int y, int c, uint32_t &noise)
{
    noise = noise * 1664525u + 1013904223u;
    const int w = kPage.width(), h = kPage.height();
    uint32_t v = 0;
    switch (c) {
    case 0:
        v = uint32_t(x) * 60000u / uint32_t(w);
        break;
    case 1:
        v = uint32_t(y) * 60000u / uint32_t(h);
        break;
    case 2:
        v = uint32_t((x + y) % 1000) * 60;
        break;
    default: // alpha: mostly opaque, a ramp down one side
        v = x < w / 4 ? uint32_t(x) * 65535u / uint32_t(w / 4) : 65535u;
        break;
    }
    if (c < 3 && (x / 200 + y / 200) % 2 == 0)
        v = v / 2;
    return uint16_t(std::min<uint32_t>(65535u, v + (noise >> 24)));
}

bool writePage(const QString &path, const Layout &l)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    const int w = kPage.width(), h = kPage.height();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(l.bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(l.samples));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, l.compression);
    if (l.alpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    std::vector<uint16_t> map[3];
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        for (int c = 0; c < 3; ++c) {
            map[c].resize(256);
            for (int i = 0; i < 256; ++i)
                map[c][size_t(i)] = uint16_t(((i * (c + 3) * 37) % 256) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, l.oneStrip ? uint32_t(h) : TIFFDefaultStripSize(tiff, 0));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 300.0);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    const int perRow = l.planar ? 1 : l.samples;
    std::vector<uint8_t> row(size_t(w) * size_t(perRow) * size_t(l.bits / 8));
    bool ok = true;
    for (int plane = 0; plane < (l.planar ? l.samples : 1) && ok; ++plane) {
        uint32_t noise = 12345u + uint32_t(plane);
        for (int y = 0; y < h && ok; ++y) {
            for (int x = 0; x < w; ++x) {
                for (int s = 0; s < perRow; ++s) {
                    const int c = l.planar ? plane : s;
                    const size_t i = size_t(x) * size_t(perRow) + size_t(s);
                    uint16_t v = valueAt(x, y, l.photometric == PHOTOMETRIC_PALETTE ? (x + y) % 3 : c, noise);
                    if (l.samples == 1 && l.photometric != PHOTOMETRIC_PALETTE)
                        v = uint16_t((uint32_t(valueAt(x, y, 0, noise)) + valueAt(x, y, 1, noise)) / 2);
                    if (l.bits == 16)
                        reinterpret_cast<uint16_t *>(row.data())[i] = v;
                    else
                        row[i] = uint8_t(v >> 8);
                }
            }
            ok = TIFFWriteScanline(tiff, row.data(), uint32_t(y), uint16_t(plane)) >= 0;
        }
    }
    TIFFClose(tiff);
    return ok;
}

QSize boxOf(const QString &mode)
{
    return mode == "view" ? kViewBox : mode == "thumb" ? kThumbBox : QSize();
}

// One process's reading: the page read warmUps times, then reads times.
int readOne(const QString &page, const QString &mode, int reads, int warmUps)
{
    const QSize box = boxOf(mode);
    QImage shown;
    for (int i = 0; i < warmUps; ++i)
        shown = loadLocalImage(page, box, Qt::KeepAspectRatio);
    std::vector<double> ms;
    for (int i = 0; i < reads; ++i) {
        shown = QImage();
        QElapsedTimer timer;
        timer.start();
        shown = loadLocalImage(page, box, Qt::KeepAspectRatio);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (shown.isNull()) {
        std::fprintf(stderr, "not read: %s\n", qPrintable(page));
        return 1;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int rowBytes = shown.width() * shown.depth() / 8;
    for (int y = 0; y < shown.height(); ++y)
        hash.addData(reinterpret_cast<const char *>(shown.constScanLine(y)), rowBytes);
    std::printf("%.2f %ld %s %dx%d\n", median(ms), ownPeakKb(getpid()),
                hash.result().toHex().left(12).constData(), shown.width(), shown.height());
    return 0;
}

struct Sample
{
    bool ok = false;
    double ms = 0;
    long peakKb = 0;
    QString sum;
};

Sample runOne(const QString &program, const QString &page, const QString &mode)
{
    QProcess child;
    child.start(program, {"--one", page, mode, "3", "1"});
    Sample s;
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return s;
    const QStringList fields = QString::fromLocal8Bit(child.readAllStandardOutput()).simplified().split(' ');
    if (fields.size() < 4)
        return s;
    s.ok = true;
    s.ms = fields[0].toDouble();
    s.peakKb = fields[1].toLong();
    s.sum = fields[2] + " " + fields[3];
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    QCoreApplication app(argc, argv);
    useBenchSettings();
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == "--one" && args.size() >= 3)
        return readOne(args[1], args[2], std::max(1, args.value(3, "3").toInt()),
                       std::max(0, args.value(4, "1").toInt()));
    int runs = 5;
    QStringList programs{QCoreApplication::applicationFilePath()};
    QString only, keep;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--against")
            programs << QFileInfo(args.value(++i)).absoluteFilePath();
        else if (args[i] == "--only")
            only = args.value(++i);
        else if (args[i] == "--keep")
            keep = args.value(++i);
        else
            runs = std::max(1, args[i].toInt());
    }
    QTemporaryDir scratch;
    const QString folder = keep.isEmpty() ? scratch.path() : QDir(keep).absolutePath();
    QDir().mkpath(folder);
    std::printf("page %dx%d, view box %dx%d, thumbnail box %dx%d, %d processes each\n", kPage.width(),
                kPage.height(), kViewBox.width(), kViewBox.height(), kThumbBox.width(), kThumbBox.height(),
                runs);
    std::printf("%-26s %-6s %9s %8s", "page", "read", "ms", "peak MB");
    for (int k = 1; k < programs.size(); ++k)
        std::printf(" | %9s %8s %6s %6s", qPrintable(QString("[%1] ms").arg(k)), "peak MB", "ratio",
                    "pixels");
    std::printf("\n");
    for (int k = 1; k < programs.size(); ++k)
        std::printf("[%d] %s\n", k, qPrintable(programs[k]));
    int failures = 0;
    for (const Layout &l : kLayouts) {
        const QString page = folder + "/" + l.name + ".tif";
        bool wanted = only.isEmpty();
        for (const char *mode : kModes)
            wanted = wanted || QString(l.name).append(' ').append(mode).contains(only);
        if (!wanted)
            continue;
        if (!QFileInfo::exists(page) && !writePage(page, l)) {
            std::printf("%-26s not written\n", l.name);
            ++failures;
            continue;
        }
        for (const char *mode : kModes) {
            if (!only.isEmpty() && !QString(l.name).append(' ').append(mode).contains(only))
                continue;
            const int builds = int(programs.size());
            const size_t count = programs.size();
            std::vector<std::vector<double>> ms(count), peak(count);
            std::vector<QString> sums(count);
            bool ok = true;
            // Alternating, so that a busy moment of the machine falls on all.
            for (int run = 0; run < runs && ok; ++run) {
                for (int k = 0; k < builds && ok; ++k) {
                    const Sample one = runOne(programs[k], page, mode);
                    ok = one.ok;
                    ms[size_t(k)].push_back(one.ms);
                    peak[size_t(k)].push_back(double(one.peakKb));
                    sums[size_t(k)] = one.sum;
                }
            }
            if (!ok) {
                std::printf("%-26s %-6s not read\n", l.name, mode);
                ++failures;
                continue;
            }
            std::printf("%-26s %-6s %9.1f %8.1f", l.name, mode, median(ms[0]), median(peak[0]) / 1024);
            for (int k = 1; k < builds; ++k)
                std::printf(" | %9.1f %8.1f %6.2f %6s", median(ms[size_t(k)]), median(peak[size_t(k)]) / 1024,
                            median(ms[0]) / median(ms[size_t(k)]),
                            sums[0] == sums[size_t(k)] ? "same" : "differ");
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return failures > 0 ? 1 : 0;
}

/*
 * Turns OpenCV pictures into TIFF data, either a one-page file in memory or a multi-page document
 * on disk. For the document, libtiff works through the callbacks of File, which keeps the first
 * system error, while onError keeps libtiff's first message. Each addPage sets the page's fields,
 * cuts the picture into strips, converts them from BGR to RGB and closes the page's directory. LZW
 * strips of larger pages are packed by several threads into MemoryFile objects and then copied in
 * raw, in order, by the calling thread. After a failed page m_failed blocks further pages, and
 * finish() must run to learn whether the whole document reached the file.
 */
#include "itifdocumentwriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QDebug>
#include <QFile>

#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include "systemerrortext.h"
#include "workerthreads.h"

namespace {

// A TIFF in memory: libtiff's own encoder packs one strip there, on any
// thread, and the strip's bytes go into the document as they are.
struct MemoryFile
{
    std::vector<char> bytes;
    // May lie past the end of bytes after a seek; a later write then grows the vector and the gap
    // reads as zeros.
    toff_t at = 0;

    static tmsize_t read(thandle_t handle, void *buffer, tmsize_t size)
    {
        auto *file = static_cast<MemoryFile *>(handle);
        // The sizes are made signed before the subtraction, so a position past the end gives a
        // negative number that is clamped to 0, not a huge unsigned one. With 100 bytes, position
        // 90 and size 20, count is 10.
        const tmsize_t count = std::max<tmsize_t>(
            0, std::min<tmsize_t>(size, tmsize_t(file->bytes.size()) - tmsize_t(file->at)));
        std::memcpy(buffer, file->bytes.data() + file->at, size_t(count));
        file->at += toff_t(count);
        return count;
    }
    static tmsize_t write(thandle_t handle, void *buffer, tmsize_t size)
    {
        auto *file = static_cast<MemoryFile *>(handle);
        // Grows only when the write passes the end, since libtiff also seeks back to patch bytes
        // already written, such as the header's link to the first directory.
        if (file->at + toff_t(size) > file->bytes.size())
            file->bytes.resize(size_t(file->at + toff_t(size)));
        std::memcpy(file->bytes.data() + file->at, buffer, size_t(size));
        file->at += toff_t(size);
        return size;
    }
    static toff_t seek(thandle_t handle, toff_t offset, int whence)
    {
        auto *file = static_cast<MemoryFile *>(handle);
        file->at = whence == SEEK_SET   ? offset
                   : whence == SEEK_CUR ? file->at + offset
                                        : file->bytes.size() + offset;
        return file->at;
    }
    // Nothing to release: the MemoryFile belongs to the caller, who still reads its bytes after
    // the TIFF handle is closed.
    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t handle) { return static_cast<MemoryFile *>(handle)->bytes.size(); }
};

// Sets the fields of a page (or of one strip's page in memory).
bool setPageFields(TIFF *tiff, int width, int height, int rows, int compression)
{
    // The compression comes before the predictor because libtiff knows the predictor tag only once
    // a codec that has it is chosen. Both the document's page and the strips packed in memory take
    // their fields from here: raw strips decode properly only if the two agree on sample layout,
    // compression and predictor.
    return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
           TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
           TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
           TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
           TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression) &&
           TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rows))
           // Neighbouring samples differ little in a scan: LZW packs their
           // differences far better than the samples themselves.
           && (compression != COMPRESSION_LZW || TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL));
}

// The LZW strip of rows RGB rows, as libtiff packs it; empty on failure.
std::vector<char> packedStrip(const cv::Mat &rgb)
{
    // The piece is written as a whole page with a single strip (rows per strip equals its height),
    // so strip 0 holds all of it. The rows must lie in memory without gaps, as rgbStrip's fresh
    // matrices do.
    MemoryFile file;
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    // A failure shows as an empty strip; the document's writer reports it.
    TIFFOpenOptionsSetErrorHandlerExtR(
        options, [](TIFF *, void *, const char *, const char *, va_list) { return 1; }, nullptr);
    TIFF *tiff =
        TIFFClientOpenExt("strip", "wm", &file, &MemoryFile::read, &MemoryFile::write, &MemoryFile::seek,
                          &MemoryFile::close, &MemoryFile::size, nullptr, nullptr, options);
    // libtiff has taken over the handlers by now, so the options can go whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return {};
    std::vector<char> strip;
    if (setPageFields(tiff, rgb.cols, rgb.rows, rgb.rows, COMPRESSION_LZW) &&
        TIFFWriteEncodedStrip(tiff, 0, rgb.data, tmsize_t(rgb.total() * rgb.elemSize())) >= 0) {
        const uint64_t *offsets = nullptr;
        const uint64_t *counts = nullptr;
        // Both arrays belong to the TIFF handle, so the bytes are copied out before the clean-up
        // below. An offset of 8 and a count of 5000 copy bytes 8 to 5007; a range reaching past
        // the buffer leaves the strip empty, which addPage treats as a failure.
        if (TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) &&
            TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts) &&
            offsets[0] + counts[0] <= file.bytes.size())
            strip.assign(file.bytes.begin() + long(offsets[0]),
                         file.bytes.begin() + long(offsets[0] + counts[0]));
    }
    TIFFCleanup(tiff);
    return strip;
}

} // namespace

// Writes the picture row by row into a MemoryFile and hands the bytes over at the end, so on
// failure *bytes keeps what it held.
bool ITifDocumentWriter::encodePicture(const cv::Mat &picture, double xDpi, double yDpi,
                                       const QByteArray &icc, bool bilevel, std::vector<uchar> *bytes)
{
    const int channels = picture.channels();
    if (picture.empty() || (picture.depth() != CV_8U && picture.depth() != CV_16U) || channels < 1 ||
        channels > 4 || (bilevel && picture.type() != CV_8UC1))
        return false;
    MemoryFile file;
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    const auto quiet = [](TIFF *, void *, const char *, const char *, va_list) { return 1; };
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    TIFF *tiff =
        TIFFClientOpenExt("picture", "wm", &file, &MemoryFile::read, &MemoryFile::write, &MemoryFile::seek,
                          &MemoryFile::close, &MemoryFile::size, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return false;
    const bool colour = channels >= 3;
    // The sample past grey or RGB is alpha (straight, as OpenCV holds it),
    // said so for every reader.
    const uint16_t alpha[] = {EXTRASAMPLE_UNASSALPHA};
    // Two channels are grey with alpha, four are BGR with alpha; one and three have none.
    const bool hasAlpha = channels == 2 || channels == 4;
    // Black and white as a fax stores it: a set bit is black.
    const int photometric = bilevel  ? PHOTOMETRIC_MINISWHITE
                            : colour ? PHOTOMETRIC_RGB
                                     : PHOTOMETRIC_MINISBLACK;
    // The order matters: the predictor needs its codec set first, and TIFFDefaultStripSize works
    // from the row size, which depends on the width, bits and samples set before it.
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.cols)) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.rows)) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE,
                           bilevel                     ? 1
                           : picture.depth() == CV_16U ? 16
                                                       : 8) &&
              TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              (!hasAlpha || TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, alpha)) &&
              (bilevel ? TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4)
                       : TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
                             TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL)) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (ok && xDpi > 0 && yDpi > 0)
        ok = TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
             TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(xDpi)) &&
             TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(yDpi));
    if (ok && !icc.isEmpty())
        ok = TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
    // Rows in RGB order, the predictor working in a buffer of their own.
    cv::Mat row;
    // Rounded up to whole bytes: 10 columns take 2 bytes.
    std::vector<uchar> bits(size_t(picture.cols + 7) / 8);
    for (int y = 0; ok && y < picture.rows; ++y) {
        void *data = nullptr;
        if (bilevel) {
            // The loop below only sets bits, so the previous row's must be cleared first.
            std::fill(bits.begin(), bits.end(), 0);
            const uchar *pixel = picture.ptr<uchar>(y);
            for (int x = 0; x < picture.cols; ++x) {
                // The leftmost pixel goes into the highest bit: x = 9 sets 0x40 in byte 1. Any
                // value other than 0 counts as white.
                if (pixel[x] == 0)
                    bits[size_t(x) / 8] |= uchar(0x80 >> (x % 8));
            }
            data = bits.data();
        } else {
            if (channels == 3)
                cv::cvtColor(picture.row(y), row, cv::COLOR_BGR2RGB);
            else if (channels == 4)
                cv::cvtColor(picture.row(y), row, cv::COLOR_BGRA2RGBA);
            else
                picture.row(y).copyTo(row);
            data = row.data;
        }
        ok = TIFFWriteScanline(tiff, data, uint32_t(y), 0) >= 0;
    }
    // Written here, not left to the close, because TIFFClose returns nothing and a failure would
    // go unseen.
    ok = ok && TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    if (!ok)
        return false;
    bytes->assign(file.bytes.begin(), file.bytes.end());
    return true;
}

// The document's file, written through the writer's own descriptor: the
// first failed write or close keeps the system's reason (a full disk says
// "No space left on device"), which libtiff's own file calls let go.
struct ITifDocumentWriter::File
{
    // -1 means not open or already closed, which keeps the destructor from closing a descriptor
    // twice.
    int fd = -1;
    int error = 0;

    ~File()
    {
        // Catches the case where libtiff never took the file over, such as a failed
        // TIFFClientOpenExt.
        if (fd >= 0)
            ::close(fd);
    }
    void fail(int code)
    {
        // Later errors often just follow from the first, so the first one stays.
        if (error == 0)
            error = code;
    }
    static tmsize_t read(thandle_t handle, void *buffer, tmsize_t size)
    {
        auto *file = static_cast<File *>(handle);
        tmsize_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(file->fd, static_cast<char *>(buffer) + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            // End of file: the caller gets the shorter count, not an error.
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }
    static tmsize_t write(thandle_t handle, void *buffer, tmsize_t size)
    {
        auto *file = static_cast<File *>(handle);
        tmsize_t done = 0;
        // The system may take fewer bytes than asked: if 600 of 1000 are written, the next round
        // sends the remaining 400. A result of 0 is treated as EIO, so the loop cannot spin
        // without progress.
        while (done < size) {
            const ssize_t n =
                ::write(file->fd, static_cast<const char *>(buffer) + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                file->fail(n < 0 ? errno : EIO);
                return -1;
            }
            done += n;
        }
        return done;
    }
    static toff_t seek(thandle_t handle, toff_t offset, int whence)
    {
        const off_t at = ::lseek(static_cast<File *>(handle)->fd, off_t(offset), whence);
        return at < 0 ? toff_t(-1) : toff_t(at);
    }
    static int close(thandle_t handle)
    {
        auto *file = static_cast<File *>(handle);
        const int result = file->fd >= 0 ? ::close(file->fd) : 0;
        // Some file systems report a failed write only at close, so this error counts as well.
        if (result != 0)
            file->fail(errno);
        file->fd = -1;
        return result;
    }
    static toff_t size(thandle_t handle)
    {
        struct stat status
        {
        };
        return ::fstat(static_cast<File *>(handle)->fd, &status) == 0 ? toff_t(status.st_size) : 0;
    }
};

int ITifDocumentWriter::rowsPerStrip(int width, int height)
{
    const int rowBytes = std::max(1, width * 3);
    // Rounded down to a multiple of 16, but at least 16. A width of 2480 gives 7440 bytes a row,
    // 140 rows in StripBytes, so 128. Above 21845 pixels the minimum of 16 applies and a strip
    // exceeds StripBytes.
    const int rows = std::max(16, StripBytes / rowBytes / 16 * 16);
    return std::max(1, std::min(rows, height));
}

int ITifDocumentWriter::onError(struct tiff *, void *writer, const char *module, const char *format,
                                va_list arguments)
{
    auto *self = static_cast<ITifDocumentWriter *>(writer);
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    // Keeps the first message. The packing threads use a handler of their own in packedStrip, so
    // they never touch m_error.
    if (self->m_error.isEmpty())
        self->m_error = QString::fromLocal8Bit(text);
    qDebug() << "libtiff:" << module << text;
    return 1; // handled: nothing on the error output
}

ITifDocumentWriter::ITifDocumentWriter(const QString &path, int compression, int dotsPerInch, int jpegQuality,
                                       bool bigTiff)
    : m_file(std::make_unique<File>()), m_compression(compression), m_dotsPerInch(dotsPerInch),
      m_jpegQuality(jpegQuality)
{
    const QByteArray name = QFile::encodeName(path);
    // Empties an existing file at once. If the open fails, m_tiff stays null and addPage and
    // finish return false.
    m_file->fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_file->fd < 0) {
        m_file->fail(errno);
        m_error = fileError();
        return;
    }
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &ITifDocumentWriter::onError, this);
    // Warnings go to the same place; none of them makes the file unusable.
    TIFFOpenOptionsSetWarningHandlerExtR(
        options, [](TIFF *, void *, const char *, const char *, va_list) { return 1; }, nullptr);
    m_tiff =
        TIFFClientOpenExt(name.constData(), bigTiff ? "w8" : "w", m_file.get(), &File::read, &File::write,
                          &File::seek, &File::close, &File::size, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
    // The handle stays open although the document is marked failed, so isOpen() is true here while
    // addPage refuses every page.
    if (!TIFFIsCODECConfigured(uint16_t(compression)) && m_tiff) {
        m_error = QString("compression %1 is not available").arg(compression);
        m_failed = true;
    }
}

ITifDocumentWriter::~ITifDocumentWriter()
{
    // Runs before m_file is destroyed, which the File callbacks need: closing may still write.
    if (m_tiff)
        TIFFClose(m_tiff);
}

bool ITifDocumentWriter::addPage(const cv::Mat &page, double xDpi, double yDpi)
{
    // Both values must be positive, otherwise the document's resolution is used for both axes.
    const bool own = xDpi > 0 && yDpi > 0;
    if (!m_tiff || m_failed)
        return false;
    if (page.empty() || page.type() != CV_8UC3) {
        m_error = "not an 8-bit colour picture";
        m_failed = true;
        return false;
    }
    const int width = page.cols;
    const int height = page.rows;
    const int rows = rowsPerStrip(width, height);
    // Rounded up: 3508 rows in strips of 128 make 28 strips, the last one with 52 rows.
    const int strips = (height + rows - 1) / rows;
    // Set anew for each page, since TIFFWriteDirectory leaves libtiff with a fresh directory.
    bool ok = TIFFSetField(m_tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
              setPageFields(m_tiff, width, height, rows, m_compression) &&
              TIFFSetField(m_tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(m_tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(m_tiff, TIFFTAG_XRESOLUTION, float(own ? xDpi : m_dotsPerInch)) &&
              TIFFSetField(m_tiff, TIFFTAG_YRESOLUTION, float(own ? yDpi : m_dotsPerInch));
    if (ok && m_compression == COMPRESSION_JPEG)
        ok = TIFFSetField(m_tiff, TIFFTAG_JPEGQUALITY, m_jpegQuality);
    // Returns a new matrix each time and only reads the page, so several threads can call it at
    // once.
    const auto rgbStrip = [&](int index) {
        cv::Mat strip;
        const int y = index * rows;
        cv::cvtColor(page.rowRange(y, std::min(height, y + rows)), strip, cv::COLOR_BGR2RGB);
        return strip;
    };
    if (ok && m_compression == COMPRESSION_LZW && strips > 1) {
        // LZW takes most of the time: the strips are packed on every core,
        // each independent of the others, and written in order.
        std::vector<std::vector<char>> packed(static_cast<size_t>(strips));
        // Hands out strip numbers, each to one thread. As packed has its full size beforehand and
        // a thread writes just the elements it drew, no lock is needed.
        std::atomic<int> next{0};
        const auto pack = [&] {
            for (int i = next++; i < strips; i = next++)
                packed[size_t(i)] = packedStrip(rgbStrip(i));
        };
        // Helpers the system will not start leave the packing to the others.
        const int threads = std::min<int>(strips, std::max(1u, std::thread::hardware_concurrency()));
        std::vector<std::thread> helpers = startWorkerThreads(threads - 1, pack);
        // This thread packs too, so the strips get done even when no helper starts.
        pack();
        // The helpers use local variables of this call, and packed may be read only once they are
        // done.
        for (std::thread &helper : helpers)
            helper.join();
        for (int i = 0; ok && i < strips; ++i) {
            const std::vector<char> &strip = packed[size_t(i)];
            if (strip.empty()) {
                m_error = "a strip could not be packed";
                ok = false;
            } else {
                // Only this thread writes to m_tiff, as a TIFF handle must not be used by several
                // threads at once.
                ok = TIFFWriteRawStrip(m_tiff, uint32_t(i), const_cast<char *>(strip.data()),
                                       tmsize_t(strip.size())) >= 0;
            }
        }
    } else {
        // One strip at a time from a buffer of its own (the predictor
        // works in the buffer it is given).
        for (int i = 0; ok && i < strips; ++i) {
            const cv::Mat strip = rgbStrip(i);
            ok = TIFFWriteEncodedStrip(m_tiff, uint32_t(i), strip.data,
                                       tmsize_t(strip.total() * strip.elemSize())) >= 0;
        }
    }
    ok = ok && TIFFWriteDirectory(m_tiff);
    if (!ok) {
        if (m_error.isEmpty())
            m_error = "the page could not be written";
        m_failed = true;
        return false;
    }
    // Counted only after the directory is written, so pages() leaves out a failed page.
    ++m_pages;
    return true;
}

bool ITifDocumentWriter::finish()
{
    if (!m_tiff)
        return false;
    // Flushed separately because TIFFClose reports no result; skipped for a document that has
    // already failed.
    const bool flushed = m_failed || TIFFFlush(m_tiff);
    TIFFClose(m_tiff);
    // Keeps the destructor from closing again, and makes a second finish() return false.
    m_tiff = nullptr;
    if (!flushed && m_error.isEmpty())
        m_error = "the document could not be completed";
    // Read after the close, so an error from closing the file also makes the result false.
    return !m_failed && flushed && m_file->error == 0;
}

QString ITifDocumentWriter::fileError() const
{
    // Still valid after finish(), since the File object lives as long as the writer.
    return m_file->error != 0 ? systemErrorText(m_file->error) : QString();
}

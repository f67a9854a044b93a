// A TIFF a user hands the program, as tiffread reads it for the program and
// Pagefix's path exports alike: the walk of its pages from their headers,
// each page opened at its own directory and read (checked, as stored, in
// grey, in colour, at 8 bits and into a small picture; a JPEG strip libtiff
// notes something about judged again with libjpeg), and the first page as
// Pagefix reads it. Every reading opens the page afresh, as the program
// does. Whole pages are read up to 16 megapixels only: a claim up to the
// program's limit (200 megapixels) costs seconds an input, and is read all
// the same into the small picture, a block at a time.
#include "tiffread.h"

#include <opencv2/imgcodecs.hpp>

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

std::string g_path;

constexpr long long kWholeDecodes = 16 << 20;

// Reads the page at offset once with flags into out (null: the check).
void readOnce(uint64_t offset, int flags, cv::Mat *out, cv::Size size = cv::Size(), bool eightBits = false)
{
    TIFF *tiff = tiffread::openPage(g_path.c_str(), offset);
    if (!tiff)
        return;
    tiffread::readPage(tiff, flags, out, nullptr, size, eightBits);
    TIFFClose(tiff);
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
        TIFFClose(tiff);
        cv::Mat page;
        readOnce(offset, cv::IMREAD_UNCHANGED, &page, cv::Size(40, 30), true);
        readOnce(offset, cv::IMREAD_GRAYSCALE, &page, cv::Size(30, 40));
        const cv::Size stored = pages.sizes[i];
        if ((long long)stored.width * stored.height > kWholeDecodes ||
            (long long)block.width * block.height > kWholeDecodes)
            continue;
        readOnce(offset, cv::IMREAD_UNCHANGED, nullptr);
        readOnce(offset, cv::IMREAD_UNCHANGED, &page);
        readOnce(offset, cv::IMREAD_UNCHANGED, &page, cv::Size(), true);
        readOnce(offset, cv::IMREAD_GRAYSCALE, &page);
        readOnce(offset, cv::IMREAD_COLOR, &page);
        readOnce(offset, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR, &page);
        if (i == 0)
            tiffread::read(g_path.c_str(), cv::IMREAD_COLOR);
    }
    return 0;
}

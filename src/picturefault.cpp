#include "picturefault.h"

#include <csetjmp>
#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <algorithm>

#include <opencv2/imgcodecs.hpp>

#include "jpegerrors.h"

namespace {

// Whether libjpeg decodes the stream to its end without patching anything
// up; the smallest scale and the brightness alone keep it quick.
bool jpegDecodesWhole(std::FILE *stream)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    setQuietJpegErrors(info, errors);
    jpeg_create_decompress(&info);
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_stdio_src(&info, stream);
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    // The colour blocks are read all the same.
    if (info.jpeg_color_space == JCS_YCbCr)
        info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    // In libjpeg's own pool, freed with the decoder however it ends.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * JDIMENSION(info.output_components), 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    const bool whole = errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return whole;
}

} // namespace

PictureFault pictureFault(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return PictureFault::Missing;
    if (info.size() == 0)
        return PictureFault::Empty;
    std::FILE *stream = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!stream)
        return PictureFault::NotPicture;
    unsigned char magic[3] = {};
    const bool jpeg =
        std::fread(magic, 1, 3, stream) == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
    bool whole = true;
    if (jpeg) {
        std::rewind(stream);
        whole = jpegDecodesWhole(stream);
    }
    std::fclose(stream);
    if (jpeg)
        return whole ? PictureFault::None : PictureFault::Damaged;
    // Either reader of ours will do: OpenCV takes TIFFs and others that
    // Qt has no plug-in for.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (reader.canRead())
        return PictureFault::None;
    try {
        return cv::haveImageReader(QFile::encodeName(path).toStdString()) ? PictureFault::None
                                                                          : PictureFault::NotPicture;
    } catch (const cv::Exception &) {
        return PictureFault::NotPicture;
    }
}

PictureChecks::PictureChecks(const QStringList &paths)
    : m_paths(paths), m_faults(size_t(paths.size()), PictureFault::None), m_done(size_t(paths.size()), false)
{
    const int workers = std::min(int(paths.size()), std::max(1, QThread::idealThreadCount()));
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { run(); });
}

PictureChecks::~PictureChecks()
{
    m_cancel = true;
    for (std::thread &worker : m_workers)
        worker.join();
}

void PictureChecks::run()
{
    for (int i = m_next++; i < m_paths.size() && !m_cancel; i = m_next++) {
        const PictureFault fault = pictureFault(m_paths.at(i));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_faults[size_t(i)] = fault;
        m_done[size_t(i)] = true;
        m_ready.notify_all();
    }
}

PictureFault PictureChecks::fault(int index)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ready.wait(lock, [this, index] { return bool(m_done[size_t(index)]); });
    return m_faults[size_t(index)];
}

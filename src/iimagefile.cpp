// Reading, writing and scaling the pictures of page files.
#include "iimagefile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QColorSpace>
#include <QPainter>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "iglobals.h"
#include "ireplacingfile.h"
#include "itifdocumentwriter.h"
#include "jobsettings.h"
#include "jpegerrors.h"
#include "picturescale.h"
#include "systemerrortext.h"

namespace {

bool isJpegPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

bool writeFailed(const QString &path, const QString &reason, QString *error)
{
    qDebug() << "write failed:" << path << reason;
    if (error)
        *error = reason;
    return false;
}

// Replaces path's file with bytes only once all of them are written; error
// receives the system's reason when that fails.
bool commitFile(const QString &path, const char *bytes, qint64 size, QString *error = nullptr)
{
    IReplacingFile file(path);
    if (!file.writeAll(QByteArray::fromRawData(bytes, int(size))) || !file.commit())
        return writeFailed(path, file.errorString(), error);
    return true;
}

void cannotEncode(const QString &path, QString *error, const char *detail = "")
{
    qDebug() << "write failed, cannot encode:" << path << detail;
    if (error)
        *error = QCoreApplication::translate("IImageTansformThread", "the picture cannot be encoded");
}

} // namespace

QImage scaledDown(const QImage &page, const QSize &box, Qt::TransformationMode mode,
                  Qt::AspectRatioMode aspect)
{
    QImage source = page;
    if (mode == Qt::SmoothTransformation && page.width() > 4 * box.width() &&
        page.height() > 4 * box.height())
        source = page.scaled(box * 4, aspect, Qt::FastTransformation);
    return mode == Qt::SmoothTransformation ? smoothScaled(source, box, aspect)
                                            : source.scaled(box, aspect, mode);
}

// ---- writing ---------------------------------------------------------------

int jpegQuality()
{
    return JobSettings::current().jpegQuality();
}

std::vector<int> imageWriteParams()
{
    return JobSettings::current().writeParams();
}

bool patchJfifDensity(std::vector<uchar> &jpeg, int xDpi, int yDpi)
{
    // Start of image, then the JFIF APP0 segment: FF D8 FF E0, length, "JFIF\0",
    // version, unit (byte 13), X density (14, 15), Y density (16, 17).
    static const uchar header[] = {0xFF, 0xD8, 0xFF, 0xE0};
    static const char identifier[] = "JFIF";
    if (jpeg.size() < 18 || !std::equal(header, header + 4, jpeg.begin()) ||
        std::memcmp(jpeg.data() + 6, identifier, 5) != 0 || ((jpeg[4] << 8) | jpeg[5]) < 16)
        return false;
    jpeg[13] = 1;
    jpeg[14] = uchar((xDpi >> 8) & 0xFF);
    jpeg[15] = uchar(xDpi & 0xFF);
    jpeg[16] = uchar((yDpi >> 8) & 0xFF);
    jpeg[17] = uchar(yDpi & 0xFF);
    return true;
}

bool patchJfifDensity(const QString &path, const int &xDpi, const int &yDpi)
{
    if (!isJpegPath(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    file.close();
    std::vector<uchar> bytes(content.begin(), content.end());
    if (!patchJfifDensity(bytes, xDpi, yDpi))
        return false;
    return commitFile(path, reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
}

bool writeImageFile(const cv::Mat &image, const QString &path, QString *error)
{
    return writeImageFile(image, path, std::function<bool(QString *)>(), JobSettings::current(), error);
}

bool saveImageFile(const QImage &image, const QString &path, QString *error)
{
    QByteArray bytes;
    // JPEG at the configured quality, as every other page; the other
    // formats take no quality.
    if (!encodePictureFile(image, QFileInfo(path).suffix(), isJpegPath(path) ? jpegQuality() : -1, &bytes)) {
        cannotEncode(path, error);
        return false;
    }
    return commitFile(path, bytes.constData(), bytes.size(), error);
}

cv::Mat matOfPicture(const QImage &picture)
{
    const auto view = [](const QImage &image, int type) {
        return cv::Mat(image.height(), image.width(), type, const_cast<uchar *>(image.constBits()),
                       size_t(image.bytesPerLine()));
    };
    if (picture.isNull())
        return cv::Mat();
    const QImage::Format format = picture.format();
    if (format == QImage::Format_Grayscale16)
        return view(picture, CV_16UC1).clone();
    if (format == QImage::Format_Grayscale8 ||
        ((format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
          format == QImage::Format_Indexed8) &&
         picture.allGray()))
        return view(picture.convertToFormat(QImage::Format_Grayscale8), CV_8UC1).clone();
    cv::Mat out;
    if (picture.depth() == 64) {
        // 16 bits a sample, in RGBA order in memory.
        const QImage wide = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_RGBA64
                                                                              : QImage::Format_RGBX64);
        cv::cvtColor(view(wide, CV_16UC4), out,
                     picture.hasAlphaChannel() ? cv::COLOR_RGBA2BGRA : cv::COLOR_RGBA2BGR);
    } else if (picture.hasAlphaChannel()) {
        // B, G, R, A in memory, alpha straight.
        out = view(picture.convertToFormat(QImage::Format_ARGB32), CV_8UC4).clone();
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    } else if (format == QImage::Format_RGB32) {
        // B, G, R and a byte to drop: one copy of a large page, not two.
        cv::cvtColor(view(picture, CV_8UC4), out, cv::COLOR_BGRA2BGR);
#endif
    } else {
        cv::cvtColor(view(picture.convertToFormat(QImage::Format_RGB888), CV_8UC3), out, cv::COLOR_RGB2BGR);
    }
    return out;
}

bool encodePictureFile(const QImage &picture, const QString &suffix, int quality, QByteArray *bytes)
{
    if (picture.isNull())
        return false;
    const QString format = suffix.toLower();
    if (format == QLatin1String("tif") || format == QLatin1String("tiff")) {
        // No TIFF plug-in of Qt's is needed: the same writing as every page.
        PageMetadata kept;
        kept.xDpi = dpiOfDotsPerMetre(picture.dotsPerMeterX());
        kept.yDpi = dpiOfDotsPerMetre(picture.dotsPerMeterY());
        if (picture.colorSpace().isValid())
            kept.icc = picture.colorSpace().iccProfile();
        cv::Mat mat = matOfPicture(picture);
        const bool mono =
            picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB;
        const cv::Mat blackAndWhite = mono ? blackAndWhiteMat(mat) : cv::Mat();
        std::vector<uchar> encoded;
        if (!ITifDocumentWriter::encodePicture(blackAndWhite.empty() ? mat : blackAndWhite, kept.xDpi,
                                               kept.yDpi, kept.iccFor(mat.channels()), !blackAndWhite.empty(),
                                               &encoded))
            return false;
        *bytes = QByteArray(reinterpret_cast<const char *>(encoded.data()), int(encoded.size()));
        return true;
    }
    bytes->clear();
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    return picture.save(&buffer, suffix.toLatin1().constData(), quality);
}

namespace {

// The encoded bytes go to the disk in pieces of this size while the rest of
// the page is encoded, so little is left for the flush before the rename.
constexpr size_t kJpegChunk = size_t(1) << 19;

struct FileDestination
{
    jpeg_destination_mgr manager;
    int fd;
    off_t written;
    int error; // errno of a failed write
    JOCTET *buffer;
};

FileDestination &destinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<FileDestination *>(info->dest);
}

// Writes the first size bytes of the buffer and starts their way to the disk;
// a failure ends the encoding.
void writeChunk(j_compress_ptr info, size_t size)
{
    FileDestination &destination = destinationOf(info);
    const JOCTET *bytes = destination.buffer;
    for (size_t left = size; left > 0;) {
        const ssize_t n = ::write(destination.fd, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            destination.error = n < 0 ? errno : EIO;
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        }
        bytes += n;
        left -= size_t(n);
    }
    ::sync_file_range(destination.fd, destination.written, off_t(size), SYNC_FILE_RANGE_WRITE);
    destination.written += off_t(size);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = kJpegChunk;
}

void startDestination(j_compress_ptr info)
{
    FileDestination &destination = destinationOf(info);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = kJpegChunk;
}

boolean emptyDestination(j_compress_ptr info)
{
    writeChunk(info, kJpegChunk);
    return TRUE;
}

void finishDestination(j_compress_ptr info)
{
    writeChunk(info, kJpegChunk - destinationOf(info).manager.free_in_buffer);
}

// 8-bit grey, colour or colour with alpha: what the JPEG writer takes as it
// comes.
bool streamableJpeg(const cv::Mat &image, const QString &path)
{
    return isJpegPath(path) && !image.empty() && image.depth() == CV_8U &&
           (image.channels() == 1 || image.channels() == 3 || image.channels() == 4);
}

// The page encoded as cv::imencode encodes it at this quality (byte for
// byte: libjpeg's defaults, baseline quality tables, alpha dropped), the
// resolution in its JFIF header, into destination as the rows are encoded.
bool encodeJpeg(const cv::Mat &image, int quality, int xDpi, int yDpi, const std::vector<uchar> &exif,
                const QByteArray &icc, FileDestination &destination)
{
    jpeg_compress_struct info{};
    JpegErrors errors{};
    setQuietJpegErrors(info, errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.manager.init_destination = startDestination;
    destination.manager.empty_output_buffer = emptyDestination;
    destination.manager.term_destination = finishDestination;
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(image.cols);
    info.image_height = JDIMENSION(image.rows);
    info.input_components = image.channels();
    info.in_color_space =
        image.channels() == 1 ? JCS_GRAYSCALE : (image.channels() == 3 ? JCS_EXT_BGR : JCS_EXT_BGRX);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::min(std::max(quality, 0), 100), TRUE);
    info.density_unit = 1;
    info.X_density = UINT16(std::clamp(xDpi, 1, 65535));
    info.Y_density = UINT16(std::clamp(yDpi, 1, 65535));
    jpeg_start_compress(&info, TRUE);
    // After the JFIF header, as cameras write them: the EXIF segment (one
    // that fits: PageMetadata::exifBlob), then the colour profile.
    static const char exifName[] = "Exif\0";
    if (!exif.empty()) {
        std::vector<JOCTET> segment(exifName, exifName + sizeof exifName);
        segment.insert(segment.end(), exif.begin(), exif.end());
        jpeg_write_marker(&info, JPEG_APP0 + 1, segment.data(), unsigned(segment.size()));
    }
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET *>(icc.constData()),
                               unsigned(icc.size()));
    for (int y = 0; y < image.rows; ++y) {
        JSAMPROW row = const_cast<JSAMPROW>(image.ptr<uchar>(y));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// What a page's file holds beside its pixels as the page's writing takes
// it; without a page file's, the configured resolution alone.
struct WrittenMetadata
{
    int xDpi = 0;
    int yDpi = 0;
    std::vector<uchar> exif;
    QByteArray icc;

    WrittenMetadata(const cv::Mat &image, const JobSettings &settings, const PageMetadata *kept,
                    std::vector<PageMetadata::Omission> *omitted)
        : xDpi(settings.dpi), yDpi(settings.dpi)
    {
        if (!kept)
            return;
        if (kept->hasResolution()) {
            xDpi = jfifDensity(kept->xDpi);
            yDpi = jfifDensity(kept->yDpi);
        }
        exif = kept->exifBlob(image.size(), PageMetadata::JpegSegment, omitted);
        icc = kept->iccFor(image.channels());
    }
};

// A JPEG page written as it is encoded, under a temporary name until ready
// says it may take its own.
bool writeJpegFile(const cv::Mat &image, const QString &path, const std::function<bool(QString *)> &ready,
                   const JobSettings &settings, const WrittenMetadata &metadata, QString *error)
{
    IReplacingFile file(path);
    if (!file.isOpen())
        return writeFailed(path, file.errorString(), error);
    std::vector<JOCTET> buffer(kJpegChunk);
    FileDestination destination{};
    destination.buffer = buffer.data();
    destination.fd = ::open(QFile::encodeName(file.path()).constData(), O_WRONLY | O_CLOEXEC);
    if (destination.fd < 0)
        return writeFailed(path, systemErrorText(errno), error);
    const bool encoded = encodeJpeg(image, settings.jpegQuality(), metadata.xDpi, metadata.yDpi,
                                    metadata.exif, metadata.icc, destination);
    if (::close(destination.fd) != 0 && encoded && destination.error == 0)
        destination.error = errno;
    if (destination.error != 0)
        return writeFailed(path, systemErrorText(destination.error), error);
    if (!encoded) {
        cannotEncode(path, error);
        return false;
    }
    if (ready && !ready(error))
        return false;
    if (!file.commit())
        return writeFailed(path, file.errorString(), error);
    return true;
}

// The file's bytes as cv::imencode gives them, a JPEG's density patched to
// dpi unless it is 0; with kept, what the page's file held beside its
// pixels as writeImageFile keeps it, what it cannot keep added to omitted.
bool encodeImageFile(const cv::Mat &image, const QString &path, const std::vector<int> &params, int dpi,
                     const PageMetadata *kept, std::vector<uchar> &bytes, QString *error,
                     std::vector<PageMetadata::Omission> *omitted = nullptr)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Black and white of a page that was so: one bit a pixel.
    const cv::Mat blackAndWhite = kept && kept->bilevel ? blackAndWhiteMat(image) : cv::Mat();
    // A TIFF through libtiff, which says which sample is alpha: OpenCV's
    // encoder leaves that out, and readers take the fourth sample for
    // something else.
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) {
        int tiffDpi = 0;
        for (size_t i = 0; i + 1 < params.size(); i += 2) {
            if (params[i] == cv::IMWRITE_TIFF_XDPI)
                tiffDpi = params[i + 1];
        }
        const bool own = kept && kept->hasResolution();
        const cv::Mat &picture = blackAndWhite.empty() ? image : blackAndWhite;
        if (ITifDocumentWriter::encodePicture(picture, own ? kept->xDpi : tiffDpi, own ? kept->yDpi : tiffDpi,
                                              kept ? kept->iccFor(picture.channels()) : QByteArray(),
                                              !blackAndWhite.empty(), &bytes)) {
            // The EXIF added to the page libtiff wrote.
            if (kept && !kept->addTiffExif(bytes, image.size()))
                qDebug() << "written without its EXIF:" << path;
            return true;
        }
    }
    const bool png = suffix == QLatin1String("png");
    std::vector<int> writeParams = params;
    cv::Mat picture = image;
    if (png && !blackAndWhite.empty()) {
        // The bilevel writer takes 0 and 1.
        picture = blackAndWhite / 255;
        writeParams.insert(writeParams.end(), {cv::IMWRITE_PNG_BILEVEL, 1});
    }
    try {
        if (image.empty() || !cv::imencode('.' + suffix.toStdString(), picture, bytes, writeParams)) {
            cannotEncode(path, error);
            return false;
        }
    } catch (const cv::Exception &e) {
        cannotEncode(path, error, e.what());
        return false;
    }
    const bool own = kept && kept->hasResolution();
    if (dpi != 0 && isJpegPath(path))
        patchJfifDensity(bytes, own ? jfifDensity(kept->xDpi) : dpi, own ? jfifDensity(kept->yDpi) : dpi);
    if (png && kept) {
        addPngChunks(bytes, kept->xDpi, kept->yDpi, kept->iccFor(picture.channels()),
                     kept->exifBlob(image.size(), PageMetadata::PngChunk, omitted));
    }
    if (own && suffix == QLatin1String("bmp"))
        setBmpResolution(bytes, kept->xDpi, kept->yDpi);
    return true;
}

// A page written at settings, with kept as writeImageFile keeps it.
bool writePage(const cv::Mat &image, const QString &path, const std::function<bool(QString *)> &ready,
               const JobSettings &settings, const PageMetadata *kept, QString *error,
               std::vector<PageMetadata::Omission> *omitted = nullptr)
{
    if (streamableJpeg(image, path))
        return writeJpegFile(image, path, ready, settings, WrittenMetadata(image, settings, kept, omitted),
                             error);
    std::vector<uchar> bytes;
    return encodeImageFile(image, path, settings.writeParams(), settings.dpi, kept, bytes, error, omitted) &&
           (!ready || ready(error)) &&
           commitFile(path, reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()), error);
}

} // namespace

bool writeImageFile(const cv::Mat &image, const QString &path, const std::vector<int> &params, bool density,
                    QString *error)
{
    std::vector<uchar> bytes;
    // The file appears under its name only once it is complete.
    return encodeImageFile(image, path, params, density ? JobSettings::current().dpi : 0, nullptr, bytes,
                           error) &&
           commitFile(path, reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()), error);
}

bool writeImageFile(const cv::Mat &image, const QString &path, const std::function<bool(QString *)> &ready,
                    const JobSettings &settings, QString *error)
{
    return writePage(image, path, ready, settings, nullptr, error);
}

bool writeImageFile(const cv::Mat &image, const QString &path, const PageMetadata &kept, QString *error,
                    std::vector<PageMetadata::Omission> *omitted)
{
    std::vector<PageMetadata::Omission> lost = kept.omitted;
    const bool written =
        writePage(image, path, std::function<bool(QString *)>(), JobSettings::current(), &kept, error, &lost);
    if (written && omitted)
        *omitted = lost;
    return written;
}

// ---- pictures ------------------------------------------------------------------

cv::Mat rotateMat(cv::Mat image, double angle)
{
    const double turned = std::fmod(angle, 360.0);
    if (turned == std::floor(turned / 90) * 90) {
        // Exact: the turn about a whole-pixel centre put the picture a pixel
        // off, losing its first row or column.
        const int quarters = (int(turned / 90) + 4) % 4;
        if (quarters == 0)
            return image;
        cv::Mat out;
        if (quarters == 2) {
            cv::rotate(image, out, cv::ROTATE_180);
            return out;
        }
        // Each pixel taken whole from where it was, by a map of whole
        // numbers: the same pixels as cv::rotate's, on every core (a large
        // page's transposition took a third of its turn). The map holds
        // short coordinates: a side of 32767 or more is turned by
        // cv::rotate, as are more channels than a map takes.
        const bool clockwise = quarters == 1;
        if (image.cols >= SHRT_MAX || image.rows >= SHRT_MAX || image.channels() > 4) {
            cv::rotate(image, out, clockwise ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE);
            return out;
        }
        const cv::Mat from = clockwise ? (cv::Mat_<double>(2, 3) << 0, 1, 0, -1, 0, image.rows - 1)
                                       : (cv::Mat_<double>(2, 3) << 0, -1, image.cols - 1, 1, 0, 0);
        cv::warpAffine(image, out, from, cv::Size(image.rows, image.cols),
                       cv::INTER_NEAREST | cv::WARP_INVERSE_MAP);
        return out;
    }
    const double a = -angle;
    const double r = a * pi / 180.0;
    const int width = int(image.cols * std::fabs(std::cos(r)) + image.rows * std::fabs(std::sin(r)));
    const int height = int(image.rows * std::fabs(std::cos(r)) + image.cols * std::fabs(std::sin(r)));
    cv::Mat rotation;
    cv::getRotationMatrix2D(cv::Point2f(float(image.cols / 2), float(image.rows / 2)), a, 1.0)
        .convertTo(rotation, CV_32F);
    rotation.at<float>(0, 2) += float((width - image.cols) / 2);
    rotation.at<float>(1, 2) += float((height - image.rows) / 2);
    cv::Mat out;
    const double white = whiteValue(image.depth());
    cv::warpAffine(image, out, rotation, cv::Size(width, height), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(white, white, white, 0));
    return out;
}

bool turnableBy(const cv::Size &size, double angle)
{
    const double turned = std::fmod(angle, 360.0);
    if (turned == std::floor(turned / 90) * 90)
        return true;
    const double r = angle * pi / 180.0;
    const double width = size.width * std::fabs(std::cos(r)) + size.height * std::fabs(std::sin(r));
    const double height = size.height * std::fabs(std::cos(r)) + size.width * std::fabs(std::sin(r));
    return size.width < SHRT_MAX && size.height < SHRT_MAX && width < SHRT_MAX && height < SHRT_MAX;
}

double whiteValue(int depth)
{
    switch (depth) {
    case CV_16U:
        return 65535;
    case CV_32F:
    case CV_64F:
        return 1.0;
    default:
        return 255;
    }
}

namespace {

template <typename T>
void layOnWhite(const cv::Mat &in, cv::Mat &out)
{
    const double white = whiteValue(in.depth());
    for (int y = 0; y < in.rows; ++y) {
        const T *from = in.ptr<T>(y);
        T *to = out.ptr<T>(y);
        for (int x = 0; x < in.cols; ++x, from += 4, to += 3) {
            const double cover = std::clamp(double(from[3]) / white, 0.0, 1.0);
            for (int c = 0; c < 3; ++c)
                to[c] = cv::saturate_cast<T>(from[c] * cover + white * (1 - cover));
        }
    }
}

} // namespace

cv::Mat laidOnWhite(const cv::Mat &image)
{
    if (image.channels() != 4)
        return image;
    cv::Mat out(image.size(), CV_MAKETYPE(image.depth(), 3));
    switch (image.depth()) {
    case CV_8U:
        layOnWhite<uchar>(image, out);
        break;
    case CV_16U:
        layOnWhite<ushort>(image, out);
        break;
    case CV_32F:
        layOnWhite<float>(image, out);
        break;
    case CV_64F:
        layOnWhite<double>(image, out);
        break;
    default:
        cv::cvtColor(image, out, cv::COLOR_BGRA2BGR);
        break;
    }
    return out;
}

QImage laidOnWhite(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.setDotsPerMeterX(picture.dotsPerMeterX());
    flat.setDotsPerMeterY(picture.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

cv::Mat eightBitMat(const cv::Mat &image)
{
    if (image.depth() == CV_8U)
        return image;
    cv::Mat out;
    image.convertTo(out, CV_8U, 255.0 / whiteValue(image.depth()));
    return out;
}

cv::Mat colourMat(const cv::Mat &image)
{
    cv::Mat colour = eightBitMat(laidOnWhite(image));
    if (colour.channels() == 1)
        cv::cvtColor(colour, colour, cv::COLOR_GRAY2BGR);
    return colour;
}

QPair<QImage, QImage> scaleImagePair(QImage left, QImage right, int maxWidth, int height)
{
    const auto toHeight = [height](const QImage &page) {
        if (page.isNull() || page.height() == 0)
            return page;
        const int width = qMax(1, qRound(page.width() * double(height) / page.height()));
        return scaledDown(page, QSize(width, height), Qt::SmoothTransformation, Qt::IgnoreAspectRatio);
    };
    left = toHeight(left);
    right = toHeight(right);
    const int wider = qMax(left.width(), right.width());
    if (wider > maxWidth) {
        const float factor = float(maxWidth) / float(wider);
        const auto shrink = [factor](const QImage &page) {
            return smoothScaled(page, int(page.width() * factor), int(page.height() * factor),
                                Qt::KeepAspectRatio);
        };
        left = shrink(left);
        right = shrink(right);
    }
    return qMakePair(left, right);
}

// ---- page files of a listing ----------------------------------------------------

bool compareImageFileNames(const QFileInfo &a, const QFileInfo &b)
{
    const QStringList left = a.baseName().split('-');
    const QStringList right = b.baseName().split('-');
    if (left.size() < 2 || right.size() < 2)
        return left < right;
    if (left.first() != right.first())
        return left.first() < right.first();
    const int leftNumber = left.at(1).toInt();
    const int rightNumber = right.at(1).toInt();
    if (leftNumber != rightNumber)
        return leftNumber < rightNumber;
    return left.last() < right.last();
}

QPair<QImage, QImage> pairThumbnails(const QImage &left, const QString &leftFailure, const QImage &right,
                                     const QString &rightFailure, int halfWidth, int height)
{
    QPair<QImage, QImage> pair = scaleImagePair(left, right, halfWidth, height);
    // A page that cannot be read takes the other's place, or a page's shape.
    const auto tileSize = [&](const QImage &other) {
        return other.isNull() ? QSize(qMin(halfWidth, height * 3 / 4), height) : other.size();
    };
    if (pair.first.isNull())
        pair.first = unreadablePicture(tileSize(pair.second), leftFailure, false);
    if (pair.second.isNull())
        pair.second = unreadablePicture(tileSize(pair.first), rightFailure, false);
    return pair;
}

QPair<QImage, QImage> loadImagePair(const QString &leftPath, const QString &rightPath, int halfWidth,
                                    int height)
{
    const QSize box(2 * halfWidth, height);
    QString leftFailure, rightFailure;
    const QImage left = loadLocalImage(leftPath, box, Qt::KeepAspectRatio, &leftFailure);
    const QImage right = loadLocalImage(rightPath, box, Qt::KeepAspectRatio, &rightFailure);
    return pairThumbnails(left, leftFailure, right, rightFailure, halfWidth, height);
}

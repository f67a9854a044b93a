/*
 * Carries pictures between QImage and cv::Mat and applies the grey, contrast, sharpness and colour
 * steps to the Mat form. A picture typically enters through cvImage2Mat, passes one or more of the
 * operations and leaves through cvMat2Image, which copies the pixels. The functions keep no state
 * of their own, but the hue step works through the shared adjuster of hslInstance.
 */
#include "opencv/iopencvapi.h"

#include <cstring>

#include <QDebug>
#include <QVector>

#include <opencv2/imgproc.hpp>

#include "opencv/hsl.h"

cv::Mat IOpencvApi::cvImage2Mat(QImage image)
{
    // constBits: the view must point at the caller's buffer, not a detached copy.
    uchar *pixels = const_cast<uchar *>(image.constBits());
    // Qt pads rows to four bytes, so a grey row of 5 pixels takes 8; without the stride the rows
    // would skew.
    const size_t stride = size_t(image.bytesPerLine());
    switch (image.format()) {
    // Palette indexes are taken as grey levels; the colour table is not consulted.
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return cv::Mat(image.height(), image.width(), CV_8UC1, pixels, stride);
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return cv::Mat(image.height(), image.width(), CV_8UC4, pixels, stride);
    // Qt keeps red first in this format, so the channels are swapped into a new Mat that no longer
    // depends on the picture.
    case QImage::Format_RGB888: {
        const cv::Mat rgb(image.height(), image.width(), CV_8UC3, pixels, stride);
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }
    default:
        return cv::Mat();
    }
}

QImage IOpencvApi::cvMat2Image(cv::Mat image)
{
    switch (image.type()) {
    case CV_8UC1: {
        QImage out(image.cols, image.rows, QImage::Format_Indexed8);
        if (out.isNull())
            return out;
        // Indexed pixels need a table to have a colour: index i is mapped to grey level i.
        QVector<QRgb> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[i] = qRgb(i, i, i);
        out.setColorTable(grey);
        for (int row = 0; row < image.rows; ++row)
            std::memcpy(out.scanLine(row), image.ptr(row), size_t(image.cols));
        return out;
    }
    case CV_8UC3: {
        QImage out(image.cols, image.rows, QImage::Format_RGB888);
        if (out.isNull())
            return out;
        // A Mat laid over the picture's own buffer; size and type already fit, so cvtColor writes
        // straight into it.
        cv::Mat rgb(image.rows, image.cols, CV_8UC3, out.bits(), size_t(out.bytesPerLine()));
        cv::cvtColor(image, rgb, cv::COLOR_BGR2RGB);
        return out;
    }
    case CV_8UC4: {
        QImage out(image.cols, image.rows, QImage::Format_RGB32);
        if (out.isNull())
            return out;
        // The fourth byte is ignored; Qt expects it opaque in this format.
        for (int row = 0; row < image.rows; ++row) {
            const quint32 *in = image.ptr<quint32>(row);
            auto *line = reinterpret_cast<quint32 *>(out.scanLine(row));
            for (int x = 0; x < image.cols; ++x)
                line[x] = in[x] | 0xff000000u;
        }
        return out;
    }
    case CV_16UC1:
        return QImage();
    default:
        qDebug() << "ERROR: Mat could not be converted to QImage.";
        return QImage();
    }
}

cv::Mat IOpencvApi::cvGray(cv::Mat image)
{
    cv::Mat grey;
    switch (image.channels()) {
    case 3:
        cv::cvtColor(image, grey, cv::COLOR_RGB2GRAY);
        break;
    case 4:
        cv::cvtColor(image, grey, cv::COLOR_RGBA2GRAY);
        break;
    default:
        // Cloned so that the result does not share pixels with the argument.
        grey = image.clone();
        break;
    }
    return grey;
}

cv::Mat IOpencvApi::cvBrightnessContrast(cv::Mat image, int contrast, int brightness)
{
    cv::Mat out;
    // Type -1 keeps the depth, and results saturate. With contrast 5 and brightness 2, an 8-bit
    // 100 becomes 170, and 200 would be 320 but stops at 255.
    image.convertTo(out, -1, 1.0 + 0.1 * contrast, 10.0 * brightness);
    return out;
}

cv::Mat IOpencvApi::cvSharpen(cv::Mat image, int sharpness)
{
    // Step 0 returns the same pixels, not a copy.
    if (sharpness == 0)
        return image;
    cv::Mat out;
    if (sharpness > 0) {
        // A flat area is scaled by centre - 4: step 2 gives 5.0 and keeps its level, step 5 gives
        // 5.3 and multiplies it by 1.3.
        const float centre = 4.8f + 0.1f * float(sharpness);
        const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, -1, 0, -1, centre, -1, 0, -1, 0);
        cv::filter2D(image, out, image.depth(), kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
    } else {
        // Step -2 averages 3 pixels in a row, step -4 averages 6; step -1 gives width 1, which
        // changes nothing.
        const int width = int(-sharpness * 0.1 * 15);
        cv::blur(image, out, cv::Size(std::max(width, 1), 1), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    }
    return out;
}

cv::Mat IOpencvApi::cvHueSaturationLightness(cv::Mat image, int hue, int saturation, int lightness)
{
    return hslInstance().adjustMaster(image, hue * 18, saturation * 10, lightness * 10);
}

QRectF scaleRectF(const QRectF &rect, double scaleX, double scaleY)
{
    // A negative origin becomes 0 without shortening the size: x -10, width 100 at scale 2 gives
    // left 0, width 200.
    const double left = rect.x() < 0 ? 0.0 : rect.x() * scaleX;
    const double top = rect.y() < 0 ? 0.0 : rect.y() * scaleY;
    return QRectF(left, top, rect.width() * scaleX, rect.height() * scaleY);
}

#include "opencv/iopencvapi.h"

#include <QDebug>
#include <QVector>

QImage IOpencvApi::cvMat2Image(cv::Mat image)
{
    if (image.type() == CV_8UC1) {
        QImage out(image.cols, image.rows, QImage::Format_Indexed8);
        QVector<QRgb> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[i] = qRgb(i, i, i);
        out.setColorTable(grey);
        for (int row = 0; row < image.rows; ++row)
            memcpy(out.scanLine(row), image.ptr(row), size_t(image.cols));
        return out;
    }
    if (image.type() == CV_8UC3) {
        const QImage view(image.data, image.cols, image.rows, int(image.step), QImage::Format_RGB888);
        return view.rgbSwapped();
    }
    if (image.type() == CV_8UC4)
        return QImage(image.data, image.cols, image.rows, int(image.step), QImage::Format_ARGB32);
    qDebug() << "ERROR: Mat could not be converted to QImage.";
    return QImage();
}

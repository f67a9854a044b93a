// Crop steps: a document cut out of a capture by its border, corrected for
// perspective or only straightened, and areas drawn on the live view.
#include "iimagetansformthread.h"

#include <algorithm>
#include <cmath>

#include <QDebug>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "iimagefile.h"

// Cuts a page out of a picture, by four corners or by a rectangle. The corners are first
// multiplied by scaleX and scaleY to become pixels of the picture. TrapezoidalTrim leaves the
// correction to cvCorrectQuad and fills missing corners with (0, 0), while BorderTrim refuses
// fewer than four, turns the corners' bounding box by the edge angle and cuts the upright page
// from it. cropScaledArea takes its rectangle as already scaled. The last two return an empty Mat
// when nothing can be cut, so callers must test for that.
cv::Mat IImageTansformThread::TrapezoidalTrim(cv::Mat image, AutoEdgeData edge, double scaleX, double scaleY)
{
    cv::Point corners[4];
    for (int i = 0; i < 4; ++i) {
        const QPointF corner = i < edge.corners.size() ? edge.corners.at(i) : QPointF();
        corners[i] = cv::Point(int(corner.x() * scaleX), int(corner.y() * scaleY));
    }
    cv::Mat result;
    if (g_threePhoto && !image.empty()) {
        try {
            cv::imwrite((lockedSetting(g_photoPath) + "CorrectQuad.bmp").toLocal8Bit().toStdString(), image);
        } catch (const cv::Exception &e) {
            qDebug() << "cv exception:" << e.what();
        }
        qDebug() << "postion: " << corners[0].x << corners[0].y << corners[1].x << corners[1].y
                 << corners[2].x << corners[2].y << corners[3].x << corners[3].y;
    }
    const int code = IAlgorithmApi::cvCorrectQuad(image, result, corners);
    qDebug() << "TrapezoidalTrim: --> " << code << result.cols << result.rows;
    if (code == -1)
        qDebug() << "TrapezoidalTrim--> image is null.";
    return result;
}

cv::Mat IImageTansformThread::BorderTrim(cv::Mat image, AutoEdgeData edge, QSize size, double scaleX,
                                         double scaleY)
{
    if (image.empty() || edge.corners.size() < 4)
        return cv::Mat();
    // Corners are clamped into the given size; a size that is no real size,
    // or larger than the picture, is taken as the picture's own.
    const int width = size.width() > 0 ? std::min(size.width(), image.cols) : image.cols;
    const int height = size.height() > 0 ? std::min(size.height(), image.rows) : image.rows;

    cv::Point2d scaled[4];
    std::vector<cv::Point> clamped;
    for (int i = 0; i < 4; ++i) {
        scaled[i] = cv::Point2d(edge.corners.at(i).x() * scaleX, edge.corners.at(i).y() * scaleY);
        double x = scaled[i].x, y = scaled[i].y;
        if (x <= 0)
            x = 1;
        if (y <= 0)
            y = 1;
        if (x >= width)
            x = width - 1;
        if (y >= height)
            y = height - 1;
        clamped.emplace_back(int(x), int(y));
    }
    const cv::Rect bounds = cv::boundingRect(clamped) & cv::Rect(0, 0, image.cols, image.rows);
    if (bounds.empty())
        return cv::Mat();
    const cv::Mat region = image(bounds);
    const cv::Mat rotated = rotateMat(region, edge.angle);
    const int rc = rotated.cols, rr = rotated.rows;

    // Corner 1 inside the rotated picture, turned the way rotateMat turns it.
    const double px = int((rc - region.cols) / 2 - bounds.x + scaled[1].x);
    // Half of the growth lies on each side: with 300 rows turned into 380, bounds.y 100 and the
    // corner at 120, py is 40 - 100 + 120 = 60.
    const double py = int((rr - region.rows) / 2 - bounds.y + scaled[1].y);
    const int cx = rc / 2, cy = rr / 2;
    const double a = edge.angle * pi / 180.0;
    const double dx = px - cx, dy = py - cy;
    // Positive angles turn clockwise on the screen, as y grows downwards: at 90 degrees a point 10
    // right of the centre lands 10 below it.
    int x = int(cx + dx * std::cos(a) - dy * std::sin(a));
    int y = int(cy + dx * std::sin(a) + dy * std::cos(a));
    x = std::max(x, 0);
    y = std::max(y, 0);

    // Turning keeps lengths, so the sides are measured on the unturned corners: 0 to 2 is the
    // width, 0 to 1 the height, with corner 1 as the top left.
    double w = cv::norm(scaled[0] - scaled[2]);
    double h = cv::norm(scaled[0] - scaled[1]);
    if (x + w > rc)
        w = rc - x;
    if (y + h > rr)
        h = rr - y;
    qDebug() << "BorderTrim-->1" << rc << rr << x << y << w << h;

    const cv::Rect cut(x, y, int(w), int(h));
    if (cut.width <= 0 || cut.height <= 0 || (cut & cv::Rect(0, 0, rc, rr)) != cut)
        return cv::Mat();
    cv::Mat result = rotated(cut);
    qDebug() << "BorderTrim-->2" << rc << rr << result.cols << result.rows;
    // Past 45 degrees a quarter turn is taken back: at 80 the page ends up turned by -10 in all.
    if (edge.angle > 45.0)
        result = rotateMat(result, -90.0);
    qDebug() << "rotateImage-->3" << edge.angle;
    return result;
}

cv::Mat IImageTansformThread::cropScaledArea(const cv::Mat &image, const QRectF &area)
{
    double width = area.width();
    double height = area.height();
    if (area.x() >= image.cols || area.y() >= image.rows)
        return cv::Mat();
    // Cut back at the right and bottom edges, one short of them.
    if (area.x() + width > image.cols)
        width = image.cols - area.x() - 1;
    if (area.y() + height > image.rows)
        height = image.rows - area.y() - 1;
    // In a picture 1000 wide, x 900 and width 200 leave a width of 99. The left and top are not
    // cut back: an area starting a pixel or more outside them fails the test below.
    const cv::Rect rect(int(area.x()), int(area.y()), int(width), int(height));
    if (rect.width <= 0 || rect.height <= 0 || (rect & cv::Rect(0, 0, image.cols, image.rows)) != rect)
        return cv::Mat();
    // The result shares its pixels with image; clone it before drawing on it.
    return image(rect);
}

/*
 * Keeps the settings and picture steps that camera objects share: resolution lists, document
 * outlines, the auto scanner, zoom, rotation and mirroring. detectDocBorders() reads the flags
 * under m_mutex, searches with the lock released and passes the angle to motionTest(), which
 * decides when sgAutoScanner is emitted. setAutoScannerFlag() arms that chain and empties its
 * angle window, so it has to be called again after a trigger. Zoom, rotation and flip mode are
 * atomics, so the picture methods read them without the lock.
 */
#include "camera/iabstractcamera.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QDebug>
#include <QMap>
#include <QMutexLocker>
#include <QThread>
#include <QTransform>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "picturescale.h"

namespace {

// Nominal resolution of the models that get interpolated sizes, in units of
// 10,000 pixels, keyed "vid&pid" as the device path spells them.
QMap<QString, int> nominalSizes()
{
    QMap<QString, int> table;
    table.insert(QStringLiteral("4b56&0101"), 1000);
    table.insert(QStringLiteral("4b56&0102"), 1000);
    table.insert(QStringLiteral("4b56&0103"), 1300);
    table.insert(QStringLiteral("4b56&0104"), 1300);
    table.insert(QStringLiteral("4b56&0105"), 1600);
    table.insert(QStringLiteral("4b56&0106"), 1600);
    table.insert(QStringLiteral("4b56&0107"), 1600);
    table.insert(QStringLiteral("4b56&0108"), 1800);
    table.insert(QStringLiteral("4b56&0109"), 2000);
    table.insert(QStringLiteral("4b56&010a"), 2100);
    table.insert(QStringLiteral("4b56&010b"), 2400);
    table.insert(QStringLiteral("4b56&010c"), 3000);
    return table;
}

// Sizes a model may offer beyond what its sensor delivers, narrowest first.
const QSize kExtraSizes[] = {
    {3678, 2736}, {4320, 3420}, {4608, 3456}, {4896, 3672}, {5248, 3936},
    {5440, 4080}, {5824, 4368}, {6120, 4590}, {6336, 4752},
};

// 3264 x 2448: frames above this are large enough to be worth zooming.
constexpr qint64 kZoomMinPixels = 7990272;

} // namespace

IAbstractCamera::IAbstractCamera(QObject *parent) : QObject(parent), m_resolution(0, 0) {}

IAbstractCamera::~IAbstractCamera() = default;

// Returns the list unchanged unless the mode, the ids and the model table allow more. For example,
// a 1600 model whose widest page size is 4000 x 3000 has area 1200 and limit 1760: 4320 x 3420
// (1477) and 4608 x 3456 (1592) are added, while 3678 x 2736 (1006) is too small and 4896 x 3672
// (1797) too large.
QList<CameraResolution> IAbstractCamera::extraResolutions(QList<CameraResolution> list, QString pid,
                                                          QString vid)
{
    const int mode = g_currentMode;
    if (list.isEmpty() || (mode != 1 && mode != 3) || (pid.isEmpty() && vid.isEmpty()))
        return list;

    // The extra sizes are pages scaled up from the widest page-shaped size;
    // a wider 16:9 size of the same camera would stretch every page. (They
    // then follow the 16:9 sizes, out of width order.)
    const auto page = std::find_if(list.crbegin(), list.crend(), [](const CameraResolution &r) {
        return !hasShape(r.size, ResolutionShape::Wide);
    });
    // The search from the back finds the widest page size only if the list runs from narrow to
    // wide. A list of nothing but wide sizes falls back to its last entry.
    const CameraResolution widest = page != list.crend() ? *page : list.last();
    const int widestArea = widest.size.width() * widest.size.height() / 10000;

    const QMap<QString, int> table = nominalSizes();
    // The key is case-sensitive and puts the vid first, although the parameters come pid first.
    const auto row = table.constFind(vid + QLatin1Char('&') + pid);
    if (row == table.constEnd())
        return list;

    const int limit = static_cast<int>(row.value() * 1.1);
    if (limit <= 0 || widestArea >= limit)
        return list;

    for (const QSize &candidate : kExtraSizes) {
        const int area = candidate.width() * candidate.height() / 10000;
        if (widestArea < area && area <= limit) {
            // The new entry also carries the driver size it is scaled up from, together with that
            // size's tag.
            list.append(CameraResolution(candidate.width(), candidate.height(), widest.size.width(),
                                         widest.size.height(), widest.tag));
        }
    }
    return list;
}

QList<CameraResolution> IAbstractCamera::resolutions()
{
    QMutexLocker locker(&m_mutex);
    return m_resolutions;
}

// While the auto scanner is on, the border flag is left as it is, but the multi flag is still
// taken. Resetting the counter makes the next multi frame show the stored borders and the one
// after it search.
bool IAbstractCamera::setDocBorderFlags(const bool &border, const bool &multi)
{
    QMutexLocker locker(&m_mutex);
    if (!m_bAutoScanner)
        m_bDocBorder = border;
    m_bMultiBorder = multi;
    m_nBorderCount = 0;
    return true;
}

QList<AutoEdgeData> IAbstractCamera::docBorders()
{
    QMutexLocker locker(&m_mutex);
    return m_docBorders;
}

// Draws the outlines into frame itself and returns the borders. m_docBorders is only read here, so
// a caller that wants later frames to reuse a result has to store it. The caller must not hold
// m_mutex, which is locked inside and is not recursive.
QList<AutoEdgeData> IAbstractCamera::detectDocBorders(cv::Mat &frame)
{
    // Orange in the 4-channel frame, thicker on larger frames.
    const cv::Scalar colour(15, 132, 237, 255);
    const double ratio = frame.rows > 0 ? double(frame.cols) / frame.rows : 0.0;
    const double base = std::abs(ratio - 16.0 / 9.0) < 0.05 ? 1920.0 : 1600.0;
    // Rounded up: 1920 x 1080 gives 2 pixels, 3264 x 2448 gives 4.08 and so 5.
    int thickness = int(std::ceil(2.0 * frame.cols / base));
    if (thickness <= 0)
        thickness = 1;
    auto outline = [&](const cv::Point &a, const cv::Point &b, const cv::Point &c, const cv::Point &d) {
        const cv::Point path[] = {a, b, c, d, a};
        for (int i = 0; i < 4; ++i)
            cv::line(frame, path[i], path[i + 1], colour, thickness, cv::LINE_8, 0);
    };
    auto corner = [](const QPointF &p) { return cv::Point(int(p.x()), int(p.y())); };
    // Frames that do not search show the borders found last. Several
    // documents keep the library's corner order, one document its outline
    // order.
    auto reuseStored = [&](bool libraryOrder) {
        QList<AutoEdgeData> stored;
        {
            QMutexLocker locker(&m_mutex);
            stored = m_docBorders;
        }
        // The library's third and fourth corners are swapped compared with a walk around the page,
        // so its order is joined up as 0, 1, 3, 2.
        const int third = libraryOrder ? 3 : 2;
        const int fourth = libraryOrder ? 2 : 3;
        for (const AutoEdgeData &edge : qAsConst(stored)) {
            // Borders without exactly four corners are not drawn, but they stay in the returned
            // list.
            if (edge.corners.size() == 4)
                outline(corner(edge.corners[0]), corner(edge.corners[1]), corner(edge.corners[third]),
                        corner(edge.corners[fourth]));
        }
        return stored;
    };

    // The search gets its own three-channel copy, taken before any outline is drawn, so the lines
    // cannot be found as edges.
    cv::Mat bgr;
    cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);

    bool multi = false;
    bool autoScan = false;
    int searchCount = 0;
    {
        QMutexLocker locker(&m_mutex);
        multi = m_bMultiBorder;
        autoScan = m_bAutoScanner;
        // The counter makes the multi search run on every other frame: a frame that reads 0 reuses
        // the stored borders and leaves 1 behind, the next reads 1, searches and sets it back to
        // 0.
        if (multi)
            searchCount = m_nBorderCount++;
    }

    QList<AutoEdgeData> borders;
    bool fire = false;
    if (multi) {
        if (searchCount < 1)
            return reuseStored(true);
        {
            QMutexLocker locker(&m_mutex);
            m_nBorderCount = 0;
        }
        int count = 0;
        float angle[10] = {}, x1[10] = {}, y1[10] = {}, x2[10] = {}, y2[10] = {};
        float x3[10] = {}, y3[10] = {}, x4[10] = {}, y4[10] = {};
        if (IAlgorithmApi::cvFindDOCMultiBorder(bgr, &count, angle, x1, y1, x2, y2, x3, y3, x4, y4) ==
            IAlgorithmApi::Busy)
            return reuseStored(true);
        // The result arrays hold ten documents, so the count is clamped before it is used as an
        // index limit.
        count = qBound(0, count, 10);
        for (int i = 0; i < count; ++i) {
            outline(cv::Point(int(x1[i]), int(y1[i])), cv::Point(int(x2[i]), int(y2[i])),
                    cv::Point(int(x4[i]), int(y4[i])), cv::Point(int(x3[i]), int(y3[i])));
            AutoEdgeData edge;
            edge.angle = angle[i];
            // Stored in the library's corner order, which is why the multi branch calls
            // reuseStored(true).
            edge.corners << QPointF(x1[i], y1[i]) << QPointF(x2[i], y2[i]) << QPointF(x3[i], y3[i])
                         << QPointF(x4[i], y4[i]);
            borders << edge;
        }
        // Only the first document's angle drives the auto scanner, and a frame without documents
        // adds nothing to the window.
        if (autoScan && count > 0)
            fire = motionTest(angle[0]);
    } else {
        float angle = 0.0f;
        cv::Point p[4] = {};
        int result = 0;
        if (autoScan) {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
            result = IAlgorithmApi::cvFindDOCBorder(bgr, &angle, &x1, &y1, &x2, &y2, &x3, &y3, &x4, &y4);
            p[0] = cv::Point(int(x1), int(y1));
            p[1] = cv::Point(int(x2), int(y2));
            // The library's fourth corner comes third here, which turns its order into the outline
            // order that reuseStored(false) expects.
            p[2] = cv::Point(int(x4), int(y4));
            p[3] = cv::Point(int(x3), int(y3));
        } else {
            // This search reports no angle, so the border's angle stays 0.
            result = IAlgorithmApi::cvFindQuad(bgr, p);
        }
        if (result == IAlgorithmApi::Busy)
            return reuseStored(false);
        // An empty desk gets no outline: a search that found nothing leaves
        // every corner where it started.
        const bool found = result >= 0 && std::any_of(std::begin(p), std::end(p),
                                                      [](const cv::Point &c) { return c != cv::Point(); });
        if (found) {
            outline(p[0], p[1], p[2], p[3]);
            AutoEdgeData edge;
            edge.angle = angle;
            for (const cv::Point &c : p)
                edge.corners << QPointF(c.x, c.y);
            borders << edge;
        }
        // Unlike the multi branch, a search that found nothing also adds its angle to the window.
        if (autoScan)
            fire = motionTest(angle);
    }
    // Emitted after the locks taken here are released, so a directly connected slot may call
    // methods that lock m_mutex.
    if (fire)
        emit sgAutoScanner();
    return borders;
}

// Works in two phases over a sliding window of angles: the spread must first exceed 1.5, then drop
// below it; exactly 1.5 changes nothing. With a full window of 30 zeros, one reading of 5 marks
// motion at once, stays in the window for the next 29 calls and lets the 30th fire if the other
// readings are 0.
bool IAbstractCamera::motionTest(float angle)
{
    int window = 2 * IConfigureService::instance()->getScannerSensitivity();
    if (window < 30)
        window = 30;

    QMutexLocker locker(&m_mutex);
    if (m_motionValues.size() < window)
        m_motionValues.append(angle);
    else
        m_motionValues[window - 1] = angle;
    // No verdict until the window is full: with the minimum of 30, the first 29 calls return
    // false.
    if (m_motionValues.size() < window)
        return false;

    // Walk the window once for its extremes while moving it on by one.
    float smallest = m_motionValues.first();
    float largest = smallest;
    for (int i = 0; i < m_motionValues.size(); ++i) {
        smallest = std::min(smallest, m_motionValues[i]);
        largest = std::max(largest, m_motionValues[i]);
        if (i > 0)
            m_motionValues[i - 1] = m_motionValues[i];
    }
    const float spread = std::abs(largest - smallest);
    if (!m_bMotion) {
        if (spread > 1.5f)
            m_bMotion = true;
        return false;
    }
    if (spread < 1.5f) {
        // One trigger per arming: with these flags off, detectDocBorders() no longer calls this
        // method.
        m_bAutoScanner = false;
        m_bDocBorder = false;
        m_bMultiBorder = false;
        return true;
    }
    return false;
}

// Modes 4 and 7 switch the border on even when the scanner is being turned off, modes 5 and 6 let
// it follow the argument, and other modes leave it alone. Mode 7 also looks for several documents
// unless certificates are merged.
void IAbstractCamera::setAutoScannerFlag(const bool &on)
{
    IConfigureService *config = IConfigureService::instance();
    const int mode = config->getScannerMode();
    const bool merge = config->getScannerCertificatesMerge() != 0;
    int armed = 0;
    {
        QMutexLocker locker(&m_mutex);
        switch (mode) {
        case 4:
            m_bDocBorder = true;
            break;
        case 7:
            m_bDocBorder = true;
            if (!merge)
                m_bMultiBorder = true;
            break;
        case 5:
        case 6:
            m_bDocBorder = on;
            break;
        default:
            break;
        }
        m_bAutoScanner = on;
        // Angles from an earlier run must not count as motion, so both the phase and the window
        // start afresh.
        m_bMotion = false;
        m_motionValues.clear();
        armed = m_bAutoScanner;
    }
    qInfo().noquote() << QStringLiteral("setAutoScannerFlag %1 %2").arg(int(on)).arg(armed);
}

QImage IAbstractCamera::zoomImage(QImage image)
{
    // m_bZoom is atomic: callers may already hold m_mutex.
    if (!m_bZoom.load())
        return image;
    const int width = image.width();
    const int height = image.height();
    // Multiplied as 64-bit to avoid overflow. A frame of exactly 3264 x 2448 is still returned as
    // it is.
    if (qint64(width) * height <= kZoomMinPixels)
        return image;

    // Each side shrinks by the square root of one half, so the centred cut has half the area and
    // is scaled back to full size. For 4000 x 3000 the cut is 2828 x 2121 at (585, 439).
    const double f = std::sqrt(0.5);
    const double cw = width * f;
    const double ch = height * f;
    const QRect cut(int((width - cw) * 0.5), int((height - ch) * 0.5), int(cw), int(ch));
    return smoothScaled(image.copy(cut), width, height);
}

void IAbstractCamera::setZoomFlag(const bool &on)
{
    QMutexLocker locker(&m_mutex);
    m_bZoom = on;
}

// The result keeps the sign of the sum: turning by -90 from 0 gives -90, so rotation() can return
// negative angles.
void IAbstractCamera::rotate(const double &degrees)
{
    // Keep the angle inside one turn, so 270 + 180 lands on 90.
    m_dRotation = std::fmod(m_dRotation.load() + degrees, 360.0);
}

double IAbstractCamera::rotation()
{
    return m_dRotation.load();
}

void IAbstractCamera::setFlipMode(int mode)
{
    if (mode == FlipNext) {
        const int current = m_nFlipMode.load();
        // Stepping on from FlipBoth, or from a stored value outside the enum, starts again at
        // FlipNone.
        m_nFlipMode = (current >= FlipNone && current < FlipBoth) ? current + 1 : FlipNone;
        return;
    }
    m_nFlipMode = mode;
}

int IAbstractCamera::flipMode()
{
    return m_nFlipMode.load();
}

// The result has its own pixels even when nothing is mirrored, because mirror() then copies.
cv::Mat IAbstractCamera::mirrored(const cv::Mat &image, int mode, bool bottomUp)
{
    cv::Mat out;
    mirror(image, out, mode, bottomUp);
    return out;
}

void IAbstractCamera::mirror(const cv::Mat &image, cv::Mat &out, int mode, bool bottomUp)
{
    bool rows = mode == FlipTopBottom || mode == FlipBoth;
    const bool columns = mode == FlipLeftRight || mode == FlipBoth;
    // Bottom-up rows need one reversal of their own, which cancels a requested one: FlipTopBottom
    // then ends as a plain copy, and FlipLeftRight reverses both rows and columns.
    if (bottomUp)
        rows = !rows;
    // OpenCV's flip codes: negative reverses both directions, 0 the rows and 1 the columns.
    if (rows && columns)
        cv::flip(image, out, -1);
    else if (rows)
        cv::flip(image, out, 0);
    else if (columns)
        cv::flip(image, out, 1);
    else
        image.copyTo(out);
}

cv::Mat IAbstractCamera::flipImage(const cv::Mat &image, int mode)
{
    return mirrored(image, mode, false);
}

// This and the control methods below only log and return true; in the base class, true does not
// mean that a device took the value.
bool IAbstractCamera::setFocusAuto()
{
    qDebug() << "setFocusAuto-->";
    return true;
}

bool IAbstractCamera::setExposureAuto()
{
    qDebug() << "setExposureAuto-->";
    return true;
}

bool IAbstractCamera::setWhiteBalanceAuto()
{
    qDebug() << "setWhiteBalanceAuto-->";
    return true;
}

bool IAbstractCamera::setContrastAuto()
{
    qDebug() << "setContrastAuto-->";
    return true;
}

bool IAbstractCamera::setSaturationAuto()
{
    qDebug() << "setSaturationAuto-->";
    return true;
}

bool IAbstractCamera::setBrightnessAuto()
{
    qDebug() << "setBrightnessAuto-->";
    return true;
}

bool IAbstractCamera::setFocus(const QVariant &value)
{
    qDebug() << "setFocus-->" << value;
    return true;
}

bool IAbstractCamera::setExposure(const QVariant &value)
{
    qDebug() << "setExposure-->" << value;
    return true;
}

bool IAbstractCamera::setContrast(const QVariant &value)
{
    qDebug() << "setContrast-->" << value;
    return true;
}

bool IAbstractCamera::setSaturation(const QVariant &value)
{
    qDebug() << "setSaturation-->" << value;
    return true;
}

bool IAbstractCamera::setBrightness(const QVariant &value)
{
    qDebug() << "setBrightness-->" << value;
    return true;
}

bool IAbstractCamera::videoCaptureFilter(QWidget *parent)
{
    Q_UNUSED(parent);
    qDebug() << "videoCaptureFilter-->";
    return true;
}

ICameraProperties IAbstractCamera::cameraProperties()
{
    QMutexLocker locker(&m_mutex);
    return m_properties;
}

// A quarter turn swaps the sides, 1600 x 1200 becoming 1200 x 1600; an oblique angle enlarges the
// picture to its bounding box. At 0 the same image is returned without a pixel copy.
QImage IAbstractCamera::rotateImage(const QImage &image) const
{
    const double degrees = m_dRotation.load();
    if (degrees == 0.0)
        return image;
    return image.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

#include "camera/iabstractcamera.h"

#include <cmath>

#include <QDebug>
#include <QMap>
#include <QMutexLocker>
#include <QThread>
#include <QTransform>

#include <opencv2/core.hpp>

#include "iglobals.h"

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

IAbstractCamera::IAbstractCamera(QObject *parent)
    : QObject(parent)
    , m_resolution(0, 0)
{
}

IAbstractCamera::~IAbstractCamera() = default;

QList<CameraResolution> IAbstractCamera::extraResolutions(QList<CameraResolution> list, QString pid, QString vid)
{
    const int mode = g_currentMode;
    if (list.isEmpty() || (mode != 1 && mode != 3) || (pid.isEmpty() && vid.isEmpty()))
        return list;

    const CameraResolution widest = list.last();
    const int widestArea = widest.size.width() * widest.size.height() / 10000;

    const QMap<QString, int> table = nominalSizes();
    const auto row = table.constFind(vid + QLatin1Char('&') + pid);
    if (row == table.constEnd())
        return list;

    const int limit = static_cast<int>(row.value() * 1.1);
    if (limit <= 0 || widestArea >= limit)
        return list;

    for (const QSize &candidate : kExtraSizes) {
        const int area = candidate.width() * candidate.height() / 10000;
        if (widestArea < area && area <= limit) {
            list.append(CameraResolution(candidate.width(), candidate.height(),
                                         widest.size.width(), widest.size.height(), widest.tag));
        }
    }
    return list;
}

QList<CameraResolution> IAbstractCamera::resolutions()
{
    return m_resolutions;
}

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

QList<AutoEdgeData> IAbstractCamera::detectDocBorders(cv::Mat &frame)
{
    Q_UNUSED(frame);
    QMutexLocker locker(&m_mutex);
    return m_docBorders;
}

void IAbstractCamera::setAutoScannerFlag(const bool &on)
{
    QMutexLocker locker(&m_mutex);
    m_bAutoScanner = on;
    m_bMotion = false;
    m_motionValues.clear();
}

QImage IAbstractCamera::zoomImage(QImage image)
{
    // m_bZoom is atomic: callers may already hold m_mutex.
    if (!m_bZoom.load())
        return image;
    const int width = image.width();
    const int height = image.height();
    if (qint64(width) * height <= kZoomMinPixels)
        return image;

    const double f = std::sqrt(0.5);
    const double cw = width * f;
    const double ch = height * f;
    const QRect cut(int((width - cw) * 0.5), int((height - ch) * 0.5), int(cw), int(ch));
    return image.copy(cut).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void IAbstractCamera::setZoomFlag(const bool &on)
{
    QMutexLocker locker(&m_mutex);
    m_bZoom = on;
}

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
    if (mode == 0) {
        const int current = m_nFlipMode.load();
        m_nFlipMode = (current >= 1 && current < 4) ? current + 1 : 1;
        return;
    }
    m_nFlipMode = mode;
}

int IAbstractCamera::flipMode()
{
    return m_nFlipMode.load();
}

cv::Mat IAbstractCamera::flipImage(const cv::Mat &image, int mode)
{
    cv::Mat flipped;
    switch (mode) {
    case 2:
        cv::flip(image, flipped, 0);
        break;
    case 3:
        cv::flip(image, flipped, 1);
        break;
    case 4:
        cv::flip(image, flipped, -1);
        break;
    default:
        flipped = image.clone();
        break;
    }
    return flipped;
}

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
    return m_properties;
}

QImage IAbstractCamera::rotateImage(const QImage &image) const
{
    const double degrees = m_dRotation.load();
    if (degrees == 0.0)
        return image;
    return image.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

#include "camera/lasercapture.h"

#include <limits>

#include <opencv2/core.hpp>

namespace {

// A laser stripe lifts its pixels by a hundred levels and more; sensor noise
// and compression ringing stay within a few.
constexpr int kLaserContrast = 40;
// Four stripes across a page cover about half a percent of a frame at any
// resolution; a tenth of that is still far above a handful of noisy pixels.
constexpr double kLaserShare = 0.0005;

cv::Mat view(const QImage &image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar *>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

} // namespace

void LaserCapture::arm()
{
    m_state = State::Switching;
    m_plain = QImage();
    m_attempt = 0;
    m_staleFrames = 0;
}

LaserCapture::Action LaserCapture::frame(const QImage &upright, double exposedAt)
{
    switch (m_state) {
    case State::Idle:
        return Action::None;
    case State::Switching:
        // The last frame before the lights: what the laser picture must differ from.
        m_plain = upright;
        m_attempt = 1;
        m_staleFrames = 0;
        m_switchedAt = std::numeric_limits<double>::infinity();
        m_state = State::Waiting;
        return Action::SwitchOn;
    case State::Waiting:
        break;
    }
    if (exposedAt > m_switchedAt) {
        if (showsLaser(m_plain, upright)) {
            m_state = State::Idle;
            m_plain = QImage();
            return Action::Deliver;
        }
        return failedAttempt();
    }
    if (++m_staleFrames > kMaxStaleFrames)
        return failedAttempt();
    return Action::None;
}

void LaserCapture::switched(double at)
{
    if (m_state == State::Waiting)
        m_switchedAt = at;
}

LaserCapture::Action LaserCapture::failedAttempt()
{
    if (m_attempt < 2) {
        ++m_attempt;
        m_staleFrames = 0;
        m_switchedAt = std::numeric_limits<double>::infinity();
        return Action::SwitchOn;
    }
    m_state = State::Idle;
    m_plain = QImage();
    return Action::GiveUp;
}

bool LaserCapture::showsLaser(const QImage &plain, const QImage &lit)
{
    if (lit.isNull())
        return false;
    // Nothing to hold it against: a resolution change between the two frames.
    if (plain.isNull() || plain.size() != lit.size())
        return true;
    const QImage a = plain.convertToFormat(QImage::Format_RGB32);
    const QImage b = lit.convertToFormat(QImage::Format_RGB32);
    cv::Mat diff;
    cv::absdiff(view(a), view(b), diff);
    cv::Mat channels[4];
    cv::split(diff, channels);
    cv::Mat strongest = cv::max(cv::max(channels[0], channels[1]), channels[2]);
    const int changed = cv::countNonZero(strongest > kLaserContrast);
    return changed >= kLaserShare * double(a.width()) * double(a.height());
}

// Laser captures of a rendered open book with the known answer: the plain
// frame, the laser frame and the photo of one scene, as a scanner of the
// given machine type takes them, optionally turned by a known angle.
#pragma once

#include "kvscene.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace lasercapture {

// Capture size of the scanner models.
inline cv::Size captureSize(int machineType)
{
    return machineType == 2 ? cv::Size(2592, 1944) : cv::Size(3264, 2448);
}

inline kvscene::BookScene scene(int machineType)
{
    kvscene::BookScene s;
    s.camera = kvscene::Camera::forMachineType(machineType);
    s.size = captureSize(machineType);
    return s;
}

// How the camera shows the scene. Its own look: paper with room above it
// for the laser's red, a faint stripe on the dark desk. Pale laser: bright
// paper on which the camera's red clips and the stripe shows as a pale core
// with red edges, a bright red stripe on the desk, little noise.
enum class Look { Own, PaleLaser };

inline void setLook(kvscene::BookScene *s, Look look)
{
    if (look != Look::PaleLaser)
        return;
    s->light.paper = cv::Scalar(228, 232, 234);
    s->light.desk = cv::Scalar(21, 21, 21);
    s->light.noise = 0.7;
    s->laserBloom = 0.04;
    s->laserOnDesk = 0.4;
}

struct Capture
{
    cv::Mat plain; // laser off
    cv::Mat laser; // laser on, other sensor noise
    cv::Mat photo; // the page photo (laser off)
    kvscene::BookTruth truth;
    double turnDeg = 0;
    cv::Mat turn; // 2x3 CV_64F: scene pixels -> capture pixels
};

// Turns every image about the picture centre by angleDeg (counter-clockwise
// on screen for positive angles, as cv::getRotationMatrix2D).
inline Capture render(kvscene::BookScene s, double angleDeg = 0)
{
    Capture c;
    s.laser = true;
    s.light.noiseSeed = 11;
    c.laser = kvscene::renderBook(s, &c.truth);
    s.laser = false;
    s.light.noiseSeed = 12;
    c.plain = kvscene::renderBook(s);
    c.photo = c.plain.clone();
    c.turnDeg = angleDeg;
    c.turn = cv::getRotationMatrix2D(cv::Point2f(s.size.width / 2.0f, s.size.height / 2.0f), angleDeg, 1.0);
    if (angleDeg != 0) {
        for (cv::Mat *m : {&c.plain, &c.laser, &c.photo})
            cv::warpAffine(*m, *m, c.turn, m->size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    return c;
}

// A scene point (pixels) in the turned capture.
inline cv::Point2d turned(const Capture &c, cv::Point2d p)
{
    const double *m0 = c.turn.ptr<double>(0), *m1 = c.turn.ptr<double>(1);
    return {m0[0] * p.x + m0[1] * p.y + m0[2], m1[0] * p.x + m1[1] * p.y + m1[2]};
}

} // namespace lasercapture

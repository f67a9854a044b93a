/*
 * The functions here turn a fixed calibration table into a Camera and convert between image pixels
 * and the desk plane. forMachineType copies one table row, with intrinsics valid at that row's
 * reference height, and scaledTo must rescale them before they are used on an image of another
 * height. On the desk plane, project and deskPoint are inverses of each other.
 */
#include "kvscene.h"

namespace kvscene {

namespace {

struct Set
{
    double ratios[4];
    double depth, fx, fy, cx, cy, height;
    double planes[4][4];
};

// Calibration of the three scanner models, as the flattening engine uses them.
const Set kSets[3] = {
    {{0.212156295, 0.343849493, 0.47091172214, 0.619681621},
     344.0,
     1802.08,
     2000.981 * 0.925,
     1222.24,
     832.6 - 150.0,
     1728.0,
     {{0, 681.33905, -272.095612, 139629.5},
      {0, 725.742859, -372.593597, 142547.203125},
      {0, 895.030273, -560.072571, 165937.75},
      {0, 648.703308, -469.128265, 109149.960938}}},
    {{468.0 / 1536, 708.0 / 1536, 921.0 / 1536, 1152.0 / 1536},
     340.0,
     1456.018,
     1458.226,
     1010.482,
     836.32,
     1536.0,
     {{0, 147.881302, -52.497375, 29150.896484},
      {0, -295.052826, 148.025635, -56338.082031},
      {0, 1365.201538, -805.179688, 234365.640625},
      {-2.953384, 1060.681763, -728.767273, 160808.171875}}},
    {{568.0 / 1944, 845.0 / 1944, 1165.0 / 1944, 1498.0 / 1944},
     353.0,
     1192.9468,
     1000.327,
     1229.211,
     905.034,
     1944.0,
     {{0, 167.316162, -120.095726, 62294.582031},
      {0, -377.230957, 352.77063, -132517.0625},
      {0, 1626.889038, -1938.119507, 535030.4375},
      {0, 1234.372681, -1806.824219, 379260.25}}},
};

} // namespace

Camera Camera::forMachineType(int type)
{
    // A type outside 0..2, such as -1 or 3, falls back to row 0, so the index stays inside the
    // table.
    const Set &s = kSets[(type >= 0 && type <= 2) ? type : 0];
    Camera c;
    c.fx = s.fx;
    c.fy = s.fy;
    c.cx = s.cx;
    c.cy = s.cy;
    c.refHeight = s.height;
    c.deskDepth = s.depth;
    c.hasLaser = true;
    for (int i = 0; i < 4; ++i) {
        c.laserRowRatios[i] = s.ratios[i];
        for (int j = 0; j < 4; ++j)
            c.laserPlanes[i][j] = s.planes[i][j];
    }
    return c;
}

Camera Camera::scaledTo(cv::Size size) const
{
    Camera c = *this;
    if (refHeight <= 0 || size.height <= 0)
        return c;
    // Height alone sets the factor: 1536 reference rows shown in 768 give k = 0.5, so fx 1456.018
    // becomes 728.009. Depth and laser planes are desk lengths and must not scale.
    const double k = size.height / refHeight;
    c.fx *= k;
    c.fy *= k;
    c.cx *= k;
    c.cy *= k;
    c.refHeight = size.height;
    return c;
}

cv::Point2d Camera::project(const cv::Point3d &p) const
{
    // p.z must not be zero.
    return {cx + fx * p.x / p.z, cy + fy * p.y / p.z};
}

cv::Point3d Camera::deskPoint(const cv::Point2d &pixel) const
{
    return {(pixel.x - cx) / fx * deskDepth, (pixel.y - cy) / fy * deskDepth, deskDepth};
}

} // namespace kvscene

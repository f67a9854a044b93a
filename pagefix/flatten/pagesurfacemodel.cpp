/*
 * Holds the camera calibration of the selected machine type and a table of row offsets for small
 * slopes. The constructor zeroes the calibration and builds the table once; setMachine then copies
 * a whole set into the members and refreshes the float planes through loadCoefficients.
 * clearMaskedPixels uses none of this state.
 */
#include "pagesurfacemodel.h"

#include <cmath>
#include <cstring>

namespace {

// The table below fills these fields by position, so reordering them would silently swap values of
// the same type.
struct CalibrationSet
{
    double laserRowRatios[4];
    double deskDepth;
    double fx, fy, cx, cy;
    double workHeight;
    double laserPlanes[4][4];
};

// Indexed directly by machine type. Where the row ratios are written as fractions, the divisor is
// the set's own workHeight, as in 468 / 1536 = 0.305.
const CalibrationSet kCalibration[3] = {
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

PageSurfaceModel::PageSurfaceModel()
    : machineType(0), deskDepth(0), fx(0), fy(0), cx(0), cy(0), workHeight(0), workHeight2(0), coordScale(0),
      coordScale2(0)
{
    std::memset(planeCoefficientsF, 0, sizeof(planeCoefficientsF));
    std::memset(laserRowRatios, 0, sizeof(laserRowRatios));
    std::memset(laserPlanes, 0, sizeof(laserPlanes));

    // pi is taken as 3.14159265 here on purpose: the table values depend on it.
    const double step = (0.1 / 180.0) * 3.14159265;
    for (int i = 0; i < 20; ++i) {
        const double t = std::tan(i * step);
        // Row i stands for i tenths of a degree, 0 to 1.9, and the offset is cut towards zero: i =
        // 10, j = 1000 gives 17.455, stored as 17.
        for (int j = 0; j < 2000; ++j)
            slopeOffsets[i][j] = static_cast<int>(j * t);
    }
    loadCoefficients();
}

PageSurfaceModel::~PageSurfaceModel() = default;

void PageSurfaceModel::setMachine(int type)
{
    // The type is stored even when no set belongs to it, so machineType alone does not tell which
    // calibration is loaded.
    machineType = type;
    if (type >= 0 && type <= 2) {
        const CalibrationSet &set = kCalibration[type];
        std::memcpy(laserRowRatios, set.laserRowRatios, sizeof(laserRowRatios));
        deskDepth = set.deskDepth;
        fx = set.fx;
        fy = set.fy;
        cx = set.cx;
        cy = set.cy;
        workHeight = set.workHeight;
        workHeight2 = set.workHeight;
        // Both heights were just set from the same field, so this is 1 and coordScale2 is 2 for
        // each set.
        coordScale = workHeight * 1.0 / workHeight2;
        coordScale2 = 2 * coordScale;
        std::memcpy(laserPlanes, set.laserPlanes, sizeof(laserPlanes));
    }
    loadCoefficients();
}

// Must run again after any change to laserPlanes, or the float copy goes stale.
void PageSurfaceModel::loadCoefficients()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            planeCoefficientsF[r][c] = static_cast<float>(laserPlanes[r][c]);
}

void PageSurfaceModel::clearMaskedPixels(cv::Mat mask, cv::Mat a, cv::Mat b)
{
    // Checked before the parallel loop, because an exception must not leave an OpenMP region and
    // the row pointers below are not bounds-checked.
    CV_Assert(mask.type() == CV_8UC1 && a.type() == CV_8UC1 && b.type() == CV_8UC1);
    CV_Assert(a.size() == mask.size() && b.size() == mask.size());
    // Each pixel on its own: rows in memory order, shared out.
#pragma omp parallel for schedule(static)
    for (int y = 0; y < mask.rows; ++y) {
        const uchar *m = mask.ptr<uchar>(y);
        uchar *pa = a.ptr<uchar>(y), *pb = b.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x)
            if (m[x] > 100) {
                // The cv::Mat parameters share their pixels with the caller's images, so these
                // writes reach them.
                pa[x] = 0;
                pb[x] = 0;
            }
    }
}

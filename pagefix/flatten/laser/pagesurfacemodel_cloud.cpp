// Laser points in space: each pixel's viewing ray met with its laser plane,
// and the turns that make the spine upright.
#include "pagesurfacemodel.h"

#include <cmath>

FloatLines PageSurfaceModel::toFloatLines(const PointLines &lines)
{
    FloatLines out(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        for (const cv::Point &p : lines[i])
            out[i].emplace_back(float(p.x), float(p.y));
    return out;
}

// Divides by coordScale and cuts the fraction off towards zero, so the results are whole numbers
// held as floats: at a scale of 2, 7 becomes 3.
FloatLines PageSurfaceModel::toModelLines(const FloatLines &lines)
{
    FloatLines out(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        for (const cv::Point2f &p : lines[i])
            out[i].emplace_back(float(int(p.x / coordScale)), float(int(p.y / coordScale)));
    return out;
}

// Undoes the pinhole projection: the pixel's ray is (a, b, 1), and t is the depth at which a t, b
// t, t satisfies the plane equation. For the plane (0, 0, 1, -500), the pixel at (cx, cy) gives
// (0, 0, 500). A miss comes back as the origin, which callers tell by its z of 0.
cv::Point3f PageSurfaceModel::backProject(float u, float v, const float plane[4])
{
    const float a = float((u - cx) / fx);
    const float b = float((v - cy) / fy);
    const float den = plane[0] * a + plane[1] * b + plane[2];
    const float t = -plane[3] / den;
    // A ray along the plane never meets it; one meeting it behind the camera
    // is no point of the page either.
    if (den == 0.0f || !std::isfinite(t) || t <= 0.0f)
        return cv::Point3f(0, 0, 0);
    return cv::Point3f(a * t, b * t, t);
}

bool PageSurfaceModel::backProjectLines(const FloatLines &lines, int offset, SpaceLines *cloud)
{
    std::vector<int> rows;
    for (size_t i = 0; i < lines.size(); ++i)
        rows.push_back(3 - int(i) - offset);
    return backProjectLines(lines, rows, cloud);
}

// Misses stay in the cloud as origins, so point indexes still match those of the input line. The
// line with a miss is finished, but later ones stay empty; use the cloud only when this returns
// true.
bool PageSurfaceModel::backProjectLines(const FloatLines &lines, const std::vector<int> &planeRows,
                                        SpaceLines *cloud)
{
    cloud->assign(lines.size(), std::vector<cv::Point3f>());
    bool ok = planeRows.size() == lines.size();
    for (size_t i = 0; ok && i < lines.size(); ++i) {
        const int row = planeRows[i];
        if (row < 0 || row > 3)
            return false;
        for (const cv::Point2f &p : lines[i]) {
            const cv::Point3f q = backProject(p.x, p.y, planeCoefficientsF[row]);
            ok = ok && q.z > 0.0f;
            (*cloud)[i].push_back(q);
        }
    }
    return ok;
}

// Turns x and y in place and leaves the depth alone. The one split index serves every line.
void PageSurfaceModel::turnCloud(SpaceLines &cloud, cv::Point2f centre, int split, const FoldGeometry &fold)
{
    for (std::vector<cv::Point3f> &line : cloud)
        for (size_t j = 0; j < line.size(); ++j) {
            const float angle = fold.spineTurn + (int(j) < split ? fold.leftTurn : fold.rightTurn);
            // Space has square units: the desk's own angle.
            const float deskAngle = float(ImageToolkit::deskAngle(angle, pixelAspect()));
            const cv::Point2f p =
                ImageToolkit::rotatePoint(cv::Point2f(line[j].x, line[j].y), centre, deskAngle);
            line[j].x = p.x;
            line[j].y = p.y;
        }
}

FloatLines PageSurfaceModel::unturnLines(const FloatLines &lines, cv::Point2f centre, int split,
                                         const FoldGeometry &fold)
{
    FloatLines out(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = 0; j < lines[i].size(); ++j) {
            // The same choice of angle as in turnCloud, negated below, so points must keep their
            // indexes and split its value between the two calls.
            const float angle = fold.spineTurn + (int(j) < split ? fold.leftTurn : fold.rightTurn);
            out[i].push_back(ImageToolkit::turnPoint(lines[i][j], centre, -angle, pixelAspect()));
        }
    return out;
}

/*
 * Draws a synthetic camera picture of an open book lying on a desk and, on request, fills in the
 * matching ground truth. makeSetup turns the scene into a camera, a page profile and a position;
 * castColumns then finds once per image column where the view ray meets the book, since the
 * surface is the same along Y. compose looks up printed pages from an atlas through those columns,
 * and laser stripes, fingers, cross line and finishing are painted over it in that order. A book
 * turned on the desk is rendered upright on a larger frame and warped back, while a page turn adds
 * one flat sheet to the upright render.
 */
#include "sceneinternal.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace kvscene {

using namespace detail;

namespace {

const double kPi = 3.14159265358979323846;

// Book shape: the top page of each side rises from the fold into a hump and
// falls back onto the page block; beyond its outer edge the block's edge
// slopes down to the desk.
struct Shape
{
    // Page width and height as flat paper, the hump's height, and the page block's height at the
    // spine. build must run before any lookup, because h, s and du are empty or zero until then.
    double pw = 0, ph = 0, lift = 0, stack = 0;
    double reach = 0; // horizontal distance from the spine to a top page's outer edge
    double edge = 0;  // horizontal width of the block's sloping edge
    double du = 0;
    std::vector<double> h, s; // height and arc length over u = 0, du, 2du, ...

    double rawHeight(double u) const
    {
        if (u <= reach) {
            const double t = u / reach;
            // The block thins linearly to 75 percent at the outer edge, and the sine is zero at
            // both ends, so the height is exactly stack at the spine and 0.75 * stack at reach.
            // The power 0.7 pulls the peak towards the spine: t^0.7 is 0.5 at about t = 0.37.
            return stack * (1.0 - 0.25 * t) + lift * std::sin(kPi * std::pow(t, 0.7));
        }
        if (u >= reach + edge)
            return 0;
        const double e = (u - reach) / edge;
        // A quarter cosine starts at 0.75 * stack, which meets the top page without a step, and
        // reaches 0 at the desk.
        return 0.75 * stack * std::cos(0.5 * kPi * e);
    }

    // Paper does not stretch, so the curved page must have arc length pw, which makes its
    // horizontal reach shorter than pw. The reach is found by iteration and the tables are then
    // built for the final value.
    void build(double pageWidth, double pageHeight, double liftIn, double stackIn)
    {
        pw = pageWidth;
        ph = pageHeight;
        lift = liftIn;
        stack = stackIn;
        // The edge is 2.5 times as wide as the block is high at the outer side: a stack of 16 ends
        // 12 high and slopes down over 30.
        edge = 2.5 * 0.75 * stack;
        reach = pw;
        const int n = 4000;
        for (int iter = 0; iter < 8; ++iter) {
            du = (reach + edge) / n;
            tabulate(n);
            // Scales the reach by the error in arc length. With pw = 100 and a measured arc of
            // 105, reach shrinks by 100 / 105 and the next round measures again on a new table.
            reach *= pw / arc(reach);
        }
        // The last round changed reach after its table was filled, so step and tables are made
        // once more to agree with it.
        du = (reach + edge) / n;
        tabulate(n);
    }

    void tabulate(int n)
    {
        // One entry more than the n + 1 grid points, so that interpolation at the far end, u =
        // reach + edge, still has a right-hand neighbour.
        h.assign(size_t(n) + 2, 0.0);
        s.assign(size_t(n) + 2, 0.0);
        for (int i = 0; i <= n + 1; ++i)
            h[size_t(i)] = rawHeight(i * du);
        for (int i = 1; i <= n + 1; ++i) {
            const double dh = h[size_t(i)] - h[size_t(i) - 1];
            s[size_t(i)] = s[size_t(i) - 1] + std::sqrt(du * du + dh * dh);
        }
    }

    // Linear interpolation in a table with step du. Positions past the last entry give the last
    // value, so a lookup never reads outside the table.
    static double lerp(const std::vector<double> &tab, double du, double u)
    {
        const double f = u / du;
        const int i = int(f);
        if (i < 0)
            return tab.front();
        if (i + 1 >= int(tab.size()))
            return tab.back();
        const double w = f - i;
        return tab[size_t(i)] * (1 - w) + tab[size_t(i) + 1] * w;
    }

    // Takes a signed distance from the spine; both sides share one profile, so only its size
    // counts. Beyond the block edge this is the desk, at height 0.
    double height(double u) const
    {
        u = std::abs(u);
        return u >= reach + edge ? 0.0 : lerp(h, du, u);
    }
    double slope(double u) const
    {
        u = std::abs(u);
        return (height(u + 0.5 * du) - height(std::max(0.0, u - 0.5 * du))) / du;
    }
    double arc(double u) const { return lerp(s, du, std::abs(u)); }
    // The inverse of arc: finds the horizontal distance at which a given length of paper has been
    // used up. The binary search relies on s rising strictly, which holds because every step adds
    // at least du.
    double uAtArc(double a) const
    {
        auto it = std::lower_bound(s.begin(), s.end(), a);
        if (it == s.begin())
            return 0;
        if (it == s.end())
            return du * double(s.size() - 1);
        const size_t i = size_t(it - s.begin());
        const double w = (a - s[i - 1]) / std::max(1e-12, s[i] - s[i - 1]);
        return du * (double(i - 1) + w);
    }
    double maxHeight() const { return *std::max_element(h.begin(), h.end()); }
};

// Everything derived from the scene that the later steps share. Lengths are in the units of the
// desk depth D, with X and Y measured from the camera's optical axis and Z growing from the camera
// down to the desk.
struct Setup
{
    Camera cam;
    double D = 0;
    Shape shape;
    double spineX = 0, yTop = 0, yBot = 0;
    // Brightness factor applied alike to desk, paper and fingers.
    double gain = 1;
};

// Fills in whatever the scene leaves at 0. With a 2000 pixel wide image, fx = 1000 and D = 500,
// the view spans 1000 on the desk, so a page becomes 420 wide with a lift of 50.4 and a stack of
// 16.8.
Setup makeSetup(const BookScene &sc)
{
    Setup g;
    g.cam = sc.camera.scaledTo(sc.size);
    const Camera &c = g.cam;
    g.D = c.deskDepth;
    const double W = sc.size.width, H = sc.size.height;
    const double xSpan = W * g.D / c.fx, ySpan = H * g.D / c.fy;
    const double pw = sc.pageWidth > 0 ? sc.pageWidth : 0.42 * xSpan;
    const double ph = sc.pageHeight > 0 ? sc.pageHeight : std::min(0.8 * ySpan, 1.414 * pw);
    const double lift = sc.lift > 0 ? sc.lift : 0.12 * pw;
    const double stack = sc.stackHeight > 0 ? sc.stackHeight : 0.04 * pw;
    g.shape.build(pw, ph, lift, stack);
    // Zero means not given and puts the spine under the middle of the picture, which differs from
    // X = 0 when cx is not W / 2. centreY works the same way.
    g.spineX = sc.spineX != 0 ? sc.spineX : (W / 2 - c.cx) * g.D / c.fx;
    const double cy = sc.centreY != 0 ? sc.centreY : (H / 2 - c.cy) * g.D / c.fy;
    g.yTop = cy - ph / 2;
    g.yBot = cy + ph / 2;
    g.gain = sc.bridgeLight ? 1.12 : 1.0;
    return g;
}

// Where the ray of one image column meets the book. The surface does not vary
// along Y, so the meeting point's X and Z depend on the column only.
struct Column
{
    bool book = false;
    int side = 0; // -1 left, +1 right
    double X = 0, Z = 0, u = 0;
    double arc = -1; // distance from the spine along the page; -1 on the block edge
    float shade = 1;
};

// For each column, marches down the ray until it first passes below the surface, then refines that
// crossing by bisection. Taking the first crossing matters because the hump can hide parts of the
// page behind it from a slanting ray.
std::vector<Column> castColumns(const Setup &g, int width)
{
    std::vector<Column> cols;
    cols.resize(size_t(width));
    const Shape &sh = g.shape;
    const double hmax = sh.maxHeight();
    // Starts one unit above the highest point, where no ray can be inside the book yet. render
    // refuses scenes in which this depth would not be positive.
    const double z0 = g.D - hmax - 1.0;
    const double dz = (hmax + 1.0) / 400.0;
    cv::parallel_for_(cv::Range(0, width), [&](const cv::Range &r) {
        for (int x = r.start; x < r.end; ++x) {
            const double dx = (x - g.cam.cx) / g.cam.fx;
            // Negative while the point at depth z is above the surface, zero or positive once it
            // is on or below it.
            const auto F = [&](double z) { return z - g.D + sh.height(z * dx - g.spineX); };
            Column &c = cols[size_t(x)];
            double lo = z0, hi = -1;
            for (double z = z0 + dz; z < g.D + dz; z += dz) {
                // Clamped so that the desk depth itself is tested as the last step; F is never
                // negative there, as heights are not.
                const double zz = std::min(z, g.D);
                if (F(zz) >= 0) {
                    hi = zz;
                    break;
                }
                lo = zz;
            }
            if (hi < 0)
                continue;
            // F(lo) < 0 <= F(hi) holds throughout, and 40 halvings shrink the bracket far below
            // any visible size.
            for (int i = 0; i < 40; ++i) {
                const double m = 0.5 * (lo + hi);
                (F(m) >= 0 ? hi : lo) = m;
            }
            const double X = hi * dx;
            const double u = X - g.spineX;
            // The ray reached the bare desk. The column keeps its defaults, so its X and Z must
            // not be used unless book is set.
            if (sh.height(u) < 1e-6)
                continue;
            c.book = true;
            c.side = u < 0 ? -1 : 1;
            c.X = X;
            c.Z = hi;
            c.u = std::abs(u);
            c.arc = c.u <= sh.reach ? sh.arc(c.u) : -1;
            // Cosine of the angle between the surface normal and the vertical: 1 on level paper,
            // smaller on the steep parts of the hump.
            const double nz = 1.0 / std::sqrt(1.0 + std::pow(sh.slope(c.u), 2));
            // Darkens the gutter: the factor is 0.55 at the spine, about 0.83 at 2.5 percent of
            // the reach, and practically 1 further out.
            const double fold = 1.0 - 0.45 * std::exp(-c.u / (0.025 * sh.reach));
            c.shade = float((0.3 + 0.7 * nz) * fold);
        }
    });
    return cols;
}

// Page texture slots laid side by side in one atlas.
struct Atlas
{
    cv::Mat ink;
    int pageW = 0;
    double ppu = 1;
};

// Prints the pages in the given order, so page i starts at column i * pageW and its baselines are
// entry i of lines. The list must not be empty, and the sheets must share one size because a
// single pageW serves all slots.
Atlas makeAtlas(const Setup &g, const BookScene &sc, const std::vector<std::pair<uint32_t, bool>> &pages,
                std::vector<std::vector<Baseline>> *lines)
{
    Atlas a;
    // Texture pixels per unit of paper: 1.25 times what the camera resolves at the book's highest,
    // closest point, capped so that the longer page side stays within 4000 pixels.
    a.ppu =
        std::min(1.25 * g.cam.fy / (g.D - g.shape.maxHeight()), 4000.0 / std::max(g.shape.pw, g.shape.ph));
    std::vector<cv::Mat> mats;
    for (const auto &p : pages) {
        PrintedSheet ps = printSheet({g.shape.pw, g.shape.ph}, a.ppu, sc.print, p.first, p.second);
        mats.push_back(ps.ink);
        if (lines)
            lines->push_back(ps.lines);
    }
    a.pageW = mats.front().cols;
    cv::hconcat(mats, a.ink);
    return a;
}

// A page swinging over the spine as a flat sheet, at angle theta from the right side.
struct Turn
{
    double theta = 0;
    int frontSlot = 2, backSlot = 3;
};

// Stored as bytes in Frame::kind. Compositing picks its colour rule from it, and the laser drawing
// uses it to separate the desk from everything on top of it.
enum Kind : uchar { Desk = 0, Page = 1, BlockEdge = 2, Sheet = 3 };

struct Frame
{
    cv::Mat kind; // Kind per pixel
    cv::Mat img;
};

float clampf(double v)
{
    return float(std::min(255.0, std::max(0.0, v)));
}

// Paper printed in a given ink colour, ink in 0 (full) .. 255 (none).
cv::Vec3f colouredInk(const cv::Scalar &paper, const cv::Scalar &ink, float inkValue, float light)
{
    const float a = inkValue / 255.f;
    cv::Vec3f v;
    for (int c = 0; c < 3; ++c)
        v[c] = light * float(paper[c] * a + ink[c] * (1.f - a));
    return v;
}

// Works in two passes: the first decides for each pixel what is seen, how bright it is and where
// in the atlas it comes from; the second, after one remap of the whole atlas, mixes the colours.
// turn may be null for a book at rest.
Frame compose(const Setup &g, const BookScene &sc, const std::vector<Column> &cols, const Atlas &atlas,
              int leftSlot, int rightSlot, const Turn *turn)
{
    const cv::Size size = sc.size;
    const Shape &sh = g.shape;
    Frame f;
    f.kind = cv::Mat(size, CV_8UC1, cv::Scalar(Desk));
    cv::Mat shade(size, CV_32FC1, cv::Scalar(1));
    // Positions of -10 lie outside the atlas, so pixels that show no page read the border value
    // 255, which means no ink.
    cv::Mat mapx(size, CV_32FC1, cv::Scalar(-10)), mapy(size, CV_32FC1, cv::Scalar(-10));
    const double ppu = atlas.ppu;
    const double st = turn ? std::sin(turn->theta) : 0, ct = turn ? std::cos(turn->theta) : 1;
    // Depth of the spine, the line about which the turning sheet swings.
    const double zf = g.D - sh.height(0);

    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            const double t = (y - g.cam.cy) / g.cam.fy;
            uchar *k = f.kind.ptr<uchar>(y);
            float *sp = shade.ptr<float>(y);
            float *mx = mapx.ptr<float>(y), *my = mapy.ptr<float>(y);
            for (int x = 0; x < size.width; ++x) {
                const Column &c = cols[size_t(x)];
                double zHit = g.D;
                if (c.book) {
                    const double Y = c.Z * t;
                    if (Y >= g.yTop && Y <= g.yBot) {
                        zHit = c.Z;
                        if (c.arc >= 0) {
                            k[x] = Page;
                            const int slot = c.side < 0 ? leftSlot : rightSlot;
                            // A page texture runs from left to right, but arc is counted from the
                            // spine. The spine is the right edge of a left page, hence the
                            // mirrored distance there.
                            const double tx = c.side < 0 ? sh.pw - c.arc : c.arc;
                            // The half pixel converts from a position on the paper, where 0 is the
                            // sheet's edge, to remap coordinates, where 0 is the centre of the
                            // first pixel.
                            mx[x] = float(slot * atlas.pageW + tx * ppu - 0.5);
                            my[x] = float((Y - g.yTop) * ppu - 0.5);
                            sp[x] = c.shade;
                        } else {
                            k[x] = BlockEdge;
                            const double e = (c.u - sh.reach) / sh.edge;
                            // Nine light and dark bands across the slope suggest the layered
                            // pages; the band factor runs between 0.7 and 1.
                            sp[x] = float(c.shade * 0.8 * (0.85 + 0.15 * std::sin(2 * kPi * 9 * e)));
                        }
                    }
                }
                if (turn) {
                    const double dx = (x - g.cam.cx) / g.cam.fx;
                    // The sheet is the plane st * (X - spineX) + ct * (z - zf) = 0. Putting X = z
                    // * dx into it gives z as a quotient, and a denominator near zero means that
                    // the ray runs along the sheet.
                    const double den = st * dx + ct;
                    if (std::abs(den) > 1e-9) {
                        const double z = (st * g.spineX + ct * zf) / den;
                        // The sheet replaces the pixel only where it is nearer to the camera than
                        // the page, block edge or desk already found.
                        if (z > 0 && z < zHit) {
                            const double X = z * dx, Y = z * t;
                            // Distance from the spine measured along the sheet; it must lie within
                            // the page width for the ray to hit paper.
                            const double s = (X - g.spineX) * ct - (z - zf) * st;
                            if (s >= 0 && s <= sh.pw && Y >= g.yTop && Y <= g.yBot) {
                                k[x] = Sheet;
                                // Until the sheet stands upright it shows the page that was on the
                                // right; after that the back is shown as a left page, with its
                                // texture mirrored about the spine like any left page.
                                const bool front = ct > 0;
                                const int slot = front ? turn->frontSlot : turn->backSlot;
                                const double tx = front ? s : sh.pw - s;
                                mx[x] = float(slot * atlas.pageW + tx * ppu - 0.5);
                                my[x] = float((Y - g.yTop) * ppu - 0.5);
                                sp[x] = float(0.3 + 0.7 * std::abs(ct));
                            }
                        }
                    }
                }
            }
        }
    });

    cv::Mat ink;
    cv::remap(atlas.ink, ink, mapx, mapy, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));

    f.img = cv::Mat(size, CV_8UC3);
    const cv::Scalar paper = sc.light.paper, desk = sc.light.desk;
    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            const uchar *k = f.kind.ptr<uchar>(y);
            const float *sp = shade.ptr<float>(y);
            const uchar *in = ink.ptr<uchar>(y);
            auto *o = f.img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < size.width; ++x) {
                cv::Vec3f v;
                if (k[x] == Desk)
                    v = cv::Vec3f(float(desk[0]), float(desk[1]), float(desk[2])) * float(g.gain);
                else if (k[x] == BlockEdge)
                    v = inkedPaper(paper, 255.f, float(sp[x] * g.gain));
                else if (k[x] == Page && cols[size_t(x)].side < 0 && sc.leftInk[0] >= 0)
                    v = colouredInk(paper, sc.leftInk, in[x], float(sp[x] * g.gain));
                else if (k[x] == Page && cols[size_t(x)].side > 0 && sc.rightInk[0] >= 0)
                    v = colouredInk(paper, sc.rightInk, in[x], float(sp[x] * g.gain));
                else
                    v = inkedPaper(paper, in[x], float(sp[x] * g.gain));
                o[x] = cv::Vec3b(uchar(clampf(v[0])), uchar(clampf(v[1])), uchar(clampf(v[2])));
            }
        }
    });
    return f;
}

// Rows where each laser plane meets the book (book rows) and the desk (desk rows).
void laserRows(const Setup &g, const std::vector<Column> &cols, int height,
               std::array<std::vector<float>, 4> &onBook, std::array<std::vector<float>, 4> &onDesk)
{
    const Camera &c = g.cam;
    const int width = int(cols.size());
    for (int k = 0; k < 4; ++k) {
        onBook[size_t(k)].assign(size_t(width), -1.f);
        onDesk[size_t(k)].assign(size_t(width), -1.f);
        const double a = c.laserPlanes[k][0], b = c.laserPlanes[k][1], cc = c.laserPlanes[k][2],
                     d = c.laserPlanes[k][3];
        // With b near zero the plane runs along Y and does not cut a column at one single row.
        if (!c.hasLaser || std::abs(b) < 1e-12)
            continue;
        for (int x = 0; x < width; ++x) {
            const Column &col = cols[size_t(x)];
            if (col.book) {
                const double Y = -(a * col.X + cc * col.Z + d) / b;
                const double v = c.cy + c.fy * Y / col.Z;
                if (Y >= g.yTop && Y <= g.yBot && v >= 0 && v <= height - 1)
                    onBook[size_t(k)][size_t(x)] = float(v);
            }
            const double X = (x - c.cx) / c.fx * g.D;
            const double Y = -(a * X + cc * g.D + d) / b;
            const double v = c.cy + c.fy * Y / g.D;
            if (v < 0 || v > height - 1)
                continue;
            // Y at which the pixel's own ray passes the book surface. If that lies on the book,
            // the paper covers this desk point and the stripe there cannot be seen.
            const double Ys = col.Z * (v - c.cy) / c.fy;
            if (!col.book || Ys < g.yTop || Ys > g.yBot)
                onDesk[size_t(k)][size_t(x)] = float(v);
        }
    }
}

// The stripe adds red light in proportion to what the surface reflects: strong
// on paper, weak on print and, unless the scene gives the desk its own
// reflectance, on the dark desk. Bloom lights green and blue by a share of it.
void drawStripes(cv::Mat &img, const cv::Mat &kind, const std::array<std::vector<float>, 4> &onBook,
                 const std::array<std::vector<float>, 4> &onDesk, double sigma, const BookScene &sc)
{
    const double strength = std::min(1.0, std::max(0.0, sc.laserStrength));
    const double paperRed = sc.light.paper[2];
    const int W = img.cols;
    // Rows per column by central difference, or 0 next to a gap, so that a missing row (-1) does
    // not pass for a steep stripe.
    const auto slopeAt = [&](const std::vector<float> &r, int x) {
        const float a = r[size_t(std::max(0, x - 1))], b = r[size_t(std::min(W - 1, x + 1))];
        if (a < 0 || b < 0)
            return 0.0;
        return (b - a) / 2.0;
    };
    // At four sigma the Gaussian is down to about 0.0003, so even the full 510 adds less than one
    // grey level.
    const int reach = int(std::ceil(4 * sigma));
    for (int pass = 0; pass < 2; ++pass) {
        const auto &rows = pass == 0 ? onBook : onDesk;
        for (int k = 0; k < 4; ++k) {
            const std::vector<float> &r = rows[size_t(k)];
            for (int x = 0; x < W; ++x) {
                if (r[size_t(x)] < 0)
                    continue;
                const double m = slopeAt(r, x);
                const double cosA = 1.0 / std::sqrt(1.0 + m * m);
                // A steep stripe spans several rows in one column.
                const int extra = int(std::ceil(std::abs(m) / 2));
                const int y0 = std::max(0, int(r[size_t(x)]) - reach - extra);
                const int y1 = std::min(img.rows - 1, int(r[size_t(x)]) + reach + extra + 1);
                for (int y = y0; y <= y1; ++y) {
                    const uchar kd = kind.at<uchar>(y, x);
                    // Book rows light only pixels that are not desk, and desk rows only desk
                    // pixels. This keeps the glow of one surface from spilling across the book's
                    // outline onto the other.
                    if ((pass == 0) != (kd != Desk))
                        continue;
                    // Turns the vertical distance into the distance across the stripe, so that a
                    // slanting stripe keeps its width. At slope 3 the factor is about 0.32.
                    double dist = std::abs(y - r[size_t(x)]) * cosA;
                    if (extra > 0)
                        dist = std::max(0.0, dist - 0.5 * std::abs(m) * cosA);
                    const double I = std::exp(-dist * dist / (2 * sigma * sigma));
                    cv::Vec3b &p = img.at<cv::Vec3b>(y, x);
                    // Reflectance is read from the red already in the picture: blank paper gives
                    // about its shading, and dark print gives nearly nothing. The cap of 1.2 holds
                    // back pixels brighter than the paper colour.
                    const double albedo = kd == Desk && sc.laserOnDesk > 0
                                              ? sc.laserOnDesk
                                              : std::min(1.2, p[2] / std::max(1.0, paperRed));
                    // The factor 510 is twice the pixel range, so a strength of 0.5 already
                    // saturates the stripe's centre on fully reflecting paper.
                    const double red = 510.0 * strength * albedo * I;
                    p[2] = cv::saturate_cast<uchar>(p[2] + red);
                    for (int c : {0, 1})
                        p[c] = cv::saturate_cast<uchar>(p[c] + sc.laserBloom * red);
                }
            }
        }
    }
}

// Builds the outline as one closed loop in page coordinates, with u counted outwards from the
// spine and mirrored by side, and projects every point at its own height. Zero width or reach
// selects a share of the page width.
std::vector<cv::Point2f> fingerOutline(const Setup &g, const Finger &fg)
{
    const Shape &sh = g.shape;
    const double w = fg.width > 0 ? fg.width : 0.085 * sh.pw;
    const double in = fg.reach > 0 ? fg.reach : 0.1 * sh.pw;
    const double side = fg.rightPage ? 1.0 : -1.0;
    const double edgeU = sh.reach;
    const double yc = g.yTop + std::min(1.0, std::max(0.0, fg.at)) * sh.ph;
    // Beyond the page edge the finger stays at least at this level instead of following the
    // block's slope down to the desk.
    const double rest = sh.height(edgeU) + 0.4 * w;
    std::vector<cv::Point2f> pts;
    // Tip: a half circle on the page; the rest runs straight out past the book.
    const double tipU = edgeU - in + w / 2, outU = edgeU + sh.edge + 2.5 * in;
    const auto push = [&](double u, double Y) {
        const double hgt = std::max(sh.height(u) + 0.4 * w, u > edgeU ? rest : 0.0);
        const double X = g.spineX + side * u;
        const cv::Point2d p = g.cam.project({X, Y, g.D - hgt});
        pts.emplace_back(float(p.x), float(p.y));
    };
    for (int i = 0; i <= 16; ++i) {
        // The angle runs from 90 to 270 degrees, so the arc bulges towards the spine and ends at
        // yc + w / 2, where the first straight side takes over.
        const double a = kPi / 2 + kPi * i / 16;
        push(tipU + std::cos(a) * w / 2, yc - std::sin(a) * w / 2);
    }
    for (int i = 0; i <= 16; ++i)
        push(tipU + (outU - tipU) * i / 16, yc + w / 2);
    for (int i = 0; i <= 16; ++i)
        push(outU - (outU - tipU) * i / 16, yc - w / 2);
    return pts;
}

// Paints over whatever is in the picture, stripes included, and collects all fingers in fingerMask
// so that the truth can drop the stripe rows they cover. boxes gets one entry per finger in scene
// order, clipped to the image.
void drawFingers(cv::Mat &img, cv::Mat &fingerMask, const Setup &g, const BookScene &sc,
                 std::vector<cv::Rect> *boxes)
{
    fingerMask = cv::Mat::zeros(img.size(), CV_8UC1);
    const cv::Rect all(0, 0, img.cols, img.rows);
    for (const Finger &fg : sc.fingers) {
        const std::vector<cv::Point2f> pts = fingerOutline(g, fg);
        std::vector<cv::Point> ip;
        for (const auto &p : pts)
            ip.emplace_back(cvRound(p.x), cvRound(p.y));
        cv::Mat one = cv::Mat::zeros(img.size(), CV_8UC1);
        cv::fillPoly(one, std::vector<std::vector<cv::Point>>{ip}, cv::Scalar(255), cv::LINE_8);
        if (boxes)
            boxes->push_back(cv::boundingRect(ip) & all);
        cv::Mat dist;
        cv::distanceTransform(one, dist, cv::DIST_L2, 3);
        double maxD = 1;
        cv::minMaxLoc(dist, nullptr, &maxD);
        const cv::Vec3f base = fg.cot ? cv::Vec3f(70, 180, 212) : cv::Vec3f(112, 140, 200);
        for (int y = 0; y < img.rows; ++y) {
            const uchar *m = one.ptr<uchar>(y);
            const float *d = dist.ptr<float>(y);
            auto *o = img.ptr<cv::Vec3b>(y);
            for (int x = 0; x < img.cols; ++x) {
                if (!m[x])
                    continue;
                // Rounded: darker towards the outline.
                const float k = float(g.gain * (0.72 + 0.33 * std::sqrt(d[x] / std::max(1.0, maxD))));
                o[x] = cv::Vec3b(uchar(clampf(base[0] * k)), uchar(clampf(base[1] * k)),
                                 uchar(clampf(base[2] * k)));
            }
        }
        fingerMask |= one;
    }
}

void drawCross(cv::Mat &img, const Camera &c)
{
    const int t = std::max(1, img.rows / 800);
    const int x = cvRound(c.cx), y = cvRound(c.cy);
    for (int yy = 0; yy < img.rows; ++yy)
        for (int xx = x - t / 2; xx <= x + (t - 1) / 2; ++xx)
            if (xx >= 0 && xx < img.cols)
                img.at<cv::Vec3b>(yy, xx)[2] = cv::saturate_cast<uchar>(img.at<cv::Vec3b>(yy, xx)[2] + 180);
    for (int yy = y - t / 2; yy <= y + (t - 1) / 2; ++yy)
        if (yy >= 0 && yy < img.rows)
            for (int xx = 0; xx < img.cols; ++xx)
                if (std::abs(xx - x) > t / 2)
                    img.at<cv::Vec3b>(yy, xx)[2] =
                        cv::saturate_cast<uchar>(img.at<cv::Vec3b>(yy, xx)[2] + 180);
}

// Numbers the pages 2 * spread for left and 2 * spread + 1 for right, so a page keeps its seed
// whether it lies still or is being turned. The left page of spread 1 is number 2 and gets seed +
// 2026.
uint32_t pageSeed(uint32_t seed, int spread, bool right)
{
    return seed + 1013u * uint32_t(2 * spread + (right ? 1 : 0));
}

bool validScene(const BookScene &sc)
{
    const Camera &c = sc.camera;
    // Page sizes, lift and stack may be 0, since makeSetup then picks a default; negative values
    // are refused.
    return sc.size.width > 0 && sc.size.height > 0 && c.fx > 0 && c.fy > 0 && c.refHeight > 0 &&
           c.deskDepth > 0 && sc.pageWidth >= 0 && sc.pageHeight >= 0 && sc.lift >= 0 && sc.stackHeight >= 0;
}

// finished: the lens blur, vignetting, sensor noise and cross line are added;
// a turned book is rendered without them and gets them once it is turned.
cv::Mat render(const BookScene &sc, BookTruth *truth, int spread, const Turn *turn, bool finished = true)
{
    if (!validScene(sc))
        return {};
    const Setup g = makeSetup(sc);
    const Shape &sh = g.shape;
    if (g.D - sh.maxHeight() <= 1.0)
        return {};
    const std::vector<Column> cols = castColumns(g, sc.size.width);

    // Slots 0 and 1 are the pages lying flat. During a turn the right one already belongs to the
    // next spread, because the lifting sheet uncovers it.
    std::vector<std::pair<uint32_t, bool>> pages = {
        {pageSeed(sc.seed, spread, false), sc.blankLeft},
        {pageSeed(sc.seed, turn ? spread + 1 : spread, true), sc.blankRight}};
    if (turn) {
        // Slots 2 and 3 are the two faces of the sheet: the old right page in front and the next
        // left page behind, which is why the picture carries on smoothly when the turn ends.
        pages.push_back({pageSeed(sc.seed, spread, true), sc.blankRight});
        pages.push_back({pageSeed(sc.seed, spread + 1, false), sc.blankLeft});
    }
    std::vector<std::vector<Baseline>> lines;
    const Atlas atlas = makeAtlas(g, sc, pages, &lines);
    Frame f = compose(g, sc, cols, atlas, 0, 1, turn);

    std::array<std::vector<float>, 4> onBook, onDesk;
    laserRows(g, cols, sc.size.height, onBook, onDesk);
    if (sc.laser && sc.camera.hasLaser && !turn) {
        const double sigma = sc.laserWidth > 0 ? sc.laserWidth : std::max(1.5, sc.size.height / 700.0);
        drawStripes(f.img, f.kind, onBook, onDesk, sigma, sc);
    }
    cv::Mat fingerMask;
    std::vector<cv::Rect> boxes;
    // Must come after the stripes, because a finger hides the laser line beneath it.
    drawFingers(f.img, fingerMask, g, sc, &boxes);
    if (finished) {
        if (sc.crossLine)
            drawCross(f.img, g.cam);
        finish(f.img, sc.light, noiseSeedOf(sc.light, sc.seed + uint32_t(spread)));
    }

    if (truth) {
        BookTruth &t = *truth;
        t = BookTruth();
        t.camera = g.cam;
        t.pageWidth = sh.pw;
        t.pageHeight = sh.ph;
        t.lift = sh.lift;
        t.stackHeight = sh.stack;
        const double zf = g.D - sh.height(0);
        t.foldColumn = g.cam.cx + g.cam.fx * g.spineX / zf;
        t.foldTop = g.cam.cy + g.cam.fy * g.yTop / zf;
        t.foldBottom = g.cam.cy + g.cam.fy * g.yBot / zf;

        const cv::Rect all(0, 0, sc.size.width, sc.size.height);
        // Bounding box of one side of the book from the spine out to uEnd. The whole curve is
        // sampled, not just its corners, because the raised hump is nearer to the camera and may
        // project further out than the ends.
        const auto outlineBox = [&](int side, double uEnd) {
            std::vector<cv::Point2f> p;
            const int n = 200;
            for (int i = 0; i <= n; ++i) {
                const double u = uEnd * i / n;
                const double X = g.spineX + side * u, Z = g.D - sh.height(u);
                for (double Y : {g.yTop, g.yBot}) {
                    const cv::Point2d q = g.cam.project({X, Y, Z});
                    p.emplace_back(float(q.x), float(q.y));
                }
            }
            float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
            for (const auto &q : p) {
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
            // The second corner of a cv::Rect is exclusive, so one is added to keep the last
            // touched pixel inside.
            const cv::Rect r(cv::Point(int(std::floor(x0)), int(std::floor(y0))),
                             cv::Point(int(std::floor(x1)) + 1, int(std::floor(y1)) + 1));
            return r & all;
        };
        t.leftPage = outlineBox(-1, sh.reach);
        t.rightPage = outlineBox(1, sh.reach);
        t.book = outlineBox(-1, sh.reach + sh.edge) | outlineBox(1, sh.reach + sh.edge);

        for (int side = 0; side < 2; ++side) {
            for (const Baseline &b : lines[size_t(side)]) {
                TextLine tl;
                tl.rightPage = side == 1;
                tl.flatY = b.y;
                // Flat positions are distances from the spine. On a left page of width 150, a
                // baseline from 10 to 130 becomes 20 to 140; the ends swap so that flatFrom
                // remains the smaller one.
                tl.flatFrom = side == 1 ? b.from : sh.pw - b.to;
                tl.flatTo = side == 1 ? b.to : sh.pw - b.from;
                const double sgn = side == 1 ? 1.0 : -1.0;
                for (int i = 0; i <= 32; ++i) {
                    const double a = tl.flatFrom + (tl.flatTo - tl.flatFrom) * i / 32;
                    // Equal steps along the paper are not equal steps across the desk, so each
                    // sample goes through the arc table before it is projected.
                    const double u = sh.uAtArc(a);
                    const cv::Point2d q =
                        g.cam.project({g.spineX + sgn * u, g.yTop + b.y, g.D - sh.height(u)});
                    tl.image.emplace_back(float(q.x), float(q.y));
                }
                t.lines.push_back(std::move(tl));
            }
        }

        for (int k = 0; k < 4; ++k) {
            std::vector<float> &out = t.laserRows[size_t(k)];
            out.assign(size_t(sc.size.width), -1.f);
            for (int x = 0; x < sc.size.width; ++x) {
                // A book row takes precedence over a desk row in the same column, and a row
                // covered by a finger is reported as -1. The rows do not depend on whether the
                // scene has the laser switched on.
                float v = onBook[size_t(k)][size_t(x)];
                if (v < 0)
                    v = onDesk[size_t(k)][size_t(x)];
                if (v >= 0 && fingerMask.at<uchar>(cvRound(v), x))
                    v = -1.f;
                out[size_t(x)] = v;
            }
        }
        t.fingerBoxes = boxes;
    }
    return f.img;
}

// Where a pixel of an image whose camera is turned about its optical axis
// lands in the upright camera's image: 2x3, in normalised coordinates a
// rotation by angleDeg (counter-clockwise on screen), so that it also holds
// for pixels that are not square.
cv::Matx23d axisTurn(const Camera &from, const Camera &to, double angleDeg)
{
    const double a = angleDeg * kPi / 180, c = std::cos(a), s = std::sin(a);
    const double m01 = s * to.fx / from.fy, m10 = -s * to.fy / from.fx, m11 = c * to.fy / from.fy;
    const double k00 = c * to.fx / from.fx;
    return {k00, m01, to.cx - k00 * from.cx - m01 * from.cy, m10, m11, to.cy - m10 * from.cx - m11 * from.cy};
}

cv::Point2f turned(const cv::Matx23d &m, cv::Point2d p)
{
    return {float(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2)), float(m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2))};
}

cv::Rect turnedBox(const cv::Matx23d &m, const cv::Rect &r, const cv::Rect &all)
{
    // An empty box stays as it is; turning its corners could otherwise make it look occupied.
    if (r.area() == 0)
        return r;
    std::vector<cv::Point2f> p;
    for (const cv::Point2d q :
         {cv::Point2d(r.x, r.y), cv::Point2d(r.br().x, r.y), cv::Point2d(r.br()), cv::Point2d(r.x, r.br().y)})
        p.push_back(turned(m, q));
    return cv::boundingRect(p) & all;
}

// A book turned on the desk under a camera and lasers that stay put is the
// upright book seen by a camera turned the other way about its optical axis,
// with the laser planes turned along: rendered so on a larger frame, then
// turned back into the camera's own frame.
cv::Mat renderTurned(const BookScene &sc, BookTruth *truth)
{
    if (!validScene(sc))
        return {};
    const Setup g = makeSetup(sc);
    const Camera cam = g.cam;
    const double a = sc.turnDeg * kPi / 180, c = std::cos(a), s = std::sin(a);

    // The frame the upright book is rendered on: large enough that turning
    // it leaves no corner of the picture uncovered.
    Camera up = cam;
    // Maps the final picture's corners into the upright view, to see how far that view must extend
    // past the original frame.
    const cv::Matx23d back = axisTurn(cam, cam, -sc.turnDeg);
    double x0 = 0, x1 = sc.size.width - 1, y0 = 0, y1 = sc.size.height - 1;
    for (const cv::Point2d q : {cv::Point2d(0, 0), cv::Point2d(sc.size.width, 0),
                                cv::Point2d(sc.size.width, sc.size.height), cv::Point2d(0, sc.size.height)}) {
        const cv::Point2f p = turned(back, q);
        x0 = std::min(x0, double(p.x));
        x1 = std::max(x1, double(p.x));
        y0 = std::min(y0, double(p.y));
        y1 = std::max(y1, double(p.y));
    }
    // The same padding goes on both sides, so shifting cx and cy by it keeps the optical axis on
    // the same spot. It also leaves W / 2 - cx unchanged, so a spine or centre of exactly 0 still
    // gets the same default in makeSetup.
    const int padX = int(std::ceil(std::max(-x0, x1 - (sc.size.width - 1)))) + 2;
    const int padY = int(std::ceil(std::max(-y0, y1 - (sc.size.height - 1)))) + 2;
    BookScene pre = sc;
    pre.turnDeg = 0;
    pre.size = cv::Size(sc.size.width + 2 * padX, sc.size.height + 2 * padY);
    up.cx += padX;
    up.cy += padY;
    up.refHeight = pre.size.height;
    // Plane n . P + d = 0 of the turned world is (R^T n) . P + d = 0 here.
    for (auto &p : up.laserPlanes) {
        // Only the X and Y parts of the normal change, since the turn is about the Z axis through
        // the camera; the plane's distance d stays too.
        const double pa = p[0], pb = p[1];
        p[0] = c * pa - s * pb;
        p[1] = s * pa + c * pb;
    }
    pre.camera = up;
    // The same book: its sizes and place as the scene's defaults make them.
    pre.pageWidth = g.shape.pw;
    pre.pageHeight = g.shape.ph;
    pre.lift = g.shape.lift;
    pre.stackHeight = g.shape.stack;
    pre.spineX = g.spineX;
    pre.centreY = (g.yTop + g.yBot) / 2;

    BookTruth preTruth;
    const cv::Mat upright = render(pre, truth ? &preTruth : nullptr, 0, nullptr, false);
    if (upright.empty())
        return {};
    const cv::Matx23d toImage = axisTurn(up, cam, sc.turnDeg);
    cv::Mat img;
    const cv::Scalar desk = sc.light.desk * g.gain;
    // warpAffine takes the forward mapping from upright to final picture and inverts it itself.
    // The border is filled with the desk colour including the gain, so it matches the rendered
    // desk.
    cv::warpAffine(upright, img, cv::Mat(toImage), sc.size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, desk);
    // Cross line and finishing belong to the camera, not to the book, so they are applied after
    // the warp and do not turn with the page.
    if (sc.crossLine)
        drawCross(img, cam);
    finish(img, sc.light, noiseSeedOf(sc.light, sc.seed));

    if (truth) {
        BookTruth &t = *truth;
        // Copies everything first; sizes and flat line positions do not change with the turn, and
        // the fields in image coordinates are then replaced or turned in place.
        t = preTruth;
        t.camera = cam;
        const cv::Rect all(0, 0, sc.size.width, sc.size.height);
        const cv::Point2f top = turned(toImage, {preTruth.foldColumn, preTruth.foldTop});
        const cv::Point2f bottom = turned(toImage, {preTruth.foldColumn, preTruth.foldBottom});
        // A turned fold is no longer upright, so a single column can only be given as the middle
        // between its two ends.
        t.foldColumn = (top.x + bottom.x) / 2;
        t.foldTop = top.y;
        t.foldBottom = bottom.y;
        t.leftPage = turnedBox(toImage, preTruth.leftPage, all);
        t.rightPage = turnedBox(toImage, preTruth.rightPage, all);
        t.book = turnedBox(toImage, preTruth.book, all);
        for (cv::Rect &r : t.fingerBoxes)
            r = turnedBox(toImage, r, all);
        for (TextLine &line : t.lines)
            for (cv::Point2f &p : line.image)
                p = turned(toImage, p);
        // Stripe rows per column of the picture, between the turned samples.
        for (size_t k = 0; k < 4; ++k) {
            const std::vector<float> &from = preTruth.laserRows[k];
            std::vector<float> &out = t.laserRows[k];
            out.assign(size_t(sc.size.width), -1.f);
            for (size_t x = 0; x + 1 < from.size(); ++x) {
                if (from[x] < 0 || from[x + 1] < 0)
                    continue;
                const cv::Point2f p = turned(toImage, {double(x), from[x]});
                const cv::Point2f q = turned(toImage, {double(x + 1), from[x + 1]});
                // Visits the whole columns between two turned neighbours and interpolates the row.
                // From (10.4, 200) to (11.3, 202) only column 11 is hit, with row 200 + 2 * 0.6 /
                // 0.9 = 201.33.
                for (int u = int(std::ceil(std::min(p.x, q.x))); u <= int(std::floor(std::max(p.x, q.x)));
                     ++u) {
                    if (u < 0 || u >= sc.size.width || q.x == p.x)
                        continue;
                    const float v = p.y + (q.y - p.y) * (float(u) - p.x) / (q.x - p.x);
                    if (v >= 0 && v <= sc.size.height - 1)
                        out[size_t(u)] = v;
                }
            }
        }
    }
    return img;
}

} // namespace

// Each call builds the whole profile anew, so many positions are better passed to bookHeightsAt
// together.
double bookHeightAt(const BookScene &scene, double x)
{
    return bookHeightsAt(scene, {x})[0];
}

// Heights above the desk at desk positions xs, in the same X coordinate as spineX. An invalid
// scene gives 0 for each position, the same as bare desk.
std::vector<double> bookHeightsAt(const BookScene &scene, const std::vector<double> &xs)
{
    std::vector<double> heights(xs.size(), 0.0);
    if (!validScene(scene))
        return heights;
    const Setup g = makeSetup(scene);
    for (size_t i = 0; i < xs.size(); ++i)
        heights[i] = g.shape.height(xs[i] - g.spineX);
    return heights;
}

cv::Mat renderBook(const BookScene &scene, BookTruth *truth)
{
    if (scene.turnDeg != 0)
        return renderTurned(scene, truth);
    return render(scene, truth, 0, nullptr);
}

// Each cycle is a rest followed by a turn. With rest 2, turn 1 and repeat set, t = 7.5 is spread 2
// at rest, and t = 8.5 is the same spread half turned. Without repeat, spread 1 stays from t = 3
// on.
PageTurnState pageTurnState(const PageTurnScript &script, double t)
{
    PageTurnState s;
    // The tiny minimum keeps the cycle above zero, since both divisions below need it.
    const double rest = std::max(0.0, script.rest), turn = std::max(1e-6, script.turn);
    t = std::max(0.0, t);
    const double cycle = rest + turn;
    if (!script.repeat && t >= cycle) {
        s.spread = 1;
        return s;
    }
    const double k = std::floor(t / cycle);
    const double ph = t - k * cycle;
    s.spread = int(k);
    if (ph >= rest) {
        s.moving = true;
        s.progress = std::min(1.0, (ph - rest) / turn);
    }
    return s;
}

cv::Mat renderPageTurn(const BookScene &scene, const PageTurnScript &script, double t, PageTurnState *state)
{
    const PageTurnState s = pageTurnState(script, t);
    if (state)
        *state = s;
    if (!s.moving)
        return render(scene, nullptr, s.spread, nullptr);
    Turn turn;
    // Eases the motion so that the sheet starts and stops gently; a progress of 0.25 gives only
    // about 0.15.
    const double e = 0.5 - 0.5 * std::cos(kPi * s.progress);
    // The angle runs from about 11 to 169 degrees. A sheet flat at spine height would lie beneath
    // the humps of the pages and be hidden by them.
    turn.theta = kPi * (0.06 + 0.88 * e);
    return render(scene, nullptr, s.spread, &turn);
}

} // namespace kvscene

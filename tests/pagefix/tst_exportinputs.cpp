// Bad input through the exported interface, one row per export and kind of
// input: pictures no camera gives (whose working copies would take
// gigabytes), missing outputs, corners beside the picture, frames without
// laser light. Every row answers at once with its code, leaves the caller's
// outputs alone where it says so, and throws nothing across the interface.
#include "pagefix.h"

#include "kvscene.h"

#include <QtTest>

#include <functional>
#include <map>

namespace {

// Built on the first call and then shared by every row that uses it. The single colour leaves
// nothing to outline, which is what the bare desk rows need.
const cv::Mat &desk()
{
    static const cv::Mat d(600, 800, CV_8UC3, cv::Scalar(24, 23, 22));
    return d;
}

// A sheet on the desk, something the detectors can outline.
const cv::Mat &sheet()
{
    // The lambda is called on the spot, so the scene is rendered once, on first use. The size has
    // to be set before the corners, since they are computed from it.
    static const cv::Mat s = [] {
        kvscene::DocumentScene scene;
        scene.size = cv::Size(800, 600);
        scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.7, 6);
        return kvscene::renderDocument(scene);
    }();
    return s;
}

// A small open book with its laser frames, taken by the narrow road.
struct SmallBook
{
    // The photo holds the same pixels as the plain frame in a buffer of its own; the laser frame
    // is the same scene rendered with the laser switched on.
    cv::Mat photo, plain, laser;
};

const SmallBook &smallBook()
{
    static const SmallBook b = [] {
        kvscene::BookScene scene;
        scene.camera = kvscene::Camera::forMachineType(0);
        scene.size = cv::Size(1280, 960);
        SmallBook book;
        book.plain = kvscene::renderBook(scene);
        book.photo = book.plain.clone();
        // Set only after the plain frame is rendered, so the two frames differ in nothing but this
        // flag.
        scene.laser = true;
        book.laser = kvscene::renderBook(scene);
        return book;
    }();
    return b;
}

// cv::Mat takes rows first, while the row names below give width first: this strip of 4000 rows
// and 1 column appears there as "1 x 4000", and the flat strip as "5000 x 3".
const cv::Mat kTallStrip(4000, 1, CV_8UC3, cv::Scalar::all(200));
const cv::Mat kLongStrip(60000, 3, CV_8UC3, cv::Scalar::all(200));
const cv::Mat kFlatStrip(3, 5000, CV_8UC3, cv::Scalar::all(200));
const cv::Mat kBand(60, 2600, CV_8UC3, cv::Scalar::all(200));

// A picture the caller had in its output before the call.
cv::Mat marker()
{
    // Each call allocates new pixels, so several outputs in one row never share a buffer.
    return cv::Mat(3, 3, CV_8UC1, cv::Scalar(5));
}

// Size and type are tested before the pixel is read, because at<uchar> is only valid on a
// one-channel 8-bit picture that has that pixel. The && stops early for a released, empty output.
bool isMarker(const cv::Mat &m)
{
    return m.size() == cv::Size(3, 3) && m.type() == CV_8UC1 && m.at<uchar>(1, 1) == 5;
}

struct Case
{
    int code;                       // the export's answer
    // The pictures are captured as cv::Mat copies, which share and keep alive their pixels until
    // the row runs.
    std::function<int(bool *)> run; // the call; sets the flag when the outputs are as promised
};

std::map<QString, Case> &cases()
{
    // Filled by the first call, which also renders the sheet and the book; later calls return the
    // same table. Both the data function and the test go through it. A std::map sorts its keys, so
    // the rows run in order of name, not in the order added.
    static std::map<QString, Case> table;
    if (!table.empty())
        return table;
    // The name is the key, so a second case under the same name would silently replace the first.
    auto add = [](const QString &name, int code, std::function<int(bool *)> run) {
        table[name] = Case{code, std::move(run)};
    };
    auto quadCall = [](const cv::Mat &image) {
        return [image](bool *kept) {
            cv::Point quad[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
            const int rc = findQuad(image, quad);
            *kept = quad[0] == cv::Point(7, 7) && quad[3] == cv::Point(7, 7);
            return rc;
        };
    };
    // With no quad there is no output to inspect, so only the code counts. The sheet is a usable
    // picture, which leaves the null pointer as the only cause of the -6.
    add("findQuad, null quad", -6, [](bool *kept) {
        *kept = true;
        return findQuad(sheet(), nullptr);
    });
    add("findQuad, tall strip", -1, quadCall(kTallStrip));
    add("findQuad, long strip", -1, quadCall(kLongStrip));
    add("CorrectQuadAuto, tall strip", -2, [](bool *kept) {
        cv::Mat result = marker();
        const int rc = CorrectQuadAuto(kTallStrip, result);
        *kept = isMarker(result);
        return rc;
    });
    // Reads corners 0 to 3 without a check, so each list passed in must hold at least four points.
    auto correctCall = [](std::vector<cv::Point> corners) {
        return [corners](bool *kept) {
            cv::Mat result = marker();
            cv::Point quad[4] = {corners[0], corners[1], corners[2], corners[3]};
            const int rc = CorrectQuad(sheet(), result, quad);
            *kept = isMarker(result);
            return rc;
        };
    };
    add("CorrectQuad, null quad", -6, [](bool *kept) {
        cv::Mat result = marker();
        const int rc = CorrectQuad(sheet(), result, nullptr);
        *kept = isMarker(result);
        return rc;
    });
    // The sheet is 800 x 600, so a smallest x of 1200 puts this quad wholly to its right, although
    // it is a proper 300 x 300 square.
    add("CorrectQuad, corners beside the picture", -3,
        correctCall({{1200, 100}, {1500, 100}, {1500, 400}, {1200, 400}}));
    // The first corner lies inside the sheet; it is the extent, 39990 by 29990 pixels, that has to
    // be refused.
    add("CorrectQuad, corners 40000 pixels apart", -3,
        correctCall({{10, 10}, {40000, 10}, {40000, 30000}, {10, 30000}}));
    // Each coordinate still fits in an int, but adding two of them gives 4000000000, past the
    // limit of 2147483647, so int arithmetic on these corners would overflow.
    add("CorrectQuad, corners past int range", -3,
        correctCall({{10, 10}, {2000000000, 10}, {2000000000, 2000000000}, {10, 2000000000}}));

    for (int type : {0, 2}) {
        // nullAt is the index of the output passed as null, 0 for the angle up to 8 for y4; -1
        // matches no index, so all nine are passed.
        auto borderCall = [type](const cv::Mat &image, int nullAt) {
            return [type, image, nullAt](bool *kept) {
                // Set while the row runs, not while the table is built: by then the loop is over,
                // so the type has to be captured by value.
                setMachineType(type);
                float v[9];
                std::fill(v, v + 9, -7.0f);
                float *p[9];
                for (int k = 0; k < 9; ++k)
                    p[k] = k == nullAt ? nullptr : &v[k];
                const int rc = findDOCBorder(image, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
                setMachineType(0);
                *kept = std::all_of(v, v + 9, [](float f) { return f == -7.0f; });
                return rc;
            };
        };
        const QString t = QString("findDOCBorder type %1, ").arg(type);
        add(t + "null angle", -6, borderCall(sheet(), 0));
        add(t + "null y4", -6, borderCall(sheet(), 8));
        add(t + "empty picture", -1, borderCall(cv::Mat(), -1));
        add(t + "tall strip", -1, borderCall(kTallStrip, -1));
        add(t + "long strip", -1, borderCall(kLongStrip, -1));
        // The picture itself is acceptable and merely shows no sheet, hence -3 and not the -1 of a
        // refused picture.
        add(t + "bare desk", -3, borderCall(desk(), -1));
    }

    // The numbering is shifted by one from borderCall, because count comes first: 0 is count and 1
    // to 9 are the arrays. So 8 makes p[7] null, which is x4, while 8 in borderCall means y4. With
    // -1 nothing is null.
    auto multiCall = [](const cv::Mat &image, int nullAt) {
        return [image, nullAt](bool *kept) {
            float a[9][10];
            for (auto &row : a)
                std::fill(row, row + 10, -7.0f);
            float *p[9];
            for (int k = 0; k < 9; ++k)
                p[k] = k == nullAt - 1 ? nullptr : a[k];
            int count = 99;
            const int rc = findDOCMultiBorder(image, nullAt == 0 ? nullptr : &count, p[0], p[1], p[2], p[3],
                                              p[4], p[5], p[6], p[7], p[8]);
            *kept = count == 99;
            for (const auto &row : a)
                *kept = *kept && std::all_of(row, row + 10, [](float f) { return f == -7.0f; });
            return rc;
        };
    };
    add("findDOCMultiBorder, null count", -6, multiCall(sheet(), 0));
    add("findDOCMultiBorder, null x4 array", -6, multiCall(sheet(), 8));
    add("findDOCMultiBorder, tall strip", -1, multiCall(kTallStrip, -1));
    add("findDOCMultiBorder, long strip", -1, multiCall(kLongStrip, -1));

    add("imagePagination, tall strip", -1, [](bool *kept) {
        // Copying the constant gives a non-const cv::Mat over the same pixels.
        cv::Mat image = kTallStrip, left = marker(), right = marker();
        const int rc = imagePagination(image, left, right);
        *kept = left.empty() && right.empty(); // released on entry
        return rc;
    });

    // One output is always null here, and nullAt must be 0, 1 or 2, since it indexes p without a
    // check. All three markers must survive, so the missing output has to be noticed before the
    // outputs are released.
    auto noLaserCall = [](const cv::Mat &image, int split, int nullAt) {
        return [image, split, nullAt](bool *kept) {
            cv::Mat out[3] = {marker(), marker(), marker()};
            cv::Mat *p[3] = {&out[0], &out[1], &out[2]};
            p[nullAt] = nullptr;
            const int rc = bookSpreadNoLaser(image, p[0], p[1], p[2], split, nullptr, 0, 1, 0);
            *kept = isMarker(out[0]) && isMarker(out[1]) && isMarker(out[2]);
            return rc;
        };
    };
    add("bookSpreadNoLaser, no left page (split 1)", -1, noLaserCall(smallBook().photo, 1, 1));
    add("bookSpreadNoLaser, no right page (split 1)", -1, noLaserCall(smallBook().photo, 1, 2));
    add("bookSpreadNoLaser, no spread (split 0)", -1, noLaserCall(smallBook().photo, 0, 0));
    // Here all outputs are present and the picture is at fault, so the call gets as far as
    // releasing them and they come back empty, not as markers.
    add("bookSpreadNoLaser, tall strip", -1, [](bool *kept) {
        cv::Mat out[3] = {marker(), marker(), marker()};
        const int rc = bookSpreadNoLaser(cv::Mat(9000, 801, CV_8UC3, cv::Scalar::all(200)), &out[0], &out[1],
                                         &out[2], 1, nullptr, 0, 1, 0);
        *kept = out[0].empty() && out[1].empty() && out[2].empty(); // released on entry
        return rc;
    });
    // The pages would go to files, so there is no cv::Mat to inspect and only the code is checked.
    add("bookSpreadNoLaserByPath, no left page path", -1, [](bool *kept) {
        *kept = true;
        return bookSpreadNoLaserByPath("/nonexistent/in.png", "/tmp/spread.png", nullptr, "/tmp/right.png", 1,
                                       nullptr, 0, 1);
    });

    enum Laser { WithLaser, PFinger };
    // Serves both laser exports; the PFinger one takes a further last argument, given as 1. Unlike
    // in noLaserCall, nullAt may be -1, meaning that all outputs are passed.
    auto laserCall = [](Laser which, cv::Mat photo, cv::Mat plain, cv::Mat laser, int split, int nullAt) {
        return [=](bool *kept) {
            cv::Mat out[3] = {marker(), marker(), marker()};
            cv::Mat *p[3] = {&out[0], &out[1], &out[2]};
            // nullAt also decides what is promised: with a null output the markers must survive,
            // and otherwise the outputs must come back released.
            if (nullAt >= 0)
                p[nullAt] = nullptr;
            const int rc = which == WithLaser ? bookSpreadWithLaser(photo, plain, laser, p[0], p[1], p[2],
                                                                    split, nullptr, 0, 1, 0)
                                              : bookSpreadWithLaser_PFinger(photo, plain, laser, p[0], p[1],
                                                                            p[2], split, nullptr, 0, 1, 0, 1);
            *kept = nullAt >= 0 ? isMarker(out[0]) && isMarker(out[1]) && isMarker(out[2])
                                : out[0].empty() && out[1].empty() && out[2].empty();
            return rc;
        };
    };
    const SmallBook &b = smallBook();
    for (Laser which : {WithLaser, PFinger}) {
        const QString n = which == WithLaser ? "bookSpreadWithLaser, " : "bookSpreadWithLaser_PFinger, ";
        // The four picture rows spoil one input at a time: the photo twice, then both frames with
        // the same band, then the laser frame alone. The other inputs come from the small book.
        add(n + "photo 5000 x 3", -1, laserCall(which, kFlatStrip, b.plain, b.laser, 1, -1));
        add(n + "photo 1 x 4000", -1, laserCall(which, kTallStrip, b.plain, b.laser, 1, -1));
        add(n + "frames 2600 x 60", -1, laserCall(which, b.photo, kBand, kBand, 1, -1));
        add(n + "laser frame 3 x 60000", -1, laserCall(which, b.photo, b.plain, kLongStrip, 1, -1));
        add(n + "no right page (split 1)", -1, laserCall(which, b.photo, b.plain, b.laser, 1, 2));
        add(n + "no spread (split 0)", -1, laserCall(which, b.photo, b.plain, b.laser, 0, 0));
    }
    // No laser light at all: nothing was flattened from laser lines, so the
    // export without fallback has no pages to give.
    add("bookSpreadWithLaser_PFinger, identical frames", -2,
        laserCall(PFinger, b.photo, b.plain, b.plain, 1, -1));
    add("bookSpreadWithLaserByPath, no spread path", -1, [](bool *kept) {
        *kept = true;
        return bookSpreadWithLaserByPath("/nonexistent/a.png", "/nonexistent/b.png", "/nonexistent/c.png",
                                         nullptr, "/tmp/left.png", "/tmp/right.png", 0, nullptr, 0, 1);
    });
    return table;
}

} // namespace

class TestExportInputs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every data row, so the type returns to 0 even when an export throws
    // before borderCall can reset it.
    void cleanup() { setMachineType(0); }
    void badInput_data();
    void badInput();
    void narrowRoadWithLaserLight();
};

void TestExportInputs::badInput_data()
{
    // Only the name travels through the data table; the test uses it to look up the case, so the
    // std::function needs no registration as a Qt metatype.
    QTest::addColumn<QString>("name");
    for (const auto &c : cases())
        QTest::newRow(qPrintable(c.first)) << c.first;
}

void TestExportInputs::badInput()
{
    QFETCH(QString, name);
    const Case &c = cases().at(name);
    bool kept = false;
    // Every expected code is negative, so the starting value of 1 cannot pass for an answer.
    int rc = 1;
    try {
        rc = c.run(&kept);
    } catch (...) {
        QFAIL("an exception escaped the interface");
    }
    QCOMPARE(rc, c.code);
    QVERIFY2(kept, "outputs not as promised");
}

// The same small book with its laser light still takes the narrow road:
// deskewed, cropped and split.
void TestExportInputs::narrowRoadWithLaserLight()
{
    const SmallBook &b = smallBook();
    cv::Mat spread, left, right;
    // The counterpart of the "identical frames" row: there the plain frame stands in for the laser
    // frame and the answer is -2, here the real laser frame brings 0 and pages.
    QCOMPARE(bookSpreadWithLaser_PFinger(b.photo, b.plain, b.laser, &spread, &left, &right, 1, nullptr, 0, 1,
                                         0, 1),
             0);
    QVERIFY(!left.empty() && left.size() == right.size());
    // For the 1280 x 960 photo this asks for a page more than 320 pixels wide and 480 high, which
    // rules out a sliver without fixing the exact crop.
    QVERIFY(left.cols > b.photo.cols / 4 && left.rows > b.photo.rows / 2);
}

// Creates no application object; the calls here run directly and need no event loop.
QTEST_APPLESS_MAIN(TestExportInputs)
#include "tst_exportinputs.moc"

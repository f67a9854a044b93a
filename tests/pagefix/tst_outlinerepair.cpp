// Border and old-book inpainting and bill hole filling on rendered pictures:
// what lies outside the document is repainted, the document itself keeps its
// pixels, punched holes disappear.
#include "imageinpainter.h"
#include "kvscene.h"
#include "pagefix.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <functional>

namespace {

using Repair = std::function<cv::Mat(cv::Mat)>;

const cv::Size kFrame(1600, 1200);

struct Picture
{
    cv::Mat image;
    cv::Rect document; // the document's box in the picture
};

// A printed landscape sheet on the dark desk, axis-aligned, with its box.
Picture documentOnDesk(const cv::Rect &box)
{
    kvscene::DocumentScene scene;
    scene.size = kFrame;
    scene.sheetSize = cv::Size2d(box.width, box.height);
    scene.corners = {cv::Point2d(box.x, box.y), cv::Point2d(box.br().x, box.y),
                     cv::Point2d(box.br().x, box.br().y), cv::Point2d(box.x, box.br().y)};
    return {kvscene::renderDocument(scene), box};
}

cv::Rect centredBox(double share)
{
    const int w = int(kFrame.width * std::sqrt(share) * 1.05);
    const int h = int(kFrame.height * std::sqrt(share) / 1.05);
    return cv::Rect((kFrame.width - w) / 2, (kFrame.height - h) / 2, w, h);
}

// Pixels of `mask` darker than `level` in grey.
int darkPixels(const cv::Mat &bgr, const cv::Mat &mask, int level)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    return cv::countNonZero((grey < level) & mask);
}

// A bill filling most of the picture, print on the right part, and a column
// of punched holes (the desk shows through) near the left or right edge.
struct Bill
{
    cv::Mat image;
    std::vector<cv::Point> holes;
    cv::Scalar paper{228, 232, 235};
};

Bill billWithHoles(int holes, bool rightEdge, int elongated = -1)
{
    Bill b;
    b.image = cv::Mat(kFrame, CV_8UC3, cv::Scalar(28, 26, 25));
    cv::rectangle(b.image, cv::Rect(40, 40, kFrame.width - 80, kFrame.height - 80), b.paper, cv::FILLED);
    const int textX = rightEdge ? 150 : 250;
    for (int y = 150; y < 1100; y += 45)
        cv::putText(b.image, "Invoice 2024 total amount due", {textX, y}, cv::FONT_HERSHEY_SIMPLEX, 1.2,
                    cv::Scalar(40, 40, 40), 3);
    cv::Mat noise(kFrame, CV_16SC3);
    cv::RNG(7).fill(noise, cv::RNG::NORMAL, 0, 2);
    cv::Mat wide;
    b.image.convertTo(wide, CV_16SC3);
    wide += noise;
    wide.convertTo(b.image, CV_8UC3);
    const int x = rightEdge ? kFrame.width - 75 : 75;
    for (int i = 0; i < holes; ++i) {
        const cv::Point c(x, 300 + 120 * i);
        b.holes.push_back(c);
        if (i == elongated)
            cv::ellipse(b.image, c, cv::Size(14, 26), 0, 0, 360, cv::Scalar(28, 26, 25), cv::FILLED,
                        cv::LINE_AA);
        else
            cv::circle(b.image, c, 14, cv::Scalar(28, 26, 25), cv::FILLED, cv::LINE_AA);
    }
    return b;
}

cv::Mat discMask(cv::Size size, const std::vector<cv::Point> &centres, int radius)
{
    cv::Mat m = cv::Mat::zeros(size, CV_8UC1);
    for (const cv::Point &c : centres)
        cv::circle(m, c, radius, cv::Scalar(255), cv::FILLED);
    return m;
}

} // namespace

class TestOutlineRepair : public QObject
{
    Q_OBJECT

private slots:
    void deskRepainted_data();
    void deskRepainted();
    void tooLittleDocument_data();
    void tooLittleDocument();
    void centralObjectKept();
    void thinLinkCutOff();
    void billHoles_data();
    void billHoles();
    void clampToRange_data();
    void clampToRange();
};

void TestOutlineRepair::deskRepainted_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<double>("share");
    QTest::addColumn<int>("frame");
    // Below 45 % the border tool takes no colour marks and no central block.
    QTest::newRow("border, 40 %") << "border" << 0.40 << 5;
    QTest::newRow("border, 60 %") << "border" << 0.60 << 5;
    QTest::newRow("old book, 50 %") << "book" << 0.50 << 6;
}

void TestOutlineRepair::deskRepainted()
{
    QFETCH(QString, tool);
    QFETCH(double, share);
    QFETCH(int, frame);
    Picture p = documentOnDesk(centredBox(share));
    // Things lying on the desk round the document: a dark pen, a yellow
    // note and a dark round box.
    cv::line(p.image, {60, 300}, {120, 900}, cv::Scalar(90, 40, 20), 20);
    cv::rectangle(p.image, cv::Rect(1470, 20, 110, 110), cv::Scalar(80, 230, 240), cv::FILLED);
    cv::circle(p.image, {1520, 1100}, 60, cv::Scalar(60, 60, 70), cv::FILLED);
    const cv::Mat before = p.image.clone();
    const Repair repair = tool == "border" ? Repair(inpainBorder) : Repair(ancientBookinpain);

    const cv::Mat out = repair(p.image);
    // A view of the caller's pixels without the frame.
    QCOMPARE(out.size(), kFrame - cv::Size(2 * frame, 2 * frame));
    QCOMPARE(out.data, p.image.ptr(frame) + frame * 3);

    // Nothing desk-dark is left outside the document; nothing of the
    // yellow note either.
    cv::Mat outside(kFrame, CV_8UC1, cv::Scalar(255));
    outside(p.document).setTo(0);
    const cv::Rect kept(frame, frame, out.cols, out.rows);
    QCOMPARE(darkPixels(out, outside(kept), 120), 0);
    cv::Mat yellow;
    cv::inRange(out, cv::Scalar(60, 200, 200), cv::Scalar(110, 255, 255), yellow);
    QCOMPARE(cv::countNonZero(yellow), 0);

    // Inside the document, 20 working pixels from its edge, not a bit changes.
    const int margin = 20 * kFrame.width / 800;
    const cv::Rect inner(p.document.x + margin, p.document.y + margin, p.document.width - 2 * margin,
                         p.document.height - 2 * margin);
    QCOMPARE(cv::norm(p.image(inner), before(inner), cv::NORM_INF), 0.0);
}

void TestOutlineRepair::tooLittleDocument_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("border") << "border";
    QTest::newRow("old book") << "book";
    QTest::newRow("bill") << "bill";
}

void TestOutlineRepair::tooLittleDocument()
{
    QFETCH(QString, tool);
    // A quarter of the picture is document: under the 30 % every tool needs.
    Picture p = documentOnDesk(centredBox(0.22));
    const cv::Mat before = p.image.clone();
    const QMap<QString, Repair> tools{{"border", inpainBorder},
                                      {"book", ancientBookinpain},
                                      {"bill", zuna_RL_billHoleFill}};
    const cv::Mat out = tools[tool](p.image);
    QCOMPARE(out.data, p.image.data);
    QCOMPARE(out.size(), kFrame);
    QCOMPARE(cv::norm(p.image, before, cv::NORM_INF), 0.0);
}

void TestOutlineRepair::centralObjectKept()
{
    // Over 45 % document, on the left; a dark box lies beside it in the
    // middle of the picture and stays, while the desk at the far right is
    // repainted (from the desk the middle block keeps, so it stays dark).
    Picture p = documentOnDesk(cv::Rect(48, 60, 880, 1080));
    const cv::Rect object(960, 480, 160, 240);
    p.image(object).setTo(cv::Scalar(40, 40, 40));
    const cv::Mat before = p.image.clone();
    const cv::Mat out = inpainBorder(p.image);
    QCOMPARE(out.size(), kFrame - cv::Size(10, 10));
    QCOMPARE(cv::norm(p.image(object), before(object), cv::NORM_INF), 0.0);
    const cv::Rect farDesk(1400, 100, 150, 1000);
    cv::Mat changed;
    cv::compare(p.image(farDesk), before(farDesk), changed, cv::CMP_NE);
    QVERIFY(cv::countNonZero(changed.reshape(1)) > farDesk.area());
}

void TestOutlineRepair::thinLinkCutOff()
{
    // A bright object joined to the page by a link 3 working pixels wide:
    // the opening cuts it off and it is painted over like the desk.
    Picture p = documentOnDesk(centredBox(0.5));
    const cv::Scalar objectColour(150, 200, 230);
    const cv::Rect object(1450, 500, 120, 200);
    p.image(object).setTo(objectColour);
    cv::rectangle(p.image, cv::Rect(p.document.br().x - 5, 590, object.x - p.document.br().x + 10, 6),
                  objectColour, cv::FILLED);
    const cv::Mat out = ancientBookinpain(p.image);
    QCOMPARE(out.size(), kFrame - cv::Size(12, 12));
    cv::Mat same;
    cv::inRange(p.image(object), objectColour - cv::Scalar::all(8), objectColour + cv::Scalar::all(8), same);
    QCOMPARE(cv::countNonZero(same), 0);
}

void TestOutlineRepair::billHoles_data()
{
    QTest::addColumn<int>("holes");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("elongated");
    QTest::addColumn<bool>("filled");
    QTest::newRow("five holes, left") << 5 << false << -1 << true;
    QTest::newRow("five holes, right") << 5 << true << -1 << true;
    // Too long to be a candidate, but it lies in the column's wide gap.
    QTest::newRow("one hole elongated") << 5 << false << 2 << true;
    QTest::newRow("three holes") << 3 << false << -1 << false;
}

void TestOutlineRepair::billHoles()
{
    QFETCH(int, holes);
    QFETCH(bool, right);
    QFETCH(int, elongated);
    QFETCH(bool, filled);
    Bill bill = billWithHoles(holes, right, elongated);
    const cv::Mat before = bill.image.clone();
    const cv::Mat out = zuna_RL_billHoleFill(bill.image);
    QCOMPARE(out.size(), kFrame - cv::Size(12, 12));
    QCOMPARE(out.data, bill.image.ptr(6) + 6 * 3);

    cv::Mat grey;
    cv::cvtColor(bill.image, grey, cv::COLOR_BGR2GRAY);
    const int paper = int(cv::mean(grey(cv::Rect(right ? 1400 : 100, 150, 60, 60)))[0]);
    for (const cv::Point &c : bill.holes) {
        double lo = 0, hi = 0;
        cv::minMaxLoc(grey, &lo, &hi, nullptr, nullptr, discMask(kFrame, {c}, 14));
        if (filled) {
            QVERIFY2(lo >= paper - 10 && hi <= paper + 10,
                     qPrintable(QString("hole at %1: %2..%3, paper %4").arg(c.y).arg(lo).arg(hi).arg(paper)));
        } else {
            QCOMPARE(cv::norm(bill.image, before, cv::NORM_INF, discMask(kFrame, {c}, 14)), 0.0);
        }
    }
    // The print and the paper away from the holes keep every pixel.
    cv::Mat elsewhere(kFrame, CV_8UC1, cv::Scalar(0));
    elsewhere(cv::Rect(60, 60, kFrame.width - 120, kFrame.height - 120)).setTo(255);
    elsewhere.setTo(0, discMask(kFrame, bill.holes, 60));
    QCOMPARE(cv::norm(bill.image, before, cv::NORM_INF, elsewhere), 0.0);
}

void TestOutlineRepair::clampToRange_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("result");
    QTest::newRow("below") << -3 << 0;
    QTest::newRow("inside") << 7 << 7;
    QTest::newRow("at the top") << 10 << 10;
    QTest::newRow("above") << 11 << 10;
}

void TestOutlineRepair::clampToRange()
{
    QFETCH(int, v);
    QFETCH(int, result);
    QCOMPARE(ImageInpainter::clampToRange(v, 0, 10), result);
}

QTEST_APPLESS_MAIN(TestOutlineRepair)
#include "tst_outlinerepair.moc"

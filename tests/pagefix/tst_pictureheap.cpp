// Programs that call the library reuse the memory of freed pictures for the
// next ones: writing them again costs hardly any page faults, whatever the
// order of the picture sizes (one flattening's steps, then another's).
#include <QtTest>

#include <opencv2/core.hpp>

#include <sys/resource.h>

#include <vector>

namespace {

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A flattening holds a few pictures of one size at a time.
const int kHeld = 4;

// Page faults while kHeld fresh pictures of the size are written.
long faultsWriting(cv::Size size)
{
    const long before = pageFaults();
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < kHeld; ++i) {
        pictures.emplace_back(size, CV_8UC3);
        pictures.back().setTo(cv::Scalar(1, 2, 3));
    }
    return pageFaults() - before;
}

} // namespace

class TestPictureHeap : public QObject
{
    Q_OBJECT
private slots:
    void freedPicturesAreReused_data();
    void freedPicturesAreReused();
};

// clang-format off
void TestPictureHeap::freedPicturesAreReused_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("second");
    QTest::newRow("3264 x 2448 photo again") << QSize(3264, 2448) << QSize(3264, 2448);
    QTest::newRow("2592 x 1944 photo again") << QSize(2592, 1944) << QSize(2592, 1944);
    QTest::newRow("working size after photo") << QSize(3264, 2448) << QSize(2304, 1728);
    QTest::newRow("photo after working size") << QSize(2304, 1728) << QSize(3264, 2448);
}
// clang-format on

void TestPictureHeap::freedPicturesAreReused()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    QSKIP("the sanitizers bring their own allocator");
#endif
    QFETCH(QSize, first);
    QFETCH(QSize, second);
    const cv::Size a(first.width(), first.height()), b(second.width(), second.height());
    // Both sizes once, so the heap has grown to hold the larger.
    faultsWriting(a);
    faultsWriting(b);
    // The system may place a block anew now and then; mapping them afresh
    // every time faults on every page.
    const long pages = long(a.area() + b.area()) * 3 * kHeld / 4096;
    for (int round = 0; round < 3; ++round) {
        const long faults = faultsWriting(a) + faultsWriting(b);
        QVERIFY2(faults * 4 < pages,
                 qPrintable(
                     QString("round %1: %2 page faults writing %3 pages").arg(round).arg(faults).arg(pages)));
    }
}

QTEST_APPLESS_MAIN(TestPictureHeap)
#include "tst_pictureheap.moc"

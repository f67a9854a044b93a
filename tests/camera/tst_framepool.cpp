#include <QtTest>

#include <memory>

#include "camera/framepool.h"

class TestFramePool : public QObject
{
    Q_OBJECT
private slots:
    void steadyStreamAllocatesNothing();
    void heldFrameKeepsItsBuffer();
    void sizeChange();
    void framesOutliveThePool();
};

void TestFramePool::steadyStreamAllocatesNothing()
{
    // As the live view holds them: the board keeps the latest frame, the
    // camera keeps the latest frame, one is being written.
    FramePool pool;
    QImage board, latest;
    QSet<const uchar *> buffers;
    for (int i = 0; i < 100; ++i) {
        QImage frame = pool.take(QSize(64, 48));
        QCOMPARE(frame.format(), QImage::Format_RGB32);
        QCOMPARE(frame.size(), QSize(64, 48));
        frame.fill(qRgb(i, i, i));
        buffers << frame.constBits();
        board = latest;
        latest = frame;
    }
    QCOMPARE(pool.allocations(), 3);
    QCOMPARE(buffers.size(), 3);
    // Writing into a frame changed only that frame's buffer.
    QCOMPARE(latest.pixel(0, 0), qRgb(99, 99, 99));
    QCOMPARE(board.pixel(0, 0), qRgb(98, 98, 98));
}

void TestFramePool::heldFrameKeepsItsBuffer()
{
    FramePool pool(2);
    QImage kept = pool.take(QSize(8, 8));
    kept.fill(Qt::red);
    QList<QImage> many;
    // More frames in flight than the pool keeps: each gets a buffer of its
    // own, and none of them is the one still held.
    for (int i = 0; i < 5; ++i) {
        many << pool.take(QSize(8, 8));
        many.last().fill(Qt::blue);
        QVERIFY(many.last().constBits() != kept.constBits());
    }
    QCOMPARE(kept.pixel(3, 3), QColor(Qt::red).rgb());
    QCOMPARE(pool.allocations(), 6);
    many.clear();
    // Afterwards the pool's own buffers go round again.
    for (int i = 0; i < 10; ++i)
        QVERIFY(!pool.take(QSize(8, 8)).isNull());
    QCOMPARE(pool.allocations(), 6);
}

void TestFramePool::sizeChange()
{
    FramePool pool;
    QImage small = pool.take(QSize(8, 8));
    const QImage large = pool.take(QSize(16, 12));
    QCOMPARE(large.size(), QSize(16, 12));
    QCOMPARE(pool.allocations(), 2);
    small = QImage();
    QCOMPARE(pool.take(QSize(16, 12)).size(), QSize(16, 12));
    QVERIFY(pool.take(QSize()).isNull());
}

void TestFramePool::framesOutliveThePool()
{
    QImage frame;
    {
        FramePool pool;
        frame = pool.take(QSize(8, 8));
        frame.fill(Qt::green);
    }
    QCOMPARE(frame.pixel(7, 7), QColor(Qt::green).rgb());
    const QImage copy = frame;
    frame = QImage();
    QCOMPARE(copy.pixel(0, 0), QColor(Qt::green).rgb());
}

QTEST_MAIN(TestFramePool)
#include "tst_framepool.moc"

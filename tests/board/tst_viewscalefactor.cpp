// The zoom of a view as the board, its eraser and the element frames read
// it: plain scales, quarter turns, and every other kind of transform.
#include <QtTest>

#include <QGraphicsView>

#include "board/viewscalefactor.h"

class TestViewScaleFactor : public QObject
{
    Q_OBJECT

private slots:
    void zoomOfView_data();
    void zoomOfView();
};

void TestViewScaleFactor::zoomOfView_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("zoom");
    QTest::newRow("untransformed") << QTransform() << 1.0;
    QTest::newRow("translated only") << QTransform::fromTranslate(30, -12) << 1.0;
    QTest::newRow("scaled by 2") << QTransform::fromScale(2, 2) << 2.0;
    // translate() acts before the scale here, so the offset is stored as 60, 60 while the diagonal
    // stays 1.5; the zoom must ignore that offset.
    QTest::newRow("scaled and translated") << QTransform::fromScale(1.5, 1.5).translate(40, 40) << 1.5;
    QTest::newRow("mirrored") << QTransform::fromScale(-3, 3) << 3.0;
    // After a quarter turn the diagonal is 0 and the scale sits in the off-diagonal terms, 2 and
    // -2, so reading m11 alone would give 0.
    QTest::newRow("2, turned by 90") << QTransform().rotate(90).scale(2, 2) << 2.0;
    QTest::newRow("0.5, turned by 270") << QTransform().rotate(270).scale(0.5, 0.5) << 0.5;
    QTest::newRow("sheared") << QTransform().shear(0.2, 0) << 1.0;
    // The third argument is m13; a value other than 0 there makes the transform projective, and
    // the zoom is then expected to be 1.
    QTest::newRow("projective") << QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1) << 1.0;
}

void TestViewScaleFactor::zoomOfView()
{
    QFETCH(QTransform, transform);
    QFETCH(double, zoom);
    QGraphicsView view;
    view.setTransform(transform);
    QVERIFY(qAbs(viewScaleFactor(&view) - zoom) < 1e-9);
}

QTEST_MAIN(TestViewScaleFactor)
#include "tst_viewscalefactor.moc"

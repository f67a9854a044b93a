/*
 * Checks the board state object and two free helpers, recolorImage and viewScaleFactor, with
 * tables of cases. A function ending in _data fills the table, and the test of the same name runs
 * once for each row, reading its columns with QFETCH. The state tests listen to notifyStateChanged
 * through a signal spy and compare the announced type as well as the value sent with it. The other
 * tests compare recoloured pixels and the scale read back from a transformed view. The tests build
 * their own objects, so no row depends on an earlier one.
 */
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

#include "board/iboardstate.h"
#include "board/viewscalefactor.h"

Q_DECLARE_METATYPE(QTransform)

class TestBoardState : public QObject
{
    Q_OBJECT
private slots:
    // A signal spy can store an argument only if its type is known to the meta-type system, so the
    // enum is registered before the first spy is made.
    void initTestCase() { qRegisterMetaType<IBoardState::NotifyStatePropertyType>(); }

    void notifications_data();
    void notifications();
    void inkThicknessPropertyTruncates();
    void recolorPixels_data();
    void recolorPixels();
    void recolorKeepsSizeAndFormat();
    void viewScale_data();
    void viewScale();
};

// Each row sets a value twice (or once) and lists the types announced.
void TestBoardState::notifications_data()
{
    // The setter name picks the branch in notifications(), and types lists the announced property
    // types as plain numbers in the order they arrive.
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("types");

    QTest::newRow("ink colour, same twice") << "inkColor" << QVariant(QColor(Qt::green)) << QList<int>{1};
    // The state already starts with black ink, so neither of the two calls is a change and the
    // list stays empty.
    QTest::newRow("ink colour, the start colour")
        << "inkColor" << QVariant(QColor(Qt::black)) << QList<int>{};
    QTest::newRow("ink opacity twice") << "inkOpacity" << QVariant(128) << QList<int>{0};
    QTest::newRow("line style twice") << "lineStyle" << QVariant(2) << QList<int>{3};
    // The three figure setters announce a call even when the value is unchanged, so two calls give
    // two entries, where the ink and eraser setters give one.
    QTest::newRow("figure foreground twice: every call")
        << "figureForeground" << QVariant(QColor(Qt::black)) << QList<int>{5, 5};
    QTest::newRow("figure background twice")
        << "figureBackground" << QVariant(QColor(Qt::blue)) << QList<int>{6, 6};
    QTest::newRow("figure thickness twice") << "figureThickness" << QVariant(5) << QList<int>{7, 7};
    QTest::newRow("eraser 100 x 100 twice")
        << "pointEraserSize" << QVariant(QSizeF(100, 100)) << QList<int>{8};
}

void TestBoardState::notifications()
{
    QFETCH(QString, setter);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, types);

    IBoardState state;
    QSignalSpy spy(&state, &IBoardState::notifyStateChanged);
    for (int i = 0; i < 2; ++i) {
        if (setter == "inkColor")
            state.setInkColor(value.value<QColor>());
        else if (setter == "inkOpacity")
            state.setInkOpacity(value.toInt());
        else if (setter == "lineStyle")
            state.setLineStyle(value.toInt());
        else if (setter == "figureForeground")
            state.setFigureForegroundColor(value.value<QColor>());
        else if (setter == "figureBackground")
            state.setFigureBackgroundColor(value.value<QColor>());
        else if (setter == "figureThickness")
            state.setFigureThickness(value.toInt());
        else if (setter == "pointEraserSize")
            state.setPointEraserSize(value.toSizeF());
    }
    // Comparing the whole list checks both the number of signals and their order. The value sent
    // must equal the one set on repeats as well.
    QList<int> seen;
    for (const QList<QVariant> &call : spy) {
        seen << call.at(0).value<IBoardState::NotifyStatePropertyType>();
        QCOMPARE(call.at(1), value);
    }
    QCOMPARE(seen, types);
}

void TestBoardState::inkThicknessPropertyTruncates()
{
    IBoardState state;
    QSignalSpy spy(&state, &IBoardState::notifyStateChanged);
    // Going through setProperty tests the property's own conversion: 7.9 arrives as 7. The later
    // 7.2 becomes 7 too, which is no change, so the spy stays at one signal.
    QVERIFY(state.setProperty("inkThickness", 7.9));
    QCOMPARE(state.inkThickness(), 7.0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<IBoardState::NotifyStatePropertyType>(), IBoardState::InkThickness);
    QCOMPARE(spy.at(0).at(1).toDouble(), 7.0);
    QVERIFY(state.setProperty("inkThickness", 7.2));
    QCOMPARE(spy.count(), 1);
}

void TestBoardState::recolorPixels_data()
{
    QTest::addColumn<QRgb>("source");
    QTest::addColumn<QColor>("to");
    QTest::addColumn<QRgb>("expected");

    QTest::newRow("red to blue keeps alpha")
        << qRgba(255, 0, 0, 200) << QColor(Qt::blue) << qRgba(0, 0, 255, 200);
    // Green lies 120 degrees of hue away from red, well beyond the 40 passed to recolorImage, so
    // the pixel must come back unchanged.
    QTest::newRow("green outside the window")
        << qRgba(0, 255, 0, 255) << QColor(Qt::blue) << qRgba(0, 255, 0, 255);
    QTest::newRow("white stays white")
        << qRgba(255, 255, 255, 255) << QColor(Qt::blue) << qRgba(255, 255, 255, 255);
    QTest::newRow("black stays black") << qRgba(0, 0, 0, 90) << QColor(Qt::blue) << qRgba(0, 0, 0, 90);
    QTest::newRow("transparent red turns too")
        << qRgba(255, 0, 0, 0) << QColor(Qt::green) << qRgba(0, 255, 0, 0);
    // Lightness 0.8 to white: 1.3, then 1.6, then 0.8 + 0.2 x (2 - 1) = 1.0.
    QTest::newRow("light red to white")
        << qRgba(255, 153, 153, 255) << QColor(Qt::white) << qRgba(255, 255, 255, 255);
    // The target is full yellow, but the result is only half bright: the hue is replaced while the
    // darkness of the source is kept.
    QTest::newRow("dark red to yellow")
        << qRgba(128, 0, 0, 255) << QColor(Qt::yellow) << qRgba(128, 128, 0, 255);
}

void TestBoardState::recolorPixels()
{
    QFETCH(QRgb, source);
    QFETCH(QColor, to);
    QFETCH(QRgb, expected);

    QImage image(3, 2, QImage::Format_ARGB32);
    // fromRgba keeps the alpha of the source; building a QColor straight from a QRgb would make it
    // opaque and spoil the alpha checks.
    image.fill(QColor::fromRgba(source));
    const QImage out = recolorImage(image, Qt::red, to, 40);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const QRgb p = out.pixel(x, y);
            // Colours may be off by one from rounding in the colour conversion. Alpha has to match
            // exactly, since recolouring must not touch it.
            QVERIFY2(qAbs(qRed(p) - qRed(expected)) <= 1 && qAbs(qGreen(p) - qGreen(expected)) <= 1 &&
                         qAbs(qBlue(p) - qBlue(expected)) <= 1 && qAlpha(p) == qAlpha(expected),
                     qPrintable(QString::number(p, 16)));
        }
    }
}

void TestBoardState::recolorKeepsSizeAndFormat()
{
    const QImage out = recolorImage(QImage(7, 5, QImage::Format_RGB32), Qt::red, Qt::blue, 40);
    QCOMPARE(out.size(), QSize(7, 5));
    QCOMPARE(out.format(), QImage::Format_ARGB32);
}

void TestBoardState::viewScale_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("expected");

    QTest::newRow("untransformed") << QTransform() << 1.0;
    QTest::newRow("translated only") << QTransform::fromTranslate(30, -12) << 1.0;
    QTest::newRow("scaled by 2") << QTransform::fromScale(2, 2) << 2.0;
    // After a quarter turn m11 is 0 and the factor 2 sits in m12, so the scale can't be read from
    // m11 alone.
    QTest::newRow("scaled by 2, turned by 90") << QTransform::fromScale(2, 2).rotate(90) << 2.0;
    QTest::newRow("scaled by 0.5, turned by 270") << QTransform::fromScale(0.5, 0.5).rotate(270) << 0.5;
    // A half turn makes m11 equal to -3, yet the scale is expected as a positive 3.
    QTest::newRow("scaled by 3, turned by 180") << QTransform::fromScale(3, 3).rotate(180) << 3.0;
    // This shear sets m21 to 0.3 and leaves m11 at 1 and m12 at 0; it doesn't count as scale.
    QTest::newRow("sheared") << QTransform().shear(0.3, 0) << 1.0;
}

void TestBoardState::viewScale()
{
    QFETCH(QTransform, transform);
    QFETCH(double, expected);
    QGraphicsView view;
    view.setTransform(transform);
    QCOMPARE(viewScaleFactor(&view), expected);
    QCOMPARE(viewScaleFactor(nullptr), 1.0);
}

QTEST_MAIN(TestBoardState)
#include "tst_boardstate.moc"

/*
 * Checks board elements through the IElement interface: identity, property keys, copying, cloning,
 * matrix strings, resource names and picture loading. The kinds come from makers(): addClassRows
 * turns them into data rows or a test loops over them directly, and make() builds the element.
 * itemOf() then gives the graphics item behind the element, so a test can compare what the
 * interface reports with what the scene item holds. The small helpers at the top carry the
 * exceptions for segments and paths, and the tests branch on them instead of leaving those kinds
 * out altogether.
 */
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "board/iboardenum.h"
#include "elementrig.h"

using namespace KV_IBOARD_ENUM;
using elementrig::itemOf;
using elementrig::make;
using elementrig::makers;

namespace {
// Expected type of every kind missing from the table below. The copy test also uses it to
// recognise a pair of figures.
const int kFigureType = 0x10004;

// An unlisted name silently counts as a figure. A new kind in makers() that is no figure needs an
// entry here, or identityAndKeys compares it with the wrong type.
int typeIdOf(const QString &name)
{
    static const QHash<QString, int> ids = {{"picture", 0x10007},
                                            {"text", 0x1000B},
                                            {"ink", 0x10002},
                                            {"segment", 0x10001},
                                            {"path", 0x1000F}};
    return ids.value(name, kFigureType);
}

// Ink segments are parts of a stroke: no id of their own, no position,
// resource or user data copied.
bool isSegment(const QString &name)
{
    return name == "segment";
}

// Path elements answer the resource and user keys only.
bool isPath(const QString &name)
{
    return name == "path";
}

// The column must be called "kind", because the tests using these rows fetch it by that name. The
// row name is the kind as well, so a failure tells which class broke.
void addClassRows()
{
    QTest::addColumn<QString>("kind");
    for (const auto &m : makers())
        QTest::newRow(m.name) << QString(m.name);
}
} // namespace

// Qt Test runs the private slots and calls a slot with the suffix _data first to fill the rows of
// its test. The tests share no members, so none depends on another having run.
class TestElements : public QObject
{
    Q_OBJECT
private slots:
    void identityAndKeys_data() { addClassRows(); }
    void identityAndKeys();
    void handles_data() { addClassRows(); }
    void handles();
    void moveByKeys_data();
    void moveByKeys();
    void copyAcrossClassesChangesNothing();
    void cloneKeepsPlaceNotIdentity_data() { addClassRows(); }
    void cloneKeepsPlaceNotIdentity();
    void matrixString_data();
    void matrixString();
    void matrixKeyRoundTrip();
    void resourceName_data();
    void resourceName();
    void pictureLoadsFile();
    void pictureKeepsItselfOnFailedLoad_data();
    void pictureKeepsItselfOnFailedLoad();
    void picturePaintsNoOutline();
};

void TestElements::identityAndKeys()
{
    // The second element of the same kind is there for one check: two elements must not get the
    // same id.
    QFETCH(QString, kind);
    std::unique_ptr<IElement> a(make(kind));
    std::unique_ptr<IElement> b(make(kind));
    QGraphicsItem *item = itemOf(a.get());
    QVERIFY(item);

    QCOMPARE(item->type(), typeIdOf(kind));
    // Path elements return an invalid QVariant for this key, although their graphics item still
    // has its own type.
    QCOMPARE(a->property(ElementType), isPath(kind) ? QVariant() : QVariant(typeIdOf(kind)));
    if (isSegment(kind)) {
        QVERIFY(a->id().isEmpty());
    } else {
        // Lower-case hex in groups of 8-4-4-4-12 without braces, 36 characters with the dashes.
        // The clone and resource name tests count on that length.
        const QRegularExpression plainId("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
        QVERIFY2(plainId.match(a->id()).hasMatch(), qPrintable(a->id()));
        QVERIFY(a->id() != b->id());
    }
    if (!isPath(kind))
        QCOMPARE(a->property(ElementId).toString(), a->id());
    QVERIFY(!a->isLocked());

    // Unknown keys: nothing read, nothing changed.
    const QPointF pos = item->pos();
    QVERIFY(!a->property(99).isValid());
    a->setProperty(99, 42);
    QCOMPARE(item->pos(), pos);

    // Keys 33 and 34 are readable but set only on path elements.
    a->setResourcePath("/pics/a.png");
    // The name is read before the two writes below, so that the other kinds can be shown to have
    // kept it.
    const QString name = a->resourceName();
    a->setProperty(ResourcePath, "/pics/other.png");
    a->setProperty(ResourceName, "x.png");
    if (isPath(kind)) {
        QCOMPARE(a->property(ResourcePath).toString(), QString("/pics/other.png"));
        QCOMPARE(a->property(ResourceName).toString(), QString("x.png"));
    } else {
        QCOMPARE(a->property(ResourcePath).toString(), QString("/pics/a.png"));
        QCOMPARE(a->property(ResourceName).toString(), name);
    }
    // The user keys come before the early return because path elements answer them too. What
    // follows the return applies to the remaining kinds.
    a->setProperty(UserType, 7);
    a->setProperty(UserValue, "v");
    QCOMPARE(a->property(UserType).toInt(), 7);
    QCOMPARE(a->property(UserValue).toString(), QString("v"));
    if (isPath(kind)) {
        QVERIFY(!a->property(ElementLocked).isValid());
        return;
    }

    // Lock and z-order through keys.
    a->setProperty(ElementLocked, true);
    QVERIFY(a->isLocked());
    QCOMPARE(a->property(ElementLocked).toBool(), true);
    // The value goes in by key and is read from both the getter and the graphics item, so a
    // z-order stored in the element but not passed on would fail.
    a->setProperty(ElementZOrder, 12.5);
    QCOMPARE(a->zOrder(), 12.5);
    QCOMPARE(item->zValue(), 12.5);
}

void TestElements::handles()
{
    QFETCH(QString, kind);
    std::unique_ptr<IElement> e(make(kind));
    // The wave is the one kind without corner handles. Side handles are missing and rotation is
    // allowed for every kind.
    const bool corners = kind != "wave";
    QVERIFY(e->canRotate());
    QCOMPARE(e->canResizeTopLeft(), corners);
    QCOMPARE(e->canResizeTopRight(), corners);
    QCOMPARE(e->canResizeBottomRight(), corners);
    QCOMPARE(e->canResizeBottomLeft(), corners);
    QVERIFY(!e->canResizeLeft() && !e->canResizeRight() && !e->canResizeTop() && !e->canResizeBottom());
}

// Each row starts at (10, 20), so an expected point of (10, 20) means that the key was ignored.
// Pictures and text ignore the position keys once the matrix has a dx of 5, while the star still
// moves to x 40.
void TestElements::moveByKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("matrixDx");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("value");
    QTest::addColumn<QPointF>("expected");

    QTest::newRow("figure x") << "cube" << 0.0 << int(ElementX) << 40.0 << QPointF(40, 20);
    QTest::newRow("figure y") << "line" << 0.0 << int(ElementY) << 40.0 << QPointF(10, 40);
    QTest::newRow("figure x with matrix dx") << "star" << 5.0 << int(ElementX) << 40.0 << QPointF(40, 20);
    QTest::newRow("picture at identity") << "picture" << 0.0 << int(ElementX) << 40.0 << QPointF(40, 20);
    QTest::newRow("picture y at identity") << "picture" << 0.0 << int(ElementY) << 40.0 << QPointF(10, 40);
    QTest::newRow("picture matrix dx 5") << "picture" << 5.0 << int(ElementX) << 40.0 << QPointF(10, 20);
    QTest::newRow("picture matrix dx 5, y") << "picture" << 5.0 << int(ElementY) << 40.0 << QPointF(10, 20);
    // The requested x of 0.5 lies within 1 of the matrix dx of 0, so the picture stays at x 10. A
    // request of 40, as in the rows above, does move it.
    QTest::newRow("picture within 1 of dx") << "picture" << 0.0 << int(ElementX) << 0.5 << QPointF(10, 20);
    QTest::newRow("text at identity") << "text" << 0.0 << int(ElementY) << 40.0 << QPointF(10, 40);
    QTest::newRow("text matrix dx 5") << "text" << 5.0 << int(ElementY) << 40.0 << QPointF(10, 20);
    QTest::newRow("pen colour does not move")
        << "cube" << 0.0 << int(FigurePenColor) << 40.0 << QPointF(10, 20);
}

void TestElements::moveByKeys()
{
    QFETCH(QString, kind);
    QFETCH(double, matrixDx);
    QFETCH(int, key);
    QFETCH(double, value);
    QFETCH(QPointF, expected);
    std::unique_ptr<IElement> e(make(kind));
    QGraphicsItem *item = itemOf(e.get());
    // The start is set on the graphics item itself, so it does not rely on the keys under test.
    // The matrix is separate from the position and leaves pos() at (10, 20).
    item->setPos(10, 20);
    item->setTransform(QTransform::fromTranslate(matrixDx, 0));
    e->setProperty(key, value);
    QCOMPARE(item->pos(), expected);
    // Reading the key gives the bare position without the matrix: the star with dx 5 reads 40, not
    // 45.
    if ((key == ElementX || key == ElementY) && !isPath(kind))
        QCOMPARE(e->property(key).toDouble(), key == ElementX ? expected.x() : expected.y());
}

// Runs every ordered pair of different kinds, since copying A into B and B into A take different
// source classes. Source values are chosen to differ from the target's, such as z-order 77 against
// 3, so that anything carried over shows.
void TestElements::copyAcrossClassesChangesNothing()
{
    for (const auto &from : makers()) {
        for (const auto &to : makers()) {
            if (QString(from.name) == to.name)
                continue;
            // Figures of another shape share the figure part (below).
            if (typeIdOf(from.name) == kFigureType && typeIdOf(to.name) == kFigureType)
                continue;
            // Both are made anew for each pair, so no pair sees what an earlier one left behind.
            std::unique_ptr<IElement> source(from.make());
            std::unique_ptr<IElement> target(to.make());
            itemOf(source.get())->setPos(30, 40);
            source->setZOrder(77);
            source->setLocked(true);
            source->setResourcePath("/a/b.png");
            target->setZOrder(3);
            const QString name = target->resourceName();
            source->copyTo(target.get());
            // The pairs are no data rows, so the message has to name the failing one.
            const QByteArray what = QByteArray(from.name) + " into " + to.name;
            QVERIFY2(target->zOrder() == 3, what);
            QVERIFY2(!target->isLocked(), what);
            QVERIFY2(itemOf(target.get())->pos() == QPointF(), what);
            QVERIFY2(target->resourceName() == name, what);
        }
    }

    // Between figure shapes the figure part travels, the geometry does not.
    IParallelQuadrilateralFigureElement source;
    source.setRect(QRectF(5, 6, 50, 40));
    source.setPenColor(Qt::blue);
    source.setPenWidth(7);
    ILineFigureElement line;
    line.setLine(QPointF(1, 1), QPointF(9, 9));
    source.copyTo(&line);
    // Pen colour and width arrive, but the line keeps its own end point at (9, 9) and its null
    // rect instead of taking the source's 50 by 40 one.
    QCOMPARE(line.penColor(), QColor(Qt::blue));
    QCOMPARE(line.penWidth(), 7.0);
    QCOMPARE(line.endPoint(), QPointF(9, 9));
    QCOMPARE(line.rect(), QRectF());
}

// The clone keeps place, matrix and z-order but gets a new id. Ownership moves during the test:
// the scene owns an item from addItem on, removeItem hands it back, and a fresh clone belongs to
// the caller.
void TestElements::cloneKeepsPlaceNotIdentity()
{
    QFETCH(QString, kind);
    QGraphicsScene scene;
    IElement *source = make(kind);
    QGraphicsItem *item = itemOf(source);
    scene.addItem(item);
    item->setPos(12, 34);
    QTransform turned;
    turned.rotate(30);
    item->setTransform(turned);
    source->setZOrder(5);
    source->setResourcePath("/pics/cat.png");
    source->setUserData(3, "u");

    IElement *copy = source->clone();
    QGraphicsItem *copyItem = itemOf(copy);
    QCOMPARE(copyItem->type(), item->type());
    QCOMPARE(copyItem->transform(), item->transform());
    QCOMPARE(copy->zOrder(), 5.0);
    // A segment's clone starts at the origin without a resource path. Its type, matrix and z-order
    // were already compared above, as for the other kinds.
    if (isSegment(kind)) {
        QCOMPARE(copyItem->pos(), QPointF());
        QVERIFY(copy->resourcePath().isEmpty());
    } else {
        QVERIFY(copy->id() != source->id());
        QCOMPARE(copy->id().size(), 36);
        // The resource path is shared but the name is made anew, so original and clone do not
        // collide under one name.
        QVERIFY(copy->resourceName() != source->resourceName());
        QCOMPARE(copy->resourcePath(), source->resourcePath());
        QCOMPARE(copyItem->pos(), item->pos());
        QCOMPARE(copy->userType(), 3);
    }
    // The clone comes without scene or parent, even though its source is in a scene. The caller
    // has to add it.
    QVERIFY(!copyItem->scene());
    QVERIFY(!copyItem->parentItem());
    if (auto *figure = dynamic_cast<IFigureElement *>(source))
        QCOMPARE(copy->property(FigureShape).toInt(), figure->figureType());

    // The owner of a clone or a removed element frees it through the
    // element interface.
    scene.addItem(copyItem);
    // items() also lists child items, so the count is a lower bound and not exactly two.
    QCOMPARE(scene.items().size() >= 2, true);
    // The copy is deleted while still in the scene and the source after being taken out. Both ways
    // must leave the scene empty.
    delete copy;
    scene.removeItem(item);
    delete source;
    QVERIFY(scene.items().isEmpty());
}

// The six numbers are m11, m12, m21, m22, dx and dy in that order. The row for 30 degrees pins how
// many digits are written.
void TestElements::matrixString_data()
{
    QTest::addColumn<QTransform>("matrix");
    QTest::addColumn<QString>("text");
    QTest::newRow("identity moved") << QTransform::fromTranslate(10, 20) << "matrix(1, 0, 0, 1, 10, 20)";
    QTest::newRow("30 degrees") << QTransform().rotate(30)
                                << "matrix(0.8660254037844387, 0.4999999999999999, -0.4999999999999999, "
                                   "0.8660254037844387, 0, 0)";
}

void TestElements::matrixString()
{
    QFETCH(QTransform, matrix);
    QFETCH(QString, text);
    QCOMPARE(IElement::matrixToString(matrix), text);
    const QTransform back = IElement::matrixFromString(text);
    QCOMPARE(back.m11(), matrix.m11());
    QCOMPARE(back.dx(), matrix.dx());
    // The text cuts the sine off at 0.4999999999999999, so the parsed value may differ in the last
    // digit. This bound is tighter than the fuzzy comparison QCOMPARE applies to doubles.
    QVERIFY(qAbs(back.m12() - matrix.m12()) < 1e-15);

    // Short strings give the identity; extra parts are ignored; junk is 0.
    QCOMPARE(IElement::matrixFromString("matrix(1, 0, 0)"), QTransform());
    QCOMPARE(IElement::matrixFromString("matrix(2,0,0,2,5,5)"), QTransform(2, 0, 0, 2, 5, 5));
    QCOMPARE(IElement::matrixFromString("matrix(2,0,0,2,5,5,9,9)"), QTransform(2, 0, 0, 2, 5, 5));
    // Blanks around the 2 do no harm, and the x turns m12 into 0 without spoiling the numbers
    // after it.
    QCOMPARE(IElement::matrixFromString("matrix( 2 ,x,0,2,5,5)"), QTransform(2, 0, 0, 2, 5, 5));
}

void TestElements::matrixKeyRoundTrip()
{
    for (const auto &m : makers()) {
        if (isPath(m.name))
            continue;
        std::unique_ptr<IElement> e(m.make());
        // The string has the same spacing that matrixToString produces, so the text read back can
        // be compared directly.
        e->setProperty(ElementMatrix, "matrix(2, 0, 0, 2, 5, 5)");
        QCOMPARE(itemOf(e.get())->transform(), QTransform(2, 0, 0, 2, 5, 5));
        QCOMPARE(e->property(ElementMatrix).toString(), QString("matrix(2, 0, 0, 2, 5, 5)"));
    }
}

// 40 is the 36 characters of an id plus ".JPG", whose case is kept. An empty path still gives 36
// characters and a lone dot, hence 37.
void TestElements::resourceName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("jpg") << "D:/pics/cat.JPG" << 40 << ".JPG";
    QTest::newRow("empty") << "" << 37 << ".";
}

void TestElements::resourceName()
{
    QFETCH(QString, path);
    QFETCH(int, length);
    QFETCH(QString, suffix);
    IPictureElemnt picture;
    picture.setResourcePath(path);
    QCOMPARE(picture.resourceName().size(), length);
    QVERIFY(picture.resourceName().endsWith(suffix));
    // The name looks like an id with a suffix, but it must not be built from the element's own id.
    QVERIFY(picture.resourceName() != picture.id() + suffix);
}

void TestElements::pictureLoadsFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("red.png");
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(file));

    IPictureElemnt picture;
    QVERIFY(picture.filePath().isEmpty() && picture.pictureName().isEmpty());
    picture.setProperty(PictureFile, file);
    QCOMPARE(picture.property(PictureFile).toString(), file);
    const QString name = picture.property(PictureName).toString();
    QCOMPARE(name.size(), 40);
    QVERIFY(name.endsWith(".png"));
    QCOMPARE(picture.pixmap().size(), QSize(8, 6));

    // The same file again is not loaded again: the name stays.
    picture.setProperty(PictureFile, file);
    // A load gives the picture a new name, so an unchanged name shows that the second call did not
    // load.
    QCOMPARE(picture.property(PictureName).toString(), name);

    // A clone shows the same picture with the same file and name.
    picture.setPos(4, 5);
    std::unique_ptr<IElement> copy(picture.clone());
    auto *clone = dynamic_cast<IPictureElemnt *>(copy.get());
    QCOMPARE(clone->pixmap().toImage().pixel(1, 1), QColor(Qt::red).rgb());
    QCOMPARE(clone->filePath(), file);
    // Unlike the resource name, which a clone renews, the picture name goes along with the file.
    QCOMPARE(clone->pictureName(), name);
    QCOMPARE(clone->pos(), QPointF(4, 5));
}

void TestElements::pictureKeepsItselfOnFailedLoad_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing file") << false;
    QTest::newRow("unreadable file") << true;
}

void TestElements::pictureKeepsItselfOnFailedLoad()
{
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString good = dir.filePath("blue.png");
    QImage blue(5, 5, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(good));
    const QString bad = dir.filePath("broken.png");
    // The QFile is closed at the end of this block, so the text is on disk before the picture
    // tries to load it.
    if (exists) {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    IPictureElemnt picture;
    // A good picture is loaded first, because only then can a failed load be seen to leave file,
    // name and image as they were.
    picture.setProperty(PictureFile, good);
    const QString name = picture.pictureName();
    picture.setProperty(PictureFile, bad);
    QCOMPARE(picture.filePath(), good);
    QCOMPARE(picture.pictureName(), name);
    QCOMPARE(picture.picture().size(), QSize(5, 5));
    QCOMPARE(picture.pixmap().toImage().pixel(2, 2), QColor(Qt::blue).rgb());
}

void TestElements::picturePaintsNoOutline()
{
    QImage white(40, 40, QImage::Format_RGB32);
    white.fill(Qt::white);
    // The scene takes ownership in addItem, so the test does not delete the picture.
    auto *picture = new IPictureElemnt(nullptr);
    picture->setPixmap(QPixmap::fromImage(white));
    picture->setPos(10, 10);
    QGraphicsScene scene;
    scene.addItem(picture);
    picture->setSelected(true);
    // Qt ignores setSelected on an item that is not selectable. Without this check the test could
    // pass with no selection to draw.
    QVERIFY(picture->isSelected());
    const QImage shot = elementrig::render(scene, QSize(60, 60));
    QCOMPARE(elementrig::darkBounds(shot), QRect());
}

// Creates the application object, which QPixmap needs, before the tests run. The moc file has to
// be included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestElements)
#include "tst_elements.moc"

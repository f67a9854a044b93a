#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

#include "board/islide.h"
#include "board/item/isceneelementframe.h"
#include "board/item/itextelement.h"
#include "boardrig.h"

using boardrig::FakeElement;

namespace {
// Type ids handed to FakeElement. The clear functions choose by type, so these decide which row of
// clearByType() takes an element.
const int kInk = 0x10002;
const int kFigure = 0x10004;
const int kPath = 0x1000F;
const int kPicture = 0x10007;

// The slide's signals in the order they came, by name.
struct SlideSignals : QObject
{
    // Signals sent before the recorder exists are missed, so tests build it after their setup
    // steps. It is declared after the slide and so destroyed first, and with it as context object
    // the connections end there.
    QStringList names;
    QList<int> removedCounts;
    explicit SlideSignals(ISlide *slide)
    {
        connect(slide, &ISlide::sgSlideChangedEvent, this, [this] { names << "changed"; });
        connect(slide, &ISlide::sgElementsAddedEvent, this,
                [this](const QString &, const QList<IElement *> &l) {
                    names << "added";
                    // A failing QCOMPARE in a lambda marks the test as failed but returns only
                    // from the lambda, so the test body runs on.
                    QCOMPARE(l.size(), 1);
                });
        connect(slide, &ISlide::sgElementsRemovedEvent, this,
                [this](const QString &, const QList<IElement *> &l) {
                    names << "removed";
                    removedCounts << l.size();
                });
    }
};
} // namespace

class TestSlide : public QObject
{
    Q_OBJECT
private slots:
    void idsAreFreshAndPlain();
    void topZValue_data();
    void topZValue();
    void addStacksAndAnnounces_data();
    void addStacksAndAnnounces();
    void addingTwiceKeepsOneEntry();
    void removeRespectsLock_data();
    void removeRespectsLock();
    void clearByType_data();
    void clearByType();
    void textFrameNeedsAView();
};

void TestSlide::idsAreFreshAndPlain()
{
    // Two slides alive at once must differ in id, and createUuidString() on its own must give the
    // same format.
    ISlide a;
    ISlide b;
    QVERIFY(a.id() != b.id());
    for (const QString &id : {a.id(), b.id(), createUuidString()}) {
        // 32 hex digits and 4 hyphens. The pattern below also rejects upper case.
        QCOMPARE(id.size(), 36);
        QVERIFY(!id.contains('{') && !id.contains('}'));
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(id)
                    .hasMatch());
    }
}

void TestSlide::topZValue_data()
{
    QTest::addColumn<QList<double>>("orders");
    QTest::addColumn<int>("top");
    // The answer for a slide without elements, far below the orders used here.
    QTest::newRow("empty") << QList<double>{} << -9000000;
    // Added elements sit 0.01 above their own order: 0.01, 2.5 and 3.99 come
    // from 0, 2.49 and 3.98 and count as 0, 2 and 3.
    QTest::newRow("fractions cut") << QList<double>{0, 2.49, 3.98} << 3;
    // 0.01 and 0.015 after the raise, both cut to 0.
    QTest::newRow("all below one") << QList<double>{0, 0.005} << 0;
}

void TestSlide::topZValue()
{
    QFETCH(QList<double>, orders);
    QFETCH(int, top);
    ISlide slide;
    // The order is set before adding, because addElement() raises whatever it finds by 0.01. The
    // item's zValue must follow, or the drawing order would part from the stored one.
    for (double z : orders) {
        auto *e = new FakeElement(kPath, QRectF(0, 0, 5, 5));
        e->setZOrder(z);
        slide.addElement(e, true);
        QCOMPARE(e->zOrder(), z + 0.01);
        QCOMPARE(e->zValue(), z + 0.01);
    }
    QCOMPARE(slide.topZValue(), top);
}

void TestSlide::addStacksAndAnnounces_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("names");
    // The order is part of the check: "added" comes before "changed". Silent drops the first but
    // never the second.
    QTest::newRow("not silent") << false << QStringList{"added", "changed"};
    QTest::newRow("silent") << true << QStringList{"changed"};
}

void TestSlide::addStacksAndAnnounces()
{
    QFETCH(bool, silent);
    QFETCH(QStringList, names);
    ISlide slide;
    SlideSignals seen(&slide);
    auto *e = new FakeElement(kInk, QRectF(0, 0, 5, 5));
    slide.addElement(e, silent);
    QCOMPARE(seen.names, names);
    QCOMPARE(e->scene(), &slide);
    QCOMPARE(slide.elements(), QList<IElement *>{e});
}

void TestSlide::addingTwiceKeepsOneEntry()
{
    ISlide slide;
    auto *e = new FakeElement(kInk, QRectF(0, 0, 5, 5));
    // This add raises the element from 0 to 0.01 and goes unrecorded, since the recorder is built
    // afterwards.
    slide.addElement(e, true);
    SlideSignals seen(&slide);
    // Announced again, but held once and not raised.
    slide.addElement(e, false);
    QCOMPARE(slide.elements().size(), 1);
    // A second raise would give 0.02.
    QCOMPARE(e->zOrder(), 0.01);
    QCOMPARE(seen.names, (QStringList{"added", "changed"}));
    slide.addElement(e, true);
    // The list keeps growing, so the silent add accounts for the last "changed" alone.
    QCOMPARE(seen.names, (QStringList{"added", "changed", "changed"}));
    QCOMPARE(slide.elements().size(), 1);
}

void TestSlide::removeRespectsLock_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("names");
    // A refused removal sends nothing at all, not even "changed".
    QTest::newRow("locked stays") << true << false << QStringList{};
    QTest::newRow("unlocked") << false << false << QStringList{"removed", "changed"};
    QTest::newRow("unlocked, silent") << false << true << QStringList{"changed"};
}

void TestSlide::removeRespectsLock()
{
    QFETCH(bool, locked);
    QFETCH(bool, silent);
    QFETCH(QStringList, names);
    ISlide slide;
    auto *keep = new FakeElement(kInk, QRectF(0, 0, 5, 5));
    // Stored as 6.01, and the other element as 9.01. The top value is cut to 9 while the locked
    // element stays and drops to 6 once an unlocked one is gone.
    keep->setZOrder(6);
    slide.addElement(keep, true);
    auto *e = new FakeElement(kFigure, QRectF(0, 0, 5, 5));
    e->setZOrder(9);
    slide.addElement(e, true);
    e->setLocked(locked);
    SlideSignals seen(&slide);
    slide.removeElement(e, silent);
    QCOMPARE(seen.names, names);
    QCOMPARE(slide.elements().contains(e), locked);
    QCOMPARE(e->scene() == &slide, locked);
    QCOMPARE(slide.topZValue(), locked ? 9 : 6);
    if (!locked)
        delete e; // the caller owns a removed item
}

void TestSlide::clearByType_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("removed");
    // The slide holds: ink (unlocked), figure (locked), text (unlocked),
    // path (unlocked), path (locked), picture (unlocked).
    QTest::newRow("drawings") << "drawings" << QStringList{"ink", "path"};
    QTest::newRow("paths and texts") << "pathsAndTexts" << QStringList{"text", "path"};
    // Even the full clear leaves the locked figure and the locked path.
    QTest::newRow("all") << "all" << QStringList{"ink", "text", "path", "picture"};
}

void TestSlide::clearByType()
{
    QFETCH(QString, which);
    QFETCH(QStringList, removed);
    ISlide slide;
    QHash<QGraphicsItem *, QString> names;
    // Takes the same object twice, as item and as element, because the slide is fed elements but
    // the clear functions return graphics items, which are the keys for the names. The lock is set
    // after adding.
    auto add = [&](QGraphicsItem *item, IElement *element, const QString &name, bool locked) {
        slide.addElement(element, true);
        element->setLocked(locked);
        names.insert(item, name);
    };
    auto *ink = new FakeElement(kInk, QRectF(0, 0, 5, 5));
    add(ink, ink, "ink", false);
    auto *figure = new FakeElement(kFigure, QRectF(0, 0, 5, 5));
    add(figure, figure, "figure", true);
    auto *text = new ITextElement("note");
    add(text, text, "text", false);
    auto *path = new FakeElement(kPath, QRectF(0, 0, 5, 5));
    add(path, path, "path", false);
    auto *lockedPath = new FakeElement(kPath, QRectF(0, 0, 5, 5));
    add(lockedPath, lockedPath, "locked path", true);
    auto *picture = new FakeElement(kPicture, QRectF(0, 0, 5, 5));
    add(picture, picture, "picture", false);

    SlideSignals seen(&slide);
    QSet<QGraphicsItem *> gone;
    if (which == "drawings")
        gone = slide.clearDrawings();
    else if (which == "pathsAndTexts")
        gone = slide.clearPathsAndTexts();
    else
        gone = slide.clearElements();

    QStringList goneNames;
    for (QGraphicsItem *item : gone) {
        goneNames << names.value(item);
        QVERIFY(!item->scene());
    }
    // A QSet has no fixed order, so both lists are sorted before they are compared.
    goneNames.sort();
    removed.sort();
    QCOMPARE(goneNames, removed);
    // One "removed" for the whole batch and no "changed", unlike removeElement(), which sends
    // both.
    QCOMPARE(seen.names, QStringList{"removed"});
    QCOMPARE(seen.removedCounts, QList<int>{removed.size()});
    // Four elements remain after the first two rows and two after the full clear.
    QCOMPARE(slide.elements().size(), 6 - removed.size());
    qDeleteAll(gone);

    // Nothing left to take: no signal, an empty set.
    SlideSignals again(&slide);
    // Only the row that has already cleared paths and texts must find nothing here. After
    // "drawings" the unlocked text is still there, so this call takes it and the test has to
    // delete it too.
    const QSet<QGraphicsItem *> rest = slide.clearPathsAndTexts();
    QVERIFY(rest.isEmpty() || which != "pathsAndTexts");
    if (which == "pathsAndTexts")
        QVERIFY(again.names.isEmpty());
    qDeleteAll(rest);
}

void TestSlide::textFrameNeedsAView()
{
    ISlide slide;
    QVERIFY(!slide.textElementFrame());
    // Declared after the slide, so the view goes first. From here on the slide has a view to build
    // its text frame for.
    QGraphicsView view(&slide);
    ISceneElementFrame *frame = slide.textElementFrame();
    QVERIFY(frame);
    // Asking again returns the same frame, not a second one.
    QCOMPARE(slide.textElementFrame(), frame);
    auto *item = dynamic_cast<QGraphicsItem *>(frame);
    QCOMPARE(item->scene(), &slide);
    QVERIFY(!item->isVisible());
    // The value is above the largest int, so the cast turns it into the negative number that
    // type() returns, -2147418112.
    QCOMPARE(item->type(), int(0x80010000));
}

QTEST_MAIN(TestSlide)
#include "tst_slide.moc"

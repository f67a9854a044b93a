/*
 * Tests a slider coupled to a number field, a switch with a sliding knob, and an overlay with a
 * rectangle that can be moved and resized. Input goes in through setters, typed text and
 * hand-built mouse events; results are read from getters, signals, style sheet text and pixels.
 * The mouse events are delivered synchronously, so a test can look at the widget straight after
 * sending them, while the timed knob movement has to be waited for. The expected sizes and
 * positions hold for g_scale 1.0, and sliderStyle is the one test that changes it.
 */
#include <QCheckBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "iglobals.h"
#include "widgets/icustomslider.h"
#include "widgets/ifreezonewidget.h"
#include "widgets/islider.h"
#include "widgets/iswitchbutton.h"

namespace {
// Fills in the two button fields as Qt does: a move names no button but reports the held one, a
// press has both, and a release names the button while none is held any more. With the default
// argument, a move therefore counts as one with the left button down.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A drag in steps of at most 10 pixels on each axis.
void drag(QWidget *widget, QPoint from, QPoint to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from);
    // The longer axis divided by 10 and rounded down, but at least 1: a drag of 859 pixels gives
    // 85 moves, and a distance below 20 gives a single one.
    const int steps = qMax(1, qMax(qAbs(to.x() - from.x()), qAbs(to.y() - from.y())) / 10);
    // Each point is computed from the start, not from the previous point, so rounding does not add
    // up and the last move lands exactly on the end point.
    for (int i = 1; i <= steps; ++i)
        sendMouse(widget, QEvent::MouseMove, from + (to - from) * i / steps);
    // The release repeats the position of the last move and so adds no movement of its own.
    sendMouse(widget, QEvent::MouseButtonRelease, to);
}

QRect zoneOf(const IFreeZoneWidget &zone)
{
    // Called through a const reference, so getZone has to remain a const method.
    return zone.getZone();
}

// Remembers the keys that reach it.
struct KeyHost : QWidget
{
    QList<int> keys;
    // The base class is not called and the event stays accepted, so a key that arrives here goes
    // no further.
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};
} // namespace

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_scale = 1.0; }
    // Runs after each test function and data row, also after a failed one, so the 1.5 row cannot
    // change the sizes in later tests.
    void cleanup() { g_scale = 1.0; }

    void sliderStyle_data();
    void sliderStyle();
    void typedValue();
    void draggedValue();
    void setValue_data();
    void setValue();
    void quietSetValueSilencesOnlyItself_data();
    void quietSetValueSilencesOnlyItself();
    void autoBox();
    void hiddenAutoBox();
    void rangeAndValidator();

    void switchGeometry();
    void switchSlides();
    void switchJumpsWithoutAnimation();
    void switchSetCheckedOnlyPaints();
    void switchTwoQuickClicks();

    void zoneCentred();
    void zoneInvisibleUntilEditable();
    void zoneHandleDrags_data();
    void zoneHandleDrags();
    void zoneMoveStopsAtEdge();
    void setZone_data();
    void setZone();
    void handlePreference();
    void escapeKept();
    void overlayWithoutParent();
};

void TestControls::sliderStyle_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QStringList>("parts");
    // The parts are searched for literally, so the spacing inside them has to match the generated
    // sheet, including the runs of four spaces.
    QTest::newRow("default") << 1.0 << false
                             << QStringList{"height: 6px;    margin: 0 10px;",
                                            "width: 16px;    height: 16px;    margin: -5px;",
                                            "border-radius: 7px;",
                                            "sub-page:horizontal {    background: #ff3438",
                                            "add-page:horizontal {    background: #dddddd",
                                            "sub-page:Vertical {    background: #dddddd"};
    // Lengths are 1.5 times the default: 6 becomes 9, 10 becomes 15 and 16 becomes 24. Where a
    // half results, whole pixels are expected: -7.5 gives -7 and 10.5 gives 11.
    QTest::newRow("scale 1.5") << 1.5 << false
                               << QStringList{"height: 9px;    margin: 0 15px;", "width: 24px;",
                                              "margin: -7px;", "border-radius: 11px;", "border-radius: 4px;"};
    // Reversing exchanges the two colours between the parts before and after the handle.
    QTest::newRow("reversed") << 1.0 << true
                              << QStringList{"sub-page:horizontal {    background: #dddddd",
                                             "add-page:horizontal {    background: #ff3438"};
}

void TestControls::sliderStyle()
{
    QFETCH(double, scale);
    QFETCH(bool, reversed);
    QFETCH(QStringList, parts);
    // Set before the slider exists, because the scaled sizes end up as fixed numbers in the sheet
    // text.
    g_scale = scale;
    ISlider slider(Qt::Horizontal);
    // In the sheet these colours read #ff3438 and #dddddd.
    slider.setSliderColor(QColor(255, 52, 56), QColor(221, 221, 221), reversed);
    const QString sheet = slider.styleSheet();
    QVERIFY(sheet.startsWith("QSlider { background: transparent; }QSlider::groove:horizontal"));
    for (const QString &part : parts)
        QVERIFY2(sheet.contains(part), qPrintable(part));
    // Only the sheet that is not reversed has rules for the vertical slider. The search is
    // case-sensitive, so the capital V matters.
    QCOMPARE(sheet.contains("Vertical"), !reversed);
}

void TestControls::typedValue()
{
    ICustomSlider slider(1, 1);
    // The last argument decides whether sgValueChanged is emitted. The spy is created afterwards,
    // so this starting value is not recorded.
    slider.setValue(10, false, true);
    QSignalSpy changes(&slider, &ICustomSlider::sgValueChanged);
    slider.valueField()->clear();
    QTest::keyClicks(slider.valueField(), "42");
    QCOMPARE(slider.value(), 42);
    QCOMPARE(slider.valueField()->text(), QString("42"));
    // Typing enters one character at a time, so 4 may be reported before 42; only the last signal
    // is compared.
    QCOMPARE(changes.last().first().toInt(), 42);
}

void TestControls::draggedValue()
{
    ICustomSlider slider(1, 1);
    slider.setValue(10, false, true);
    QSignalSpy changes(&slider, &ICustomSlider::sgValueChanged);
    slider.slider()->setSliderPosition(70);
    QCOMPARE(slider.valueField()->text(), QString("70"));
    // Moving the slider rewrites the field, and that change of text must not come back as a second
    // signal.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toInt(), 70);
    QVERIFY(slider.slider()->toolTip().contains("70"));
}

void TestControls::setValue_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("announce");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("changes");
    QTest::newRow("clamped to 100") << 10 << 150 << true << 100 << 1;
    QTest::newRow("below the range") << 10 << -5 << true << 0 << 1;
    // Announcing does not force a signal: going from 30 to 30 changes nothing, so none is
    // expected.
    QTest::newRow("current value, announced") << 30 << 30 << true << 30 << 0;
    QTest::newRow("quiet") << 10 << 60 << false << 60 << 0;
}

void TestControls::setValue()
{
    QFETCH(int, start);
    QFETCH(int, value);
    QFETCH(bool, announce);
    QFETCH(int, expected);
    QFETCH(int, changes);
    ICustomSlider slider(1, 1);
    slider.setValue(start, false, true);
    // Takes the field through 77 and then quietly back to the start, so the measured call follows
    // earlier changes from both sides. The spy comes after this detour and does not count it.
    slider.valueField()->setText("77");
    slider.setValue(start, false, false);
    QSignalSpy spy(&slider, &ICustomSlider::sgValueChanged);
    slider.setValue(value, false, announce);
    QCOMPARE(slider.value(), expected);
    QCOMPARE(slider.valueField()->text(), QString::number(expected));
    QCOMPARE(spy.count(), changes);
}

void TestControls::quietSetValueSilencesOnlyItself_data()
{
    QTest::addColumn<int>("quietValue");
    // With 25 the slider does not move. A mute flag that waited for the next change to be cleared
    // would still be set when the user acts; with 60 that change does occur.
    QTest::newRow("the current value") << 25;
    QTest::newRow("another value") << 60;
}

// A quiet set must not swallow the user's next change, also when it did not
// move the slider.
void TestControls::quietSetValueSilencesOnlyItself()
{
    QFETCH(int, quietValue);
    ICustomSlider slider(1, 1);
    slider.setValue(25, false, true);
    QSignalSpy spy(&slider, &ICustomSlider::sgValueChanged);
    slider.setValue(quietValue, false, false);
    QCOMPARE(spy.count(), 0);
    // Stands for the user's change, which has to be reported once and with its own value.
    slider.slider()->setSliderPosition(80);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), 80);
}

void TestControls::autoBox()
{
    ICustomSlider slider(true, 1, 1);
    // Uses isHidden because the slider is never shown: isVisible would be false for a child of an
    // unshown parent, whatever its own setting.
    QVERIFY(!slider.checkBox()->isHidden());
    QVERIFY(slider.checkBox()->isChecked());
    QVERIFY(slider.isAuto());
    // While auto is on, both ways to enter a value by hand are disabled; setAuto(false) enables
    // them again.
    QVERIFY(!slider.slider()->isEnabled() && !slider.valueField()->isEnabled());
    QSignalSpy states(&slider, &ICustomSlider::sgStateChanged);
    slider.setAuto(false);
    QVERIFY(slider.slider()->isEnabled() && slider.valueField()->isEnabled());
    slider.setAuto(true);
    QVERIFY(!slider.slider()->isEnabled());
    QCOMPARE(states.count(), 2);
    // The numbers are Qt::Unchecked (0) and Qt::Checked (2), so code that treats the argument as a
    // bool still works, but comparing it with 1 does not.
    QCOMPARE(states.at(0).first().toInt(), 0);
    QCOMPARE(states.at(1).first().toInt(), 2);
}

void TestControls::hiddenAutoBox()
{
    ICustomSlider slider(1, 1);
    QVERIFY(slider.checkBox()->isHidden());
    QVERIFY(slider.slider()->isEnabled());
    QVERIFY(!slider.isAuto());
    QSignalSpy states(&slider, &ICustomSlider::sgStateChanged);
    slider.setValue(40, false, true);
    // Setting a value reports state 0 once, although auto was not on before; a receiver must
    // accept a repeated state.
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().first().toInt(), 0);
    QVERIFY(slider.slider()->isEnabled() && slider.valueField()->isEnabled());
    slider.setAuto(true);
    // A checked box disables the slider, as autoBox shows. With the box hidden the user could not
    // undo that, so setAuto(true) has to leave it unchecked.
    QVERIFY(!slider.checkBox()->isChecked());
}

void TestControls::rangeAndValidator()
{
    ICustomSlider slider(1, 1);
    // QPointer becomes null when its object is destroyed, so it can still be asked after setRange.
    // No events are processed in between, so the old validator must be deleted at once and not
    // with deleteLater.
    QPointer<const QValidator> first = slider.valueField()->validator();
    slider.setRange(10, 20);
    QCOMPARE(slider.minimum(), 10);
    QCOMPARE(slider.maximum(), 20);
    auto *validator = qobject_cast<const QIntValidator *>(slider.valueField()->validator());
    QVERIFY(validator);
    QCOMPARE(validator->bottom(), 10);
    QCOMPARE(validator->top(), 20);
    // One validator at a time: the replaced one is gone.
    QVERIFY(first.isNull());
    // setText is not stopped by the validator, so values out of range do reach the slider and are
    // clamped there: 30 to 20, and 3 to 10.
    slider.valueField()->setText("30");
    QCOMPARE(slider.value(), 20);
    slider.valueField()->setText("3");
    QCOMPARE(slider.value(), 10);
    slider.setMaximum(50);
    // The validator is fetched again because a change of range may replace it, which leaves the
    // earlier pointer dangling.
    QCOMPARE(qobject_cast<const QIntValidator *>(slider.valueField()->validator())->top(), 50);
}

void TestControls::switchGeometry()
{
    ISwitchButton button;
    QCOMPARE(button.size(), QSize(65, 24));
    const QImage off = button.grab().toImage();
    // The knob: 20 x 20 at (2, 2), in the off colour.
    QCOMPARE(off.pixelColor(12, 12), QColor(100, 100, 100));
    // The knob covers x 2 to 21, so x 24 lies just beyond it and must not have its colour.
    QVERIFY(off.pixelColor(2 + 20 + 2, 12) != QColor(100, 100, 100));
    // "Off" right of the knob, centred in x 15 .. 65.
    int left = 65, right = 0;
    // Finds the first and last dark column of the text. The knob's lightness of 100 is also below
    // 120, so the scan has to start right of the knob. If no text is found, left 65 and right 0
    // give a middle of 32, which is too far from 40 to pass.
    for (int x = 23; x < 63; ++x) {
        for (int y = 6; y < 18; ++y) {
            if (off.pixelColor(x, y).lightness() < 120) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    QVERIFY2(qAbs((left + right) / 2 - 40) <= 2, qPrintable(QString("%1..%2").arg(left).arg(right)));

    // Without the animation the knob is at its end position by the time of the grab; otherwise the
    // picture would catch it on the way.
    button.setAnimation(false);
    button.changeStatus(true);
    const QImage on = button.grab().toImage();
    // On: the knob from x 43, "On" centred in x 0 .. 50.
    QCOMPARE(on.pixelColor(53, 12), QColor(51, 51, 51));
    // Reset, or the extent of the first text would be merged into the second. This scan ends at x
    // 40, before the knob at 43, whose colour is dark enough to be taken for text.
    left = 65;
    right = 0;
    for (int x = 2; x < 41; ++x) {
        for (int y = 6; y < 18; ++y) {
            if (on.pixelColor(x, y).lightness() < 120) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    QVERIFY2(qAbs((left + right) / 2 - 25) <= 2, qPrintable(QString("%1..%2").arg(left).arg(right)));
}

void TestControls::switchSlides()
{
    ISwitchButton button;
    QSignalSpy status(&button, &ISwitchButton::statusChanged);
    button.changeStatus(true);
    // The signal comes when the status changes, not when the knob arrives.
    QCOMPARE(status.count(), 1);
    QVERIFY(button.isSliding());
    QCOMPARE(button.knobTarget(), 41);
    // One step per tick: 6, 12 ... 42, then 41, where it stops.
    QList<int> steps;
    // No events are processed in this loop, so the switch's own timer cannot add steps between
    // these calls. The limit of 20 ends the loop if the knob never stops.
    while (button.isSliding() && steps.size() < 20) {
        button.updateValue();
        steps << button.knobPosition();
    }
    // Steps of 6 do not divide 41 evenly: the knob passes the target at 42 and is set back to 41
    // by one more step.
    QCOMPARE(steps, (QList<int>{6, 12, 18, 24, 30, 36, 42, 41}));
    QVERIFY(!button.isSliding());

    // Driven by its own timer it arrives as well.
    button.changeStatus(false);
    QTRY_COMPARE(button.knobPosition(), 0);
    // Reaching 0 and stopping may fall in different ticks, so both are waited for.
    QTRY_VERIFY(!button.isSliding());
}

void TestControls::switchJumpsWithoutAnimation()
{
    ISwitchButton button;
    button.setAnimation(false);
    QSignalSpy status(&button, &ISwitchButton::statusChanged);
    button.changeStatus(true);
    // No event loop has run yet, so the jump must happen inside changeStatus itself; the signal is
    // still emitted once.
    QCOMPARE(button.knobPosition(), 41);
    QVERIFY(!button.isSliding());
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().first().toBool(), true);
}

void TestControls::switchSetCheckedOnlyPaints()
{
    ISwitchButton button;
    QSignalSpy status(&button, &ISwitchButton::statusChanged);
    button.setChecked(true);
    QVERIFY(button.isChecked());
    // setChecked alters the state and the colour but neither moves the knob nor emits
    // statusChanged; changeStatus does both.
    QCOMPARE(button.knobPosition(), 0);
    QCOMPARE(status.count(), 0);
    // The knob on the left in the on colour.
    QCOMPARE(button.grab().toImage().pixelColor(12, 12), QColor(51, 51, 51));
}

void TestControls::switchTwoQuickClicks()
{
    ISwitchButton button;
    QSignalSpy status(&button, &ISwitchButton::statusChanged);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click need not wait for the first slide to end: both are reported, and the knob
    // turns round and finishes at 0.
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.at(0).first().toBool(), true);
    QCOMPARE(status.at(1).first().toBool(), false);
    QTRY_VERIFY(!button.isSliding());
    QCOMPARE(button.knobPosition(), 0);
}

void TestControls::zoneCentred()
{
    QWidget parent;
    // The parent gets its size before the overlay is created, because the overlay takes its size
    // from it.
    parent.setFixedSize(1920, 1080);
    IFreeZoneWidget zone(&parent);
    QCOMPARE(zone.size(), QSize(1920, 1080));
    // The default zone is 800 x 600, centred: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    // QRect corners are inclusive, hence 1359 and 839.
    QCOMPARE(zoneOf(zone), QRect(QPoint(560, 240), QPoint(1359, 839)));
    QCOMPARE(zone.currentHandle(), int(IFreeZoneWidget::NoHandle));
    QVERIFY(!zone.isEditable());
    zone.maximizeZone();
    QCOMPARE(zoneOf(zone), QRect(0, 0, 1920, 1080));
}

void TestControls::zoneInvisibleUntilEditable()
{
    QWidget parent;
    parent.setFixedSize(400, 300);
    IFreeZoneWidget zone(&parent);
    zone.setZone(QRect(100, 50, 200, 200));
    QImage shot(zone.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    // Rendering without the DrawWindowBackground flag onto a transparent image leaves only what
    // the overlay paints, so the alpha values can be checked.
    zone.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            QCOMPARE(qAlpha(shot.pixel(x, y)), 0);
    // A press while not editable selects no handle.
    sendMouse(&zone, QEvent::MouseButtonPress, QPoint(150, 100));
    QCOMPARE(zone.currentHandle(), int(IFreeZoneWidget::NoHandle));
    sendMouse(&zone, QEvent::MouseButtonRelease, QPoint(150, 100));

    zone.setEditable(true);
    shot.fill(Qt::transparent);
    zone.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // Outside dimmed, inside clear, the outline and a handle red.
    QCOMPARE(qAlpha(shot.pixel(20, 20)), 100);
    QVERIFY(qAlpha(shot.pixel(200, 150)) <= 1);
    // The zone covers x 100 to 299 and y 50 to 249, so (200, 50) is on its top edge and (100, 50)
    // is its top-left corner.
    QCOMPARE(QColor(shot.pixel(200, 50)).red(), 255);
    QCOMPARE(shot.pixelColor(100, 50).rgb(), QColor(255, 52, 56).rgb());
    QDir().mkpath(qEnvironmentVariable("KV_SHOT_DIR", QDir::tempPath()));
    shot.save(qEnvironmentVariable("KV_SHOT_DIR", QDir::tempPath()) + "/freezone.png");
}

void TestControls::zoneHandleDrags_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected");
    // How far short of the expected right edge a dropped step may leave it.
    QTest::addColumn<int>("slack");
    // The zone (560, 240)-(1359, 839); m = 200.
    QTest::newRow("right handle far left: stops 200 from the left")
        << QPoint(1359, 539) << QPoint(500, 539) << QRect(QPoint(560, 240), QPoint(760, 839)) << 10;
    // Column 1919 is the last one of a parent 1920 wide; here too the last accepted move may stop
    // a little before it.
    QTest::newRow("right handle far right: never past the last column")
        << QPoint(1359, 539) << QPoint(2100, 539) << QRect(QPoint(560, 240), QPoint(1919, 839)) << 10;
    QTest::newRow("top-left handle up and left")
        << QPoint(560, 240) << QPoint(460, 200) << QRect(QPoint(460, 200), QPoint(1359, 839)) << 0;
    QTest::newRow("bottom handle down")
        << QPoint(959, 839) << QPoint(959, 879) << QRect(QPoint(560, 240), QPoint(1359, 879)) << 0;
    QTest::newRow("top-right handle")
        << QPoint(1359, 240) << QPoint(1399, 280) << QRect(QPoint(560, 280), QPoint(1399, 839)) << 0;
    QTest::newRow("bottom-left handle")
        << QPoint(560, 839) << QPoint(520, 869) << QRect(QPoint(520, 240), QPoint(1359, 869)) << 0;
    QTest::newRow("left handle") << QPoint(560, 539) << QPoint(600, 539)
                                 << QRect(QPoint(600, 240), QPoint(1359, 839)) << 0;
    QTest::newRow("top handle") << QPoint(959, 240) << QPoint(959, 250)
                                << QRect(QPoint(560, 250), QPoint(1359, 839)) << 0;
    QTest::newRow("bottom-right handle")
        << QPoint(1359, 839) << QPoint(1309, 809) << QRect(QPoint(560, 240), QPoint(1309, 809)) << 0;
    // The whole rectangle shifts by the drag, (50, -30), so the left goes from 560 to 610, the top
    // from 240 to 210, and the size is unchanged.
    QTest::newRow("inside moves the zone")
        << QPoint(900, 500) << QPoint(950, 470) << QRect(QPoint(610, 210), QPoint(1409, 809)) << 0;
    QTest::newRow("outside does nothing")
        << QPoint(100, 100) << QPoint(300, 300) << QRect(QPoint(560, 240), QPoint(1359, 839)) << 0;
}

void TestControls::zoneHandleDrags()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    QFETCH(int, slack);
    QWidget parent;
    parent.setFixedSize(1920, 1080);
    IFreeZoneWidget zone(&parent);
    // Needed before the drag, since presses are not taken up while the zone is not editable.
    zone.setEditable(true);
    drag(&zone, from, to);
    const QRect r = zoneOf(zone);
    QCOMPARE(r.topLeft(), expected.topLeft());
    QCOMPARE(r.bottom(), expected.bottom());
    // Only the right edge gets the slack, because the rows that run into a limit drag the right
    // handle.
    QVERIFY2(qAbs(r.right() - expected.right()) <= slack, qPrintable(QString::number(r.right())));
    QVERIFY(r.right() < 1920 && r.width() > 200);
    // The release must drop the handle and restore the arrow, even though the mouse still rests on
    // the handle it dragged.
    QCOMPARE(zone.currentHandle(), int(IFreeZoneWidget::NoHandle));
    QCOMPARE(zone.cursor().shape(), Qt::ArrowCursor);
}

void TestControls::zoneMoveStopsAtEdge()
{
    QWidget parent;
    parent.setFixedSize(1920, 1080);
    IFreeZoneWidget zone(&parent);
    zone.setEditable(true);
    // Left far beyond the edge while going down: x stays at the last step
    // that fitted, y follows.
    drag(&zone, QPoint(900, 500), QPoint(200, 600));
    // Following the mouse fully would put the left edge at 560 - 700 = -140. The axes are judged
    // separately, so y still gains its full 100, from 240 to 340, while x stays behind.
    const QRect r = zoneOf(zone);
    QVERIFY(r.left() >= 0 && r.left() < 10);
    QCOMPARE(r.top(), 340);
    QCOMPARE(r.size(), QSize(800, 600));
}

void TestControls::setZone_data()
{
    QTest::addColumn<QSize>("overlay");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("inside") << QSize(1920, 1080) << QRect(10, 10, 300, 300) << QRect(10, 10, 300, 300);
    // The minimum size limits dragging by the handles, not setZone.
    QTest::newRow("smaller than m is kept")
        << QSize(1920, 1080) << QRect(10, 10, 50, 40) << QRect(10, 10, 50, 40);
    // The right side would reach 2100 in an overlay 1920 wide. Such a rectangle is neither shifted
    // nor cut but replaced by the centred default.
    QTest::newRow("reaching outside: centred default")
        << QSize(1920, 1080) << QRect(1800, 10, 300, 300) << QRect(560, 240, 800, 600);
    QTest::newRow("small overlay: largest zone that fits")
        << QSize(600, 400) << QRect(500, 0, 300, 300) << QRect(0, 0, 600, 400);
    // Each axis is limited by itself: the default width of 800 shrinks to 700, while the height of
    // 600 fits and is centred at (900 - 600) / 2 = 150.
    QTest::newRow("narrow overlay") << QSize(700, 900) << QRect(-5, 0, 10, 10) << QRect(0, 150, 700, 600);
}

void TestControls::setZone()
{
    QFETCH(QSize, overlay);
    QFETCH(QRect, rect);
    QFETCH(QRect, expected);
    QWidget parent;
    parent.setFixedSize(overlay);
    IFreeZoneWidget zone(&parent);
    zone.setZone(rect);
    QCOMPARE(zoneOf(zone), expected);
}

void TestControls::handlePreference()
{
    QWidget parent;
    parent.setFixedSize(400, 300);
    IFreeZoneWidget zone(&parent);
    zone.setEditable(true);
    // A zone this small cannot be made by dragging, but setZone accepts it, which brings the
    // handles close enough to overlap.
    zone.setZone(QRect(100, 100, 10, 10));
    // The top-left and top handles overlap; the lower code wins.
    sendMouse(&zone, QEvent::MouseButtonPress, QPoint(102, 99));
    QCOMPARE(zone.currentHandle(), int(IFreeZoneWidget::TopLeft));
    sendMouse(&zone, QEvent::MouseButtonRelease, QPoint(102, 99));
    // Cursor shapes while hovering.
    zone.setZone(QRect(100, 100, 250, 150));
    const struct
    {
        QPoint at;
        Qt::CursorShape shape;
    } hovers[] = {{{100, 100}, Qt::SizeFDiagCursor}, {{349, 100}, Qt::SizeBDiagCursor},
                  {{224, 100}, Qt::SizeVerCursor},   {{100, 174}, Qt::SizeHorCursor},
                  {{200, 170}, Qt::SizeAllCursor},   {{20, 20}, Qt::ArrowCursor}};
    for (const auto &hover : hovers) {
        // No press came before these moves, so the cursor shape has to follow from the position
        // alone.
        sendMouse(&zone, QEvent::MouseMove, hover.at);
        QCOMPARE(zone.cursor().shape(), hover.shape);
    }
}

void TestControls::escapeKept()
{
    KeyHost host;
    host.resize(400, 300);
    IFreeZoneWidget zone(&host);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Qt passes a key on to the parent when the widget ignores it. The overlay must accept Escape
    // so that it ends here, while the A sent next has to travel on to the host.
    QApplication::sendEvent(&zone, &escape);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&zone, &other);
    QCOMPARE(host.keys, QList<int>{Qt::Key_A});
}

void TestControls::overlayWithoutParent()
{
    IFreeZoneWidget zone(nullptr);
    QVERIFY(zone.windowFlags() & Qt::Tool);
    QVERIFY(zone.windowFlags() & Qt::FramelessWindowHint);
    // The overlay's size is expected to follow the screen under the cursor. screenAt gives null
    // when the cursor is on no screen, and then the primary screen counts.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QCOMPARE(zone.size(), screen->availableGeometry().size());
    // Holds for small screens as well, where the default zone must shrink to fit.
    QVERIFY(zone.rect().contains(zoneOf(zone)));
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"

/*
 * Checks the base frame and base dialog from outside, through public calls, synthetic input,
 * recorded signals and pixels grabbed from the widgets. Each test builds its own widgets on the
 * stack, so the state they share is the global g_scale. The tests that close or drag a dialog show
 * it and wait for exposure before sending input, while the button, title and painting tests work
 * on widgets that were not shown.
 */
#include <QSignalSpy>
#include <QtTest>

#include "iglobals.h"
#include "widgets/ibaseframe.h"
#include "widgets/icustomwidget.h"
#include "widgets/iitoolbutton.h"

#include <QAbstractButton>

// Reads the dialog's state the way a subclass would.
class ProbeDialog : public ICustomWidget
{
public:
    using ICustomWidget::ICustomWidget;
    // Both getters compile only while the two members stay accessible to subclasses; making them
    // private in ICustomWidget breaks this probe.
    int alignment() const { return m_titleAlignment; }
    bool closePressed() const { return m_closePressed; }
};

class TestBaseClasses : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so sizes and
    // positions are computed at scale 1.0.
    void init() { g_scale = 1.0; }

    void registryReplacesButKeepsClicks();
    void unknownIds();
    void escapeDoesNotClose();
    // Qt Test pairs closeIcon with the slot of the same name plus _data, so the two must be
    // renamed together.
    void closeIcon_data();
    void closeIcon();
    void blockedCloseAndDrag();
    void titleSettersResetAlignment();
    void painting();

private:
    // The icon rectangle has floating point coordinates and the mouse helpers take whole pixels,
    // so the centre is rounded. Asking the dialog keeps icon coordinates out of the tests.
    static QPoint closeCentre(ICustomWidget &dialog) { return dialog.closeIconRect().center().toPoint(); }
};

void TestBaseClasses::registryReplacesButKeepsClicks()
{
    IBaseFrame frame;
    IIToolButton *first = frame.createHoverImageButton(7, "a", ":/a.svg", true, QSize(20, 20), 2, &frame);
    // Registering id 7 again makes the lookup return the new button, yet the first one stays alive
    // and stays connected.
    IIToolButton *second = frame.createHoverImageButton(7, "b", ":/b.svg", false, QSize(20, 20), 2, &frame);
    QCOMPARE(frame.getButton(7), static_cast<QAbstractButton *>(second));

    QSignalSpy spy(&frame, &IBaseFrame::sgButtonClick);
    first->click();
    second->click();
    // One signal per button: the replaced one still reports its click, and under the same id 7.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(1).value<QVariant>(), QVariant(7));
    QCOMPARE(spy.at(1).at(1).value<QVariant>(), QVariant(7));

    frame.setButtonChecked(7, true);
    QVERIFY(!second->isChecked()); // not checkable
    // Qt ignores setChecked on a button that is not checkable, so a lookup by id must still answer
    // false after the request.
    QVERIFY(!frame.isButtonChecked(7));
    frame.setButtonEnabled(7, false);
    QVERIFY(!second->isEnabled());
    // Disabling by id reaches the registered button alone; the replaced one keeps its state.
    QVERIFY(first->isEnabled());

    ICustomWidget dialog(QStringLiteral("Title"), true);
    // An id may be a string as well as a number; the click hands it back as a QVariant holding
    // "Ok".
    IIToolButton *text =
        dialog.createColorTextButton(QStringLiteral("Ok"), "Ok", QSize(80, 30), Qt::white, Qt::black,
                                     Qt::transparent, Qt::transparent, 0, &dialog);
    QSignalSpy dialogSpy(&dialog, &ICustomWidget::sgButtonClick);
    text->click();
    QCOMPARE(dialogSpy.count(), 1);
    QCOMPARE(dialogSpy.at(0).at(1).value<QVariant>(), QVariant(QStringLiteral("Ok")));
}

void TestBaseClasses::unknownIds()
{
    IBaseFrame frame;
    QCOMPARE(frame.getButton(99), static_cast<QAbstractButton *>(nullptr));
    // A button sitting at the origin could give the same answer, so a caller who must tell the two
    // apart has to check getButton for null.
    QCOMPARE(frame.getButtonPos(99), QPoint(0, 0));
    QVERIFY(!frame.isButtonChecked(99));
    QVERIFY(!frame.isButtonEnabled(99));
    frame.setButtonChecked(99, true); // nothing to do, nothing breaks
}

void TestBaseClasses::escapeDoesNotClose()
{
    ICustomWidget dialog(QStringLiteral("Title"), true);
    dialog.resize(300, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy closed(&dialog, &ICustomWidget::sgClose);
    // A plain QDialog rejects itself on Escape. Here the key must neither hide the window nor emit
    // sgClose.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(closed.count(), 0);
}

void TestBaseClasses::closeIcon_data()
{
    QTest::addColumn<bool>("releaseInside");
    QTest::addColumn<bool>("closeEnabled");
    // The expected result is true only when both other columns are true: the release hits the icon
    // and closing is enabled.
    QTest::addColumn<bool>("closes");
    QTest::newRow("press and release on the icon") << true << true << true;
    QTest::newRow("release outside") << false << true << false;
    QTest::newRow("close disabled") << true << false << false;
}

void TestBaseClasses::closeIcon()
{
    QFETCH(bool, releaseInside);
    QFETCH(bool, closeEnabled);
    QFETCH(bool, closes);
    ProbeDialog dialog(QStringLiteral("Title"), true);
    dialog.resize(300, 200);
    dialog.setCloseEnable(closeEnabled);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy closed(&dialog, &ICustomWidget::sgClose);

    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, closeCentre(dialog));
    // This holds in the "close disabled" row too, so a press is recorded regardless and the enable
    // flag decides at the release.
    QVERIFY(dialog.closePressed());
    // The point (20, 150) lies inside the 300 x 200 dialog but off the icon, so that row ends the
    // press without closing.
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier,
                        releaseInside ? closeCentre(dialog) : QPoint(20, 150));
    QVERIFY(!dialog.closePressed());
    QCOMPARE(closed.count(), closes ? 1 : 0);
    QCOMPARE(dialog.isVisible(), !closes);
}

void TestBaseClasses::blockedCloseAndDrag()
{
    ProbeDialog dialog(QStringLiteral("Title"), true);
    dialog.resize(300, 200);
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read after exposure, because a window manager may place the window somewhere other than the
    // requested (100, 100).
    const QPoint start = dialog.pos();

    // Moving is off by default: a drag on the title bar does nothing.
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseMove(&dialog, QPoint(90, 70));
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(90, 70));
    QCOMPARE(dialog.pos(), start);

    dialog.setCloseBlocked(true);
    QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, closeCentre(dialog));
    // Blocking differs from disabling: with the block set, the press itself is not recorded, so
    // the release has nothing to complete.
    QVERIFY(!dialog.closePressed());
    QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, closeCentre(dialog));
    QVERIFY(dialog.isVisible());

    // y = 40 still counts as the title bar; the first drag clears the block.
    dialog.setMoveEnable(true);
    // Hand-built events state the global position and the held button exactly, instead of leaving
    // them to the test helpers.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 40), QPointF(dialog.mapToGlobal(QPoint(50, 40))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    // The target is fixed before the window moves: the grabbed point plus (30, 20). Since
    // sendEvent delivers at once, the new position can be compared directly afterwards.
    const QPoint target = dialog.mapToGlobal(QPoint(50, 40)) + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(dialog.mapFromGlobal(target)), QPointF(target), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
    QVERIFY(!dialog.isCloseBlocked());
}

void TestBaseClasses::titleSettersResetAlignment()
{
    ProbeDialog dialog(QStringLiteral("Title"), false);
    // Both setters put the alignment back to 0, so a caller must set the alignment last: 1 is lost
    // to setTitle, and 2 to setTitleFontSize.
    dialog.setTitleAlignment(1);
    QCOMPARE(dialog.alignment(), 1);
    dialog.setTitle(QStringLiteral("Other"));
    QCOMPARE(dialog.alignment(), 0);
    dialog.setTitleAlignment(2);
    dialog.setTitleFontSize(14);
    QCOMPARE(dialog.alignment(), 0);
}

void TestBaseClasses::painting()
{
    // Allows a difference of 2 per channel, alpha included, since translucent colours lose
    // precision when stored premultiplied. An expected alpha of 200 accepts 198 to 202 and refuses
    // 203.
    auto near = [](QRgb pixel, const QColor &expected) {
        const QColor c = QColor::fromRgba(pixel);
        return qAbs(c.red() - expected.red()) <= 2 && qAbs(c.green() - expected.green()) <= 2 &&
               qAbs(c.blue() - expected.blue()) <= 2 && qAbs(c.alpha() - expected.alpha()) <= 2;
    };

    IBaseFrame frame;
    frame.resize(100, 60);
    QVERIFY(near(frame.grab().toImage().pixel(2, 2), QColor(44, 48, 61)));
    frame.setRoundColor(QColor(200, 0, 0));
    const QImage rounded = frame.grab().toImage();
    QVERIFY(near(rounded.pixel(50, 30), QColor(200, 0, 0)));
    QVERIFY(!near(rounded.pixel(0, 0), QColor(200, 0, 0))); // the corner is cut off

    // Without a title: one rounded shape in the round colour, no close icon.
    ICustomWidget plain(QString(), true);
    plain.resize(200, 120);
    const QImage plainImage = plain.grab().toImage();
    QVERIFY(near(plainImage.pixel(100, 60), QColor(0, 0, 0, 200)));
    // The dialog still returns an icon rectangle without a title, so its centre must show the same
    // fill as the middle of the widget.
    const QPoint icon = plain.closeIconRect().center().toPoint();
    QVERIFY(near(plainImage.pixel(icon), QColor(0, 0, 0, 200)));

    // With a title: title bar, body and the close icon.
    ICustomWidget titled(QStringLiteral("T"), true);
    titled.resize(200, 120);
    const QImage titledImage = titled.grab().toImage();
    // Row 30 falls in the title bar and row 80 in the body, so the border between them must stay
    // between these rows.
    QVERIFY(near(titledImage.pixel(100, 30), QColor(44, 48, 61)));
    QVERIFY(near(titledImage.pixel(100, 80), QColor(242, 242, 242)));
    const QRect iconRect = titled.closeIconRect().toRect();
    bool white = false;
    // Walks the middle row of the icon and stops at the first white pixel; one is enough, so the
    // exact shape may change. An empty rectangle would leave the flag false and fail the test.
    for (int x = iconRect.left(); x <= iconRect.right() && !white; ++x)
        white = near(titledImage.pixel(x, iconRect.center().y()), QColor(255, 255, 255));
    QVERIFY(white);
}

// Generates main with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestBaseClasses)
#include "tst_baseclasses.moc"

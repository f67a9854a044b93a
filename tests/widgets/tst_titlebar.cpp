// The title bar on an X screen 1920 wide: each window button shows its
// icon, the logo fills the left of the row, and a running mode's bar shows
// its folder icon. A picture of the screen lands in build/test-screens.
#include <QtTest>

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

#include "iglobals.h"
#include "screenrig.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

namespace {

// Pixels an icon or picture really covers.
int coveredPixels(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            covered += qAlpha(argb.pixel(x, y)) > 128 ? 1 : 0;
    return covered;
}

// Pixels of a screen area brighter than the title's dark background.
int brightPixels(const QImage &area)
{
    int bright = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            bright += qGray(area.pixel(x, y)) > 128 ? 1 : 0;
    return bright;
}

QImage screenArea(const QWidget *widget)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage();
}

} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowButtonShowsItsIcon_data();
    void windowButtonShowsItsIcon();
    void logoFillsTheLeft();
    void modeBarShowsFolderIcon();

private:
    IEditTitle *m_title = nullptr;
};

void TestTitleBar::initTestCase()
{
    // The program's start values: the logo's file name among them.
    InitGlobalVariable();
    g_scale = 1.0;
    m_title = new IEditTitle(nullptr, nullptr);
    m_title->setGeometry(0, 0, 1920, m_title->height());
    m_title->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_title));
    kvtest::grabScreen("title-bar");
}

void TestTitleBar::cleanupTestCase()
{
    delete m_title;
}

void TestTitleBar::windowButtonShowsItsIcon_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("shown");
    QTest::newRow("website") << int(IEditTitle::ButtonWebsite) << true;
    QTest::newRow("settings") << int(IEditTitle::ButtonSettings) << true;
    QTest::newRow("minimise") << int(IEditTitle::ButtonMinimize) << true;
    // The window starts maximised: restore is offered, maximise hidden.
    QTest::newRow("maximise") << int(IEditTitle::ButtonMaximize) << false;
    QTest::newRow("restore") << int(IEditTitle::ButtonRestore) << true;
    QTest::newRow("close") << int(IEditTitle::ButtonClose) << true;
}

void TestTitleBar::windowButtonShowsItsIcon()
{
    QFETCH(int, button);
    QFETCH(bool, shown);
    IIToolButton *b = m_title->windowButton(IEditTitle::WindowButtonId(button));
    QVERIFY(b);
    QCOMPARE(b->isVisible(), shown);
    QVERIFY(!b->icon().isNull());
    const QImage icon = b->icon().pixmap(b->iconSize()).toImage();
    QVERIFY2(coveredPixels(icon) >= 10, qPrintable(QString::number(coveredPixels(icon))));
    // And the screen shows it: white strokes on the dark title.
    if (shown)
        QVERIFY2(brightPixels(screenArea(b)) >= 10, qPrintable(QString::number(brightPixels(screenArea(b)))));
}

void TestTitleBar::logoFillsTheLeft()
{
    // Read from logo/ beside the program, where the build puts it.
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/logo/logo.png"));
    QLabel *logo = m_title->logoLabel();
    const QPixmap picture = logo->pixmap(Qt::ReturnByValue);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.height(), 40);
    QVERIFY(logo->geometry().left() < 10);
    QVERIFY2(brightPixels(screenArea(logo)) >= 200,
             qPrintable(QString::number(brightPixels(screenArea(logo)))));
}

void TestTitleBar::modeBarShowsFolderIcon()
{
    m_title->setCurrentBar(1);
    auto *bars = m_title->findChild<QStackedWidget *>();
    QVERIFY(bars);
    auto *button = bars->currentWidget()->findChild<ITextIconButton *>();
    QVERIFY(button && button->isVisible());
    auto *icon = button->findChild<QToolButton *>();
    QVERIFY(icon);
    const QImage folder = icon->icon().pixmap(icon->iconSize()).toImage();
    QVERIFY2(coveredPixels(folder) >= 10, qPrintable(QString::number(coveredPixels(folder))));
    kvtest::grabScreen("title-bar-mode");
    m_title->setCurrentBar(0);
}

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"

// A program built with another build variant (7: a book scanner with a
// document camera): its mode tabs lead to the scanner screen and the
// document-camera screen. The start defaults are compiled into this test
// with that value, as a build with KV_BUILD_VARIANT=7 compiles them.

#include <QtTest>

#include <QSettings>
#include <QStackedLayout>
#include <QTemporaryDir>

#include "apprig.h"
#include "board/iboard.h"
#include "customui/doccamera/idoccamera.h"
#include "customui/document/idocument.h"
#include "customui/scanner/iscanner.h"
#include "iglobals.h"
#include "mainframe.h"
#include "screenrig.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"

// All tests share one main frame, so each has to leave it on the document workspace. cleanup()
// sees to that after every test and data row.
class TestBuildVariant : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void tabsOfTheVariant();
    void tabsReachTheScreens_data();
    void tabsReachTheScreens();

private:
    // Returns a plain QWidget, so callers cast the expected screen to the same type for the
    // comparison.
    QWidget *currentScreen() const { return m_frame->stackedLayout()->currentWidget(); }

    QTemporaryDir m_dir;
    MainFrame *m_frame = nullptr;
};

void TestBuildVariant::initTestCase()
{
    QVERIFY(m_dir.isValid());
    {
        // The inner scope matters: QSettings writes its values out when destroyed, so they are in
        // the file before the main frame is created below.
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", m_dir.path() + "/photos/");
        ini.setValue("path/document", m_dir.path() + "/documents/");
        ini.setValue("file/createfolder_bydate", false);
    }
    m_frame = kvtest::mainFrame();
    QVERIFY(m_frame);
    // The tab test relies on isVisible(), which is true only once the window is shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    // Guards the rest of the tests: the variant in use must be the compiled one, not one changed
    // during startup.
    QCOMPARE(g_buildVariant, KV_BUILD_VARIANT);
}

void TestBuildVariant::cleanup()
{
    // Back to the document workspace, which closes the screen's camera.
    IIToolButton *workspace = m_frame->editTitle()->tabButton(PageDocument);
    QTest::mouseClick(workspace, Qt::LeftButton, Qt::NoModifier, workspace->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(currentScreen(), static_cast<QWidget *>(m_frame->document()), 30000);
}

void TestBuildVariant::tabsOfTheVariant()
{
    IEditTitle *title = m_frame->editTitle();
    // With x first in the pair, sorting puts the tabs in order from left to right as the user sees
    // them, not by page number.
    QList<QPair<int, int>> shown; // (x, page)
    for (int page = 0; page < 5; ++page) {
        IIToolButton *tab = title->tabButton(page);
        // A tab button must exist for each of the five pages; those outside the variant are merely
        // hidden.
        QVERIFY(tab);
        if (tab->isVisible())
            shown << qMakePair(tab->mapTo(title, QPoint(0, 0)).x(), page);
    }
    std::sort(shown.begin(), shown.end());
    QList<int> pages;
    for (const auto &tab : qAsConst(shown))
        pages << tab.second;
    // "Book Scanner", "File Processing", "Camera Scanner".
    QCOMPARE(pages, (QList<int>{PageScanner, PageDocument, PageDoccamera}));
    // Only the screens of this variant exist. The other two are null, so code that reaches for
    // them has to check first.
    QVERIFY(m_frame->scanner());
    QVERIFY(m_frame->doccamera());
    QVERIFY(!m_frame->visualizer());
    QVERIFY(!m_frame->docScan());
    QCOMPARE(currentScreen(), static_cast<QWidget *>(m_frame->document()));
}

void TestBuildVariant::tabsReachTheScreens_data()
{
    QTest::addColumn<int>("page");
    // Holds the class name of the expected screen, compared with the meta-object's name, so one
    // test body serves both screens.
    QTest::addColumn<QString>("screen");
    QTest::newRow("Book Scanner") << int(PageScanner) << "IScanner";
    QTest::newRow("Camera Scanner") << int(PageDoccamera) << "IDoccamera";
}

void TestBuildVariant::tabsReachTheScreens()
{
    QFETCH(int, page);
    QFETCH(QString, screen);
    IIToolButton *tab = m_frame->editTitle()->tabButton(page);
    QVERIFY(tab->isVisible());
    QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
    // Polls for up to 30 seconds, since the screen need not be current as soon as the click
    // returns.
    QTRY_COMPARE_WITH_TIMEOUT(QString(currentScreen()->metaObject()->className()), screen, 30000);
    // The mode and the page of a tab share one numbering, so they can be compared directly.
    QCOMPARE(int(g_currentMode), page);
    QVERIFY(tab->isChecked());
    // The screen runs: its camera opens and its picture comes.
    IBoard *board = nullptr;
    // Each screen is reached through its own accessor, so the branches differ only in where the
    // camera state and the board come from.
    if (page == PageScanner) {
        QTRY_VERIFY_WITH_TIMEOUT(m_frame->scanner()->isCameraOpen(), 30000);
        board = m_frame->scanner()->board();
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m_frame->doccamera()->isCameraOpen(), 30000);
        board = m_frame->doccamera()->board();
    }
    // The frame size stays empty until a picture has arrived, so an open camera alone doesn't
    // pass.
    QTRY_VERIFY_WITH_TIMEOUT(!board->videoFrameSize().isEmpty(), 30000);
    // Each row gets its own name, such as "variant7-IScanner", so the second grab doesn't replace
    // the first.
    kvtest::grabScreen(QStringLiteral("variant7-%1").arg(screen));
}

KV_APP_TEST_MAIN(TestBuildVariant)
#include "tst_buildvariant.moc"

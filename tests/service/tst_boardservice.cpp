#include <QTimer>
#include <QtTest>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/islide.h"
#include "board/item/isceneelementframe.h"
#include "board/item/itextelement.h"
#include "board/path/ipencilpathelement.h"
#include "customui/visualizer/ivisualizer.h"
#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "service/iboardservice.h"
#include "service/iconfigureservice.h"

using namespace KV_IBOARD_ENUM;

// The board service on the visualizer screen's board of the real main window,
// which the application's start builds.
class TestBoardService : public QObject
{
    Q_OBJECT
private slots:
    void beforeInitOnlyTheFlag();
    void startTheProgram();
    void init();
    void penOpacityFromPercent_data();
    void penOpacityFromPercent();
    void penValues();
    void modeCommands_data();
    void modeCommands();
    void fadingPen_data();
    void fadingPen();
    void clearCommands_data();
    void clearCommands();
    void configurationReachesTheBoard();

private:
    IBoardService *service() { return IBoardService::instance(); }
    IBoard *board() { return static_cast<IApplication *>(qApp)->getMainFrame()->visualizer()->board(); }
};

// Before the services know the board nothing reaches a board; the pen
// commands still write the fading-pen flag.
void TestBoardService::beforeInitOnlyTheFlag()
{
    QVERIFY(!service()->board());
    g_inkFadeOut = false;
    service()->setFadingPen(true);
    QVERIFY(g_inkFadeOut);
    service()->setPenMode(Qt::green, 9, 50, false);
    QVERIFY(!g_inkFadeOut);
    service()->setPenOpacity(50);
    service()->setEraseMode(30, false);
    service()->clearElements();
    service()->setCircleMode(false);
}

void TestBoardService::startTheProgram()
{
    auto *app = static_cast<IApplication *>(qApp);
    QTimer::singleShot(300, app, &QCoreApplication::quit);
    app->exec();
    QVERIFY(app->getMainFrame());
    QCOMPARE(service()->board(), board());
    // Nothing sent before the start changed the new board.
    QCOMPARE(board()->mode(), int(ModeSelect));
    QCOMPARE(board()->boardState()->pointEraserSize(), QSizeF(100, 100));
}

void TestBoardService::init()
{
    if (!service()->board())
        return;
    g_inkFadeOut = false;
    board()->setMode(ModeSelect);
}

void TestBoardService::penOpacityFromPercent_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("opacity");
    QTest::newRow("100") << 100 << 255;
    QTest::newRow("50") << 50 << 127;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("1") << 1 << 2;
}

void TestBoardService::penOpacityFromPercent()
{
    QFETCH(int, percent);
    QFETCH(int, opacity);
    service()->setPenOpacity(percent);
    QCOMPARE(board()->boardState()->inkOpacity(), opacity);
}

void TestBoardService::penValues()
{
    IBoardState *state = board()->boardState();
    service()->setPen(Qt::darkGreen, 7, 200, 2);
    QCOMPARE(state->inkColor(), QColor(Qt::darkGreen));
    QCOMPARE(state->inkThickness(), 7.0);
    QCOMPARE(state->inkOpacity(), 200); // passed on unchanged
    QCOMPARE(state->lineStyle(), 2);
    service()->setPenColor(Qt::magenta);
    service()->setPenWidth(3);
    service()->setPenStyle(3);
    service()->setEraserSize(40);
    QCOMPARE(state->inkColor(), QColor(Qt::magenta));
    QCOMPARE(state->inkThickness(), 3.0);
    QCOMPARE(state->lineStyle(), 3);
    QCOMPARE(state->pointEraserSize(), QSizeF(40, 40));

    service()->setPenMode(Qt::cyan, 6.9, 50, false);
    QCOMPARE(state->inkColor(), QColor(Qt::cyan));
    QCOMPARE(state->inkThickness(), 6.0);
    QCOMPARE(state->inkOpacity(), 127);
    QCOMPARE(board()->mode(), int(ModePen));
}

void TestBoardService::modeCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("mode");
    QTest::newRow("select") << "select" << int(ModeSelect);
    QTest::newRow("text") << "text" << int(ModeText);
    QTest::newRow("erase") << "erase" << int(ModePathErase);
    QTest::newRow("line") << "line" << int(ModeLine);
    QTest::newRow("arrow") << "arrow" << int(ModeArrowLine);
    QTest::newRow("circle") << "circle" << int(ModeCircle);
    QTest::newRow("ellipse") << "ellipse" << int(ModeEllipse);
    QTest::newRow("rectangle") << "rectangle" << int(ModeRectangle);
    QTest::newRow("triangle") << "triangle" << int(ModeTriangle);
    QTest::newRow("polygon") << "polygon" << int(ModePolygon);
}

void TestBoardService::modeCommands()
{
    QFETCH(QString, command);
    QFETCH(int, mode);
    board()->setMode(ModePen);
    if (command == "select")
        service()->setSelectMode(false);
    else if (command == "text")
        service()->setTextMode(false);
    else if (command == "erase")
        service()->setEraseMode(100, false);
    else if (command == "line")
        service()->setLineMode(false);
    else if (command == "arrow")
        service()->setArrowLineMode(false);
    else if (command == "circle")
        service()->setCircleMode(false);
    else if (command == "ellipse")
        service()->setEllipseMode(false);
    else if (command == "rectangle")
        service()->setRectangleMode(false);
    else if (command == "triangle")
        service()->setTriangleMode(false);
    else if (command == "polygon")
        service()->setPolygonMode(false);
    QCOMPARE(board()->mode(), mode);
    if (command == "erase")
        QCOMPARE(board()->boardState()->pointEraserSize(), QSizeF(100, 100));
}

void TestBoardService::fadingPen_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("fading");
    QTest::addColumn<bool>("configuredPen");
    QTest::newRow("on from select: the configured pen")
        << int(ModeSelect) << "on" << int(ModePen) << true << true;
    QTest::newRow("on in pen mode: only the flag") << int(ModePen) << "on" << int(ModePen) << true << false;
    QTest::newRow("off keeps pen mode") << int(ModeSelect) << "on off" << int(ModePen) << false << true;
    QTest::newRow("off from select") << int(ModeSelect) << "off" << int(ModeSelect) << false << false;
    QTest::newRow("the pen command ends it") << int(ModeSelect) << "on pen" << int(ModePen) << false << false;
}

void TestBoardService::fadingPen()
{
    QFETCH(int, startMode);
    QFETCH(QString, steps);
    QFETCH(int, mode);
    QFETCH(bool, fading);
    QFETCH(bool, configuredPen);
    g_pencilColor = QColor(10, 20, 250);
    g_pencilThickness = 8;
    g_pencilTransparent = 40;
    IBoardState *state = board()->boardState();
    state->setInkColor(Qt::black);
    state->setInkThickness(2);
    board()->setMode(startMode);
    for (const QString &step : steps.split(' ')) {
        if (step == "on")
            service()->setFadingPen(true);
        else if (step == "off")
            service()->setFadingPen(false);
        else
            service()->setPenMode(Qt::yellow, 4, 100, false);
    }
    QCOMPARE(board()->mode(), mode);
    QCOMPARE(g_inkFadeOut, fading);
    if (configuredPen) {
        QCOMPARE(state->inkColor(), g_pencilColor);
        QCOMPARE(state->inkThickness(), 8.0);
        QCOMPARE(state->inkOpacity(), 102);
    }
}

void TestBoardService::clearCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("paths and texts: the locked path stays") << "pathsAndTexts" << QStringList{"locked path"};
    QTest::newRow("drawings: texts stay") << "drawings" << QStringList{"locked path", "text"};
    QTest::newRow("everything unlocked") << "elements" << QStringList{"locked path"};
}

void TestBoardService::clearCommands()
{
    QFETCH(QString, command);
    QFETCH(QStringList, left);
    ISlide *slide = board()->currentSlide();
    QHash<IElement *, QString> names;
    auto *path = new IPencilPathElement({QPointF(10, 10), QPointF(40, 40), QPointF(80, 10)});
    auto *locked = new IPencilPathElement({QPointF(110, 10), QPointF(140, 40), QPointF(180, 10)});
    auto *text = new ITextElement("note");
    for (auto pair :
         {qMakePair<IElement *, QString>(path, "path"), qMakePair<IElement *, QString>(locked, "locked path"),
          qMakePair<IElement *, QString>(text, "text")}) {
        slide->addElement(pair.first, false);
        names.insert(pair.first, pair.second);
    }
    locked->setLocked(true);
    board()->attachFrame(text, true);
    ISceneElementFrame *frame = board()->textElementFrame();
    QVERIFY(frame->isFrameVisible());

    if (command == "pathsAndTexts")
        service()->clearPathsAndTexts();
    else if (command == "drawings")
        service()->clearDrawings();
    else
        service()->clearElements();

    QStringList seen;
    for (IElement *e : slide->elements())
        seen << names.value(e);
    seen.sort();
    QCOMPARE(seen, left);
    QVERIFY(!frame->isFrameVisible());

    // Leave the slide empty for the next row.
    locked->setLocked(false);
    slide->clearElements();
}

// The configuration's pen and eraser setters reach the visualizer's board.
void TestBoardService::configurationReachesTheBoard()
{
    IConfigureService *config = IConfigureService::instance();
    config->setPencilColor(Qt::darkMagenta);
    config->setPencilThickness(11);
    config->setPencilTransparent(100);
    config->setEraseSize(55);
    IBoardState *state = board()->boardState();
    QCOMPARE(state->inkColor(), QColor(Qt::darkMagenta));
    QCOMPARE(state->inkThickness(), 11.0);
    QCOMPARE(state->inkOpacity(), 255);
    QCOMPARE(state->pointEraserSize(), QSizeF(55, 55));
}

int main(int argc, char **argv)
{
    IApplication app("DoccameraBoardServiceTest", argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBoardService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boardservice.moc"

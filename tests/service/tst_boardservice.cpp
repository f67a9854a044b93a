/*
 * Sends commands to the board service and reads the outcome from the board itself: its mode, pen
 * state, slide elements and text frame. One application object, made in main, serves all tests,
 * and the order of the slots matters: the first needs a service without a board, the second runs
 * the event loop until the main window stands, and the later ones work on the board this leaves.
 * The ink globals, the pen state and the slide carry over from test to test. init() resets only
 * the fading flag and the mode, so tests set the other values they check, and the clear tests
 * leave the slide empty.
 */
#include <QTimer>
#include <QtTest>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "board/islide.h"
#include "board/model/ideviceeventargs.h"
#include "board/model/ifiguremode.h"
#include "board/model/ifigurepathmode.h"
#include "board/model/imodemanager.h"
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
    // Qt Test runs the slots in the order of declaration. This one has to come before
    // startTheProgram(), after which the service has a board for the rest of the run.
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
    void clearDuringADrag_data();
    void clearDuringADrag();
    void configurationReachesTheBoard();

private:
    IBoardService *service() { return IBoardService::instance(); }
    // Follows the main frame without a null check, so it may be called only once startTheProgram()
    // has run. Code that can run earlier asks service()->board() instead.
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
    // These four calls have no check of their own here: they must return without a board, and
    // startTheProgram() then finds the new board in select mode with an eraser of 100, not in
    // circle mode with 30.
    service()->setPenOpacity(50);
    service()->setEraseMode(30, false);
    service()->clearElements();
    service()->setCircleMode(false);
}

void TestBoardService::startTheProgram()
{
    auto *app = static_cast<IApplication *>(qApp);
    // The quit is set up before exec(), which blocks until it comes. The main window has to be
    // built within these 300 ms.
    QTimer::singleShot(300, app, &QCoreApplication::quit);
    app->exec();
    QVERIFY(app->getMainFrame());
    // The later tests send through the service and read through the visualizer, which proves
    // something only if both hold the same board.
    QCOMPARE(service()->board(), board());
    // Nothing sent before the start changed the new board.
    QCOMPARE(board()->mode(), int(ModeSelect));
    QCOMPARE(board()->boardState()->pointEraserSize(), QSizeF(100, 100));
}

void TestBoardService::init()
{
    // Also runs before the first two tests, when there is no board yet and board() could not be
    // followed.
    if (!service()->board())
        return;
    g_inkFadeOut = false;
    board()->setMode(ModeSelect);
}

void TestBoardService::penOpacityFromPercent_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("opacity");
    // Percent times 255 / 100 with the fraction cut, not rounded: 50 gives 127.5 and so 127, 1
    // gives 2.55 and so 2.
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
    // The opacity here is already on the scale up to 255, unlike in setPenOpacity() and
    // setPenMode(), which take percent. Mixing them up would turn a full pen of 100 percent into a
    // faint 100 of 255.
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

    // The width loses its fraction on this way, 6.9 becomes 6, and 50 percent becomes 127. Unlike
    // the single setters, the command is also expected to switch the board to the pen.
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
    // No row expects the pen mode, so a command that does nothing fails, and so does a misspelt
    // command name that falls through the chain below.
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
    // penValues() left the eraser at 40 when the whole test runs, so 100 shows that the command
    // passed its size on.
    if (command == "erase")
        QCOMPARE(board()->boardState()->pointEraserSize(), QSizeF(100, 100));
}

void TestBoardService::fadingPen_data()
{
    QTest::addColumn<int>("startMode");
    // Commands separated by spaces and sent in order. "on" and "off" switch the fading pen, and
    // any other word sends the pen command.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("fading");
    // False only skips the check of the pen values; it does not claim that they differ from the
    // configured ones.
    QTest::addColumn<bool>("configuredPen");
    QTest::newRow("on from select: the configured pen")
        << int(ModeSelect) << "on" << int(ModePen) << true << true;
    QTest::newRow("on in pen mode: only the flag") << int(ModePen) << "on" << int(ModePen) << true << false;
    // "on" enters the pen mode with the configured pen, and "off" takes back the flag alone:
    // neither the mode from before nor the old pen returns.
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
    // The configured pen differs in colour and width from what the board is given just below, so
    // finding these values afterwards shows that the command loaded them.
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
        // The configured 40 is a percentage: 40 * 255 / 100 = 102.
        QCOMPARE(state->inkOpacity(), 102);
    }
}

namespace {
// A pen stroke that says when it is freed.
class NotedPath : public IPencilPathElement
{
public:
    // The list is borrowed and written to by the destructor, so it has to outlive the element,
    // including one that a slide deletes later.
    NotedPath(const QVector<QPointF> &points, const QString &name, QStringList *freed)
        : IPencilPathElement(points), m_name(name), m_freed(freed)
    {}
    ~NotedPath() override { *m_freed << m_name; }

private:
    QString m_name;
    QStringList *m_freed;
};

// One press, move and release of the mouse, handed to the board's modes.
void stroke(IBoard *board, QPoint from, QPoint to)
{
    // The events go straight to the mode manager and not through a window, so the result can be
    // checked on return. As Qt reports them, a move names no button but holds the left one as
    // pressed, and a release no longer counts it among the pressed ones.
    QMouseEvent down(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    IDeviceEventArgs press(from, &down, IDeviceEventArgs::MouseDeviceId);
    board->modeManager()->deviceDown(&press);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    IDeviceEventArgs moved(to, &move, IDeviceEventArgs::MouseDeviceId);
    board->modeManager()->deviceMove(&moved);
    QMouseEvent up(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    IDeviceEventArgs release(to, &up, IDeviceEventArgs::MouseDeviceId);
    board->modeManager()->deviceUp(&release);
}

// Names of the slide's elements, sorted.
QStringList namesOf(ISlide *slide, const QHash<IElement *, QString> &names)
{
    QStringList seen;
    // An element missing from the table shows up as "other", so something unexpected on the slide
    // fails the comparison. Only the pointer's value is looked up, so entries for freed elements
    // may stay in the table.
    for (IElement *e : slide->elements())
        seen << names.value(e, "other");
    seen.sort();
    return seen;
}
} // namespace

void TestBoardService::clearCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("editing");
    // Names have to be in sorted order, as namesOf() returns them. The locked path survives each
    // command; the text survives only "drawings", whether or not it is being edited.
    QTest::addColumn<QStringList>("left");
    QTest::newRow("paths and texts: the locked path stays")
        << "pathsAndTexts" << false << QStringList{"locked path"};
    QTest::newRow("paths and texts while the text is edited")
        << "pathsAndTexts" << true << QStringList{"locked path"};
    QTest::newRow("drawings: texts stay") << "drawings" << false << QStringList{"locked path", "text"};
    QTest::newRow("drawings while the text is edited")
        << "drawings" << true << QStringList{"locked path", "text"};
    QTest::newRow("everything unlocked") << "elements" << false << QStringList{"locked path"};
    QTest::newRow("everything while the text is edited") << "elements" << true << QStringList{"locked path"};
}

// The removed elements are freed, the kept ones stay, and the board draws,
// selects and clears again afterwards.
void TestBoardService::clearCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, editing);
    QFETCH(QStringList, left);
    ISlide *slide = board()->currentSlide();
    // Each row starts from an empty slide and leaves one at its end; leftovers would spoil the
    // counts and names below.
    QVERIFY(slide->elements().isEmpty());
    QStringList freed;
    QHash<IElement *, QString> names;
    auto *path = new NotedPath({QPointF(10, 10), QPointF(40, 40), QPointF(80, 10)}, "path", &freed);
    auto *locked =
        new NotedPath({QPointF(110, 10), QPointF(140, 40), QPointF(180, 10)}, "locked path", &freed);
    auto *text = new ITextElement("note");
    // Turns null when the text is destroyed, so the test can ask for its fate without touching
    // freed memory. The two paths report theirs through the list instead.
    QPointer<ITextElement> textAlive(text);
    for (auto pair :
         {qMakePair<IElement *, QString>(path, "path"), qMakePair<IElement *, QString>(locked, "locked path"),
          qMakePair<IElement *, QString>(text, "text")}) {
        slide->addElement(pair.first, false);
        names.insert(pair.first, pair.second);
    }
    locked->setLocked(true);
    // Puts the frame on the text, so that the clear has to deal with a frame that points to an
    // element about to be freed.
    board()->attachFrame(text, true);
    ISceneElementFrame *frame = board()->textElementFrame();
    QVERIFY(frame->isFrameVisible());
    if (editing) {
        frame->beginTextEditing();
        QVERIFY(frame->isTextEditing());
    }

    if (command == "pathsAndTexts")
        service()->clearPathsAndTexts();
    else if (command == "drawings")
        service()->clearDrawings();
    else
        service()->clearElements();

    QCOMPARE(namesOf(slide, names), left);
    QVERIFY(!frame->isFrameVisible());
    QVERIFY(!frame->isTextEditing());
    // Exactly one entry: the unlocked path was deleted, not merely taken off the slide, and the
    // locked one is still alive.
    QCOMPARE(freed, QStringList{"path"});
    QCOMPARE(textAlive.isNull(), !left.contains("text"));
    // A text that stays must have left editing; for one that was freed, the frame must have
    // dropped its pointer.
    if (textAlive)
        QVERIFY(!textAlive->isEditing());
    else
        QVERIFY(!frame->item());

    // A stroke of the pen lands on the slide, the select mode takes presses
    // on the board, and the next clear takes the stroke.
    board()->setMode(ModePen);
    // One or two elements are left, depending on the command, so the stroke is judged by the
    // difference.
    const int before = slide->elements().size();
    stroke(board(), QPoint(300, 300), QPoint(360, 340));
    QCOMPARE(slide->elements().size(), before + 1);
    board()->setMode(ModeSelect);
    // Press and release at the middle of the stroke just drawn, between (300, 300) and (360, 340).
    // Nothing is compared here; the select mode has to get through a press after its elements were
    // freed.
    stroke(board(), QPoint(330, 320), QPoint(330, 320));
    if (textAlive) {
        board()->attachFrame(textAlive, true);
        QVERIFY(frame->isFrameVisible());
    }

    // With the lock gone the next clear takes everything, which also empties the slide for the
    // next row.
    locked->setLocked(false);
    service()->clearElements();
    QVERIFY(slide->elements().isEmpty());
    QVERIFY(textAlive.isNull());
    freed.sort();
    // Each name once: nothing was freed twice, and the path from the first clear was not touched
    // again. Sorted first, because the order of deletion is not part of the check.
    QCOMPARE(freed, (QStringList{"locked path", "path"}));
}

// A clear in the middle of a drag frees the shape being drawn; the rest of
// the drag draws nothing and the next drag draws again.
void TestBoardService::clearDuringADrag_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("line") << int(ModeLine);
    QTest::newRow("rectangle") << int(ModeRectangle);
    QTest::newRow("polygon") << int(ModePolygon);
}

void TestBoardService::clearDuringADrag()
{
    QFETCH(int, mode);
    ISlide *slide = board()->currentSlide();
    board()->setMode(mode);
    const QPoint from(300, 300);
    const QPoint to(380, 360);
    QMouseEvent down(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    IDeviceEventArgs press(from, &down, IDeviceEventArgs::MouseDeviceId);
    // Only the press is sent, which leaves the drag open. The shape is on the slide from this
    // moment, before any move.
    board()->modeManager()->deviceDown(&press);
    QCOMPARE(slide->elements().size(), 1);
    IModeManager *modes = board()->modeManager();
    // Which of the two modes holds the unfinished shape depends on the row, so either one will do
    // here. After the clear both must be empty.
    QVERIFY(modes->figurePathMode()->currentElement() || modes->figureMode()->currentFigure());

    service()->clearElements();
    QVERIFY(slide->elements().isEmpty());
    // The mode no longer holds it (the address sanitizer build sees it freed).
    QVERIFY(!modes->figurePathMode()->currentElement());
    QVERIFY(!modes->figureMode()->currentFigure());

    // The button is still down for the user when the clear comes, so the move and the release
    // arrive all the same. They must neither use the freed shape nor start a new one.
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    IDeviceEventArgs moved(to, &move, IDeviceEventArgs::MouseDeviceId);
    board()->modeManager()->deviceMove(&moved);
    QMouseEvent up(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    IDeviceEventArgs release(to, &up, IDeviceEventArgs::MouseDeviceId);
    board()->modeManager()->deviceUp(&release);
    QVERIFY(slide->elements().isEmpty());

    // A complete drag, to show that the interrupted one left the mode ready to draw.
    stroke(board(), from, to);
    QCOMPARE(slide->elements().size(), 1);
    service()->clearElements();
    QVERIFY(slide->elements().isEmpty());
}

// The configuration's pen and eraser setters reach the visualizer's board.
void TestBoardService::configurationReachesTheBoard()
{
    IConfigureService *config = IConfigureService::instance();
    config->setPencilColor(Qt::darkMagenta);
    config->setPencilThickness(11);
    // In percent, so the board ends at 255. The other values, 11 and 55, differ from those the
    // earlier tests left, so an old value cannot pass for a new one.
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
    // The tests cast qApp to IApplication without a check, so the application has to be of this
    // class, which QTEST_MAIN would not create. The quit in startTheProgram() only ends that
    // exec(); the object lives until main returns and keeps serving the later tests.
    IApplication app("DoccameraBoardServiceTest", argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestBoardService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boardservice.moc"

// A click on the Scanner tab to the first live frame painted on the
// scanner (document-scan) screen's view, in the real main window of the
// program's build (variant 8: the Scanner, File Processing and Document
// Camera tabs) on the default virtual book scanner. Each round clicks the
// Scanner tab, waits for its picture, then clicks the Document Camera tab
// and waits for that picture, as a user going back and forth does. Prints
// every round, min/median/max, and where the time of the Scanner click
// went: closing the Document Camera screen's camera, opening the device
// (thread, enumeration), the format set on the capture graph, the stream's
// start, the first frame on the screen and its first paint. The steps come
// from the program's own log lines and the camera facade's signals.
// Run it on an X display (xvfb-run -a -s "-screen 0 1920x1080x24").
// Usage: bench_scannertab [rounds]   default 12 rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QtTest>

#include "board/iboard.h"
#include "camera/icamera.h"
#include "capture/kvcapture.h"
#include "customui/docscan/idocscan.h"
#include "customui/visualizer/ivisualizer.h"
#include "iapplication.h"
#include "iglobals.h"
#include "mainframe.h"
#include "benchhome.h"
#include "measuredrun.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/iitoolbutton.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's log lines with the time they were written, on whatever
// thread wrote them.
struct LogLine
{
    Clock::time_point at;
    QString text;
};

QMutex g_logLock;
std::vector<LogLine> g_log;

// Kept as the program keeps it too (its daily log).
void recordLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const Clock::time_point now = Clock::now();
    {
        QMutexLocker locker(&g_logLock);
        g_log.push_back({now, message});
    }
    logMessageHandler(type, context, message);
}

// When the first line starting with prefix was written at or after since.
bool logged(const QString &prefix, Clock::time_point since, Clock::time_point *at)
{
    QMutexLocker locker(&g_logLock);
    for (const LogLine &line : g_log) {
        if (line.at >= since && line.text.startsWith(prefix)) {
            *at = line.at;
            return true;
        }
    }
    return false;
}

double ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Notes when a board's view paints a live frame.
class PaintWatch : public QObject
{
public:
    PaintWatch(IBoard *board) : m_board(board) { board->viewport()->installEventFilter(this); }
    bool painted = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == m_board->viewport() &&
            !m_board->videoFrameSize().isEmpty())
            painted = true;
        return false;
    }

private:
    IBoard *m_board;
};

// The times of one click, in ms from the click.
struct Click
{
    bool ok = false;
    double total = 0;
    double closed = 0;  // the previous screen's camera closed (its thread ended)
    double shown = 0;   // the screen shown, its open started
    double found = 0;   // the camera thread found the device
    double format = 0;  // the capture graph has its format
    double running = 0; // the stream runs
    double opened = 0;  // the screen was told the camera opened
    double frame = 0;   // the first live frame reached the screen
    Clock::time_point start;
};

Click clickTab(MainFrame *frame, int page, IBoard *board)
{
    Click click;
    PaintWatch watch(board);
    Clock::time_point firstFrame{}, opened{}, shown{};
    bool haveFrame = false, haveOpened = false, haveShown = false;
    ICamera *camera = ICamera::instance();
    const auto frameSeen = QObject::connect(camera, &ICamera::sgPreviewImage, [&] {
        if (!haveFrame) {
            haveFrame = true;
            firstFrame = Clock::now();
        }
    });
    const auto openSeen = QObject::connect(camera, &ICamera::sgResult, [&] {
        if (!haveOpened) {
            haveOpened = true;
            opened = Clock::now();
        }
    });
    QWidget *screen = frame->stackedLayout()->widget(page);
    struct ShowWatch : QObject
    {
        std::function<void()> seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show)
                seen();
            return false;
        }
    } showWatch;
    showWatch.seen = [&] {
        if (!haveShown) {
            haveShown = true;
            shown = Clock::now();
        }
    };
    screen->installEventFilter(&showWatch);

    IIToolButton *tab = frame->editTitle()->tabButton(page);
    const Clock::time_point start = Clock::now();
    QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
    while (!watch.painted && ms(start, Clock::now()) < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const Clock::time_point end = Clock::now();
    screen->removeEventFilter(&showWatch);
    QObject::disconnect(frameSeen);
    QObject::disconnect(openSeen);
    if (!watch.painted || !haveFrame || !haveShown)
        return click;

    click.ok = true;
    click.total = ms(start, end);
    click.shown = ms(start, shown);
    click.frame = ms(start, firstFrame);
    click.opened = haveOpened ? ms(start, opened) : -1;
    Clock::time_point at;
    click.closed = logged("exit direct show thread.", start, &at) && at <= shown ? ms(start, at) : -1;
    click.found = logged("dshow open camera: ", start, &at) ? ms(start, at) : -1;
    click.format = logged("preview format: ", start, &at) ? ms(start, at) : -1;
    click.running = logged("preview success.", start, &at) ? ms(start, at) : -1;
    click.start = start;
    return click;
}

void printRange(const char *what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("  %-44s min %6.0f ms, median %6.0f ms, max %6.0f ms\n", what, values.front(), median(values),
                values.back());
}

} // namespace

int main(int argc, char **argv)
{
    // A fresh user: no configuration, no log of the user's.
    QTemporaryDir home;
    useScratchFolders(home);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("no X display: run it under xvfb-run\n");
        return 2;
    }
    IApplication app(QStringLiteral("kvbench-scannertab"), argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = std::max(1, app.arguments().value(1, "12").toInt());
    qInstallMessageHandler(recordLog);
    kvcap::setLogHandler(
        [](const std::string &line) { qInfo().noquote() << "kvcapture:" << QString::fromStdString(line); });
    {
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", home.path() + "/photos/");
        ini.setValue("path/document", home.path() + "/documents/");
    }
    app.createMainFrame();
    MainFrame *frame = app.getMainFrame();
    if (!frame || !frame->docScan() || !frame->visualizer() || !QTest::qWaitForWindowExposed(frame)) {
        std::printf("no main window with the scanner and document-camera screens\n");
        return 1;
    }
    IBoard *scannerBoard = frame->docScan()->board();
    IBoard *cameraBoard = frame->visualizer()->board();

    std::printf("Scanner tab click to its first live frame painted, %d rounds (variant %d, the default "
                "virtual book scanner, %d cores)\n",
                rounds, g_buildVariant, usableCores());
    // The first visit to the document camera, as after the start.
    const Click first = clickTab(frame, PageVisualizer, cameraBoard);
    std::printf("  first Document Camera click after the start: %.0f ms\n", first.total);
    if (!first.ok) {
        std::printf("the document camera showed no picture\n");
        return 1;
    }
    std::vector<Click> clicks;
    std::vector<double> back;
    for (int round = 0; round < rounds; ++round) {
        const Click click = clickTab(frame, PageDocScan, scannerBoard);
        if (!click.ok) {
            std::printf("  round %d: the scanner showed no picture within 30 s\n", round + 1);
            return 1;
        }
        clicks.push_back(click);
        std::printf("  round %2d: %6.0f ms  (closed %.0f, shown %.0f, device found %.0f, format %.0f, stream "
                    "%.0f, opened %.0f, first frame %.0f, painted %.0f)\n",
                    round + 1, click.total, click.closed, click.shown, click.found, click.format,
                    click.running, click.opened, click.frame, click.total);
        const Click camera = clickTab(frame, PageVisualizer, cameraBoard);
        if (!camera.ok) {
            std::printf("  round %d: the document camera showed no picture within 30 s\n", round + 1);
            return 1;
        }
        back.push_back(camera.total);
    }

    auto column = [&](double Click::*from, double Click::*to) {
        std::vector<double> values;
        for (const Click &c : clicks)
            values.push_back((from ? c.*from : 0.0) >= 0 && c.*to >= 0 ? c.*to - (from ? c.*from : 0.0)
                                                                       : 0.0);
        return values;
    };
    std::printf("Scanner tab, click to first live frame painted (target: median at most 500 ms):\n");
    printRange("total", column(nullptr, &Click::total));
    std::printf(" where it went:\n");
    printRange("click -> previous camera closed", column(nullptr, &Click::closed));
    printRange("closed -> scanner screen shown", column(&Click::closed, &Click::shown));
    printRange("shown -> device found on the camera thread", column(&Click::shown, &Click::found));
    printRange("found -> format set on the graph", column(&Click::found, &Click::format));
    printRange("format set -> stream running", column(&Click::format, &Click::running));
    printRange("stream running -> first frame on the screen", column(&Click::running, &Click::frame));
    printRange("first frame -> first paint", column(&Click::frame, &Click::total));
    printRange("(click -> screen told the camera opened)", column(nullptr, &Click::opened));
    std::printf("Document Camera tab back, click to first live frame painted:\n");
    printRange("total", back);
    std::printf("The program's log of the last Scanner click (ms from the click):\n");
    {
        QMutexLocker locker(&g_logLock);
        for (const LogLine &line : g_log) {
            const double at = ms(clicks.back().start, line.at);
            if (at >= 0 && at <= clicks.back().total + 50)
                std::printf("  %6.1f %s\n", at, qPrintable(line.text.left(120)));
        }
    }
    frame->close();
    return 0;
}

// One A4 page at 300 dpi (46 lines of body text) recognised in English and
// exported in each format through the program's OCR engine; prints the
// seconds from the request to the finished document, best of three.
#include "ocr/sdk/iocrengine.h"
#include "ocrpages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

const int kRepeats = 3;

// Seconds until the run ends; negative when it failed.
double timeRun(const OcrParameter &parameter)
{
    IOcrEngine *engine = IOcrEngine::instance();
    QEventLoop loop;
    bool ok = false;
    int run = 0;
    QObject::connect(engine, &IOcrEngine::sgOcrProgress, &loop, [&](int value, int r) {
        if (r == run && value == 100) {
            ok = true;
            loop.quit();
        }
    });
    QObject::connect(engine, &IOcrEngine::sgOcrError, &loop, [&](const QString &message, int r) {
        if (r == run) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            loop.quit();
        }
    });
    QElapsedTimer clock;
    clock.start();
    run = engine->startOcr(parameter);
    loop.exec();
    return ok ? clock.nsecsElapsed() / 1e9 : -1.0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList lines;
    const QString sentence = "Document cameras turn printed pages into text files %1";
    for (int i = 1; i <= 46; ++i)
        lines << sentence.arg(i);
    const QString page = dir.filePath("a4.png");
    ocrpages::savePage(page, lines, ocrpages::kA4Width, ocrpages::kA4Height);

    OcrParameter parameter;
    parameter.images = QStringList{page};
    parameter.languages = "English";
    parameter.exportType = ExportTxt;
    parameter.outputFile = dir.filePath("warm.txt");
    std::printf("first request (loads the engine): %.2f s\n", timeRun(parameter));

    const struct
    {
        ExportFileType type;
        const char *name;
    } formats[] = {{ExportPdf, "pdf"}, {ExportDocx, "docx"}, {ExportXls, "xlsx"}, {ExportTxt, "txt"}};
    for (const auto &format : formats) {
        parameter.exportType = format.type;
        parameter.outputFile = dir.filePath(QString("page.") + format.name);
        double best = 1e9;
        for (int i = 0; i < kRepeats; ++i)
            best = std::min(best, timeRun(parameter));
        std::printf("%-5s %.2f s\n", format.name, best);
    }
    return 0;
}

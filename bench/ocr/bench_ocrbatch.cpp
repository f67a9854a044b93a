// An OCR batch of A4 pages at 300 dpi read in English to a text file by the
// program's OCR engine, against the tesseract command line reading the same
// pages: as many single-threaded tesseract processes (OMP_THREAD_LIMIT=1)
// side by side as the engine reads pages at once (a page a core; pin the
// benchmark with taskset), each with its share of the pages. Ours runs as a
// child process of its own, ours and the peer's in turn with the order
// swapped every pair (the machine is shared: compare the ratios); the texts
// are compared word for word.
// Usage: bench_ocrbatch [pages] [pairs]   defaults: 20 pages, 3 pairs
// The peer is installed by setup-ocrbatch-peers.sh beside this file.
#include "benchhome.h"
#include "measuredrun.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrpages.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int LinesPerPage = 40;

// The child: one batch through the engine; 0 when it ended done.
int runJob(const QString &output, const QStringList &images)
{
    IOcrEngine *engine = IOcrEngine::instance();
    QEventLoop loop;
    bool done = false;
    int run = 0;
    QObject::connect(engine, &IOcrEngine::sgOcrProgress, &loop, [&](int value, int r) {
        if (r == run && value == 100) {
            done = true;
            loop.quit();
        }
    });
    QObject::connect(engine, &IOcrEngine::sgOcrError, &loop, [&](const QString &message, int r) {
        if (r == run) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
            loop.quit();
        }
    });
    OcrParameter parameter;
    parameter.images = images;
    parameter.outputFile = output;
    parameter.exportType = ExportTxt;
    parameter.languages = "English";
    run = engine->startOcr(parameter);
    loop.exec();
    emit engine->sgOcrDestory();
    return done ? 0 : 1;
}

QStringList wordsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Each line as it is printed, also into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (args.size() > 2 && args.at(1) == "--job")
        return runJob(args.at(2), args.mid(3));

    const int count = std::max(1, args.value(1, "20").toInt());
    const int pairs = std::max(1, args.value(2, "3").toInt());
    if (!hasProgram("tesseract")) {
        std::printf("tesseract is missing: run bench/ocr/setup-ocrbatch-peers.sh\n");
        return 2;
    }

    QTemporaryDir work;
    QStringList images;
    const QStringList words{"scanner",  "camera",  "invoice", "letter",
                            "contract", "receipt", "chapter", "archive"};
    for (int i = 0; i < count; ++i) {
        QStringList lines;
        for (int l = 0; l < LinesPerPage; ++l)
            lines << QString("Page %1 line %2: the %3 on the desk was read into a %4 file")
                         .arg(i + 1)
                         .arg(l + 1)
                         .arg(words[(i + l) % words.size()])
                         .arg(words[(i * 3 + l) % words.size()]);
        images << work.filePath(QString("page%1.png").arg(i + 1, 3, 10, QChar('0')));
        ocrpages::savePage(images.last(), lines, ocrpages::kA4Width, ocrpages::kA4Height);
    }
    std::printf("%d A4 pages at 300 dpi, %d lines each, English, text output; %d paired runs\n", count,
                LinesPerPage, pairs);

    const QString ours = work.filePath("ours.txt");
    const QString peerBase = work.filePath("tesseract");
    std::vector<std::string> ourRun{QCoreApplication::applicationFilePath().toStdString(), "--job",
                                    ours.toStdString()};
    for (const QString &image : images)
        ourRun.push_back(image.toStdString());
    // The engine reads a page a core at once: the peer gets as many
    // single-threaded tesseract processes side by side, each with its share
    // of the pages in order.
    const int processes = std::max(1, std::min(usableCores(), count));
    std::vector<std::vector<std::string>> peerRuns;
    for (int p = 0; p < processes; ++p) {
        const QString share = work.filePath(QString("pages%1.txt").arg(p));
        QFile file(share);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(images.mid(p * count / processes, (p + 1) * count / processes - p * count / processes)
                       .join('\n')
                       .toUtf8() +
                   '\n');
        peerRuns.push_back({"tesseract", share.toStdString(), (peerBase + QString::number(p)).toStdString(),
                            "--oem", "1", "--psm", "3", "-l", "eng", "txt"});
    }
    std::printf("  tesseract runs as %d processes with OMP_THREAD_LIMIT=1\n", processes);
    if (!pairedRuns("OCR batch to text against the tesseract command line:", ourRun, peerRuns, pairs, 0.8,
                    {"OMP_THREAD_LIMIT=1"}))
        return 1;
    const QStringList ourWords = wordsOf(ours);
    QStringList peerWords;
    for (int p = 0; p < processes; ++p)
        peerWords << wordsOf(peerBase + QString::number(p) + ".txt");
    const bool same = !ourWords.isEmpty() && ourWords == peerWords;
    std::printf("  text word for word the same as tesseract's: %s (%d and %d words)\n", same ? "yes" : "NO",
                int(ourWords.size()), int(peerWords.size()));
    return same ? 0 : 1;
}

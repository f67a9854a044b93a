// A TIFF's pages through the program's OCR engine to a text file, each run
// a child process of its own (wall time and peak memory):
//   bench_ocrpages cores [pages] [repeats]   defaults: 3 pages, 2 repeats
//     A4 pages at 300 dpi, 40 lines each, in one TIFF: on every core the
//     benchmark may use, on one of them (taskset), and on that one with
//     OMP_THREAD_LIMIT=1 (no OpenMP thread but the page's). Target: on one
//     core as fast as with the limit (ratio at most 1.3), a few seconds a
//     page.
//   bench_ocrpages tables [repeats]           default: 2 repeats
//     Two pages of a line of text among 300 previews whose strip tables of
//     a million entries share one place (a file of 4 MB), against the same
//     two pages alone. Target: recognised in seconds, at most 1.5 times
//     the two pages alone.
#include "benchhome.h"
#include "measuredrun.h"
#include "ocrjob.h"
#include "ocrpages.h"
#include "tiffchains.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

QStringList pageLines(int page)
{
    QStringList lines;
    for (int l = 0; l < 40; ++l)
        lines << QString("Page %1 line %2: the scanner on the desk read the letter into a file")
                     .arg(page + 1)
                     .arg(l + 1);
    return lines;
}

std::vector<std::string> job(const QString &output, const QString &tiff)
{
    return {QCoreApplication::applicationFilePath().toStdString(), "--job", output.toStdString(),
            tiff.toStdString()};
}

// The first core this benchmark may run on.
int firstCore()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &cores))
                return c;
    return 0;
}

struct Way
{
    const char *name;
    std::vector<std::string> run;
    std::vector<std::string> env;
    std::vector<double> seconds;
    long peakKb = 0;
};

// Each way repeats times, the ways in turn (the machine is shared); false
// when a run failed.
bool measure(std::vector<Way> &ways, int repeats)
{
    for (int r = 0; r < repeats; ++r) {
        for (Way &way : ways) {
            const MeasuredRun run = measuredRuns({way.run}, std::string(), way.env);
            if (!run.ok) {
                std::printf("  %s: the run failed\n", way.name);
                return false;
            }
            way.seconds.push_back(run.seconds);
            way.peakKb = std::max(way.peakKb, run.peakKb);
            std::printf("  %s: %.2f s (peak %ld MB)\n", way.name, run.seconds, run.peakKb / 1024);
        }
    }
    return true;
}

int cores(int pages, int repeats)
{
    QTemporaryDir work;
    QList<QImage> pictures;
    QString structure;
    for (int i = 0; i < pages; ++i) {
        pictures << ocrpages::renderPage(pageLines(i), ocrpages::kA4Width, ocrpages::kA4Height);
        structure += "P ";
    }
    const QString tiff = work.filePath("pages.tif");
    if (!kvtest::writeTiffChain(tiff, structure, pictures))
        return 1;
    const std::string core = std::to_string(firstCore());
    const QString text = work.filePath("pages.txt");
    std::vector<std::string> pinned{"taskset", "-c", core};
    for (const std::string &part : job(text, tiff))
        pinned.push_back(part);
    std::printf("%d A4 pages at 300 dpi in one TIFF, 40 lines each, English, text output; %d cores, then "
                "core %s alone\n",
                pages, usableCores(), core.c_str());
    std::vector<Way> ways{{"every core", job(text, tiff), {}, {}},
                          {"one core", pinned, {}, {}},
                          {"one core, OMP_THREAD_LIMIT=1", pinned, {"OMP_THREAD_LIMIT=1"}, {}}};
    if (!measure(ways, repeats))
        return 1;
    for (const Way &way : ways)
        std::printf("  %s: median %.2f s a page (peak %ld MB)\n", way.name, median(way.seconds) / pages,
                    way.peakKb / 1024);
    std::printf("  one core against the limit: ratio %.2f (target at most 1.30)\n",
                median(ways[1].seconds) / median(ways[2].seconds));
    return 0;
}

int tables(int repeats)
{
    QTemporaryDir work;
    const QList<QImage> pictures{ocrpages::renderPage({"Page Alpha of the tables"}),
                                 ocrpages::renderPage({"Page Bravo of the tables"})};
    const QString tables = work.filePath("tables.tif");
    const QString alone = work.filePath("alone.tif");
    QFile file(tables);
    const QByteArray bytes = kvtest::pagesAroundLargeTables(300, 1000000, pictures);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !kvtest::writeTiffChain(alone, "P P", pictures))
        return 1;
    file.close();
    std::printf("Two pages of a line among 300 previews with strip tables of a million entries (%.1f MB), "
                "against the two pages alone; %d cores\n",
                bytes.size() / 1048576.0, usableCores());
    std::vector<Way> ways{{"among the previews", job(work.filePath("tables.txt"), tables), {}, {}},
                          {"alone", job(work.filePath("alone.txt"), alone), {}, {}}};
    if (!measure(ways, repeats))
        return 1;
    std::printf("  among the previews: median %.2f s (peak %ld MB); alone %.2f s (peak %ld MB); ratio %.2f "
                "(target at most 1.50)\n",
                median(ways[0].seconds), ways[0].peakKb / 1024, median(ways[1].seconds),
                ways[1].peakKb / 1024, median(ways[0].seconds) / median(ways[1].seconds));
    QFile text(work.filePath("tables.txt"));
    const bool read = text.open(QIODevice::ReadOnly) && text.readAll().contains("Bravo");
    std::printf("  the second page's text read: %s\n", read ? "yes" : "NO");
    return read ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (args.size() > 2 && args.at(1) == "--job")
        return runOcrJobAlone(args.at(2), args.mid(3));
    if (args.value(1) == "cores")
        return cores(std::max(1, args.value(2, "3").toInt()), std::max(1, args.value(3, "2").toInt()));
    if (args.value(1) == "tables")
        return tables(std::max(1, args.value(2, "2").toInt()));
    std::printf("usage: bench_ocrpages cores [pages] [repeats] | tables [repeats]\n");
    return 2;
}

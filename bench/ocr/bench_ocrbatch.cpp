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
// bench_ocrbatch warning [pages] [pairs] reads the pages as colour JPEGs
// twice in turn: as they are, and with the JFIF revision 2.01 in their
// header, which libjpeg warns about (and stricter readers refuse): the
// second should take at most 1.2 times the first, with the same words.
#include "benchhome.h"
#include "measuredrun.h"
#include "ocrjob.h"
#include "ocrpages.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int LinesPerPage = 40;

QStringList wordsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// The lines of page i (from 0).
QStringList pageLines(int i)
{
    const QStringList words{"scanner",  "camera",  "invoice", "letter",
                            "contract", "receipt", "chapter", "archive"};
    QStringList lines;
    for (int l = 0; l < LinesPerPage; ++l)
        lines << QString("Page %1 line %2: the %3 on the desk was read into a %4 file")
                     .arg(i + 1)
                     .arg(l + 1)
                     .arg(words[(i + l) % words.size()])
                     .arg(words[(i * 3 + l) % words.size()]);
    return lines;
}

std::vector<std::string> ourJob(const QString &output, const QStringList &images)
{
    std::vector<std::string> run{QCoreApplication::applicationFilePath().toStdString(), "--job",
                                 output.toStdString()};
    for (const QString &image : images)
        run.push_back(image.toStdString());
    return run;
}

// The same pages as colour JPEGs, as they are and with a header warning,
// read in turn.
int compareWarnings(int count, int pairs)
{
    QTemporaryDir work;
    QStringList clean, warned;
    for (int i = 0; i < count; ++i) {
        const QImage page = ocrpages::renderPage(pageLines(i), ocrpages::kA4Width, ocrpages::kA4Height)
                                .convertToFormat(QImage::Format_RGB32);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        page.save(&buffer, "JPG", 90);
        clean << work.filePath(QString("page%1.jpg").arg(i + 1, 3, 10, QChar('0')));
        warned << work.filePath(QString("warned%1.jpg").arg(i + 1, 3, 10, QChar('0')));
        const int jfif = bytes.indexOf(QByteArray("JFIF\0", 5));
        if (jfif < 0)
            return 1;
        QFile a(clean.last()), b(warned.last());
        if (!a.open(QIODevice::WriteOnly) || a.write(bytes) != bytes.size())
            return 1;
        bytes[jfif + 5] = 2;
        bytes[jfif + 6] = 1;
        if (!b.open(QIODevice::WriteOnly) || b.write(bytes) != bytes.size())
            return 1;
    }
    std::printf(
        "%d A4 pages at 300 dpi as colour JPEG (quality 90), %d lines each, English, text output; read "
        "as they are and with the JFIF revision 2.01 in turn, %d pairs on %d cores\n",
        count, LinesPerPage, pairs, usableCores());
    const QString cleanText = work.filePath("clean.txt");
    const QString warnedText = work.filePath("warned.txt");
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        MeasuredRun a, b;
        if (i % 2 == 0) {
            a = measuredRun(ourJob(cleanText, clean));
            b = measuredRun(ourJob(warnedText, warned));
        } else {
            b = measuredRun(ourJob(warnedText, warned));
            a = measuredRun(ourJob(cleanText, clean));
        }
        if (!a.ok || !b.ok) {
            std::printf("  pair %d: a run failed (as they are %s, with the warning %s)\n", i + 1,
                        a.ok ? "ok" : "failed", b.ok ? "ok" : "failed");
            return 1;
        }
        ratios.push_back(b.seconds / a.seconds);
        std::printf(
            "  pair %d: as they are %.2f s (peak %ld MB), with the warning %.2f s (peak %ld MB), ratio "
            "%.2f\n",
            i + 1, a.seconds, a.peakKb / 1024, b.seconds, b.peakKb / 1024, ratios.back());
    }
    std::printf("  median ratio %.2f (target at most 1.20)\n", median(ratios));
    const QStringList cleanWords = wordsOf(cleanText);
    const bool same = !cleanWords.isEmpty() && cleanWords == wordsOf(warnedText);
    std::printf("  the same words from both: %s (%d words)\n", same ? "yes" : "NO", int(cleanWords.size()));
    return same ? 0 : 1;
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
        return runOcrJobAlone(args.at(2), args.mid(3));
    if (args.value(1) == "warning")
        return compareWarnings(std::max(1, args.value(2, "20").toInt()),
                               std::max(1, args.value(3, "3").toInt()));

    const int count = std::max(1, args.value(1, "20").toInt());
    const int pairs = std::max(1, args.value(2, "3").toInt());
    if (!hasProgram("tesseract")) {
        std::printf("tesseract is missing: run bench/ocr/setup-ocrbatch-peers.sh\n");
        return 2;
    }

    QTemporaryDir work;
    QStringList images;
    for (int i = 0; i < count; ++i) {
        images << work.filePath(QString("page%1.png").arg(i + 1, 3, 10, QChar('0')));
        ocrpages::savePage(images.last(), pageLines(i), ocrpages::kA4Width, ocrpages::kA4Height);
    }
    std::printf("%d A4 pages at 300 dpi, %d lines each, English, text output; %d paired runs\n", count,
                LinesPerPage, pairs);

    const QString ours = work.filePath("ours.txt");
    const QString peerBase = work.filePath("tesseract");
    const std::vector<std::string> ourRun = ourJob(ours, images);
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

// What keeping a page's metadata costs one page job, in time and in the
// process's resident peak: a quarter turn, a crop or the watermark of one
// page file, its view (the page decoded as the document view decodes it),
// or the reading of what it holds beside its pixels alone (metadata). Run
// each in a process of its own, as the peak is the process's.
// Usage: bench_pagemetadata turn|crop|watermark|view|metadata PAGE [runs]
// A page to try: a 24 MP TIFF or JPEG with EXIF (exiftool -Make=... on
// it), a 16-bit RGB TIFF for the view; or a worst file of a few megabytes
// (a JPEG with megabytes of fill bytes or empty segments before its first
// segment: its metadata costs about what its view does).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>

#include "benchhome.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "pagemetadata.h"
#include "timedjob.h"

using Clock = std::chrono::steady_clock;

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s turn|crop|watermark|view|metadata PAGE [runs]\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    useBenchSettings();
    const QString job = QString::fromLocal8Bit(argv[1]);
    const QString page = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const QList<QStringList> entries{{page}};
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        double took = 0;
        if (job == "metadata") {
            const auto t0 = Clock::now();
            const PageMetadata meta = PageMetadata::of(page);
            took = std::chrono::duration<double>(Clock::now() - t0).count();
            if (run == 0)
                std::printf("%zu EXIF fields, %zu left out\n", meta.exif.size(), meta.omitted.size());
        } else if (job == "view") {
            const auto t0 = Clock::now();
            const QImage shown = loadLocalImage(page);
            took = std::chrono::duration<double>(Clock::now() - t0).count();
            if (shown.isNull()) {
                std::fprintf(stderr, "not read: %s\n", argv[2]);
                return 1;
            }
        } else {
            IImageTansformThread thread(nullptr, nullptr);
            took = timedJob(thread, [&] {
                if (job == "turn")
                    thread.setRotateJob(1, entries, 0);
                else if (job == "crop")
                    thread.setCropJob(1, {{QRect(16, 16, 16, 16)}}, entries);
                else
                    thread.setWatermarkJob("KV", QFont("Liberation Sans", 12), Qt::green, 0, entries);
            });
        }
        best = std::min(best, took);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %s: best of %d %.3f s, resident peak %ld MB\n", qPrintable(job),
                qPrintable(QFileInfo(page).fileName()), runs, best, usage.ru_maxrss / 1024);
    return 0;
}

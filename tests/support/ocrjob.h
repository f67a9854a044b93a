#ifndef KV_TEST_OCRJOB_H
#define KV_TEST_OCRJOB_H

// One OCR batch through the program's engine binding, to a text file in
// English, on the calling thread's event loop: what a test's or a
// benchmark's child process runs alone.
#include "ocr/sdk/iocrengine.h"

#include <QEventLoop>
#include <QStringList>

#include <cstdio>

// 0 when the run ended done; its errors go to stderr.
inline int runOcrJob(const QString &output, const QStringList &images)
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
    return done ? 0 : 1;
}

// The same, the engine unloaded after it: a child process's one job.
inline int runOcrJobAlone(const QString &output, const QStringList &images)
{
    const int result = runOcrJob(output, images);
    emit IOcrEngine::instance()->sgOcrDestory();
    return result;
}

#endif // KV_TEST_OCRJOB_H

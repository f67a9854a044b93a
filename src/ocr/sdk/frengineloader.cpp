#include "ocr/sdk/frengineloader.h"

#include "ocr/sdk/cabbyyexception.h"
#include "ocrengine/ocrengine.h"

#include <QCoreApplication>
#include <QDebug>

#include <dlfcn.h>

namespace {

// Shown to the user by the OCR dialog and page, so translated there.
const char *const kLoadError = QT_TRANSLATE_NOOP("IOcrEngine", "Error while loading ABBYY FineReader Engine");
const char *const kUnloadError = "Error while unloading ABBYY FineReader Engine";

QString loadError()
{
    return QCoreApplication::translate("IOcrEngine", kLoadError);
}

// Touched on the OCR thread only.
void *g_module = nullptr;
ocrengine::Engine *g_engine = nullptr;
ocrengine::TakeLastErrorFunc g_takeLastError = nullptr;

template <class Func>
Func lookUp(const char *name)
{
    return reinterpret_cast<Func>(dlsym(g_module, name));
}

// The engine's description of the calling thread's last failure; empty
// when it left none.
QString takeEngineError()
{
    const char *description = g_takeLastError ? g_takeLastError() : nullptr;
    return description ? QString::fromUtf8(description) : QString();
}

// Unloading after a failed start: the load error is what the caller hears
// about, so a refusal here only goes to the log.
void unloadAfterFailedStart()
{
    try {
        UnloadFREngine();
    } catch (const CAbbyyException &e) {
        qDebug().noquote() << e.message();
    }
}

} // namespace

QString frEngineLibraryPath()
{
    return QCoreApplication::applicationDirPath() + "/Ocrpack/lib/libFREngine.so";
}

ocrengine::Engine *loadedFREngine()
{
    return g_engine;
}

void LoadFREngine()
{
    if (g_engine)
        return;
    if (!g_module) {
        const QString path = frEngineLibraryPath();
        g_module = dlopen(path.toUtf8().constData(), ocrengine::kOpenFlags);
        if (!g_module) {
            qDebug().noquote() << "LoadLibraryEx error;" + path;
            qDebug().noquote() << dlerror();
            throw CAbbyyException(loadError());
        }
        g_takeLastError = lookUp<ocrengine::TakeLastErrorFunc>("TakeLastError");
    }
    const auto initialize = lookUp<ocrengine::InitializeEngineFunc>("InitializeEngine");
    if (!initialize) {
        unloadAfterFailedStart();
        qDebug() << "get InitializeEngineFunc error;";
        throw CAbbyyException(loadError());
    }
    ocrengine::Engine *engine = nullptr;
    const int status = initialize(&engine);
    if (status < 0 || !engine) {
        QString message = takeEngineError();
        if (message.isEmpty())
            message = loadError();
        if (engine)
            engine->Release();
        unloadAfterFailedStart();
        throw CAbbyyException(message);
    }
    g_engine = engine;
}

bool UnloadFREngine()
{
    if (!g_module)
        return false;
    if (g_engine) {
        g_engine->Release();
        g_engine = nullptr;
    }
    const auto deinitialize = lookUp<ocrengine::DeinitializeEngineFunc>("DeinitializeEngine");
    if (deinitialize && deinitialize() == 0) {
        dlclose(g_module);
        g_module = nullptr;
        g_takeLastError = nullptr;
        return true;
    }
    const QString reason = takeEngineError();
    if (!reason.isEmpty())
        qDebug().noquote() << reason;
    throw CAbbyyException(kUnloadError);
}

void checkResult(int status)
{
    if (!ocrengine::failed(status))
        return;
    const QString description = takeEngineError();
    throw CAbbyyException(description.isEmpty() ? QCoreApplication::translate("IOcrEngine", "Unknown error")
                                                : description);
}

/*
 * Opens the OCR engine's shared library at run time, starts the engine, and turns its failures
 * into exceptions with a text for the user. LoadFREngine fills the shared pointers below and
 * UnloadFREngine empties them in reverse order; there is no lock around them. Failure texts pass
 * through takeEngineError, which prefers the program's own translated wording to the engine's.
 */
#include "ocr/sdk/frengineloader.h"

#include "ocr/sdk/cabbyyexception.h"
#include "ocrengine/ocrengine.h"
#include "systemerrortext.h"

#include <QCoreApplication>
#include <QDebug>

#include <cerrno>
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
// Null for an engine that says only in words what a failure was about.
ocrengine::LastFailureKindFunc g_lastFailureKind = nullptr;

// Null when the library lacks the name. g_module must be open: on Linux a null handle makes dlsym
// search the whole program instead.
template <class Func>
Func lookUp(const char *name)
{
    return reinterpret_cast<Func>(dlsym(g_module, name));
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

QString takeEngineError()
{
    int systemError = 0;
    const char *subject = nullptr;
    // Kind and subject are read, and the subject copied, before the engine is called again for its
    // text, so that call cannot disturb them.
    const int kind = g_lastFailureKind ? g_lastFailureKind(&systemError, &subject) : ocrengine::FailureOther;
    const QString about = subject ? QString::fromUtf8(subject) : QString();
    const char *description = g_takeLastError ? g_takeLastError() : nullptr;
    const QString engineText = description ? QString::fromUtf8(description) : QString();
    const QString worded = engineFailureText(kind, about, systemError);
    if (worded.isEmpty())
        return engineText;
    // The engine's own words, with its details, stay in the log.
    qDebug().noquote() << "OCR engine:" << engineText;
    return worded;
}

int engineFailureKind()
{
    return g_lastFailureKind ? g_lastFailureKind(nullptr, nullptr) : ocrengine::FailureOther;
}

// An empty result means there is no wording for this kind, and takeEngineError then falls back on
// the engine's text. A file failure with systemError 0 is given the reason text of EIO.
QString engineFailureText(int kind, const QString &subject, int systemError)
{
    // A file is never refused without a reason.
    const QString reason = systemErrorText(systemError != 0 ? systemError : EIO);
    switch (kind) {
    case ocrengine::FailureFileNotCreated:
        return QCoreApplication::translate("IOcrEngine", "The file %1 could not be created (%2).")
            .arg(subject, reason);
    case ocrengine::FailureFileNotWritten:
        return QCoreApplication::translate("IOcrEngine", "The file %1 could not be written (%2).")
            .arg(subject, reason);
    case ocrengine::FailureLanguageMissing:
        return QCoreApplication::translate("IOcrEngine", "The recognition data for %1 is not installed.")
            .arg(subject);
    case ocrengine::FailureDataMissing:
        return QCoreApplication::translate("IOcrEngine", "The recognition data folder %1 does not exist.")
            .arg(subject);
    case ocrengine::FailurePictureUnreadable:
        return QCoreApplication::translate("IOcrEngine", "The picture %1 could not be read.").arg(subject);
    default:
        return QString();
    }
}

QString frEngineLibraryPath()
{
    return QCoreApplication::applicationDirPath() + "/Ocrpack/lib/libFREngine.so";
}

ocrengine::Engine *loadedFREngine()
{
    return g_engine;
}

// Does nothing when the engine is already running. A library left open by a refused unload is used
// again, and the start resumes at InitializeEngine.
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
        g_lastFailureKind = lookUp<ocrengine::LastFailureKindFunc>("LastFailureKind");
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
        // Taken before the unload below, which closes the library and clears the functions that
        // supply the text.
        QString message = takeEngineError();
        if (message.isEmpty())
            message = loadError();
        // An engine may be handed out even with a failing status, and it must be released before
        // the unload.
        if (engine)
            engine->Release();
        unloadAfterFailedStart();
        throw CAbbyyException(message);
    }
    g_engine = engine;
}

// False means nothing was loaded, true that the library is closed. On a refusal it throws with the
// engine released but the library still open, so a later call can try again.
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
        // The looked-up functions live in the library, so their pointers are cleared along with
        // it.
        dlclose(g_module);
        g_module = nullptr;
        g_takeLastError = nullptr;
        g_lastFailureKind = nullptr;
        return true;
    }
    const QString reason = takeEngineError();
    if (!reason.isEmpty())
        qDebug().noquote() << reason;
    throw CAbbyyException(kUnloadError);
}

// Does nothing on success; otherwise throws the engine's text, or "Unknown error" when there is
// none.
void checkResult(int status)
{
    if (!ocrengine::failed(status))
        return;
    const QString description = takeEngineError();
    throw CAbbyyException(description.isEmpty() ? QCoreApplication::translate("IOcrEngine", "Unknown error")
                                                : description);
}

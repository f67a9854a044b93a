#ifndef FRENGINELOADER_H
#define FRENGINELOADER_H

#include <QString>

namespace ocrengine {
class Engine;
}

// Loading and unloading the outside OCR engine, the library
// Ocrpack/lib/libFREngine.so beside the program. Used on the OCR thread only.

// Loads the library when needed and starts the engine; throws
// CAbbyyException. Does nothing while an engine object exists.
void LoadFREngine();
// false when no library is loaded; true after the engine stopped and the
// library was unloaded. Throws CAbbyyException when the engine refuses to
// stop: its object is released then, the library stays loaded.
bool UnloadFREngine();
// Returns for a successful status of an engine call; throws CAbbyyException
// with the engine's description of the failure ("Unknown error" without
// one) otherwise.
void checkResult(int status);

// The calling thread's last failure of the engine: worded here, in the
// program's language, when the engine says what it was about, else the
// engine's own description; empty when it left none. Takes it.
QString takeEngineError();
// What the calling thread's last failure of the engine was about
// (ocrengine::FailureKind), left for takeEngineError or checkResult.
int engineFailureKind();

// A failure of a kind the engine names (ocrengine::FailureKind) in the
// program's language, with the system's reason; empty for any other kind.
QString engineFailureText(int kind, const QString &subject, int systemError);

// The engine object between LoadFREngine and UnloadFREngine, else null.
ocrengine::Engine *loadedFREngine();
// Where LoadFREngine looks for the library.
QString frEngineLibraryPath();

#endif // FRENGINELOADER_H

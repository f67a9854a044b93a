// Hooks that tests use to drive the recognition engine of ocrengine.h: make
// a step fail, hold a step until released, and look at the engine's state.
// They act on the one engine of the process and may be called from any
// thread.
//
// The program opens the engine by path with its own libraries first
// (ocrengine::kOpenFlags), so a test must not link the library: it calls attach()
// with the path the program uses, which opens the same instance the same
// way. A test that links the engine's objects directly needs no attach().
#pragma once

#include "ocrengine/ocrengine.h"

#include <dlfcn.h>
#include <string>

extern "C" {
OCRENGINE_API void OcrHookFailStep(int step, const char* description);
OCRENGINE_API void OcrHookClearFailure(int step);
OCRENGINE_API void OcrHookHoldStep(int step);
OCRENGINE_API int OcrHookWaitUntilHeld(int step, int timeoutMs);
OCRENGINE_API void OcrHookReleaseStep(int step);
OCRENGINE_API void OcrHookReset();
OCRENGINE_API int OcrHookIsInitialized();
OCRENGINE_API int OcrHookLiveObjects();
OCRENGINE_API int OcrHookRecognisedPages();
OCRENGINE_API void OcrHookKeepPictures(const char* folder);
// Codes for names, or empty with the reason left for TakeLastError.
OCRENGINE_API const char* OcrHookTesseractLanguages(const char* names);
}

namespace ocrengine::hooks {

enum class Step {
    Initialize,   // InitializeEngine
    Prepare,      // Engine::PrepareModule and Engine::LoadPredefinedProfile
    Page,         // Page::Analyze, once for every page it recognises
    Export,       // Document::Export
    Deinitialize, // DeinitializeEngine
};

namespace internal {
inline void*& library()
{
    static void* handle = nullptr;
    return handle;
}
template <class Func>
Func entry(const char* name)
{
    void* symbol = dlsym(library() ? library() : RTLD_DEFAULT, name);
    return reinterpret_cast<Func>(symbol);
}
} // namespace internal

// Opens the engine library at path and keeps it open for the process.
inline bool attach(const std::string& path)
{
    internal::library() = dlopen(path.c_str(), kOpenFlags);
    return internal::library() != nullptr;
}

// From now on the step fails with status Failed, leaving the description
// (none when empty), until clearFailure or reset.
inline void failStep(Step step, const std::string& description)
{
    internal::entry<void (*)(int, const char*)>("OcrHookFailStep")(int(step), description.c_str());
}
inline void clearFailure(Step step)
{
    internal::entry<void (*)(int)>("OcrHookClearFailure")(int(step));
}

// The next entries into the step wait until releaseStep (or a minute at
// most, so a failed test cannot hang the engine's thread for ever).
inline void holdStep(Step step)
{
    internal::entry<void (*)(int)>("OcrHookHoldStep")(int(step));
}
// True once a call is waiting in the held step.
inline bool waitUntilHeld(Step step, int timeoutMs)
{
    return internal::entry<int (*)(int, int)>("OcrHookWaitUntilHeld")(int(step), timeoutMs) != 0;
}
inline void releaseStep(Step step)
{
    internal::entry<void (*)(int)>("OcrHookReleaseStep")(int(step));
}

// Clears every failure and hold, and keeps no more pictures.
inline void reset()
{
    internal::entry<void (*)()>("OcrHookReset")();
}

// Between InitializeEngine and a successful DeinitializeEngine.
inline bool isInitialized()
{
    return internal::entry<int (*)()>("OcrHookIsInitialized")() != 0;
}
// Engine objects handed out and not released yet.
inline int liveObjects()
{
    return internal::entry<int (*)()>("OcrHookLiveObjects")();
}
// Pages recognised since the library was loaded.
inline int recognisedPages()
{
    return internal::entry<int (*)()>("OcrHookRecognisedPages")();
}

// From now on (until reset) each page's picture, as its recogniser is given
// it, is written into folder as a PNG named by the page's index in its
// document ("0.png"); empty: no more.
inline void keepPictures(const std::string& folder)
{
    internal::entry<void (*)(const char*)>("OcrHookKeepPictures")(folder.c_str());
}

// The Tesseract language codes that engine language names stand for
// ("ChinesePRC,English" gives "chi_sim+eng"); empty for an unknown name.
// Does not look at the installed data.
inline std::string tesseractLanguages(const std::string& names)
{
    return internal::entry<const char* (*)(const char*)>("OcrHookTesseractLanguages")(names.c_str());
}

} // namespace ocrengine::hooks

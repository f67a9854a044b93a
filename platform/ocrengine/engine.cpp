// Entry points, the engine object, parameters, failure descriptions and the
// test hooks.
#include "ocrengine/internal.h"

#include <tesseract/baseapi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>
#include <sys/stat.h>

using namespace ocrengine;
using namespace ocrengine::detail;

namespace {

// ---- failure descriptions (one per thread, as the caller reads them) -------
thread_local std::string t_lastError;
// Set by failAbout only when the description is not empty, and cleared by TakeLastError. A call
// that succeeds does not clear it, so the returned status tells whether a call failed, and a
// description may date from an earlier one.
thread_local bool t_hasError = false;
// Owns the text behind the pointer TakeLastError returned last, so a later failure on the thread
// does not disturb it.
thread_local std::string t_takenError;
// What the last failure was about (LastFailureKind).
thread_local int t_failureKind = FailureOther;
thread_local int t_systemError = 0;
thread_local std::string t_failureSubject;

// ---- hooks -----------------------------------------------------------------
constexpr int kStepCount = 5;
// A held step lets go on its own after this, so a test that fails before
// releasing it does not leave the engine's thread waiting for ever.
constexpr auto kLongestHold = std::chrono::minutes(1);

// What a test has asked of one step. Everything here is read and written under g_hookMutex. The
// hook functions set holding and failing; waiting is set and cleared by the thread that is held in
// enterStep.
struct StepHook {
    bool failing = false;
    std::string description;
    bool holding = false;
    bool waiting = false;
};

std::mutex g_hookMutex;
// Shared by every step and used in both directions: to tell a test that a step is held, and to
// tell the held thread to go on. Each wait therefore checks its own condition, and each signal is
// a notify_all.
std::condition_variable g_hookChanged;
StepHook g_hooks[kStepCount];
// Where the pictures the recognisers are given are kept; empty: nowhere.
std::string g_keptPictures;

// No range check here: each Step value has to lie below kStepCount. Numbers that come from outside
// go through hookAt instead. The caller holds g_hookMutex.
StepHook& hookOf(hooks::Step step)
{
    return g_hooks[static_cast<int>(step)];
}

// ---- engine state ------------------------------------------------------------
std::atomic<bool> g_initialized{false};
std::atomic<int> g_liveObjects{0};
// Only ever goes up, OcrHookReset included, so a test has to compare the values before and after
// its work.
std::atomic<int> g_recognisedPages{0};

// Recognisers given back, all of one set of languages.
std::mutex g_recognizerMutex;
std::vector<std::unique_ptr<tesseract::TessBaseAPI>> g_idleRecognizers;
// Compared as plain text, so the same languages in another order count as another set.
std::string g_recognizerCodes;
// Starting a recogniser sets Tesseract's process-wide parameters: one at a
// time.
std::mutex g_startMutex;

// stat follows symbolic links, so a link to a folder counts as one, while an ordinary file at the
// path does not.
bool folderExists(const std::string& path)
{
    struct stat info {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class EngineImpl final : public Counted<Engine>
{
public:
    Status PrepareModule(int module) override
    {
        if (Status status = enterStep(hooks::Step::Prepare); failed(status))
            return status;
        switch (module) {
        case ModuleImageLoading:
        case ModuleLayoutAnalysis:
        case ModuleExport:
            return Ok;
        case ModuleRecognition:
            // Only the folder is checked here, not the languages in it; those are looked up when
            // SetLanguages is called.
            if (!folderExists(dataFolder()))
                return failAbout(NotFound, FailureDataMissing, dataFolder(), 0,
                                 "The recognition data folder " + dataFolder() + " does not exist.");
            return Ok;
        default:
            return fail(InvalidArgument, "Unknown engine module " + std::to_string(module) + ".");
        }
    }

    Status LoadPredefinedProfile(const char* name) override
    {
        // The same hook step as in PrepareModule, so a failure or hold set on Prepare meets
        // whichever of the two runs first.
        if (Status status = enterStep(hooks::Step::Prepare); failed(status))
            return status;
        // The one profile is what the recogniser does anyway: neural line
        // recognition and automatic layout.
        if (name && std::string(name) == "DocumentConversion_Accuracy")
            return Ok;
        return fail(NotFound, std::string("Unknown profile \"") + (name ? name : "") + "\".");
    }

    Status CreateImagePreparationSettings(ImagePreparationSettings** settings) override
    {
        if (!settings)
            return fail(InvalidArgument, "No place for the settings.");
        *settings = new ImagePreparationSettingsImpl;
        return Ok;
    }

    Status CreateDocumentProcessingParams(DocumentProcessingParams** params) override
    {
        if (!params)
            return fail(InvalidArgument, "No place for the parameters.");
        *params = new DocumentProcessingParamsImpl;
        return Ok;
    }

    Status CreateExportParams(int format, ExportParams** params) override
    {
        if (!params)
            return fail(InvalidArgument, "No place for the parameters.");
        // Checked before anything is allocated, so on an unknown format the caller's pointer keeps
        // its old value.
        if (!knownExportFormat(format))
            return fail(InvalidArgument, "Unknown export format " + std::to_string(format) + ".");
        *params = new ExportParamsImpl(format);
        return Ok;
    }

    Status CreateDocument(Document** document) override
    {
        if (!document)
            return fail(InvalidArgument, "No place for the document.");
        *document = newDocument();
        return Ok;
    }
};

} // namespace

// ---- shared helpers --------------------------------------------------------
namespace ocrengine::detail {

Status fail(Status status, const std::string& description)
{
    return failAbout(status, FailureOther, std::string(), 0, description);
}

// Every failure recorded in this file ends up here, and all the thread's failure fields are
// replaced together, so that kind, subject and system error never belong to an older failure. An
// empty description records no failure: the status is still returned, but TakeLastError then gives
// null.
Status failAbout(Status status, FailureKind kind, const std::string& subject, int systemError,
                 const std::string& description)
{
    t_lastError = description;
    t_hasError = !description.empty();
    t_failureKind = t_hasError ? kind : FailureOther;
    t_systemError = t_hasError ? systemError : 0;
    t_failureSubject = t_hasError ? subject : std::string();
    return status;
}

// Called at the start of an engine operation so that a test can pause it or make it fail. The hold
// comes first and failing is read after it, so a test can hold a step, set a failure and then
// release it.
Status enterStep(hooks::Step step)
{
    std::unique_lock<std::mutex> lock(g_hookMutex);
    StepHook& hook = hookOf(step);
    if (hook.holding) {
        hook.waiting = true;
        g_hookChanged.notify_all();
        // The wait gives up g_hookMutex, without which no hook function could release the step. If
        // the time limit ends the wait, holding stays set, and the next thread to enter the step
        // is held as well.
        g_hookChanged.wait_for(lock, kLongestHold, [&] { return !hook.holding; });
        hook.waiting = false;
    }
    if (!hook.failing)
        return Ok;
    // Copied while the lock is held, since another thread may change the hook as soon as it is
    // released.
    const std::string description = hook.description;
    lock.unlock();
    return fail(Failed, description);
}

std::string keptPicturesFolder()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return g_keptPictures;
}

void notePageRecognised()
{
    ++g_recognisedPages;
}

void adjustLiveObjectCount(int delta)
{
    g_liveObjects += delta;
}

Status RecognizerParamsImpl::SetLanguages(const char* names)
{
    std::string error;
    std::string result;
    std::string missing;
    // A language reported in missing gives the more specific failure kind with that language as
    // its subject; other errors stay general. On failure the codes set earlier are kept.
    if (!languageCodes(names ? names : "", true, &result, &error, &missing))
        return missing.empty() ? fail(NotFound, error) : failAbout(NotFound, FailureLanguageMissing, missing, 0, error);
    codes = result;
    return Ok;
}

Status ImagePreparationSettingsImpl::SetDefaultResolution(int dotsPerInch)
{
    // Zero and negative values are refused and leave the earlier resolution in place.
    if (dotsPerInch <= 0)
        return fail(InvalidArgument, "The resolution must be above zero.");
    resolution = dotsPerInch;
    return Ok;
}

Status ExportParamsImpl::SetPageBreaks(bool on)
{
    pageBreaks = on;
    return Ok;
}

Status ExportParamsImpl::SetByteOrderMark(bool on)
{
    byteOrderMark = on;
    return Ok;
}

// CreateExportParams refuses whatever is not listed here, so a new format has to be added to this
// line too.
bool knownExportFormat(int format)
{
    return format == ExportPdf || format == ExportText || format == ExportDocx || format == ExportXlsx;
}

Status PageProcessingParamsImpl::SetSegmentation(int value)
{
    if (value != SegmentationAuto && value != SegmentationSingleBlock)
        return fail(InvalidArgument, "Unknown page segmentation " + std::to_string(value) + ".");
    segmentation = value;
    return Ok;
}

Status PageProcessingParamsImpl::SetPdfLayer(bool on)
{
    pdfLayer = on;
    return Ok;
}

// Hands out an idle recogniser if the codes match, otherwise starts a new one. The caller owns the
// result and gives it back through returnRecognizer with the same codes. On failure the result is
// null and error, which must not be null, is filled in.
tesseract::TessBaseAPI* borrowRecognizer(const std::string& codes, std::string* error)
{
    {
        // Held for this block only, so that a slow start below does not keep other threads from
        // borrowing or returning recognisers.
        std::lock_guard<std::mutex> lock(g_recognizerMutex);
        if (g_recognizerCodes == codes && !g_idleRecognizers.empty()) {
            tesseract::TessBaseAPI* api = g_idleRecognizers.back().release();
            g_idleRecognizers.pop_back();
            return api;
        }
    }
    std::lock_guard<std::mutex> start(g_startMutex);
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Init returns 0 on success. After a failure the unique_ptr frees the half-started object.
    if (api->Init(dataFolder().c_str(), codes.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        *error = "The recogniser could not start with the languages " + codes + ".";
        return nullptr;
    }
    // Its notes on each page would only fill the program's error output.
    api->SetVariable("debug_file", "/dev/null");
    return api.release();
}

void returnRecognizer(const std::string& codes, tesseract::TessBaseAPI* api)
{
    // Ownership is taken first, so the recogniser is freed if anything below throws.
    std::unique_ptr<tesseract::TessBaseAPI> owned(api);
    std::lock_guard<std::mutex> lock(g_recognizerMutex);
    // Only the last languages are kept: another set would hold its models
    // in memory for nothing.
    if (g_recognizerCodes != codes) {
        // For example, with two idle recognisers for "eng", returning one for "deu" frees both and
        // leaves just the "deu" one. A later borrow for "eng" starts afresh.
        g_idleRecognizers.clear();
        g_recognizerCodes = codes;
    }
    g_idleRecognizers.push_back(std::move(owned));
}

void dropRecognizers()
{
    std::lock_guard<std::mutex> lock(g_recognizerMutex);
    g_idleRecognizers.clear();
    g_recognizerCodes.clear();
}

} // namespace ocrengine::detail

// ---- entry points ----------------------------------------------------------
extern "C" {

Status InitializeEngine(Engine** engine)
{
    if (!engine)
        return fail(InvalidArgument, "No place for the engine.");
    *engine = nullptr;
    if (Status status = enterStep(hooks::Step::Initialize); failed(status))
        return status;
    g_initialized = true;
    *engine = new EngineImpl;
    return Ok;
}

Status DeinitializeEngine()
{
    if (Status status = enterStep(hooks::Step::Deinitialize); failed(status))
        return status;
    // Read once, so that the number tested is also the number in the message.
    if (const int alive = g_liveObjects; alive > 0)
        return fail(WrongState, std::to_string(alive) + " engine objects are still in use.");
    // Reached only when no live objects are counted; a refusal above leaves both the idle
    // recognisers and the initialised flag as they were.
    dropRecognizers();
    g_initialized = false;
    return Ok;
}

// Hands over the thread's failure once; a second call gives null until another failure is
// recorded. The text stays valid until the next call on the same thread that finds a failure.
const char* TakeLastError()
{
    if (!t_hasError)
        return nullptr;
    t_takenError = std::move(t_lastError);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    t_lastError.clear();
    t_hasError = false;
    t_failureKind = FailureOther;
    t_systemError = 0;
    t_failureSubject.clear();
    return t_takenError.c_str();
}

// Has to be called before TakeLastError, which resets the kind, system error and subject. Either
// pointer may be null. The subject text is valid only until the thread's next failure or
// TakeLastError.
int LastFailureKind(int* systemError, const char** subject)
{
    if (systemError)
        *systemError = t_systemError;
    if (subject)
        *subject = t_failureSubject.c_str();
    return t_failureKind;
}

} // extern "C"

// ---- hooks -----------------------------------------------------------------
namespace {

// Gives null for a step outside 0 to 4, which the hook functions then ignore. The caller holds
// g_hookMutex.
StepHook* hookAt(int step)
{
    return step >= 0 && step < kStepCount ? &g_hooks[step] : nullptr;
}

thread_local std::string t_languageCodes;

} // namespace

extern "C" {

void OcrHookFailStep(int step, const char* description)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (StepHook* hook = hookAt(step)) {
        hook->failing = true;
        // A null description makes the step fail without any text for TakeLastError.
        hook->description = description ? description : "";
    }
}

void OcrHookClearFailure(int step)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (StepHook* hook = hookAt(step)) {
        hook->failing = false;
        hook->description.clear();
    }
}

void OcrHookHoldStep(int step)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (StepHook* hook = hookAt(step))
        hook->holding = true;
}

// Gives 1 once a thread is stopped in the step, and 0 on a timeout or, at once, for an unknown
// step. The usual order is hold, start the work on another thread, wait here, then release.
int OcrHookWaitUntilHeld(int step, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(g_hookMutex);
    StepHook* hook = hookAt(step);
    return hook && g_hookChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return hook->waiting; });
}

void OcrHookReleaseStep(int step)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    if (StepHook* hook = hookAt(step))
        hook->holding = false;
    g_hookChanged.notify_all();
}

// Lets held threads go on as well. Their waiting flags are left alone, because each thread clears
// its own on waking.
void OcrHookReset()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    for (StepHook& hook : g_hooks) {
        hook.failing = false;
        hook.description.clear();
        hook.holding = false;
    }
    g_keptPictures.clear();
    g_hookChanged.notify_all();
}

void OcrHookKeepPictures(const char* folder)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_keptPictures = folder ? folder : "";
}

int OcrHookIsInitialized()
{
    return g_initialized ? 1 : 0;
}

int OcrHookLiveObjects()
{
    return g_liveObjects;
}

int OcrHookRecognisedPages()
{
    return g_recognisedPages;
}

// On failure the result is an empty string, not null, and the reason is left for TakeLastError.
// The pointer is valid until the next call on the same thread.
const char* OcrHookTesseractLanguages(const char* names)
{
    std::string error;
    if (!languageCodes(names ? names : "", false, &t_languageCodes, &error)) {
        t_languageCodes.clear();
        fail(NotFound, error);
    }
    return t_languageCodes.c_str();
}

} // extern "C"

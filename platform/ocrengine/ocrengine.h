// Text recognition engine: what the program's OCR binding expects of the
// outside engine that it loads at run time from Ocrpack/lib/ beside the
// program. This one runs on Tesseract 5 and Leptonica, with the language
// data installed in the system's tessdata folder (or the folder named by
// TESSDATA_PREFIX).
//
// Conventions:
// - Every operation returns a Status; a value below zero is a failure and
//   leaves a description (UTF-8) for the calling thread, which
//   TakeLastError() hands out once. A success leaves nothing.
// - The library is entered through InitializeEngine, which hands back the
//   engine object, and left through DeinitializeEngine, which refuses while
//   objects that the engine created are still alive.
// - Objects handed out through a pointer-to-pointer belong to the caller,
//   who gives them back with Release(). Parts reached through a plain
//   getter (the page processing of document processing, its recognizer)
//   live as long as their owner and are not released.
// - One thread drives an engine at a time; the calls block for as long as
//   the work takes. The engine recognises on threads of its own.
// - Paths and texts are UTF-8.
//
// A document is a list of pages whose pixels the caller reads itself, each
// as the caller shows it: the engine reads no picture file. Analysing a
// page gives the recognition of it and of every earlier page and keeps
// their lines; processing does the same for every page; exporting writes the kept
// results. The first of these calls starts recognising all pages at once,
// each page on a core of its own with a recogniser of its own (as many as
// there are cores), so later pages are usually done by the time they are
// asked for. A recogniser runs on its page's thread alone: its own parallel
// loops never start threads beside the pages'.
#pragma once

#include <dlfcn.h>

#include <cstddef>

#define OCRENGINE_API __attribute__((visibility("default")))

namespace ocrengine {

// How the program opens the library: the library and its own libraries look
// up symbols among themselves first, as some of them share function names
// with libraries of the program (minizip's with QuaZip's). The address and
// the thread sanitizer's runtimes refuse a library opened that way (the
// thread one ends the process), so their builds open the library plainly;
// the program and the engine use the same QuaZip there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

using Status = int;

constexpr Status Ok = 0;
constexpr Status Failed = -1;
constexpr Status InvalidArgument = -2;
constexpr Status NotFound = -3;   // a file, a language's data, a profile
constexpr Status IoError = -4;    // a file could not be read or written
constexpr Status WrongState = -5; // closed document, objects still alive, ...

inline bool failed(Status status)
{
    return status < 0;
}

// What a failure was about, for a caller that words it in its own language
// (LastFailureKind); the description says the same in English.
enum FailureKind : int {
    FailureOther = 0,             // only the description says
    FailureFileNotCreated = 1,    // subject: the file; the system's error number
    FailureFileNotWritten = 2,    // subject: the file; the system's error number
    FailureLanguageMissing = 3,   // subject: the engine name of the language whose data is not installed
    FailureDataMissing = 4,       // subject: the recognition data folder, which does not exist
    FailurePictureUnreadable = 5, // subject: the file of the page that could not be read
    FailurePictureRefused = 6,    // subject: the file of the page the recogniser does not take
};

// The longest side of a page the recogniser takes, in pixels; a page with a
// longer one fails with FailurePictureRefused.
constexpr int kMaxPictureSide = 32767;

// Parts of the engine that PrepareModule readies ahead of the first run.
enum Module : int {
    ModuleImageLoading = 0,
    ModuleRecognition = 2,
    ModuleExport = 7,
    ModuleLayoutAnalysis = 10,
};

// Output formats of Document::Export.
enum ExportFormat : int {
    // Each page's picture with an invisible text layer, the page as large as
    // its resolution across and down says. The picture is the pixels given,
    // without loss, or a JPEG file's own data where the caller gives it.
    ExportPdf = 4,
    ExportText = 6, // UTF-8, one line per recognised line
    ExportDocx = 8, // one paragraph per recognised line
    ExportXlsx = 9, // one sheet per page, one row per recognised line
};

enum Segmentation : int {
    SegmentationAuto = 0,        // find blocks and columns
    SegmentationSingleBlock = 1, // treat the page as one block of text
};

class Object
{
public:
    virtual void Release() = 0;

protected:
    virtual ~Object() = default;
};

class ImagePreparationSettings : public Object
{
public:
    // Resolution assumed for pages whose caller gives none.
    virtual Status SetDefaultResolution(int dotsPerInch) = 0;
};

class RecognizerParams
{
public:
    // Engine language names joined by "," without blanks, such as
    // "ChinesePRC,English". Fails for an unknown name and for a language
    // whose data is not installed; the description names the language.
    virtual Status SetLanguages(const char* names) = 0;

protected:
    ~RecognizerParams() = default;
};

class PageProcessingParams
{
public:
    virtual RecognizerParams* Recognizer() = 0;
    virtual Status SetSegmentation(int segmentation) = 0;
    // Keep what an export to PDF needs (each page's picture with the
    // positions of its text) while recognising; on unless switched off. A
    // document recognised without it cannot be exported to PDF.
    virtual Status SetPdfLayer(bool on) = 0;

protected:
    ~PageProcessingParams() = default;
};

class DocumentProcessingParams : public Object
{
public:
    virtual PageProcessingParams* PageProcessing() = 0;
};

class ExportParams : public Object
{
public:
    virtual int Format() const = 0;
    // DOCX: a page break between pages; text: a form feed between pages.
    virtual Status SetPageBreaks(bool on) = 0;
    // Text only: start the file with a UTF-8 byte-order mark.
    virtual Status SetByteOrderMark(bool on) = 0;
};

class Page : public Object
{
public:
    // Settings for loading the page's picture (its resolution when the
    // caller gives none); null keeps those the page was added with.
    virtual Status Prepare(ImagePreparationSettings* settings) = 0;
    // Recognises the page with the languages of params and keeps its lines;
    // fails (FailurePictureUnreadable, the subject the page's file) where
    // the caller cannot read its picture, and (FailurePictureRefused) where
    // the recogniser does not take it.
    virtual Status Analyze(PageProcessingParams* params) = 0;
};

// Pixels of a page as the caller reads them: rows from the top of the page
// as it is shown, bytesPerLine apart.
enum PixelFormat : int {
    PixelsGrey8 = 1, // a byte a pixel, 0 black
    PixelsRgb32 = 2, // a 32-bit word a pixel in the machine's order, 0xffRRGGBB
    PixelsRgb24 = 3, // three bytes a pixel: red, green, blue
};

struct PagePixels {
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int format = PixelsGrey8;
    const unsigned char* data = nullptr;
    // Dots per inch across and down; 0 where the picture gives none (the
    // page's preparation settings say then).
    int xDotsPerInch = 0;
    int yDotsPerInch = 0;
    // The JPEG file whose decoding these pixels are as they stand (not
    // turned, nor otherwise changed), where a PDF reader decodes it the
    // same: a PDF carries it as its page's picture. Null for none.
    const unsigned char* jpeg = nullptr;
    size_t jpegSize = 0;
    // Its three samples are stored as red, green and blue (decoded without
    // a colour transform), which the PDF says for its readers.
    bool jpegRgb = false;
};

// Pages whose pixels the caller reads (Document::AddPages). The engine asks
// for a page only as it recognises it, and lets it go once recognised: no
// more pages are held at once than are recognised at once.
class PageSource
{
public:
    // The pixels of page (a number the caller gave to AddPages) in *pixels,
    // valid until DonePage(page); false when the page cannot be read now
    // (then no DonePage follows). Called on the engine's threads, for
    // several pages at once.
    virtual bool ReadPage(int page, PagePixels* pixels) = 0;
    // The pixels of a page read are no longer needed.
    virtual void DonePage(int page) = 0;

protected:
    ~PageSource() = default;
};

// Asked from the engine's own threads while pages are recognised ahead of
// the one the caller waits for: true gives that work up (the page asked for
// is always finished).
using StopQuery = bool (*)(void* context);

class Document : public Object
{
public:
    // Null (the default) never gives up.
    virtual Status SetStopQuery(StopQuery query, void* context) = 0;
    // Adds one page for each of the count pages of source given, in that
    // order, each read from source as it is recognised; name (the file the
    // pages are of) titles a PDF and names a page that cannot be read. The
    // source must stay until the document is closed or released.
    virtual Status AddPages(PageSource* source, const char* name, const int* pages, int count,
                            ImagePreparationSettings* settings) = 0;
    // Leaves out a page whose recognition failed because its picture could
    // not be read or the recogniser does not take it
    // (FailurePictureUnreadable, FailurePictureRefused): processing and
    // exporting go on without it. Refused for any other page.
    virtual Status LeaveOutPage(int index) = 0;
    virtual Status GetPageCount(int* count) = 0;
    virtual Status GetPage(int index, Page** page) = 0;
    // Recognises every page that is not recognised yet.
    virtual Status Process(DocumentProcessingParams* params) = 0;
    // Writes the recognised document to path (replacing a file there) in
    // the given format, without the pages left out; params may be null for
    // the format's defaults. Fails while a page is not recognised.
    virtual Status Export(const char* path, int format, ExportParams* params) = 0;
    // Frees the pages and their results; later calls fail.
    virtual Status Close() = 0;
};

class Engine : public Object
{
public:
    virtual Status PrepareModule(int module) = 0;
    // "DocumentConversion_Accuracy": recognition by the neural line
    // recogniser, automatic page layout.
    virtual Status LoadPredefinedProfile(const char* name) = 0;
    virtual Status CreateImagePreparationSettings(ImagePreparationSettings** settings) = 0;
    virtual Status CreateDocumentProcessingParams(DocumentProcessingParams** params) = 0;
    virtual Status CreateExportParams(int format, ExportParams** params) = 0;
    virtual Status CreateDocument(Document** document) = 0;
};

// Entry points, looked up by name after the library is loaded.
using InitializeEngineFunc = Status (*)(Engine** engine);
using DeinitializeEngineFunc = Status (*)();
using TakeLastErrorFunc = const char* (*)();
using LastFailureKindFunc = int (*)(int* systemError, const char** subject);

} // namespace ocrengine

extern "C" {
// Starts the engine (or hands out another reference to the running one).
OCRENGINE_API ocrengine::Status InitializeEngine(ocrengine::Engine** engine);
// Stops the engine; 0 on success. Refused while engine objects are alive.
OCRENGINE_API ocrengine::Status DeinitializeEngine();
// The calling thread's last failure description, or null when there is
// none; clears it. Valid until the next call on this thread.
OCRENGINE_API const char* TakeLastError();
// The FailureKind of the calling thread's last failure, with the system's
// error number (errno; 0 for none) and the failure's subject (UTF-8), each
// when its pointer is not null; FailureOther, 0 and "" when the failure is
// of no such kind or there is none. Read it before TakeLastError, which
// clears it too; the subject is valid until then.
OCRENGINE_API int LastFailureKind(int* systemError, const char** subject);
}

// Shared inside the engine library: failure descriptions, the test hooks'
// checkpoints, object counting, languages, the recogniser and the writers.
#pragma once

#include "ocrengine/ocrengine.h"
#include "ocrengine/ocrenginehooks.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Pix;

namespace tesseract {
class TessBaseAPI;
}

namespace ocrengine::detail {

// Leaves description for the calling thread (none when empty) and returns
// status, so a failing operation ends with `return fail(...)`.
Status fail(Status status, const std::string& description);
// The same with what the failure was about, for LastFailureKind.
Status failAbout(Status status, FailureKind kind, const std::string& subject, int systemError,
                 const std::string& description);

// Checkpoint of a step: waits while the step is held, then gives Failed
// (with its description left) when a test made the step fail, else Ok.
Status enterStep(hooks::Step step);

void notePageRecognised();
// Where a test keeps the pictures the recognisers are given; empty: nowhere.
std::string keptPicturesFolder();

void adjustLiveObjectCount(int delta);

// Every object handed out to a caller is counted, so the engine can refuse
// to stop while one is alive.
template <class Interface>
class Counted : public Interface
{
public:
    Counted() { adjustLiveObjectCount(+1); }
    ~Counted() override { adjustLiveObjectCount(-1); }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void Release() override { delete this; }
};

// ---- languages --------------------------------------------------------------
// The tessdata folder, ending in "/": TESSDATA_PREFIX when set, else the
// system's.
std::string dataFolder();
// Tesseract codes of engine language names, each once, in order; false and
// a description naming the language for an unknown name or missing data,
// with the name whose data is missing in *missing when it is given.
bool languageCodes(const std::string& names, bool requireData, std::string* codes, std::string* error,
                   std::string* missing = nullptr);

// ---- parameters ------------------------------------------------------------
class RecognizerParamsImpl final : public RecognizerParams
{
public:
    Status SetLanguages(const char* names) override;
    std::string codes; // "chi_sim+eng"; empty until set
};

class PageProcessingParamsImpl final : public PageProcessingParams
{
public:
    RecognizerParams* Recognizer() override { return &recognizer; }
    Status SetSegmentation(int value) override;
    Status SetPdfLayer(bool on) override;

    RecognizerParamsImpl recognizer;
    int segmentation = SegmentationAuto;
    bool pdfLayer = true;
};

class ImagePreparationSettingsImpl final : public Counted<ImagePreparationSettings>
{
public:
    Status SetDefaultResolution(int dotsPerInch) override;
    int resolution = 300;
};

class DocumentProcessingParamsImpl final : public Counted<DocumentProcessingParams>
{
public:
    PageProcessingParams* PageProcessing() override { return &page; }
    PageProcessingParamsImpl page;
};

class ExportParamsImpl final : public Counted<ExportParams>
{
public:
    explicit ExportParamsImpl(int exportFormat) : format(exportFormat) {}
    int Format() const override { return format; }
    Status SetPageBreaks(bool on) override;
    Status SetByteOrderMark(bool on) override;

    int format;
    bool pageBreaks = true;
    bool byteOrderMark = false;
};

bool knownExportFormat(int format);

Document* newDocument();

// A recogniser for these languages, for one thread at a time until given
// back; null and a description when it cannot start. Recognisers are slow
// to start (their models load from disk), so the engine keeps those given
// back for the next pages and documents of the same languages.
tesseract::TessBaseAPI* borrowRecognizer(const std::string& codes, std::string* error);
void returnRecognizer(const std::string& codes, tesseract::TessBaseAPI* api);
// Drops the kept recognisers (the engine stops).
void dropRecognizers();

// ---- output ----------------------------------------------------------------
// The recognised lines of one page, valid UTF-8.
using PageLines = std::vector<std::string>;

// Each writer creates or replaces path; on failure it leaves no file there
// and returns a status with the description left.
Status writeText(const std::string& path, const std::vector<PageLines>& pages, bool pageBreaks, bool byteOrderMark);
Status writeDocx(const std::string& path, const std::vector<PageLines>& pages, bool pageBreaks);
Status writeXlsx(const std::string& path, const std::vector<PageLines>& pages);
Status copyFile(const std::string& from, const std::string& to);
// A file that could not be created, or written whole (then removed); error:
// the system's error number, EIO for none.
Status createFailed(const std::string& path, int error);
Status writeFailed(const std::string& path, int error);

// ---- the searchable PDF ------------------------------------------------------
struct PixDeleter {
    void operator()(Pix* pix) const;
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

// A page's picture as the caller read it.
struct PagePicture {
    PixPtr pix; // upright
    // The JPEG file whose decoding pix is, where the caller says so.
    std::vector<unsigned char> jpeg;
    bool jpegRgb = false; // its samples stored as red, green and blue
    int xDotsPerInch = 0; // the page's own, or those assumed for it
    int yDotsPerInch = 0;
};

// Why the PDF cannot be made: a file that could not be created or written
// (kind FailureFileNotCreated or FailureFileNotWritten, with the system's
// error number), or what else went wrong.
struct PdfFailure {
    PdfFailure() = default;
    explicit PdfFailure(std::string what) : description(std::move(what)) {}
    PdfFailure(FailureKind why, std::string of, int error) : kind(why), file(std::move(of)), systemError(error) {}

    std::string description; // of a failure of no file; empty for none
    FailureKind kind = FailureOther;
    std::string file;
    int systemError = 0;

    bool happened() const { return kind != FailureOther || !description.empty(); }
    // The failure for the calling thread, a file's worded as every writer's.
    Status reported() const;
};

// A recognised page as the PDF carries it, made on the page's own thread:
// its picture encoded, its size and Tesseract's text layer of it.
struct PdfPagePart {
    PdfPagePart() = default;
    PdfPagePart(const PdfPagePart&) = delete;
    PdfPagePart& operator=(const PdfPagePart&) = delete;
    ~PdfPagePart(); // removes the text layer's file

    PdfFailure failure; // why the part could not be made
    // Tesseract's PDF of the text layer alone, in points of the one
    // resolution the recogniser took the page at.
    std::string textLayer;
    double width = 0; // of the page, in points
    double height = 0;
    double textScaleX = 1; // the text layer's points onto the page's
    double textScaleY = 1;
    // The picture: pixels across and down, bits a sample, grey or colour,
    // and its samples as the PDF filter named decodes them.
    int pixelsWide = 0;
    int pixelsHigh = 0;
    int bits = 8;
    bool colour = false;
    std::string filter;
    bool blackIs1 = false;  // CCITT only
    bool storedRgb = false; // JPEG only: no colour transform
    std::vector<unsigned char> data;
};

// Makes the part of page index that api has just recognised from picture
// (its JPEG taken over), its text layer's file in folder; a part with its
// error where it cannot be made.
std::unique_ptr<PdfPagePart> pdfPagePart(tesseract::TessBaseAPI* api, PagePicture& picture, const std::string& folder,
                                         int index);

// The PDF file, written page by page as the parts come in order: each
// picture at its size, the text layer laid over it scaled to the page.
class PdfWriter
{
public:
    PdfWriter();
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Each false with the reason in *failure. Every byte goes to the file
    // whole or the writer fails: finish flushes the file to the disk and
    // holds it to the length written.
    bool begin(const std::string& path, const std::string& title, PdfFailure* failure);
    // A part made (no failure).
    bool add(const PdfPagePart& part, PdfFailure* failure);
    bool finish(PdfFailure* failure);

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

// Text as XML 1.0 may carry it: characters it forbids (control characters
// other than tab, line feed and carriage return; U+FFFE, U+FFFF) dropped.
std::string xmlText(const std::string& utf8);
// Any byte sequence as valid UTF-8 (broken sequences become U+FFFD).
std::string validUtf8(const char* text);

} // namespace ocrengine::detail

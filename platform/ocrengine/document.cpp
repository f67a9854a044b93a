// Documents and pages: loading the pictures, recognising them on the
// engine's threads, and the export from the kept results.
#include "ocrengine/internal.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <tesseract/ocrclass.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace ocrengine::detail {

void PixDeleter::operator()(Pix* pix) const
{
    pixDestroy(&pix);
}

namespace {

// What a page is recognised with; a page recognised otherwise is done again.
struct Recipe {
    std::string codes; // "chi_sim+eng"
    int segmentation = SegmentationAuto;
    int resolution = 300; // assumed when the caller gives none

    bool operator==(const Recipe& other) const
    {
        return codes == other.codes && segmentation == other.segmentation && resolution == other.resolution;
    }
};

struct PageData {
    std::string path;             // the file the page is of
    PageSource* source = nullptr; // reads the page
    int sourcePage = 0;
    int resolution = 300; // assumed when the caller gives none
    bool leftOut = false; // could not be read, and left out (LeaveOutPage)

    enum State { Waiting, Running, Done } state = Waiting;
    Recipe recipe;      // of the result, once Done
    Status status = Ok; // a failure, with its description
    std::string error;
    FailureKind kind = FailureOther;
    PageLines lines;
};

// The caller's pixels as the recogniser takes them; a grey page of black
// and white alone in one bit, as a bilevel page is read from its file (the
// PDF keeps it so, compressed as fax pages are).
PixPtr pixOf(const PagePixels& pixels)
{
    const int width = pixels.width, height = pixels.height;
    const int format = pixels.format;
    const int bytes = format == PixelsGrey8 ? 1 : format == PixelsRgb24 ? 3 : format == PixelsRgb32 ? 4 : 0;
    if (width <= 0 || height <= 0 || !pixels.data || bytes == 0 || pixels.bytesPerLine / bytes < width)
        return nullptr;
    const auto row = [&](int y) { return pixels.data + size_t(y) * size_t(pixels.bytesPerLine); };
    bool bilevel = format == PixelsGrey8;
    for (int y = 0; y < height && bilevel; ++y) {
        const unsigned char* from = row(y);
        for (int x = 0; x < width && bilevel; ++x)
            bilevel = from[x] == 0 || from[x] == 255;
    }
    PixPtr pix(pixCreateNoInit(width, height, bilevel ? 1 : format == PixelsGrey8 ? 8 : 32));
    if (!pix)
        return nullptr;
    l_uint32* data = pixGetData(pix.get());
    const int words = pixGetWpl(pix.get());
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = row(y);
        l_uint32* to = data + size_t(y) * size_t(words);
        if (bilevel) {
            std::fill(to, to + words, 0);
            for (int x = 0; x < width; ++x) {
                if (from[x] == 0)
                    SET_DATA_BIT(to, x);
            }
        } else if (format == PixelsGrey8) {
            for (int x = 0; x < width; ++x)
                SET_DATA_BYTE(to, x, from[x]);
        } else if (format == PixelsRgb24) {
            for (int x = 0; x < width; ++x)
                composeRGBPixel(from[3 * x], from[3 * x + 1], from[3 * x + 2], &to[x]);
        } else {
            for (int x = 0; x < width; ++x) {
                uint32_t word;
                std::memcpy(&word, from + 4 * x, 4);
                to[x] = (word & 0xFFFFFF) << 8; // red in the top byte, as Leptonica keeps it
            }
        }
    }
    pixSetResolution(pix.get(), pixels.xDotsPerInch, pixels.yDotsPerInch);
    return pix;
}

// The page as the caller reads it, with its resolution (resolution both
// ways where it gives none either way).
PagePicture loadPicture(const PageData& page, int resolution)
{
    PagePicture picture;
    PagePixels pixels;
    if (page.source->ReadPage(page.sourcePage, &pixels)) {
        picture.pix = pixOf(pixels);
        if (picture.pix && pixels.jpeg && pixels.jpegSize > 0) {
            picture.jpeg.assign(pixels.jpeg, pixels.jpeg + pixels.jpegSize);
            picture.jpegRgb = pixels.jpegRgb;
        }
        page.source->DonePage(page.sourcePage);
    }
    Pix* pix = picture.pix.get();
    if (pix && (pixGetXRes(pix) <= 0 || pixGetYRes(pix) <= 0))
        pixSetResolution(pix, resolution, resolution);
    if (pix) {
        picture.xDotsPerInch = pixGetXRes(pix);
        picture.yDotsPerInch = pixGetYRes(pix);
    }
    return picture;
}

PageLines recognisedLines(tesseract::TessBaseAPI* api)
{
    PageLines lines;
    std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
    if (!it)
        return lines; // an empty page
    do {
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
        if (!text)
            continue;
        std::string line = validUtf8(text.get());
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    } while (it->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

// The searchable PDF is written while the pages are recognised, each page
// made on its own thread (it needs its recognition at hand) and written in
// its turn, into a private folder; an export to PDF closes it and copies it
// out.
class PdfStream
{
public:
    ~PdfStream() { discard(); }

    // On the page's thread, in any order.
    std::unique_ptr<PdfPagePart> preparePage(tesseract::TessBaseAPI* api, PagePicture& picture, int index)
    {
        std::string folder;
        int error = 0;
        {
            std::lock_guard<std::mutex> lock(m_folderMutex);
            if (m_folder.empty()) {
                const char* tmp = std::getenv("TMPDIR");
                folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/ocrengine-XXXXXX";
                if (::mkdtemp(folder.data()))
                    m_folder = folder;
                else
                    error = errno;
            }
            if (error == 0)
                folder = m_folder;
        }
        if (error != 0) {
            auto part = std::make_unique<PdfPagePart>();
            part->failure = {FailureFileNotCreated, folder, error};
            return part;
        }
        return pdfPagePart(api, picture, folder, index);
    }

    // The pages come in order (DocumentState takes them in turn).
    void addPage(const PdfPagePart& part, int index, const std::string& title)
    {
        if (m_failure.happened())
            return;
        if (m_finished) {
            m_failure.description = "Pages were added after the PDF was finished.";
            return;
        }
        const std::string page = "The PDF page " + std::to_string(index + 1);
        if (part.failure.happened()) {
            m_failure = part.failure;
            m_failure.description = page + " could not be made: " + part.failure.description;
            return;
        }
        if (!m_writer) {
            m_writer = std::make_unique<PdfWriter>();
            if (!m_writer->begin(documentPath(), title, &m_failure))
                return;
        }
        if (!m_writer->add(part, &m_failure)) {
            m_failure.description = page + " could not be written: " + m_failure.description;
            return;
        }
        ++m_pages;
    }

    // The finished file of pageCount pages in *file, or a failure with its
    // description left.
    Status finish(int pageCount, std::string* file)
    {
        if (!m_failure.happened() && m_pages != pageCount)
            m_failure.description = "The PDF does not hold every page.";
        if (!m_failure.happened() && !m_finished) {
            m_finished = true;
            if (!m_writer)
                m_failure.description = "The PDF was not started.";
            else
                m_writer->finish(&m_failure);
        }
        if (m_failure.happened())
            return m_failure.reported();
        *file = documentPath();
        return Ok;
    }

    void discard()
    {
        m_writer.reset(); // closes the file
        std::lock_guard<std::mutex> lock(m_folderMutex);
        if (!m_folder.empty()) {
            ::unlink((m_folder + "/document.pdf").c_str());
            ::rmdir(m_folder.c_str());
            m_folder.clear();
        }
    }

private:
    std::string documentPath()
    {
        std::lock_guard<std::mutex> lock(m_folderMutex);
        return m_folder + "/document.pdf";
    }

    std::mutex m_folderMutex;
    std::string m_folder;                // made by the first page
    std::unique_ptr<PdfWriter> m_writer; // started by the first page in its turn
    int m_pages = 0;
    bool m_finished = false;
    PdfFailure m_failure;
};

std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Pages recognised at once: one a core.
int recognisingThreads(int pages)
{
    return std::max(1, std::min(omp_get_num_procs(), pages));
}

struct DocumentState {
    std::vector<PageData> pages; // under mutex once recognition started
    PdfStream pdf;
    bool closed = false;

    // ---- recognition on the engine's threads --------------------------------
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    Recipe wanted; // codes and segmentation of the caller's last request
    bool pdfLayer = true;
    std::atomic<int> needed{-1}; // pages up to here are waited for and never given up
    std::atomic<bool> closing{false};
    std::atomic<StopQuery> stopQuery{nullptr};
    std::atomic<void*> stopContext{nullptr};
    bool teamRunning = false;
    std::thread team;
    // The PDF takes the pages in order, each as its page's thread made it.
    int pdfNext = 0;
    std::string pdfProblem; // why the PDF cannot be made; empty while it can

    ~DocumentState() { close(); }

    Status checkOpen() const { return closed ? fail(WrongState, "The document is closed.") : Ok; }

    int pageCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(pages.size());
    }

    bool stopRequested() const
    {
        const StopQuery query = stopQuery;
        return query && query(stopContext);
    }

    // Work on a page that nobody waits for yet is given up on a stop.
    bool givingUp(int index) const { return closing || (index > needed && stopRequested()); }

    Recipe recipeOf(const PageData& page) const
    {
        Recipe recipe = wanted;
        recipe.resolution = page.resolution;
        return recipe;
    }

    int firstWaiting() const
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].state == PageData::Waiting)
                return int(i);
        }
        return -1;
    }

    struct CancelContext {
        const DocumentState* document;
        int index;
    };

    static bool cancelRecognition(void* context, int /*words*/)
    {
        const auto* cancel = static_cast<const CancelContext*>(context);
        return cancel->document->givingUp(cancel->index);
    }

    enum class Outcome { Recognised, Failed, GivenUp };

    // On an engine thread, without the lock; api is this thread's recogniser
    // (borrowed on its first page), codes its languages.
    Outcome recognise(int index, const PageData& page, const Recipe& recipe, bool layer, const std::string& title,
                      tesseract::TessBaseAPI*& api, std::string& codes, PageData& result)
    {
        const auto failure = [&](Status status, const std::string& error) {
            result.status = status;
            result.error = error;
            return Outcome::Failed;
        };
        if (failed(enterStep(hooks::Step::Page))) {
            const char* error = TakeLastError();
            return failure(Failed, error ? error : "");
        }
        if (givingUp(index))
            return Outcome::GivenUp;
        if (!api || codes != recipe.codes) {
            if (api)
                returnRecognizer(codes, api);
            std::string error;
            api = borrowRecognizer(recipe.codes, &error);
            codes = recipe.codes;
            if (!api)
                return failure(Failed, error);
        }
        PagePicture picture = loadPicture(page, recipe.resolution);
        if (!picture.pix) {
            // Given up meanwhile (a stop, the document closing): no failure
            // of the page.
            if (givingUp(index))
                return Outcome::GivenUp;
            result.kind = FailurePictureUnreadable;
            return failure(IoError, "The picture " + page.path + " could not be read.");
        }
        Pix* pix = picture.pix.get();
        if (const std::string folder = keptPicturesFolder(); !folder.empty())
            pixWrite((folder + "/" + std::to_string(index) + ".png").c_str(), pix, IFF_PNG);
        // Tesseract keeps its coordinates in 16 bits.
        if (pixGetWidth(pix) > kMaxPictureSide || pixGetHeight(pix) > kMaxPictureSide) {
            result.kind = FailurePictureRefused;
            return failure(InvalidArgument, "The picture " + page.path + " is " + std::to_string(pixGetWidth(pix)) +
                                                " x " + std::to_string(pixGetHeight(pix)) +
                                                " pixels; the recogniser takes no side longer than " +
                                                std::to_string(kMaxPictureSide) + ".");
        }
        api->SetPageSegMode(recipe.segmentation == SegmentationSingleBlock ? tesseract::PSM_SINGLE_BLOCK
                                                                           : tesseract::PSM_AUTO);
        api->SetImage(pix);
        CancelContext cancel{this, index};
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = &DocumentState::cancelRecognition;
        monitor.cancel_this = &cancel;
        if (api->Recognize(&monitor) != 0) {
            api->Clear();
            if (givingUp(index))
                return Outcome::GivenUp;
            result.kind = FailurePictureRefused;
            return failure(Failed, "The picture " + page.path + " could not be recognised.");
        }
        result.lines = recognisedLines(api);
        std::unique_ptr<PdfPagePart> part;
        if (layer)
            part = pdf.preparePage(api, picture, index);
        api->Clear();
        picture.pix.reset();
        if (layer && !addToPdf(index, part.get(), title))
            return Outcome::GivenUp;
        return Outcome::Recognised;
    }

    // Waits for the page's turn in the PDF and adds its part, or only lets
    // the next one have its turn where part is null (a page that failed);
    // false when the page is given up meanwhile.
    bool addToPdf(int index, const PdfPagePart* part, const std::string& title)
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (pdfNext < index && pdfProblem.empty()) {
            if (givingUp(index))
                return false;
            // A stop is asked of the caller's flag, which tells no one: look
            // again now and then.
            changed.wait_for(lock, std::chrono::milliseconds(20));
        }
        if (pdfNext > index) {
            // Done again with other settings: the PDF already has the first.
            pdfProblem = "The pages were recognised with other settings than the PDF's.";
            return true;
        }
        if (!pdfProblem.empty())
            return true;
        if (part) {
            lock.unlock();
            pdf.addPage(*part, index, title);
            lock.lock();
        }
        ++pdfNext;
        changed.notify_all();
        return true;
    }

    // One engine thread: recognises waiting pages, lowest first, until none
    // is left or the rest are given up.
    void work()
    {
        // The pages share the cores out: a recogniser's own parallel loops
        // run on its page's thread. Left to start teams of their own they
        // took a core shared with them (one processor, a busy machine) ten
        // times as long, each loop waking threads that wait for the core.
        const int levels = omp_get_max_active_levels();
        omp_set_max_active_levels(0);
        tesseract::TessBaseAPI* api = nullptr;
        std::string codes;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            const int index = firstWaiting();
            if (index < 0 || givingUp(index))
                break;
            pages[index].state = PageData::Running;
            const PageData page = pages[index];
            const Recipe recipe = recipeOf(page);
            const bool layer = pdfLayer;
            const std::string title = baseName(pages.front().path);
            lock.unlock();
            PageData result;
            Outcome outcome = recognise(index, page, recipe, layer, title, api, codes, result);
            // A page that failed is not in the PDF: the next one has its turn
            // (an export needs this one left out, or fails).
            if (outcome == Outcome::Failed && layer && !addToPdf(index, nullptr, title))
                outcome = Outcome::GivenUp;
            lock.lock();
            PageData& stored = pages[index];
            if (outcome == Outcome::GivenUp || !(recipeOf(stored) == recipe)) {
                // Asked for again later, or with other settings.
                stored.state = PageData::Waiting;
            } else {
                stored.state = PageData::Done;
                stored.recipe = recipe;
                stored.status = outcome == Outcome::Failed ? result.status : Ok;
                stored.error = result.error;
                stored.kind = result.kind;
                stored.lines = std::move(result.lines);
                if (outcome == Outcome::Recognised)
                    notePageRecognised();
            }
            changed.notify_all();
        }
        lock.unlock();
        if (api)
            returnRecognizer(codes, api);
        omp_set_max_active_levels(levels);
    }

    // Caller's thread, with the lock held.
    void startTeam(std::unique_lock<std::mutex>& lock)
    {
        if (team.joinable()) {
            lock.unlock();
            team.join();
            lock.lock();
        }
        int waiting = 0;
        for (const PageData& page : pages)
            waiting += page.state == PageData::Waiting ? 1 : 0;
        const int threads = recognisingThreads(waiting);
        teamRunning = true;
        // One OpenMP team, a page a thread (work() keeps the recogniser's own
        // parallel loops on its thread).
        try {
            team = std::thread([this, threads] {
#pragma omp parallel num_threads(threads)
                work();
                std::lock_guard<std::mutex> guard(mutex);
                teamRunning = false;
                changed.notify_all();
            });
        } catch (const std::system_error&) {
            // The system gives no thread (too many threads, too little
            // memory): the pages are recognised on the caller's thread, one
            // after the other.
            lock.unlock();
            work();
            lock.lock();
            teamRunning = false;
        }
    }

    // Gives the recognition of every page up to last.
    Status recogniseUpTo(int last, PageProcessingParams* params)
    {
        if (Status status = checkOpen(); failed(status))
            return status;
        if (!params)
            return fail(InvalidArgument, "No page processing parameters.");
        const auto& impl = *static_cast<PageProcessingParamsImpl*>(params);
        if (impl.recognizer.codes.empty())
            return fail(InvalidArgument, "No recognition language was set.");
        std::unique_lock<std::mutex> lock(mutex);
        if (!started) {
            started = true;
            pdfLayer = impl.pdfLayer;
        } else if (impl.pdfLayer && !pdfLayer && pdfProblem.empty()) {
            pdfProblem = "The document was recognised without its PDF layer.";
        }
        wanted.codes = impl.recognizer.codes;
        wanted.segmentation = impl.segmentation;
        needed = std::max(needed.load(), last);
        for (;;) {
            bool done = true;
            for (size_t i = 0; i < pages.size(); ++i) {
                PageData& page = pages[i];
                if (page.state == PageData::Done && !page.leftOut && !(page.recipe == recipeOf(page)))
                    page.state = PageData::Waiting;
                if (int(i) <= last && page.state != PageData::Done)
                    done = false;
            }
            if (done)
                break;
            if (!teamRunning) {
                // Done already when recognised on this thread.
                startTeam(lock);
                if (!teamRunning)
                    continue;
            }
            changed.wait(lock);
        }
        for (int i = 0; i <= last; ++i) {
            if (failed(pages[i].status) && !pages[i].leftOut)
                return failAbout(pages[i].status, pages[i].kind, pages[i].path, 0, pages[i].error);
        }
        return Ok;
    }

    Status exportTo(const std::string& path, int format, const ExportParams* params)
    {
        if (Status status = checkOpen(); failed(status))
            return status;
        if (!knownExportFormat(format))
            return fail(InvalidArgument, "Unknown export format " + std::to_string(format) + ".");
        if (params && params->Format() != format)
            return fail(InvalidArgument, "The export parameters are for another format.");
        std::unique_lock<std::mutex> lock(mutex);
        if (pages.empty())
            return fail(WrongState, "The document has no pages.");
        std::vector<PageLines> text;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].leftOut)
                continue;
            if (pages[i].state != PageData::Done || failed(pages[i].status))
                return fail(WrongState, "Page " + std::to_string(i + 1) + " is not recognised yet.");
            text.push_back(pages[i].lines);
        }
        if (text.empty())
            return fail(WrongState, "Every page of the document is left out.");
        const int pageCount = int(text.size());
        const std::string pdfError = !pdfLayer ? "The document was recognised without its PDF layer." : pdfProblem;
        lock.unlock();
        const ExportParamsImpl defaults(format);
        const auto& options = params ? *static_cast<const ExportParamsImpl*>(params) : defaults;
        switch (format) {
        case ExportPdf: {
            if (!pdfError.empty())
                return fail(WrongState, pdfError);
            std::string file;
            const Status made = pdf.finish(pageCount, &file);
            return failed(made) ? made : copyFile(file, path);
        }
        case ExportText:
            return writeText(path, text, options.pageBreaks, options.byteOrderMark);
        case ExportDocx:
            return writeDocx(path, text, options.pageBreaks);
        default:
            return writeXlsx(path, text);
        }
    }

    Status leaveOut(int index)
    {
        if (Status status = checkOpen(); failed(status))
            return status;
        std::lock_guard<std::mutex> lock(mutex);
        if (index < 0 || index >= int(pages.size()))
            return fail(InvalidArgument, "There is no page " + std::to_string(index + 1) + ".");
        PageData& page = pages[size_t(index)];
        if (page.state != PageData::Done ||
            (page.kind != FailurePictureUnreadable && page.kind != FailurePictureRefused))
            return fail(WrongState, "Page " + std::to_string(index + 1) + " was read; it is not left out.");
        page.leftOut = true;
        page.lines.clear();
        return Ok;
    }

    void close()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closing = true;
            changed.notify_all();
        }
        if (team.joinable())
            team.join();
        pages.clear();
        pdf.discard();
        closed = true;
    }
};

class PageImpl final : public Counted<Page>
{
public:
    PageImpl(std::shared_ptr<DocumentState> document, int index) : m_document(std::move(document)), m_index(index) {}

    Status Prepare(ImagePreparationSettings* settings) override
    {
        if (Status status = m_document->checkOpen(); failed(status))
            return status;
        if (settings) {
            std::lock_guard<std::mutex> lock(m_document->mutex);
            m_document->pages[m_index].resolution = static_cast<ImagePreparationSettingsImpl*>(settings)->resolution;
        }
        return Ok;
    }

    Status Analyze(PageProcessingParams* params) override { return m_document->recogniseUpTo(m_index, params); }

private:
    // Shared, so a page stays usable (and fails cleanly) whatever the
    // caller releases first.
    std::shared_ptr<DocumentState> m_document;
    int m_index;
};

class DocumentImpl final : public Counted<Document>
{
public:
    Status SetStopQuery(StopQuery query, void* context) override
    {
        m_state->stopContext = context;
        m_state->stopQuery = query;
        return Ok;
    }

    Status AddPages(PageSource* source, const char* name, const int* pages, int count,
                    ImagePreparationSettings* settings) override
    {
        if (Status status = m_state->checkOpen(); failed(status))
            return status;
        if (!source || !name || !*name)
            return fail(InvalidArgument, "No source of pages was given.");
        if (!pages || count <= 0)
            return fail(InvalidArgument, "No pages were given.");
        PageData page = pageOf(name, settings);
        page.source = source;
        std::lock_guard<std::mutex> lock(m_state->mutex);
        for (int i = 0; i < count; ++i) {
            page.sourcePage = pages[i];
            m_state->pages.push_back(page);
        }
        return Ok;
    }

    Status LeaveOutPage(int index) override { return m_state->leaveOut(index); }

    Status GetPageCount(int* count) override
    {
        if (Status status = m_state->checkOpen(); failed(status))
            return status;
        if (!count)
            return fail(InvalidArgument, "No place for the count.");
        *count = m_state->pageCount();
        return Ok;
    }

    Status GetPage(int index, Page** page) override
    {
        if (Status status = m_state->checkOpen(); failed(status))
            return status;
        if (!page)
            return fail(InvalidArgument, "No place for the page.");
        if (index < 0 || index >= m_state->pageCount())
            return fail(InvalidArgument, "There is no page " + std::to_string(index + 1) + ".");
        *page = new PageImpl(m_state, index);
        return Ok;
    }

    Status Process(DocumentProcessingParams* params) override
    {
        if (Status status = m_state->checkOpen(); failed(status))
            return status;
        if (!params)
            return fail(InvalidArgument, "No document processing parameters.");
        const int pages = m_state->pageCount();
        if (pages == 0)
            return fail(WrongState, "The document has no pages.");
        return m_state->recogniseUpTo(pages - 1, params->PageProcessing());
    }

    Status Export(const char* path, int format, ExportParams* params) override
    {
        if (Status status = enterStep(hooks::Step::Export); failed(status))
            return status;
        if (!path || !*path)
            return fail(InvalidArgument, "No output file was given.");
        return m_state->exportTo(path, format, params);
    }

    Status Close() override
    {
        m_state->close();
        return Ok;
    }

private:
    static PageData pageOf(const char* path, ImagePreparationSettings* settings)
    {
        PageData page;
        page.path = path;
        if (settings)
            page.resolution = static_cast<ImagePreparationSettingsImpl*>(settings)->resolution;
        return page;
    }

    std::shared_ptr<DocumentState> m_state = std::make_shared<DocumentState>();
};

} // namespace

Document* newDocument()
{
    return new DocumentImpl;
}

} // namespace ocrengine::detail

// Documents and pages: loading the pictures, recognising them in page order,
// and the export from the kept results.
#include "ocrengine/internal.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>
#include <tesseract/resultiterator.h>

#include <omp.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace ocrengine::detail {

namespace {

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

struct PageData {
    std::string path;
    int frame = 0;           // frame of a multi-frame file
    bool multiFrame = false;
    int resolution = 300;    // assumed when the file gives none
    bool recognised = false;
    PageLines lines;
};

// Number of frames in the picture file; 0 when it cannot be read.
int frameCount(const std::string& path)
{
    l_int32 format = IFF_UNKNOWN;
    if (findFileFormat(path.c_str(), &format) != 0 || format == IFF_UNKNOWN)
        return 0;
    if (L_FORMAT_IS_TIFF(format)) {
        FILE* stream = fopenReadStream(path.c_str());
        if (!stream)
            return 0;
        l_int32 count = 0;
        const bool ok = tiffGetCount(stream, &count) == 0;
        fclose(stream);
        return ok ? count : 0;
    }
    l_int32 width = 0, height = 0, bits = 0, samples = 0;
    return pixReadHeader(path.c_str(), nullptr, &width, &height, &bits, &samples, nullptr) == 0 ? 1 : 0;
}

PixPtr loadFrame(const PageData& page)
{
    PixPtr pix(page.multiFrame ? pixReadTiff(page.path.c_str(), page.frame) : pixRead(page.path.c_str()));
    if (pix && (pixGetXRes(pix.get()) <= 0 || pixGetYRes(pix.get()) <= 0))
        pixSetResolution(pix.get(), page.resolution, page.resolution);
    return pix;
}

PageLines recognisedLines(tesseract::TessBaseAPI* api)
{
    PageLines lines;
    std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
    if (!it)
        return lines;   // an empty page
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

// The searchable PDF is written by Tesseract's renderer while the pages are
// recognised (it needs each page's recognition at hand), into a private
// folder; an export to PDF closes it and copies it out.
class PdfStream
{
public:
    ~PdfStream() { discard(); }

    void addPage(tesseract::TessBaseAPI* api, int index, const std::string& title)
    {
        if (!m_error.empty())
            return;
        if (m_finished) {
            m_error = "Pages were added after the PDF was finished.";
            return;
        }
        if (!m_renderer && !begin(title))
            return;
        if (index != m_pages || !m_renderer->AddImage(api)) {
            m_error = "The PDF page " + std::to_string(index + 1) + " could not be written.";
            return;
        }
        ++m_pages;
    }

    // The finished file, or empty with the reason in *error.
    std::string finish(int pageCount, std::string* error)
    {
        if (m_error.empty() && m_pages != pageCount)
            m_error = "The PDF does not hold every page.";
        if (m_error.empty() && !m_finished) {
            const bool ended = m_renderer->EndDocument() && m_renderer->happy();
            m_renderer.reset();   // closes the file
            m_finished = true;
            if (!ended)
                m_error = "The PDF could not be finished.";
        }
        if (!m_error.empty()) {
            *error = m_error;
            return {};
        }
        return m_folder + "/document.pdf";
    }

    void discard()
    {
        m_renderer.reset();
        if (!m_folder.empty()) {
            ::unlink((m_folder + "/document.pdf").c_str());
            ::rmdir(m_folder.c_str());
            m_folder.clear();
        }
    }

private:
    bool begin(const std::string& title)
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/ocrengine-XXXXXX";
        if (!::mkdtemp(folder.data())) {
            m_error = "No temporary folder for the PDF.";
            return false;
        }
        m_folder = folder;
        m_renderer = std::make_unique<tesseract::TessPDFRenderer>((m_folder + "/document").c_str(),
                                                                  dataFolder().c_str(), false);
        if (!m_renderer->happy() || !m_renderer->BeginDocument(title.c_str())) {
            m_error = "The PDF could not be started.";
            return false;
        }
        return true;
    }

    std::string m_folder;
    std::unique_ptr<tesseract::TessPDFRenderer> m_renderer;
    int m_pages = 0;
    bool m_finished = false;
    std::string m_error;
};

std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct DocumentState {
    std::vector<PageData> pages;
    PdfStream pdf;
    bool closed = false;

    Status checkOpen() const
    {
        return closed ? fail(WrongState, "The document is closed.") : Ok;
    }

    Status recognise(int index, const PageProcessingParamsImpl& params)
    {
        PageData& page = pages[index];
        if (Status status = enterStep(hooks::Step::Page); failed(status))
            return status;
        std::string error;
        tesseract::TessBaseAPI* api = recognizer(params.recognizer.codes, &error);
        if (!api)
            return fail(Failed, error);
        PixPtr pix = loadFrame(page);
        if (!pix)
            return fail(IoError, "The picture " + page.path + " could not be read.");
        api->SetPageSegMode(params.segmentation == SegmentationSingleBlock ? tesseract::PSM_SINGLE_BLOCK
                                                                            : tesseract::PSM_AUTO);
        api->SetInputName(page.path.c_str());
        api->SetImage(pix.get());
        // The recogniser runs its inner loops on OpenMP threads that spin
        // while they wait: on a machine already busy that made a page take a
        // hundred times longer. Let the runtime fit the threads to the free
        // cores (this thread's setting only).
        omp_set_dynamic(1);
        if (api->Recognize(nullptr) != 0) {
            api->Clear();
            return fail(Failed, "Page " + std::to_string(index + 1) + " could not be recognised.");
        }
        page.lines = recognisedLines(api);
        pdf.addPage(api, index, baseName(pages.front().path));
        api->Clear();
        page.recognised = true;
        notePageRecognised();
        return Ok;
    }

    // Pages are recognised in order, so the PDF gets them in order.
    Status recogniseUpTo(int last, PageProcessingParams* params)
    {
        if (Status status = checkOpen(); failed(status))
            return status;
        if (!params)
            return fail(InvalidArgument, "No page processing parameters.");
        const auto& impl = *static_cast<PageProcessingParamsImpl*>(params);
        if (impl.recognizer.codes.empty())
            return fail(InvalidArgument, "No recognition language was set.");
        for (int i = 0; i <= last; ++i) {
            if (pages[i].recognised)
                continue;
            if (Status status = recognise(i, impl); failed(status))
                return status;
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
        if (pages.empty())
            return fail(WrongState, "The document has no pages.");
        std::vector<PageLines> text;
        for (size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i].recognised)
                return fail(WrongState, "Page " + std::to_string(i + 1) + " is not recognised yet.");
            text.push_back(pages[i].lines);
        }
        const ExportParamsImpl defaults(format);
        const auto& options = params ? *static_cast<const ExportParamsImpl*>(params) : defaults;
        switch (format) {
        case ExportPdf: {
            std::string error;
            const std::string file = pdf.finish(int(pages.size()), &error);
            return file.empty() ? fail(Failed, error) : copyFile(file, path);
        }
        case ExportText:
            return writeText(path, text, options.pageBreaks, options.byteOrderMark);
        case ExportDocx:
            return writeDocx(path, text, options.pageBreaks);
        default:
            return writeXlsx(path, text);
        }
    }

    void close()
    {
        pages.clear();
        pdf.discard();
        closed = true;
    }
};

class PageImpl final : public Counted<Page>
{
public:
    PageImpl(std::shared_ptr<DocumentState> document, int index)
        : m_document(std::move(document))
        , m_index(index)
    {
    }

    Status Prepare(ImagePreparationSettings* settings) override
    {
        if (Status status = m_document->checkOpen(); failed(status))
            return status;
        if (settings)
            m_document->pages[m_index].resolution = static_cast<ImagePreparationSettingsImpl*>(settings)->resolution;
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
    Status AddImageFile(const char* path, ImagePreparationSettings* settings) override
    {
        if (Status status = m_state->checkOpen(); failed(status))
            return status;
        if (!path || !*path)
            return fail(InvalidArgument, "No picture was given.");
        const int frames = frameCount(path);
        if (frames <= 0)
            return fail(IoError, std::string("The picture ") + path + " could not be read.");
        PageData page;
        page.path = path;
        page.multiFrame = frames > 1;
        if (settings)
            page.resolution = static_cast<ImagePreparationSettingsImpl*>(settings)->resolution;
        for (int frame = 0; frame < frames; ++frame) {
            page.frame = frame;
            m_state->pages.push_back(page);
        }
        return Ok;
    }

    Status GetPageCount(int* count) override
    {
        if (Status status = m_state->checkOpen(); failed(status))
            return status;
        if (!count)
            return fail(InvalidArgument, "No place for the count.");
        *count = int(m_state->pages.size());
        return Ok;
    }

    Status GetPage(int index, Page** page) override
    {
        if (Status status = m_state->checkOpen(); failed(status))
            return status;
        if (!page)
            return fail(InvalidArgument, "No place for the page.");
        if (index < 0 || index >= int(m_state->pages.size()))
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
        if (m_state->pages.empty())
            return fail(WrongState, "The document has no pages.");
        return m_state->recogniseUpTo(int(m_state->pages.size()) - 1, params->PageProcessing());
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
    std::shared_ptr<DocumentState> m_state = std::make_shared<DocumentState>();
};

} // namespace

Document* newDocument() { return new DocumentImpl; }

} // namespace ocrengine::detail

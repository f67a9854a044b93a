// The searchable PDF: each page's picture as the caller read it, on a page
// as large as the page's own resolution says across and down, under
// Tesseract's invisible text layer. Tesseract's renderer writes the text
// layer alone (a small PDF of the page); PoDoFo puts each page together.
// The renderer's own picture was Leptonica's JPEG of the pixels, and its
// page was sized by the one resolution the recogniser believed.
#include "ocrengine/internal.h"

#include <leptonica/allheaders.h>
#include <podofo/podofo.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ocrengine::detail {

namespace {

struct CompressedDeleter {
    void operator()(L_COMP_DATA* data) const { l_CIDataDestroy(&data); }
};

// The picture's samples as the page carries them: the caller's JPEG file
// as it stands where it is the page, else the pixels without loss (black
// and white in CCITT G4, as fax pages are; grey and colour in Flate).
bool encodePicture(PagePicture& picture, PdfPagePart* part)
{
    Pix* pix = picture.pix.get();
    part->pixelsWide = pixGetWidth(pix);
    part->pixelsHigh = pixGetHeight(pix);
    if (!picture.jpeg.empty()) {
        l_int32 width = 0, height = 0, samples = 0, ycck = 0, cmyk = 0;
        if (readHeaderMemJpeg(picture.jpeg.data(), picture.jpeg.size(), &width, &height, &samples, &ycck, &cmyk) == 0 &&
            width == part->pixelsWide && height == part->pixelsHigh && (samples == 1 || samples == 3) && !ycck &&
            !cmyk) {
            part->filter = "DCTDecode";
            part->bits = 8;
            part->colour = samples == 3;
            part->storedRgb = picture.jpegRgb;
            part->data = std::move(picture.jpeg);
            return true;
        }
    }
    const bool bilevel = pixGetDepth(pix) == 1;
    L_COMP_DATA* made = nullptr;
    if (pixGenerateCIData(pix, bilevel ? L_G4_ENCODE : L_FLATE_ENCODE, 0, 0, &made) != 0 || !made)
        return false;
    const std::unique_ptr<L_COMP_DATA, CompressedDeleter> compressed(made);
    if (compressed->ncolors > 0 || (compressed->spp != 1 && compressed->spp != 3) || compressed->predictor)
        return false;
    part->filter = bilevel ? "CCITTFaxDecode" : "FlateDecode";
    part->bits = compressed->bps;
    part->colour = compressed->spp == 3;
    part->blackIs1 = bilevel && compressed->minisblack;
    part->data.assign(compressed->datacomp, compressed->datacomp + compressed->nbytescomp);
    return true;
}

std::string pdfErrorText(const PoDoFo::PdfError& error)
{
    const char* text = PoDoFo::PdfError::ErrorMessage(error.GetError());
    return text ? text : "PoDoFo error " + std::to_string(int(error.GetError()));
}

// The document's file for PoDoFo, whose own file device looks at no
// write's result (a full disk left a cut file called finished). The first
// write, flush or close the system refuses keeps its reason, and nothing is
// written after it.
class CheckedDevice final : public PoDoFo::PdfOutputDevice
{
public:
    explicit CheckedDevice(const std::string& path) : m_file(std::fopen(path.c_str(), "wb"))
    {
        if (!m_file)
            m_error = errno;
    }
    ~CheckedDevice() override
    {
        if (m_file)
            std::fclose(m_file);
    }
    CheckedDevice(const CheckedDevice&) = delete;
    CheckedDevice& operator=(const CheckedDevice&) = delete;

    void Write(const char* data, size_t size) override
    {
        if (m_error == 0 && std::fwrite(data, 1, size, m_file) != size)
            failed();
        m_position += size;
        m_ulLength = std::max(m_ulLength, m_position);
    }
    void PrintV(const char* format, long bytes, va_list arguments) override
    {
        std::vector<char> text(size_t(bytes) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        Write(text.data(), size_t(bytes));
    }
    size_t Tell() const override { return m_position; }
    void Flush() override
    {
        if (m_error == 0 && std::fflush(m_file) != 0)
            failed();
    }
    // PoDoFo goes back now and then to write over what it wrote last.
    void Seek(size_t offset) override
    {
        if (m_error == 0 && fseeko(m_file, off_t(offset), SEEK_SET) != 0)
            failed();
        m_position = offset;
    }
    size_t Read(char*, size_t) override { PODOFO_RAISE_ERROR(PoDoFo::ePdfError_InvalidDeviceOperation); }

    // Flushed to the disk and closed, the file as long as what was written:
    // 0, else the system's reason.
    int close()
    {
        if (!m_file)
            return m_error;
        struct stat written {
        };
        const int fd = fileno(m_file);
        if (m_error == 0 && (std::fflush(m_file) != 0 || ::fsync(fd) != 0 || ::fstat(fd, &written) != 0))
            failed();
        else if (m_error == 0 && written.st_size != off_t(m_ulLength))
            m_error = EIO;
        if (std::fclose(m_file) != 0 && m_error == 0)
            failed();
        m_file = nullptr;
        return m_error;
    }
    int error() const { return m_error; }

private:
    void failed() { m_error = errno != 0 ? errno : EIO; }

    std::FILE* m_file;
    size_t m_position = 0;
    int m_error = 0;
};

// Why the disk took only part of Tesseract's text layer in folder, whose
// renderer looks at no write's result (the layer then reads as no PDF): a
// write of our own there now, as large as a page's layer may be. 0 where
// the system takes it.
int refusedWrite(const std::string& folder)
{
    const std::string path = folder + "/room";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return errno;
    const std::vector<char> bytes(64 * 1024);
    const bool taken = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int error = taken ? 0 : errno != 0 ? errno : EIO;
    std::fclose(file);
    ::unlink(path.c_str());
    return error;
}

} // namespace

PdfPagePart::~PdfPagePart()
{
    if (!textLayer.empty())
        ::unlink(textLayer.c_str());
}

std::unique_ptr<PdfPagePart> pdfPagePart(tesseract::TessBaseAPI* api, PagePicture& picture, const std::string& folder,
                                         int index)
{
    auto part = std::make_unique<PdfPagePart>();
    // Tesseract lays its text out in points of the one resolution it took
    // the page at (70 dpi where it did not believe the page's).
    const int recognisedAt = api->GetSourceYResolution();
    if (recognisedAt <= 0 || picture.xDotsPerInch <= 0 || picture.yDotsPerInch <= 0 ||
        !encodePicture(picture, part.get())) {
        part->failure = PdfFailure{"The picture of page " + std::to_string(index + 1) + " could not be compressed."};
        return part;
    }
    part->width = part->pixelsWide * 72.0 / picture.xDotsPerInch;
    part->height = part->pixelsHigh * 72.0 / picture.yDotsPerInch;
    part->textScaleX = double(recognisedAt) / picture.xDotsPerInch;
    part->textScaleY = double(recognisedAt) / picture.yDotsPerInch;
    const std::string base = folder + "/text-" + std::to_string(index);
    part->textLayer = base + ".pdf";
    bool written = false;
    {
        tesseract::TessPDFRenderer renderer(base.c_str(), dataFolder().c_str(), true);
        written = renderer.happy() && renderer.BeginDocument("") && renderer.AddImage(api) && renderer.EndDocument() &&
                  renderer.happy();
    }
    if (!written)
        part->failure = PdfFailure{"The text of page " + std::to_string(index + 1) + " could not be laid out."};
    return part;
}

struct PdfWriter::Document {
    explicit Document(const std::string& path) : file(path), device(path), pdf(&device) {}

    // A value of a document read, with every object it refers to copied
    // into this one, each once (copied holds their new references); a
    // stream goes as it is stored.
    PoDoFo::PdfVariant copied(const PoDoFo::PdfVariant& value, const PoDoFo::PdfVecObjects& from)
    {
        if (value.IsArray()) {
            PoDoFo::PdfArray array;
            for (const PoDoFo::PdfObject& item : value.GetArray())
                array.push_back(copied(item, from));
            return array;
        }
        if (value.IsDictionary()) {
            PoDoFo::PdfDictionary dictionary;
            for (const auto& key : value.GetDictionary().GetKeys())
                dictionary.AddKey(key.first, copied(*key.second, from));
            return dictionary;
        }
        if (!value.IsReference())
            return value;
        const auto done = copiedObjects.find(value.GetReference());
        if (done != copiedObjects.end())
            return done->second;
        PoDoFo::PdfObject* object = from.GetObject(value.GetReference());
        if (!object)
            return PoDoFo::PdfVariant();
        // The objects it refers to go first: the streamed document writes a
        // stream's dictionary as its data starts.
        PoDoFo::PdfVariant body = copied(*object, from);
        const bool stream = object->HasStream();
        if (stream && body.IsDictionary())
            body.GetDictionary().RemoveKey(PoDoFo::PdfName::KeyLength);
        PoDoFo::PdfObject* made = pdf.GetObjects()->CreateObject(body);
        const PoDoFo::PdfReference reference = made->Reference();
        if (stream) {
            char* raw = nullptr;
            PoDoFo::pdf_long size = 0;
            object->GetStream()->GetCopy(&raw, &size);
            PoDoFo::PdfMemoryInputStream input(raw, size);
            made->GetStream()->SetRawData(&input, size);
            PoDoFo::podofo_free(raw);
        }
        copiedObjects[value.GetReference()] = reference;
        return reference;
    }

    std::string file;
    CheckedDevice device;
    PoDoFo::PdfStreamedDocument pdf;
    // Tesseract's font of the text layer, the same on every page: copied
    // from the first page's layer.
    PoDoFo::PdfDictionary fonts;
    bool haveFonts = false;
    std::map<PoDoFo::PdfReference, PoDoFo::PdfReference> copiedObjects;
    // Put into the page tree all at once at the end (PoDoFo's tree walks
    // every page before to add one).
    std::vector<PoDoFo::PdfObject*> pages;
};

PdfWriter::PdfWriter() = default;
PdfWriter::~PdfWriter() = default;

bool PdfWriter::begin(const std::string& path, const std::string& title, PdfFailure* failure)
{
    PoDoFo::PdfError::EnableLogging(false);
    PoDoFo::PdfError::EnableDebug(false);
    try {
        m_document = std::make_unique<Document>(path);
        if (const int error = m_document->device.error()) {
            m_document.reset();
            *failure = PdfFailure{FailureFileNotCreated, path, error};
            return false;
        }
        m_document->pdf.GetInfo()->SetTitle(
            PoDoFo::PdfString(reinterpret_cast<const PoDoFo::pdf_utf8*>(title.c_str())));
    } catch (const PoDoFo::PdfError& e) {
        m_document.reset();
        *failure = PdfFailure{"The PDF could not be started: " + pdfErrorText(e)};
        return false;
    }
    return true;
}

bool PdfWriter::add(const PdfPagePart& part, PdfFailure* failure)
{
    Document& document = *m_document;
    try {
        PoDoFo::PdfMemDocument layer;
        try {
            layer.Load(part.textLayer.c_str());
        } catch (const PoDoFo::PdfError& e) {
            const std::string folder = part.textLayer.substr(0, part.textLayer.find_last_of('/'));
            const int refused = refusedWrite(folder);
            *failure =
                refused != 0 ? PdfFailure{FailureFileNotWritten, part.textLayer, refused} : PdfFailure{pdfErrorText(e)};
            return false;
        }
        if (layer.GetPageCount() != 1) {
            *failure = PdfFailure{"Tesseract's text layer is not one page."};
            return false;
        }
        PoDoFo::PdfPage* textPage = layer.GetPage(0);
        PoDoFo::PdfObject* textContents = textPage->GetContents();
        if (!textContents || !textContents->HasStream()) {
            *failure = PdfFailure{"Tesseract's text layer has no contents."};
            return false;
        }
        char* text = nullptr;
        PoDoFo::pdf_long textSize = 0;
        textContents->GetStream()->GetFilteredCopy(&text, &textSize);
        const std::string layerText(text, size_t(textSize));
        PoDoFo::podofo_free(text);
        if (!document.haveFonts) {
            PoDoFo::PdfObject* resources = textPage->GetResources();
            PoDoFo::PdfObject* fonts = resources ? resources->GetIndirectKey("Font") : nullptr;
            if (!fonts || !fonts->IsDictionary()) {
                *failure = PdfFailure{"Tesseract's text layer has no font."};
                return false;
            }
            document.fonts = document.copied(*fonts, layer.GetObjects()).GetDictionary();
            document.haveFonts = true;
        }

        // The streamed document lets an object with a stream go once the next
        // one starts: its reference is taken at once.
        PoDoFo::PdfObject* image = document.pdf.GetObjects()->CreateObject("XObject");
        const PoDoFo::PdfReference imageReference = image->Reference();
        PoDoFo::PdfDictionary& imageKeys = image->GetDictionary();
        imageKeys.AddKey(PoDoFo::PdfName::KeySubtype, PoDoFo::PdfName("Image"));
        imageKeys.AddKey("Width", PoDoFo::PdfVariant(PoDoFo::pdf_int64(part.pixelsWide)));
        imageKeys.AddKey("Height", PoDoFo::PdfVariant(PoDoFo::pdf_int64(part.pixelsHigh)));
        imageKeys.AddKey("BitsPerComponent", PoDoFo::PdfVariant(PoDoFo::pdf_int64(part.bits)));
        imageKeys.AddKey("ColorSpace", PoDoFo::PdfName(part.colour ? "DeviceRGB" : "DeviceGray"));
        imageKeys.AddKey(PoDoFo::PdfName::KeyFilter, PoDoFo::PdfName(part.filter));
        if (part.filter == "CCITTFaxDecode") {
            PoDoFo::PdfDictionary fax;
            fax.AddKey("K", PoDoFo::PdfVariant(PoDoFo::pdf_int64(-1)));
            fax.AddKey("Columns", PoDoFo::PdfVariant(PoDoFo::pdf_int64(part.pixelsWide)));
            fax.AddKey("Rows", PoDoFo::PdfVariant(PoDoFo::pdf_int64(part.pixelsHigh)));
            if (part.blackIs1)
                fax.AddKey("BlackIs1", PoDoFo::PdfVariant(true));
            imageKeys.AddKey("DecodeParms", fax);
        }
        // A reader takes three samples for YCbCr unless told otherwise.
        if (part.storedRgb) {
            PoDoFo::PdfDictionary decoding;
            decoding.AddKey("ColorTransform", PoDoFo::PdfVariant(PoDoFo::pdf_int64(0)));
            imageKeys.AddKey("DecodeParms", decoding);
        }
        PoDoFo::PdfMemoryInputStream picture(reinterpret_cast<const char*>(part.data.data()),
                                             PoDoFo::pdf_long(part.data.size()));
        image->GetStream()->SetRawData(&picture, PoDoFo::pdf_long(part.data.size()));

        // The picture fills the page; the text layer, laid out at the one
        // resolution the recogniser took, is scaled onto it each way.
        std::ostringstream contents;
        contents.imbue(std::locale::classic());
        contents << std::setprecision(12) << "q " << part.width << " 0 0 " << part.height << " 0 0 cm /Im1 Do Q\nq "
                 << part.textScaleX << " 0 0 " << part.textScaleY << " 0 0 cm\n"
                 << layerText << "\nQ\n";
        const std::string drawn = contents.str();
        PoDoFo::PdfObject* drawing = document.pdf.GetObjects()->CreateObject();
        const PoDoFo::PdfReference drawingReference = drawing->Reference();
        PoDoFo::TVecFilters flate{PoDoFo::ePdfFilter_FlateDecode};
        drawing->GetStream()->Set(drawn.data(), PoDoFo::pdf_long(drawn.size()), flate);

        PoDoFo::PdfObject* page = document.pdf.GetObjects()->CreateObject("Page");
        PoDoFo::PdfVariant box;
        PoDoFo::PdfRect(0, 0, part.width, part.height).ToVariant(box);
        page->GetDictionary().AddKey("MediaBox", box);
        PoDoFo::PdfDictionary pictures;
        pictures.AddKey("Im1", imageReference);
        PoDoFo::PdfArray procedures;
        for (const char* name : {"PDF", "Text", "ImageB", "ImageC"})
            procedures.push_back(PoDoFo::PdfName(name));
        PoDoFo::PdfDictionary resources;
        resources.AddKey("XObject", pictures);
        resources.AddKey("Font", document.fonts);
        resources.AddKey("ProcSet", procedures);
        page->GetDictionary().AddKey("Resources", resources);
        page->GetDictionary().AddKey(PoDoFo::PdfName::KeyContents, drawingReference);
        document.pages.push_back(page);
    } catch (const PoDoFo::PdfError& e) {
        *failure = PdfFailure{pdfErrorText(e)};
        return false;
    }
    if (const int error = document.device.error()) {
        *failure = PdfFailure{FailureFileNotWritten, document.file, error};
        return false;
    }
    return true;
}

bool PdfWriter::finish(PdfFailure* failure)
{
    Document& document = *m_document;
    try {
        document.pdf.GetPagesTree()->InsertPages(PoDoFo::ePdfPageInsertionPoint_InsertBeforeFirstPage, document.pages);
        document.pdf.Close();
    } catch (const PoDoFo::PdfError& e) {
        // A write refused is the reason, whatever PoDoFo made of it.
        if (document.device.error() == 0) {
            *failure = PdfFailure{"The PDF could not be finished: " + pdfErrorText(e)};
            return false;
        }
    }
    if (const int error = document.device.close()) {
        *failure = PdfFailure{FailureFileNotWritten, document.file, error};
        return false;
    }
    return true;
}

} // namespace ocrengine::detail

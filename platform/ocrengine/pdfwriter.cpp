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

#include <iomanip>
#include <locale>
#include <map>
#include <sstream>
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
        part->error = "The picture of page " + std::to_string(index + 1) + " could not be compressed.";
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
        part->error = "The text of page " + std::to_string(index + 1) + " could not be laid out.";
    return part;
}

struct PdfWriter::Document {
    explicit Document(const std::string& path) : pdf(path.c_str()) {}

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

bool PdfWriter::begin(const std::string& path, const std::string& title, std::string* error)
{
    PoDoFo::PdfError::EnableLogging(false);
    PoDoFo::PdfError::EnableDebug(false);
    try {
        m_document = std::make_unique<Document>(path);
        m_document->pdf.GetInfo()->SetTitle(
            PoDoFo::PdfString(reinterpret_cast<const PoDoFo::pdf_utf8*>(title.c_str())));
    } catch (const PoDoFo::PdfError& e) {
        m_document.reset();
        *error = "The PDF could not be started: " + pdfErrorText(e);
        return false;
    }
    return true;
}

bool PdfWriter::add(const PdfPagePart& part, std::string* error)
{
    Document& document = *m_document;
    try {
        PoDoFo::PdfMemDocument layer(part.textLayer.c_str());
        if (layer.GetPageCount() != 1) {
            *error = "Tesseract's text layer is not one page.";
            return false;
        }
        PoDoFo::PdfPage* textPage = layer.GetPage(0);
        PoDoFo::PdfObject* textContents = textPage->GetContents();
        if (!textContents || !textContents->HasStream()) {
            *error = "Tesseract's text layer has no contents.";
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
                *error = "Tesseract's text layer has no font.";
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
        *error = pdfErrorText(e);
        return false;
    }
    return true;
}

bool PdfWriter::finish(std::string* error)
{
    try {
        Document& document = *m_document;
        document.pdf.GetPagesTree()->InsertPages(PoDoFo::ePdfPageInsertionPoint_InsertBeforeFirstPage, document.pages);
        document.pdf.Close();
    } catch (const PoDoFo::PdfError& e) {
        *error = pdfErrorText(e);
        return false;
    }
    return true;
}

} // namespace ocrengine::detail

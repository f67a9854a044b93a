/*
 * Builds the XML files of an OFD package in memory with tinyxml2 and writes them through
 * CheckedFile, which yields the error number of a refused write. addPage writes a page's
 * Content.xml at once and records the page; writePublicRes and then writeDocumentXml list the
 * recorded pages at the end. These steps draw their ids from the one counter nextId, and
 * writeDocumentXml comes last because it states the highest id given out.
 */
#include "ofdoperation/ofddocument.h"

#include "ofdoperation/checkedfile.h"
#include "ofdoperation/clinuxcreator.h"
#include "ofdoperation/ofduuid.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <tinyxml2.h>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// The namespace of the OFD vocabulary, the same in every file.
const char *const kOfdNamespace = "http://www.ofdspec.org";

// The pattern takes one or two %d; snprintf ignores an argument left over, so callers with one
// number pass 0 for the other. The longest result here, the CTM with two 11-character numbers, has
// 31 characters and fits the buffer.
std::string format(const char *pattern, int a, int b)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

std::string number(int value)
{
    return std::to_string(value);
}

// A document with the XML declaration and a root element in the OFD
// namespace.
XMLElement *startDocument(XMLDocument &doc, const char *root)
{
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement *element = doc.NewElement(root);
    element->SetAttribute("xmlns:ofd", kOfdNamespace);
    doc.InsertEndChild(element);
    return element;
}

// The new element belongs to the parent's XMLDocument, so the returned pointer is valid as long as
// that document lives. Empty text adds no text node.
XMLElement *child(XMLElement *parent, const char *name, const std::string &text = std::string())
{
    XMLElement *element = parent->GetDocument()->NewElement(name);
    if (!text.empty())
        element->SetText(text.c_str());
    parent->InsertEndChild(element);
    return element;
}

// The document not compact, as tinyxml2 saves a file, each write checked:
// the system's error number, 0 where it is written.
int saveChecked(XMLDocument &doc, const std::string &path)
{
    // Without a FILE the printer collects the text in memory. CStrSize() counts the closing zero
    // byte, which must not reach the file, hence the - 1 below.
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    CheckedFile file(QFile::decodeName(path.c_str()));
    file.write(printer.CStr(), printer.CStrSize() - 1);
    return file.finish();
}

std::string today()
{
    const QDate date = QDate::currentDate();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

} // namespace

bool OfdDocument::save(XMLDocument &doc, const std::string &path)
{
    const int error = saveChecked(doc, path);
    // A later success leaves this number in place, so the reason can still be asked for at the
    // end.
    if (error != 0)
        lastWriteError = error;
    return error == 0;
}

int OfdDocument::pixelsToMillimetres(int pixels)
{
    // The fraction is cut off, not rounded: 794 pixels are 210.08 mm and give 210, 100 pixels are
    // 26.46 mm and give 26.
    return int(pixels / 96.0 * 25.4);
}

bool OfdDocument::addPage(const char *fileName, int widthPixels, int heightPixels)
{
    if (!fileName || workingFolder.empty())
        return false;
    OfdPage page;
    page.fileName = fileName;
    page.width = pixelsToMillimetres(widthPixels);
    page.height = pixelsToMillimetres(heightPixels);
    // The folder number is the index the page is about to get in pages, and writeDocumentXml
    // builds its links from that index. After a failed page the size is unchanged, so the next
    // page uses the same folder.
    const std::string pageFolder = workingFolder + "/Doc_0/Pages/Page_" + format("%d", int(pages.size()), 0);
    std::unique_ptr<CCreateDir> creator(new CLinuxCreator);
    // A page whose Content.xml is missing would point the reader nowhere:
    // it is not listed.
    if (!creator->createDir(pageFolder.c_str())) {
        lastWriteError = errno;
        return false;
    }
    if (!writeContent(pageFolder, page))
        return false;
    // The area starts at 210 by 297 and can only grow, width and height apart: pages of 300 by 200
    // and 100 by 400 give 300 by 400.
    pageAreaWidth = std::max(pageAreaWidth, page.width);
    pageAreaHeight = std::max(pageAreaHeight, page.height);
    pages.push_back(page);
    return true;
}

bool OfdDocument::writeContent(const std::string &pageFolder, OfdPage &page)
{
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    XMLElement *root = startDocument(doc, "ofd:Page");
    XMLElement *area = child(root, "ofd:Area");
    child(area, "ofd:PhysicalBox", format("0 0 %d %d", page.width, page.height));
    XMLElement *content = child(root, "ofd:Content");
    XMLElement *layer = child(content, "ofd:Layer");
    layer->SetAttribute("ID", number(nextId++).c_str());
    XMLElement *image = child(layer, "ofd:ImageObject");
    image->SetAttribute("ID", number(nextId++).c_str());
    // Kept in the page because writePublicRes must give the picture the same id. The first page
    // takes 1 for the layer, 2 for the image object and 3 for the picture, the second 4 to 6.
    page.resourceId = nextId++;
    image->SetAttribute("ResourceID", number(page.resourceId).c_str());
    image->SetAttribute("Boundary", format("0 0 %d %d", page.width, page.height).c_str());
    // The matrix stretches the picture's unit square over the whole page: a page of 210 by 297
    // gives "210 0 0 297 0 0".
    image->SetAttribute("CTM", format("%d 0 0 %d 0 0", page.width, page.height).c_str());
    return save(doc, pageFolder + "/Content.xml");
}

bool OfdDocument::writePublicRes()
{
    if (workingFolder.empty())
        return false;
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    XMLElement *root = startDocument(doc, "ofd:Res");
    // The media files below are named without a folder; this base leads to them in Doc_0/Res.
    root->SetAttribute("BaseLoc", "Res");
    XMLElement *fonts = child(root, "ofd:Fonts");
    for (const char *name : {"宋体", "黑体"}) {
        XMLElement *font = child(fonts, "ofd:Font");
        font->SetAttribute("ID", number(nextId++).c_str());
        font->SetAttribute("FontName", name);
        font->SetAttribute("FamilyName", name);
    }
    XMLElement *colorSpace = child(child(root, "ofd:ColorSpaces"), "ofd:ColorSpace");
    colorSpace->SetAttribute("ID", number(nextId++).c_str());
    colorSpace->SetAttribute("Type", "RGB");
    XMLElement *medias = child(root, "ofd:MultiMedias");
    for (const OfdPage &page : pages) {
        XMLElement *media = child(medias, "ofd:MultiMedia");
        media->SetAttribute("ID", number(page.resourceId).c_str());
        media->SetAttribute("Type", "Image");
        // The page pictures are JPEG files.
        media->SetAttribute("Format", "JPEG");
        child(media, "ofd:MediaFile", page.fileName);
    }
    return save(doc, workingFolder + "/Doc_0/PublicRes.xml");
}

bool OfdDocument::writeDocumentXml()
{
    if (workingFolder.empty())
        return false;
    std::vector<int> pageIds;
    // The page ids are taken before any XML is built, since MaxUnitID stands ahead of the page
    // list and must count them too.
    for (size_t i = 0; i < pages.size(); ++i)
        pageIds.push_back(nextId++);
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    XMLElement *root = startDocument(doc, "ofd:Document");
    XMLElement *common = child(root, "ofd:CommonData");
    // nextId is the next free id, so the highest one used is one less. With a single page, ids 1
    // to 3 go to its content, 4 and 5 to the fonts, 6 to the colour space and 7 to the page:
    // MaxUnitID is 7.
    child(common, "ofd:MaxUnitID", format("%d", nextId - 1, 0));
    child(child(common, "ofd:PageArea"), "ofd:PhysicalBox",
          format("0 0 %d %d", pageAreaWidth, pageAreaHeight));
    child(common, "ofd:PublicRes", "PublicRes.xml");
    XMLElement *list = child(root, "ofd:Pages");
    for (size_t i = 0; i < pages.size(); ++i) {
        XMLElement *page = child(list, "ofd:Page");
        page->SetAttribute("ID", number(pageIds[i]).c_str());
        page->SetAttribute("BaseLoc", ("Pages/Page_" + std::to_string(i) + "/Content.xml").c_str());
    }
    return save(doc, workingFolder + "/Doc_0/Document.xml");
}

bool writeOfdXml(const std::string &folder, int *writeError)
{
    OfdUuid id;
    id.generate();
    std::string docId = id.toString();
    // Without its four dashes the id is 32 hexadecimal digits.
    docId.erase(std::remove(docId.begin(), docId.end(), '-'), docId.end());

    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    XMLElement *root = startDocument(doc, "ofd:OFD");
    root->SetAttribute("DocType", "OFD");
    root->SetAttribute("Version", "1.1");
    XMLElement *body = child(root, "ofd:DocBody");
    XMLElement *info = child(body, "ofd:DocInfo");
    child(info, "ofd:DocID", docId);
    child(info, "ofd:Title", "New OFD Page");
    child(info, "ofd:Author", "Telvo");
    child(info, "ofd:CreationDate", today());
    child(info, "ofd:ModDate", today());
    child(info, "ofd:Creator", "Telvo OFDReader");
    child(body, "ofd:DocRoot", "Doc_0/Document.xml");
    *writeError = saveChecked(doc, folder + "/OFD.xml");
    return *writeError == 0;
}

// Output of the kept results: plain text, minimal WordprocessingML and
// SpreadsheetML packages; and copying the finished PDF out.
#include "ocrengine/internal.h"

#include <QBuffer>
#include <QString>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <tinyxml2.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace ocrengine::detail {

// error: the system's error number; a failure it gave none for is an I/O
// error.
Status writeFailed(const std::string& path, int error)
{
    ::unlink(path.c_str());
    // The number came in as an argument, so the unlink above, which may set errno itself, cannot
    // change the reason reported.
    const int reason = error != 0 ? error : EIO;
    return failAbout(IoError, FailureFileNotWritten, path, reason,
                     "The file " + path + " could not be written (" + std::strerror(reason) + ").");
}

// Unlike writeFailed this removes nothing: the open was refused, so whatever stands at the path
// was there before and stays.
Status createFailed(const std::string& path, int error)
{
    const int reason = error != 0 ? error : EIO;
    return failAbout(IoError, FailureFileNotCreated, path, reason,
                     "The file " + path + " could not be created (" + std::strerror(reason) + ").");
}

// Turns the failure kept by the PDF steps into a Status. The not-written kind goes through
// writeFailed and so also deletes the file it names; kinds other than the two file ones carry only
// their description.
Status PdfFailure::reported() const
{
    switch (kind) {
    case FailureFileNotCreated:
        return createFailed(file, systemError);
    case FailureFileNotWritten:
        return writeFailed(file, systemError);
    default:
        return fail(Failed, description);
    }
}

namespace {

// Replaces whatever the path held. A file that could not be written whole is removed again by
// writeFailed, so a cut one is not left under the final name.
Status writeFile(const std::string& path, const std::string& data)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return createFailed(path, errno);
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // Kept before fclose, which may overwrite errno.
    const int error = errno;
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too: buffered bytes may reach the disk only here, so a full disk can show up after fwrite
    // took everything.
    if (std::fclose(file) != 0 || !written)
        return writeFailed(path, written ? errno : error);
    return Ok;
}

std::string printed(const tinyxml2::XMLDocument& document)
{
    // Compact mode puts no line breaks or indentation between elements. The text belongs to the
    // printer, and returning a std::string copies it before the printer goes.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    return printer.CStr();
}

// A document with the XML declaration and one root element.
tinyxml2::XMLElement* startXml(tinyxml2::XMLDocument* document, const char* root, const char* xmlns)
{
    document->InsertEndChild(document->NewDeclaration());
    tinyxml2::XMLElement* element = document->NewElement(root);
    // Null for a root whose names carry a prefix: documentPart declares xmlns:w itself. The
    // element returned belongs to the document and lives no longer than it.
    if (xmlns)
        element->SetAttribute("xmlns", xmlns);
    document->InsertEndChild(element);
    return element;
}

// Namespace and relationship strings are identifiers that readers compare letter by letter;
// nothing is fetched from them, and a changed letter makes the package unreadable.
const char* const kRelationshipsXmlns = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

// One entry of the zip: its path without a leading slash, and its finished bytes.
struct PackagePart {
    std::string name;
    std::string data;
};

// [Content_Types].xml: the type of every part but the relationships.
std::string contentTypesPart(const std::vector<std::pair<std::string, std::string>>& overrides)
{
    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* types =
        startXml(&xml, "Types", "http://schemas.openxmlformats.org/package/2006/content-types");
    const char* defaults[][2] = {
        {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
        {"xml", "application/xml"},
    };
    for (const auto& entry : defaults) {
        tinyxml2::XMLElement* element = types->InsertNewChildElement("Default");
        element->SetAttribute("Extension", entry[0]);
        element->SetAttribute("ContentType", entry[1]);
    }
    for (const auto& part : overrides) {
        tinyxml2::XMLElement* element = types->InsertNewChildElement("Override");
        // Content types name parts from the package's root, zip entries do not:
        // "word/document.xml" becomes "/word/document.xml" here.
        element->SetAttribute("PartName", ("/" + part.first).c_str());
        element->SetAttribute("ContentType", part.second.c_str());
    }
    return printed(xml);
}

// A relationships part: (id, type, target) each.
std::string relationshipsPart(const std::vector<std::array<std::string, 3>>& relationships)
{
    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* root = startXml(&xml, "Relationships", kRelationshipsXmlns);
    for (const auto& relationship : relationships) {
        tinyxml2::XMLElement* element = root->InsertNewChildElement("Relationship");
        element->SetAttribute("Id", relationship[0].c_str());
        element->SetAttribute("Type", relationship[1].c_str());
        element->SetAttribute("Target", relationship[2].c_str());
    }
    return printed(xml);
}

// Shared by the Word and Excel parts. Without xml:space a reader may drop spaces at the ends of a
// line; xmlText takes out characters XML cannot hold, and tinyxml2 escapes markup such as & and <
// when printing.
tinyxml2::XMLElement* addText(tinyxml2::XMLElement* parent, const char* name, const std::string& text)
{
    tinyxml2::XMLElement* element = parent->InsertNewChildElement(name);
    element->SetAttribute("xml:space", "preserve");
    element->SetText(xmlText(text).c_str());
    return element;
}

std::string documentPart(const std::vector<PageLines>& pages, bool pageBreaks)
{
    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* root = startXml(&xml, "w:document", nullptr);
    root->SetAttribute("xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    tinyxml2::XMLElement* body = root->InsertNewChildElement("w:body");
    for (size_t i = 0; i < pages.size(); ++i) {
        // The break sits in a paragraph of its own before every page but the first, so three pages
        // get two breaks, and a page without lines still gets its break.
        if (i > 0 && pageBreaks) {
            tinyxml2::XMLElement* brk =
                body->InsertNewChildElement("w:p")->InsertNewChildElement("w:r")->InsertNewChildElement("w:br");
            brk->SetAttribute("w:type", "page");
        }
        for (const std::string& line : pages[i])
            addText(body->InsertNewChildElement("w:p")->InsertNewChildElement("w:r"), "w:t", line);
    }
    // A body needs at least one paragraph.
    if (!body->FirstChildElement("w:p"))
        body->InsertNewChildElement("w:p");
    return printed(xml);
}

const char* const kSpreadsheetXmlns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

std::string workbookPart(size_t sheets)
{
    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* root = startXml(&xml, "workbook", kSpreadsheetXmlns);
    root->SetAttribute("xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    tinyxml2::XMLElement* list = root->InsertNewChildElement("sheets");
    for (size_t i = 1; i <= sheets; ++i) {
        tinyxml2::XMLElement* sheet = list->InsertNewChildElement("sheet");
        sheet->SetAttribute("name", ("Page " + std::to_string(i)).c_str());
        sheet->SetAttribute("sheetId", int(i));
        // Must match the ids writeXlsx gives the worksheet relationships: sheet 2 is found through
        // rId2, which leads to worksheets/sheet2.xml.
        sheet->SetAttribute("r:id", ("rId" + std::to_string(i)).c_str());
    }
    return printed(xml);
}

// One row per line in the first column, as inline strings.
std::string worksheetPart(const PageLines& lines)
{
    tinyxml2::XMLDocument xml;
    tinyxml2::XMLElement* data = startXml(&xml, "worksheet", kSpreadsheetXmlns)->InsertNewChildElement("sheetData");
    // Spreadsheet rows count from 1 and lines from 0: the third line, lines[2], goes into row 3,
    // cell A3.
    for (size_t row = 1; row <= lines.size(); ++row) {
        tinyxml2::XMLElement* element = data->InsertNewChildElement("row");
        element->SetAttribute("r", int(row));
        tinyxml2::XMLElement* cell = element->InsertNewChildElement("c");
        cell->SetAttribute("r", ("A" + std::to_string(row)).c_str());
        // An inline string needs no shared strings part, and a line such as "=1+2" stays text
        // instead of becoming a formula.
        cell->SetAttribute("t", "inlineStr");
        addText(cell->InsertNewChildElement("is"), "t", lines[row - 1]);
    }
    return printed(xml);
}

// Zips the parts in memory (the documents are small) and writes the file in
// one go.
Status writePackage(const std::string& path, const std::vector<PackagePart>& parts)
{
    // Declared before the zip so that it outlives it. The target path is not touched until the
    // whole package is built, so a failure in zipping leaves a file already there as it was.
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return fail(Failed, "The package could not be started.");
    bool ok = true;
    for (const PackagePart& part : parts) {
        QuaZipFile entry(&zip);
        // Once one step fails, ok keeps the later opens and writes from running.
        ok = ok && entry.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromStdString(part.name)));
        ok = ok && entry.write(part.data.data(), qint64(part.data.size())) == qint64(part.data.size());
        entry.close();
        // Asked after close, since closing is what finishes the entry's compressed data and may
        // itself fail.
        ok = ok && entry.getZipError() == 0;
    }
    // Closing writes the zip's central directory; the buffer is no readable package before this.
    zip.close();
    if (!ok || zip.getZipError() != 0)
        return fail(Failed, "The package could not be built.");
    return writeFile(path, buffer.data().toStdString());
}

} // namespace

Status writeText(const std::string& path, const std::vector<PageLines>& pages, bool pageBreaks, bool byteOrderMark)
{
    std::string data = byteOrderMark ? "\xEF\xBB\xBF" : "";
    for (size_t i = 0; i < pages.size(); ++i) {
        // The form feed stands between pages only: pages "a" and "b" give "a\n\fb\n", and an empty
        // page between them gives two feeds in a row.
        if (i > 0 && pageBreaks)
            data += '\f';
        for (const std::string& line : pages[i])
            data += line + '\n';
    }
    return writeFile(path, data);
}

Status writeDocx(const std::string& path, const std::vector<PageLines>& pages, bool pageBreaks)
{
    const char* const documentType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    return writePackage(path, {
                                  {"[Content_Types].xml", contentTypesPart({{"word/document.xml", documentType}})},
                                  {"_rels/.rels", relationshipsPart({{"rId1", kOfficeDocument, "word/document.xml"}})},
                                  {"word/document.xml", documentPart(pages, pageBreaks)},
                              });
}

Status writeXlsx(const std::string& path, const std::vector<PageLines>& pages)
{
    const char* const worksheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
    std::vector<std::pair<std::string, std::string>> types{
        {"xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"}};
    std::vector<std::array<std::string, 3>> sheets;
    std::vector<PackagePart> parts;
    for (size_t i = 1; i <= pages.size(); ++i) {
        const std::string name = "worksheets/sheet" + std::to_string(i) + ".xml";
        types.push_back({"xl/" + name, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"});
        // This target is relative to the workbook's folder, xl, while the zip entry and the
        // content type need the full path, hence "xl/" on those two alone.
        sheets.push_back({"rId" + std::to_string(i), worksheetType, name});
        parts.push_back({"xl/" + name, worksheetPart(pages[i - 1])});
    }
    // Built after the loop, when types and sheets are complete, and put in front so that the
    // content types are the package's first entry.
    parts.insert(parts.begin(), {
                                    {"[Content_Types].xml", contentTypesPart(types)},
                                    {"_rels/.rels", relationshipsPart({{"rId1", kOfficeDocument, "xl/workbook.xml"}})},
                                    {"xl/workbook.xml", workbookPart(pages.size())},
                                    {"xl/_rels/workbook.xml.rels", relationshipsPart(sheets)},
                                });
    return writePackage(path, parts);
}

Status copyFile(const std::string& from, const std::string& to)
{
    // The source is opened first: if it cannot be read, the target is not yet emptied.
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return fail(IoError, "The file " + from + " could not be read.");
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        // Kept before fclose, which may change errno.
        const int error = errno;
        std::fclose(in);
        return createFailed(to, error);
    }
    char chunk[1 << 16];
    bool ok = true;
    // Why the system took no more (a full disk): the reason to give.
    int error = 0;
    size_t n;
    // Copies up to 65536 bytes a turn: 150000 bytes go as 65536, 65536 and 18928. A count of 0
    // means the end or a read error, which ferror tells apart below.
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        errno = 0;
        ok = std::fwrite(chunk, 1, n, out) == n;
        if (!ok)
            error = errno != 0 ? errno : EIO;
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    // Closed whatever came before, but its error is taken only if nothing failed earlier, so the
    // first reason stands.
    if (std::fclose(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // A failed copy is deleted from the target; where no number was recorded, as after a read
    // error, writeFailed gives EIO.
    return ok ? Ok : writeFailed(to, error);
}

std::string xmlText(const std::string& utf8)
{
    // Malformed bytes become U+FFFD here, so the result is valid UTF-8 whatever came in.
    const QString text = QString::fromUtf8(utf8.data(), int(utf8.size()));
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Tested per UTF-16 unit. Both halves of a surrogate pair pass, so characters beyond
        // U+FFFF survive; a form feed, 0x0C, is dropped, and "a\fb" becomes "ab".
        const bool allowed = u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF);
        if (allowed)
            kept += c;
    }
    return kept.toUtf8().toStdString();
}

// The round trip through QString replaces malformed sequences with U+FFFD. Unlike xmlText it keeps
// control characters, and it reads up to the terminating zero.
std::string validUtf8(const char* text)
{
    return QString::fromUtf8(text).toUtf8().toStdString();
}

} // namespace ocrengine::detail

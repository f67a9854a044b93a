#ifndef OFDDOCUMENT_H
#define OFDDOCUMENT_H

#include "ofdoperation/ofdpage.h"

#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

// The document record of an OFD package being built: its pages, the page
// area and the id counter from which every id of every XML file is taken.
class OfdDocument
{
public:
    // Records a page and writes its Content.xml; false, and nothing
    // recorded, without a working folder or when the file cannot be written.
    bool addPage(const char *fileName, int widthPixels, int heightPixels);
    bool writePublicRes();
    bool writeDocumentXml();

    void setWorkingFolder(const std::string &folder) { workingFolder = folder; }
    const std::string &folder() const { return workingFolder; }
    const std::vector<OfdPage> &pageList() const { return pages; }

    // 96 pixels make one inch, whatever the picture's own resolution.
    static int pixelsToMillimetres(int pixels);

    // The system's error number for the last XML file or page folder that
    // could not be written; 0 for none.
    int writeError() const { return lastWriteError; }

private:
    bool writeContent(const std::string &pageFolder, OfdPage &page);
    bool save(tinyxml2::XMLDocument &doc, const std::string &path);

    int nextId = 1;
    int pageAreaWidth = 210;
    int pageAreaHeight = 297;
    std::vector<OfdPage> pages;
    std::string workingFolder;
    int lastWriteError = 0;
};

// OFD.xml in the working folder, with a new document id; the system's
// error number in writeError where it cannot be written.
bool writeOfdXml(const std::string &folder, int *writeError);

#endif // OFDDOCUMENT_H

#ifndef COFDCREATOR_H
#define COFDCREATOR_H

#include "ofdoperation/ofddocument.h"

#include <string>

// Builds one OFD package in a working folder: its folders, OFD.xml, the
// page files and, at the end, the document's own XML files.
class COfdCreator
{
public:
    COfdCreator();
    ~COfdCreator();
    COfdCreator(const COfdCreator &) = delete;
    COfdCreator &operator=(const COfdCreator &) = delete;

    // Creates the folder with Doc_0/Res and Doc_0/Pages and writes OFD.xml;
    // resourceFolder receives Doc_0/Res once it exists. Stops at the first
    // failing step.
    bool init(const char *folder, std::string *resourceFolder);
    bool addPage(const char *fileName, int widthPixels, int heightPixels);
    // PublicRes.xml, then Document.xml; true when both were written.
    bool writeDocument();

    const OfdDocument &document() const { return *m_document; }
    // The system's error number for the last file that could not be
    // written; 0 for none.
    int writeError() const { return m_writeError != 0 ? m_writeError : m_document->writeError(); }

private:
    OfdDocument *m_document;
    int m_writeError = 0; // of the folders and OFD.xml
};

#endif // COFDCREATOR_H

/*
 * Lays out the package folders and OFD.xml, then passes pages and the closing XML files to the
 * OfdDocument it owns. init comes first: the document gets its working folder after the last step
 * of init has succeeded, and without one addPage and writeDocument return false.
 */
#include "ofdoperation/cofdcreator.h"

#include "ofdoperation/clinuxcreator.h"

#include <cerrno>
#include <memory>

COfdCreator::COfdCreator() : m_document(new OfdDocument) {}

COfdCreator::~COfdCreator()
{
    delete m_document;
}

bool COfdCreator::init(const char *folder, std::string *resourceFolder)
{
    if (!folder)
        return false;
    std::unique_ptr<CCreateDir> creator(new CLinuxCreator);
    // A folder not made keeps the system's reason.
    const auto made = [&](const std::string &path) {
        const bool ok = creator->createDir(path.c_str());
        if (!ok)
            m_writeError = errno;
        return ok;
    };
    const std::string base(folder);
    if (!made(base))
        return false;
    const std::string resources = base + "/Doc_0/Res";
    if (!made(resources))
        return false;
    if (resourceFolder)
        *resourceFolder = resources;
    if (!made(base + "/Doc_0/Pages"))
        return false;
    if (!writeOfdXml(base, &m_writeError))
        return false;
    m_document->setWorkingFolder(base);
    return true;
}

bool COfdCreator::addPage(const char *fileName, int widthPixels, int heightPixels)
{
    return m_document->addPage(fileName, widthPixels, heightPixels);
}

bool COfdCreator::writeDocument()
{
    if (m_document->folder().empty())
        return false;
    // Both files are needed for a package a reader opens.
    const bool publicRes = m_document->writePublicRes();
    // PublicRes.xml goes first because its fonts and colour space take ids that MaxUnitID in
    // Document.xml has to cover. Document.xml is tried even when PublicRes.xml failed.
    return m_document->writeDocumentXml() && publicRes;
}

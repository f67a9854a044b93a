#include "ofdoperation/iofdoperation.h"

#include "ireplacingfile.h"
#include "ofdoperation/checkedfile.h"
#include "ofdoperation/cofdcreator.h"
#include "systemerrortext.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <JlCompress.h>

namespace {

QString timeStamp()
{
    return QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz");
}

// Zips folder into file through a file that sees every write refused, to
// the last; false, with the system's error number in *error where a write
// was refused (0 for any other failure).
bool zipped(const QString &folder, const QString &file, int *error)
{
    CheckedFile package(file);
    QuaZip zip(&package);
    const bool ok =
        zip.open(QuaZip::mdCreate) && JlCompress::compressSubDir(&zip, folder, folder, true, QDir::Filters());
    zip.close();
    *error = package.finish();
    return ok && zip.getZipError() == 0 && *error == 0;
}

} // namespace

IOfdOperation *IOfdOperation::instance()
{
    static IOfdOperation writer;
    return &writer;
}

IOfdOperation::~IOfdOperation()
{
    closeDocument();
}

QString IOfdOperation::baseFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/ofd";
}

QString IOfdOperation::packagePath(const QString &outputPath)
{
    return outputPath.endsWith(".ofd") ? outputPath : outputPath + ".ofd";
}

void IOfdOperation::closeDocument()
{
    delete m_creator;
    m_creator = nullptr;
    m_resourceFolder.clear();
    if (m_workingFolder.isEmpty())
        return;
    // Only a working folder of this writer goes: "ofd_..." directly inside
    // the base folder, never through a link.
    const QFileInfo folder(m_workingFolder);
    const QString base = QFileInfo(baseFolder()).canonicalFilePath();
    if (folder.isDir() && !folder.isSymLink() && folder.fileName().startsWith("ofd_") && !base.isEmpty() &&
        QFileInfo(folder.absolutePath()).canonicalFilePath() == base) {
        if (!QDir(m_workingFolder).removeRecursively())
            qDebug() << "OFD working folder not removed:" << m_workingFolder;
    }
    m_workingFolder.clear();
}

bool IOfdOperation::begin(const QString &outputPath)
{
    closeDocument();
    m_creator = new COfdCreator;
    m_outputPath = outputPath;
    m_broken = false;
    m_error.clear();
    // The base folder is made with the working folder: where either cannot
    // be, the working folder is named with the system's reason.
    const QString base = baseFolder();
    m_workingFolder = base + "/ofd_" + timeStamp();
    // Two documents begun in one millisecond get folders of their own.
    for (int n = 1; QFileInfo::exists(m_workingFolder); ++n)
        m_workingFolder = base + "/ofd_" + timeStamp() + QString("-%1").arg(n);
    m_resourceFolder.clear();
    if (!m_creator->init(QFile::encodeName(m_workingFolder).constData(), &m_resourceFolder)) {
        qDebug() << "OFD document not begun:" << m_workingFolder;
        workingFileFailed(m_creator->writeError());
        return false;
    }
    return true;
}

void IOfdOperation::workingFileFailed(int error)
{
    m_broken = true;
    // Named: it is not the folder the user chose.
    if (error != 0 && m_error.isEmpty())
        m_error = QDir::toNativeSeparators(m_workingFolder) + ": " + systemErrorText(error);
}

QString IOfdOperation::pageFileName() const
{
    // Named by the time of saving; pages saved within one millisecond are
    // told apart by a counter.
    const QString folder = QFile::decodeName(m_resourceFolder.c_str());
    const QString stamp = timeStamp();
    QString name = stamp + ".jpg";
    for (int n = 1; QFileInfo::exists(folder + "/" + name); ++n)
        name = stamp + QString("-%1.jpg").arg(n);
    return name;
}

bool IOfdOperation::addPage(const QImage &page)
{
    if (!m_creator || m_resourceFolder.empty())
        return false;
    const QString name = pageFileName();
    const QString path = QFile::decodeName(m_resourceFolder.c_str()) + "/" + name;
    CheckedFile file(path);
    const bool saved = !page.isNull() && page.save(&file, "JPG");
    if (const int error = file.finish()) {
        qDebug() << "OFD page not written:" << path;
        QFile::remove(path);
        workingFileFailed(error);
        return false;
    }
    if (!saved) {
        qDebug() << "OFD page not saved:" << path;
        QFile::remove(path);
        return false;
    }
    if (!m_creator->addPage(QFile::encodeName(name).constData(), page.width(), page.height())) {
        qDebug() << "OFD page not added:" << path;
        QFile::remove(path);
        workingFileFailed(m_creator->writeError());
        return false;
    }
    return true;
}

bool IOfdOperation::finish()
{
    if (!m_creator)
        return false;
    const QString output = packagePath(m_outputPath);
    bool written = !m_broken && m_creator->writeDocument();
    if (!m_broken && !written)
        workingFileFailed(m_creator->writeError());
    if (written) {
        IReplacingFile package(output);
        int error = 0;
        written = package.isOpen() && zipped(m_workingFolder, package.path(), &error) && package.commit();
        if (!written)
            m_error = error != 0 ? systemErrorText(error) : package.errorString();
    }
    if (!written)
        qDebug() << "OFD document not written:" << output;
    closeDocument();
    return written;
}

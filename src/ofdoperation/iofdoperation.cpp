#include "ofdoperation/iofdoperation.h"

#include "ireplacingfile.h"
#include "ofdoperation/cofdcreator.h"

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
    const QString base = baseFolder();
    if (!QDir().mkpath(base)) {
        qDebug() << "OFD folder not created:" << base;
        m_broken = true;
        return false;
    }
    m_workingFolder = base + "/ofd_" + timeStamp();
    // Two documents begun in one millisecond get folders of their own.
    for (int n = 1; QFileInfo::exists(m_workingFolder); ++n)
        m_workingFolder = base + "/ofd_" + timeStamp() + QString("-%1").arg(n);
    m_resourceFolder.clear();
    if (!m_creator->init(QFile::encodeName(m_workingFolder).constData(), &m_resourceFolder)) {
        qDebug() << "OFD document not begun:" << m_workingFolder;
        m_broken = true;
        return false;
    }
    return true;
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
    if (page.isNull() || !page.save(path, "JPG")) {
        qDebug() << "OFD page not saved:" << path;
        QFile::remove(path);
        return false;
    }
    if (!m_creator->addPage(QFile::encodeName(name).constData(), page.width(), page.height())) {
        qDebug() << "OFD page not added:" << path;
        QFile::remove(path);
        m_broken = true;
        return false;
    }
    return true;
}

bool IOfdOperation::finish()
{
    if (!m_creator)
        return false;
    const QString output = packagePath(m_outputPath);
    m_error.clear();
    bool written = !m_broken && m_creator->writeDocument();
    if (written) {
        IReplacingFile package(output);
        written = package.isOpen() && JlCompress::compressDir(package.path(), m_workingFolder, true) &&
                  package.commit();
        if (!written)
            m_error = package.errorString();
    }
    if (!written)
        qDebug() << "OFD document not written:" << output;
    closeDocument();
    return written;
}

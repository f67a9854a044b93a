#include "iimagetansformthread.h"

#include <QDebug>
#include <QDir>
#include <QMutexLocker>

#include "iglobals.h"

IImageTansformThread::IImageTansformThread(IApplication *app, QObject *parent)
    : QThread(parent), m_app(app)
{
    qRegisterMetaType<IImageTansformThread::ErrorCode>("IImageTansformThread::ErrorCode");
}

IImageTansformThread::~IImageTansformThread()
{
    if (isRunning()) {
        {
            QMutexLocker lock(&m_mutex);
            m_finish = true;
        }
        requestInterruption();
        quit();
        wait();
    }
    qDebug() << "delete IImageTansformThread--->";
}

void IImageTansformThread::setDocumentFolder(const QString &folder)
{
    {
        QMutexLocker lock(&m_mutex);
        m_listDocumentFolder = true;
        m_documentFolder = folder;
    }
    if (!isRunning())
        start();
}

bool IImageTansformThread::isBusy()
{
    QMutexLocker lock(&m_mutex);
    return m_bookJobRunning || !m_bookQueue.isEmpty();
}

void IImageTansformThread::clearScannerBookDatas()
{
    QMutexLocker lock(&m_mutex);
    m_bookQueue.clear();
}

void IImageTansformThread::run()
{
    // Only the folder listing exists so far; the thread ends once it is done.
    while (!isInterruptionRequested()) {
        QString folder;
        {
            QMutexLocker lock(&m_mutex);
            if (m_finish || !m_listDocumentFolder)
                return;
            m_listDocumentFolder = false;
            folder = m_documentFolder;
        }
        const QFileInfoList files =
            QDir(folder).entryInfoList(getImageFilters(), QDir::Files, QDir::Name);
        for (const QFileInfo &file : files) {
            if (isInterruptionRequested())
                return;
            const QString path = file.absoluteFilePath();
            emit sgDocumentImage(loadLocalImage(path), path);
        }
    }
}

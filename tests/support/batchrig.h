#ifndef BATCHRIG_H
#define BATCHRIG_H

// Tests of the workspace's batch frame in the real main window: the window
// starts once, every test function gets a photo folder of its own, and the
// frame is left and the page list emptied after each.

#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "customui/document/ibatchframe.h"
#include "customui/document/idocument.h"
#include "customui/utils/iimglist.h"
#include "iglobals.h"
#include "workspacerig.h"

namespace kvtest {

class BatchRig
{
protected:
    // From initTestCase: the window up, documents into the temporary folder.
    bool startBatchRig()
    {
        if (!m_dir.isValid())
            return false;
        m_frame = workspaceFrame(m_dir.path() + "/startup");
        if (!m_frame)
            return false;
        m_doc = application()->getDocument();
        m_batch = m_doc->batchFrame();
        g_documentPath = m_dir.path() + "/documents";
        QDir().mkpath(g_documentPath);
        return m_batch != nullptr;
    }

    // From init.
    void freshPhotoFolder()
    {
        static int count = 0;
        m_photo = m_dir.path() + QString("/photo%1/").arg(++count);
        QDir().mkpath(m_photo);
        g_photoPath = m_photo;
        g_createFolderByDate = false;
        g_backupPhoto = 2;
    }

    // From cleanup.
    void leaveBatch()
    {
        if (m_doc->isEditing())
            m_batch->quit();
        m_doc->imgList()->removeItems(false);
    }

    QTemporaryDir m_dir;
    QString m_photo;
    MainFrame *m_frame = nullptr;
    IDocument *m_doc = nullptr;
    IBatchFrame *m_batch = nullptr;
};

} // namespace kvtest

#endif // BATCHRIG_H

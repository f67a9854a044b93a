/*
 * Tracks one screen's captures: a flag admits one camera capture at a time, sets follow each task
 * id, and a first-in queue pairs certificate answers with card sides.
 */
#include "customui/scanjobtracker.h"

#include <QUuid>

#include "iimagetansformthread.h"
#include "customui/utils/imainwindow.h"

bool ScanJobTracker::beginCameraCapture()
{
    if (m_cameraPending)
        return false;
    m_cameraPending = true;
    return true;
}

void ScanJobTracker::endCameraCapture()
{
    m_cameraPending = false;
}

QString ScanJobTracker::newTask()
{
    const QString id = QUuid::createUuid().toString();
    m_tasks.insert(id);
    m_placeholders.insert(id);
    return id;
}

void ScanJobTracker::placeholderUnsaved(const QString &taskId)
{
    if (m_placeholders.remove(taskId))
        m_unsaved.insert(taskId);
}

int ScanJobTracker::certificateAnswered(bool failed)
{
    if (m_certificateSides.isEmpty())
        return -1;
    const int side = m_certificateSides.takeFirst();
    // With sides 0 and 1 queued, a failed 0 gives -1 because 1 is already on its way; a failed 1
    // then empties the queue and gives 1.
    return failed && m_certificateSides.isEmpty() ? side : -1;
}

void handToWorkspace(IMainWindow *frame, const QStringList &paths, const QList<QImage> &thumbnails)
{
    if (frame && !paths.isEmpty())
        frame->imageThread()->setCaptureImages(paths, thumbnails);
}

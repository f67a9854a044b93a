#ifndef SCANJOBTRACKER_H
#define SCANJOBTRACKER_H

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class IMainWindow;

// What a capture screen remembers of its own captures:
// - the camera part of a capture (plain, laser, still) in progress, so a
//   second request cannot start inside it and mix another page's frames in;
// - the task ids it gave out, and which of them still have a placeholder in
//   its strip, so a result that arrives after the screen was left (or after
//   its strip was handed on) still reaches the document workspace;
// - the card sides of certificate captures not yet answered, so a failed
//   side is taken again instead of pairing the next capture with another
//   card's front;
// - the captures a run counted when they were handed over (book pages), so
//   one that is not saved after all is not in the run's result.
class ScanJobTracker
{
public:
    // False while a capture's camera part is pending: the request is ignored.
    bool beginCameraCapture();
    void endCameraCapture();
    bool cameraCapturePending() const { return m_cameraPending; }

    // A new task id with its placeholder in the strip.
    QString newTask();
    bool ownsTask(const QString &taskId) const { return m_tasks.contains(taskId); }
    bool hasPlaceholder(const QString &taskId) const { return m_placeholders.contains(taskId); }
    // The strip was emptied (its pages handed on); placeholders are gone.
    void stripCleared()
    {
        m_placeholders.clear();
        m_unsaved.clear();
    }
    // The task's page was not written: its placeholder went from the strip;
    // a later page of the same task (the other half of a spread) is listed
    // on its own.
    void placeholderUnsaved(const QString &taskId);
    bool isUnsaved(const QString &taskId) const { return m_unsaved.contains(taskId); }

    // A run starts: none of its captures is counted yet.
    void runStarted() { m_countedInRun.clear(); }
    // The run counted the task's capture when it was handed over.
    void countedInRun(const QString &taskId) { m_countedInRun.insert(taskId); }
    // The task was answered: whether the run had counted it (once).
    bool takeCounted(const QString &taskId) { return m_countedInRun.remove(taskId); }

    // A merged certificate capture of this side was handed over.
    void certificateHandedOver(int side) { m_certificateSides.append(side); }
    // The oldest unanswered certificate capture got its answer. Returns the
    // side to take again: the failed capture's own when it was the last one
    // handed over; else -1.
    int certificateAnswered(bool failed);
    void forgetCertificates() { m_certificateSides.clear(); }

private:
    bool m_cameraPending = false;
    QSet<QString> m_tasks;
    QSet<QString> m_placeholders;
    QSet<QString> m_unsaved;
    QSet<QString> m_countedInRun;
    QList<int> m_certificateSides;
};

// Hands pages that belong to no strip any more to the document workspace's
// listing (after the pages already handed over).
void handToWorkspace(IMainWindow *frame, const QStringList &paths, const QList<QImage> &thumbnails);

#endif // SCANJOBTRACKER_H

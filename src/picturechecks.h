#ifndef PICTURECHECKS_H
#define PICTURECHECKS_H

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "picturefault.h"

// The pictures of a list checked ahead, in order, on worker threads of
// their own while the caller writes the pages before them: a document's
// check costs little more than its slowest page. Without a thread to be
// had, each page is checked when it is asked for.
class PictureChecks
{
public:
    // Work of the caller's that goes with a page's check, done after it on
    // the same thread (a copy of the page, say).
    using AfterCheck = std::function<void(int index, const PictureCheck &check)>;

    explicit PictureChecks(const QStringList &paths, AfterCheck after = AfterCheck());
    // Checks not begun are given up; those under way are waited for.
    ~PictureChecks();
    PictureChecks(const PictureChecks &) = delete;
    PictureChecks &operator=(const PictureChecks &) = delete;

    // The check of page index, once it is done.
    PictureCheck check(int index);

private:
    void run();

    // Page index checked, and the caller's work after it done.
    PictureCheck checkPage(int index) const;

    const QStringList m_paths;
    const AfterCheck m_after;
    std::vector<PictureCheck> m_checks;
    std::vector<bool> m_done;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    int m_next = 0;
    bool m_cancel = false;
    std::vector<std::thread> m_workers;
};

#endif // PICTURECHECKS_H

#include "picturechecks.h"

#include <algorithm>

#include "workerthreads.h"

PictureChecks::PictureChecks(const QStringList &paths, AfterCheck after)
    : m_paths(paths), m_after(std::move(after)), m_checks(size_t(paths.size())),
      m_done(size_t(paths.size()), false)
{
    m_workers = startWorkerThreads(std::min(int(paths.size()), usableCores()), [this] { run(); });
}

PictureChecks::~PictureChecks()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancel = true;
    }
    for (std::thread &worker : m_workers)
        worker.join();
}

void PictureChecks::run()
{
    for (;;) {
        int i = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_cancel || m_next >= m_paths.size())
                return;
            i = m_next++;
        }
        const PictureCheck check = checkPage(i);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_checks[size_t(i)] = check;
        m_done[size_t(i)] = true;
        m_ready.notify_all();
    }
}

PictureCheck PictureChecks::checkPage(int index) const
{
    const PictureCheck check = checkPictureFile(m_paths.at(index));
    if (m_after)
        m_after(index, check);
    return check;
}

PictureCheck PictureChecks::check(int index)
{
    if (m_workers.empty()) {
        if (!m_done[size_t(index)]) {
            m_checks[size_t(index)] = checkPage(index);
            m_done[size_t(index)] = true;
        }
        return m_checks[size_t(index)];
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ready.wait(lock, [this, index] { return bool(m_done[size_t(index)]); });
    return m_checks[size_t(index)];
}

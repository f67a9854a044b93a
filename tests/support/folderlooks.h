#ifndef KV_TEST_FOLDERLOOKS_H
#define KV_TEST_FOLDERLOOKS_H

// Starts of the program meeting at one moment: four threads that look, over
// and over, whether an Updater is at work in a program folder, each look
// opening the folder anew as a start does. A given number of looks each,
// or, with none, until stopped. Needs Updater_folderlock.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

#include "programfolderlock.h"

namespace kvtest {

class FolderLooks
{
public:
    FolderLooks(const QString &folder, int each) : m_folder(QFile::encodeName(folder))
    {
        try {
            for (int i = 0; i < 4; ++i) {
                m_threads.emplace_back([this, each] {
                    while (!m_go)
                        std::this_thread::yield();
                    for (int n = 0; (each == 0 || n < each) && !m_stop; ++n)
                        ++(programfolder::isLocked(m_folder.constData()) ? m_locked : m_free);
                });
            }
        } catch (...) {
            m_go = true;
            stop();
            throw;
        }
        m_go = true;
    }
    ~FolderLooks() { stop(); }
    FolderLooks(const FolderLooks &) = delete;
    FolderLooks &operator=(const FolderLooks &) = delete;

    // Waits for the threads to end their looks; stop ends them first.
    void join()
    {
        for (std::thread &thread : m_threads)
            if (thread.joinable())
                thread.join();
    }
    void stop()
    {
        m_stop = true;
        join();
    }
    // The looks that saw an Updater, and those that did not.
    int locked() const { return m_locked; }
    int free() const { return m_free; }

private:
    const QByteArray m_folder;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_go{false}, m_stop{false};
    std::atomic<int> m_locked{0}, m_free{0};
};

} // namespace kvtest

#endif // KV_TEST_FOLDERLOOKS_H

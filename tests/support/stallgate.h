#ifndef KV_TEST_STALLGATE_H
#define KV_TEST_STALLGATE_H

// A file system that does not answer, as a network share gone away: a test's
// own hook of a system call (stat, fsync...) asks the gate with the path it
// was given, and a call on a path under the closed gate's folder is held
// until the gate opens, at most holdCeilingMs so that a fault cannot hang
// the test. held() says how many calls are held now. A gate may hold only
// its next few calls and let the later ones pass.

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

namespace kvtest {

class StallGate
{
public:
    static constexpr int holdCeilingMs = 30000;

    // Calls on paths starting with folder are held from now on: the next
    // `calls` of them, or all when negative.
    void close(const std::string &folder, int calls = -1)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_folder = folder;
        m_closed = true;
        m_toHold = calls;
    }
    // Lets every held call go on; later calls pass.
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_closed = false;
        }
        m_changed.notify_all();
    }
    // Called by a hook before the real call.
    void pass(const char *path)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (!m_closed || !path || std::strncmp(path, m_folder.c_str(), m_folder.size()) != 0 || m_toHold == 0)
            return;
        if (m_toHold > 0)
            --m_toHold;
        ++m_held;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::milliseconds(holdCeilingMs), [this] { return !m_closed; });
        --m_held;
        m_changed.notify_all();
    }
    int held()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_held;
    }
    // Waits until `calls` calls are held, at most ms; false when they did
    // not come.
    bool waitHeld(int ms, int calls = 1)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [this, calls] { return m_held >= calls; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_folder;
    bool m_closed = false;
    int m_toHold = -1;
    int m_held = 0;
};

inline StallGate &stallGate()
{
    static StallGate gate;
    return gate;
}

} // namespace kvtest

#endif

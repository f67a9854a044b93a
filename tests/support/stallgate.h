#ifndef KV_TEST_STALLGATE_H
#define KV_TEST_STALLGATE_H

// A file system that does not answer, as a network share gone away: a test's
// own hook of a system call (stat, fsync...) asks the gate with the path it
// was given, and a call on a path under the closed gate's folder is held
// until the gate opens, at most holdCeilingMs so that a fault cannot hang
// the test. held() says how many calls are held now.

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

    // Calls on paths starting with folder are held from now on.
    void close(const std::string &folder)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_folder = folder;
        m_closed = true;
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
        if (!m_closed || !path || std::strncmp(path, m_folder.c_str(), m_folder.size()) != 0)
            return;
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
    // Waits until a call is held, at most ms; false when none came.
    bool waitHeld(int ms)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_held > 0; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_folder;
    bool m_closed = false;
    int m_held = 0;
};

inline StallGate &stallGate()
{
    static StallGate gate;
    return gate;
}

} // namespace kvtest

#endif

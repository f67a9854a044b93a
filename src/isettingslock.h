#ifndef ISETTINGSLOCK_H
#define ISETTINGSLOCK_H

#include <mutex>
#include <utility>

// The settings the processing thread reads while the GUI thread changes them
// (folders, naming and counter, the retake request, quality and resolution,
// the scanner steps) are written under this lock and read under it off the
// GUI thread, each job copying what it uses in one go (JobSettings). The
// window takes it for every change, so it is held only to copy or assign,
// never over a file-system call or other slow work. A std::mutex, which
// ThreadSanitizer sees (Qt's own locks are not built for it).
extern std::mutex g_settingsLock;

template <typename T>
T lockedSetting(const T &setting)
{
    std::lock_guard<std::mutex> lock(g_settingsLock);
    return setting;
}

template <typename T, typename V>
void setLockedSetting(T &setting, V &&value)
{
    std::lock_guard<std::mutex> lock(g_settingsLock);
    setting = std::forward<V>(value);
}

#endif // ISETTINGSLOCK_H

#ifndef GLOBALHANDLER_H
#define GLOBALHANDLER_H

#include <QString>

namespace BreakpadQt {

// Installs the process-wide crash handler once. After a dump has been written
// the crash reporter program is started (without arguments).
class GlobalHandler
{
public:
    GlobalHandler(const QString &dumpPath, const QString &reporter);

    // True when this object installed the handler.
    bool isActive() const { return m_installed; }

    // Absolute path of the reporter program; empty before the first handler.
    static QString reporterPath();

private:
    bool m_installed;
};

// Runs on the crash handler's thread after the dump was written; returns the
// outcome it was given.
bool MDCallback(const char *dumpPath, const char *dumpId, void *context, bool succeeded);

} // namespace BreakpadQt

#endif

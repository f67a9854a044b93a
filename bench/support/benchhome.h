#ifndef BENCH_BENCHHOME_H
#define BENCH_BENCHHOME_H

#include <QByteArray>
#include <QTemporaryDir>

#include "iglobals.h"

// Before the application object: settings, data and the log go to a
// scratch home, never the user's.
inline void useScratchFolders(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
}

// The same, and no display is needed.
inline void useScratchHome(const QTemporaryDir &home)
{
    useScratchFolders(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The program's settings for a 300 dpi camera writing JPEG pages at full
// quality.
inline void useBenchSettings()
{
    g_dpiValue = 300;
    g_mjpgCompres = 100;
    g_scale = 1.0;
}

#endif // BENCH_BENCHHOME_H

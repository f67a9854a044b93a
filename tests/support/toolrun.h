#ifndef TOOLRUN_H
#define TOOLRUN_H

// Runs an outside reader (pdfinfo, tiffinfo ...) and returns what it printed;
// empty when it failed or did not end within a minute.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvtest {

inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace kvtest

#endif // TOOLRUN_H

#ifndef KV_TEST_CSVREADER_H
#define KV_TEST_CSVREADER_H

// A CSV file as a spreadsheet-minded reader sees it: Python's csv module
// reads it as UTF-8 and hands back its records.

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStringList>

namespace kvtest {

// Debian's own interpreter: a version manager's shim in PATH starts in
// seconds, not milliseconds, on a busy machine.
inline QString systemPython()
{
    return QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable() ? QStringLiteral("/usr/bin/python3")
                                                                        : QStringLiteral("python3");
}

// The records of path; ok is false when Python could not read it.
inline QList<QStringList> readCsv(const QString &path, bool *ok = nullptr)
{
    static const char *const script = "import csv, json, sys\n"
                                      "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
                                      "    print(json.dumps(list(csv.reader(f))))\n";
    QProcess python;
    python.start(systemPython(), {"-c", script, path});
    const bool finished = python.waitForFinished(30000);
    QList<QStringList> records;
    const QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput());
    for (const QJsonValue &row : doc.array()) {
        QStringList fields;
        for (const QJsonValue &field : row.toArray())
            fields << field.toString();
        records << fields;
    }
    if (ok)
        *ok = finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0 &&
              doc.isArray();
    return records;
}

} // namespace kvtest

#endif // KV_TEST_CSVREADER_H

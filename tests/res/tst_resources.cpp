// Every resource path the sources name is in the compiled resources, and
// every drawing there can be drawn. The sources are read as they are now, so
// a path added without its file fails here.
#include <QtTest>

#include <QDirIterator>
#include <QRegularExpression>
#include <QSvgRenderer>

#include "kvresourcelist.h"
#include "testpaths.h"

namespace {

struct Use
{
    QString path;
    QString where; // file:line
};

// ":/..." in a string literal or in a style sheet's url(...).
QList<Use> namedPaths()
{
    static const QRegularExpression literal(QStringLiteral("(?:\"|url\\()(:/[^/\"\\)\\s][^\"\\)\\s]*)"));
    QList<Use> uses;
    QDirIterator it(kvtest::testPath("KV_SOURCE_DIR"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            auto matches = literal.globalMatch(line);
            while (matches.hasNext()) {
                const QString where =
                    QDir(kvtest::testPath("KV_SOURCE_DIR")).relativeFilePath(file.fileName()) + ":" +
                    QString::number(lineNumber);
                uses << Use{matches.next().captured(1), where};
            }
        }
    }
    return uses;
}

// A path completed at run time (a folder, "%1", "<icon>" or a name's
// beginning): its folder holds at least one entry that starts so.
bool templateResolves(const QString &path)
{
    int cut = path.size();
    for (const QChar c : {QChar('%'), QChar('<')}) {
        const int at = path.indexOf(c);
        if (at >= 0)
            cut = qMin(cut, at);
    }
    const QString stem = path.left(cut);
    const int slash = stem.lastIndexOf(QLatin1Char('/'));
    const QDir folder(stem.left(slash + 1));
    const QString start = stem.mid(slash + 1);
    if (!folder.exists())
        return false;
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(), [&](const QString &e) { return e.startsWith(start); });
}

bool isTemplate(const QString &path)
{
    return path.contains(QLatin1Char('%')) || path.contains(QLatin1Char('<')) ||
           path.endsWith(QLatin1Char('/')) || !path.section(QLatin1Char('/'), -1).contains(QLatin1Char('.'));
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitAllResources(); }
    void everyNamedPathExists();
    void everyDrawingDraws();
};

void TestResources::everyNamedPathExists()
{
    const QList<Use> uses = namedPaths();
    // The source tree was read, not an empty folder.
    QVERIFY2(uses.size() > 100, qPrintable(QString::number(uses.size())));
    QStringList missing;
    for (const Use &use : uses) {
        const bool found = isTemplate(use.path) ? templateResolves(use.path) : QFileInfo::exists(use.path);
        if (!found)
            missing << use.where + "  " + use.path;
    }
    QVERIFY2(missing.isEmpty(), qPrintable("\n" + missing.join("\n")));
}

void TestResources::everyDrawingDraws()
{
    int drawings = 0;
    QStringList broken;
    QDirIterator it(QStringLiteral(":/"), {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(QLatin1String(":/qt-project.org")))
            continue;
        ++drawings;
        QSvgRenderer drawing(path);
        if (!drawing.isValid() || drawing.defaultSize().isEmpty())
            broken << path;
    }
    QVERIFY(drawings > 100);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join("\n")));
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"

/*
 * Lets a test look inside an OFD document. The constructor extracts and parses everything once,
 * and the queries then work from what it stored. Elements are looked up by entry, a file's path
 * relative to the extraction folder, and then by qualified name. An unknown entry or name gives an
 * empty result, so isValid is what tells a missing element from a failed extraction.
 */
#ifndef KV_TEST_OFDPACKAGE_H
#define KV_TEST_OFDPACKAGE_H

// Reads an OFD package as a reader would: unzip extracts it, every XML file
// is parsed, and the elements are kept in document order.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace kvtest {

struct OfdElement
{
    QString name; // qualified, "ofd:Page"
    QMap<QString, QString> attributes;
    // The element's own characters only; a child's text stays with the child.
    QString text;
};

class OfdPackage
{
public:
    // Extracts package into folder (created); isValid tells whether unzip
    // accepted it and every XML file parsed.
    OfdPackage(const QString &package, const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        QProcess unzip;
        // -o overwrites files from an earlier extraction without prompting, which would stall the
        // run.
        unzip.start("unzip", {"-o", "-q", package, "-d", folder});
        // False also when unzip can't be started or runs past 60 seconds.
        m_valid = unzip.waitForFinished(60000) && unzip.exitStatus() == QProcess::NormalExit &&
                  unzip.exitCode() == 0;
        if (!m_valid)
            return;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString entry = QDir(folder).relativeFilePath(path);
            m_files << entry;
            // A file that fails to parse doesn't end the loop, so the rest are still listed and
            // parsed.
            if (entry.endsWith(".xml") && !parse(entry))
                m_valid = false;
        }
        // The directory iterator promises no order; sorting makes the list repeatable.
        m_files.sort();
    }

    bool isValid() const { return m_valid; }
    QStringList files() const { return m_files; }
    QString path(const QString &entry) const { return m_folder + "/" + entry; }
    QList<OfdElement> elements(const QString &xmlEntry) const { return m_xml.value(xmlEntry); }
    QList<OfdElement> elements(const QString &xmlEntry, const QString &name) const
    {
        QList<OfdElement> found;
        for (const OfdElement &e : m_xml.value(xmlEntry)) {
            if (e.name == name)
                found << e;
        }
        return found;
    }
    QString text(const QString &xmlEntry, const QString &name) const
    {
        const QList<OfdElement> found = elements(xmlEntry, name);
        return found.isEmpty() ? QString() : found.first().text;
    }
    QStringList files(const QString &prefix) const
    {
        // The prefix is read as a regular expression, so a dot in it matches any character.
        return m_files.filter(QRegularExpression("^" + prefix));
    }

private:
    bool parse(const QString &entry)
    {
        QFile file(path(entry));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QXmlStreamReader reader(&file);
        // Namespace declarations stay attributes, as they are written.
        reader.setNamespaceProcessing(false);
        QList<OfdElement> list;
        // Indexes into list of the elements not yet closed, innermost last. For <a><b>x</b>y</a>,
        // open is 0, 1 at x, which goes to b; closing b leaves 0, so y goes to a.
        QList<int> open;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                OfdElement e;
                e.name = reader.qualifiedName().toString();
                for (const QXmlStreamAttribute &a : reader.attributes())
                    e.attributes.insert(a.qualifiedName().toString(), a.value().toString());
                open << list.size();
                list << e;
            } else if (reader.isCharacters() && !reader.isWhitespace() && !open.isEmpty()) {
                list[open.last()].text += reader.text().toString();
            } else if (reader.isEndElement()) {
                open.removeLast();
            }
        }
        // Kept even after an error, with the elements read up to it.
        m_xml.insert(entry, list);
        return !reader.hasError();
    }

    QString m_folder;
    bool m_valid = false;
    QStringList m_files;
    QMap<QString, QList<OfdElement>> m_xml;
};

} // namespace kvtest

#endif // KV_TEST_OFDPACKAGE_H

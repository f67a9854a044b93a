/*
 * Reads a translation file into memory in one forward pass and offers lookups on the result.
 * readCatalogue streams the XML, carries the latest context name over to the messages after it,
 * and appends one entry per message in file order. Failures are not thrown but left as text in the
 * error field, so check that before trusting the entries. The lookups work on the finished list
 * and change nothing.
 */
#ifndef CATALOGUE_H
#define CATALOGUE_H

// A translation catalogue (.ts) as the language tests read it: one entry per
// context, source text and comment, with its state and translations.

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace kvtest {

struct CatalogueEntry
{
    QString context;
    QString source;
    QString comment;
    QString type; // "", "unfinished", "vanished" or "obsolete"
    bool numerus = false;
    QStringList translations; // one, or one per plural form
};

struct Catalogue
{
    QString language; // the TS element's language, such as "fr_FR"
    QList<CatalogueEntry> entries;
    QString error;

    // The separator keeps the parts apart: without it "ab" + "c" and "a" + "bc" would give the
    // same key.
    static QString key(const QString &context, const QString &source, const QString &comment)
    {
        return context + QChar(4) + source + QChar(4) + comment;
    }

    QMap<QString, CatalogueEntry> byKey() const
    {
        QMap<QString, CatalogueEntry> map;
        // Entries with the same key collapse into one, the last in the file winning.
        for (const CatalogueEntry &e : entries)
            map.insert(key(e.context, e.source, e.comment), e);
        return map;
    }

    // The finished translation of a source text in a context, else empty.
    QString translation(const QString &context, const QString &source) const
    {
        for (const CatalogueEntry &e : entries) {
            // The comment is not compared, so the first finished match wins; for a plural entry
            // its first form is returned.
            if (e.context == context && e.source == source && e.type.isEmpty() && !e.translations.isEmpty())
                return e.translations.first();
        }
        return QString();
    }
};

inline Catalogue readCatalogue(const QString &path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = "cannot read " + path;
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS")) {
            catalogue.language = xml.attributes().value("language").toString();
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            CatalogueEntry entry;
            entry.context = context;
            entry.numerus = xml.attributes().value("numerus") == QLatin1String("yes");
            // Runs to the message's end tag; atEnd() also ends it on broken XML, where the partly
            // filled entry is still appended.
            while (!(xml.isEndElement() && xml.name() == QLatin1String("message")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("source")) {
                    entry.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("comment")) {
                    entry.comment = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    entry.type = xml.attributes().value("type").toString();
                    // A plural translation holds child elements, on which readElementText() would
                    // raise an error; its forms are read one by one below.
                    if (!entry.numerus)
                        entry.translations << xml.readElementText();
                } else if (xml.name() == QLatin1String("numerusform")) {
                    entry.translations << xml.readElementText();
                }
            }
            catalogue.entries << entry;
        }
    }
    // Entries read before the error stay in the list.
    if (xml.hasError())
        catalogue.error = path + ": " + xml.errorString();
    return catalogue;
}

} // namespace kvtest

#endif // CATALOGUE_H

// The program's eight translation catalogues against a fresh extraction of
// its texts: every current text translated and finished, nothing left from
// texts that are gone, placeholders, accelerators and plural forms intact,
// English as the source but where it mends a spelling, and the compiled
// catalogues beside the program built from these.
#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>

#include "catalogue.h"
#include "testpaths.h"

using kvtest::Catalogue;
using kvtest::CatalogueEntry;

namespace {

struct Language
{
    const char *id;
    const char *locale; // the catalogue's language
    int pluralForms;    // Qt's plural forms of the language
};

// The languages the settings dialog offers.
const Language kLanguages[] = {
    {"1028", "zh_TW", 1}, {"1033", "en_US", 2}, {"1034", "es_ES", 2}, {"1036", "fr_FR", 2},
    {"1040", "it_IT", 2}, {"1041", "ja_JP", 1}, {"1049", "ru_RU", 3}, {"2052", "zh_CN", 1},
};

// Source texts the English catalogue spells right. The source stays as the
// code has it: the other catalogues are keyed on it.
const QMap<QString, QString> kEnglishMends{{"Size adjusment", "Size adjustment"}};

QString catalogueOf(const QString &id)
{
    return kvtest::testPath("KV_LANG_SOURCE_DIR") + "/" + id + ".ts";
}

// %1 .. %99 and %n, sorted: the translation may reorder them, not lose or add.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker("%(\\d{1,2}|n|L\\d{1,2})");
    QStringList found;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    found.sort();
    return found;
}

// Ampersands that mark an accelerator: one before a letter or digit at the
// start of a word ("&Open", "Save &as", "打开(&O)"). "&&" is a shown
// ampersand, and so is one inside a word ("B&W"), which the program's
// buttons show as it stands.
int accelerators(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
            continue;
        }
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (wordStart && i + 1 < text.size() && text[i + 1].isLetterOrNumber())
            ++count;
    }
    return count;
}

QString edgeSpace(const QString &text, bool leading)
{
    static const QRegularExpression head("^\\s*"), tail("\\s*$");
    return (leading ? head : tail).match(text).captured(0);
}

QString describe(const CatalogueEntry &e)
{
    return e.context + ": \"" + e.source + "\"";
}

QString listed(const QStringList &problems)
{
    const int shown = 40;
    QString text = problems.mid(0, shown).join("\n    ");
    if (problems.size() > shown)
        text += QString("\n    ... and %1 more").arg(problems.size() - shown);
    return QString("%1 problem(s):\n    %2\nRun `make translations` and translate what is new.")
        .arg(problems.size())
        .arg(text);
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    Catalogue m_fresh;
    QString m_lupdateOutput;

    void languageRows()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("pluralForms");
        for (const Language &l : kLanguages)
            QTest::newRow(l.id) << QString(l.id) << QString(l.locale) << l.pluralForms;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The same extraction as `make translations`, into an empty catalogue.
        const QString fresh = m_dir.filePath("fresh.ts");
        QProcess lupdate;
        lupdate.setWorkingDirectory(kvtest::testPath("KV_APP_SOURCE_DIR"));
        QStringList arguments = QString(KV_LUPDATE_OPTIONS).split(' ', Qt::SkipEmptyParts);
        arguments << kvtest::testPath("KV_APP_SOURCE_DIR") << "-ts" << fresh;
        lupdate.start(QStringLiteral(KV_LUPDATE), arguments);
        QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
        m_lupdateOutput =
            QString::fromLocal8Bit(lupdate.readAllStandardError() + lupdate.readAllStandardOutput());
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 qPrintable(m_lupdateOutput));
        m_fresh = kvtest::readCatalogue(fresh);
        QVERIFY2(m_fresh.error.isEmpty(), qPrintable(m_fresh.error));
        // The program has hundreds of texts: an empty extraction is a broken one.
        QVERIFY2(m_fresh.entries.size() > 500, qPrintable(m_lupdateOutput));
    }

    // A warning of the extraction is a text that never reaches the
    // catalogues (a tr() it cannot read, a class without Q_OBJECT whose tr()
    // looks in another context).
    void extractionWarnsOfNothing()
    {
        QStringList warnings;
        for (const QString &line : m_lupdateOutput.split('\n')) {
            if (line.contains("warning", Qt::CaseInsensitive) || line.contains("Cannot", Qt::CaseSensitive) ||
                line.contains("lacks Q_OBJECT"))
                warnings << line.trimmed();
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    void everyCurrentTextIsTranslated_data() { languageRows(); }
    void everyCurrentTextIsTranslated()
    {
        QFETCH(QString, id);
        QFETCH(QString, locale);
        QFETCH(int, pluralForms);
        const Catalogue catalogue = kvtest::readCatalogue(catalogueOf(id));
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        QCOMPARE(catalogue.language, locale);

        const QMap<QString, CatalogueEntry> have = catalogue.byKey();
        const QMap<QString, CatalogueEntry> want = m_fresh.byKey();
        QStringList problems;
        for (const CatalogueEntry &e : m_fresh.entries) {
            const auto found = have.find(Catalogue::key(e.context, e.source, e.comment));
            if (found == have.end()) {
                problems << "missing " + describe(e);
                continue;
            }
            const CatalogueEntry &t = found.value();
            if (!t.type.isEmpty()) {
                problems << t.type + " " + describe(e);
                continue;
            }
            if (t.numerus != e.numerus) {
                problems << "plural or not, unlike the code: " + describe(e);
                continue;
            }
            const int forms = e.numerus ? pluralForms : 1;
            if (t.translations.size() != forms) {
                problems << QString("%1 form(s) instead of %2: ").arg(t.translations.size()).arg(forms) +
                                describe(e);
                continue;
            }
            for (const QString &translation : t.translations) {
                if (translation.trimmed().isEmpty() && !e.source.trimmed().isEmpty()) {
                    problems << "empty translation of " + describe(e);
                } else if (placeholders(translation) != placeholders(e.source)) {
                    problems << "placeholders " + placeholders(translation).join(',') + " in \"" +
                                    translation + "\" of " + describe(e);
                } else if (accelerators(translation) != accelerators(e.source)) {
                    problems << "accelerator lost or added in \"" + translation + "\" of " + describe(e);
                } else if (edgeSpace(translation, true) != edgeSpace(e.source, true) ||
                           edgeSpace(translation, false) != edgeSpace(e.source, false)) {
                    problems << "leading or trailing space changed in \"" + translation + "\" of " +
                                    describe(e);
                } else if (id == "1033" && !e.numerus &&
                           translation != kEnglishMends.value(e.source, e.source)) {
                    problems << "English differs from its source or its mended spelling: \"" + translation +
                                    "\" of " + describe(e);
                }
            }
        }
        // Entries of texts the code no longer has.
        for (const CatalogueEntry &t : catalogue.entries) {
            if (!want.contains(Catalogue::key(t.context, t.source, t.comment)))
                problems << "vanished " + describe(t);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(listed(problems)));
    }

    // The build compiles these catalogues: each compiled one beside the
    // program gives every finished translation, and Qt's own texts come
    // with it.
    void compiledCataloguesMatch_data() { languageRows(); }
    void compiledCataloguesMatch()
    {
        QFETCH(QString, id);
        const Catalogue catalogue = kvtest::readCatalogue(catalogueOf(id));
        QVERIFY2(catalogue.error.isEmpty(), qPrintable(catalogue.error));
        QTranslator program;
        QVERIFY2(program.load(kvtest::testPath("KV_LANG_BUILD_DIR") + "/" + id + ".qm"), qPrintable(id));
        QStringList stale;
        for (const CatalogueEntry &t : catalogue.entries) {
            if (!t.type.isEmpty() || t.numerus || t.translations.isEmpty())
                continue;
            const QString compiled =
                program.translate(t.context.toUtf8(), t.source.toUtf8(),
                                  t.comment.isEmpty() ? nullptr : t.comment.toUtf8().constData());
            if (compiled != t.translations.first() &&
                !(compiled.isEmpty() && t.translations.first() == t.source))
                stale << describe(t) + " -> \"" + compiled + "\"";
        }
        QVERIFY2(stale.isEmpty(), qPrintable("compiled catalogue differs:\n" + stale.mid(0, 20).join('\n')));
        QTranslator qt;
        QVERIFY2(qt.load(kvtest::testPath("KV_LANG_BUILD_DIR") + "/qt_" + id + ".qm"), qPrintable(id));
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"

// The engine library's language table and its writers, called directly.
#include <QtTest>

#include "ocrengine/internal.h"

#include <cerrno>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace ocrengine;

namespace {

// The -p option sends the entry's bytes to standard output. If unzip is not installed or the entry
// is absent the result is empty, which elementTexts then reports as not well-formed.
QByteArray unzipEntry(const QString &zip, const QString &entry)
{
    QProcess process;
    process.start("unzip", {"-p", zip, entry});
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

// Every text of the named element, in order; empty and a failure when the
// XML is not well-formed.
QStringList elementTexts(const QByteArray &xml, const QString &name, bool *wellFormed)
{
    QStringList texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // name() leaves out the namespace prefix, so "t" also finds "w:t". readElementText raises
        // an error on a child element, so markup nested inside a text counts as not well-formed
        // too.
        if (reader.isStartElement() && reader.name() == name)
            texts << reader.readElementText();
    }
    *wellFormed = !reader.hasError();
    return texts;
}

} // namespace

class TestOcrEngineLayer : public QObject
{
    Q_OBJECT

private slots:
    void languageCodes_data();
    void languageCodes();
    void forbiddenCharactersLeaveXml_data();
    void forbiddenCharactersLeaveXml();
    void textPages();
};

// clang-format off
void TestOcrEngineLayer::languageCodes_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("codes");
    QTest::newRow("Chinese and English") << "ChinesePRC,English" << "chi_sim+eng";
    QTest::newRow("traditional Chinese") << "ChineseTaiwan,English" << "chi_tra+eng";
    // Two names that share one code must give it once, not "por+por".
    QTest::newRow("both Portuguese once") << "PortugueseBrazilian,PortugueseStandard" << "por";
    QTest::newRow("classical Armenian") << "ArmenianGrabar" << "hye";
    QTest::newRow("Bashkir by its script") << "Bashkir,Tatar" << "Cyrillic+tat";
    // The empty name after the last comma is skipped, not treated as unknown.
    QTest::newRow("a trailing comma") << "Japanese,Korean," << "jpn+kor";
    // Empty codes stand for a call that must return false: one unknown name fails the whole list,
    // even beside a known one.
    QTest::newRow("unknown name") << "English,Klingon" << "";
    QTest::newRow("nothing") << "" << "";
}
// clang-format on

void TestOcrEngineLayer::languageCodes()
{
    QFETCH(QString, names);
    QFETCH(QString, codes);
    std::string found;
    std::string reason;
    const bool known = detail::languageCodes(names.toStdString(), false, &found, &reason);
    QCOMPARE(known, !codes.isEmpty());
    // After a failed call the content of found is ignored, so the test sets no rule for what is
    // left in it.
    QCOMPARE(QString::fromStdString(known ? found : std::string()), codes);
    if (names.contains("Klingon"))
        QVERIFY(QString::fromStdString(reason).contains("Klingon"));
}

// clang-format off
void TestOcrEngineLayer::forbiddenCharactersLeaveXml_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("element");
    QTest::newRow("docx") << "docx" << "word/document.xml" << "t";
    QTest::newRow("xlsx") << "xlsx" << "xl/worksheets/sheet1.xml" << "t";
}
// clang-format on

// XML 1.0 has no form feed, no other control characters but tab and line
// breaks, and no U+FFFE or U+FFFF; a reader refuses a part that has them.
void TestOcrEngineLayer::forbiddenCharactersLeaveXml()
{
    QFETCH(QString, suffix);
    QFETCH(QString, part);
    QFETCH(QString, element);
    QTemporaryDir dir;
    const std::string path = dir.filePath("out." + suffix).toStdString();
    // One page of three lines. The bytes EF BF BE are U+FFFE in UTF-8; "end" is a separate literal
    // because its "e" is a hex digit and would be read as part of the escape before it.
    const std::vector<detail::PageLines> pages{
        {"form\ffeed", std::string("bell\x07 and ") + "\xEF\xBF\xBE" + "end", "tab\tkept <&>"}};

    const Status status =
        suffix == "docx" ? detail::writeDocx(path, pages, true) : detail::writeXlsx(path, pages);
    QCOMPARE(status, Ok);
    bool wellFormed = false;
    const QStringList texts =
        elementTexts(unzipEntry(QString::fromStdString(path), part), element, &wellFormed);
    QVERIFY(wellFormed);
    // The forbidden characters vanish without a substitute, while the tab stays. The markup
    // characters come back as typed because the XML reader undoes their escaping.
    QCOMPARE(texts, (QStringList{"formfeed", "bell and end", "tab\tkept <&>"}));
}

void TestOcrEngineLayer::textPages()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.txt").toStdString();
    // Each line ends in a line break and a form feed stands between pages. The empty second page
    // adds nothing of its own, which puts two form feeds side by side before "three".
    QCOMPARE(detail::writeText(path, {{"one", "two"}, {}, {"three"}}, true, false), Ok);
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("one\ntwo\n\f\fthree\n"));

    // A folder that does not exist: a failure with the reason, what it was
    // about for the caller to word, no file.
    const std::string missing = dir.filePath("no/such/out.txt").toStdString();
    QCOMPARE(detail::writeText(missing, {{"one"}}, true, false), IoError);
    int error = 0;
    const char *subject = nullptr;
    // The failure has to be queried before TakeLastError, because the same query after that call
    // gives FailureOther and error 0.
    QCOMPARE(LastFailureKind(&error, &subject), int(FailureFileNotCreated));
    QCOMPARE(error, ENOENT);
    QCOMPARE(QString(subject), QString::fromStdString(missing));
    QVERIFY(QString(TakeLastError()).contains("could not be created"));
    QCOMPARE(LastFailureKind(&error, &subject), int(FailureOther));
    QCOMPARE(error, 0);
    QVERIFY(!QFileInfo::exists(QString::fromStdString(missing)));
}

QTEST_GUILESS_MAIN(TestOcrEngineLayer)
#include "tst_ocrenginelayer.moc"

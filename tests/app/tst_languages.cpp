/*
 * Checks how the program chooses its language and which translation catalogues it accepts. The
 * language tests put the settings file into a known state, clear g_langId, run loadLanguage, then
 * compare both the global and the stored id. The catalogue test builds a small program folder,
 * damages one catalogue or its sum file, and judges the result by looked-up texts and by the
 * reports logged. Settings, g_langId and the installed translators outlive a single test, so a
 * test that depends on them sets them up first.
 */
#include <QLocale>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "dailylog.h"
#include "iglobals.h"
#include "logcollector.h"
#include "service/iconfigureservice.h"
#include "testpaths.h"

// Where a compiled catalogue's messages lie: after the magic number, blocks
// of a tag, a big-endian length and the bytes; 0x69 holds the messages.
static QPair<int, int> messagesBlock(const QByteArray &catalogue)
{
    // Offset 16 is the first byte after the magic number. The bound keeps the five header bytes,
    // one of tag and four of length, inside the data. A block at 16 with length 8 has its bytes at
    // 21 to 28, and the next header is read at 29.
    for (int at = 16; at + 5 <= catalogue.size();) {
        const quint32 length = qFromBigEndian<quint32>(catalogue.constData() + at + 1);
        if (quint8(catalogue[at]) == 0x69)
            return {at + 5, int(length)};
        at += 5 + int(length);
    }
    // A block that is found starts at 21 or later, so a negative offset can only mean that there
    // is none; the caller tests for that.
    return {-1, 0};
}

class TestLanguages : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void localeToId_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("id");
        QTest::newRow("zh_CN") << "zh_CN" << "2052";
        QTest::newRow("zh_TW same language") << "zh_TW" << "2052";
        QTest::newRow("zh_Hant_HK script ignored") << "zh_Hant_HK" << "2052";
        QTest::newRow("en_US") << "en_US" << "1033";
        QTest::newRow("en_GB") << "en_GB" << "1033";
        QTest::newRow("ja_JP") << "ja_JP" << "1041";
        QTest::newRow("pt_BR") << "pt_BR" << "2070";
        QTest::newRow("nb_NO") << "nb_NO" << "1044";
        QTest::newRow("sr_RS") << "sr_RS" << "10266";
        QTest::newRow("ca_ES") << "ca_ES" << "1027";
        QTest::newRow("de_DE") << "de_DE" << "1031";
        // A language without an id of its own falls back to 1033, the English catalogue, and so
        // does the C locale below.
        QTest::newRow("icelandic not in table") << "is_IS" << "1033";
        QTest::newRow("C locale") << "C" << "1033";
    }
    // clang-format on
    void localeToId()
    {
        QFETCH(QString, locale);
        QFETCH(QString, id);
        QCOMPARE(getLocaleToLangID(QLocale(locale)), id);
    }

    void storedIdIsUsedUnchanged()
    {
        {
            // The inner scope matters: the QSettings destructor writes pending changes out, so the
            // id is in the file before loadLanguage runs.
            QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
            ini.setValue("lang/langid", "10266");
        }
        // Without this an id left over from an earlier test could satisfy the comparison below.
        g_langId.clear();
        QVERIFY(loadLanguage(nullptr));
        QCOMPARE(g_langId, QString("10266"));
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("lang/langid").toString(), QString("10266"));
    }

    void firstStartStoresTheSystemLanguage()
    {
        {
            QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
            // A missing key is what a first start looks like.
            ini.remove("lang/langid");
        }
        g_langId.clear();
        QVERIFY(loadLanguage(nullptr));
        // Computed from the machine's own locale, so the test holds whatever language the system
        // is set to.
        const QString expected = getLocaleToLangID(QLocale::system());
        QCOMPARE(g_langId, expected);
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("lang/langid").toString(), expected);
    }

    // clang-format off
    void damagedCatalogueIsNotLoaded_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("told"); // one warning naming the file
        // The damage "none" matches no branch in the test, so this catalogue is installed byte for
        // byte as built.
        QTest::newRow("whole") << "none" << true << false;
        QTest::newRow("random bytes in its messages") << "random" << false << true;
        QTest::newRow("a text's length past its end") << "length" << false << true;
        QTest::newRow("cut by a byte") << "cut" << false << true;
        QTest::newRow("one byte more") << "longer" << false << true;
        QTest::newRow("no sum beside it") << "no sum" << false << true;
        QTest::newRow("the sum of another catalogue") << "other sum" << false << true;
        // An absent catalogue is not a damaged one: it is not loaded, but no warning is expected
        // either.
        QTest::newRow("no catalogue") << "missing" << false << false;
    }
    // clang-format on

    // A copy of the French catalogue in a program folder of its own: loaded
    // only when whole; else the English catalogue is, and one failure report
    // in the day's log file names the French one.
    void damagedCatalogueIsNotLoaded()
    {
        QFETCH(QString, damage);
        QFETCH(bool, loaded);
        QFETCH(bool, told);
        QTemporaryDir program;
        QVERIFY(program.isValid() && QDir(program.path()).mkdir("lang"));
        const QString built = kvtest::testPath("KV_LANG_BUILD_DIR"), copy = program.filePath("lang/1036.qm");
        const QString english = program.filePath("lang/1033.qm");
        QVERIFY(QFile::copy(built + "/1033.qm", english) &&
                QFile::copy(built + "/1033.qm.sum", english + ".sum"));
        // Qt's own catalogues of both languages beside them, whole.
        for (const QString &qt : {QString("qt_1033.qm"), QString("qt_1036.qm")}) {
            QVERIFY(QFile::copy(built + "/" + qt, program.filePath("lang/" + qt)) &&
                    QFile::copy(built + "/" + qt + ".sum", program.filePath("lang/" + qt + ".sum")));
        }
        QVERIFY(QFile::copy(built + "/1036.qm", copy));
        // The sum of catalogue 2052 is put under the French file's name, so both files are intact
        // and only their pairing is wrong.
        QVERIFY(
            QFile::copy(built + (damage == "other sum" ? "/2052.qm.sum" : "/1036.qm.sum"), copy + ".sum"));
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (damage == "random") {
            // Qt takes such a catalogue: its blocks' bounds hold.
            const QPair<int, int> messages = messagesBlock(bytes);
            QVERIFY(messages.first > 0);
            // The fixed seed gives the same bytes on every run, so a failure can be repeated. Only
            // the message bytes change; the file size and block headers stay as they were.
            QRandomGenerator random(1036);
            for (int i = messages.first; i < messages.first + messages.second; ++i)
                bytes[i] = char(random.bounded(256));
        } else if (damage == "length") {
            // "Cancel" said to run on for 2 GB: Qt reads on, and the first
            // look-up of the text crashed.
            const QByteArray record("\x06\0\0\0\x06"
                                    "Cancel\x07\0\0\0\x0cIColorDialog",
                                    28);
            // The size 28 is given because the literal holds zero bytes: 1 + 4 + 6 for "Cancel"
            // and 1 + 4 + 12 for "IColorDialog". If the record were not found, the replacement
            // would change nothing and the row would test a whole catalogue.
            QVERIFY(bytes.contains(record));
            // Bytes 1 to 4 of the record are the length of "Cancel": 6 becomes 0x7ffffff0, while
            // the file keeps its size.
            bytes.replace(record, QByteArray(record).replace(1, 4, "\x7f\xff\xff\xf0"));
        } else if (damage == "cut") {
            bytes.chop(1);
        } else if (damage == "longer") {
            bytes += '\0';
        }
        // Reading left the position at the end and resize does not move it, so without the seek
        // the new bytes would follow a gap of zeros.
        QVERIFY(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
        file.close();
        if (damage == "no sum")
            QVERIFY(QFile::remove(copy + ".sum"));
        if (damage == "missing")
            QVERIFY(QFile::remove(copy));

        kvtest::clearLog();
        const QtMessageHandler previous = qInstallMessageHandler(kvtest::collectLog);
        kvtest::alsoWriteDailyLog();
        // The first call names no English files, so a refused catalogue shows as untranslated
        // source text. These look-ups must come before the second call, which adds the English
        // fallback.
        const QPair<bool, bool> withoutFallback =
            installCatalogues(copy, program.filePath("lang/qt_1036.qm"));
        const QString cancel = QCoreApplication::translate("IColorDialog", "Cancel");
        const QString qtLookInWithout = QCoreApplication::translate("QFileDialog", "Look in:");
        installCatalogues(copy, program.filePath("lang/qt_1036.qm"), english,
                          program.filePath("lang/qt_1033.qm"));
        // The misspelt text is the look-up key and must match the source exactly; corrected here,
        // it would find no translation.
        const QString size = QCoreApplication::translate("IHomeWidget", "Size adjusment");
        const QString qtLookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and would leave the collecting handler installed.
        qInstallMessageHandler(previous);
        QCOMPARE(withoutFallback.first, loaded);
        QCOMPARE(cancel, QString(loaded ? "Annuler" : "Cancel"));
        // Qt's texts (its file dialog) in the language of the program's.
        QCOMPARE(qtLookInWithout, QString(loaded ? "Voir dans :" : "Look in:"));
        QCOMPARE(qtLookIn, QString(loaded ? "Voir dans :" : "Look in:"));
        // The English catalogue mends the source's spelling.
        QCOMPARE(size, QString(loaded ? "Ajustement de la taille" : "Size adjustment"));
        // The path of Qt's own catalogue ends in lang/qt_1036.qm and so does not match this
        // filter. Two reports are expected because installCatalogues ran twice, with one warning
        // for each call.
        const QStringList reports = kvtest::logLines().filter(copy);
        QCOMPARE(reports.size(), told ? 2 : 0);
        QCOMPARE(kvtest::dailyLogHasFailure(copy), told);
        installCatalogues(QString(), QString()); // English again
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"

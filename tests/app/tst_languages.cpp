#include <QLocale>
#include <QSettings>
#include <QtTest>

#include "iglobals.h"
#include "service/iconfigureservice.h"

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
            QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
            ini.setValue("lang/langid", "10266");
        }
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
            ini.remove("lang/langid");
        }
        g_langId.clear();
        QVERIFY(loadLanguage(nullptr));
        const QString expected = getLocaleToLangID(QLocale::system());
        QCOMPARE(g_langId, expected);
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("lang/langid").toString(), expected);
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"

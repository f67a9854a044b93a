/*
 * Checks the configuration service against an ini file on disk. Values travel from the file into
 * the g_ globals through readConfigure and back through writeConfigure, while the setters also
 * write their own key at once. The tests push a value in at one end, through a global, a setter or
 * a QSettings of their own, and look for it at the other. The single service instance, the globals
 * and the file are shared by the test functions, so a test begins with freshStart if it depends on
 * their state.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "iglobals.h"
#include "service/iconfigureservice.h"

// Every key the service writes at close, with its value on a fresh start
// (paths are filled in at run time).
static QList<QPair<QString, QVariant>> defaultKeys()
{
    // The slash at the end matters: the path defaults below are joined straight onto it, giving
    // for example ".../photo/", and the service stores its folders with a closing slash too.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/";
    // clang-format off
    return {
        {"common/take_photo_sound", false}, {"common/backup_photo", 0},
        {"format/photo", "jpg"}, {"format/video", "mp4"}, {"format/dpi_value", 275},
        {"format/mjpg_compres", 100}, {"path/photo", data + "photo/"},
        {"path/video", data + "video/"}, {"path/document", data + "document/"},
        {"pencil/color", "#ff0000"}, {"pencil/transparent", 100}, {"pencil/thickness", 5},
        {"pencil/linestyle", 1}, {"erase/size", 100}, {"cameraresolution/width", 0},
        {"cameraresolution/height", 0}, {"hotkey/take_photo", "Space"}, {"file/file_name", "img"},
        {"file/num", 1}, {"file/current_num", 1}, {"file/num_length", 4}, {"file/num_offset", 1},
        {"file/createfolder_bydate", true}, {"watermark/enable", false},
        {"watermark/date_enable", false}, {"watermark/content", ""}, {"watermark/content_pos", 0},
        {"watermark/content_transparent", 100}, {"watermark/font_name", "Arial"},
        {"watermark/font_point", 10}, {"watermark/font_color", "#000000"},
        {"scanner/color_mode", 0}, {"scanner/mode", 5}, {"scanner/type", 9},
        {"scanner/auto_preview", false}, {"scanner/fill_holes", false},
        {"scanner/remove_black_border", false}, {"scanner/text_orientation_correction", false},
        {"scanner/remove_white_page", false}, {"scanner/trim", false},
        {"scanner/left_right_page", true}, {"scanner/iscot", false}, {"scanner/old_book", false},
        {"scanner/certificates_merge", 1}, {"scanner/capture_width", 0},
        {"scanner/capture_height", 0}, {"scanner/timer_time", 5}, {"scanner/sensitivity", 9},
        {"ocr/lang1", "ChinesePRC"}, {"ocr/lang2", "English"}, {"screenRecording/frameRate", 20},
        {"docscan/capture_width", 0}, {"docscan/capture_height", 0}, {"docscan/color_mode", 9},
        {"docscan/mode", 4}, {"docscan/type", 0}, {"docscan/singlepage_auto_hole_filling", false},
        {"docscan/singlepage_remove_black_border", true},
        {"docscan/singlepage_preview_after_scanning", false}, {"docscan/book_trim", true},
        {"docscan/book_finger_cots", false}, {"docscan/book_ancient_book", false},
        {"docscan/book_remove_white_page", true}, {"docscan/card_merge_direction", 1},
        {"translate/url", "https://openapi.youdao.com/ocrtransapi"}, {"translate/app_key", ""},
        {"translate/app_secret", ""}, {"lang/langid", "1033"}};
    // clang-format on
}

// Defaults are listed once in defaultKeys and used both for a fresh start and for the round trip,
// so a new key of the service needs an entry there and new counts in
// freshStartWritesEveryKeyAtItsDefault.
class TestConfigureService : public QObject
{
    Q_OBJECT
private:
    IConfigureService *service() { return IConfigureService::instance(); }
    QString file() { return IConfigureService::configurePath(); }
    // Brings file and globals back to a first start. The file has to go before readConfigure runs,
    // or the values of the preceding test would be read again. Nothing is written back here, so
    // the file holds just what a test puts there until writeConfigure is called.
    void freshStart()
    {
        // The result is ignored on purpose: on the very first run there is no file to remove.
        QFile::remove(file());
        // Set by hand because tests leave other languages behind: everyKeyRoundTrips ends with
        // "v_langid" in it, while defaultKeys expects "1033".
        g_langId = "1033";
        service()->readConfigure();
    }

private slots:
    void pathIsUnderDataFolder()
    {
        QCOMPARE(file(), QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                             "/ini/application.ini");
    }

    void freshStartWritesEveryKeyAtItsDefault()
    {
        freshStart();
        service()->writeConfigure();
        QSettings s(file(), QSettings::IniFormat);
        const auto keys = defaultKeys();
        QCOMPARE(keys.size(), 68);
        // The loop below looks up expected keys only, so a key written in addition to them would
        // show up in this count alone.
        QCOMPARE(s.allKeys().size(), 68);
        QVERIFY(!s.contains("common/3photo"));
        // Both sides are compared as text, because an ini file gives its values back as strings:
        // 275 is read as "275" and false as "false".
        for (const auto &key : keys)
            QVERIFY2(s.value(key.first).toString() == key.second.toString(),
                     qPrintable(key.first + " = " + s.value(key.first).toString()));
        // The default output folders exist after a start.
        QVERIFY(QDir(g_photoPath).exists());
        QVERIFY(QDir(g_videoPath).exists());
        QVERIFY(QDir(g_documentPath).exists());
    }

    void versionAndStartValues()
    {
        freshStart();
        QCOMPARE(g_version, QString("V2.1.87391_2026.11.17"));
        QCOMPARE(g_buildVariant, 8);
        QCOMPARE(int(g_currentMode), 0);
        QCOMPARE(g_logoFile, QString("logo.png"));
        QCOMPARE(g_languageList.size(), 8);
        QCOMPARE(g_languageList.at(0).first, QString("2052"));
        QCOMPARE(g_languageList.at(7).first, QString("1049"));
        // Entries 4 and 6 end in a zero-width space, which cannot be seen in an editor or on
        // screen. Retyping these names would lose it.
        QVERIFY(g_languageList.at(4).second.endsWith(QChar(0x200B)));
        QVERIFY(g_languageList.at(6).second.endsWith(QChar(0x200B)));
        // Allows exactly one character more than the plain name, which endsWith alone would not
        // pin down.
        QCOMPARE(g_languageList.at(4).second.size(), QString::fromUtf8("Français").size() + 1);
        // The resolution in memory starts at a real size although the stored cameraresolution and
        // docscan sizes default to 0.
        QCOMPARE(g_currentResolution.size, QSize(1600, 1200));
    }

    // A setter's value is in the file at once, for a reader that opens it afresh.
    void setterWritesAtOnce_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("photo format") << "format/photo" << QVariant("png");
        QTest::newRow("thickness") << "pencil/thickness" << QVariant(9);
        QTest::newRow("transparent") << "pencil/transparent" << QVariant(40);
        QTest::newRow("fill holes") << "scanner/fill_holes" << QVariant(true);
        QTest::newRow("text orientation") << "scanner/text_orientation_correction" << QVariant(true);
        // This row and the next belong to one setter call: setScannerCaptureSize splits its QSize
        // into a width key and a height key.
        QTest::newRow("capture width") << "scanner/capture_width" << QVariant(3264);
        QTest::newRow("capture height") << "scanner/capture_height" << QVariant(2448);
        QTest::newRow("current num") << "file/current_num" << QVariant(17);
        QTest::newRow("hotkey") << "hotkey/take_photo" << QVariant("Ctrl+P");
        QTest::newRow("lang") << "lang/langid" << QVariant("2052");
        // Zero is a real choice here and differs from the default of 1, so it must not be taken
        // for "not set".
        QTest::newRow("certificates merge") << "scanner/certificates_merge" << QVariant(0);
    }

    // Runs all the setters again for each row and then looks at that row's key only. A setter that
    // wrote to the key of another one would therefore fail the other one's row. writeConfigure is
    // never called, so what the file holds came from the setters.
    void setterWritesAtOnce()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        freshStart();
        service()->setPhotoFormat("png");
        service()->setPencilThickness(9);
        service()->setPencilTransparent(40);
        service()->setScannerFillHoles(true);
        service()->setScannerTextOrientationCorrection(true);
        service()->setScannerCaptureSize(QSize(3264, 2448));
        service()->setFileCurrentNum(17);
        service()->setTakePhotoHotkey("Ctrl+P");
        service()->setLangId("2052");
        service()->setScannerCertificatesMerge(0);
        QSettings s(file(), QSettings::IniFormat);
        QCOMPARE(s.value(key).toString(), expected.toString());
        // Only the keys that were set are in the file so far.
        QVERIFY(!s.contains("scanner/remove_black_border"));
    }

    // Reads the colour back twice: first from what the setter alone left in the file, then from
    // what writeConfigure put there. Both have to give the same colour.
    void pencilColorSurvivesWithoutClose()
    {
        freshStart();
        service()->setPencilColor(QColor(10, 200, 30));
        service()->readConfigure();
        QCOMPARE(g_pencilColor, QColor(10, 200, 30));
        service()->writeConfigure();
        QSettings s(file(), QSettings::IniFormat);
        // Two hex digits for each channel: 10 is 0a, 200 is c8 and 30 is 1e.
        QCOMPARE(s.value("pencil/color").toString(), QString("#0ac81e"));
        service()->readConfigure();
        QCOMPARE(g_pencilColor, QColor(10, 200, 30));
    }

    // Covers both ways a setting changes. The globals assigned directly reach the file only
    // through writeConfigure, whereas setScannerMode and setEraseSize store their keys themselves;
    // after a restart both kinds must be back.
    void changedValuesSurviveCloseAndRestart()
    {
        freshStart();
        g_watermarkEnable = true;
        g_watermarkContent = QString::fromUtf8("Entwurf – 草稿");
        g_docscanBookTrim = false;
        g_fileNumLength = 6;
        g_ocrLang2 = "German";
        service()->setScannerMode(7);
        service()->setEraseSize(40);
        {
            // A key the service does not know, written by another part of the program. The inner
            // scope matters: the QSettings destructor writes pending changes out before the
            // service saves, and the key must still be there at the end.
            QSettings s(file(), QSettings::IniFormat);
            s.setValue("OTA/LastAutoCheckTime", "2026-12-01");
        }
        service()->writeConfigure();

        // Start again from scratch values.
        g_watermarkEnable = false;
        // Each scratch value differs from the saved one, for example 0 against a saved length of
        // 6. Otherwise a readConfigure that skipped the key would still pass.
        g_watermarkContent.clear();
        g_docscanBookTrim = true;
        g_fileNumLength = 0;
        g_scannerMode = 0;
        g_eraseSize = 0;
        g_ocrLang2.clear();
        service()->readConfigure();
        QVERIFY(g_watermarkEnable);
        QCOMPARE(g_watermarkContent, QString::fromUtf8("Entwurf – 草稿"));
        QVERIFY(!g_docscanBookTrim);
        QCOMPARE(g_fileNumLength, 6);
        QCOMPARE(g_scannerMode, 7);
        QCOMPARE(g_eraseSize, 40);
        QCOMPARE(g_ocrLang2, QString("German"));
        QSettings s(file(), QSettings::IniFormat);
        QCOMPARE(s.value("OTA/LastAutoCheckTime").toString(), QString("2026-12-01"));
    }

    // Every key read at start comes back from its own global at close: a
    // mismatch between the reading and the writing side shows up here.
    void everyKeyRoundTrips()
    {
        // Gives each key a value other than its default, lets the service read them, deletes the
        // file and has it written anew from the globals. A key that is read into one global and
        // written from another comes back with the wrong value.
        freshStart();
        // KV_TEST_TMP must name a writable folder. Unset, it reads as empty and the path would
        // begin at the root, as "/roundtrip/".
        const QString folders = QString::fromLocal8Bit(qgetenv("KV_TEST_TMP")) + "/roundtrip/";
        QMap<QString, QString> changed;
        // Values the settings allow where the default's neighbour is not one.
        const QMap<QString, QString> allowed{{"common/backup_photo", "2"},
                                             {"format/photo", "png"},
                                             {"format/video", "avi"},
                                             {"format/mjpg_compres", "50"},
                                             {"pencil/linestyle", "2"},
                                             {"file/num_length", "6"},
                                             {"file/file_name", "scan"},
                                             {"hotkey/take_photo", "Ctrl+P"},
                                             {"watermark/content_transparent", "60"},
                                             {"watermark/font_color", "#123456"},
                                             {"scanner/type", "10"},
                                             {"scanner/certificates_merge", "2"},
                                             {"ocr/lang1", "German"},
                                             {"ocr/lang2", "French"},
                                             {"docscan/color_mode", "10"},
                                             {"docscan/card_merge_direction", "2"},
                                             {"translate/url", "https://127.0.0.1:9/ocrtransapi"}};
        // The order of the branches counts: the special cases come first, and the type of the
        // default decides only for keys that accept any value of that type.
        for (const auto &key : defaultKeys()) {
            const QVariant &def = key.second;
            QString value;
            if (allowed.contains(key.first)) {
                value = allowed.value(key.first);
            } else if (key.first.startsWith("path/")) {
                // mid(5) cuts off "path/", so "path/photo" becomes ".../roundtrip/photo/". The
                // folder has to exist before the read, since a configured folder whose parent is
                // missing is replaced by the default.
                value = folders + key.first.mid(5) + "/";
                QDir().mkpath(value);
            } else if (key.first == "pencil/color") {
                // The general text value would be "v_color", which is no colour and would be read
                // as the default red.
                value = "#123456";
            } else if (key.first == "pencil/transparent") {
                // A percentage; above 100 it is read as an older opacity.
                value = "37";
            } else if (def.type() == QVariant::Bool) {
                value = def.toBool() ? "false" : "true";
            } else if (def.type() == QVariant::Int) {
                // Moves the number off its default, for example dpi_value from 275 to 278 or
                // scanner/mode from 5 to 8.
                value = QString::number(def.toInt() + 3);
            } else {
                // Takes the part after the slash, so watermark/font_name gets "v_font_name". As
                // the text names its key, a mix-up of two strings can be told from the failure
                // message.
                value = "v_" + key.first.section('/', 1);
            }
            changed.insert(key.first, value);
        }
        {
            QSettings s(file(), QSettings::IniFormat);
            for (auto it = changed.cbegin(); it != changed.cend(); ++it)
                s.setValue(it.key(), it.value());
        }
        service()->readConfigure();
        // The language is handed over directly, so for this key the test checks the writing side
        // alone.
        g_langId = changed.value("lang/langid");
        // Without this the old entries would still be in the file, and a key that writeConfigure
        // forgot would pass with the value the test itself had put there.
        QFile::remove(file());
        service()->writeConfigure();

        QSettings s(file(), QSettings::IniFormat);
        // Catches keys written beyond those in the map, which the loop below does not look for.
        QCOMPARE(s.allKeys().size(), changed.size());
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            QVERIFY2(s.value(it.key()).toString() == it.value(),
                     qPrintable(it.key() + ": " + s.value(it.key()).toString() + " != " + it.value()));
    }

    // One bad entry must not spoil the rest: unreadable or missing keys fall back to their own
    // defaults, and valid neighbours keep their edited values.
    void handEditedFileFallsBackPerKey()
    {
        freshStart();
        // Fills the file with the whole set first, so that the edits below replace existing
        // entries and remove has an entry to take away.
        service()->writeConfigure();
        {
            QSettings s(file(), QSettings::IniFormat);
            s.setValue("format/dpi_value", "lots");
            s.setValue("scanner/trim", "perhaps");
            s.setValue("pencil/color", "not-a-colour");
            s.remove("scanner/sensitivity");
            // This and the two values after it are valid and differ from the defaults 5, "img" and
            // true, so a fallback of the whole file would be noticed.
            s.setValue("scanner/timer_time", 12);
            s.setValue("file/file_name", "scan");
            s.setValue("scanner/left_right_page", false);
        }
        service()->readConfigure();
        QCOMPARE(g_dpiValue, 275);
        QCOMPARE(g_scannerTrim, false);
        QCOMPARE(g_pencilColor, QColor(Qt::red));
        QCOMPARE(g_scannerSensitivity, 9);
        // Good keys beside the bad ones are kept.
        QCOMPARE(g_scannerTimerTime, 12);
        QCOMPARE(g_fileName, QString("scan"));
        QCOMPARE(g_scannerLeftRightPage, false);
    }

    // A configured folder that is gone is made again where its parent is; one
    // whose parent is gone too (a drive away) is not made: the default stands
    // in for this start and the setting stays as it was.
    void missingFoldersAreMadeWhereTheirParentIs()
    {
        freshStart();
        const QString base = QString::fromLocal8Bit(qgetenv("KV_TEST_TMP")) + "/gone/";
        // Clears what an earlier run left, or photos/ might exist already and the test would prove
        // nothing. Only the base folder is then made again.
        QDir(base).removeRecursively();
        QVERIFY(QDir().mkpath(base));
        {
            QSettings s(file(), QSettings::IniFormat);
            // The parent of photos/ is the base folder, which exists. The parent of videos/ is
            // drive/, which does not.
            s.setValue("path/photo", base + "photos/");
            s.setValue("path/video", base + "drive/videos/");
        }
        service()->readConfigure();
        QVERIFY(QDir(base + "photos/").exists());
        QCOMPARE(g_photoPath, base + "photos/");
        // Creating the whole path at once would have made drive/ as well; this shows that only the
        // last folder of a path is made.
        QVERIFY(!QFileInfo::exists(base + "drive"));
        QCOMPARE(g_videoPath, getAppDataPath("video/"));
        QSettings s(file(), QSettings::IniFormat);
        QCOMPARE(s.value("path/photo").toString(), base + "photos/");
        // The fallback must stay in memory. Written to the file, it would replace the user's
        // folder for good after one start without the drive.
        QCOMPARE(s.value("path/video").toString(), base + "drive/videos/");
    }

    void currentResolutionIsStoredByScreen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("widthKey");
        // A null key name marks the mode in which neither pair of size keys may appear in the
        // file.
        QTest::newRow("visualizer writes nothing") << 2 << QString();
        QTest::newRow("document camera") << 3 << QString("cameraresolution/width");
        QTest::newRow("document scan") << 4 << QString("docscan/capture_width");
    }

    // The same call ends up under different keys depending on g_currentMode, so the mode has to be
    // set before the setter. The value in memory changes in each of the modes tested.
    void currentResolutionIsStoredByScreen()
    {
        QFETCH(int, mode);
        QFETCH(QString, widthKey);
        freshStart();
        g_currentMode = mode;
        service()->setCurrentResolution(CameraResolution(2592, 1944));
        // Reset before the checks, because a failing QCOMPARE leaves the function at once and
        // would carry the mode into the next test.
        g_currentMode = 0;
        QCOMPARE(service()->getCurrentResolution().size, QSize(2592, 1944));
        QSettings s(file(), QSettings::IniFormat);
        if (widthKey.isEmpty()) {
            QVERIFY(!s.contains("cameraresolution/width"));
            QVERIFY(!s.contains("docscan/capture_width"));
        } else {
            QCOMPARE(s.value(widthKey).toInt(), 2592);
            // replace changes the string in place, hence the copy. It turns
            // "docscan/capture_width" into "docscan/capture_height".
            QCOMPARE(s.value(QString(widthKey).replace("width", "height")).toInt(), 1944);
        }
    }

    // A missing key yields the text "null", not an invalid QVariant, so callers have to compare
    // with that string. Keys outside the known set can be stored and read the same way.
    void valueOfMissingKeyIsNull()
    {
        freshStart();
        QCOMPARE(service()->value("no/such").toString(), QString("null"));
        QVERIFY(service()->setValue("some/key", 5));
        QCOMPARE(service()->value("some/key").toInt(), 5);
    }

    // The pen's transparency is a percentage; a file of the older opacity
    // scale (0-255, default 200) is converted once and written back.
    void pencilTransparencyScale_data()
    {
        // Values above 100 count as the old scale and become value * 100 / 255, rounded down: 200
        // gives 78.4 and so 78, 101 gives 39.6 and so 39. Results stop at 100, which is where 400
        // ends up. 100 itself is already a percentage.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("old default 200") << 200 << 78;
        QTest::newRow("full opacity 255") << 255 << 100;
        QTest::newRow("past the old scale") << 400 << 100;
        QTest::newRow("just above 100") << 101 << 39;
        QTest::newRow("a percentage stays") << 100 << 100;
        QTest::newRow("zero stays") << 0 << 0;
    }

    void pencilTransparencyScale()
    {
        QFETCH(int, stored);
        QFETCH(int, expected);
        freshStart();
        {
            QSettings s(file(), QSettings::IniFormat);
            s.setValue("pencil/transparent", stored);
        }
        service()->readConfigure();
        QCOMPARE(service()->getPencilTransparent(), expected);
        QSettings s(file(), QSettings::IniFormat);
        // writeConfigure has not run, so the converted number got into the file during the read
        // itself.
        QCOMPARE(s.value("pencil/transparent").toInt(), expected);
        // Read again, the converted value is not converted a second time.
        service()->readConfigure();
        // Holds because no converted value is above 100, the mark from which a number is taken for
        // the old scale.
        QCOMPARE(service()->getPencilTransparent(), expected);
    }

    // 0 split, 1 up and down, 2 left and right: the value as stored.
    void certificatesMergeKeepsItsValue()
    {
        freshStart();
        QCOMPARE(service()->getScannerCertificatesMerge(), 1);
        // 3 lies outside the three known choices and still has to come back unchanged: the setter
        // neither limits nor maps its argument.
        for (int merge : {2, 0, 3}) {
            service()->setScannerCertificatesMerge(merge);
            QCOMPARE(service()->getScannerCertificatesMerge(), merge);
        }
    }
};

QTEST_MAIN(TestConfigureService)
#include "tst_configureservice.moc"

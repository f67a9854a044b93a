// The real program on a real X display in the languages it offers, read back
// through the text probe it is started with: the main window in Chinese,
// Japanese and Russian with every text translated and drawn with real
// glyphs, and a language change made as a user makes it (Settings, the
// language list, Ok in the question), after which the restarted program
// shows its tabs and dialogs in the new language.
#include <QtTest>

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include <csignal>

#include "catalogue.h"
#include "x11windows.h"
#include "testpaths.h"

namespace {

QString programData()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/kestavon-scanner";
}

QString probeFolder()
{
    return qEnvironmentVariable("KV_TEST_TMP") + "/probe";
}

QJsonObject snapshotOf(qint64 pid)
{
    QFile file(probeFolder() + QString("/%1.json").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QRect rectOf(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// The shown window of a class, or an empty object.
QJsonObject windowOf(qint64 pid, const QString &className)
{
    for (const QJsonValue &w : snapshotOf(pid).value("windows").toArray()) {
        if (w.toObject().value("class").toString() == className)
            return w.toObject();
    }
    return {};
}

// The widget of the window whose text (or tool tip) is this.
QJsonObject widgetWith(const QJsonObject &window, const QString &text, bool toolTip = false)
{
    for (const QJsonValue &v : window.value("widgets").toArray()) {
        const QJsonObject w = v.toObject();
        if (w.value(toolTip ? "toolTip" : "text").toString() == text)
            return w;
    }
    return {};
}

QStringList textsOf(const QJsonObject &window)
{
    QStringList texts;
    for (const QJsonValue &v : window.value("widgets").toArray()) {
        const QJsonObject w = v.toObject();
        for (const char *field : {"text", "toolTip"}) {
            const QString text = w.value(field).toString().trimmed();
            if (!text.isEmpty())
                texts << text;
        }
    }
    return texts;
}

// Every character of the window's texts that no font could draw.
QString missingGlyphsOf(const QJsonObject &window)
{
    QString missing;
    for (const QJsonValue &v : window.value("widgets").toArray())
        missing += v.toObject().value("missing").toString();
    for (const QJsonValue &list : window.value("lists").toArray()) {
        for (const QJsonValue &row : list.toObject().value("rows").toArray())
            missing += row.toObject().value("missing").toString();
    }
    return missing;
}

// The texts of the window that do not fit their widgets.
QStringList clippedOf(const QJsonObject &window)
{
    QStringList clipped;
    for (const QJsonValue &v : window.value("widgets").toArray()) {
        if (v.toObject().value("clipped").toBool())
            clipped << v.toObject().value("text").toString();
    }
    return clipped;
}

// The row of a shown list (a combo box's pop-up) with this text.
QRect rowWith(qint64 pid, const QString &text)
{
    for (const QJsonValue &w : snapshotOf(pid).value("windows").toArray()) {
        for (const QJsonValue &list : w.toObject().value("lists").toArray()) {
            for (const QJsonValue &row : list.toObject().value("rows").toArray()) {
                if (row.toObject().value("text").toString() == text)
                    return rectOf(row.toObject().value("rect"));
            }
        }
    }
    return {};
}

bool alive(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) != "Z";
}

// A program that wrote a snapshot and runs, other than those given.
qint64 newInstance(const QList<qint64> &known)
{
    for (const QString &name : QDir(probeFolder()).entryList({"*.json"}, QDir::Files)) {
        const qint64 pid = QFileInfo(name).baseName().toLongLong();
        if (pid > 0 && !known.contains(pid) && alive(pid))
            return pid;
    }
    return 0;
}

QString grabScreen(const QString &name)
{
    const QString folder = kvtest::testPath("KV_TEST_SCREENS_DIR");
    QDir().mkpath(folder);
    // The screen's size in the name: the test runs on more than one.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString path = folder + QString("/%1-%2x%3.png").arg(name).arg(screen.width()).arg(screen.height());
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    qInfo("screen %s", qPrintable(path));
    return path;
}

// One language of the program: its compiled catalogue, as the program loads
// it, and its source catalogue for the scan of the whole window.
struct Language
{
    QString id;
    QTranslator translator;
    QTranslator qtTranslator; // Qt's own texts (its dialogs and buttons)
    kvtest::Catalogue catalogue;

    explicit Language(const QString &langId) : id(langId)
    {
        translator.load(kvtest::testPath("KV_LANG_BUILD_DIR") + "/" + id + ".qm");
        qtTranslator.load(kvtest::testPath("KV_LANG_BUILD_DIR") + "/qt_" + id + ".qm");
        catalogue = kvtest::readCatalogue(kvtest::testPath("KV_LANG_SOURCE_DIR") + "/" + id + ".ts");
    }

    QString tr(const char *context, const char *source) const
    {
        const QString t = translator.translate(context, source);
        return t.isEmpty() ? QString::fromUtf8(source) : t;
    }

    QString qtTr(const char *context, const char *source) const
    {
        const QString t = qtTranslator.translate(context, source);
        return t.isEmpty() ? QString::fromUtf8(source) : t;
    }

    // Texts of the window shown in English although the catalogue has them
    // in this language: a text that is not translated where it is shown.
    QStringList untranslated(const QJsonObject &window) const
    {
        QSet<QString> translations, english;
        for (const kvtest::CatalogueEntry &e : catalogue.entries) {
            for (const QString &t : e.translations)
                translations << t.trimmed();
        }
        for (const kvtest::CatalogueEntry &e : catalogue.entries) {
            if (!e.translations.isEmpty() && e.translations.first() != e.source &&
                !translations.contains(e.source.trimmed()))
                english << e.source.trimmed();
        }
        // A Chinese window has no Latin words but those its catalogue gives
        // (the product's name): any other is a text that never went through
        // translation at all.
        const bool chinese = id == "2052" || id == "1028";
        static const QRegularExpression latinWord("[A-Za-z]{2,}");
        QStringList found;
        for (const QString &text : textsOf(window)) {
            const bool foreign = chinese && text.contains(latinWord) && !translations.contains(text);
            if ((english.contains(text) || foreign) && !found.contains(text))
                found << text;
        }
        return found;
    }
};

// The real program, started under the text probe.
class Program
{
public:
    // What a failed test leaves running is ended, so the next program does
    // not find it as the running instance.
    ~Program()
    {
        for (qint64 pid : qAsConst(m_pids)) {
            if (!alive(pid))
                continue;
            ::kill(pid_t(pid), SIGTERM);
            if (!QTest::qWaitFor([pid] { return !alive(pid); }, 30000))
                ::kill(pid_t(pid), SIGKILL);
        }
        if (m_display)
            XCloseDisplay(m_display);
    }

    // program: a copy of the program elsewhere (with the build's libraries).
    bool start(const QString &langId, const QString &program = QString())
    {
        {
            QSettings ini(programData() + "/ini/application.ini", QSettings::IniFormat);
            ini.setValue("lang/langid", langId);
        }
        m_display = XOpenDisplay(nullptr);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KV_VIRTUAL_CAMERA", "none");
        environment.insert("LD_PRELOAD", kvtest::testPath("KV_TEXT_PROBE"));
        environment.insert("KV_TEXT_PROBE_DIR", probeFolder());
        const QString built = kvtest::testPath("KV_PROGRAM_PATH");
        environment.insert("LD_LIBRARY_PATH",
                           QFileInfo(built).path() + ":" + environment.value("LD_LIBRARY_PATH"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(program.isEmpty() ? built : program, QStringList());
        if (!m_display || !m_process.waitForStarted())
            return false;
        m_pid = m_process.processId();
        m_pids << m_pid;
        return true;
    }

    qint64 pid() const { return m_pid; }
    Display *display() const { return m_display; }

    // The instance that a restart brought up becomes the program.
    bool followRestart()
    {
        qint64 next = 0;
        if (!QTest::qWaitFor([&] { return (next = newInstance(m_pids)) != 0; }, 60000))
            return false;
        m_pid = next;
        m_pids << next;
        return true;
    }

    void click(const QRect &r) { kvtest::pressButtonAt(m_display, r.center(), Button1); }

    // Closed as a window manager closes the main window.
    bool close()
    {
        QSize size;
        // The main window: on a smaller screen it is smaller too, but wider
        // than any toast or box.
        const Window window = kvtest::findWindowOf(m_display, m_pid, &size,
                                                   QGuiApplication::primaryScreen()->size().width() * 3 / 5);
        if (!window)
            return false;
        kvtest::requestClose(m_display, window);
        return QTest::qWaitFor([&] { return !alive(m_pid); }, 60000) && reaped();
    }

    // Ended, with a dialog still open.
    bool end()
    {
        ::kill(pid_t(m_pid), SIGTERM);
        return QTest::qWaitFor([&] { return !alive(m_pid); }, 60000) && reaped();
    }

    // The first instance is this test's child: its end is collected.
    bool reaped() { return m_pid != m_process.processId() || m_process.waitForFinished(30000); }

private:
    QProcess m_process;
    Display *m_display = nullptr;
    qint64 m_pid = 0;
    QList<qint64> m_pids;
};

// The tabs of the main window that the program's configuration shows, by
// their English texts.
const char *const kShownTabs[] = {"Scanner", "File Processing", "Document Camera"};

} // namespace

class TestLanguageScreens : public QObject
{
    Q_OBJECT
private:
    // The main window is up in this language: its tabs read back as the
    // catalogue has them, nothing of it is left in English and every
    // character has a glyph.
    void checkMainWindow(const Program &program, const Language &language)
    {
        QJsonObject window;
        const QString firstTab = language.tr("IEditTitle", kShownTabs[0]);
        QTRY_VERIFY2_WITH_TIMEOUT(
            !widgetWith(window = windowOf(program.pid(), "MainFrame"), firstTab).isEmpty(),
            qPrintable("no tab \"" + firstTab + "\" in:\n" + textsOf(window).join(" | ")), 60000);
        int translated = 0;
        for (const char *tab : kShownTabs) {
            const QString shown = language.tr("IEditTitle", tab);
            translated += shown != QLatin1String(tab);
            QVERIFY2(!widgetWith(window, shown).isEmpty(), qPrintable(shown + " not shown"));
        }
        // French keeps "Scanner"; no language keeps all three.
        QVERIFY(language.id == "1033" || translated >= 2);
        const QStringList english = language.untranslated(window);
        QVERIFY2(english.isEmpty(), qPrintable("shown untranslated: " + english.join(" | ")));
        const QString missing = missingGlyphsOf(window);
        QVERIFY2(missing.isEmpty(), qPrintable("no glyph for: " + missing));
        QVERIFY2(clippedOf(window).isEmpty(), qPrintable("cut off: " + clippedOf(window).join(" | ")));
    }

    // Qt's own texts are in the language of the program's: the file dialog
    // of "Add Files" (Qt's) reads back as Qt's catalogue of that language
    // has it, closed again with its Cancel.
    void checkFileDialog(Program &program, const Language &language, const QString &shotName)
    {
        const QJsonObject main = windowOf(program.pid(), "MainFrame");
        const QString addFiles = language.tr("IDocument", "Add Files");
        QJsonObject add = widgetWith(main, addFiles);
        if (add.isEmpty())
            add = widgetWith(main, addFiles, true);
        QVERIFY2(!add.isEmpty(), qPrintable("no \"" + addFiles + "\" in:\n" + textsOf(main).join(" | ")));
        program.click(rectOf(add.value("rect")));
        QJsonObject dialog;
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog = windowOf(program.pid(), "QFileDialog")).isEmpty(), 30000);
        const QString lookIn = language.qtTr("QFileDialog", "Look in:");
        const QString cancel = language.qtTr("QPlatformTheme", "Cancel");
        QVERIFY2(!widgetWith(dialog, lookIn).isEmpty(),
                 qPrintable(lookIn + " not in " + textsOf(dialog).join(" | ")));
        const QJsonObject cancelButton = widgetWith(dialog, cancel);
        QVERIFY2(!cancelButton.isEmpty(), qPrintable(cancel + " not in " + textsOf(dialog).join(" | ")));
        grabScreen(shotName);
        program.click(rectOf(cancelButton.value("rect")));
        QTRY_VERIFY_WITH_TIMEOUT(windowOf(program.pid(), "QFileDialog").isEmpty(), 30000);
    }

    // Opens the settings dialog through the title bar's button and answers
    // its window.
    QJsonObject openSettings(Program &program, const Language &language)
    {
        const QJsonObject main = windowOf(program.pid(), "MainFrame");
        const QJsonObject settings = widgetWith(main, language.tr("IEditTitle", "Settings"), true);
        if (settings.isEmpty())
            return {};
        program.click(rectOf(settings.value("rect")));
        QJsonObject dialog;
        if (!QTest::qWaitFor([&] { return !(dialog = windowOf(program.pid(), "ISettingFrame")).isEmpty(); },
                             30000))
            return {};
        return dialog;
    }

    // The dialog's page buttons read back in the language (its title is
    // painted: the screenshot shows it).
    void checkSettingsDialog(const QJsonObject &dialog, const Language &language)
    {
        QVERIFY(!dialog.isEmpty());
        for (const char *page : {"General", "Format", "Storage", "Hotkey"}) {
            const QString shown = language.tr("ISettingFrame", page);
            QVERIFY2(!widgetWith(dialog, shown).isEmpty(),
                     qPrintable(shown + " not in " + textsOf(dialog).join(" | ")));
        }
        const QStringList english = language.untranslated(dialog);
        QVERIFY2(english.isEmpty(), qPrintable("shown untranslated: " + english.join(" | ")));
        const QString missing = missingGlyphsOf(dialog);
        QVERIFY2(missing.isEmpty(), qPrintable("no glyph for: " + missing));
        QVERIFY2(clippedOf(dialog).isEmpty(), qPrintable("cut off: " + clippedOf(dialog).join(" | ")));
    }

    // Picks a language in the open settings dialog's list and answers the
    // question, whose buttons are read back first, with Ok.
    void chooseLanguage(Program &program, const QJsonObject &dialog, const Language &from,
                        const QString &name, const QString &shotName)
    {
        QJsonObject combo;
        for (const QJsonValue &v : dialog.value("widgets").toArray()) {
            if (v.toObject().value("items").toArray().contains(name))
                combo = v.toObject();
        }
        QVERIFY2(!combo.isEmpty(), qPrintable("no language list holding " + name));
        program.click(rectOf(combo.value("rect")));
        QRect row;
        QTRY_VERIFY_WITH_TIMEOUT(!(row = rowWith(program.pid(), name)).isEmpty(), 30000);
        program.click(row);

        QJsonObject question;
        QTRY_VERIFY_WITH_TIMEOUT(!(question = windowOf(program.pid(), "IMsgBox")).isEmpty(), 30000);
        const QString text =
            from.tr("ISettingFrame", "Restart the software, to activate the language setting.");
        QVERIFY2(!widgetWith(question, text).isEmpty(), qPrintable(textsOf(question).join(" | ")));
        const QJsonObject ok = widgetWith(question, from.tr("IMsgBox", "Ok"));
        QVERIFY2(!ok.isEmpty(), qPrintable(textsOf(question).join(" | ")));
        QVERIFY2(!widgetWith(question, from.tr("IMsgBox", "Cancel")).isEmpty(),
                 qPrintable(textsOf(question).join(" | ")));
        QVERIFY2(from.untranslated(question).isEmpty(), qPrintable(from.untranslated(question).join(" | ")));
        QVERIFY2(clippedOf(question).isEmpty(), qPrintable("cut off: " + clippedOf(question).join(" | ")));
        grabScreen(shotName);
        program.click(rectOf(ok.value("rect")));
    }

private slots:
    void initTestCase()
    {
        QDir(probeFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(probeFolder()));
    }

    // The main window in the language's catalogue; a language the program
    // has no catalogue for (the system's, at a first start), or whose
    // catalogue is damaged, in the English one, whose texts mend spellings
    // of the sources. Qt's file dialog speaks the language the window does.
    void mainWindowInLanguage_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<bool>("damaged"); // the language's catalogue, in a copy of the program
        QTest::newRow("2052 Simplified Chinese") << "2052"
                                                 << "2052" << false;
        QTest::newRow("1028 Traditional Chinese") << "1028"
                                                  << "1028" << false;
        QTest::newRow("1041 Japanese") << "1041"
                                       << "1041" << false;
        QTest::newRow("1049 Russian") << "1049"
                                      << "1049" << false;
        QTest::newRow("1031 German, no catalogue") << "1031"
                                                   << "1033" << false;
        QTest::newRow("1036 French, damaged catalogue") << "1036"
                                                        << "1033" << true;
    }
    void mainWindowInLanguage()
    {
        QFETCH(QString, id);
        QFETCH(QString, catalogue);
        QFETCH(bool, damaged);
        const Language language(catalogue);
        QVERIFY(!language.translator.isEmpty());
        QString copy;
        if (damaged) {
            // The program beside its catalogues, the language's cut by a byte.
            const QString folder = qEnvironmentVariable("KV_TEST_TMP") + "/damaged-" + id;
            const QString built = kvtest::testPath("KV_LANG_BUILD_DIR");
            QVERIFY(QDir(folder).removeRecursively() && QDir().mkpath(folder + "/lang"));
            copy = folder + "/kestavon-scanner";
            QVERIFY(QFile::copy(kvtest::testPath("KV_PROGRAM_PATH"), copy));
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            for (const QString &name :
                 {QString("1033.qm"), QString("qt_1033.qm"), id + ".qm", "qt_" + id + ".qm"}) {
                for (const QString &file : {name, name + ".sum"})
                    QVERIFY(!QFile::exists(built + "/" + file) ||
                            QFile::copy(built + "/" + file, folder + "/lang/" + file));
            }
            QFile cut(folder + "/lang/" + id + ".qm");
            QVERIFY(cut.open(QIODevice::ReadWrite) && cut.resize(cut.size() - 1));
            QFile::remove(programData() + "/log/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
        }
        Program program;
        QVERIFY(program.start(id, copy));
        checkMainWindow(program, language);
        grabScreen("language-" + id + (damaged ? "-damaged" : "") + "-main");
        checkFileDialog(program, language, "language-" + id + (damaged ? "-damaged" : "") + "-filedialog");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(program.close());
        if (damaged) {
            // The log names the damaged catalogue, as a failure.
            QFile log(programData() + "/log/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(log.readAll());
            QVERIFY2(text.contains(" Critical: Translation catalogue not loaded, damaged: " +
                                   QFileInfo(copy).path() + "/lang/" + id + ".qm"),
                     qPrintable(text.right(3000)));
        }
    }

    // English to French, then French to Chinese with the question asked in
    // French: each restarted program is in the new language throughout.
    void languageChangeRestartsTranslated()
    {
        const Language english("1033");
        Program program;
        QVERIFY(program.start("1033"));
        checkMainWindow(program, english);
        QJsonObject dialog = openSettings(program, english);
        QVERIFY(!dialog.isEmpty());

        const struct
        {
            const char *id;
            const char *name; // as the language list shows it
        } steps[] = {{"1036", "Fran\u00e7ais\u200b"}, {"2052", "\u7b80\u4f53\u4e2d\u6587"}};
        const Language *from = &english;
        QList<QSharedPointer<Language>> languages;
        for (const auto &step : steps) {
            languages << QSharedPointer<Language>::create(QString(step.id));
            const Language &to = *languages.last();
            chooseLanguage(program, dialog, *from, QString::fromUtf8(step.name),
                           "language-" + from->id + "-question");
            if (QTest::currentTestFailed())
                return;
            QVERIFY(program.followRestart());
            checkMainWindow(program, to);
            if (QTest::currentTestFailed())
                return;
            grabScreen("language-" + to.id + "-main");
            dialog = openSettings(program, to);
            checkSettingsDialog(dialog, to);
            grabScreen("language-" + to.id + "-settings");
            QCOMPARE(QSettings(programData() + "/ini/application.ini", QSettings::IniFormat)
                         .value("lang/langid")
                         .toString(),
                     to.id);
            from = &to;
        }
        QVERIFY(program.end());
    }
};

QTEST_MAIN(TestLanguageScreens)
#include "tst_languagescreens.moc"

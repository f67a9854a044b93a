// The recognition languages the OCR dialog and page offer: each one's data
// is installed, and the real engine reads a rendered line in languages of
// other alphabets and scripts.
#include <QtTest>

#include "customui/document/ocrlanguages.h"
#include "ocr/sdk/frengineloader.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrengine/ocrenginehooks.h"
#include "ocrpages.h"
#include "ocrrunrecorder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString dataFolder()
{
    QString folder = qEnvironmentVariable("TESSDATA_PREFIX", "/usr/share/tesseract-ocr/5/tessdata/");
    return folder.endsWith('/') ? folder : folder + '/';
}

// The Debian package that installs a model: tesseract-ocr-<language>, or
// tesseract-ocr-script-<ISO 15924 code> for a script's model.
QString debianPackage(const QString &code)
{
    static const QMap<QString, QString> scripts{{"Cyrillic", "script-cyrl"}};
    return "tesseract-ocr-" + scripts.value(code, code.toLower().replace('_', '-'));
}

// Every engine language name the dialog can hand over: its fixed choices
// and the list under "Other".
QStringList offeredEngineNames()
{
    QStringList names;
    for (const OcrLanguageChoice &choice : kOcrLanguageChoices)
        names << QString::fromLatin1(choice.lang).split(',', Qt::SkipEmptyParts);
    for (const QStringList &entry : ocrLanguageTable())
        names << entry.last();
    names.removeDuplicates();
    return names;
}

QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression("\\s"));
}

} // namespace

class TestOcrLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(ocrengine::hooks::attach(frEngineLibraryPath().toStdString()), dlerror());
        m_recorder = new OcrRunRecorder;
    }

    void offeredLanguagesHaveTheirData()
    {
        const QStringList names = offeredEngineNames();
        // The 40 of the list, with the two Chinese of the fixed choices among them.
        QCOMPARE(names.size(), 40);
        QStringList missing;
        for (const QString &name : names) {
            const QString codes =
                QString::fromStdString(ocrengine::hooks::tesseractLanguages(name.toStdString()));
            QVERIFY2(!codes.isEmpty(), qPrintable(name + " has no recognition model"));
            for (const QString &code : codes.split('+')) {
                const QString file = dataFolder() + code + ".traineddata";
                if (!QFileInfo(file).isFile())
                    missing << QString("%1: %2 is missing; install the package %3")
                                   .arg(name, file, debianPackage(code));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    void readsARenderedLine_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("French") << "French"
                                << QString::fromUtf8("Le garçon déjà très âgé mangeait une crêpe");
        QTest::newRow("German") << "German" << QString::fromUtf8("Größere Äpfel für übermäßig schöne Bäume");
        QTest::newRow("Russian") << "Russian"
                                 << QString::fromUtf8("Съешь же ещё этих мягких французских булок");
        QTest::newRow("Japanese") << "Japanese" << QString::fromUtf8("日本語の文字を読み取ります");
    }

    // The line comes back as written: a language's own letters are read
    // only with its model.
    void readsARenderedLine()
    {
        QFETCH(QString, language);
        QFETCH(QString, line);
        const QString image = m_dir.filePath(language + ".png");
        QVERIFY(ocrpages::savePage(image, {line}, ocrpages::kA4Width));
        const QString output = m_dir.filePath(language + ".txt");

        OcrParameter parameter;
        parameter.images = QStringList{image};
        parameter.outputFile = output;
        parameter.exportType = ExportTxt;
        parameter.languages = language;
        const int run = IOcrEngine::instance()->startOcr(parameter);
        OcrRunRecorder::drain();
        QCOMPARE(m_recorder->errorsOf(run), QStringList());
        QCOMPARE(m_recorder->progressOf(run).value(m_recorder->progressOf(run).size() - 1), 100);
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(withoutBlanks(QString::fromUtf8(file.readAll())), withoutBlanks(line));
    }

private:
    QTemporaryDir m_dir;
    OcrRunRecorder *m_recorder = nullptr;
};

QTEST_MAIN(TestOcrLanguages)
#include "tst_ocrlanguages.moc"

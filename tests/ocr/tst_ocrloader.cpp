// Loading the OCR engine when its library is missing or is not an engine.
// The test runs from a folder of its own, whose Ocrpack/lib it arranges.
#include <QtTest>

#include "ocr/sdk/frengineloader.h"
#include "ocr/sdk/iocrengine.h"
#include "ocrrunrecorder.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

class TestOcrLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failedLoad_data();
    void failedLoad();

private:
    QString ocrpack() const { return QCoreApplication::applicationDirPath() + "/Ocrpack"; }
    OcrRunRecorder *m_recorder = nullptr;
};

void TestOcrLoader::initTestCase()
{
    LogCollector::install();
    m_recorder = new OcrRunRecorder;
}

void TestOcrLoader::cleanupTestCase()
{
    QDir(ocrpack()).removeRecursively();
}

void TestOcrLoader::failedLoad_data()
{
    QTest::addColumn<bool>("stub");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("library missing") << false << "LoadLibraryEx error;" + frEngineLibraryPath();
    QTest::newRow("InitializeEngine missing") << true << "get InitializeEngineFunc error;";
}

void TestOcrLoader::failedLoad()
{
    QFETCH(bool, stub);
    QFETCH(QString, logLine);
    QDir(ocrpack()).removeRecursively();
    if (stub) {
        QVERIFY(QDir().mkpath(ocrpack() + "/lib"));
        QVERIFY(QFile::link(kvtest::testPath("KV_STUB_ENGINE"), frEngineLibraryPath()));
    }

    // Every request tries again and fails the same way.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCollector::clear();
        m_recorder->clear();
        OcrParameter parameter;
        parameter.images = QStringList{"page.png"};
        parameter.outputFile = QDir::temp().filePath("never.docx");
        parameter.languages = "English";
        const int run = IOcrEngine::instance()->startOcr(parameter);
        OcrRunRecorder::drain();
        QCOMPARE(m_recorder->errorsOf(run), QStringList{"Error while loading ABBYY FineReader Engine"});
        QCOMPARE(m_recorder->progressOf(run), QList<int>());
        QVERIFY2(LogCollector::lines().contains(logLine), qPrintable(LogCollector::lines().join('\n')));
        QVERIFY(!QFile::exists(parameter.outputFile));
    }
    // Nothing of a library that is no engine stays loaded.
    QVERIFY(!dlopen(frEngineLibraryPath().toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD));
}

QTEST_GUILESS_MAIN(TestOcrLoader)
#include "tst_ocrloader.moc"

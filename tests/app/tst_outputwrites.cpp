// Files a user exports or captures, written by the program's own code in a
// child process (outputwriter): killed in the middle of its writing, the
// child leaves the earlier file or none under the file's name, never a part
// of the new one; finished, its files have the mode the umask gives (or the
// mode of the file they replace).
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "iglobals.h"
#include "ireplacingfile.h"
#include "testpaths.h"

namespace {

constexpr int kChildCeilingMs = 120000;

// Earlier files of the folder, by name, with their content.
using Files = QMap<QString, QByteArray>;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Files filesOf(const QString &folder)
{
    Files files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, readAll(folder + '/' + name));
    return files;
}

int modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The earlier file each kind replaces or appends to (none where the name
// is new every time); large, so that copying it is a real write too.
QByteArray earlierContent(const QString &name)
{
    QByteArray content;
    if (name == "barcode.csv") {
        for (int i = 0; i < 20000; ++i)
            content += QByteArray::number(400638133393100LL + i) + ",/photos/earlier.jpg\r\n";
    } else {
        content = "the file the user had: " + name.toUtf8() + '\n';
        content = content.repeated(50000);
    }
    return content;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The writer for kind into folder, stopping itself in folder when asked.
void startWriter(QProcess &child, const QStringList &arguments, const QString &stopIn = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!stopIn.isEmpty())
        environment.insert("KV_STOP_IN", stopIn);
    environment.insert("OMP_THREAD_LIMIT", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(stopIn.isEmpty() ? QProcess::ForwardedChannels
                                                 : QProcess::ForwardedErrorChannel);
    child.start(kvtest::testPath("KV_OUTPUTWRITER_PATH"), arguments);
}

// clang-format off
void addKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("earlier"); // the output's name when one exists before
    QTest::newRow("captured page") << "page" << "page.jpg";
    QTest::newRow("PDF export") << "pdf" << "export.pdf";
    QTest::newRow("TIF export") << "tif" << "export.tif";
    QTest::newRow("OCR text") << "ocr-txt" << "result.txt";
    QTest::newRow("OCR PDF") << "ocr-pdf" << "result.pdf";
    QTest::newRow("OCR Word") << "ocr-docx" << "result.docx";
    QTest::newRow("OCR workbook") << "ocr-xlsx" << "result.xlsx";
    QTest::newRow("barcode.csv") << "barcode" << "barcode.csv";
    QTest::newRow("ID-card record") << "idcard" << "";
    QTest::newRow("screen recording") << "screenrecording" << "";
    QTest::newRow("time-lapse video") << "timelapse" << "";
}
// clang-format on

} // namespace

class TestOutputWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedWhileWriting_data() { addKinds(); }
    void killedWhileWriting();
    void modeFollowsUmask_data();
    void modeFollowsUmask();

private:
    QString newFolder();
    QTemporaryDir m_root;
    int m_folders = 0;
};

void TestOutputWrites::initTestCase()
{
    QVERIFY(m_root.isValid());
    // This process plays the writer's next start: it reads the writer's
    // list of the folders its temporary files were made in.
    QCoreApplication::setApplicationName(QFileInfo(kvtest::testPath("KV_OUTPUTWRITER_PATH")).fileName());
}

QString TestOutputWrites::newFolder()
{
    const QString folder = m_root.filePath(QString("out%1").arg(++m_folders));
    return QDir().mkpath(folder) ? folder : QString();
}

void TestOutputWrites::killedWhileWriting()
{
    QFETCH(QString, kind);
    QFETCH(QString, earlier);
    const QString folder = newFolder();
    if (!earlier.isEmpty())
        QVERIFY(writeFile(folder + '/' + earlier, earlierContent(earlier)));
    const Files before = filesOf(folder);

    QProcess child;
    startWriter(child, {kind, folder}, folder);
    QVERIFY(child.waitForStarted());
    // The child stops itself inside the write or before the rename that
    // puts its file in place; a child that writes without either runs to
    // its end.
    QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning || child.canReadLine(), kChildCeilingMs);
    const bool stopped = child.canReadLine();
    if (stopped) {
        qInfo().noquote() << kind << QString::fromUtf8(child.readLine()).trimmed();
        child.kill();
        QVERIFY(child.waitForFinished(kChildCeilingMs));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }

    // Only the earlier files, each as it was, and at most the temporary
    // file of one of the outputs, marked as ours.
    const Files after = filesOf(folder);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.contains(it.key())) {
            QVERIFY2(it.value() == before.value(it.key()), qPrintable(it.key() + " was changed"));
        } else {
            QVERIFY2(IReplacingFile::isTemporaryName(it.key()),
                     qPrintable(it.key() + " appeared without our mark"));
        }
    }
    for (const QString &name : before.keys())
        QVERIFY2(after.contains(name), qPrintable(name + " is gone"));
    QVERIFY2(stopped, "the child wrote its output without ever writing into the folder");
    // The next start's clean-up leaves the folder as it was before, though
    // it is none of the program's own folders (one picked for an export).
    removeStaleWrites();
    QCOMPARE(filesOf(folder).keys(), before.keys());
}

void TestOutputWrites::modeFollowsUmask_data()
{
    // One writer a row: it writes each kind into a folder of the kind's name.
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("umask");
    QTest::addColumn<bool>("earlier"); // a file of each output's name, with mode 0604, before
    QTest::addColumn<int>("mode");
    const QStringList kinds = {"page",    "pdf",    "tif",      "ocr-txt",         "ocr-pdf",
                               "barcode", "idcard", "ocr-docx", "screenrecording", "timelapse"};
    QTest::newRow("umask 022") << kinds << "022" << false << 0644;
    QTest::newRow("umask 027") << kinds << "027" << false << 0640;
    // A file replaced or appended to keeps its mode.
    QTest::newRow("over 0604 files") << QStringList{"page", "pdf", "tif", "ocr-txt", "barcode"} << "022"
                                     << true << 0604;
}

void TestOutputWrites::modeFollowsUmask()
{
    QFETCH(QStringList, kinds);
    QFETCH(QString, umask);
    QFETCH(bool, earlier);
    QFETCH(int, mode);
    const QMap<QString, QString> earlierNames{{"page", "page.jpg"},
                                              {"pdf", "export.pdf"},
                                              {"tif", "export.tif"},
                                              {"ocr-txt", "result.txt"},
                                              {"barcode", "barcode.csv"}};
    const QString folder = newFolder();
    for (const QString &kind : kinds) {
        QVERIFY(QDir().mkpath(folder + '/' + kind));
        if (earlier) {
            const QString path = folder + '/' + kind + '/' + earlierNames.value(kind);
            QVERIFY2(earlierNames.contains(kind), qPrintable(kind));
            QVERIFY(writeFile(path, "earlier\n"));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0604) == 0);
        }
    }
    QProcess child;
    startWriter(child, {kinds.join(','), folder, umask});
    QVERIFY(child.waitForFinished(kChildCeilingMs * 2));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    for (const QString &kind : kinds) {
        const QString own = folder + '/' + kind;
        const QStringList names = QDir(own).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(names.size() == 1, qPrintable(kind + ": " + names.join(", ")));
        const QString path = own + '/' + names.first();
        QVERIFY2(readAll(path).size() > 8, qPrintable(kind));
        QCOMPARE(kind + ' ' + QString::number(modeOf(path), 8), kind + ' ' + QString::number(mode, 8));
    }
}

QTEST_GUILESS_MAIN(TestOutputWrites)
#include "tst_outputwrites.moc"

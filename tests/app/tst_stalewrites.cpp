#include <QtTest>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include "iglobals.h"
#include "ireplacingfile.h"
#include "pipelinerig.h"

// What a kill in the middle of a save leaves behind, and what the start
// removes of it: the program's own temporary files, never a user's file.
namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("half a picture");
}

// As a child: begins writing path the way pages ("page") or exports
// ("export") are written and is killed before the write ends.
int killedDuringWrite(const QString &kind, const QString &path)
{
    const QByteArray half(4096, 'x');
    if (kind == "page") {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(half);
        file.flush();
        std::raise(SIGKILL);
    }
    IReplacingFile output(path);
    QFile file(output.path());
    if (!output.isOpen() || !file.open(QIODevice::WriteOnly))
        return 2;
    file.write(half);
    file.flush();
    std::raise(SIGKILL);
    return 3;
}

} // namespace

class TestStaleWrites : public QObject
{
    Q_OBJECT

private slots:
    void onlyOurTemporaryFilesGo_data();
    void onlyOurTemporaryFilesGo();
    void whatAKilledWriteLeavesGoes_data();
    void whatAKilledWriteLeavesGoes();
};

void TestStaleWrites::onlyOurTemporaryFilesGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("page write") << "img0007.jpg.AbCdEf" << true;
    QTest::newRow("page write in a date folder") << "2026-12-13/img0008-l.png.QwErTy" << true;
    QTest::newRow("page write, tiff") << "scan-3.tiff.abcdEF" << true;
    QTest::newRow("export") << ".book.pdf.XyZabc" << true;
    QTest::newRow("export repeating its suffix") << ".book.tiff.XyZabc.tif" << true;
    QTest::newRow("the picture itself") << "img0007.jpg" << false;
    QTest::newRow("a user's text file") << "notes.txt.AbCdEf" << false;
    QTest::newRow("seven letters") << "img0007.jpg.AbCdEfG" << false;
    QTest::newRow("digits in the tail") << "img0007.jpg.Ab1dEf" << false;
    QTest::newRow("a page write never hidden with a suffix") << "img0007.jpg.AbCdEf.png" << false;
    QTest::newRow("an export's other suffix") << ".book.pdf.XyZabc.doc" << false;
    QTest::newRow("two folders down") << "a/b/img0001.jpg.AbCdEf" << false;
    QTest::newRow("a user's backup") << "holiday.jpg.backup" << false;
    QTest::newRow("a user's capitalised backup") << "holiday.jpg.Backup" << false;
    QTest::newRow("a user's backup in capitals") << "img0003.jpg.BACKUP" << false;
}

void TestStaleWrites::onlyOurTemporaryFilesGo()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/photo/";
    touch(folder + "img0001.jpg");
    touch(folder + name);
    const QStringList gone = removeStaleWriteFiles(folder);
    QCOMPARE(gone, removed ? QStringList{folder + name} : QStringList());
    QCOMPARE(QFile::exists(folder + name), !removed);
    QVERIFY(QFile::exists(folder + "img0001.jpg"));
}

// clang-format off
void TestStaleWrites::whatAKilledWriteLeavesGoes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("named"); // the temporary file has a name on every file system
    // A page write's temporary file has a name only where the file system
    // offers no unnamed ones.
    QTest::newRow("page") << "page" << "img0002.jpg" << false;
    QTest::newRow("export") << "export" << "book.pdf" << true;
}
// clang-format on

void TestStaleWrites::whatAKilledWriteLeavesGoes()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/photo/";
    const QString date = "2026-12-13/";
    touch(folder + date + "img0001.jpg");
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--killed-during-write", kind, folder + date + name});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QStringList left = pipelinerig::filesUnder(folder);
    QVERIFY(!left.contains(date + name)); // never half a file under its name
    if (named)
        QCOMPARE(left.size(), 2);

    const QStringList removed = removeStaleWriteFiles(folder);
    if (named) {
        QCOMPARE(removed.size(), left.size() - 1);
        QCOMPARE(pipelinerig::filesUnder(folder), QStringList{date + "img0001.jpg"});
    } else {
        // Where a page write's file has a name, its letters may by chance
        // read as a word and stay; the picture always stays.
        QVERIFY(removed.size() <= left.size() - 1);
        QVERIFY(pipelinerig::filesUnder(folder).contains(date + "img0001.jpg"));
    }
}

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--killed-during-write") {
        QCoreApplication app(argc, argv);
        return killedDuringWrite(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    TestStaleWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stalewrites.moc"

#include <QtTest>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <unistd.h>

#include "apprig.h"
#include "iglobals.h"
#include "ireplacingfile.h"
#include "logcollector.h"
#include "service/iconfigureservice.h"
#include "stallgate.h"

// The test program's own fsync stands in front of the system's: a flush of
// a file behind the stall gate does not answer until the gate opens.
extern "C" int fsync(int fd)
{
    char path[4096] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    if (::readlink(link.constData(), path, sizeof path - 1) > 0)
        kvtest::stallGate().pass(path);
    static const auto call = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return call(fd);
}

// What the start removes of earlier writes stopped by a kill: the program's
// own marked temporary files in the folders it writes, never a user's file,
// however its name reads.
namespace {

struct Case
{
    const char *row;
    const char *path; // below the data set; "<today>" is today's date folder
    bool ours;
};

// clang-format off
const Case kCases[] = {
    // Users' files, some named as earlier versions named their own.
    {"hidden backup", "photo/.holiday.jpg.backup", false},
    {"hidden, six letters", "photo/.holiday.jpg.zzzzzz", false},
    {"hidden video backup", "video/.clip.mp4.backup", false},
    {"hidden, repeated suffix", "photo/.scan.pdf.Backup.pdf", false},
    {"user's folder, six letters", "document/Thesis/final.pdf.DraftB", false},
    {"user's folder, mixed case", "photo/Trip/img0001.jpg.QwErTy", false},
    {"date folder, mixed case", "photo/<today>/page.jpg.QwErTy", false},
    {"QSaveFile-like name", "photo/img0007.jpg.AbCdEf", false},
    {"OCR name of earlier versions", "document/book.docx.bKWCGV", false},
    {"our infix, not hidden", "photo/img0002.jpg.kestavon-part-AbC123", false},
    {"our infix, short tail", "photo/.img0002.jpg.kestavon-part-AbC12", false},
    {"our infix, long tail", "photo/.img0002.jpg.kestavon-part-AbC1234", false},
    {"our infix, no name", "photo/.kestavon-part-AbC123", false},
    {"our mark in a user's folder", "photo/Trip/.img0003.jpg.kestavon-part-AbC123", false},
    {"our mark, then a line break", "photo/.img0004.jpg.kestavon-part-AbC123\n", false},
    {"our mark in a folder named like no date", "photo/2024-13-45/.img0005.jpg.kestavon-part-AbC123", false},
    {"our mark in a date folder of documents", "document/<today>/.book.pdf.kestavon-part-AbC123", false},
    {"our mark in a backup of recordings", "video/<today>-backup1/.rec.mp4.kestavon-part-AbC123", false},
    {"our mark in backup 100", "photo/<today>-backup100/.img.jpg.kestavon-part-AbC123", false},
    {"our mark in backup 0", "photo/<today>-backup0/.img.jpg.kestavon-part-AbC123", false},
    {"a picture", "photo/<today>/img0001.jpg", false},
    {"a document", "document/notes.txt", false},
    // Ours: a page, a backup, a recording, exports and OCR documents.
    {"page", "photo/.img0007.jpg.kestavon-part-AbC123", true},
    {"page in the date folder", "photo/<today>/.img0008.png.kestavon-part-x9Y8z7", true},
    {"backup copy", "photo/<today>-backup1/.img0009.jpg.kestavon-part-Qq0000", true},
    {"backup 99", "photo/<today>-backup99/.img0010.jpg.kestavon-part-Qq0001", true},
    {"page named with a line break", "photo/.two\nlines.jpg.kestavon-part-Rr0000", true},
    {"recording in the date folder", "video/<today>/.rec0002.mp4.kestavon-part-Zz9aB2", true},
    {"recording", "video/.rec0001.mp4.kestavon-part-Zz9aB1", true},
    {"PDF export", "document/.book.pdf.kestavon-part-abcdef", true},
    {"OCR Word", "document/.book.docx.kestavon-part-bKWCGV", true},
    {"OCR text", "document/.book.txt.kestavon-part-hCzqtx", true},
    {"OCR workbook", "document/.book.xlsx.kestavon-part-ABCDEF", true},
    {"barcode list", "document/.barcode.csv.kestavon-part-123456", true},
};
// clang-format on

QString casePath(const QString &root, const char *path)
{
    return root + '/' +
           QString::fromUtf8(path).replace("<today>", QDate::currentDate().toString("yyyy-MM-dd"));
}

} // namespace

class TestStaleWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startRemovesOnlyOurMarkedFiles_data();
    void startRemovesOnlyOurMarkedFiles();
    void markedNamesAreOurs_data();
    void markedNamesAreOurs();
    void folderAwayIsCleanedWhenBack();
    void noteOfOneFolderHoldsNoOtherWrite();
    void listThatCannotBeKeptIsSaidOnce();

private:
    QTemporaryDir m_dir;
};

void TestStaleWrites::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const Case &c : kCases) {
        const QString path = casePath(m_dir.path(), c.path);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the file's content");
    }
    {
        QSettings ini(IConfigureService::configurePath(), QSettings::IniFormat);
        ini.setValue("path/photo", m_dir.path() + "/photo/");
        ini.setValue("path/video", m_dir.path() + "/video/");
        ini.setValue("path/document", m_dir.path() + "/document/");
    }
    // One start of the program over all of them.
    QVERIFY(kvtest::mainFrame());
    QCOMPARE(g_photoPath, m_dir.path() + "/photo/");
}

void TestStaleWrites::startRemovesOnlyOurMarkedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ours");
    for (const Case &c : kCases)
        QTest::newRow(c.row) << casePath(m_dir.path(), c.path) << c.ours;
}

void TestStaleWrites::startRemovesOnlyOurMarkedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, ours);
    QCOMPARE(QFile::exists(path), !ours);
}

// The file a writer of ours opens carries the mark the start looks for.
void TestStaleWrites::markedNamesAreOurs_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("picture") << "img0001.jpg";
    QTest::newRow("hidden target") << ".config.ini";
    QTest::newRow("no suffix") << "README";
    QTest::newRow("spaces and accents") << "Thèse finale v2.pdf";
    QTest::newRow("line break") << "two\nlines.pdf";
    // Names our mark would take past the file system's 255 bytes.
    QTest::newRow("233 bytes") << QString(229, 'a') + ".pdf";
    QTest::newRow("234 bytes") << QString(230, 'a') + ".pdf";
    QTest::newRow("255 bytes") << QString(251, 'b') + ".tif";
    QTest::newRow("78 Chinese characters") << QString(78, QChar(0x4E66)) + ".pdf";
    QTest::newRow("83 Chinese characters") << QString(83, QChar(0x4E66)) + ".pdf";
    QTest::newRow("62 characters outside the BMP")
        << QString::fromUcs4(std::u32string(62, U'\U0001F4D6').c_str(), 62) + ".pdf";
}

void TestStaleWrites::markedNamesAreOurs()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        IReplacingFile file(dir.filePath(target));
        QVERIFY2(file.isOpen(), qPrintable(file.errorString()));
        const QString name = QFileInfo(file.path()).fileName();
        QVERIFY(IReplacingFile::isTemporaryName(name));
        QVERIFY(QFile::encodeName(name).size() <= 255);
        QVERIFY(name.startsWith('.' + target.left(8)));
        QCOMPARE(QFileInfo(file.path()).path(), dir.path());
        QCOMPARE(removeStaleWriteFiles(dir.path()), QStringList{file.path()});
    }
    // And the file it makes takes the whole name.
    IReplacingFile file(dir.filePath(target));
    QVERIFY(file.writeAll("content"));
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{target});
}

// A folder a write was made in (an export into a folder the user picked) is
// cleaned at the next start, or at the first start that finds it again.
void TestStaleWrites::folderAwayIsCleanedWhenBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picked = dir.filePath("usb/exports");
    const QString leftover = picked + "/.book.tif.kestavon-part-eB8OzV";
    const QString users = picked + "/book.tif";
    {
        IReplacingFile file(picked + "/book.tif"); // notes the folder; cannot be made
        QVERIFY(!file.isOpen());
    }
    QVERIFY(removeStaleWrites().isEmpty());
    QVERIFY(QDir().mkpath(picked));
    for (const QString &path : {leftover, users}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(removeStaleWrites(), QStringList{leftover});
    QVERIFY(QFile::exists(users));
    // Cleaned once: the folder is no longer listed.
    QVERIFY(QFile::copy(users, leftover));
    QVERIFY(removeStaleWrites().isEmpty());
    QVERIFY(QFile::exists(leftover));
}

// The list of folders is written outside the writers' lock: while one
// folder's line is on its way to a disk that does not answer, a write in a
// folder already listed goes on.
void TestStaleWrites::noteOfOneFolderHoldsNoOtherWrite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString listed = dir.filePath("listed");
    const QString fresh = dir.filePath("fresh");
    QVERIFY(QDir().mkpath(listed) && QDir().mkpath(fresh));
    IReplacingFile::takeNotedFolders();
    QVERIFY(IReplacingFile(listed + "/first.pdf").isOpen());

    kvtest::StallGate &gate = kvtest::stallGate();
    const QString list =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/write-folders";
    gate.close(QFile::encodeName(list).toStdString());
    bool freshOpened = false;
    QThread *other = QThread::create([&] { freshOpened = IReplacingFile(fresh + "/book.pdf").isOpen(); });
    other->start();
    QVERIFY(gate.waitHeld(60000));
    const bool listedOpened = IReplacingFile(listed + "/second.pdf").isOpen();
    const int stillHeld = gate.held();
    gate.open();
    QVERIFY(other->wait(60000));
    delete other;
    QVERIFY(listedOpened);
    QVERIFY2(stillHeld > 0, "the write waited for another folder's line");
    QVERIFY(freshOpened);
    // Each folder once, however many files were made in it.
    QCOMPARE(IReplacingFile::takeNotedFolders(), (QStringList{listed, fresh}));
}

// A list that cannot be written (a folder in its place) is said once for the
// run, and every file is still written.
void TestStaleWrites::listThatCannotBeKeptIsSaidOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    IReplacingFile::takeNotedFolders();
    const QString list =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/write-folders";
    QVERIFY(QDir().mkpath(list));
    const QtMessageHandler earlier = qInstallMessageHandler(kvtest::collectLog);
    for (const QString folder : {"a", "b", "c"}) {
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
        for (int i = 0; i < 2; ++i) {
            IReplacingFile file(dir.filePath(folder) + QString("/page%1.jpg").arg(i));
            QVERIFY(file.writeAll("page"));
            QVERIFY2(file.commit(), qPrintable(file.errorString()));
        }
    }
    qInstallMessageHandler(earlier);
    QVERIFY(QDir(list).removeRecursively());
    IReplacingFile::takeNotedFolders();
    int said = 0;
    for (const QString &line : kvtest::logLines())
        said += line.contains("write-folders") ? 1 : 0;
    QCOMPARE(said, 1);
    QCOMPARE(QDir(dir.filePath("c")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"page0.jpg", "page1.jpg"}));
}

KV_APP_TEST_MAIN(TestStaleWrites)
#include "tst_stalewrites.moc"

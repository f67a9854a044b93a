#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>

#include <QDate>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <opencv2/core.hpp>

#include "iglobals.h"
#include "iimagetansformthread.h"
#include "ioutputnamer.h"
#include "isettingslock.h"
#include "logcollector.h"
#include "pipelinerig.h"
#include "service/iconfigureservice.h"
#include "stallgate.h"

// The test program's own stat and mkdir stand in front of the system's (Qt's
// calls reach them as the program exports them): a call on a folder behind
// the stall gate does not answer until the gate opens, as on a network share
// gone away. A look (stat) at a folder behind the answered gate is held once
// the system has answered it, as a thread set aside at that moment. The
// sanitizers make their report folders with these calls before the program
// itself may run: until the test begins, the hooks only hand the call on,
// and they are left out of ThreadSanitizer's records.
namespace {

// Read and set with the compiler's builtins: nothing the sanitizer records.
bool hooksOn = false;

kvtest::StallGate &answeredGate()
{
    static kvtest::StallGate gate;
    return gate;
}

// The system's answer to a look, handed back once the answered gate lets
// the look go on.
int answered(const char *path, int result)
{
    const int error = errno;
    answeredGate().pass(path);
    errno = error;
    return result;
}

} // namespace

// A hook calls nothing of the program's until the test begins (an inline
// call, the system's call looked up where it is made).
#define KV_EARLY_HOOK extern "C" __attribute__((no_sanitize("thread")))
#define KV_SYSTEM_CALL(name, type) reinterpret_cast<type>(dlsym(RTLD_NEXT, name))

KV_EARLY_HOOK int statx(int dirfd, const char *path, int flags, unsigned int mask,
                        struct statx *buffer) noexcept
{
    const bool on = __atomic_load_n(&hooksOn, __ATOMIC_RELAXED);
    if (on)
        kvtest::stallGate().pass(path);
    const int result = KV_SYSTEM_CALL("statx", int (*)(int, const char *, int, unsigned int, struct statx *))(
        dirfd, path, flags, mask, buffer);
    return on ? answered(path, result) : result;
}

KV_EARLY_HOOK int stat64(const char *path, struct stat64 *buffer) noexcept
{
    const bool on = __atomic_load_n(&hooksOn, __ATOMIC_RELAXED);
    if (on)
        kvtest::stallGate().pass(path);
    const int result = KV_SYSTEM_CALL("stat64", int (*)(const char *, struct stat64 *))(path, buffer);
    return on ? answered(path, result) : result;
}

KV_EARLY_HOOK int mkdir(const char *path, mode_t mode) noexcept
{
    if (__atomic_load_n(&hooksOn, __ATOMIC_RELAXED))
        kvtest::stallGate().pass(path);
    return KV_SYSTEM_CALL("mkdir", int (*)(const char *, mode_t))(path, mode);
}

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
}

QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int storedCounter()
{
    QSettings settings(IConfigureService::configurePath(), QSettings::IniFormat);
    return settings.value("file/current_num").toInt();
}

cv::Mat page()
{
    return cv::Mat(40, 30, CV_8UC3, cv::Scalar(10, 200, 30));
}

} // namespace

class TestOutputNaming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void names_data();
    void names();
    void retakes_data();
    void retakes();
    void retakeTargetGoesOnlyOnceTheNewPageIsWritten();
    void handedOutNamesAreTakenUntilWritten();
    void twoThreadsNeverShareAName();
    void newFolderLookedAtMeanwhile_data();
    void newFolderLookedAtMeanwhile();
    void stepBack_data();
    void stepBack();
    void giveBackNumber_data();
    void giveBackNumber();
    void releaseFreesOnlyTheCallingThreadsNames();
    void everyLostPageIsReported();
    void counterThatCannotBeStoredFailsThePage_data();
    void counterThatCannotBeStoredFailsThePage();
    void settingChangedWhileTheFolderStalls_data();
    void settingChangedWhileTheFolderStalls();

private:
    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
};

void TestOutputNaming::initTestCase()
{
    __atomic_store_n(&hooksOn, true, __ATOMIC_RELAXED);
    QVERIFY(m_folders.isValid());
}

void TestOutputNaming::init()
{
    m_folder = m_folders.next();
}

// clang-format off
void TestOutputNaming::names_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("counter");
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QStringList>("existing"); // "<date>" stands for today's folder
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("nextCounter");

    const QStringList none;
    QTest::newRow("prefix, four digits") << "img" << 4 << 1 << 7 << false << none << "" << "jpg" << "img0007.jpg" << 8;
    QTest::newRow("left page") << "img" << 4 << 1 << 7 << false << none << "-l" << "jpg" << "img0007-l.jpg" << 8;
    QTest::newRow("right page") << "img" << 4 << 1 << 7 << false << none << "-r" << "png" << "img0007-r.png" << 8;
    QTest::newRow("other prefix and width") << "scan_" << 6 << 1 << 42 << false << none << "" << "tif"
                                            << "scan_000042.tif" << 43;
    QTest::newRow("step 5") << "img" << 4 << 5 << 7 << false << none << "" << "jpg" << "img0007.jpg" << 12;
    QTest::newRow("wider than the width") << "img" << 4 << 1 << 12345 << false << none << "" << "jpg"
                                          << "img12345.jpg" << 12346;
    QTest::newRow("taken once") << "img" << 4 << 1 << 7 << false << QStringList{"img0007.jpg"} << "" << "jpg"
                                << "img0007(1).jpg" << 8;
    QTest::newRow("taken twice") << "img" << 4 << 1 << 7 << false << QStringList{"img0007.jpg", "img0007(1).jpg"}
                                 << "" << "jpg" << "img0007(2).jpg" << 8;
    QStringList hundred{"img0007.jpg"};
    for (int i = 1; i <= 100; ++i)
        hundred << QString("img0007(%1).jpg").arg(i);
    QTest::newRow("beyond a hundred") << "img" << 4 << 1 << 7 << false << hundred << "" << "jpg"
                                      << "img0007(101).jpg" << 8;
    QTest::newRow("other format is free") << "img" << 4 << 1 << 7 << false << QStringList{"img0007.jpg"} << ""
                                          << "png" << "img0007.png" << 8;
    QTest::newRow("new date folder numbers from the first number")
        << "img" << 4 << 1 << 7 << true << none << "" << "jpg" << "<date>/img0003.jpg" << 4;
    QTest::newRow("existing date folder counts on")
        << "img" << 4 << 1 << 7 << true << QStringList{"<date>/note.txt"} << "" << "jpg" << "<date>/img0007.jpg"
        << 8;
}
// clang-format on

void TestOutputNaming::names()
{
    QFETCH(QString, prefix);
    QFETCH(int, width);
    QFETCH(int, offset);
    QFETCH(int, counter);
    QFETCH(bool, byDate);
    QFETCH(QStringList, existing);
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QFETCH(int, nextCounter);

    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    g_fileName = prefix;
    g_fileNumLength = width;
    g_fileNumOffset = offset;
    g_fileCurrentNum = counter;
    g_fileNum = 3;
    g_createFolderByDate = byDate;
    for (QString name : existing)
        touch(m_folder + name.replace("<date>", today));

    IOutputNamer namer;
    const QString path = namer.nextOutputPath(format, suffix, false);
    QCOMPARE(path, m_folder + QString(expected).replace("<date>", today));
    QVERIFY(QFileInfo(path).dir().exists());
    QCOMPARE(g_fileCurrentNum, nextCounter);
    QTRY_COMPARE_WITH_TIMEOUT(storedCounter(), nextCounter, 30000); // stored without a page written
}

// clang-format off
void TestOutputNaming::retakes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    const QString target = "v1.2/docs.old/doc0003.jpg";
    QTest::newRow("replace") << 1 << target << QStringList() << "" << "png" << target;
    QTest::newRow("replace, a page of a pair") << 1 << target << QStringList() << "-l" << "jpg" << target;
    QTest::newRow("add, dotted folders") << 2 << target << QStringList() << "" << "png"
                                         << "v1.2/docs.old/doc0003.png";
    QTest::newRow("add, first dot of the name") << 2 << "v1.2/doc.2024.03.jpg" << QStringList() << "-l" << "jpg"
                                                << "v1.2/doc-l.jpg";
    QTest::newRow("add, same name as the target") << 2 << target << QStringList() << "" << "jpg" << target;
    QTest::newRow("add, another page of that name")
        << 2 << target << QStringList{"v1.2/docs.old/doc0003.png"} << "" << "png"
        << "v1.2/docs.old/doc0003(1).png";
}
// clang-format on

void TestOutputNaming::retakes()
{
    QFETCH(int, type);
    QFETCH(QString, target);
    QFETCH(QStringList, existing);
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    touch(m_folder + target);
    for (const QString &name : existing)
        touch(m_folder + name);
    g_documentScan = true;
    g_documentScanType = type;
    g_documentScanPath = m_folder + target;
    g_fileCurrentNum = 9;

    IOutputNamer namer;
    QCOMPARE(namer.nextOutputPath(format, suffix, false), m_folder + expected);
    QCOMPARE(g_fileCurrentNum, 9);             // a retake takes no number
    QVERIFY(QFile::exists(m_folder + target)); // nothing removed before a page is written
    for (const QString &name : existing)
        QCOMPARE(content(m_folder + name), QByteArray("old"));
}

void TestOutputNaming::retakeTargetGoesOnlyOnceTheNewPageIsWritten()
{
    const QString target = m_folder + "a.b/doc0005.jpg";
    touch(target);
    g_documentScan = true;
    g_documentScanType = 2;
    g_documentScanPath = target;
    IImageTansformThread thread(nullptr, nullptr);

    // A page that cannot be written leaves the target.
    const QString failing = thread.nextOutputPath("unknownformat", "", false);
    QVERIFY(!thread.SaveMat(page(), failing, WatermarkData(), QString()));
    QVERIFY(QFile::exists(target));

    const QString added = thread.nextOutputPath("png", "", false);
    QCOMPARE(added, m_folder + "a.b/doc0005.png");
    QVERIFY(thread.SaveMat(page(), added, WatermarkData(), QString()));
    QVERIFY(QFile::exists(added));
    QVERIFY(!QFile::exists(target));

    // Same name as the target: the new page replaces it and stays.
    const QString same = m_folder + "a.b/doc0006.jpg";
    touch(same);
    g_documentScanPath = same;
    const QString replaced = thread.nextOutputPath("jpg", "", false);
    QCOMPARE(replaced, same);
    QVERIFY(thread.SaveMat(page(), replaced, WatermarkData(), QString()));
    QVERIFY(QFile::exists(same));
    QVERIFY(content(same) != QByteArray("old"));
}

void TestOutputNaming::handedOutNamesAreTakenUntilWritten()
{
    IImageTansformThread thread(nullptr, nullptr);
    g_fileCurrentNum = 4;
    const QString first = thread.nextOutputPath("jpg", "", false);
    // Someone sets the counter back (the settings page): the name handed out
    // and not yet written is not given twice.
    setLockedSetting(g_fileCurrentNum, 4);
    const QString second = thread.nextOutputPath("jpg", "", false);
    QCOMPARE(first, m_folder + "img0004.jpg");
    QCOMPARE(second, m_folder + "img0004(1).jpg");
    QVERIFY(thread.SaveMat(page(), first, WatermarkData(), QString()));
    setLockedSetting(g_fileCurrentNum, 4);
    QCOMPARE(thread.nextOutputPath("jpg", "", false), m_folder + "img0004(2).jpg");
}

void TestOutputNaming::twoThreadsNeverShareAName()
{
    IOutputNamer namer;
    QStringList names[2];
    const auto take = [&namer](QStringList *list) {
        for (int i = 0; i < 400; ++i)
            *list << namer.nextOutputPath("jpg", i % 2 ? "-l" : "", false);
    };
    QThread *a = QThread::create(take, &names[0]);
    QThread *b = QThread::create(take, &names[1]);
    a->start();
    b->start();
    QVERIFY(a->wait(60000) && b->wait(60000));
    delete a;
    delete b;
    const QStringList all = names[0] + names[1];
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 800);
    QCOMPARE(g_fileCurrentNum, 801);
}

// clang-format off
void TestOutputNaming::newFolderLookedAtMeanwhile_data()
{
    QTest::addColumn<int>("held");      // threads held once told "no folder"
    QTest::addColumn<int>("meanwhile"); // pages named on while they are held
    QTest::newRow("two threads name the first pages") << 2 << 0;
    QTest::newRow("one held while another names three") << 1 << 3;
}
// clang-format on

// The first pages of a new date folder: threads told that the folder does
// not exist are held before they act on it, while other pages are named
// there. The folder numbers from the first number once; every page gets a
// number of its own, in the order the pages were named.
void TestOutputNaming::newFolderLookedAtMeanwhile()
{
    QFETCH(int, held);
    QFETCH(int, meanwhile);
    g_createFolderByDate = true;
    g_fileNum = 1;
    g_fileCurrentNum = 7;
    const QString folder = m_folder + QDate::currentDate().toString("yyyy-MM-dd") + '/';

    IOutputNamer namer;
    kvtest::StallGate &gate = answeredGate();
    gate.close(QFile::encodeName(folder.chopped(1)).toStdString(), held);
    std::vector<QString> heldNames(held);
    std::vector<std::thread> threads;
    bool allHeld = true;
    for (int i = 0; i < held; ++i) {
        QString *name = &heldNames[i];
        threads.emplace_back([&namer, name] { *name = namer.nextOutputPath("jpg", "", false); });
        allHeld = allHeld && gate.waitHeld(60000, i + 1);
    }
    QStringList names;
    for (int i = 0; i < meanwhile; ++i)
        names << namer.nextOutputPath("jpg", "", false);
    gate.open();
    for (std::thread &thread : threads)
        thread.join();
    QVERIFY(allHeld);
    std::sort(heldNames.begin(), heldNames.end());
    for (const QString &name : heldNames)
        names << name;
    names << namer.nextOutputPath("jpg", "", false);

    QStringList expected;
    for (int i = 1; i <= names.size(); ++i)
        expected << folder + QString("img%1.jpg").arg(i, 4, 10, QChar('0'));
    QCOMPARE(names, expected);
    QCOMPARE(g_fileCurrentNum, names.size() + 1);
    QTRY_COMPARE_WITH_TIMEOUT(storedCounter(), names.size() + 1, 30000);
}

// clang-format off
void TestOutputNaming::stepBack_data()
{
    QTest::addColumn<QString>("between"); // what happens after the name is handed out
    QTest::addColumn<QString>("next");
    QTest::newRow("nothing: the number comes again") << "" << "img0004.jpg";
    QTest::newRow("a later name written") << "later" << "img0006.jpg";
    QTest::newRow("the settings moved the counter") << "settings" << "img0020.jpg";
    QTest::newRow("stepped back already") << "twice" << "img0004.jpg";
}
// clang-format on

void TestOutputNaming::stepBack()
{
    QFETCH(QString, between);
    QFETCH(QString, next);
    IImageTansformThread thread(nullptr, nullptr);
    g_fileCurrentNum = 4;
    const QString first = thread.nextOutputPath("jpg", "", false);
    QCOMPARE(first, m_folder + "img0004.jpg");
    if (between == "later") {
        const QString later = thread.nextOutputPath("jpg", "", false);
        QVERIFY(thread.SaveMat(page(), later, WatermarkData(), QString()));
    } else if (between == "settings") {
        setLockedSetting(g_fileCurrentNum, 20);
    } else if (between == "twice") {
        thread.stepBackOutputNumber(first);
    }
    thread.stepBackOutputNumber(first);
    const QString taken = thread.nextOutputPath("jpg", "", false);
    QCOMPARE(taken, m_folder + next);
    QVERIFY(thread.SaveMat(page(), taken, WatermarkData(), QString()));
    QCOMPARE(storedCounter(), g_fileCurrentNum);
}

// clang-format off
void TestOutputNaming::giveBackNumber_data()
{
    QTest::addColumn<QString>("between"); // what happens after the capture's name is handed out
    QTest::addColumn<QString>("next");
    QTest::newRow("nothing: the number comes again") << "" << "img0004.jpg";
    QTest::newRow("a later name handed out") << "later" << "img0006.jpg";
    QTest::newRow("the settings moved the counter") << "settings" << "img0020.jpg";
    QTest::newRow("the name did not come from the counter") << "retake" << "img0005.jpg";
}
// clang-format on

void TestOutputNaming::giveBackNumber()
{
    QFETCH(QString, between);
    QFETCH(QString, next);
    IOutputNamer namer;
    g_fileCurrentNum = 4;
    int counterAfter = -2;
    if (between == "retake") {
        g_documentScan = true;
        g_documentScanType = 1;
        g_documentScanPath = m_folder + "old.jpg";
        QCOMPARE(namer.nextOutputPath("jpg", "", false, &counterAfter), m_folder + "old.jpg");
        QCOMPARE(counterAfter, -1);
        g_documentScan = false;
        // Another capture's name meanwhile.
        QCOMPARE(namer.nextOutputPath("jpg", "", false), m_folder + "img0004.jpg");
    } else {
        QCOMPARE(namer.nextOutputPath("jpg", "", false, &counterAfter), m_folder + "img0004.jpg");
        QCOMPARE(counterAfter, 5);
    }
    if (between == "later")
        namer.nextOutputPath("jpg", "", false);
    else if (between == "settings")
        setLockedSetting(g_fileCurrentNum, 20);
    namer.giveBackNumber(counterAfter);
    // The capture wrote nothing: its name is free again.
    namer.releaseOutputPaths();
    QCOMPARE(namer.nextOutputPath("jpg", "", false), m_folder + next);
    QTRY_COMPARE_WITH_TIMEOUT(storedCounter(), g_fileCurrentNum, 30000);
}

void TestOutputNaming::releaseFreesOnlyTheCallingThreadsNames()
{
    IOutputNamer namer;
    g_fileCurrentNum = 4;
    QString other;
    QThread *worker = QThread::create([&] { other = namer.nextOutputPath("jpg", "", false); });
    worker->start();
    QVERIFY(worker->wait(60000));
    delete worker;
    QCOMPARE(other, m_folder + "img0004.jpg");
    setLockedSetting(g_fileCurrentNum, 4);
    QCOMPARE(namer.nextOutputPath("jpg", "", false), m_folder + "img0004(1).jpg");
    namer.releaseOutputPaths();
    // This thread's name is free again; the other thread's stays taken.
    setLockedSetting(g_fileCurrentNum, 4);
    QCOMPARE(namer.nextOutputPath("jpg", "", false), m_folder + "img0004(1).jpg");
}

// As long as the folder cannot take a page, every page is reported.
void TestOutputNaming::everyLostPageIsReported()
{
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy failures(&thread, &IImageTansformThread::sgOutputFailed);
    QFile plain(m_folder + "plain");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    g_photoPath = m_folder + "plain/photo/";
    for (int i = 0; i < 3; ++i)
        QVERIFY(!thread.SaveMat(page(), thread.nextOutputPath("jpg", "", false), WatermarkData(), QString()));
    QCOMPARE(failures.size(), 3);
    for (const QList<QVariant> &failure : failures) {
        QCOMPARE(failure.at(0).toString(), m_folder + "plain/photo");
        QCOMPARE(failure.at(1).toString(), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
    }
}

// clang-format off
void TestOutputNaming::counterThatCannotBeStoredFailsThePage_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reason");
    QTest::newRow("page encoded") << "jpg" << "the file number cannot be stored in the settings file";
    QTest::newRow("page not encoded either") << "unknownformat" << "the picture cannot be encoded";
}
// clang-format on

void TestOutputNaming::counterThatCannotBeStoredFailsThePage()
{
    QFETCH(QString, format);
    QFETCH(QString, reason);
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy errors(&thread, &IImageTansformThread::sgError);
    QSignalSpy failures(&thread, &IImageTansformThread::sgOutputFailed);
    g_fileCurrentNum = 4;
    g_fileNumOffset = 1;
    // A folder in the settings file's place takes no counter.
    const QString settings = IConfigureService::configurePath();
    QFile::remove(settings);
    QVERIFY(QDir().mkpath(settings));
    const QString failed = thread.nextOutputPath(format, "", false);
    const bool saved = thread.SaveMat(page(), failed, WatermarkData(), QString());
    QVERIFY(QDir(settings).removeRecursively());

    QVERIFY(!saved);
    QCOMPARE(failed, m_folder + "img0004." + format);
    QVERIFY(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no page, no leftover
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).value<IImageTansformThread::ErrorCode>(), IImageTansformThread::NotSaved);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.at(0).at(1).toString(), reason);

    // A retake takes no number: it does not fail for the counter.
    g_documentScan = true;
    g_documentScanType = 1;
    g_documentScanPath = m_folder + "retaken.jpg";
    QVERIFY(thread.SaveMat(page(), thread.nextOutputPath("jpg", "", false), WatermarkData(), QString()));
    g_documentScan = false;
    QVERIFY(QFile::remove(m_folder + "retaken.jpg"));

    // With the file back, the next page takes the next number and the counter
    // in the file catches up: the failed number is not handed out again.
    const QString next = thread.nextOutputPath("jpg", "", false);
    QCOMPARE(next, m_folder + "img0005.jpg");
    QVERIFY(thread.SaveMat(page(), next, WatermarkData(), QString()));
    QCOMPARE(storedCounter(), 6);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden), QStringList{"img0005.jpg"});
}

// clang-format off
void TestOutputNaming::settingChangedWhileTheFolderStalls_data()
{
    QTest::addColumn<QString>("change"); // as the window makes it
    QTest::addColumn<QString>("expected"); // "<date>" stands for today's folder
    QTest::newRow("a digit typed in the DPI box") << "dpi" << "share/img0004.jpg";
    QTest::newRow("a step of the quality slider") << "quality" << "share/img0004.jpg";
    QTest::newRow("a retake given up") << "retake" << "share/img0004.jpg";
    QTest::newRow("naming rules") << "naming" << "share/scan0004.jpg";
    QTest::newRow("counter") << "counter" << "share/img0040.jpg";
    QTest::newRow("photo folder") << "folder" << "other/img0004.jpg";
    QTest::newRow("folders by date") << "date" << "share/<date>/img0001.jpg";
}
// clang-format on

// The photo folder lies on a share that does not answer while a page is
// named there: a setting changed in the window meanwhile is taken at once,
// and the page is named by the settings as they are once the share answers.
void TestOutputNaming::settingChangedWhileTheFolderStalls()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    const QString share = m_folder + "share";
    QVERIFY(QDir().mkpath(share) && QDir().mkpath(m_folder + "other"));
    g_photoPath = share + '/';
    g_fileCurrentNum = 4;

    IOutputNamer namer;
    kvtest::StallGate &gate = kvtest::stallGate();
    gate.close(QFile::encodeName(share).toStdString());
    QString named;
    QThread *naming = QThread::create([&] { named = namer.nextOutputPath("jpg", "", false); });
    naming->start();
    QVERIFY(gate.waitHeld(60000));

    IConfigureService *const settings = IConfigureService::instance();
    if (change == "dpi")
        setLockedSetting(g_dpiValue, 300);
    else if (change == "quality")
        setLockedSetting(g_mjpgCompres, 70);
    else if (change == "retake")
        setLockedSetting(g_documentScan, false);
    else if (change == "naming")
        settings->setFileNaming("scan", g_fileNum, 4, 1);
    else if (change == "counter")
        settings->setFileCurrentNum(40);
    else if (change == "folder")
        settings->setPhotoPath(m_folder + "other/");
    else if (change == "date")
        setLockedSetting(g_createFolderByDate, true);
    // Taken while the share still holds the call.
    const int stillHeld = gate.held();
    gate.open();
    QVERIFY(naming->wait(60000));
    delete naming;
    QVERIFY2(stillHeld > 0, "the setting waited for the share");
    QCOMPARE(named,
             m_folder + QString(expected).replace("<date>", QDate::currentDate().toString("yyyy-MM-dd")));
    QVERIFY(QFileInfo(named).dir().exists());
}

QTEST_MAIN(TestOutputNaming)
#include "tst_outputnaming.moc"

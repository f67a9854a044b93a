// Programs that call the library start with OpenMP workers that sleep when
// idle, unless the user chose a wait policy, and with OpenCV's decoders
// held to the library's picture limit, whatever environment they are
// started with: the runtime's own report of its settings and a picture
// just over the limit, read by OpenCV in a fresh start of this program.
#include "picturelimit.h"
#include "processmemory.h"

#include <QtTest>

#include <opencv2/imgcodecs.hpp>
#include <omp.h>

#include <cstring>

#include <unistd.h>

namespace {

const char kReport[] = "--report-start-up-settings";
const char kLoader[] = "/lib64/ld-linux-x86-64.so.2";
const char kPassive[] = "OMP_WAIT_POLICY=passive";
const QString kLimit = "OPENCV_IO_MAX_IMAGE_PIXELS=" + QString::number(pagefix::kMaxPicturePixels);

// A grey PAM of just over the limit, 200 MB decoded, of which only the
// header and 4 KB are written.
QByteArray pamOverTheLimit()
{
    const qint64 width = 20000, height = pagefix::kMaxPicturePixels / width + 1;
    return "P7\nWIDTH " + QByteArray::number(width) + "\nHEIGHT " + QByteArray::number(height) +
           "\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + QByteArray(4096, '\0');
}

// As a child: the runtime's settings on standard error; on standard output
// the words, whether OpenCV held the picture to the limit (it grew the
// process by less than half of the picture), then each variable ended by a
// null (a value may hold lines).
int report(const char *words, const char *picture)
{
    omp_display_env(1);
    const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
    cv::Mat decoded;
    try {
        decoded = cv::imread(picture, cv::IMREAD_UNCHANGED);
    } catch (const cv::Exception &) {
        // The limit's own refusal.
    }
    const bool held = decoded.empty() && kvtest::growthSince(before).addressSpace < 100 * 1024;
    std::printf("%s\n%s\n", words, held ? "limit held" : "decoded past the limit");
    for (char **entry = environ; *entry; ++entry)
        std::printf("%s%c", *entry, '\0');
    return 0;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestStartupSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void settingsAtStart_data();
    void settingsAtStart();

private:
    QTemporaryDir m_dir;
};

void TestStartupSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile pam(m_dir.filePath("over.pam"));
    const QByteArray bytes = pamOverTheLimit();
    QVERIFY(pam.open(QIODevice::WriteOnly) && pam.write(bytes) == bytes.size());
}

// clang-format off
void TestStartupSettings::settingsAtStart_data()
{
    QTest::addColumn<QStringList>("settings"); // the whole environment, but for a sanitizer's options
    QTest::addColumn<QString>("policy");       // in the runtime's report
    QTest::addColumn<QStringList>("added");    // by a new start
    QTest::addColumn<bool>("throughLoader");
    QTest::addColumn<bool>("limitHeld");
    const QStringList both{kPassive, kLimit};
    const QString passive = "GOMP_SPINCOUNT = '0'";
    QTest::newRow("no variable: a new start with both") << QStringList{} << passive << both << false << true;
    QTest::newRow("one variable to lend: a new start with both") << QStringList{"SHELL=/bin/sh"} << passive << both << false << true;
    QTest::newRow("two variables to lend: both lent") << QStringList{"SHELL=/bin/sh", "TERM=xterm"} << passive << QStringList{} << false << true;
    QTest::newRow("lent variables with empty values") << QStringList{"_=", "SHLVL="} << passive << QStringList{} << false << true;
    QTest::newRow("two variables, neither to lend: a new start with both") << QStringList{"LANG=C", "HOME=/"} << passive << both << false << true;
    QTest::newRow("the user's policy alone: a new start with the limit") << QStringList{"OMP_WAIT_POLICY=active"}
        << "OMP_WAIT_POLICY = 'ACTIVE'" << QStringList{kLimit} << false << true;
    QTest::newRow("the user's policy and one to lend") << QStringList{"OMP_WAIT_POLICY=active", "SHELL=/bin/sh"}
        << "OMP_WAIT_POLICY = 'ACTIVE'" << QStringList{} << false << true;
    QTest::newRow("the user's spin count and one to lend") << QStringList{"GOMP_SPINCOUNT=12345", "USER=scan"}
        << "GOMP_SPINCOUNT = '12345'" << QStringList{} << false << true;
    QTest::newRow("the user's larger limit and one to lend") << QStringList{"OPENCV_IO_MAX_IMAGE_PIXELS=1000000000", "SHELL=/bin/sh"}
        << passive << QStringList{} << false << true;
    QTest::newRow("the user's larger limit alone: a new start with both") << QStringList{"OPENCV_IO_MAX_IMAGE_PIXELS=1000000000"}
        << passive << both << false << true;
    QTest::newRow("the user's smaller limit stays") << QStringList{"OPENCV_IO_MAX_IMAGE_PIXELS=1000", "SHELL=/bin/sh"}
        << passive << QStringList{} << false << true;
    // The loader is then /proc/self/exe: no new start; the one variable
    // there is holds the limit, and the policy is the runtime's default.
    QTest::newRow("through the loader, one variable: the limit") << QStringList{"SHELL=/bin/sh"}
        << "GOMP_SPINCOUNT = '300000'" << QStringList{} << true << true;
    QTest::newRow("through the loader, no variable: neither") << QStringList{}
        << "GOMP_SPINCOUNT = '300000'" << QStringList{} << true << false;
}
// clang-format on

// The program sees the environment it was started with afterwards (lent
// variables given back), with what a new start added in the place of a
// variable of the same name, and its own arguments.
void TestStartupSettings::settingsAtStart()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, policy);
    QFETCH(QStringList, added);
    QFETCH(bool, throughLoader);
    QFETCH(bool, limitHeld);
    if (throughLoader && !QFile::exists(kLoader))
        QSKIP("no x86-64 dynamic loader");
    // Exactly these variables, and a sanitizer build's own options.
    QStringList environment = settings;
    for (const QString &entry : QProcessEnvironment::systemEnvironment().toStringList())
        if (entry.contains(QRegularExpression("^[A-Z]+SAN_OPTIONS=")))
            environment << entry;
    QStringList seen = environment;
    for (const QString &setting : added) {
        const QString name = setting.section('=', 0, 0) + "=";
        seen.erase(
            std::remove_if(seen.begin(), seen.end(), [&](const QString &e) { return e.startsWith(name); }),
            seen.end());
        seen << setting;
    }
    QStringList arguments = QStringList{"-i"} + environment;
    if (throughLoader)
        arguments << kLoader;
    arguments << QCoreApplication::applicationFilePath() << kReport << "two words"
              << m_dir.filePath("over.pam");
    QProcess child;
    child.start("env", arguments); // QProcess passes no empty environment
    QVERIFY(child.waitForFinished(60000));
    const QString report = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(report));
    QVERIFY2(report.contains(policy), qPrintable(report));
    const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.at(0), QByteArray("two words"));
    QCOMPARE(lines.at(1), QByteArray(limitHeld ? "limit held" : "decoded past the limit"));
    QStringList entries;
    for (const QByteArray &entry : lines.mid(2).join('\n').split('\0'))
        if (!entry.isEmpty())
            entries << QString::fromLocal8Bit(entry);
    QCOMPARE(sorted(entries), sorted(seen));
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kReport) == 0)
        return report(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TestStartupSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupsettings.moc"

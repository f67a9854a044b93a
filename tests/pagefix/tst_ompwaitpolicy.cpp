// Programs that call the library start with OpenMP workers that sleep when
// idle, unless the user chose a wait policy: the runtime's own report of
// its settings, read from a fresh start of this program.
#include <QtTest>

#include <omp.h>

#include <cstring>

#include <unistd.h>

namespace {

const char kReport[] = "--report-openmp-settings";
const char kLoader[] = "/lib64/ld-linux-x86-64.so.2";

} // namespace

class TestOmpWaitPolicy : public QObject
{
    Q_OBJECT
private slots:
    void settingsAtStart_data();
    void settingsAtStart();
};

namespace {

// Variables a shell or a login sets, any of which can lend its place.
const QStringList kLendable{"_",         "OLDPWD",  "SHLVL",      "PWD",           "TERM",
                            "COLORTERM", "SHELL",   "LOGNAME",    "USER",          "MAIL",
                            "HOSTNAME",  "SSH_TTY", "SSH_CLIENT", "SSH_CONNECTION"};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// clang-format off
void TestOmpWaitPolicy::settingsAtStart_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("startedAgain");
    QTest::addColumn<bool>("throughLoader");
    QTest::newRow("nothing set: passive") << QStringList{"SHELL=/bin/sh"} << "GOMP_SPINCOUNT = '0'" << false << false;
    QTest::newRow("lent variable with an empty value") << QStringList{"_="} << "GOMP_SPINCOUNT = '0'" << false << false;
    QTest::newRow("no variable to lend: a new start") << QStringList{} << "GOMP_SPINCOUNT = '0'" << true << false;
    QTest::newRow("the user's policy") << QStringList{"SHELL=/bin/sh", "OMP_WAIT_POLICY=active"}
                                       << "OMP_WAIT_POLICY = 'ACTIVE'" << false << false;
    QTest::newRow("the user's spin count") << QStringList{"GOMP_SPINCOUNT=12345"}
                                           << "GOMP_SPINCOUNT = '12345'" << false << false;
    // The loader is then /proc/self/exe: the program runs with the default.
    QTest::newRow("through the loader, empty environment") << QStringList{} << "GOMP_SPINCOUNT = '300000'"
                                                           << false << true;
}
// clang-format on

// The runtime's report says which policy it took; the program then sees the
// environment it was started with (unless it had to start itself again,
// which adds the setting), and its own arguments.
void TestOmpWaitPolicy::settingsAtStart()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, expected);
    QFETCH(bool, startedAgain);
    QFETCH(bool, throughLoader);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("OMP_WAIT_POLICY");
    environment.remove("GOMP_SPINCOUNT");
    for (const QString &name : kLendable)
        environment.remove(name);
    if (throughLoader) {
        if (!QFile::exists(kLoader))
            QSKIP("no x86-64 dynamic loader");
        // Empty but for a sanitizer build's own options.
        for (const QString &name : environment.keys())
            if (!name.contains(QRegularExpression("^[A-Z]+SAN_OPTIONS$")))
                environment.remove(name);
    }
    for (const QString &setting : settings)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QStringList seen = environment.toStringList();
    if (startedAgain)
        seen << "OMP_WAIT_POLICY=passive";
    QProcess child;
    child.setProcessEnvironment(environment);
    if (throughLoader) // env: QProcess passes no empty environment
        child.start("env",
                    QStringList{"-i"} + environment.toStringList() +
                        QStringList{kLoader, QCoreApplication::applicationFilePath(), kReport, "two words"});
    else
        child.start(QCoreApplication::applicationFilePath(), {kReport, "two words"});
    QVERIFY(child.waitForFinished(60000));
    const QString report = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(report));
    QVERIFY2(report.contains(expected), qPrintable(report));
    // The words, then each variable ended by a null (a value may hold lines).
    const QByteArray output = child.readAllStandardOutput();
    const int wordsEnd = output.indexOf('\n');
    QCOMPARE(output.left(wordsEnd), QByteArray("two words"));
    QStringList lines;
    for (const QByteArray &entry : output.mid(wordsEnd + 1).split('\0'))
        if (!entry.isEmpty())
            lines << QString::fromLocal8Bit(entry);
    QCOMPARE(sorted(lines), sorted(seen));
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kReport) == 0) {
        omp_display_env(1);
        std::printf("%s\n", argv[2]);
        for (char **entry = environ; *entry; ++entry)
            std::printf("%s%c", *entry, '\0');
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestOmpWaitPolicy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ompwaitpolicy.moc"

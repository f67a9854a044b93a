// Programs that call the library start with OpenMP workers that sleep when
// idle, unless the user chose a wait policy: the runtime's own report of
// its settings, read from a fresh start of this program.
#include <QtTest>

#include <omp.h>

#include <cstring>

namespace {

const char kReport[] = "--report-openmp-settings";

} // namespace

class TestOmpWaitPolicy : public QObject
{
    Q_OBJECT
private slots:
    void settingsAtStart_data();
    void settingsAtStart();
};

// clang-format off
void TestOmpWaitPolicy::settingsAtStart_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing set: passive") << QString() << QString() << "GOMP_SPINCOUNT = '0'";
    QTest::newRow("the user's policy") << "OMP_WAIT_POLICY" << "active" << "OMP_WAIT_POLICY = 'ACTIVE'";
    QTest::newRow("the user's spin count") << "GOMP_SPINCOUNT" << "12345" << "GOMP_SPINCOUNT = '12345'";
}
// clang-format on

void TestOmpWaitPolicy::settingsAtStart()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("OMP_WAIT_POLICY");
    environment.remove("GOMP_SPINCOUNT");
    if (!variable.isEmpty())
        environment.insert(variable, value);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {kReport, "two words"});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QString report = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(report.contains(expected), qPrintable(report));
    // The program's own arguments come through the new start.
    QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()), QString("two words\n"));
}

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kReport) == 0) {
        omp_display_env(1);
        std::printf("%s\n", argv[2]);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestOmpWaitPolicy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ompwaitpolicy.moc"

// The hardware libraries export exactly their named C functions.
#include <QProcess>
#include <QtTest>

class TestExports : public QObject {
    Q_OBJECT
private slots:
    void exactlyTheNamedFunctions_data();
    void exactlyTheNamedFunctions();
};

void TestExports::exactlyTheNamedFunctions_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Wirelink") << QString(KV_WIRELINK_LIB)
                              << QStringList{"Add_USB_Devices", "ReadProtcol", "SendProtcol"};
    QTest::newRow("Scanrig") << QString(KV_SCANRIG_LIB)
                             << QStringList{"zuna_RL_A3A4Switch", "zuna_RL_CrosslineControl", "zuna_RL_OperateFinish",
                                            "zuna_RL_USBLink", "zuna_RL_bridgeControl", "zuna_RL_deinitS",
                                            "zuna_RL_getPagesizeStatus", "zuna_RL_initS", "zuna_RL_lineControl",
                                            "zuna_RL_readFirmwareVersion", "zuna_RL_readZero"};
}

void TestExports::exactlyTheNamedFunctions()
{
    QFETCH(QString, library);
    QFETCH(QStringList, names);
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", library});
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);
    QStringList found;
    QMap<QString, QString> address;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() != 3)
            continue;
        // Only the linker's section markers may stand beside the functions.
        if (f[2] == "__bss_start" || f[2] == "_edata" || f[2] == "_end" || f[2] == "_init" || f[2] == "_fini")
            continue;
        QCOMPARE(f[1], QString("T"));
        found << f[2];
        address[f[2]] = f[0];
    }
    found.sort();
    names.sort();
    QCOMPARE(found, names);
    if (address.contains("zuna_RL_readZero"))   // two names of one function
        QCOMPARE(address["zuna_RL_readZero"], address["zuna_RL_USBLink"]);
}

QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"

// The hardware libraries export exactly their named C functions (and
// variables).
#include <QProcess>
#include <QtTest>

#include "testpaths.h"

// Each table row names one library file with its expected functions and variables. The test lists
// the file's dynamic symbols with nm and compares them with the row, so both a missing and an
// additional export fail. Adding or removing an export therefore means editing the table as well.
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
    QTest::addColumn<QStringList>("variables");
    QTest::newRow("Wirelink") << kvtest::testPath("KV_WIRELINK_LIB")
                              << QStringList{"Add_USB_Devices", "ReadProtcol", "SendProtcol"}
                              << QStringList();
    // zuna_RL_readZero and zuna_RL_USBLink are both listed although they share one address, since
    // nm prints a line for each name.
    QTest::newRow("Scanrig") << kvtest::testPath("KV_SCANRIG_LIB")
                             << QStringList{"zuna_RL_A3A4Switch",        "zuna_RL_CrosslineControl",
                                            "zuna_RL_OperateFinish",     "zuna_RL_USBLink",
                                            "zuna_RL_bridgeControl",     "zuna_RL_deinitS",
                                            "zuna_RL_getPagesizeStatus", "zuna_RL_initS",
                                            "zuna_RL_lineControl",       "zuna_RL_readFirmwareVersion",
                                            "zuna_RL_readZero"}
                             << QStringList();
    // The variable has a column of its own because nm gives it a different type letter from the
    // functions, and the test checks that letter.
    QTest::newRow("Fwflash") << kvtest::testPath("KV_FWFLASH_LIB")
                             << QStringList{"TRV_UpgradeDll_Version_Get",
                                            "TRV_Device_Check",
                                            "TRV_Upgrade",
                                            "TRV_FlashCtrl_Read",
                                            "TRV_Device_Version_Get",
                                            "TRV_Device_PlatformStr_Get",
                                            "TRV_Device_BoardStr_Get",
                                            "TRV_FW_Version_Get",
                                            "TRV_FW_PlatformStr_Get",
                                            "TRV_FW_BoardStr_Get",
                                            "TRV_Firmware_CheckSet",
                                            "TRV_Firmware_ToFlashUsbDesc",
                                            "TRV_DeviceInfo_SetUsbVidPid",
                                            "TRV_DeviceInfo_SetUsbSnStr",
                                            "TRV_DeviceInfo_SetUsbProductStr",
                                            "TRV_DeviceInfo_SetUsbVideoIadStr",
                                            "TRV_DeviceInfo_SetUsbAudioIadStr",
                                            "TRV_UsbDescFlash_CheckSet",
                                            "TRV_UsbDescFlash_GetVid",
                                            "TRV_UsbDescFlash_SetVid",
                                            "TRV_UsbDescFlash_GetPid",
                                            "TRV_UsbDescFlash_SetPid",
                                            "TRV_UsbDescFlash_GetMfgStr",
                                            "TRV_UsbDescFlash_SetMfgStr",
                                            "TRV_UsbDescFlash_GetProductStr",
                                            "TRV_UsbDescFlash_SetProductStr",
                                            "TRV_UsbDescFlash_GetUsbSnStr",
                                            "TRV_UsbDescFlash_SetUsbSnStr",
                                            "TRV_UsbDescFlash_GetUsbVideoIadStr",
                                            "TRV_UsbDescFlash_SetUsbVideoIadStr",
                                            "TRV_UsbDescFlash_GetUsbAudioIadStr",
                                            "TRV_UsbDescFlash_SetUsbAudioIadStr",
                                            "TRV_UsbDescFlash_Get",
                                            "TRV_UsbDescFlash_Save",
                                            "TRV_CustomerMemory_Get",
                                            "TRV_Memory_Release"}
                             << QStringList{"enUpgradeStep"};
}

void TestExports::exactlyTheNamedFunctions()
{
    QFETCH(QString, library);
    QFETCH(QStringList, names);
    QFETCH(QStringList, variables);
    // Guards the table itself: a name entered twice makes the set smaller than the list, for
    // example 3 against 2, and fails here with a clearer cause than the comparison at the end.
    QCOMPARE(names.size() + variables.size(),
             QSet<QString>(names.begin(), names.end()).size() + variables.size());
    QProcess nm;
    // -D reads the dynamic symbol table, which is what other programs can link against, and
    // --defined-only drops the symbols the library merely imports. The path is a separate argument
    // with no shell between, so spaces in it do no harm.
    nm.start("nm", {"-D", "--defined-only", library});
    // False when nm cannot be started as well as when it runs longer than 30 seconds.
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);
    QStringList found;
    QMap<QString, QString> address;
    for (const QString& line :
         QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        // A symbol line has an address, a type letter and a name, as in "0000000000001139 T
        // SendProtcol"; anything of another shape is passed over.
        if (f.size() != 3)
            continue;
        // Only the linker's section markers may stand beside the functions.
        if (f[2] == "__bss_start" || f[2] == "_edata" || f[2] == "_end" || f[2] == "_init" || f[2] == "_fini")
            continue;
        // An address-sanitizer build marks each exported variable with a
        // symbol of its own.
        if (f[2].startsWith("__odr_asan."))
            continue;
        // Functions in the text section, variables in data or bss.
        if (variables.contains(f[2]))
            QVERIFY2(f[1] == "B" || f[1] == "D", qPrintable(line));
        else
            QVERIFY2(f[1] == "T", qPrintable(line));
        // Reached only by symbols whose type letter was accepted above: a capital T for functions,
        // B or D for variables. A weak function, which nm marks W, has already failed the row.
        found << f[2];
        address[f[2]] = f[0];
    }
    // From here on, names covers both kinds, because found collects functions and variables
    // together.
    names += variables;
    // Both lists are sorted because the table's order differs from that of nm; comparing lists and
    // not sets also exposes a name exported twice.
    found.sort();
    names.sort();
    QCOMPARE(found, names);
    // Only the Scanrig row has this name. The comparison above has already passed, so the other
    // name is known to be in the map too.
    if (address.contains("zuna_RL_readZero")) // two names of one function
        QCOMPARE(address["zuna_RL_readZero"], address["zuna_RL_USBLink"]);
}

// No widgets are involved, so the test runs without a display; QProcess needs only the core
// application object.
QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"

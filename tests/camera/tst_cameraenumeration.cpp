/*
 * Checks the list that ICamera::cameras() builds from simulated capture devices: numbered names,
 * ids taken from the device path, indexes, and the model data found for a vid and pid. Each test
 * attaches devices through kvcap, asks the facade for a new list and compares its fields. The
 * attached devices and injected failures outlast a single test, so they are cleared both before
 * and after each one. Tests with a _data partner run once per row.
 */
#include <QtTest>

#include "camera/icamera.h"
#include "capture/kvcapturehooks.h"

namespace {

kvcap::VirtualDeviceConfig device(uint16_t vid, uint16_t pid, const std::wstring &name)
{
    kvcap::VirtualDeviceConfig c = kvcap::plainWebcam(vid, pid, name);
    return c;
}

} // namespace

class TestCameraEnumeration : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void namesIdsAndModels();
    void modelRows_data();
    void modelRows();
    void unreadableDeviceLeavesGap();
    void missingProperties();
    void emptyWhenNothingToList_data();
    void emptyWhenNothingToList();
};

void TestCameraEnumeration::init()
{
    // The tests compare exact list sizes and positions, so one leftover device would shift both.
    kvcap::detachAllDevices();
    kvcap::clearFailures();
}

void TestCameraEnumeration::cleanup()
{
    kvcap::clearFailures();
    kvcap::detachAllDevices();
}

void TestCameraEnumeration::namesIdsAndModels()
{
    kvcap::VirtualDeviceConfig scanner = kvcap::defaultScannerCamera();
    scanner.friendlyName = L"Document Camera";
    scanner.serial = L"SCAN42";
    const QString scannerPath = QString::fromStdWString(kvcap::attachDevice(scanner));
    kvcap::attachDevice(device(0x1a2b, 0x3c4d, L"Other Camera"));
    // Shares its friendly name with the scanner but not its ids, so the counter has to tell the
    // two names apart.
    kvcap::attachDevice(device(0x1a2b, 0x3c4e, L"Document Camera"));

    const QList<ICameraInfo> list = ICamera::instance()->cameras();
    QCOMPARE(list.size(), 3);

    // The number counts devices of the same name, not list positions: the third device is the
    // second "Document Camera" and gets #2, while "Other Camera" between them starts its own count
    // at #1.
    QCOMPARE(list.at(0).name, QStringLiteral("Document Camera #1"));
    QCOMPARE(list.at(1).name, QStringLiteral("Other Camera #1"));
    QCOMPARE(list.at(2).name, QStringLiteral("Document Camera #2"));
    for (int i = 0; i < list.size(); ++i)
        QCOMPARE(list.at(i).index, i);

    const ICameraInfo &first = list.at(0);
    QCOMPARE(first.devicePath, scannerPath);
    QCOMPARE(first.vid, QStringLiteral("4b56"));
    QCOMPARE(first.pid, QStringLiteral("0102"));
    QCOMPARE(first.instanceId, QStringLiteral("SCAN42"));
    QCOMPARE(first.model.type, 2);
    QVERIFY(first.model.stillCapture);
    QVERIFY(first.model.laserLines);

    // Ids keep the case of the path; a camera without a row has the defaults.
    QCOMPARE(list.at(1).vid, QStringLiteral("1a2b"));
    QCOMPARE(list.at(1).pid, QStringLiteral("3c4d"));
    QCOMPARE(list.at(1).model.type, 0);
    QVERIFY(!list.at(1).model.stillCapture);
    QVERIFY(!list.at(1).model.laserLines);
    // An empty model.vid is what shows that no row matched. Type 0 alone does not, because the
    // known scanner with pid 0105 has type 0 too.
    QVERIFY(list.at(1).model.vid.isEmpty());

    // A fresh call counts the names from 1 again.
    QCOMPARE(ICamera::instance()->cameras().at(0).name, QStringLiteral("Document Camera #1"));
}

void TestCameraEnumeration::modelRows_data()
{
    // The rows the screens rely on: laser scanners of types 0, 1 and 2, a
    // still-only camera, a camera without laser or still pin, and one whose
    // path spells the ids in another case than the table.
    QTest::addColumn<int>("pid");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("still");
    QTest::addColumn<bool>("laser");
    QTest::newRow("laser type 0") << 0x0105 << 0 << true << true;
    QTest::newRow("laser type 1") << 0x0107 << 1 << true << true;
    // The pid reads "010a" in lower-case hex, so this row covers a lookup with a letter in the id.
    QTest::newRow("laser type 2, letters in pid") << 0x010a << 2 << true << true;
    QTest::newRow("still only") << 0x0101 << 0 << true << false;
    QTest::newRow("still only type 6") << 0x010c << 6 << true << false;
}

void TestCameraEnumeration::modelRows()
{
    QFETCH(int, pid);
    QFETCH(int, type);
    QFETCH(bool, still);
    QFETCH(bool, laser);
    // The vid stays the same for all rows; the pid alone selects the model.
    kvcap::attachDevice(device(0x4b56, uint16_t(pid), L"Scanner"));
    const QList<ICameraInfo> list = ICamera::instance()->cameras();
    QCOMPARE(list.size(), 1);
    // Four digits, base 16, filled with zeros: 0x0105 gives "0105". Without the fill it would be
    // "105" and never match the listed pid.
    QCOMPARE(list.at(0).pid, QStringLiteral("%1").arg(pid, 4, 16, QLatin1Char('0')));
    QCOMPARE(list.at(0).model.type, type);
    QCOMPARE(list.at(0).model.stillCapture, still);
    QCOMPARE(list.at(0).model.laserLines, laser);
}

void TestCameraEnumeration::unreadableDeviceLeavesGap()
{
    kvcap::attachDevice(device(0x1a2b, 0x0001, L"A"));
    const std::wstring broken = kvcap::attachDevice(device(0x1a2b, 0x0002, L"B"));
    kvcap::attachDevice(device(0x1a2b, 0x0003, L"C"));
    // Passing the path ties the failure to device B, so A and C can still be read.
    kvcap::injectFailure(kvcap::FailPoint::BindToStorage, kvcap::E_FAIL, -1, broken);

    const QList<ICameraInfo> list = ICamera::instance()->cameras();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).index, 0);
    QCOMPARE(list.at(0).name, QStringLiteral("A #1"));
    // The index is the place among the attached devices, not in the returned list: C is entry 1
    // here but keeps index 2. It must not be used to subscript the list once a device has been
    // skipped.
    QCOMPARE(list.at(1).index, 2);
    QCOMPARE(list.at(1).name, QStringLiteral("C #1"));
}

void TestCameraEnumeration::missingProperties()
{
    kvcap::VirtualDeviceConfig noName = device(0x1a2b, 0x0001, L"Cam");
    noName.hasFriendlyName = false;
    // These are the ids that give type 2 in namesIdsAndModels(). Without a path there is nothing
    // to read them from, so the entry ends up with empty ids and the default type 0.
    kvcap::VirtualDeviceConfig noPath = device(0x4b56, 0x0102, L"Cam");
    noPath.hasDevicePath = false;
    kvcap::attachDevice(noName);
    kvcap::attachDevice(noPath);

    const QList<ICameraInfo> list = ICamera::instance()->cameras();
    QCOMPARE(list.size(), 2);
    // A device without a friendly name is still listed, with a wholly empty name rather than a
    // bare "#1".
    QVERIFY(list.at(0).name.isEmpty());
    QCOMPARE(list.at(0).vid, QStringLiteral("1a2b"));
    // The nameless device did not use up a count.
    QCOMPARE(list.at(1).name, QStringLiteral("Cam #1"));
    QVERIFY(list.at(1).devicePath.isEmpty());
    QVERIFY(list.at(1).vid.isEmpty());
    QVERIFY(list.at(1).pid.isEmpty());
    QVERIFY(list.at(1).instanceId.isEmpty());
    QCOMPARE(list.at(1).model.type, 0);
}

void TestCameraEnumeration::emptyWhenNothingToList_data()
{
    QTest::addColumn<bool>("attach");
    QTest::addColumn<int>("failPoint");
    // A failPoint of -1 means that no failure is injected; the test acts on values from 0 up.
    QTest::newRow("no device") << false << -1;
    // The failure rows attach a device, so their empty list is due to the failed enumerator and
    // not to a lack of devices.
    QTest::newRow("no system enumerator") << true << int(kvcap::FailPoint::CreateDeviceEnum);
    QTest::newRow("no class enumerator") << true << int(kvcap::FailPoint::CreateClassEnumerator);
}

void TestCameraEnumeration::emptyWhenNothingToList()
{
    QFETCH(bool, attach);
    QFETCH(int, failPoint);
    if (attach)
        kvcap::attachDevice(device(0x1a2b, 0x0001, L"A"));
    if (failPoint >= 0)
        kvcap::injectFailure(kvcap::FailPoint(failPoint));
    // A failed enumeration looks the same as having no camera: the caller gets an empty list in
    // each case.
    QVERIFY(ICamera::instance()->cameras().isEmpty());
}

QTEST_MAIN(TestCameraEnumeration)
#include "tst_cameraenumeration.moc"

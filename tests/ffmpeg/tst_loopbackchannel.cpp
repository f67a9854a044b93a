// The loopback channel to the outside screen-recording helper: its frame,
// and a stand-in helper (ScreenRecord/ScreenRecord beside the tests) driven
// through the recording facade with the outside recorder switched on.

#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>

#include "ffmpeg/iffmpegapi.h"
#include "ffmpeg/wifirtsp/itcpserver.h"
#include "iglobals.h"
#include "logcollector.h"

using namespace kvtest;

namespace {

// Frames hold NUL padding, so the size has to be given: built from the pointer alone, a QByteArray
// ends at the first NUL, and "TSMT8\0\0\0" "1END" would shrink to "TSMT8". The size excludes the
// literal's own closing NUL.
QByteArray bytes(const char *data, int size)
{
    return QByteArray(data, size);
}

// The facade in the outside-recorder mode, on a port of the test's own.
class OutsideRecorder : public IFFmpegApi
{
public:
    OutsideRecorder()
    {
        // Mode and port are set before init() so that they are in place when it runs. Port 0 lets
        // the system pick a free port, which is why the tests ask serverPort() for the real one.
        m_outsideRecorder = true;
        m_outsidePort = 0;
        init();
    }
};

QString peerProgram()
{
    return QCoreApplication::applicationDirPath() + "/ScreenRecord/ScreenRecord";
}

} // namespace

// The pack and unpack tests call the static frame functions directly. The later tests start the
// helper process and judge it from outside, by the facade's signals, the server's state, the
// collected log and the file the helper writes. The event loop must run for reports to arrive,
// hence the many QTRY_ checks.
class TestLoopbackChannel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pack_data();
    void pack();
    void unpack_data();
    void unpack();
    void splitAtEveryByte();
    void randomBytes();
    void helperSession();
    void helperProvesItself_data();
    void helperProvesItself();
    void secondClientIgnored();
    void closeEndsOnlyOurHelper();

private:
    QStringList peerLog() const;
    // Finds the server through the QObject tree, so it is null if the recorder has no such child;
    // helperSession checks this before using it.
    ITcpServer *server(OutsideRecorder &recorder) const { return recorder.findChild<ITcpServer *>(); }

    QTemporaryDir m_dir;
    QString m_peerLog;
};

void TestLoopbackChannel::initTestCase()
{
    qInstallMessageHandler(collectLog);
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(peerProgram()), qPrintable(peerProgram()));
    m_peerLog = m_dir.filePath("peer.log");
    // Child processes inherit this environment, which is how the helper learns where to write its
    // log.
    qputenv("KV_TEST_PEER_LOG", m_peerLog.toLocal8Bit());
    // Both values come back in helperSession: 20 as the helper's last argument, mp4 as the ending
    // of the video path.
    g_screenRecordingFrameRate = 20;
    g_videoFormat = "mp4";
}

// Runs before each test and each data row. The helper appends to its log, so lines left from an
// earlier row could satisfy a later check, and a leftover script or switch would change how the
// next helper behaves.
void TestLoopbackChannel::init()
{
    clearLog();
    QFile::remove(m_peerLog);
    qunsetenv("KV_TEST_PEER_SCRIPT");
    qunsetenv("KV_TEST_PEER_STUBBORN");
    qunsetenv("KV_TEST_PEER_IDLE");
}

void TestLoopbackChannel::cleanup()
{
    if (QTest::currentTestFailed())
        dumpLog();
}

// Reads the file afresh on each call, so it can be polled while the helper is still writing.
// Before the helper has written anything the list is simply empty.
QStringList TestLoopbackChannel::peerLog() const
{
    QFile file(m_peerLog);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestLoopbackChannel::pack_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");
    // The length counts itself (4), the payload and END (3), but not the head: 1 + 7 = 8 here, 12
    // bytes in all. The literal is split after the NULs because "\0" directly followed by 1 would
    // be read as one octal escape.
    QTest::newRow("stop command") << QByteArray("1")
                                  << bytes("TSMT8\0\0\0"
                                           "1END",
                                           12);
    QTest::newRow("finished file") << QByteArray("1;abcde")
                                   << bytes("TSMT14\0\0"
                                            "1;abcdeEND",
                                            18);
    QTest::newRow("empty") << QByteArray()
                           << bytes("TSMT7\0\0\0"
                                    "END",
                                    11);
    // 9992 + 7 = 9999, the largest number four digits can hold. One byte more would need 10000, so
    // the next row expects an empty result instead of a frame.
    QTest::newRow("longest") << QByteArray(9992, 'x')
                             << QByteArray("TSMT9999" + QByteArray(9992, 'x') + "END");
    QTest::newRow("too long") << QByteArray(9993, 'x') << QByteArray();
}

void TestLoopbackChannel::pack()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);
    QCOMPARE(ITcpServer::packMessage(payload), frame);
}

void TestLoopbackChannel::unpack_data()
{
    // The kept column is what must be left in the remainder for the next read. In the broken rows
    // it is empty: the rest is dropped, not saved.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<QByteArray>>("payloads");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<bool>("broken");
    const QByteArray stop = ITcpServer::packMessage("1");
    const QByteArray file = ITcpServer::packMessage("1;abcde");
    QTest::newRow("two frames in one read")
        << stop + file << QList<QByteArray>{"1", "1;abcde"} << QByteArray() << false;
    QTest::newRow("empty payload") << ITcpServer::packMessage("") << QList<QByteArray>{""} << QByteArray()
                                   << false;
    // Three bytes that still match the head are no error yet, only too few.
    QTest::newRow("first three bytes")
        << QByteArray("TSM") << QList<QByteArray>() << QByteArray("TSM") << false;
    // Ten bytes of the second frame are its head, its length and "1;", so the length is known but
    // the body is not complete.
    QTest::newRow("frame and a bit of the next")
        << stop + file.left(10) << QList<QByteArray>{"1"} << file.left(10) << false;
    QTest::newRow("wrong head") << QByteArray("XSMT8\0\0\0"
                                              "1END",
                                              12)
                                << QList<QByteArray>() << QByteArray() << true;
    // The second byte already differs from the head, so the data is refused without waiting for
    // four bytes.
    QTest::newRow("wrong head, seen early")
        << QByteArray("TX") << QList<QByteArray>() << QByteArray() << true;
    // 7 is the length of an empty payload, so 6 cannot belong to any frame.
    QTest::newRow("length below 7") << bytes("TSMT6\0\0\0"
                                             "END",
                                             11)
                                    << QList<QByteArray>() << QByteArray() << true;
    QTest::newRow("length not a number") << bytes("TSMTx\0\0\0"
                                                  "1END",
                                                  12)
                                         << QList<QByteArray>() << QByteArray() << true;
    // The length field is 8, NUL, NUL, 1. Only NULs may follow the digits, even though the number
    // before them would fit the frame.
    QTest::newRow("digits after the padding") << bytes("TSMT8\0\0"
                                                       "1"
                                                       "1END",
                                                       12)
                                              << QList<QByteArray>() << QByteArray() << true;
    // The good frame ahead of the broken one is still delivered.
    QTest::newRow("wrong tail") << stop + bytes("TSMT8\0\0\0"
                                                "1ENX",
                                                12)
                                << QList<QByteArray>{"1"} << QByteArray() << true;
    // A length of 99 asks for 4 + 99 = 103 bytes and only 12 are there, so all of them are kept.
    QTest::newRow("length beyond the data: waits") << bytes("TSMT99\0\0"
                                                            "1;ab",
                                                            12)
                                                   << QList<QByteArray>()
                                                   << bytes("TSMT99\0\0"
                                                            "1;ab",
                                                            12)
                                                   << false;
}

void TestLoopbackChannel::unpack()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<QByteArray>, payloads);
    QFETCH(QByteArray, kept);
    QFETCH(bool, broken);
    QByteArray remainder;
    bool wasBroken = false;
    QCOMPARE(ITcpServer::unpackMessage(&remainder, data, &wasBroken), payloads);
    QCOMPARE(remainder, kept);
    QCOMPARE(wasBroken, broken);
}

// Cuts a stream of two frames (18 and 30 bytes) at each position, both ends included, so one of
// the two reads may be empty. With split 20 the first call returns "0;token" and keeps "TS", which
// the second call must join to the rest. The blank and the second semicolon in the path must pass
// through unchanged.
void TestLoopbackChannel::splitAtEveryByte()
{
    const QByteArray stream =
        ITcpServer::packMessage("0;token") + ITcpServer::packMessage("1;/videos/a b;c.mp4");
    for (int split = 0; split <= stream.size(); ++split) {
        QByteArray remainder;
        bool broken = false;
        QList<QByteArray> payloads = ITcpServer::unpackMessage(&remainder, stream.left(split), &broken);
        QVERIFY(!broken);
        payloads += ITcpServer::unpackMessage(&remainder, stream.mid(split), &broken);
        QVERIFY(!broken);
        QCOMPARE(payloads, (QList<QByteArray>{"0;token", "1;/videos/a b;c.mp4"}));
        QVERIFY(remainder.isEmpty());
    }
}

void TestLoopbackChannel::randomBytes()
{
    // Whatever arrives, nothing crashes and no more than one frame is kept.
    QRandomGenerator random(20240305);
    // Lives outside the loop, so what one round leaves over is put before the next round's data.
    // The fixed seed above makes a failing run repeatable.
    QByteArray remainder;
    for (int round = 0; round < 20000; ++round) {
        QByteArray data;
        // A third of the rounds start with a true head and a number up to 11999, to get past the
        // head check and also try lengths of five digits.
        if (random.bounded(3) == 0)
            data = "TSMT" + QByteArray::number(random.bounded(12000));
        const int size = random.bounded(64);
        for (int i = 0; i < size; ++i)
            data.append(char(random.bounded(256)));
        if (random.bounded(4) == 0)
            data = ITcpServer::packMessage(data.left(30)) + data;
        bool broken = false;
        const QList<QByteArray> payloads = ITcpServer::unpackMessage(&remainder, data, &broken);
        for (const QByteArray &p : payloads)
            QVERIFY(p.size() <= ITcpServer::kMaxPayload);
        // Strictly less, because a complete frame of the greatest length would have been taken
        // out.
        QVERIFY(remainder.size() < 4 + ITcpServer::kMaxLength);
        QVERIFY(!broken || remainder.isEmpty());
    }
}

void TestLoopbackChannel::helperSession()
{
    OutsideRecorder recorder;
    QVERIFY(recorder.isOutsideRecorder());
    QVERIFY(server(recorder));
    QVERIFY(server(recorder)->isListening());
    QSignalSpy messages(&recorder, &IFFmpegApi::recordMessage);
    QSignalSpy announced(&recorder, &IFFmpegApi::sgRecordVideo);
    const QString folder = m_dir.path() + "/";

    // The helper reports its start by itself; the start's own result is false.
    QVERIFY(!recorder.startScreenRecord(folder, QRect(65, 40, 1790, 1000)));
    const QString path = recorder.screenVideoPath();
    QVERIFY(path.startsWith(folder) && path.endsWith(".mp4"));
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toInt(), 2);
    QVERIFY(server(recorder)->isConnected());
    // The helper logs its arguments before it connects, so they are surely there once its start
    // report has arrived. After the path and the rectangle come 1 for the first start and the
    // frame rate.
    QVERIFY(peerLog().contains(QString("args %1\t65\t40\t1790\t1000\t1\t20").arg(path)));

    QVERIFY(recorder.pauseScreenRecord(true));
    QVERIFY(recorder.pauseScreenRecord(false));
    QVERIFY(recorder.stopScreenRecord());
    QTRY_COMPARE(announced.size(), 1);
    QCOMPARE(announced.at(0).at(0).toString(), path);
    // The helper ends after its report: the channel reports it gone.
    QTRY_COMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1).at(0).toInt(), 4);
    QVERIFY(!server(recorder)->isConnected());
    QTRY_VERIFY(peerLog().contains("command 1"));
    const QStringList commands = peerLog().filter("command ");
    // Pause, resume and stop reach the helper as 2, 3 and 1, in the order of the calls.
    QCOMPARE(commands, (QStringList{"command 2", "command 3", "command 1"}));

    // A later start tells the helper it is not the first.
    QFile::remove(m_peerLog);
    // The old log had to go first, or first() below would find the earlier start's line, which
    // ends in 1 and 20.
    recorder.startScreenRecord(folder, QRect(0, 0, 640, 480));
    QTRY_VERIFY(!peerLog().filter("args ").isEmpty());
    QVERIFY(peerLog().filter("args ").first().endsWith("\t0\t20"));
    recorder.closeRecord();
}

void TestLoopbackChannel::helperProvesItself_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("announced");
    QTest::newRow("wrong token: nothing counts") << "0;guessed|2|1;{path}" << QList<int>() << false;
    QTest::newRow("no token: nothing counts") << "0|2" << QList<int>() << false;
    QTest::newRow("proven, then its reports") << "0;{token}|3|1;{path}" << QList<int>{3} << true;
    // The token is right, but a foreign path, a bare "1" and an empty path must each announce
    // nothing.
    QTest::newRow("another file is not announced")
        << "0;{token}|1;/home/someone/.bashrc|1|1;" << QList<int>() << false;
}

void TestLoopbackChannel::helperProvesItself()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, codes);
    QFETCH(bool, announced);
    // Must be set before the start, since the helper reads the script from the environment it is
    // launched with.
    qputenv("KV_TEST_PEER_SCRIPT", script.toLocal8Bit());
    OutsideRecorder recorder;
    QSignalSpy messages(&recorder, &IFFmpegApi::recordMessage);
    QSignalSpy files(&recorder, &IFFmpegApi::sgRecordVideo);
    recorder.startScreenRecord(m_dir.path() + "/", QRect(0, 0, 320, 240));
    QTRY_VERIFY(logHas("tcpsocket incomingConnection..."));
    const int expectedLines = announced ? 1 : 0;
    // Which of the two lines appears depends on the row, so either one ends the wait.
    QTRY_VERIFY(logHas("message before the helper proved itself") || logHas("连接成功："));
    // That nothing more arrives cannot be polled for; this gives unwanted reports time to show up
    // while events are still handled.
    QTest::qWait(200);
    QList<int> seen;
    for (const QList<QVariant> &m : messages)
        seen << m.at(0).toInt();
    QCOMPARE(seen, codes);
    QCOMPARE(files.size(), expectedLines);
    if (announced)
        QCOMPARE(files.at(0).at(0).toString(), recorder.screenVideoPath());
    recorder.closeRecord();
}

void TestLoopbackChannel::secondClientIgnored()
{
    OutsideRecorder recorder;
    QSignalSpy files(&recorder, &IFFmpegApi::sgRecordVideo);
    QSignalSpy messages(&recorder, &IFFmpegApi::recordMessage);
    // Nobody may connect while no helper of ours runs.
    QTcpSocket early;
    early.connectToHost("127.0.0.1", server(recorder)->serverPort());
    // Connecting succeeds even for a refused client, because the system completes the handshake
    // for a listening port. The refusal shows only when the server drops the connection.
    QVERIFY(early.waitForConnected(3000));
    QTRY_COMPARE(early.state(), QAbstractSocket::UnconnectedState);

    recorder.startScreenRecord(m_dir.path() + "/", QRect(0, 0, 320, 240));
    QTRY_VERIFY(server(recorder)->isConnected());
    const QString path = recorder.screenVideoPath();

    // Another local program, once the helper is there: refused; what it
    // sends never counts, and the helper keeps its connection.
    QTcpSocket intruder;
    intruder.connectToHost("127.0.0.1", server(recorder)->serverPort());
    QVERIFY(intruder.waitForConnected(3000));
    // The report names the true path, so the file name alone would not keep it from being
    // announced.
    intruder.write(ITcpServer::packMessage("0;guess") + ITcpServer::packMessage(("1;" + path).toLocal8Bit()));
    intruder.flush();
    QTRY_COMPARE(intruder.state(), QAbstractSocket::UnconnectedState);
    QTest::qWait(100);
    QCOMPARE(files.size(), 0);
    QVERIFY(server(recorder)->isConnected());
    QCOMPARE(messages.size(), 1); // the helper's own start report
    recorder.closeRecord();
}

void TestLoopbackChannel::closeEndsOnlyOurHelper()
{
    // Another program of the same name runs beside ours.
    QProcess bystander;
    QProcessEnvironment idle = QProcessEnvironment::systemEnvironment();
    idle.insert("KV_TEST_PEER_IDLE", "1");
    // The idle switch goes into this process's own environment only; set in the test's, it would
    // make our helper idle as well.
    bystander.setProcessEnvironment(idle);
    bystander.start(peerProgram(), QStringList());
    QVERIFY(bystander.waitForStarted());

    // Our helper neither stops when asked nor when terminated.
    qputenv("KV_TEST_PEER_STUBBORN", "1");
    auto *recorder = new OutsideRecorder;
    QSignalSpy messages(recorder, &IFFmpegApi::recordMessage);
    recorder->startScreenRecord(m_dir.path() + "/", QRect(0, 0, 320, 240));
    QTRY_VERIFY(server(*recorder)->isConnected());
    QElapsedTimer timer;
    timer.start();
    recorder->closeRecord();
    // closeRecord() itself blocks while it gives the helper time to end, so a helper that ignores
    // everything costs at least 3 seconds.
    QVERIFY(timer.elapsed() >= 3000);
    // The stubborn helper logs the stop command although it does not obey it, which shows that it
    // was asked first.
    QTRY_VERIFY(peerLog().contains("command 1"));
    QTRY_COMPARE(messages.last().at(0).toInt(), 4);
    QVERIFY(!server(*recorder)->isConnected());
    // Ending helpers by program name would have taken this one too.
    QCOMPARE(bystander.state(), QProcess::Running);
    delete recorder;
    // The idle program does not end by itself, and a QProcess should not be destroyed while its
    // process runs.
    bystander.kill();
    bystander.waitForFinished();
}

QTEST_MAIN(TestLoopbackChannel)
#include "tst_loopbackchannel.moc"

// The recorder's decisions that need no device: which microphone, which
// rectangle of the desktop, what bit rate and which file name.

#include <QtTest>

#include <QFile>

#include "ffmpeg/icavinputstream.h"
#include "ffmpeg/iffmpegapi.h"

// Checks the recorder's pure decisions by calling static functions of IFFmpegApi and
// ICAVInputStream with table rows and comparing the result. Each _data method supplies the rows
// for the test of the same name, and the rows together spell out the rules. Only fileName()
// touches the disk, in a temporary folder of its own for each row.
class TestRecordingChoices : public QObject
{
    Q_OBJECT
private slots:
    void microphone_data();
    void microphone();
    void rectangle_data();
    void rectangle();
    void bitRate_data();
    void bitRate();
    void fileName_data();
    void fileName();
};

// clang-format off
void TestRecordingChoices::microphone_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the microphone, listed second") << QStringList{"Line in", "麦克风 (USB Audio)"} << ""
                                                   << "麦克风 (USB Audio)";
    QTest::newRow("the microphone over an earlier choice") << QStringList{"Line in", "Realtek 麦克风"} << "Line in"
                                                           << "Realtek 麦克风";
    QTest::newRow("none named so: the first") << QStringList{"Line in", "Webcam"} << "" << "Line in";
    // The earlier choice is kept although it is not in the list; only a name containing the word
    // for microphone overrides it, as in the row above.
    QTest::newRow("an earlier choice stays") << QStringList{"Webcam", "Headset"} << "Line in" << "Line in";
    // The monitor comes first in the list, so simply taking the first name would fail here.
    QTest::newRow("a monitor is no microphone")
        << QStringList{"alsa_output.pci.analog-stereo.monitor", "alsa_input.pci.analog-stereo"} << ""
        << "alsa_input.pci.analog-stereo";
    QTest::newRow("a nameless device is skipped") << QStringList{"", "Webcam"} << "" << "Webcam";
    QTest::newRow("nothing listed") << QStringList() << "" << "";
}
// clang-format on

void TestRecordingChoices::microphone()
{
    QFETCH(QStringList, names);
    QFETCH(QString, current);
    QFETCH(QString, chosen);
    QCOMPARE(IFFmpegApi::chooseAudioDevice(names, current), chosen);
}

void TestRecordingChoices::rectangle_data()
{
    QTest::addColumn<QRect>("asked");
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QRect>("grabbed");
    // Odd sizes grow by one, 1001 x 601 to 1002 x 602, then the rectangle moves back inside: x =
    // 1920 - 1002 = 918 and y = 1080 - 602 = 478.
    QTest::newRow("odd, over the right and bottom edges")
        << QRect(1000, 500, 1001, 601) << QSize(1920, 1080) << QRect(918, 478, 1002, 602);
    QTest::newRow("inside") << QRect(65, 40, 1790, 1000) << QSize(1920, 1080) << QRect(65, 40, 1790, 1000);
    QTest::newRow("wider and taller than the desktop")
        << QRect(-10, -10, 2001, 1201) << QSize(1920, 1080) << QRect(0, 0, 1920, 1080);
    // Height 601 cannot grow to 602 on a desktop 601 high, so it shrinks to 600; the size stays
    // even either way.
    QTest::newRow("odd desktop") << QRect(0, 0, 800, 601) << QSize(801, 601) << QRect(0, 0, 800, 600);
}

void TestRecordingChoices::rectangle()
{
    QFETCH(QRect, asked);
    QFETCH(QSize, desktop);
    QFETCH(QRect, grabbed);
    QCOMPARE(ICAVInputStream::fitRectangle(asked, desktop), grabbed);
}

void TestRecordingChoices::bitRate_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("bitRate");
    QTest::newRow("mp4 720p") << QSize(1280, 720) << "mp4" << 921600;
    // Width times height is 921600, and avi gets twice that.
    QTest::newRow("avi 720p") << QSize(1280, 720) << "avi" << 1843200;
    QTest::newRow("odd region") << QSize(1002, 602) << "mp4" << 603204;
    QTest::newRow("only exactly avi doubles") << QSize(1280, 720) << "AVI" << 921600;
}

void TestRecordingChoices::bitRate()
{
    QFETCH(QSize, size);
    QFETCH(QString, format);
    QFETCH(int, bitRate);
    QCOMPARE(IFFmpegApi::videoBitRate(size.width(), size.height(), format), bitRate);
}

void TestRecordingChoices::fileName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::newRow("free") << QStringList() << QStringList() << "20240305140709.mp4";
    QTest::newRow("a recording of the same second")
        << QStringList{"20240305140709.mp4"} << QStringList() << "20240305140709(1).mp4";
    // The number goes up past names on the disk and names only reserved: (1) exists in the taken
    // list alone.
    QTest::newRow("two of them, one still being written")
        << QStringList{"20240305140709.mp4"} << QStringList{"20240305140709(1).mp4"}
        << "20240305140709(2).mp4";
    QTest::newRow("another format is no clash")
        << QStringList{"20240305140709.avi"} << QStringList() << "20240305140709.mp4";
}

void TestRecordingChoices::fileName()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The trailing slash matters: the expected path is this string and the name simply joined.
    const QString folder = dir.path() + "/";
    for (const QString &file : existing) {
        QFile f(folder + file);
        // Opening for writing creates the empty file, which is enough for a clash; QFile closes it
        // at the end of each pass.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Full paths, unlike the bare names in the table, and no such files are created.
    QStringList takenPaths;
    for (const QString &file : taken)
        takenPaths << folder + file;
    // A fixed time makes the name predictable: 5 March 2024, 14:07:09 becomes 20240305140709.
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9));
    QCOMPARE(IFFmpegApi::freeVideoPath(folder, time, "mp4", takenPaths), folder + name);
}

QTEST_MAIN(TestRecordingChoices)
#include "tst_recordingchoices.moc"

#include <QtTest>

#include <QDate>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <opencv2/imgcodecs.hpp>

#include "iglobals.h"
#include "iimagetansformthread.h"
#include "logcollector.h"
#include "pipelinerig.h"
#include "service/iconfigureservice.h"

// A hand-edited application.ini with values the settings dialog never
// writes: each such key falls back to its default, says so once in the log,
// and the program still captures into its photo folder.
namespace {

QString iniPath()
{
    return IConfigureService::configurePath();
}

// key=value lines as they stand in the file, grouped into sections.
void writeRawIni(const QList<QPair<QString, QString>> &lines)
{
    QMap<QString, QStringList> sections;
    for (const auto &line : lines)
        sections[line.first.section('/', 0, 0)] << line.first.section('/', 1) + '=' + line.second;
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        file.write(('[' + it.key() + "]\n" + it.value().join('\n') + "\n").toUtf8());
}

// The value a key holds after a start, as written back at close.
QString valueAfterStart(const QString &key)
{
    IConfigureService::instance()->readConfigure();
    QFile::remove(iniPath());
    IConfigureService::instance()->writeConfigure();
    return QSettings(iniPath(), QSettings::IniFormat).value(key).toString();
}

} // namespace

class TestBadSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void valuesOutsideTheDialog_data();
    void valuesOutsideTheDialog();
    void startsCapturesAndCloses();
    void folderAwayAtStart_data();
    void folderAwayAtStart();

private:
    QString m_data; // the data folder, with "/"
    QString m_plainFile;
};

void TestBadSettings::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    m_data = getAppDataPath(QString());
    m_plainFile = QString::fromLocal8Bit(qgetenv("KV_TEST_TMP")) + "/a-file";
    QFile file(m_plainFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestBadSettings::init()
{
    QFile::remove(iniPath());
    kvtest::clearLog();
}

// clang-format off
void TestBadSettings::valuesOutsideTheDialog_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // as it stands in the file
    QTest::addColumn<QString>("expected"); // "<data>" is the data folder

    const QString huge = "2147483647";
    const QString tooBig = "99999999999999999999";
    // Number width and step: the capture pads and counts with them.
    QTest::newRow("length huge") << "file/num_length" << "2000000000" << "4";
    QTest::newRow("length negative") << "file/num_length" << "-3" << "4";
    QTest::newRow("length zero") << "file/num_length" << "0" << "4";
    QTest::newRow("length garbage") << "file/num_length" << "six" << "4";
    QTest::newRow("length a list") << "file/num_length" << "4, 5" << "4";
    QTest::newRow("length six stays") << "file/num_length" << "6" << "6";
    QTest::newRow("step at the end of int") << "file/num_offset" << huge << "1";
    QTest::newRow("step beyond int") << "file/num_offset" << tooBig << "1";
    QTest::newRow("step zero") << "file/num_offset" << "0" << "1";
    QTest::newRow("step -99 stays") << "file/num_offset" << "-99" << "-99";
    QTest::newRow("counter at the end of int") << "file/current_num" << huge << "1";
    QTest::newRow("first number zero") << "file/num" << "0" << "1";
    QTest::newRow("first number huge") << "file/num" << huge << "1";
    // The prefix is a name, never a path.
    QTest::newRow("prefix climbs out") << "file/file_name" << "../../x/ESCAPED" << "img";
    QTest::newRow("prefix absolute") << "file/file_name" << "/tmp/x" << "img";
    QTest::newRow("prefix empty") << "file/file_name" << "" << "img";
    QTest::newRow("prefix too long") << "file/file_name" << "abcdefgh" << "img";
    QTest::newRow("prefix with hyphen stays") << "file/file_name" << "Scan-" << "Scan-";
    // Folders: absolute and able to take files.
    QTest::newRow("photo folder empty") << "path/photo" << "" << "<data>photo/";
    QTest::newRow("photo folder relative") << "path/photo" << "relative/photos/" << "<data>photo/";
    // A full path that takes no file now stays the setting (see folderAwayAtStart).
    QTest::newRow("photo folder in a file") << "path/photo" << "<file>/photos/" << "<file>/photos/";
    QTest::newRow("video folder home shorthand") << "path/video" << "~/videos/" << "<data>video/";
    QTest::newRow("document folder climbs") << "path/document" << "../document/" << "<data>document/";
    QTest::newRow("photo folder that can be made stays") << "path/photo" << "<data>elsewhere/p/"
                                                          << "<data>elsewhere/p/";
    // A name too long to make, and a place whose bits say writable to root
    // but that takes no file.
    QTest::newRow("photo folder name too long") << "path/photo" << "<data>" + QString(5000, 'p') + "/"
                                                 << "<data>photo/";
    QTest::newRow("video folder name too long") << "path/video" << "<data>v/" + QString(300, 'v') + "/"
                                                 << "<data>video/";
    QTest::newRow("photo folder in /proc") << "path/photo" << "/proc/kv-not-creatable/"
                                            << "/proc/kv-not-creatable/";
    QTest::newRow("document folder in /proc") << "path/document" << "/proc/kv-not-creatable/"
                                               << "/proc/kv-not-creatable/";
    // Every other kind of key.
    QTest::newRow("dpi zero") << "format/dpi_value" << "0" << "275";
    QTest::newRow("dpi huge") << "format/dpi_value" << "100000" << "275";
    QTest::newRow("quality negative") << "format/mjpg_compres" << "-5" << "100";
    QTest::newRow("photo format unknown") << "format/photo" << "exe" << "jpg";
    QTest::newRow("photo format with a path") << "format/photo" << "../jpg" << "jpg";
    QTest::newRow("video format unknown") << "format/video" << "mkv" << "mp4";
    QTest::newRow("pen thickness huge") << "pencil/thickness" << "999999" << "5";
    QTest::newRow("pen style unknown") << "pencil/linestyle" << "9" << "1";
    QTest::newRow("pen colour garbage") << "pencil/color" << "not-a-colour" << "#ff0000";
    QTest::newRow("eraser float text") << "erase/size" << "1e9" << "100";
    QTest::newRow("resolution negative") << "cameraresolution/width" << "-640" << "0";
    QTest::newRow("resolution huge") << "docscan/capture_height" << "99999999" << "0";
    QTest::newRow("hotkey garbage") << "hotkey/take_photo" << "Ctrl+Nonsense" << "Space";
    QTest::newRow("watermark place") << "watermark/content_pos" << "7" << "0";
    QTest::newRow("watermark opacity") << "watermark/content_transparent" << "-1" << "100";
    QTest::newRow("watermark size") << "watermark/font_point" << "100000" << "10";
    QTest::newRow("watermark colour") << "watermark/font_color" << "#12" << "#000000";
    QTest::newRow("watermark text huge") << "watermark/content" << QString(40000, 'x') << "";
    QTest::newRow("watermark flag garbage") << "watermark/enable" << "2" << "false";
    QTest::newRow("scanner flag garbage") << "scanner/trim" << "perhaps" << "false";
    QTest::newRow("scan mode unknown") << "scanner/mode" << "3" << "5";
    QTest::newRow("scanner type unknown") << "scanner/type" << "12" << "9";
    QTest::newRow("colour mode negative") << "scanner/color_mode" << "-1" << "0";
    QTest::newRow("card merge unknown") << "scanner/certificates_merge" << "3" << "1";
    QTest::newRow("sensitivity huge") << "scanner/sensitivity" << huge << "9";
    QTest::newRow("timer negative") << "scanner/timer_time" << "-5" << "5";
    QTest::newRow("frame rate zero") << "screenRecording/frameRate" << "0" << "20";
    QTest::newRow("document scan mode") << "docscan/mode" << "11" << "4";
    QTest::newRow("document scan type") << "docscan/color_mode" << "0" << "9";
    QTest::newRow("document scan colour") << "docscan/type" << "4" << "0";
    QTest::newRow("merge direction") << "docscan/card_merge_direction" << "0" << "1";
    QTest::newRow("ocr language path") << "ocr/lang1" << "../eng" << "ChinesePRC";
}
// clang-format on

void TestBadSettings::valuesOutsideTheDialog()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    value.replace("<data>", m_data).replace("<file>", m_plainFile);
    expected.replace("<data>", m_data).replace("<file>", m_plainFile);
    writeRawIni({{key, value}});
    QCOMPARE(valueAfterStart(key), expected);
    // One line names the key when its value was not taken.
    const QString said = "configuration: " + key + " ";
    int lines = 0;
    for (const QString &line : kvtest::logLines())
        lines += line.contains(said) ? 1 : 0;
    QCOMPARE(lines, expected == value ? 0 : 1);
    // A refused folder is said with the reason.
    if (key.startsWith("path/") && expected != value && !value.isEmpty() && value.startsWith('/'))
        QVERIFY2(kvtest::logIndexOf("cannot take files: ") >= 0, qPrintable(kvtest::logLines().join('\n')));
}

void TestBadSettings::startsCapturesAndCloses()
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    QDir(m_data + "photo").removeRecursively();
    writeRawIni({{"file/num_length", "2000000000"},
                 {"file/num_offset", "2147483647"},
                 {"file/current_num", "2147483646"},
                 {"file/file_name", "../../x/ESCAPED"},
                 {"path/photo", ""},
                 {"format/photo", "jpg"}});
    IConfigureService::instance()->readConfigure();
    const QString photos = m_data + "photo/";
    QCOMPARE(g_photoPath, photos);

    {
        IImageTansformThread thread(nullptr, nullptr);
        pipelinerig::Recorder recorder(&thread);
        DoccameraData job;
        job.image = QImage(320, 240, QImage::Format_RGB32);
        job.image.fill(QColor(40, 120, 200));
        job.format = g_photoFormat;
        job.captureSize = job.image.size();
        thread.addDoccameraData(job);
        thread.addDoccameraData(job);
        QVERIFY(pipelinerig::drain(thread, 60000));
        QCOMPARE(recorder.kinds(), (QStringList{"DoccameraImage", "DoccameraImage"}));
    } // the thread ends with its owner, as at close

    QCOMPARE(pipelinerig::filesUnder(photos), (QStringList{today + "/img0001.jpg", today + "/img0002.jpg"}));
    const cv::Mat page = cv::imread((photos + today + "/img0002.jpg").toStdString());
    QCOMPARE(cv::Size(page.cols, page.rows), cv::Size(320, 240));
    QVERIFY(!QFileInfo::exists(m_data + "x"));
    QVERIFY(!QFileInfo::exists("/" + today));
    QCOMPARE(g_fileCurrentNum, 3);
}

// clang-format off
void TestBadSettings::folderAwayAtStart_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("folder");  // as configured; "<tmp>" is a fresh folder
    QTest::addColumn<QString>("thisRun"); // the folder used, "<data>" the data folder
    QTest::addColumn<QString>("reason");  // why the configured one is not, "" when it is

    const QString notThere = QString::fromLocal8Bit(std::strerror(ENOENT));
    // A drive or share not mounted yet: the place it is mounted at is gone too.
    QTest::newRow("photo folder on a drive away") << "path/photo" << "<tmp>/usb/Photos/" << "<data>photo/"
                                                  << notThere;
    QTest::newRow("video folder on a drive away") << "path/video" << "<tmp>/usb/Videos/" << "<data>video/"
                                                  << notThere;
    QTest::newRow("document folder under a file") << "path/document" << "<tmp>/plain/Documents/"
                                                  << "<data>document/" << "<tmp>/plain is a file, not a folder";
    QTest::newRow("photo folder in /proc") << "path/photo" << "/proc/kv-not-creatable/" << "<data>photo/" << "*";
    // Removed by the user, its parent still there: made again.
    QTest::newRow("photo folder removed") << "path/photo" << "<tmp>/home/Photos/" << "<tmp>/home/Photos/" << "";
}
// clang-format on

// A configured folder that takes no file at this start stands in for by the
// default for this run only, with the reason; the settings file keeps the
// user's folder, and the next start, with the drive back, uses it. A folder
// whose parent is missing is never made.
void TestBadSettings::folderAwayAtStart()
{
    QFETCH(QString, key);
    QFETCH(QString, folder);
    QFETCH(QString, thisRun);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QDir().mkpath(tmp.path() + "/home"));
    QFile plain(tmp.path() + "/plain");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    folder.replace("<tmp>", tmp.path());
    thisRun.replace("<tmp>", tmp.path()).replace("<data>", m_data);
    reason.replace("<tmp>", tmp.path());
    QString *global = key == "path/photo"   ? &g_photoPath
                      : key == "path/video" ? &g_videoPath
                                            : &g_documentPath;

    writeRawIni({{key, folder}});
    IConfigureService *config = IConfigureService::instance();
    config->readConfigure();
    QCOMPARE(*global, thisRun);
    const QList<IConfigureService::FolderStandIn> standIns = config->folderStandIns();
    if (reason.isEmpty()) {
        QVERIFY(standIns.isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
    } else {
        QCOMPARE(standIns.size(), 1);
        QCOMPARE(standIns.first().configured, folder);
        QCOMPARE(standIns.first().used, thisRun);
        if (reason != "*")
            QCOMPARE(standIns.first().reason, reason);
        QVERIFY(!standIns.first().reason.isEmpty());
        QVERIFY(!QFileInfo::exists(tmp.path() + "/usb"));
    }
    config->writeConfigure();
    QCOMPARE(QSettings(iniPath(), QSettings::IniFormat).value(key).toString(), folder);

    if (!folder.startsWith(tmp.path()))
        return;
    // Back at the next start: the user's folder again, nothing stands in.
    QVERIFY(QDir().mkpath(tmp.path() + "/usb"));
    QVERIFY(plain.remove() && QDir().mkpath(tmp.path() + "/plain"));
    config->readConfigure();
    QCOMPARE(*global, folder);
    QVERIFY(config->folderStandIns().isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
}

QTEST_MAIN(TestBadSettings)
#include "tst_badsettings.moc"

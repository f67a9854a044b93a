// The ID-card binding against the virtual reader: which reader calls a
// session makes and what it logs, the ten entries decoded from GB18030
// within their fields, the photo of an earlier card, and a log free of
// anything the card holds.
#include <QtTest>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

#include "idcard/idcardapi.h"
#include "idcard/idreaderhooks.h"
#include "idreaderfixture.h"
#include "iglobals.h"
#include "logcollector.h"

using kvidreader::hooks::Call;
using namespace idreaderfixture;

namespace {

// Holds the handler that was installed before logBoth, so cleanupTestCase can put it back; null
// until initTestCase has run.
QtMessageHandler g_fileHandler = nullptr;

// Every record goes to the program's daily log and to the collector.
void logBoth(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    kvtest::collectLog(type, context, msg);
    logMessageHandler(type, context, msg);
}

QString photoPath()
{
    return getAppDataPath("IDCard/") + "photo.bmp";
}

} // namespace

// QtTest runs the private slots in the order they are declared, and logHoldsNoCardField relies on
// that: keep it last, so the daily log already holds the output of the other tests. init resets
// the hook counters and the collected log before every data row, but the daily log keeps growing.
class TestIDCardApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sessions_data();
    void sessions();
    void fields_data();
    void fields();
    void earlierPhotoIsGone();
    void logHoldsNoCardField();

private:
    QTemporaryDir m_dir;
};

void TestIDCardApi::initTestCase()
{
    QVERIFY(m_dir.isValid());
    g_fileHandler = qInstallMessageHandler(logBoth);
}

void TestIDCardApi::cleanupTestCase()
{
    qInstallMessageHandler(g_fileHandler);
    noReader();
}

void TestIDCardApi::init()
{
    kvidreader::hooks::reset();
    kvtest::clearLog();
}

void TestIDCardApi::sessions_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("logLine"); // empty: a card read
    // The count is 0 where the open code is refused and 1 where it is accepted, even if the read
    // then fails.
    QTest::addColumn<int>("reads");       // Authenticate, ReadBaseFPMsgData and CloseComm each

    const QString openFailed = QString::fromUtf8("打开二代身份证设备失败！ ");
    const QString readFailed = QString::fromUtf8("读二代证内容失败！ ");
    QTest::newRow("no reader attached") << false << 0 << 1 << openFailed + "0" << 0;
    // 1000 and 1017 lie just outside the accepted open codes, 1001 and 1016 are the outermost
    // accepted ones, so a bound moved by one fails a row.
    QTest::newRow("open 1000") << true << 1000 << 1 << openFailed + "1000" << 0;
    QTest::newRow("open 1017") << true << 1017 << 1 << openFailed + "1017" << 0;
    QTest::newRow("open -5") << true << -5 << 1 << openFailed + "-5" << 0;
    QTest::newRow("open 1001") << true << 1001 << 1 << QString() << 1;
    QTest::newRow("open 1016") << true << 1016 << 1 << QString() << 1;
    QTest::newRow("read 0") << true << 1001 << 0 << readFailed + "0" << 1;
    // Only a read result of 1 counts as success: 2 is not zero and still has to end in the failure
    // line.
    QTest::newRow("read 2") << true << 1008 << 2 << readFailed + "2" << 1;
}

void TestIDCardApi::sessions()
{
    QFETCH(bool, attached);
    QFETCH(int, open);
    QFETCH(int, read);
    QFETCH(QString, logLine);
    QFETCH(int, reads);

    if (attached)
        useCard(m_dir.filePath("session"), {open, read, chineseCard(), portrait(), 0});
    else
        noReader();

    const IDCardInfo info = IDCardApi::IDCard_getInfo();

    QCOMPARE(kvidreader::hooks::calls(Call::Open), 1);
    QCOMPARE(kvidreader::hooks::calls(Call::Authenticate), reads);
    QCOMPARE(kvidreader::hooks::calls(Call::Read), reads);
    // A session that opened must close once even when its read failed, as in the rows "read 0" and
    // "read 2".
    QCOMPARE(kvidreader::hooks::calls(Call::Close), reads);
    QVERIFY(!kvidreader::hooks::isOpen());
    if (logLine.isEmpty()) {
        QCOMPARE(info.size(), 10);
        QCOMPARE(info.first(), chineseCard().first());
    } else {
        QVERIFY(info.isEmpty());
        QCOMPARE(kvtest::logCount(logLine), 1);
        // The list is searched for a whole entry, so the line must end in exactly the code of the
        // row; on failure everything collected is printed.
        QVERIFY2(kvtest::logLines().contains(logLine), qPrintable(kvtest::logLines().join('\n')));
    }
}

void TestIDCardApi::fields_data()
{
    QTest::addColumn<QStringList>("card");

    QTest::newRow("chinese card") << chineseCard();

    QStringList fullAddress = chineseCard();
    fullAddress[4] = fullWidthAddress();
    QTest::newRow("address fills its 72 bytes") << fullAddress;

    QStringList fullLast = chineseCard();
    // Sixteen characters of two bytes each in GB18030 make 32 bytes, which leaves no padding to
    // mark the end: the decoder has to stop at the field's width.
    fullLast[0] = QString::fromUtf8("欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜"); // 32 bytes
    fullLast[8] = QString::fromUtf8("长期");
    QTest::newRow("name fills its width, validity ends in words") << fullLast;

    QStringList noNation = chineseCard();
    // The entry is emptied, not removed, so the fields after it must keep their positions in the
    // result.
    noNation[2].clear();
    QTest::newRow("nation left empty") << noNation;

    QTest::newRow("every field empty") << emptyCard();
}

void TestIDCardApi::fields()
{
    QFETCH(QStringList, card);
    useCard(m_dir.filePath("fields"), {1001, 1, card, portrait(), 0});

    const IDCardInfo info = IDCardApi::IDCard_getInfo();

    QCOMPARE(info.size(), 10);
    // The nine card fields come first, in card order; the tenth entry is the path of the photo.
    QCOMPARE(info.mid(0, 9), card);
    QCOMPARE(info.at(9), photoPath());
    QVERIFY(info.at(9).endsWith("/IDCard/photo.bmp"));
}

void TestIDCardApi::earlierPhotoIsGone()
{
    useCard(m_dir.filePath("with-photo"), {1001, 1, chineseCard(), portrait(), 0});
    IDCardInfo info = IDCardApi::IDCard_getInfo();
    QCOMPARE(info.size(), 10);
    // QImage loads the pixels here, so the checks below do not depend on the file staying in
    // place.
    const QImage written(info.at(9));
    QCOMPARE(written.size(), portrait().size());
    // The three channels differ, so swapped red and blue would give (150, 90, 60) and fail, which
    // a check of the size alone would miss.
    QCOMPARE(written.pixelColor(50, 60), QColor(60, 90, 150));

    QStringList second = chineseCard();
    second[0] = QString::fromUtf8("李娜");
    useCard(m_dir.filePath("without-photo"), {1001, 1, second, QImage(), 0});
    info = IDCardApi::IDCard_getInfo();
    QCOMPARE(info.size(), 10);
    QCOMPARE(info.at(0), second.at(0));
    // The path is returned even when the card has no photo, so only the file's existence tells the
    // two cases apart.
    QCOMPARE(info.at(9), photoPath());
    QVERIFY(!QFile::exists(info.at(9)));
}

// Runs last: every read above went through the program's daily log.
void TestIDCardApi::logHoldsNoCardField()
{
    QStringList fullAddress = chineseCard();
    fullAddress[4] = fullWidthAddress();
    useCard(m_dir.filePath("logged"), {1001, 1, fullAddress, portrait(), 0});
    QCOMPARE(IDCardApi::IDCard_getInfo().size(), 10);
    // The failing read puts a known line into the daily log, which the check for the failure text
    // below looks for.
    useCard(m_dir.filePath("logged"), {1001, 0, fullAddress, portrait(), 0});
    QVERIFY(IDCardApi::IDCard_getInfo().isEmpty());

    QFile file(getAppDataPath("log/") + "log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // Shows that the log was really written and read; with an empty file the searches below would
    // pass without proving anything.
    QVERIFY(log.contains(QString::fromUtf8("读二代证内容失败！").toUtf8()));
    QTextCodec *gb18030 = QTextCodec::codecForName("GB18030");
    // chineseCard is added because fullAddress has its address replaced. No field may be empty
    // here, since contains() finds an empty string in any log.
    for (const QString &field : fullAddress + chineseCard() + QStringList{"photo.bmp"}) {
        QVERIFY2(!log.contains(field.toUtf8()), qPrintable(field));
        // Catches a record made from the card's undecoded bytes, which the UTF-8 search would not
        // find.
        QVERIFY2(!log.contains(gb18030->fromUnicode(field)), qPrintable(field));
    }
}

QTEST_GUILESS_MAIN(TestIDCardApi)
#include "tst_idcardapi.moc"

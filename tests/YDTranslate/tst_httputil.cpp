// The photo-translation client against a stand-in service: the request on
// the wire and its signature, every kind of answer, the settings it needs,
// the picture encoding limits, and a log free of the key and the secret.
#include <QtTest>

#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include "YDTranslate/authv3util.h"
#include "YDTranslate/httputil.h"
#include "iglobals.h"
#include "logcollector.h"
#include "service/iconfigureservice.h"
#include "translationpeer.h"

using kvtest::TranslationPeer;

namespace {

// The last test searches the log for both strings, so neither may appear in test data that gets
// logged.
const QString kKey = "a1b2c3d4e5f60718";
const QString kSecret = "Sx7Qp2Lm9Vr4Tn6Wk3Hz8Jd5Fb1Gc0Ya";
// Three bytes that are "+/+/" in Base64, then two that end in "=".
const QByteArray kPictureBytes = QByteArray("\xfb\xff\xbf", 3) + "ab";
const QString kPictureBase64 = "+/+/YWI=";

QtMessageHandler g_previousHandler = nullptr;

// Passes each message on twice: to the collector, which the tests search with logHas and logCount,
// and to logMessageHandler, whose daily file logHoldsNoCredentials reads at the end.
void logBoth(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    kvtest::collectLog(type, context, msg);
    logMessageHandler(type, context, msg);
}

// A pale page with a blue bar and one red corner pixel. PNG is lossless, so the tests compare it
// pixel for pixel; the single corner pixel makes a mirrored or shifted picture differ.
QImage rendering()
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 245));
    for (int y = 20; y < 30; ++y)
        for (int x = 10; x < 110; ++x)
            image.setPixel(x, y, qRgb(20, 30, 200));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

// The fixed seed gives the same pixels on each run. Random colours hardly compress, so the JPEG
// stays large and its quality has to fall. The top byte is kept at 0xff, as RGB32 expects.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

// QFile flushes and closes when it goes out of scope, so the bytes are on disk by the time the
// caller gets the path back.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

} // namespace

// QtTest runs the private slots in the order declared here, with init before each test function
// and each data row. logHoldsNoCredentials reads what the earlier ones logged and so has to stay
// last. The peer, the settings file and the HttpUtil instance are shared by all of them.
class TestHttpUtil : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void sha256Hex_data();
    void sha256Hex();
    void shortenInput_data();
    void shortenInput();
    void readFileAsBase642_data();
    void readFileAsBase642();
    void settings();
    void requestOnTheWire();
    void answers_data();
    void answers();
    void tlsErrorsEndTheRequest();
    void logHoldsNoCredentials();

private:
    void useSettings(const QString &url, const QString &key, const QString &secret);

    QTemporaryDir m_dir;
    TranslationPeer m_peer;
    // Path of a five-byte file that is no picture at all. That is enough for the request tests,
    // since a file within the size limit is sent as it is, without being decoded.
    QString m_picture;
};

void TestHttpUtil::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Installed before the peer starts and before the client is first used, so that what they log
    // is collected too.
    g_previousHandler = qInstallMessageHandler(logBoth);
    QVERIFY(m_peer.start());
    m_picture = writeFile(m_dir.filePath("capture.bin"), kPictureBytes);
    // In milliseconds. It ends the request that the "silent" row of answers leaves without a
    // reply.
    HttpUtil::instance()->setTransferTimeout(1500);
}

void TestHttpUtil::cleanupTestCase()
{
    // The handler goes back first, so nothing logged while the peer stops reaches the collector.
    qInstallMessageHandler(g_previousHandler);
    m_peer.stop();
}

// Undoes what the previous test or row left behind: settings deletes the file and answers writes
// unusable addresses and empty credentials. Without the last call those would leak into the next
// test.
void TestHttpUtil::init()
{
    kvtest::clearLog();
    m_peer.clear();
    m_peer.setAnswers({});
    useSettings(m_peer.url(), kKey, kSecret);
}

// Through application.ini, as a deployment sets them.
void TestHttpUtil::useSettings(const QString &url, const QString &key, const QString &secret)
{
    {
        // The inner block matters: QSettings writes its changes to the file when destroyed, and
        // only then can readConfigure below find them.
        QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
        s.setValue("translate/url", url);
        s.setValue("translate/app_key", key);
        s.setValue("translate/app_secret", secret);
    }
    IConfigureService::instance()->readConfigure();
}

// clang-format off
void TestHttpUtil::sha256Hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    // The digest is expected in upper case, the form the sign field of the request has as well.
    QTest::newRow("abc") << "abc" << "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    QTest::newRow("empty") << "" << "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855";
    // UTF-8 bytes, not UTF-16.
    QTest::newRow("non-ASCII") << QString::fromUtf8("é")
                               << QString::fromLatin1(
                                      QCryptographicHash::hash("\xc3\xa9", QCryptographicHash::Sha256).toHex().toUpper());
}
// clang-format on

void TestHttpUtil::sha256Hex()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(AuthV3Util::sha256Hex(text), hex);
}

// clang-format off
void TestHttpUtil::shortenInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shortened");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("20 characters") << "abcdefghij0123456789" << "abcdefghij0123456789";
    // The first ten characters, the length, then the last ten: "abcdefghij" + "21" + "123456789X".
    // Only the "0" in the middle is dropped, so the result is one character longer than the input.
    QTest::newRow("21 characters") << "abcdefghij0123456789X" << "abcdefghij21123456789X";
    // 10 + 4980 + 10 characters make 5000, and that number replaces the whole run of q.
    QTest::newRow("5000 characters") << QString(4980, 'q').prepend("HEADHEAD12").append("tailtail34")
                                     << "HEADHEAD125000tailtail34";
}
// clang-format on

void TestHttpUtil::shortenInput()
{
    QFETCH(QString, input);
    QFETCH(QString, shortened);
    QCOMPARE(AuthV3Util::shortenInput(input), shortened);
}

// clang-format off
void TestHttpUtil::readFileAsBase642_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("result");    // "same", "jpeg" or "empty"
    QTest::addColumn<QString>("logLine");   // the line that must be logged
    // A negative number asks for more than one such line, without fixing how many.
    QTest::addColumn<int>("qualities");     // "quality:" lines

    // The limit counts units of 1024 Base64 characters, so 5000 allows 5,120,000 characters, or
    // 3,840,000 bytes of file.
    QTest::newRow("exactly the limit: sent as it is") << "limit" << 5000 << "same" << "" << 0;
    QTest::newRow("one byte more: JPEG") << "limit+1" << 5000 << "jpeg" << "base64: " << 1;
    QTest::newRow("large noise: qualities fall") << "noise" << 5000 << "jpeg" << "base64: " << -1;
    // A limit of 1 leaves 768 bytes, which 40,000 random pixels do not fit at any quality tried.
    // The 30 fixes how many attempts are made before giving up.
    QTest::newRow("cannot get small enough") << "small" << 1 << "empty"
                                            << "Cannot compress image below 10% quality." << 30;
    // 4000 bytes exceed the 768 allowed, so the file has to be re-encoded; as it cannot be
    // decoded, no quality is ever tried.
    QTest::newRow("too large and no picture") << "garbage" << 1 << "empty" << "Failed to load image!" << 0;
    QTest::newRow("missing file") << "missing" << 5000 << "empty" << "Failed to open file" << 0;
}
// clang-format on

void TestHttpUtil::readFileAsBase642()
{
    QFETCH(QString, kind);
    QFETCH(int, limit);
    QFETCH(QString, result);
    QFETCH(QString, logLine);
    QFETCH(int, qualities);

    // Base64 turns 3 bytes into 4 characters, so 768 bytes fill 1024 characters, one unit of the
    // limit.
    const qint64 maxBytes = qint64(limit) * 768;
    const QString path = m_dir.filePath(kind + ".pic");
    QByteArray bytes;
    QSize size;
    if (kind == "limit" || kind == "limit+1") {
        // A picture file padded to the size wanted; the padding is ignored by
        // the readers.
        const QImage picture = rendering().scaled(1000, 1000);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "BMP"));
        size = picture.size();
        // Qt writes RGB32 to BMP at 3 bytes a pixel, so 1000 x 1000 takes about 3,000,000 bytes.
        // That is below the 3,840,000 wanted; the line below fills the rest with zeros, plus one
        // byte for "limit+1".
        bytes = bytes.left(int(maxBytes));
        bytes.append(QByteArray(int(maxBytes - bytes.size()) + (kind == "limit+1"), '\0'));
        QCOMPARE(bytes.size(), int(kind == "limit" ? maxBytes : maxBytes + 1));
    } else if (kind == "noise" || kind == "small") {
        // As BMP the large one takes about 7,140,000 bytes against 3,840,000 allowed, the small
        // one about 120,000 against 768, so both must be compressed.
        const QImage picture = kind == "noise" ? noise(1700, 1400) : noise(200, 200);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "BMP"));
        size = picture.size();
    } else if (kind == "garbage") {
        bytes = QByteArray(4000, 'x');
    }
    // For "missing" the path is left without a file, so opening it fails.
    if (kind != "missing")
        writeFile(path, bytes);

    const QString base64 = AuthV3Util::readFileAsBase642(path, limit);

    if (!logLine.isEmpty())
        QVERIFY2(kvtest::logHas(logLine), qPrintable(kvtest::logLines().join('\n')));
    if (qualities >= 0)
        QCOMPARE(kvtest::logCount("quality: "), qualities);
    else
        QVERIFY(kvtest::logCount("quality: ") > 1);
    if (result == "empty") {
        QVERIFY(base64.isEmpty());
        return;
    }
    const QByteArray sent = QByteArray::fromBase64(base64.toLatin1());
    // Checked on the decoded bytes, and for the untouched file as well as the JPEG: neither may
    // exceed the limit.
    QVERIFY(sent.size() <= maxBytes);
    if (result == "same") {
        QVERIFY(sent == bytes);
        return;
    }
    // FF D8 are the two bytes a JPEG stream begins with.
    QVERIFY(sent.startsWith("\xff\xd8"));
    QImage decoded;
    QVERIFY(decoded.loadFromData(sent, "JPEG"));
    // Only the quality may have been lowered; a picture scaled down to fit would fail here.
    QCOMPARE(decoded.size(), size);
}

void TestHttpUtil::settings()
{
    // With the file gone, readConfigure has to come up with the default address and empty
    // credentials. As init has just loaded other values, this also shows that the old ones are
    // replaced and not kept.
    QFile::remove(IConfigureService::configurePath());
    IConfigureService::instance()->readConfigure();
    QCOMPARE(IConfigureService::instance()->getTranslateUrl(),
             QString("https://openapi.youdao.com/ocrtransapi"));
    QVERIFY(IConfigureService::instance()->getTranslateAppKey().isEmpty());
    QVERIFY(IConfigureService::instance()->getTranslateAppSecret().isEmpty());

    useSettings(m_peer.url(), kKey, kSecret);
    QCOMPARE(IConfigureService::instance()->getTranslateUrl(), m_peer.url());
    QCOMPARE(IConfigureService::instance()->getTranslateAppKey(), kKey);
    QCOMPARE(IConfigureService::instance()->getTranslateAppSecret(), kSecret);
}

void TestHttpUtil::requestOnTheWire()
{
    m_peer.setAnswers(
        {{200, "application/json; charset=utf-8", TranslationPeer::renderedAnswer(rendering())}});
    // Read before the call, so that curtime must lie between this second and the one read after
    // it.
    const qint64 before = QDateTime::currentSecsSinceEpoch();

    const QImage picture = HttpUtil::instance()->doYoudaoTranslate(m_picture, "zh-CHS", "en");

    QCOMPARE(m_peer.requests().size(), 1);
    const TranslationPeer::Request r = m_peer.requests().first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, QByteArray("/ocrtransapi"));
    QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));

    QStringList keys;
    for (const auto &field : r.fields())
        keys << field.first;
    // Comparing the lists pins the names, their order, and that no field is missing, added or sent
    // twice.
    QCOMPARE(keys, QStringList({"appKey", "curtime", "from", "q", "render", "salt", "sign", "signType", "to",
                                "type"}));
    // A bare + in a form body decodes to a space, so +, / and = have to travel as %2B, %2F and
    // %3D. The & on both sides shows that this is the whole value of q.
    QVERIFY2(r.body.contains("&q=%2B%2F%2B%2FYWI%3D&"), r.body.constData());
    QCOMPARE(r.field("q"), kPictureBase64);
    QCOMPARE(r.field("appKey"), kKey);
    QCOMPARE(r.field("from"), QString("zh-CHS"));
    QCOMPARE(r.field("to"), QString("en"));
    QCOMPARE(r.field("render"), QString("1"));
    QCOMPARE(r.field("type"), QString("1"));
    QCOMPARE(r.field("signType"), QString("v3"));
    const QString salt = r.field("salt");
    // A UUID in lower case without its braces.
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                .match(salt)
                .hasMatch());
    const qint64 curtime = r.field("curtime").toLongLong();
    QVERIFY(curtime >= before && curtime <= QDateTime::currentSecsSinceEpoch());
    // The service's check: key, the short form of q (8 characters: as it is),
    // salt, time and secret.
    const QByteArray expected = QCryptographicHash::hash(
        (kKey + kPictureBase64 + salt + r.field("curtime") + kSecret).toUtf8(), QCryptographicHash::Sha256);
    QCOMPARE(r.field("sign"), QString::fromLatin1(expected.toHex().toUpper()));
    // The secret enters the request only through the hash.
    QVERIFY(!r.body.contains(kSecret.toUtf8()));

    // The PNG reader picks its own pixel format, so the picture is brought to that of rendering
    // before the two are compared.
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), rendering());
}

// clang-format off
void TestHttpUtil::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");       // "render": the rendered answer
    QTest::addColumn<QString>("where");         // "peer", "refused", "silent" or an address
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("logLine");       // logged exactly once
    // Connections counted at m_peer. It stays 0 where the client stops before connecting, and also
    // for "refused", whose address belongs to another server.
    QTest::addColumn<int>("connections");

    const QByteArray render = "render";
    const QByteArray json = "application/json";
    const QByteArray noImage = R"({"errorCode":"108","requestId":"r-1"})";
    QTest::newRow("json with charset") << 200 << json + "; charset=utf-8" << render << "peer" << kKey << kSecret
                                       << true << "" << 1;
    QTest::newRow("json") << 200 << json << render << "peer" << kKey << kSecret << true << "" << 1;
    QTest::newRow("html") << 200 << QByteArray("text/html") << QByteArray("<html>busy</html>") << "peer" << kKey
                          << kSecret << false << "Unexpected Content-Type:" << 1;
    QTest::newRow("no render_image") << 200 << json << noImage << "peer" << kKey << kSecret << false
                                     << R"(no image retun. {"errorCode":"108","requestId":"r-1"})" << 1;
    // Text that does not parse leaves an empty JSON object, which is why the logged answer is {}
    // and not the text received.
    QTest::newRow("not JSON") << 200 << json << QByteArray("<<") << "peer" << kKey << kSecret << false
                              << "no image retun. {}" << 1;
    QTest::newRow("server error") << 500 << json << noImage << "peer" << kKey << kSecret << false << "Error:" << 1;
    QTest::newRow("refused connection") << 200 << json << render << "refused" << kKey << kSecret << false
                                        << "Error:" << 0;
    QTest::newRow("server never answers") << 200 << json << render << "silent" << kKey << kSecret << false
                                          << "Error:" << 1;
    QTest::newRow("no key") << 200 << json << render << "peer" << "" << kSecret << false << "translate/app_key" << 0;
    QTest::newRow("no secret") << 200 << json << render << "peer" << kKey << "" << false << "translate/app_secret"
                               << 0;
    // The expected line proves that the client turned the address down itself; a failed name
    // lookup would not log it.
    QTest::newRow("plain http elsewhere") << 200 << json << render << "http://translate.example/ocrtransapi" << kKey
                                          << kSecret << false << "refused service address:" << 0;
    // The host is the local one here, so it is the scheme that gets the address refused.
    QTest::newRow("other scheme") << 200 << json << render << "ftp://127.0.0.1/ocrtransapi" << kKey << kSecret
                                  << false << "refused service address:" << 0;
}
// clang-format on

void TestHttpUtil::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, where);
    QFETCH(QString, key);
    QFETCH(QString, secret);
    QFETCH(bool, picture);
    QFETCH(QString, logLine);
    QFETCH(int, connections);

    // The last member holds the answer back until release is called. For "silent" nobody calls it,
    // so the client's own timeout has to end the request.
    TranslationPeer::Answer answer{status, contentType,
                                   body == "render" ? TranslationPeer::renderedAnswer(rendering()) : body,
                                   where == "silent"};
    m_peer.setAnswers({answer});
    // Rows that give an address use it unchanged; the three words are replaced below.
    QString url = where;
    if (where == "peer" || where == "silent") {
        url = m_peer.url();
    } else if (where == "refused") {
        // Started just to obtain a port. It is destroyed at the end of this block, before the
        // request is made, so nothing listens there any more.
        TranslationPeer closed;
        QVERIFY(closed.start());
        url = closed.url();
    }
    useSettings(url, key, secret);

    QElapsedTimer clock;
    clock.start();
    const QImage result = HttpUtil::instance()->doYoudaoTranslate(m_picture, "auto", "en");

    QCOMPARE(!result.isNull(), picture);
    if (picture)
        QCOMPARE(result.convertToFormat(QImage::Format_RGB32), rendering());
    QCOMPARE(m_peer.connections(), connections);
    if (!logLine.isEmpty())
        QVERIFY2(kvtest::logCount(logLine) == 1, qPrintable(kvtest::logLines().join('\n')));
    // A failed exchange that reached the peer must log one of the two messages, and not both:
    // either the post gave no response, or the response held no picture.
    if (!picture && connections > 0)
        QCOMPARE(kvtest::logCount("doPost response is null") + kvtest::logCount("no image retun."), 1);
    // Far above the 1500 ms timeout, to allow for a slow machine, yet low enough to catch a
    // request that hangs.
    if (where == "silent")
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

void TestHttpUtil::tlsErrorsEndTheRequest()
{
    // A certificate nobody trusts: the request must end without a word sent.
    QProcess openssl;
    // The certificate signs itself, so no authority vouches for it. -nodes leaves the key
    // unencrypted, which lets QSslKey read it without a passphrase.
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-keyout", m_dir.filePath("tls.key"), "-out", m_dir.filePath("tls.crt")});
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);
    QFile certFile(m_dir.filePath("tls.crt"));
    QFile keyFile(m_dir.filePath("tls.key"));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    TranslationPeer tls;
    QVERIFY(tls.start(QSslCertificate(&certFile), QSslKey(&keyFile, QSsl::Rsa)));
    tls.setAnswers({{200, "application/json", TranslationPeer::renderedAnswer(rendering()), false}});
    // Holds for this test alone: tls goes when the function returns, and the next init writes
    // m_peer's address again.
    useSettings(tls.url(), kKey, kSecret);

    const QImage result = HttpUtil::instance()->doYoudaoTranslate(m_picture, "auto", "en");

    QVERIFY(result.isNull());
    QCOMPARE(tls.connections(), 1);
    // The connection is counted although the handshake fails, but no HTTP request, and with it no
    // key or signature, may have arrived.
    QVERIFY(tls.requests().isEmpty());
    QCOMPARE(kvtest::logCount("Error:"), 1);
}

// Runs last: everything above went through the program's daily log.
void TestHttpUtil::logHoldsNoCredentials()
{
    // The name carries today's date, so a run across midnight would look into the new day's file.
    QFile file(getAppDataPath("log/") + "log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // These two lines come from the earlier answers rows. Finding them shows that the file really
    // covers those requests; in an empty log the checks for key and secret below would pass
    // without proving anything.
    QVERIFY(log.contains("no image retun."));
    QVERIFY(log.contains("translate/app_secret"));
    QVERIFY(!log.contains(kKey.toUtf8()));
    QVERIFY(!log.contains(kSecret.toUtf8()));
}

// The moc file is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestHttpUtil)
#include "tst_httputil.moc"

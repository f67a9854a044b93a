// The software upgrader against a local stand-in of the update store:
// version check, the signed listing, downloads and what each failure leaves.
#include "ota/isoftwareupgrader.h"
#include "ota/otatesthooks.h"
#include "httptestserver.h"
#include "iglobals.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using kvtest::HttpTestServer;

namespace {

// The id names three things at once: the entry looked up in version.json, the folder of the store
// that is listed, and the update folder in the temporary directory, which is the id with "_update"
// added.
const char kApp[] = "kestavon_scanner_pro";
// The key id and the secret below go into the fixed signature expected by
// signedListingKnownAnswer, so changing either one means working out that string again.
const char kKeyId[] = "KVTS0123456789abcdefghij";
const char kSecret[] = "TestSecret0123456789abcdefghij";

// With digests, the entry carries "file_md5": {file: MD5 in hexadecimal}.
QByteArray versionJson(const QString &appId, const QString &latest,
                       const QMap<QString, QString> &digests = {})
{
    QString md5;
    // The text is still empty at the first entry, which therefore gets no comma in front; two
    // digests come out as "a": "X", "b": "Y".
    for (auto it = digests.begin(); it != digests.end(); ++it)
        md5 += QString("%1\"%2\": \"%3\"").arg(md5.isEmpty() ? "" : ", ", it.key(), it.value());
    // The entry of another application comes first and has a higher version, so a reader that took
    // the first entry would be caught. The raw string keeps both backslashes, so after JSON
    // decoding the notes hold a backslash and an n; newerVersionIsListedWithASignedRequest expects
    // a real line break there, which the upgrader has to make.
    return QString(R"({"software": [{"app_id": "other_app", "latest_version": "V9.9.9"},
        {"app_id": "%1", "latest_version": "%2", "release_date": "2024-05-01",
         "release_notes": "Faster scans\\nNew icons", "files": ["a.bin"]%3}]})")
        .arg(appId, latest, md5.isEmpty() ? QString() : ", \"file_md5\": {" + md5 + "}")
        .toUtf8();
}

QString md5(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Gives bytes that differ from place to place and from seed to seed, so a shifted, shortened or
// swapped file does not compare equal. With seed 'a' (97) the first bytes are 97, 104 and 111;
// values wrap at 256, and the pattern repeats after 256 bytes.
QByteArray content(int size, char seed)
{
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7);
    return b;
}

// A running update store with one published version and its files. Each test builds its own and
// may change routes, digests or files before the upgrader asks for them. The map keeps the bytes
// that were put in, for comparison with what arrives on disk.
struct Store
{
    HttpTestServer server;
    QMap<QString, QByteArray> files;

    // The default version is one build above V2.1.87391, which the tests report as installed, so a
    // plain Store offers an update. Passing V2.1.87391 gives a store with nothing new.
    Store(const QString &latest = "V2.1.87392")
    {
        server.start();
        server.setBucket("/sw/", "kestavon-software", kKeyId, kSecret);
        server.setFile("/sw/version.json", versionJson(kApp, latest));
        // Four files are what the progress test counts on: each one stands for 25 percent of the
        // bar.
        files = {{"Kestavon.bin", content(4000, 'a')},
                 {"lang/1033.qm", content(4000, 'b')},
                 {"lang/2052.qm", content(4000, 'c')},
                 {"platforms/libq.so", content(4000, 'd')}};
        for (auto it = files.begin(); it != files.end(); ++it)
            server.setFile(QString("/sw/%1/%2").arg(kApp, it.key()), it.value());
        // Store objects of the prefix that are not update files.
        server.setFile(QString("/sw/%1/version.json").arg(kApp), "{}");
        // Like version.json above, this object lies under the application's prefix and so may turn
        // up in the listing, but must not be taken for a file of the update.
        server.setFile(QString("/sw/%1/files.txt").arg(kApp), "list");
    }
    // Call this before checkForUpdate. Another secret can be passed to make the store refuse the
    // signature.
    void point(ISoftwareUpgrader &u, const QString &secret = kSecret)
    {
        // The address is given without its last slash; the upgrader adds it, as the request for
        // "/sw/?list-type=2" in the listing test shows.
        u.setBaseUrl(server.baseUrl("/sw"));
        u.setCredentials(kKeyId, secret);
    }
};

// Checks against V2.1.87391, downloads what is offered and waits for the
// end: false when it never came.
bool checkAndDownload(ISoftwareUpgrader &u)
{
    u.checkForUpdate(kApp, "V2.1.87391");
    // Waits for the check to leave Checking in whatever way. After a failed check the state is
    // Error, startDownload below does not change that, and the second wait ends at once.
    if (!QTest::qWaitFor([&u] { return u.state() != ISoftwareUpgrader::Checking; }, 10000))
        return false;
    u.startDownload();
    // True means that the run ended, not that it went well: Error and Completed both count, so
    // callers look at the state or the signals afterwards.
    return QTest::qWaitFor(
        [&u] { return u.state() == ISoftwareUpgrader::Error || u.state() == ISoftwareUpgrader::Completed; },
        15000);
}

} // namespace

// The class has no members, as each test makes its own store and upgrader. What the tests do share
// lies outside them: the update folder in the temporary directory, the stall limit of the process,
// the default locale and the message handler. A test that changes one of these has to put it back.
class TestSoftwareUpgrader : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added.
    void compareVersion_data();
    void compareVersion();
    void signedListingKnownAnswer();
    void listingKeys_data();
    void listingKeys();
    void sameVersionMakesNoListingRequest();
    void newerVersionIsListedWithASignedRequest();
    void wrongSecretIsRefused();
    void versionFileProblems_data();
    void versionFileProblems();
    void fourFilesWithProgress();
    void downloadFailures_data();
    void downloadFailures();
    void downloadsAreVerified_data();
    void downloadsAreVerified();
    void stalledRequestGivesUpOnce_data();
    void stalledRequestGivesUpOnce();
    void reservedHostIsNotLookedUp();
    void cancelIgnoresLaterReplies();
    void startDownloadOnlyWhenReady();
    void selfSignedHttpsIsRefused();
    void plainHttpOnlyToThisMachine();
    void updateFolderIsOurOwn_data();
    void updateFolderIsOurOwn();
    void failuresReachTheLog_data();
    void failuresReachTheLog();
};

// clang-format off
void TestSoftwareUpgrader::compareVersion_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // The sign tells the order: 1 when a is newer, -1 when b is newer, 0 when they are equal.
    QTest::addColumn<int>("result");
    QTest::newRow("same") << "V2.1.87391" << "V2.1.87391" << 0;
    QTest::newRow("newer build") << "V2.1.87392" << "V2.1.87391" << 1;
    // Parts are compared as numbers; as text, "10" would sort before "9".
    QTest::newRow("10 after 9") << "V2.1.10" << "V2.1.9" << 1;
    QTest::newRow("missing part is 0") << "2.1" << "2.1.0" << 0;
    // The whole part "1a" counts as 0, not just its letter: 2.1a equals 2.0 here, whereas reading
    // it as 1 would give 1.
    QTest::newRow("letters count 0") << "2.1a" << "2.0" << 0;
    QTest::newRow("lower-case v") << "v3" << "V2.9" << 1;
    // The first differing part decides: 1 is below 2, and the larger 9 and 99 after it no longer
    // matter.
    QTest::newRow("older") << "V1.9.99" << "V2.0" << -1;
}
// clang-format on

void TestSoftwareUpgrader::compareVersion()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    QCOMPARE(ISoftwareUpgrader::compareVersion(a, b), result);
    // Swapping the arguments must turn the sign, so each row also tests the opposite case; "newer
    // build" gives 1 one way and -1 the other.
    QCOMPARE(ISoftwareUpgrader::compareVersion(b, a), -result);
}

void TestSoftwareUpgrader::signedListingKnownAnswer()
{
    // English names whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The date is made while German is the default locale, whose day names differ. The signed Date
    // header needs the English ones, so the text must not follow the locale.
    const QString date = ISoftwareUpgrader::httpDate(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // The default locale belongs to the whole process. It is set back before the first comparison,
    // because a failing QCOMPARE leaves the function at once and the later tests would run in
    // German.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(date, QString("Mon, 02 Jan 2023 03:04:05 GMT"));
    QCOMPARE(ISoftwareUpgrader::httpDate(QDateTime(QDate(2024, 12, 29), QTime(23, 59, 0), Qt::UTC)),
             QString("Sun, 29 Dec 2024 23:59:00 GMT"));
    // A fixed expected value tests the signature by itself. Agreement with the test server alone
    // would not show a mistake made in the same way on both sides. The result depends on the key
    // id, the secret, the bucket and the date string from above.
    QCOMPARE(ISoftwareUpgrader::authorization(kKeyId, kSecret, "kestavon-software", date),
             QString("OSS KVTS0123456789abcdefghij:dEhYfkO7eH41Vm+oqzrOJoVlaxo="));
}

// clang-format off
void TestSoftwareUpgrader::listingKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("file");      // empty: not a file
    // Tells two kinds of empty result apart: keys that are simply not update files, and keys with
    // an unusable path, which are reported in the list of skipped ones.
    QTest::addColumn<bool>("skipped");      // left out as unsafe
    QTest::newRow("version.json") << "kestavon_scanner_pro/version.json" << "" << false;
    QTest::newRow("files.txt") << "kestavon_scanner_pro/files.txt" << "" << false;
    QTest::newRow("the bare prefix") << "kestavon_scanner_pro/" << "" << false;
    QTest::newRow("another application") << "other/app.exe" << "" << false;
    // The prefix is matched with its letter case, so this key belongs to some other application
    // and is passed over without a report.
    QTest::newRow("other letter case") << "Kestavon_scanner_pro/app.exe" << "" << false;
    QTest::newRow("file in a folder") << "kestavon_scanner_pro/lang/1033.qm" << "lang/1033.qm" << false;
    QTest::newRow("up and out") << "kestavon_scanner_pro/../x" << "" << true;
    // The first ".." leaves lang and the second leaves the update folder itself, so a check of the
    // start of the path would not be enough.
    QTest::newRow("deeper up and out") << "kestavon_scanner_pro/lang/../../x" << "" << true;
    // Without the prefix this leaves "lang/", which names a folder and no file to save.
    QTest::newRow("folder marker") << "kestavon_scanner_pro/lang/" << "" << true;
    // Taking off the prefix with its slash leaves "/etc/passwd", an absolute path that would not
    // land in the update folder.
    QTest::newRow("absolute") << "kestavon_scanner_pro//etc/passwd" << "" << true;
    // The key holds a single backslash, which is a folder separator on Windows; there it would
    // mean the same as "../x".
    QTest::newRow("backslash") << "kestavon_scanner_pro/..\\x" << "" << true;
    QTest::newRow("dot segment") << "kestavon_scanner_pro/./x" << "" << true;
}
// clang-format on

void TestSoftwareUpgrader::listingKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, file);
    QFETCH(bool, skipped);
    QStringList left;
    const QStringList files = ISoftwareUpgrader::filesFromKeys({key}, kApp, &left);
    QCOMPARE(files, file.isEmpty() ? QStringList() : QStringList{file});
    // Each row passes one key, so the list of skipped keys has either one entry or none. The file
    // list alone is empty in both cases and could not show the difference.
    QCOMPARE(left.size(), skipped ? 1 : 0);
}

void TestSoftwareUpgrader::sameVersionMakesNoListingRequest()
{
    Store store("V2.1.87391");
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy checked(&u, &ISoftwareUpgrader::updateChecked);
    u.checkForUpdate(kApp, "V2.1.87391");
    QVERIFY(checked.wait(10000));
    QCOMPARE(checked.first().at(0).toBool(), false);
    QCOMPARE(u.state(), ISoftwareUpgrader::Idle);
    // The single request is the one for version.json. With the same version there is nothing to
    // download, so the store is not asked for its file list.
    QCOMPARE(store.server.requests().size(), 1);
    // Asks caches on the way not to answer from an old copy, which could hide a new version.
    QCOMPARE(store.server.requests().first().headers.value("cache-control"), QByteArray("no-cache"));
}

void TestSoftwareUpgrader::newerVersionIsListedWithASignedRequest()
{
    Store store;
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy checked(&u, &ISoftwareUpgrader::updateChecked);
    u.checkForUpdate(kApp, "V2.1.87391");
    QVERIFY(checked.wait(10000));
    // The signal comes after the listing as well, so the file list in its second argument is
    // complete at this point.
    QCOMPARE(checked.first().at(0).toBool(), true);
    const auto info = checked.first().at(1).value<OtaSoftwareInfo>();
    QCOMPARE(info.latestVersion, QString("V2.1.87392"));
    QCOMPARE(info.releaseNotes, QString("Faster scans\nNew icons"));
    QStringList expected = store.files.keys();
    QStringList got = info.files;
    // Both lists are sorted, so the comparison is about which files are listed and not about their
    // order. The "a.bin" named in version.json is not expected: the names come from the store's
    // listing.
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);
    QCOMPARE(u.state(), ISoftwareUpgrader::Ready);
    // The check makes its requests one after the other, version.json first and then the listing,
    // so the last one recorded is the listing.
    const auto listing = store.server.requests().last();
    QCOMPARE(listing.target, QByteArray("/sw/?list-type=2&prefix=kestavon_scanner_pro/"));
    // Only the start of the header is compared, as the signature after the colon changes with the
    // date of the request. That the store accepts it is shown by the listing having arrived.
    QVERIFY(listing.headers.value("authorization").startsWith("OSS KVTS0123456789abcdefghij:"));
    QVERIFY(listing.headers.value("date").endsWith(" GMT"));
}

void TestSoftwareUpgrader::wrongSecretIsRefused()
{
    Store store;
    ISoftwareUpgrader u;
    store.point(u, "not the secret");
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    QSignalSpy checked(&u, &ISoftwareUpgrader::updateChecked);
    u.checkForUpdate(kApp, "V2.1.87391");
    QTRY_COMPARE_WITH_TIMEOUT(u.state(), ISoftwareUpgrader::Error, 10000);
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.first().at(0).toString().startsWith("Network Error: "));
    // The words after the prefix carry the server's answer, which shows that the refusal of the
    // signature ended the check and not, say, a lost connection.
    QVERIFY(errors.first().at(0).toString().contains("Forbidden"));
    QCOMPARE(checked.count(), 0);
}

void TestSoftwareUpgrader::versionFileProblems_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    // All messages expected, in order. Each is compared by its beginning only, since a network
    // error goes on with details.
    QTest::addColumn<QStringList>("errors");
    const QString parse = "Failed to parse version.json or app not found";
    QTest::newRow("id in other letter case")
        << versionJson("Kestavon_Scanner_Pro", "V9") << 200 << QStringList{parse};
    QTest::newRow("not an object") << QByteArray("[1, 2]") << 200 << QStringList{parse};
    QTest::newRow("not JSON") << QByteArray("<html>") << 200 << QStringList{parse};
    // One failure, one message: the file is missing, nothing was parsed.
    QTest::newRow("missing") << QByteArray("no") << 404 << QStringList{"Network Error: "};
}

void TestSoftwareUpgrader::versionFileProblems()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, errors);
    Store store;
    // The route already exists from the Store constructor; its body and status are replaced before
    // the upgrader asks for it.
    store.server.route("/sw/version.json").body = body;
    store.server.route("/sw/version.json").status = status;
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy spy(&u, &ISoftwareUpgrader::errorOccurred);
    u.checkForUpdate(kApp, "V2.1.87391");
    QTRY_COMPARE_WITH_TIMEOUT(u.state(), ISoftwareUpgrader::Error, 10000);
    // The count comes first: it catches a second message for the same failure and keeps the index
    // in the loop below within the recorded signals.
    QCOMPARE(spy.count(), errors.size());
    for (int i = 0; i < errors.size(); ++i)
        QVERIFY2(spy.at(i).at(0).toString().startsWith(errors[i]), qPrintable(spy.at(i).at(0).toString()));
    QCOMPARE(u.state(), ISoftwareUpgrader::Error);
    // After a bad version.json the check stops, and the listing is not requested.
    QCOMPARE(store.server.count("/sw/?"), 0);
}

void TestSoftwareUpgrader::fourFilesWithProgress()
{
    Store store;
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy checked(&u, &ISoftwareUpgrader::updateChecked);
    u.checkForUpdate(kApp, "V2.1.87391");
    QVERIFY(checked.wait(10000));
    QList<int> progress;
    QStringList fileDuring;
    // Stores with every progress value the target of the latest request, so that entry i of both
    // lists belongs together. It is connected before startDownload so that no early value is
    // missed.
    connect(&u, &ISoftwareUpgrader::progressChanged, this, [&](int p) {
        progress << p;
        fileDuring << store.server.requests().last().target;
    });
    QSignalSpy done(&u, &ISoftwareUpgrader::downloadCompleted);
    u.startDownload();
    QVERIFY(done.wait(15000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(u.state(), ISoftwareUpgrader::Completed);
    QCOMPARE(progress.last(), 100);
    // The files are fetched in the order of the list from the check, so the quarters are worked
    // out from that list and not from the sorted map of the store.
    const QStringList order = checked.first().at(1).value<OtaSoftwareInfo>().files;
    // The last value is left out as i + 1 would run past the end; it was compared with 100 above.
    for (int i = 0; i < progress.size() - 1; ++i) {
        QVERIFY(progress[i] <= progress[i + 1]);
        // While file n is fetched the bar stays within its quarter.
        const int n = order.indexOf(QString(fileDuring[i]).section('/', 3, -1));
        // The target "/sw/kestavon_scanner_pro/lang/1033.qm" starts with a slash, so field 0 is
        // empty and the fields from 3 on give "lang/1033.qm". If that is the second file, n is 1
        // and the bar must lie between 25 and 50.
        QVERIFY2(progress[i] >= 25 * n && progress[i] <= 25 * (n + 1), qPrintable(fileDuring[i]));
    }
    QVERIFY(u.updateFolder().startsWith(QDir::tempPath()));
    // Other users of the machine must not be able to read the folder in the shared temporary
    // directory.
    QCOMPARE(QFileInfo(u.updateFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    for (auto it = store.files.begin(); it != store.files.end(); ++it) {
        QFile f(u.updateFolder() + "/" + it.key());
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(it.key()));
        QCOMPARE(f.readAll(), it.value());
    }
    QVERIFY(!QFile::exists(u.updateFolder() + "/version.json"));
}

// clang-format off
void TestSoftwareUpgrader::downloadFailures_data()
{
    // Names the fault that downloadFailures sets up in the store; apart from the listing row, it
    // concerns one file of the four.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("error");   // the last message; empty: succeeds
    QTest::newRow("cut body") << "cut" << "Failed to download or save file: lang/1033.qm";
    QTest::newRow("redirect") << "302" << "Failed to download or save file: lang/1033.qm";
    QTest::newRow("not found") << "404" << "Failed to download or save file: lang/1033.qm";
    // Without a length header the connection simply ends after 1000 bytes and HTTP sees no error,
    // so the upgrader has to notice by itself that bytes are missing. The next row shows that a
    // missing length alone is no failure.
    QTest::newRow("no length, short") << "short" << "Failed to download or save file: lang/1033.qm";
    QTest::newRow("no length, whole") << "whole" << "";
    // This one already fails in the check: an incomplete list would give an update with files left
    // out, so no download may start from it.
    QTest::newRow("truncated listing") << "truncated" << "Server file list is incomplete";
}
// clang-format on

void TestSoftwareUpgrader::downloadFailures()
{
    QFETCH(QString, what);
    QFETCH(QString, error);
    Store store;
    // The reference points into the server, so the branches below change the answer in place,
    // before any request is made.
    HttpTestServer::Answer &r = store.server.route(QString("/sw/%1/lang/1033.qm").arg(kApp));
    if (what == "cut")
        r.cutAt = 1000;
    else if (what == "302") {
        r.status = 302;
        // The reserved .invalid domain has no hosts, so the test does not reach out to another
        // machine even if the redirect were followed.
        r.location = "https://elsewhere.invalid/x";
    } else if (what == "404")
        store.server.route(QString("/sw/%1/lang/1033.qm").arg(kApp)).status = 404;
    else if (what == "short") {
        r.noLength = true;
        r.cutAt = 1000;
    } else if (what == "whole")
        r.noLength = true;
    else if (what == "truncated")
        store.server.setListingTruncated(true);
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    QSignalSpy done(&u, &ISoftwareUpgrader::downloadCompleted);
    QVERIFY(checkAndDownload(u));
    // For rows that should succeed, one completion signal and the state are enough; the rest of
    // the function is about failures.
    if (error.isEmpty()) {
        QCOMPARE(u.state(), ISoftwareUpgrader::Completed);
        QCOMPARE(done.count(), 1);
        return;
    }
    QCOMPARE(u.state(), ISoftwareUpgrader::Error);
    QCOMPARE(done.count(), 0);
    // One message, naming the file (a network failure adds its reason).
    QCOMPARE(errors.count(), 1);
    QVERIFY2(errors.first().at(0).toString().startsWith(error), qPrintable(errors.first().at(0).toString()));
}

void TestSoftwareUpgrader::downloadsAreVerified_data()
{
    QTest::addColumn<QString>("published"); // digest in version.json: "right", "wrong" or none
    QTest::addColumn<QByteArray>("etag");   // the listing's ETag of the file; "right": its MD5
    QTest::addColumn<QByteArray>("served"); // what the store serves; empty: the right bytes
    QTest::addColumn<QString>("error");     // empty: the update is downloaded
    const QString refused = "Failed to verify file: lib/libkvcore.so";
    QTest::newRow("store digest right") << "" << QByteArray("right") << QByteArray() << "";
    // An ETag that is no MD5 gives nothing to compare with, and the digest from version.json
    // decides alone.
    QTest::newRow("published digest right, no store digest")
        << "right" << QByteArray("\"0A1B-2\"") << QByteArray() << "";
    QTest::newRow("published digest in upper case") << "RIGHT" << QByteArray("right") << QByteArray() << "";
    // The store holds a 3-byte library: its listing agrees with it, the
    // digest published with the version does not.
    QTest::newRow("3-byte library") << "right" << QByteArray() << QByteArray("ELF") << refused;
    // The bytes arrive whole but do not match the listing's digest, and none is published in
    // version.json to overrule it.
    QTest::newRow("file differs from the store digest")
        << "" << QByteArray("\"00112233445566778899AABBCCDDEEFF\"") << QByteArray() << refused;
    // With neither digest the file cannot be checked, and that counts as a failure just like a
    // wrong digest.
    QTest::newRow("no digest at all") << "" << QByteArray("\"0A1B-2\"") << QByteArray() << refused;
}

void TestSoftwareUpgrader::downloadsAreVerified()
{
    QFETCH(QString, published);
    QFETCH(QByteArray, etag);
    QFETCH(QByteArray, served);
    QFETCH(QString, error);
    // This file is not among the four of the Store; it is added to them and is the one each row is
    // about.
    const QString file = "lib/libkvcore.so";
    const QByteArray library = content(40000, 'L');
    Store store;
    const QString path = QString("/sw/%1/%2").arg(kApp, file);
    store.server.setFile(path, served.isEmpty() ? library : served);
    QMap<QString, QString> digests;
    // toHex gives lower-case digits, so the "RIGHT" row turns them to upper case to show that the
    // comparison ignores letter case. The digest is taken from the real library, also when the
    // store serves something else.
    if (!published.isEmpty())
        digests.insert(file, published == "RIGHT" ? md5(library).toUpper() : md5(library));
    // Replaces the version.json written by the Store constructor, this time with the digests in
    // it.
    store.server.setFile("/sw/version.json", versionJson(kApp, "V2.1.87392", digests));
    // "right" leaves the ETag that the server gives by itself. Note the two ways to name a file:
    // setETag takes the key inside the bucket, setFile the full path with "/sw/".
    if (etag != "right")
        store.server.setETag(QString("%1/%2").arg(kApp, file), etag);
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    QSignalSpy done(&u, &ISoftwareUpgrader::downloadCompleted);
    QVERIFY(checkAndDownload(u));
    if (error.isEmpty()) {
        QCOMPARE(done.count(), 1);
        QFile f(u.updateFolder() + "/" + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), library);
        return;
    }
    // Refused whole: nothing reaches the hand-over.
    QCOMPARE(u.state(), ISoftwareUpgrader::Error);
    QCOMPARE(done.count(), 0);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(), error);
    // The folder name is empty when no folder was made. Otherwise the refused file must be gone
    // from it, so that Updater cannot copy it into the program folder.
    if (!u.updateFolder().isEmpty())
        QVERIFY(!QFile::exists(u.updateFolder() + "/" + file));
}

// clang-format off
void TestSoftwareUpgrader::stalledRequestGivesUpOnce_data()
{
    QTest::addColumn<QString>("stalled");   // the request that gets no more data, or only now and then
    QTest::addColumn<int>("limitMs");       // the "no data" limit the upgrader runs with
    QTest::addColumn<QString>("error");     // empty: the download completes
    QTest::newRow("version request, no answer") << "version" << 2000 << "Network Error: No data received for 2 s";
    QTest::newRow("download, half a file")
        << "file" << 2000 << "Failed to download or save file: lang/1033.qm\nNetwork Error: No data received for 2 s";
    // A byte every 5 s for 35 s in all: each one restarts the program's own
    // 30 s limit, so a slow line is not taken for a dead one.
    QTest::newRow("download, a byte every 5 s past the limit") << "trickle" << 30000 << QString();
}
// clang-format on

void TestSoftwareUpgrader::stalledRequestGivesUpOnce()
{
    QFETCH(QString, stalled);
    QFETCH(int, limitMs);
    QFETCH(QString, error);
    // The limit is shared by the whole process, so this also shows that the row before has set it
    // back.
    QCOMPARE(ota::stallLimitMs(), 30000); // the program's limit; the stalled rows wait 2 s
    ota::setStallLimitMs(limitMs);
    Store store;
    const QString file = QString("/sw/%1/lang/1033.qm").arg(kApp);
    if (stalled == "version") {
        // The request is taken but gets no answer at all, whereas the "file" row below starts its
        // answer and then falls silent.
        store.server.route("/sw/version.json").hold = true;
    } else if (stalled == "file") {
        store.server.route(file).stall = true;
    } else {
        // Seven steps of 5000 ms make 35 s, beyond the 30 s limit, while each pause stays well
        // below it. With six steps the download would take just 30 s and prove nothing.
        store.server.route(file).trickleBytes = 7;
        store.server.route(file).trickleMs = 5000;
    }
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    QSignalSpy checked(&u, &ISoftwareUpgrader::updateChecked);
    QElapsedTimer clock;
    clock.start();
    u.checkForUpdate(kApp, "V2.1.87391");
    if (stalled != "version") {
        QVERIFY(checked.wait(10000));
        // Restarted so that the time of the check is not counted as time of the download.
        clock.restart();
        u.startDownload();
    }
    const auto end = error.isEmpty() ? ISoftwareUpgrader::Completed : ISoftwareUpgrader::Error;
    // The wait is far longer than the limit: 62 s for the rows that stall and 90 s for the slow
    // one. It ends as soon as the state is reached.
    QTRY_COMPARE_WITH_TIMEOUT(u.state(), end, limitMs + 60000);
    // Set back before the comparisons below, as a failing one leaves the function.
    ota::setStallLimitMs(30000);
    if (error.isEmpty()) {
        // Shows that the transfer really outlasted the limit; a faster one would pass without
        // having tested anything.
        QVERIFY2(clock.elapsed() >= 30000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(errors.count(), 0);
        QFile saved(u.updateFolder() + "/lang/1033.qm");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), store.files.value("lang/1033.qm"));
        return;
    }
    // A quick failure for some other reason would be caught here. 1500 ms instead of the full 2000
    // leaves room for timers that fire a little early.
    QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(errors.count(), 1);
    // The whole text is compared: 2000 ms must read as "2 s", and for a file the reason follows
    // its name in the same message.
    QCOMPARE(errors.first().at(0).toString(), error);
}

void TestSoftwareUpgrader::reservedHostIsNotLookedUp()
{
    // The built-in address: no name lookup, the check fails at once.
    ISoftwareUpgrader u;
    QVERIFY(u.baseUrl().contains(".invalid/"));
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    u.checkForUpdate(kApp, "V2.1.87391");
    // There is no wait before this line, so no event loop has run: the error must be raised inside
    // checkForUpdate itself.
    QCOMPARE(u.state(), ISoftwareUpgrader::Error);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(),
             "Network Error: Host " + QUrl(u.baseUrl()).host() + " not found");
}

void TestSoftwareUpgrader::cancelIgnoresLaterReplies()
{
    Store store;
    // Holding back every file for 400 ms leaves time to cancel while the first answer is still on
    // its way.
    for (const QString &file : store.files.keys())
        store.server.route(QString("/sw/%1/%2").arg(kApp, file)).delayMs = 400;
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy checked(&u, &ISoftwareUpgrader::updateChecked);
    u.checkForUpdate(kApp, "V2.1.87391");
    QVERIFY(checked.wait(10000));
    QSignalSpy any(&u, &ISoftwareUpgrader::progressChanged);
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    QSignalSpy done(&u, &ISoftwareUpgrader::downloadCompleted);
    // Counts the requests of the check, so that those of the download can be told apart from them.
    const int before = store.server.requests().size();
    u.startDownload();
    // Cancels only after the request has reached the server; otherwise there might be no late
    // reply to ignore.
    QTRY_VERIFY_WITH_TIMEOUT(store.server.requests().size() > before, kvtest::kConditionWaitMs);
    u.cancel();
    QCOMPARE(u.state(), ISoftwareUpgrader::Cancelled);
    // 1200 ms is three times the delay, enough for the held answer to arrive and for a next
    // request to show up. The wait also keeps the event loop running, without which a late reply
    // could not do any harm.
    QVERIFY(!done.wait(1200));
    QCOMPARE(errors.count(), 0);
    QCOMPARE(u.state(), ISoftwareUpgrader::Cancelled);
    // One request more than before: files are fetched one at a time, and after cancel the second
    // is not asked for.
    QCOMPARE(store.server.requests().size(), before + 1);
}

void TestSoftwareUpgrader::startDownloadOnlyWhenReady()
{
    Store store("V2.1.87391");
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy states(&u, &ISoftwareUpgrader::stateChanged);
    // No check has been made, so there is no file list to download. The call must leave everything
    // as it was: no state change, no signal and no folder.
    u.startDownload();
    QCOMPARE(u.state(), ISoftwareUpgrader::Idle);
    QCOMPARE(states.count(), 0);
    QVERIFY(u.updateFolder().isEmpty());
}

void TestSoftwareUpgrader::selfSignedHttpsIsRefused()
{
    QTemporaryDir dir;
    QProcess openssl;
    // Needs the openssl command on the machine. "-nodes" writes the key without a passphrase, so
    // that QSslKey can read it below.
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    QVERIFY(openssl.waitForFinished(30000));
    QCOMPARE(openssl.exitCode(), 0);
    QFile certFile(dir.filePath("cert.pem")), keyFile(dir.filePath("key.pem"));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    HttpTestServer server;
    QVERIFY(server.start(QSslCertificate(&certFile), QSslKey(&keyFile, QSsl::Rsa)));
    // Offers a newer version, so if the certificate were accepted the check would go on to a
    // request and not end here.
    server.setFile("/version.json", versionJson(kApp, "V9"));
    ISoftwareUpgrader u;
    u.setBaseUrl(server.baseUrl());
    QVERIFY(u.baseUrl().startsWith("https://"));
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    u.checkForUpdate(kApp, "V2.1.87391");
    QTRY_COMPARE_WITH_TIMEOUT(u.state(), ISoftwareUpgrader::Error, 10000);
    QVERIFY(errors.first().at(0).toString().startsWith("Network Error: "));
    // The upgrader breaks off during the TLS handshake, before any HTTP request is sent.
    QCOMPARE(server.requests().size(), 0); // no request ever got through
}

void TestSoftwareUpgrader::plainHttpOnlyToThisMachine()
{
    ISoftwareUpgrader u;
    u.setBaseUrl("http://updates.example.invalid");
    QCOMPARE(u.baseUrl(), QString("http://updates.example.invalid/"));
    QSignalSpy errors(&u, &ISoftwareUpgrader::errorOccurred);
    u.checkForUpdate(kApp, "V2.1.87391");
    // Again without a wait: the address is refused before any connection is tried. The other tests
    // use plain HTTP to the local server, which is allowed.
    QCOMPARE(u.state(), ISoftwareUpgrader::Error);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(), QString("Network Error: The update address must use HTTPS"));
}

void TestSoftwareUpgrader::updateFolderIsOurOwn_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<bool>("ok");
    QTest::newRow("a link to another folder") << "link" << false;
    // A folder of the same user is not refused: it is emptied and closed to others, then used.
    QTest::newRow("a folder open to all, left from before") << "open" << true;
    QTest::newRow("another user's folder") << "foreign" << false;
}

void TestSoftwareUpgrader::updateFolderIsOurOwn()
{
    QFETCH(QString, planted);
    QFETCH(bool, ok);
    // Must be the same path that the upgrader builds, or the planted folder would not be in its
    // way.
    const QString folder = QDir::tempPath() + "/" + kApp + "_update";
    QTemporaryDir victim;
    // The file stands for someone's data behind the link. It disappears if the upgrader empties
    // the folder through the link.
    QFile canary(victim.filePath("canary"));
    QVERIFY(canary.open(QIODevice::WriteOnly) && canary.write("keep") == 4);
    canary.close();
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    if (planted == "link") {
        QVERIFY(QFile::link(victim.path(), folder));
    } else {
        // The subfolder "old" stands for what an earlier download left behind.
        QVERIFY(QDir().mkpath(folder + "/old"));
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        // Giving a folder away takes root outside a user namespace; in one
        // (an unprivileged container, a CI runner) user 65534 is not mapped.
        if (planted == "foreign" && ::chown(QFile::encodeName(folder).constData(), 65534, 65534) != 0) {
            const QString why = QString("chown to user 65534 is not allowed here: %1").arg(strerror(errno));
            // QSKIP leaves the function, so the planted folder is removed first; left there, it
            // would meet the next test.
            QDir(folder).removeRecursively();
            QSKIP(qPrintable(why));
        }
    }
    Store store;
    ISoftwareUpgrader u;
    store.point(u);
    QSignalSpy checked(&u, &ISoftwareUpgrader::updateChecked);
    u.checkForUpdate(kApp, "V2.1.87391");
    QVERIFY(checked.wait(10000));
    u.startDownload();
    QTRY_VERIFY_WITH_TIMEOUT(
        u.state() == ISoftwareUpgrader::Error || u.state() == ISoftwareUpgrader::Completed, 15000);
    QCOMPARE(u.state() == ISoftwareUpgrader::Completed, ok);
    QVERIFY(QFile::exists(victim.filePath("canary")));
    // Looks for the opposite damage: besides keeping the canary, nothing may have been written
    // through the link.
    QCOMPARE(QDir(victim.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"canary"});
    if (ok) {
        QVERIFY(!QFile::exists(folder + "/old")); // emptied first
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        // st_mode also holds the file type, so the mask keeps just the permission bits. The folder
        // was planted with 0777 and must end as 0700.
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }
    // The order matters when the path is a link: QFile::remove takes away the link itself, while
    // removeRecursively would go through it and empty the folder behind. For a real folder the
    // first call does nothing.
    QFile::remove(folder);
    QDir(folder).removeRecursively();
}

// clang-format off
void TestSoftwareUpgrader::failuresReachTheLog_data()
{
    QTest::addColumn<QString>("fault");
    // Holds only the beginning of the message, as the text goes on with details such as the file
    // name.
    QTest::addColumn<QString>("line"); // what the daily log file holds after it
    QTest::newRow("plain HTTP") << "http" << "Refused an update address without HTTPS";
    QTest::newRow("a key out of the folder") << "key" << "Keys that are no plain file path, skipped";
    QTest::newRow("no digest") << "no digest" << "No digest for";
    QTest::newRow("digest differs") << "digest" << "Digest of";
    QTest::newRow("file not found") << "404" << "Request failed";
    QTest::newRow("update folder a link") << "link" << "Update folder refused";
}
// clang-format on

void TestSoftwareUpgrader::failuresReachTheLog()
{
    QFETCH(QString, fault);
    QFETCH(QString, line);
    // This path has to match the one logMessageHandler writes to, with one file per day.
    const QString logFile = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                            "/log/log_" + QDate::currentDate().toString("yyyyMMdd") + ".txt";
    // Each row starts without a log, so a line written by an earlier row cannot make it pass.
    QFile::remove(logFile);
    const QString folder = QDir::tempPath() + "/" + kApp + "_update";
    QTemporaryDir elsewhere;
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    Store store;
    const QString file = QString("/sw/%1/lang/1033.qm").arg(kApp);
    // The key "lang/../x" would end up inside the update folder after all, but any ".." in a key
    // is enough to skip it.
    if (fault == "key")
        store.server.setExtraKeys({QString("%1/lang/../x").arg(kApp)});
    else if (fault == "no digest")
        store.server.setETag(QString("%1/lang/1033.qm").arg(kApp), "\"0A1B-2\"");
    else if (fault == "digest")
        store.server.setETag(QString("%1/lang/1033.qm").arg(kApp), "\"00112233445566778899AABBCCDDEEFF\"");
    else if (fault == "404")
        store.server.route(file).status = 404;
    else if (fault == "link")
        QVERIFY(QFile::link(elsewhere.path(), folder));
    // Installed after the store is set up and kept only while the upgrader works, so that its
    // messages go to the log file and not to Qt Test's own handler.
    const QtMessageHandler previous = qInstallMessageHandler(logMessageHandler);
    ISoftwareUpgrader u;
    if (fault == "http") {
        u.setBaseUrl("http://updates.example.invalid");
        u.checkForUpdate(kApp, "V2.1.87391");
    } else {
        store.point(u);
        // The result is not looked at, as this test is about the log line and not about how the
        // run ended.
        checkAndDownload(u);
    }
    // Put back before the checks, because a failing one returns at once and the handler is shared
    // by the whole process.
    qInstallMessageHandler(previous);
    QFile::remove(folder);
    QDir(folder).removeRecursively();
    QFile log(logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The part in brackets shows which class wrote the line. On failure the whole log is printed.
    QVERIFY2(text.contains("[ISoftwareUpgrader] " + line), qPrintable(text));
}

// Runs with a QCoreApplication and no display; its event loop serves both the upgrader and the
// test server, which live in this process.
QTEST_GUILESS_MAIN(TestSoftwareUpgrader)
#include "tst_softwareupgrader.moc"

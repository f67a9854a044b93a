/*
 * Finds, downloads and checks a software update, with one HTTP request in flight at a time.
 * checkForUpdate() reads version.json; a newer version leads to a signed listing of the bucket,
 * which gives the files, their sizes and digests and the Ready state. startDownload() then fetches
 * the files one by one, the end of each starting the next, and checks them all again on disk at
 * the end. m_reply is the running request, m_fileIndex the file it is for, and m_cancelled
 * silences handlers that run after a cancel.
 */
#include "ota/isoftwareupgrader.h"

#include "ota/otasafety.h"
#include "ota/otatesthooks.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const char kDefaultBaseUrl[] = "https://kestavon-software.oss-accelerate.store.invalid/";
// Part of the text that authorization() signs; setBaseUrl() does not change it.
const char kBucket[] = "kestavon-software";

QString xmlText(QString s)
{
    // "&amp;" is replaced last, so an escaped entity is decoded once only: "&amp;lt;" becomes
    // "&lt;" and not "<".
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return s.replace("&amp;", "&");
}

// Milliseconds without data before a request is given up. get() reads it for each request, so a
// change applies from the next one.
int g_stallLimitMs = 30000;

// An MD5 digest in hexadecimal, lower case; empty for anything else (an
// ETag of a multipart upload is no digest of the object).
QString md5Text(QString s)
{
    // An ETag comes in quotes and may be in upper case, while md5Of() gives lower case. Thirty-two
    // digits followed by "-3" fail the pattern and give an empty string.
    s = s.trimmed().remove('"').toLower();
    static const QRegularExpression hex("^[0-9a-f]{32}$");
    return hex.match(s).hasMatch() ? s : QString();
}

QString md5Of(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

} // namespace

int ota::stallLimitMs()
{
    return g_stallLimitMs;
}

void ota::setStallLimitMs(int ms)
{
    g_stallLimitMs = ms;
}

ISoftwareUpgrader::ISoftwareUpgrader(QObject *parent)
    : QObject(parent), m_baseUrl(kDefaultBaseUrl), m_bucket(kBucket)
{
    // Registered so that signals carrying these types can be queued or stored in a QVariant.
    qRegisterMetaType<OtaSoftwareInfo>();
    qRegisterMetaType<SoftwareUpgradeState>();
}

void ISoftwareUpgrader::setBaseUrl(const QString &url)
{
    // get() appends file names directly to the path, so without the slash "/store" and
    // "version.json" would become "/storeversion.json".
    m_baseUrl = url.endsWith('/') ? url : url + '/';
}

void ISoftwareUpgrader::setCredentials(const QString &keyId, const QString &secret)
{
    m_accessKeyId = keyId;
    m_accessKeySecret = secret;
}

// Gives -1, 0 or 1 for a older than, equal to or newer than b. Parts are compared as numbers and
// missing ones count as 0: "V1.10" is newer than "1.9", because 10 is above 9, and "1.2" equals
// "1.2.0".
int ISoftwareUpgrader::compareVersion(const QString &a, const QString &b)
{
    QString left = a, right = b;
    left.remove('V').remove('v');
    right.remove('V').remove('v');
    const QStringList l = left.split('.'), r = right.split('.');
    for (int i = 0; i < qMax(l.size(), r.size()); ++i) {
        const int x = i < l.size() ? l[i].toInt() : 0; // not a number: 0
        const int y = i < r.size() ? r[i].toInt() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The names are fixed English text, as HTTP wants them, whatever the system's language.
// dayOfWeek() and month() count from 1, hence the minus 1. The time must be valid: an invalid one
// has day 0, which lies before the table. Numbers are padded, so 7:05:09 is written 07:05:09.
QString ISoftwareUpgrader::httpDate(const QDateTime &utc)
{
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime t = utc.toUTC();
    const QDate d = t.date();
    const QTime h = t.time();
    return QString("%1, %2 %3 %4 %5:%6:%7 GMT")
        .arg(days[d.dayOfWeek() - 1])
        .arg(d.day(), 2, 10, QChar('0'))
        .arg(months[d.month() - 1])
        .arg(d.year())
        .arg(h.hour(), 2, 10, QChar('0'))
        .arg(h.minute(), 2, 10, QChar('0'))
        .arg(h.second(), 2, 10, QChar('0'));
}

// Signs the method, two empty lines for the content's MD5 and type, the date and the bucket with
// HMAC-SHA1. The date must be the very text sent in the Date header, or the store computes another
// signature. The query is not part of the signed text.
QString ISoftwareUpgrader::authorization(const QString &keyId, const QString &secret, const QString &bucket,
                                         const QString &date)
{
    const QString toSign = QString("GET\n\n\n%1\n%2").arg(date, "/" + bucket + "/");
    const QByteArray signature =
        QMessageAuthenticationCode::hash(toSign.toUtf8(), secret.toUtf8(), QCryptographicHash::Sha1)
            .toBase64();
    return QString("OSS %1:%2").arg(keyId, QString::fromUtf8(signature));
}

// Turns store keys into paths relative to the application's folder. For appId "app",
// "app/bin/x.dll" gives "bin/x.dll", "app2/x.dll" fails the prefix because of its slash, and the
// bare folder key "app/" leaves nothing and is dropped. Keys refused for their path are added to
// skipped, which may be null.
QStringList ISoftwareUpgrader::filesFromKeys(const QStringList &keys, const QString &appId,
                                             QStringList *skipped)
{
    QStringList files;
    const QString prefix = appId + '/';
    for (const QString &key : keys) {
        if (!key.startsWith(prefix))
            continue;
        const QString rest = key.mid(prefix.size());
        if (rest.isEmpty() || rest == "version.json" || rest == "files.txt")
            continue;
        // Keys become paths below the update folder: only plain segments.
        if (ota::plainRelativePath(rest).isEmpty()) {
            if (skipped)
                *skipped << key;
            continue;
        }
        files << rest;
    }
    return files;
}

void ISoftwareUpgrader::setState(SoftwareUpgradeState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// The state is set first, so a receiver of errorOccurred already sees Error. IOTA may answer with
// a modal message box, so callers return straight after this call.
void ISoftwareUpgrader::fail(const QString &message)
{
    setState(Error);
    emit errorOccurred(message);
}

// Starts a GET below the base address and makes it the current request. Returns null, with the
// reason in m_refusal, when the address is refused; no signal follows then, so the caller must
// report it.
QNetworkReply *ISoftwareUpgrader::get(const QString &path, bool noCache,
                                      const QMap<QByteArray, QByteArray> &headers)
{
    QUrl url(m_baseUrl);
    const int query = path.indexOf('?');
    // The query is split off because setPath() would encode the "?" as part of a file name. "?a=1"
    // leaves the path as it is and sets the query "a=1".
    url.setPath(url.path() + (query < 0 ? path : path.left(query)));
    if (query >= 0)
        url.setQuery(path.mid(query + 1));
    if (!ota::urlAllowed(url)) {
        qCritical() << "[ISoftwareUpgrader] Refused an update address without HTTPS:" << url.toString();
        m_refusal = tr("The update address must use HTTPS");
        return nullptr;
    }
    if (ota::reservedHost(url)) {
        m_refusal = tr("Host %1 not found").arg(url.host());
        return nullptr;
    }
    QNetworkRequest request(url);
    if (noCache)
        request.setRawHeader("Cache-Control", "no-cache");
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key(), it.value());
    // A request that stalls is given up instead of keeping the check open.
    request.setTransferTimeout(ota::stallLimitMs());
    // Made at the first request: a network manager loads the system's
    // network plugins, which the start of the program need not wait for.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_reply = m_network->get(request);
    // The reply's signals come later from the event loop, so the caller still has time to connect
    // finished after this returns.
    connect(m_reply, &QNetworkReply::errorOccurred, this, &ISoftwareUpgrader::onNetworkError);
    return m_reply;
}

void ISoftwareUpgrader::checkForUpdate(const QString &appId, const QString &currentVersion)
{
    m_appId = appId;
    m_currentVersion = currentVersion;
    if (appId.isEmpty() || currentVersion.isEmpty()) {
        fail(tr("App ID or version is empty"));
        return;
    }
    // A cancel of an earlier run would otherwise silence the replies of this one.
    m_cancelled = false;
    setState(Checking);
    QNetworkReply *reply = get("version.json", true);
    if (!reply) {
        fail(tr("Network Error: %1").arg(m_refusal));
        return;
    }
    connect(reply, &QNetworkReply::finished, this, &ISoftwareUpgrader::onVersionJsonDownloaded);
}

// Common start of the finished handlers. It relies on sender(), so it works only inside a slot run
// by the reply's signal. Null means there is nothing to do; otherwise the caller owns the reply
// and must delete it. m_reply is cleared so that cancel() cannot touch a reply about to be
// deleted.
QNetworkReply *ISoftwareUpgrader::finishedReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (m_cancelled || !reply)
        return nullptr;
    if (reply == m_reply)
        m_reply = nullptr;
    return reply;
}

void ISoftwareUpgrader::onVersionJsonDownloaded()
{
    QNetworkReply *reply = finishedReply();
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return; // onNetworkError has told
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool found = false;
    if (status == 200) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        for (const QJsonValue &v : doc.object().value("software").toArray()) {
            const QJsonObject entry = v.toObject();
            if (entry.value("app_id").toString() != m_appId)
                continue;
            m_info = OtaSoftwareInfo();
            m_info.appId = m_appId;
            m_info.latestVersion = entry.value("latest_version").toString();
            m_info.releaseDate = entry.value("release_date").toString();
            // The notes may hold a backslash and an "n" as two characters; these become a real
            // line break.
            m_info.releaseNotes = entry.value("release_notes").toString().replace("\\n", "\n");
            // These names reach the receiver only when there is no update; otherwise the bucket
            // listing replaces them.
            for (const QJsonValue &f : entry.value("files").toArray())
                if (f.isString())
                    m_info.files << f.toString();
            m_publishedDigests.clear();
            const QJsonObject digests = entry.value("file_md5").toObject();
            // A value that is no MD5 is stored as empty and later counts as no digest.
            for (auto d = digests.begin(); d != digests.end(); ++d)
                m_publishedDigests.insert(d.key(), md5Text(d.value().toString()));
            found = true;
            break;
        }
    }
    if (!found) {
        fail(tr("Failed to parse version.json or app not found"));
        return;
    }
    qDebug() << "[ISoftwareUpgrader] Found Software Info:";
    qDebug() << "  App ID     :" << m_info.appId;
    qDebug() << "  Version    :" << m_info.latestVersion;
    qDebug() << "  Date       :" << m_info.releaseDate;
    qDebug() << "  Notes      :" << m_info.releaseNotes;
    qDebug() << "  Files      :" << m_info.files;
    qDebug() << "  curVersion :" << m_currentVersion;
    // The same or an older version is no update; a missing latest_version compares as 0.
    if (compareVersion(m_info.latestVersion, m_currentVersion) <= 0) {
        setState(Idle);
        emit updateChecked(false, m_info);
        return;
    }
    requestFileList();
}

void ISoftwareUpgrader::requestFileList()
{
    const QString path = QString("?list-type=2&prefix=%1/").arg(m_appId);
    qDebug() << "[ISoftwareUpgrader] Fetching file list with auth:" << m_baseUrl + path;
    // One text for both the header and the signature: a second call to the clock could give
    // another second and a signature that does not match.
    const QString date = httpDate(QDateTime::currentDateTimeUtc());
    QNetworkReply *reply =
        get(path, false,
            {{"Date", date.toUtf8()},
             {"Authorization", authorization(m_accessKeyId, m_accessKeySecret, m_bucket, date).toUtf8()}});
    if (!reply) {
        fail(tr("Network Error: %1").arg(m_refusal));
        return;
    }
    connect(reply, &QNetworkReply::finished, this, &ISoftwareUpgrader::onFileListDownloaded);
}

void ISoftwareUpgrader::onFileListDownloaded()
{
    QNetworkReply *reply = finishedReply();
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return; // onNetworkError has told
    const QString body = QString::fromUtf8(reply->readAll());
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        fail(tr("Network Error: %1")
                 .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }
    // A cut listing would install a partial set of files as complete.
    if (body.contains(QRegularExpression("<IsTruncated>\\s*true\\s*</IsTruncated>"))) {
        fail(tr("Server file list is incomplete"));
        return;
    }
    QStringList keys;
    QRegularExpressionMatchIterator it = QRegularExpression("<Key>(.*?)</Key>").globalMatch(body);
    while (it.hasNext())
        keys << xmlText(it.next().captured(1));
    m_sizes.clear();
    QMap<QString, QString> storeDigests;
    // A second pass over the listing ties each size and ETag to its own key. The dot must match
    // line breaks too, since a block may span several lines.
    const QRegularExpression contents("<Contents>(.*?)</Contents>",
                                      QRegularExpression::DotMatchesEverythingOption);
    for (it = contents.globalMatch(body); it.hasNext();) {
        const QString block = it.next().captured(1);
        const auto key = QRegularExpression("<Key>(.*?)</Key>").match(block);
        const auto size = QRegularExpression("<Size>(\\d+)</Size>").match(block);
        const auto etag = QRegularExpression("<ETag>(.*?)</ETag>").match(block);
        if (!key.hasMatch())
            continue;
        // Gives the same relative path as filesFromKeys(): for "app", the first 4 characters of
        // "app/bin/x.dll" are cut. Sizes and digests are looked up by it later.
        const QString file = xmlText(key.captured(1)).mid(m_appId.size() + 1);
        if (size.hasMatch())
            m_sizes.insert(file, size.captured(1).toLongLong());
        if (etag.hasMatch())
            storeDigests.insert(file, md5Text(xmlText(etag.captured(1))));
    }
    QStringList skipped;
    // From here on the store's listing, not version.json, decides what is downloaded.
    m_info.files = filesFromKeys(keys, m_appId, &skipped);
    if (!skipped.isEmpty())
        qCritical() << "[ISoftwareUpgrader] Keys that are no plain file path, skipped:" << skipped;
    if (m_info.files.isEmpty()) {
        fail(tr("Server file list is empty"));
        return;
    }
    // Every file is checked against each digest the store gives for it: the
    // one published in version.json and the listing's ETag where that is
    // the object's MD5. A file without any cannot be checked, so the update
    // is not offered.
    m_digests.clear();
    for (const QString &file : qAsConst(m_info.files)) {
        QStringList digests;
        // Equal digests from both sources are kept once. If they differ, both are kept and no
        // content can match the two, so the file fails in digestMatches().
        for (const QString &d : {m_publishedDigests.value(file), storeDigests.value(file)})
            if (!d.isEmpty() && !digests.contains(d))
                digests << d;
        if (digests.isEmpty()) {
            qCritical() << "[ISoftwareUpgrader] No digest for" << file;
            fail(tr("Failed to verify file: %1").arg(file));
            return;
        }
        m_digests.insert(file, digests);
    }
    qDebug() << "[ISoftwareUpgrader] 准备下载的全量文件列表:" << m_info.files;
    // Set before the signal, because IOTA may call startDownload() from inside it and that needs
    // Ready.
    setState(Ready);
    emit updateChecked(true, m_info);
}

QString ISoftwareUpgrader::updateFolderFor(const QString &appId)
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/" + appId + "_update";
}

void ISoftwareUpgrader::startDownload()
{
    // A second call, or one after a failure or cancel, does nothing; a new checkForUpdate() has to
    // reach Ready first.
    if (m_state != Ready)
        return;
    // IOTA opens its progress dialog only if this state still holds after the call, so a failure
    // below, which sets Error, keeps it shut.
    setState(Downloading);
    m_updateFolder = updateFolderFor(m_appId);
    QString why;
    if (!ota::ownerOnlyFolder(m_updateFolder, true, &why)) {
        qCritical() << "[ISoftwareUpgrader] Update folder refused:" << why;
        fail(tr("Failed to download or save file: %1").arg(m_updateFolder));
        return;
    }
    m_fileIndex = 0;
    downloadNextFile();
}

// Requests the file at m_fileIndex and returns; onFileDownloaded() calls it again for the next.
// Once the index has passed the last file, it checks the whole set and finishes.
void ISoftwareUpgrader::downloadNextFile()
{
    if (m_cancelled)
        return;
    if (m_fileIndex >= m_info.files.size()) {
        // What Updater will copy is what was checked.
        for (const QString &file : qAsConst(m_info.files)) {
            QFile written(m_updateFolder + "/" + file);
            if (!written.open(QIODevice::ReadOnly) || !digestMatches(file, written.readAll())) {
                fail(tr("Failed to verify file: %1").arg(file));
                return;
            }
        }
        setState(Completed);
        // Sent before downloadCompleted, whose handler in IOTA closes the progress dialog and
        // starts Updater.
        emit progressChanged(100);
        emit downloadCompleted();
        return;
    }
    const QString file = m_info.files[m_fileIndex];
    QNetworkReply *reply = get(m_appId + "/" + file, false);
    if (!reply) {
        fail(tr("Failed to download or save file: %1").arg(file) + "\n" +
             tr("Network Error: %1").arg(m_refusal));
        return;
    }
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Each file has the same weight whatever its size. With 4 files, half of the third gives
        // (50 + 200) / 4 = 62. An unknown total is not above 0 and counts as 0 percent.
        const qint64 percent = total > 0 ? received * 100 / total : 0;
        emit progressChanged(int((percent + qint64(m_fileIndex) * 100) / m_info.files.size()));
    });
    connect(reply, &QNetworkReply::finished, this, &ISoftwareUpgrader::onFileDownloaded);
}

void ISoftwareUpgrader::onFileDownloaded()
{
    QNetworkReply *reply = finishedReply();
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return; // onNetworkError has told
    const QString file = m_info.files.value(m_fileIndex);
    // A file counts only when it came whole with status 200 (a redirect's
    // page is no program file) and was written and closed cleanly.
    bool ok = reply->error() == QNetworkReply::NoError &&
              reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    const QByteArray body = ok ? reply->readAll() : QByteArray();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // A reply without a length passes here; the size from the listing, where there is one, is
    // compared next.
    if (ok && length.isValid() && length.toLongLong() != body.size())
        ok = false;
    if (ok && m_sizes.contains(file) && m_sizes.value(file) != body.size())
        ok = false;
    // Checked in memory, so content that does not match is not written to the update folder.
    if (ok && !digestMatches(file, body)) {
        fail(tr("Failed to verify file: %1").arg(file));
        return;
    }
    if (ok) {
        const QString target = m_updateFolder + "/" + file;
        // Files may lie in subfolders, which must exist before the file can be opened.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QSaveFile writes beside the target and renames on commit(), so a failed write leaves no
        // half file under the final name.
        QSaveFile out(target);
        ok = out.open(QIODevice::WriteOnly) && out.write(body) == body.size() && out.commit();
    }
    if (!ok) {
        fail(tr("Failed to download or save file: %1").arg(file));
        return;
    }
    // Moved on only after the commit, so error messages name the file that failed.
    ++m_fileIndex;
    downloadNextFile();
}

// The data must match every digest known for the file. A file without an entry runs no comparison
// and is refused by the last line.
bool ISoftwareUpgrader::digestMatches(const QString &file, const QByteArray &data) const
{
    const QString actual = md5Of(data);
    for (const QString &expected : m_digests.value(file)) {
        if (expected != actual) {
            qCritical() << "[ISoftwareUpgrader] Digest of" << file << "is" << actual << "expected"
                        << expected;
            return false;
        }
    }
    return m_digests.contains(file);
}

// The one message of a failed request; the finished handler that follows
// says nothing more.
void ISoftwareUpgrader::onNetworkError(QNetworkReply::NetworkError error)
{
    // The reason below is given in whole seconds but at least 1: a limit of 500 ms divides to 0
    // and is shown as 1 s.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (m_cancelled)
        return;
    // Not cancelled by us: Qt gave the request up for its transfer time-out.
    const QString reason = error == QNetworkReply::OperationCanceledError
                               ? tr("No data received for %1 s").arg(qMax(1, ota::stallLimitMs() / 1000))
                           : reply ? reply->errorString()
                                   : QString();
    qCritical() << "[ISoftwareUpgrader] Request failed:" << (reply ? reply->url().toString() : QString())
                << reason;
    // During a download the message also names the file, since m_fileIndex still points at it.
    if (m_state == Downloading)
        fail(tr("Failed to download or save file: %1").arg(m_info.files.value(m_fileIndex)) + "\n" +
             tr("Network Error: %1").arg(reason));
    else
        fail(tr("Network Error: %1").arg(reason));
}

// The flag comes first because abort() sends errorOccurred and finished at once, and both handlers
// must see it and return. The reply is deleted here, since finishedReply() gives nothing back
// after a cancel. With no request running only the flag and the state change.
void ISoftwareUpgrader::cancel()
{
    m_cancelled = true;
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    setState(Cancelled);
}

/*
 * Brings new firmware from a server onto a camera: it reads version.json, finds the entry of the
 * device, downloads the image, compares its MD5 and hands the file to the USB burner.
 * setDeviceInfo comes first, then checkForUpdate, and startUpgrade is accepted once the state is
 * Ready. Requests go through request(), which keeps the current one in m_reply and starts the
 * timeout. The state tells the error, timeout and retry handlers which download they are dealing
 * with, and failures that are not retried end in handleError. Overall progress gives the download
 * 0 to 50, burning 50 to 95 and verifying the rest.
 */
#include "ota/ifirmwareupgrader.h"

#include "ota/iota.h"
#include "ota/isoftwareupgrader.h"
#include "ota/iusbburnerwin.h"
#include "ota/otasafety.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace {
const char kDefaultBaseUrl[] = "https://kestavon-firmware.oss-regional.store.invalid/";
// A failed request is tried again after this pause.
const int kRetryDelayMs = 2000;
} // namespace

IFirmwareUpgrader::IFirmwareUpgrader(IOTA *parent)
    : QObject(parent), m_baseUrl(kDefaultBaseUrl),
      m_cacheFolder(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/ota_cache"),
      m_retryTimer(new QTimer(this)), m_timeoutTimer(new QTimer(this))
{
    // Registered so that signals carrying these types can also be delivered through queued
    // connections.
    qRegisterMetaType<OtaFirmwareInfo>();
    qRegisterMetaType<UpgradeState>();
    m_retryTimer->setSingleShot(true);
    m_timeoutTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &IFirmwareUpgrader::onRetryTimer);
    connect(m_timeoutTimer, &QTimer::timeout, this, &IFirmwareUpgrader::onTimeoutTimer);
    // A refusal is just logged at this point; downloadFirmware repeats the test and fails the
    // upgrade there.
    QString why;
    if (!ota::ownerOnlyFolder(m_cacheFolder, false, &why))
        qCritical() << "[IFirmwareUpgrader] Cache folder refused:" << why;
}

QString IFirmwareUpgrader::stateName(int state)
{
    switch (state) {
    case Idle:
        return tr("Idle");
    case Checking:
        return tr("Checking");
    case Ready:
        return tr("Ready");
    case Downloading:
        return tr("Downloading");
    case Verifying:
        return tr("Verifying");
    case Burning:
        return tr("Burning");
    case Rebooting:
        return tr("Rebooting");
    case Completed:
        return tr("Completed");
    case Cancelled:
        return tr("Cancelled");
    case Error:
        return tr("Error");
    default:
        return tr("Unknown");
    }
}

void IFirmwareUpgrader::setBaseUrl(const QString &url)
{
    // Relative names are appended directly to the base, so it has to end in a slash.
    m_baseUrl = url.endsWith('/') ? url : url + '/';
}

// These values choose the entry in parseVersionFile and are compared again in startBurning. The
// vendor id, product id and hardware version must not be empty, or checkForUpdate fails.
void IFirmwareUpgrader::setDeviceInfo(const OtaDeviceInfo &info)
{
    m_device = info;
    qDebug() << "[IFirmwareUpgrader] Device info set:"
             << QString("Device: %1, VID: %2, PID: %3, HW: %4, Version: %5")
                    .arg(info.deviceName, info.vid, info.pid, info.hwVersion, info.fwVersion);
}

void IFirmwareUpgrader::setState(UpgradeState state)
{
    // Setting the same state again is silent, so listeners get one signal per real change.
    if (m_state == state)
        return;
    m_state = state;
    qDebug() << "[IFirmwareUpgrader] State changed:" << stateName(state);
    emit stateChanged(state);
}

// The state is Error before upgradeFinished goes out, so a slot that asks for it sees the final
// value. Cleanup follows the signal and deletes the downloaded file.
void IFirmwareUpgrader::handleError(const QString &message)
{
    qCritical() << "[IFirmwareUpgrader] Error:" << message;
    setState(Error);
    emit upgradeFinished(false, message);
    cleanup();
}

void IFirmwareUpgrader::dropReply()
{
    if (m_reply) {
        // Deleted later, not at once, because this can run inside a slot called by that very
        // reply.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
}

// Ends a failed or cancelled run: both timers stop, the reply is let go and the firmware file is
// removed. A successful burn removes the file in its own handler.
void IFirmwareUpgrader::cleanup()
{
    m_timeoutTimer->stop();
    dropReply();
    m_retryTimer->stop();
    if (!m_firmwarePath.isEmpty() && QFile::exists(m_firmwarePath))
        QFile::remove(m_firmwarePath);
}

// The limit is in seconds, and zero or less means none. It covers the whole transfer: progress
// does not restart the timer, so a slow but steady download can also run into it.
void IFirmwareUpgrader::armTimeout()
{
    m_timeoutTimer->stop();
    if (m_timeout > 0) {
        m_isTimeout = false;
        m_timeoutTimer->start(m_timeout * 1000);
    }
}

// Returns null with the reason in m_refusal when the address is refused; otherwise the reply is
// also kept in m_reply. The caller connects finished itself, since the two downloads end in
// different slots.
QNetworkReply *IFirmwareUpgrader::request(const QString &relative, bool noCache)
{
    QUrl url(m_baseUrl);
    // Each part goes into the path as text: the request encodes it.
    url.setPath(url.path() + relative, QUrl::DecodedMode);
    // Both address tests come before the network manager is made, so a refused address causes no
    // traffic.
    if (!ota::urlAllowed(url)) {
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
    // Made at the first request: a network manager loads the system's
    // network plugins, which the start of the program need not wait for.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &IFirmwareUpgrader::onNetworkError);
    armTimeout();
    return m_reply;
}

void IFirmwareUpgrader::checkForUpdate()
{
    if (m_device.vid.isEmpty() || m_device.pid.isEmpty() || m_device.hwVersion.isEmpty()) {
        handleError(tr("Device info is invalid, please call setDeviceInfo() first"));
        return;
    }
    // A second call while a request is running would replace m_reply, so it is ignored.
    if (m_state == Checking || m_state == Downloading) {
        qDebug() << "[IFirmwareUpgrader] Already checking or downloading, ignoring";
        return;
    }
    // cancelUpgrade leaves this flag set, and the handlers stay quiet until a new check clears it.
    // The retry count is also reset here and not in startUpgrade, so check and download draw on
    // one budget.
    m_cancelled = false;
    m_retryCount = 0;
    setState(Checking);
    downloadVersionFile();
}

void IFirmwareUpgrader::downloadVersionFile()
{
    qDebug() << "[IFirmwareUpgrader] Downloading version file:" << m_baseUrl + "version.json";
    // Asks caches on the way for a fresh copy, so that a newly published version is seen. A
    // refused address is not retried, as it would be refused again.
    QNetworkReply *reply = request("version.json", true);
    if (!reply) {
        handleError(tr("Failed to download version.json: %1").arg(m_refusal));
        return;
    }
    connect(reply, &QNetworkReply::finished, this, &IFirmwareUpgrader::onVersionDownloadFinished);
}

void IFirmwareUpgrader::onVersionDownloadFinished()
{
    m_timeoutTimer->stop();
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (m_cancelled || !reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        const QByteArray body = reply->readAll();
        if (body.isEmpty())
            handleError(tr("Downloaded version.json is empty"));
        else
            parseVersionFile(body);
    } else if (!m_isTimeout) {
        // Statuses that Qt reports as errors go to onNetworkError, which disconnects this slot
        // first. What remains are other answers that are not 200, such as 204.
        handleError(tr("HTTP error: %1").arg(status));
    }
    reply->deleteLater();
    // handleError may have cleared m_reply already, or a slot of updateChecked may have started
    // the firmware request; a newer reply must not be forgotten here. A second deleteLater on the
    // same object does no harm.
    if (reply == m_reply)
        m_reply = nullptr;
}

// Looks for the first entry that fits the device; later duplicates are not read. A malformed file
// or a missing entry ends in handleError, a match in updateChecked.
void IFirmwareUpgrader::parseVersionFile(const QByteArray &body)
{
    qDebug() << "[IFirmwareUpgrader] Parsing version file";
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        handleError(tr("JSON parsing failed: %1").arg(error.errorString()));
        return;
    }
    if (!doc.isObject()) {
        handleError(tr("version.json root is not an object"));
        return;
    }
    const QJsonValue devices = doc.object().value("devices");
    if (!devices.isArray()) {
        handleError(tr("version.json missing 'devices' array"));
        return;
    }
    for (const QJsonValue &v : devices.toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        // Case is ignored but a prefix counts: 0x1A2B equals 0x1a2b, not 1a2b. A missing key reads
        // as an empty string.
        auto same = [&e](const char *key, const QString &value) {
            return e.value(key).toString().toLower() == value.toLower();
        };
        if (!same("vid", m_device.vid) || !same("pid", m_device.pid) ||
            !same("hw_version", m_device.hwVersion) || !same("device_name", m_device.deviceName))
            continue;
        // Starts from an empty record so that nothing from an earlier check remains.
        m_info = OtaFirmwareInfo();
        m_info.deviceName = e.value("device_name").toString();
        m_info.hwVersion = e.value("hw_version").toString();
        m_info.hwDescription = e.value("hwDescription").toString();
        m_info.vid = e.value("vid").toString();
        m_info.pid = e.value("pid").toString();
        m_info.latestVersion = e.value("latest_version").toString();
        m_info.fileMd5 = e.value("file_md5").toString();
        // JSON numbers arrive as doubles. A whole 1024 is kept, while 1024.5 or a missing value
        // becomes 0.
        const double size = e.value("file_size").toDouble();
        m_info.fileSize = size == qint64(size) ? qint64(size) : 0;
        // Turns a backslash followed by n, left in the text as two characters, into a real line
        // break.
        m_info.releaseNotes = e.value("release_notes").toString().replace("\\n", "\n");
        // Only a JSON true counts; the string "true" or the number 1 gives false.
        m_info.forceUpdate = e.value("force_update").isBool() && e.value("force_update").toBool();
        m_info.releaseDate = e.value("release_date").toString();
        qDebug() << "================ Firmware Match Info ================";
        qDebug() << " Device Name      :" << m_info.deviceName;
        qDebug() << " Hardware Version :" << m_info.hwVersion;
        qDebug() << " HW Description   :" << m_info.hwDescription;
        qDebug() << " VID / PID        :" << m_info.vid << "/" << m_info.pid;
        qDebug() << " Latest Version   :" << m_info.latestVersion;
        qDebug() << " File MD5         :" << m_info.fileMd5;
        qDebug() << " File Size        :" << m_info.fileSize << "bytes";
        qDebug() << " Force Update     :" << (m_info.forceUpdate ? "Yes" : "No");
        qDebug() << " Release Date     :" << m_info.releaseDate;
        qDebug() << " Release Notes    :\n" << m_info.releaseNotes;
        qDebug() << " curVersion       :" << m_device.fwVersion;
        qDebug() << "=====================================================";
        qDebug() << "[IFirmwareUpgrader] Matched device:"
                 << QString("Device: %1, Version: %2, HW: %3, Size: %4 bytes, Force: %5")
                        .arg(m_info.deviceName, m_info.latestVersion, m_info.hwVersion)
                        .arg(m_info.fileSize)
                        .arg(m_info.forceUpdate ? 1 : 0);
        if (ISoftwareUpgrader::compareVersion(m_device.fwVersion, m_info.latestVersion) < 0) {
            // Set before the signal, because a slot of updateChecked may call startUpgrade at once
            // and that requires Ready.
            setState(Ready);
            qDebug() << "[IFirmwareUpgrader] New version found:" << m_info.latestVersion;
            emit updateChecked(true, m_info);
        } else {
            setState(Idle);
            emit updateChecked(false, m_info);
            qDebug() << "[IFirmwareUpgrader] Already up to date";
        }
        return;
    }
    handleError(tr("No matching device found: %1 VID=%2, PID=%3, HW=%4")
                    .arg(m_device.deviceName, m_device.vid, m_device.pid, m_device.hwVersion));
}

// Call it after updateChecked has reported true. In a state other than Ready it goes through
// handleError, which sets Error and also drops a request that is still running.
void IFirmwareUpgrader::startUpgrade()
{
    if (m_state != Ready) {
        handleError(tr("Current state does not allow upgrade: %1").arg(stateName(m_state)));
        return;
    }
    if (!m_cancelled) {
        setState(Downloading);
        downloadFirmware();
    }
}

// Runs for the first attempt and again for retries, building the same names from m_info. Device
// Cam, hardware V1, ids 0x1A2B and 0x0C45 and version 1.2.0 give the folder cam_1a2b_0c45 and the
// file cam_v1_1a2b_0c45_1.2.0.bin. The folder is part of the address only; on disk the file lies
// directly in the cache folder.
void IFirmwareUpgrader::downloadFirmware()
{
    auto part = [](QString s) { return s.remove("0x").remove("0X").toLower(); };
    const QString name = m_info.deviceName.toLower(), hw = m_info.hwVersion.toLower(), vid = part(m_info.vid),
                  pid = part(m_info.pid), version = m_info.latestVersion.toLower();
    // One arg call with all the values replaces in a single pass, so a %1 inside a device name is
    // not filled in again.
    const QString fileName = QString("%1_%2_%3_%4_%5.bin").arg(name, hw, vid, pid, version);
    const QString folder = QString("%1_%2_%3").arg(name, vid, pid);
    // The name comes from the server's free text: it must stay one file in
    // the cache folder, and that folder must be this user's own.
    QString why;
    if (!ota::plainFileName(fileName) || !ota::plainFileName(folder) ||
        !ota::ownerOnlyFolder(m_cacheFolder, false, &why)) {
        // Cleared first, since the cleanup in handleError deletes whatever file this path names.
        m_firmwarePath.clear();
        // If a name was refused, the folder test did not run and why is empty, so the message
        // shows the file name instead.
        handleError(tr("Cannot save file: %1").arg(why.isEmpty() ? fileName : why));
        return;
    }
    m_firmwarePath = m_cacheFolder + "/" + fileName;
    qDebug() << "[IFirmwareUpgrader] Downloading firmware:" << m_baseUrl + folder + "/" + fileName;
    QNetworkReply *reply = request(folder + "/" + fileName, false);
    if (!reply) {
        handleError(tr("Failed to download firmware: %1").arg(m_refusal));
        return;
    }
    connect(reply, &QNetworkReply::downloadProgress, this, &IFirmwareUpgrader::onDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &IFirmwareUpgrader::onFirmwareDownloadFinished);
}

void IFirmwareUpgrader::onDownloadProgress(qlonglong received, qlonglong total)
{
    if (m_cancelled)
        return;
    // The total is -1 while the size is unknown, which gives 0 percent. Half of the file received
    // gives 50 here and 25 in the overall progress.
    const int percent = int(total > 0 ? received * 100 / total : 0);
    emit downloadProgress(percent, received, total);
    emit progressChanged(percent / 2);
}

void IFirmwareUpgrader::onFirmwareDownloadFinished()
{
    m_timeoutTimer->stop();
    if (m_cancelled)
        return;
    // The abort in onTimeoutTimer brings the reply here too; that method arranges the retry, so
    // this one just resets the flag.
    if (m_isTimeout) {
        m_isTimeout = false;
        return;
    }
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        const QByteArray body = reply->readAll();
        if (body.isEmpty()) {
            handleError(tr("Downloaded firmware file is empty"));
        } else {
            // QSaveFile writes to a temporary file and renames it on commit, so a failed write
            // leaves no partial image under the final name.
            QSaveFile out(m_firmwarePath);
            if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit()) {
                handleError(tr("Cannot save file: %1").arg(out.errorString()));
            } else {
                qDebug() << "[IFirmwareUpgrader] Firmware saved to:" << m_firmwarePath;
                setState(Verifying);
                // No else is needed: verifyFirmware has already reported its failure through
                // handleError.
                if (verifyFirmware(m_firmwarePath)) {
                    emit downloadCompleted(m_firmwarePath);
                    startBurning();
                }
            }
        }
    } else if (status == 404) {
        handleError(tr(
            "Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded."));
    } else if (status == 403) {
        handleError(tr("Access denied to firmware file (HTTP 403)."));
    } else {
        // Other statuses may pass with time, so they are retried, unlike 404 and 403. The state
        // stays Downloading, which is how onRetryTimer knows what to repeat.
        retryOrFail(tr("Firmware download failed, HTTP: %1").arg(status));
    }
    reply->deleteLater();
    if (reply == m_reply)
        m_reply = nullptr;
}

// Hashes the file as it lies on disk, which is what the burner is given, not the bytes still in
// memory. On false the error has been reported and the file removed.
bool IFirmwareUpgrader::verifyFirmware(const QString &path)
{
    qDebug() << "[IFirmwareUpgrader] Verifying MD5";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        handleError(tr("Cannot open file for verification: %1").arg(file.errorString()));
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file)) {
        handleError(tr("MD5 calculation failed"));
        return false;
    }
    const QString actual = QString::fromLatin1(hash.result().toHex()).toLower();
    const QString expected = m_info.fileMd5.toLower();
    qDebug() << "[IFirmwareUpgrader] Expected MD5:" << expected;
    qDebug() << "[IFirmwareUpgrader] Actual MD5:  " << actual;
    // Both sides are lower case by now. An entry without file_md5 fails here, as a digest is 32
    // hex digits and cannot equal an empty text.
    if (actual != expected) {
        handleError(tr("MD5 verification failed\nExpected: %1\nActual: %2").arg(expected, actual));
        return false;
    }
    qDebug() << "[IFirmwareUpgrader] MD5 verification passed";
    return true;
}

void IFirmwareUpgrader::startBurning()
{
    qDebug() << "[IFirmwareUpgrader] Starting burn";
    setState(Burning);
    qDebug() << "[IFirmwareUpgrader] Project name:" << m_device.deviceName;
    qDebug() << "[IFirmwareUpgrader] Firmware path:" << m_firmwarePath;
    IUsbBurnerWin *burner = IUsbBurnerWin::instance();
    // The firmware was chosen for the camera that was checked: a camera
    // swapped since then must not get it.
    OtaDeviceInfo now;
    // Compared with m_device and not with m_info: the server's spelling may differ in case, and
    // this comparison is exact.
    if (burner->getDeviceInfo(now) &&
        (now.vid != m_device.vid || now.pid != m_device.pid || now.deviceName != m_device.deviceName ||
         now.hwVersion != m_device.hwVersion)) {
        handleError(tr("No matching device found: %1 VID=%2, PID=%3, HW=%4")
                        .arg(now.deviceName, now.vid, now.pid, now.hwVersion));
        return;
    }
    // The burner is a shared instance, so connections from an earlier upgrade would still be there
    // and its signals would be handled twice.
    disconnect(burner, nullptr, this, nullptr);
    connect(burner, &IUsbBurner::burnProgress, this, [this](int percent, bool isVerifying) {
        emit burnProgress(percent, isVerifying);
        // Burning at 40 percent gives 40 * 45 / 100 + 50 = 68, and at 100 it gives 95. Verifying
        // at 60 gives 60 / 20 + 95 = 98 and ends at 100.
        emit progressChanged(isVerifying ? percent / 20 + 95 : percent * 45 / 100 + 50);
    });
    connect(burner, &IUsbBurner::burnCompleted, this, [this] {
        qDebug() << "[IFirmwareUpgrader] Burn completed";
        if (QFile::exists(m_firmwarePath))
            QFile::remove(m_firmwarePath);
        setState(Completed);
        emit upgradeFinished(true, tr("Firmware upgrade completed successfully!"));
    });
    connect(burner, &IUsbBurner::burnFailed, this, [this](const QString &error) {
        qDebug() << "[IFirmwareUpgrader] Burn failed:" << error;
        handleError(error);
    });
    // A burner that refused has told why through burnFailed: one message.
    if (!burner->startBurn(m_firmwarePath) && m_state != Error)
        handleError(tr("Failed to start burn"));
}

void IFirmwareUpgrader::onNetworkError(QNetworkReply::NetworkError code)
{
    m_timeoutTimer->stop();
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    const QString text = reply ? reply->errorString() : tr("Unknown network error");
    qDebug() << "[IFirmwareUpgrader] Network error:"
             << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code) << text;
    // The abort calls in cancelUpgrade and onTimeoutTimer raise this error themselves, and those
    // methods take care of the reply.
    if (m_cancelled || m_isTimeout)
        return;
    if (reply) {
        // The reply still emits finished after its error; disconnected, it cannot report the same
        // failure a second time.
        disconnect(reply, nullptr, this, nullptr);
        reply->deleteLater();
        if (reply == m_reply)
            m_reply = nullptr;
    }
    // Missing or forbidden files are final, since asking again would not change the answer. Other
    // errors are retried during the two downloads and fail at once in other states.
    if (code == QNetworkReply::ContentNotFoundError)
        handleError(tr("Firmware file not found on server (HTTP 404)."));
    else if (code == QNetworkReply::ContentAccessDenied)
        handleError(tr("Access denied to firmware file (HTTP 403)."));
    else if (m_state == Checking)
        retryOrFail(tr("Failed to download version.json: %1").arg(text));
    else if (m_state == Downloading)
        retryOrFail(tr("Failed to download firmware: %1").arg(text));
    else
        handleError(text);
}

void IFirmwareUpgrader::onTimeoutTimer()
{
    // Set before the abort, which emits the reply's error and finished signals while it runs;
    // their slots read this flag.
    m_isTimeout = true;
    qDebug() << "[IFirmwareUpgrader] Timeout!";
    qDebug() << " m_isTimeout:" << m_isTimeout;
    if (m_reply) {
        // m_reply is cleared first because slots run inside abort and must not find the reply
        // there.
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    if (m_state == Checking)
        retryOrFail(tr("Download version.json timeout"));
    else if (m_state == Downloading)
        retryOrFail(tr("Download firmware timeout"));
    else
        handleError(tr("Operation timeout"));
}

// With m_maxRetries at 3, the first three failures each start the retry timer and the fourth ends
// the upgrade. The state is left alone so that the retry can resume the right step.
void IFirmwareUpgrader::retryOrFail(const QString &message)
{
    ++m_retryCount;
    if (m_retryCount > m_maxRetries) {
        handleError(tr("%1 (retried %2 times)").arg(message).arg(m_maxRetries));
        return;
    }
    qDebug() << "[IFirmwareUpgrader] Retry" << QString("%1/%2").arg(m_retryCount).arg(m_maxRetries);
    m_retryTimer->start(kRetryDelayMs);
}

void IFirmwareUpgrader::onRetryTimer()
{
    if (m_cancelled)
        return;
    qDebug() << "[IFirmwareUpgrader] Retrying...";
    // The state picks the download to repeat; in a state not named here the timer has no effect.
    if (m_state == Checking)
        downloadVersionFile();
    else if (m_state == Downloading || m_state == Verifying)
        downloadFirmware();
}

void IFirmwareUpgrader::cancelUpgrade()
{
    qDebug() << "[IFirmwareUpgrader] Cancel requested";
    // Raised before the abort so that the slots it triggers return early instead of reporting a
    // network error.
    m_cancelled = true;
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->abort();
        reply->deleteLater();
    }
    m_retryTimer->stop();
    m_timeoutTimer->stop();
    cleanup();
    // Listeners get stateChanged and then upgradeCancelled, not upgradeFinished. A new
    // checkForUpdate is needed before another upgrade can start.
    setState(Cancelled);
    emit upgradeCancelled();
}

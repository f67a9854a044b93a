#ifndef IFIRMWAREUPGRADER_H
#define IFIRMWAREUPGRADER_H

#include "ota/otainfo.h"

#include <QNetworkReply>
#include <QObject>

class IOTA;
class QNetworkAccessManager;
class QTimer;

// Upgrades the connected camera's firmware from the firmware bucket: finds
// the camera's entry in version.json, downloads the file with a time-out and
// retries, checks its MD5 and has the burner write it. A state machine on the
// GUI thread, driven by replies and two timers.
class IFirmwareUpgrader : public QObject
{
    Q_OBJECT
public:
    enum UpgradeState : int {
        Idle,
        Checking,
        Ready,
        Downloading,
        Verifying,
        Burning,
        Rebooting,
        Completed,
        Cancelled,
        Error
    };
    Q_ENUM(UpgradeState)

    explicit IFirmwareUpgrader(IOTA *parent = nullptr);

    void setBaseUrl(const QString &url);
    void setDeviceInfo(const OtaDeviceInfo &info);
    void checkForUpdate();
    void startUpgrade();
    void cancelUpgrade();

    UpgradeState state() const { return m_state; }
    static QString stateName(int state);
    QString cacheFolder() const { return m_cacheFolder; }
    QString firmwarePath() const { return m_firmwarePath; }
    // Seconds a whole request may take (0 or less: no limit).
    void setTimeout(int seconds) { m_timeout = seconds; }

signals:
    void progressChanged(int percent);
    void updateChecked(bool hasUpdate, OtaFirmwareInfo info);
    void downloadProgress(int percent, qlonglong received, qlonglong total);
    void downloadCompleted(QString filePath);
    void burnProgress(int percent, bool isVerifying);
    void upgradeFinished(bool success, QString message);
    void upgradeCancelled();
    void stateChanged(IFirmwareUpgrader::UpgradeState newState);

private slots:
    void onVersionDownloadFinished();
    void onFirmwareDownloadFinished();
    void onDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void onNetworkError(QNetworkReply::NetworkError error);
    void onRetryTimer();
    void onTimeoutTimer();

private:
    void setState(UpgradeState state);
    void handleError(const QString &message);
    void cleanup();
    void armTimeout();
    QNetworkReply *request(const QString &relative, bool noCache);
    void downloadVersionFile();
    void downloadFirmware();
    void parseVersionFile(const QByteArray &body);
    bool verifyFirmware(const QString &path);
    void startBurning();
    void retryOrFail(const QString &message);
    void dropReply();

    QString m_baseUrl;
    QString m_cacheFolder;
    int m_maxRetries = 3;
    int m_timeout = 10;
    OtaDeviceInfo m_device;
    OtaFirmwareInfo m_info;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    UpgradeState m_state = Idle;
    bool m_cancelled = false;
    bool m_isTimeout = false;
    int m_retryCount = 0;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_timeoutTimer = nullptr;
    QString m_firmwarePath;
    // Why request() sent no request.
    QString m_refusal;
};

#endif // IFIRMWAREUPGRADER_H

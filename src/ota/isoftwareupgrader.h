#ifndef ISOFTWAREUPGRADER_H
#define ISOFTWAREUPGRADER_H

#include "ota/otainfo.h"

#include <QDateTime>
#include <QMap>
#include <QNetworkReply>
#include <QObject>

class QNetworkAccessManager;

// Finds a newer version of the program in the software bucket of the update
// store and downloads all of its files into an update folder, one after the
// other. No dialogs here: IOTA asks the user and hands the folder on.
class ISoftwareUpgrader : public QObject
{
    Q_OBJECT
public:
    enum SoftwareUpgradeState : int { Idle, Checking, Ready, Downloading, Completed, Cancelled, Error };
    Q_ENUM(SoftwareUpgradeState)

    explicit ISoftwareUpgrader(QObject *parent = nullptr);

    void setBaseUrl(const QString &url);
    void setCredentials(const QString &keyId, const QString &secret);
    void checkForUpdate(const QString &appId, const QString &currentVersion);
    void startDownload();
    void cancel();
    QString updateFolder() const { return m_updateFolder; }
    // The folder the files of an application's update are downloaded to.
    static QString updateFolderFor(const QString &appId);
    SoftwareUpgradeState state() const { return m_state; }
    QString baseUrl() const { return m_baseUrl; }

    // -1, 0 or 1 as version a is older, equal or newer than b: "V" and "v"
    // dropped, parts split at "." compared as decimal numbers (missing or not
    // a number: 0).
    static int compareVersion(const QString &a, const QString &b);
    // The Date header of the signed listing: English names whatever the locale.
    static QString httpDate(const QDateTime &utc);
    // The Authorization header of the signed listing.
    static QString authorization(const QString &keyId, const QString &secret, const QString &bucket,
                                 const QString &date);
    // The files below appId/ named by the listing's keys, in order; what is
    // left out because it could leave the update folder goes to *skipped.
    static QStringList filesFromKeys(const QStringList &keys, const QString &appId,
                                     QStringList *skipped = nullptr);

signals:
    void updateChecked(bool hasUpdate, OtaSoftwareInfo info);
    void progressChanged(int percent);
    void downloadCompleted();
    void errorOccurred(QString error);
    void stateChanged(ISoftwareUpgrader::SoftwareUpgradeState state);

private slots:
    void onVersionJsonDownloaded();
    void onFileListDownloaded();
    void onFileDownloaded();
    void onNetworkError(QNetworkReply::NetworkError error);

private:
    void setState(SoftwareUpgradeState state);
    void fail(const QString &message);
    QNetworkReply *get(const QString &path, bool noCache, const QMap<QByteArray, QByteArray> &headers = {});
    void requestFileList();
    void downloadNextFile();
    QNetworkReply *finishedReply();
    bool digestMatches(const QString &file, const QByteArray &data) const;

    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QString m_baseUrl;
    QString m_appId;
    QString m_currentVersion;
    QString m_updateFolder;
    QString m_accessKeyId;
    QString m_accessKeySecret;
    QString m_bucket;
    OtaSoftwareInfo m_info;
    int m_fileIndex = 0;
    SoftwareUpgradeState m_state = Idle;
    bool m_cancelled = false;
    // Sizes the listing gives for the files, checked against what arrives.
    QMap<QString, qint64> m_sizes;
    // MD5 digests by file: published in version.json ("file_md5", file to
    // digest), then every digest a file must match.
    QMap<QString, QString> m_publishedDigests;
    QMap<QString, QStringList> m_digests;
    // Why get() sent no request.
    QString m_refusal;
};

#endif // ISOFTWAREUPGRADER_H

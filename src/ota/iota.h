#ifndef IOTA_H
#define IOTA_H

#include "ota/otainfo.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

class IApplication;
class IFirmwareUpgrader;
class IOnlineProgressFrame;
class ISoftwareUpgrader;

// Coordinates the online update: the weekly automatic check three seconds
// after start, the manual checks, the update dialogs, the skipped versions,
// and the hand-over of a downloaded software update to Updater.
class IOTA : public QObject
{
    Q_OBJECT
public:
    static IOTA *instance();

    // The main window parents every message box and the progress dialog.
    void setParentFrame(QWidget *mainFrame, IApplication *application);
    // Start a check unless one runs: one check at a time, from its start to
    // its last message (the weekly check with its firmware and software
    // links counts as one). A check asked for by the user shows at once
    // that it has started.
    void checkFirmwareUpdate(bool silent);
    void checkSoftwareUpdate(bool silent);
    void cancelFirmwareUpgrade();
    void cancelSoftwareUpgrade();
    bool isChecking() const { return m_checking; }

    // The progress dialog may not cancel a firmware upgrade that verifies
    // its download or burns it.
    bool firmwareUpgradeBusy() const;

    ISoftwareUpgrader *softwareUpgrader() const { return m_software; }
    IFirmwareUpgrader *firmwareUpgrader() const { return m_firmware; }
    IOnlineProgressFrame *progressFrame() const;

    // The application's id in the update store.
    static QString applicationId();
    // Whether the weekly check is due for the stored "OTA/LastAutoCheckTime".
    static bool autoCheckDue(const QString &lastCheck, const QDateTime &now);
    // Whether a locale of this name uses the store's acceleration endpoints.
    static bool usesAccelerateEndpoints(const QString &localeName);

signals:
    void softwareProgressChanged(int percent);
    void firmwareProgressChanged(int percent, bool isVerifying);
    void checkingChanged(bool checking);

private slots:
    void onWeeklyCheck();
    void onFirmwareChecked(bool hasUpdate, const OtaFirmwareInfo &info);
    void onFirmwareFinished(bool success, const QString &message);
    void onSoftwareChecked(bool hasUpdate, const OtaSoftwareInfo &info);
    void onSoftwareError(const QString &error);
    void onDownloadCompleted();

private:
    IOTA();
    bool beginCheck(bool silent);
    void endCheck();
    void firmwareCheck(bool silent);
    void softwareCheck(bool silent);
    // The end of a firmware check: on to the software check of the weekly
    // chain, or the end of the check.
    void firmwareCheckDone();
    void closeProgress();
    QWidget *mainWindow() const;

    ISoftwareUpgrader *m_software = nullptr;
    IFirmwareUpgrader *m_firmware = nullptr;
    QPointer<QWidget> m_parentFrame;
    // Belongs to the main window, which may go first.
    QPointer<IOnlineProgressFrame> m_progressFrame;
    bool m_silent = false;
    bool m_autoChain = false;
    bool m_checking = false;
    IApplication *m_app = nullptr;
};

#endif // IOTA_H

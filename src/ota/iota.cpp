/*
 * Runs one update check at a time and carries its result on to the dialogs, the skipped versions
 * in the configuration file and the start of an upgrade. beginCheck() opens a check and endCheck()
 * closes it; a path that forgets endCheck() blocks later checks. The upgraders answer by signals,
 * so m_silent and m_autoChain carry the caller's wishes from one step to the next. In the weekly
 * chain, the end of the firmware part starts the software part instead of closing the check.
 */
#include "ota/iota.h"

#include "iglobals.h"
#include "ota/ifirmwareupgrader.h"
#include "ota/ionlineprogressframe.h"
#include "ota/isoftwareupgrader.h"
#include "ota/iupdateconfirmframe.h"
#include "ota/iusbburnerwin.h"
#include "service/iconfigureservice.h"
#include "widgets/imsgbox.h"
#include "widgets/itimemsgbox.h"
#include "widgets/toolkitwindow.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QTimer>

namespace {

const char kLastAutoCheck[] = "OTA/LastAutoCheckTime";
const int kWeeklyCheckDelayMs = 3000;
const qint64 kWeekSeconds = 7 * 24 * 3600;

// Each read and write opens the configuration file afresh.
QString readKey(const QString &key)
{
    return QSettings(IConfigureService::configurePath(), QSettings::IniFormat).value(key).toString();
}

void writeKey(const QString &key, const QString &value)
{
    QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

// The id is part of the key, so a skipped version is remembered per application.
QString softwareSkipKey()
{
    return "OTA/SkipSoft_" + IOTA::applicationId();
}

} // namespace

IOTA::IOTA() : m_software(new ISoftwareUpgrader(this)), m_firmware(new IFirmwareUpgrader(this))
{
    const bool accelerate = usesAccelerateEndpoints(QLocale::system().name());
    const QString firmwareUrl = accelerate ? g_otaFirmwareAccelerateUrl : g_otaFirmwareUrl;
    const QString softwareUrl = accelerate ? g_otaSoftwareAccelerateUrl : g_otaSoftwareUrl;
    // An empty address is not passed on, so the upgrader keeps the one it was built with.
    if (!firmwareUrl.isEmpty())
        m_firmware->setBaseUrl(firmwareUrl);
    if (!softwareUrl.isEmpty())
        m_software->setBaseUrl(softwareUrl);
    m_software->setCredentials(g_otaAccessKeyId, g_otaAccessKeySecret);

    connect(m_software, &ISoftwareUpgrader::progressChanged, this, &IOTA::softwareProgressChanged);
    connect(m_software, &ISoftwareUpgrader::updateChecked, this, &IOTA::onSoftwareChecked);
    connect(m_software, &ISoftwareUpgrader::errorOccurred, this, &IOTA::onSoftwareError);
    connect(m_software, &ISoftwareUpgrader::downloadCompleted, this, &IOTA::onDownloadCompleted);
    connect(m_firmware, &IFirmwareUpgrader::updateChecked, this, &IOTA::onFirmwareChecked);
    connect(m_firmware, &IFirmwareUpgrader::upgradeFinished, this, &IOTA::onFirmwareFinished);
    // The signal brings only a percentage; whether it belongs to the verification is read from the
    // upgrader's state at that moment.
    connect(m_firmware, &IFirmwareUpgrader::progressChanged, this, [this](int percent) {
        emit firmwareProgressChanged(percent, m_firmware->state() == IFirmwareUpgrader::Verifying);
    });
    // The delay counts from the first instance() call, which builds this object, and the timer
    // needs a running event loop to fire.
    QTimer::singleShot(kWeeklyCheckDelayMs, this, &IOTA::onWeeklyCheck);
}

IOTA *IOTA::instance()
{
    static IOTA ota;
    return &ota;
}

QString IOTA::applicationId()
{
    return "kestavon_scanner_pro";
}

// An empty or unreadable time counts as due. Otherwise a full week must have passed: 604799
// seconds after the last check it is not due, at 604800 it is.
bool IOTA::autoCheckDue(const QString &lastCheck, const QDateTime &now)
{
    if (lastCheck.isEmpty())
        return true;
    const QDateTime last = QDateTime::fromString(lastCheck, Qt::ISODate);
    if (!last.isValid())
        return true;
    return last.secsTo(now) >= kWeekSeconds; // a time in the future is not due
}

bool IOTA::usesAccelerateEndpoints(const QString &localeName)
{
    return localeName.startsWith("zh", Qt::CaseInsensitive);
}

// Until this has run there is no progress dialog, and a confirmed upgrade runs without one.
void IOTA::setParentFrame(QWidget *mainFrame, IApplication *application)
{
    m_parentFrame = mainFrame;
    m_app = application;
    m_progressFrame = new IOnlineProgressFrame(application, mainFrame);
    m_progressFrame->hide();
}

IOnlineProgressFrame *IOTA::progressFrame() const
{
    return m_progressFrame;
}

// May return null, when neither window exists or the parent frame is already destroyed.
QWidget *IOTA::mainWindow() const
{
    if (m_app && toolkitMainWindow())
        return toolkitMainWindow();
    return m_parentFrame;
}

bool IOTA::firmwareUpgradeBusy() const
{
    return m_firmware->state() == IFirmwareUpgrader::Verifying ||
           m_firmware->state() == IFirmwareUpgrader::Burning;
}

void IOTA::closeProgress()
{
    // Ends the exec() in which onFirmwareChecked() or onSoftwareChecked() still waits further down
    // the stack.
    if (m_progressFrame && m_progressFrame->isVisible())
        m_progressFrame->showProgress(false, 0);
}

void IOTA::onWeeklyCheck()
{
    if (!autoCheckDue(readKey(kLastAutoCheck), QDateTime::currentDateTime()))
        return;
    // When another check is running, no time is stored, so the weekly check stays due for the next
    // start.
    if (!beginCheck(true))
        return;
    // Set only now, because beginCheck() clears it.
    m_autoChain = true;
    qDebug() << "[OTA] Weekly auto check triggered.";
    // Written first, so a check that fails also counts for this week.
    writeKey(kLastAutoCheck, QDateTime::currentDateTime().toString(Qt::ISODate));
    firmwareCheck(true);
}

bool IOTA::beginCheck(bool silent)
{
    if (m_checking) {
        qDebug() << "[IOTA] An update check is already running; this one is not started.";
        return false;
    }
    m_checking = true;
    m_autoChain = false;
    emit checkingChanged(true);
    if (!silent) {
        ITimeMsgBox *toast = ITimeMsgBox::instance();
        toast->showMessage(tr("Checking for updates..."), 1000, -1000, -1000);
        // Painted now: looking for the camera blocks for a moment.
        toast->repaint();
    }
    return true;
}

// Can be called again after the check has ended: the guard lets checkingChanged(false) out once
// per check.
void IOTA::endCheck()
{
    m_autoChain = false;
    if (!m_checking)
        return;
    m_checking = false;
    emit checkingChanged(false);
}

void IOTA::checkFirmwareUpdate(bool silent)
{
    if (beginCheck(silent))
        firmwareCheck(silent);
}

void IOTA::checkSoftwareUpdate(bool silent)
{
    if (beginCheck(silent))
        softwareCheck(silent);
}

// With a camera the answer comes later, in onFirmwareChecked(). Without one the firmware part ends
// here, and the weekly chain still goes on to the software.
void IOTA::firmwareCheck(bool silent)
{
    OtaDeviceInfo info;
    if (IUsbBurnerWin::instance()->getDeviceInfo(info)) {
        m_silent = silent;
        m_firmware->setDeviceInfo(info);
        m_firmware->checkForUpdate();
        return;
    }
    qDebug() << "Firmware Upgrade Failed: no device detected";
    if (!silent)
        IMsgBox::showInformation(tr("No device detected, please check the USB connection."), m_parentFrame);
    firmwareCheckDone();
}

void IOTA::softwareCheck(bool silent)
{
    if (silent)
        m_autoChain = false; // the last link of the chain
    m_silent = silent;
    // Only the part before the first underscore is compared: "2.1.0_x" is checked as "2.1.0".
    m_software->checkForUpdate(applicationId(), g_version.section('_', 0, 0));
}

void IOTA::firmwareCheckDone()
{
    if (m_autoChain)
        softwareCheck(true);
    else
        endCheck();
}

void IOTA::onFirmwareChecked(bool hasUpdate, const OtaFirmwareInfo &info)
{
    if (!hasUpdate) {
        if (!m_silent)
            IMsgBox::showInformation(tr("Your device firmware is already up to date."), m_parentFrame);
        firmwareCheckDone();
        return;
    }
    // A skip holds for one device name, hardware version and firmware version. If "1.4" was
    // skipped, an offer of "1.5" asks again, and a forced update asks in any case.
    const QString skipKey = QString("OTA/SkipFw_%1_%2").arg(info.deviceName, info.hwVersion);
    const QString skipped = readKey(skipKey);
    if (!skipped.isEmpty() && skipped == info.latestVersion && !info.forceUpdate) {
        qDebug() << "[IOTA] Firmware version skipped by user:" << info.deviceName << info.hwVersion
                 << info.latestVersion;
        firmwareCheckDone();
        return;
    }
    // The camera is read again for its present versions, since info holds the offered ones; it may
    // have been unplugged since the check began.
    OtaDeviceInfo camera;
    if (!IUsbBurnerWin::instance()->getDeviceInfo(camera))
        camera.hwVersion = camera.fwVersion = tr("Unknown");
    // One arg() call fills all the places at once, so a "%1" inside the release notes is left as
    // it is.
    const QString notes =
        tr("Device Name:      %1\nHardware Version: %2  ->  %3\nFirmware Version: %4  ->  %5\n\n"
           "Release Notes:\n%6")
            .arg(info.deviceName, camera.hwVersion, info.hwVersion, camera.fwVersion, info.latestVersion,
                 info.releaseNotes);
    bool skip = false;
    if (IUpdateConfirmFrame::confirm(info.latestVersion, notes, &skip, m_parentFrame)) {
        // The user has now agreed, so failures are shown even if the weekly check made the offer.
        m_silent = false;
        m_firmware->startUpgrade();
        // A start that failed at once has already been reported.
        if (m_firmware->state() == IFirmwareUpgrader::Downloading && m_progressFrame)
            m_progressFrame->showProgress(true, 0);
        // The check is not ended here: onFirmwareFinished() or cancelFirmwareUpgrade() does that.
        return;
    }
    if (skip)
        writeKey(skipKey, info.latestVersion);
    firmwareCheckDone();
}

void IOTA::onFirmwareFinished(bool success, const QString &message)
{
    // The modal dialog goes first, so the message does not open on top of it.
    closeProgress();
    if (success)
        IMsgBox::showInformation(
            tr("Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting."),
            m_parentFrame);
    else if (!m_silent)
        IMsgBox::showInformation(message, m_parentFrame);
    firmwareCheckDone();
}

void IOTA::onSoftwareChecked(bool hasUpdate, const OtaSoftwareInfo &info)
{
    if (!hasUpdate) {
        if (!m_silent)
            IMsgBox::showInformation(tr("Your software is already up to date."), m_parentFrame);
        endCheck();
        return;
    }
    const QString skipped = readKey(softwareSkipKey());
    if (!skipped.isEmpty() && skipped == info.latestVersion && !info.forceUpdate) {
        qDebug() << "[IOTA] Software version skipped by user:" << info.latestVersion;
        endCheck();
        return;
    }
    bool skip = false;
    if (IUpdateConfirmFrame::confirm(info.latestVersion, info.releaseNotes, &skip, m_parentFrame)) {
        // As for firmware: from here on onSoftwareError() shows its message instead of only
        // logging it.
        m_silent = false;
        m_software->startDownload();
        if (m_software->state() == ISoftwareUpgrader::Downloading && m_progressFrame)
            m_progressFrame->showProgress(true, 1);
        return;
    }
    if (skip)
        writeKey(softwareSkipKey(), info.latestVersion);
    endCheck();
}

void IOTA::onSoftwareError(const QString &error)
{
    closeProgress();
    if (!m_silent)
        IMsgBox::showInformation(error, m_parentFrame);
    else
        qDebug() << "[IOTA] Auto check software failed silently:" << error;
    endCheck();
}

void IOTA::onDownloadCompleted()
{
    closeProgress();
    IMsgBox::showInformation(
        tr("The update has been downloaded. The application will restart to apply the changes."),
        m_parentFrame);
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = folder + "/Updater";
    // Updater reads these by position: process id, program folder, folder of the downloaded files,
    // name of the executable.
    const QStringList arguments = {QString::number(QCoreApplication::applicationPid()), folder,
                                   m_software->updateFolder(),
                                   QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
    qDebug() << "软件更新: " << arguments;
    // Ended before the start of Updater, so a failed start leaves no check open and the user can
    // try again.
    endCheck();
    if (!QProcess::startDetached(program, arguments)) {
        qDebug() << "open updater.exe error";
        return;
    }
    // Reached only once Updater has started; otherwise the application stays open.
    if (QWidget *window = mainWindow())
        window->close();
}

void IOTA::cancelFirmwareUpgrade()
{
    m_firmware->cancelUpgrade();
    endCheck(); // a cancelled upgrade ends the weekly chain too
}

void IOTA::cancelSoftwareUpgrade()
{
    m_software->cancel();
    endCheck();
}

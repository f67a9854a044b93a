/*
 * Shows how far an online update has got in a modal dialog and lets the user cancel it while that
 * is still allowed. Percentages arrive as signals of the IOTA singleton and go to the bar, whose
 * valueChanged rewrites the label, so the two stay in step. The mode given to showProgress()
 * decides which signal is heeded and how a cancel is handled. The button and the close icon both
 * end in onCancel(), which stops the upgrade through IOTA before the dialog closes.
 */
#include "ota/ionlineprogressframe.h"

#include "iglobals.h"
#include "ota/iota.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

namespace {
// The product is cut, not rounded: with g_scale 1.25 a length of 30 becomes 37.
int scaled(int v)
{
    return int(v * g_scale);
}
// At this overall percentage the download is done and the burn has begun.
const int kBurnStartPercent = 50;
} // namespace

IOnlineProgressFrame::IOnlineProgressFrame(IApplication *, QWidget *parent)
    : ICustomWidget(tr("Online Upgrade"), true, parent)
{
    setFixedWidth(scaled(400));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(30), scaled(40), scaled(30), scaled(20));
    layout->setSpacing(0);
    layout->addSpacing(scaled(30));

    m_progressLabel = new QLabel(this);
    m_progressLabel->setStyleSheet("color: rgb(51, 51, 51);");
    m_progressLabel->setIndent(8);
    layout->addWidget(m_progressLabel);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setOrientation(Qt::Horizontal);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(scaled(12));
    m_progressBar->setStyleSheet("QProgressBar{border:none;background-color:rgb(221,221,221);}"
                                 "QProgressBar::chunk{background-color:rgb(51,51,51);}");
    layout->addWidget(m_progressBar);
    layout->addSpacing(scaled(10));

    m_warningLabel = new QLabel(this);
    QFont bold = getNormalFont(12);
    bold.setBold(true);
    m_warningLabel->setFont(bold);
    m_warningLabel->setStyleSheet("color: red;");
    m_warningLabel->setWordWrap(true);
    layout->addWidget(m_warningLabel);
    layout->addSpacing(scaled(20));

    const QColor none(Qt::transparent);
    auto *cancel = new IIToolButton(QVariant("cancel"), tr("Cancel"), QSize(100, 30), QColor(51, 51, 51),
                                    QColor(221, 221, 221), none, none, 0, this);
    addButton(cancel->id(), cancel);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    connect(cancel, &QToolButton::clicked, this, &IOnlineProgressFrame::onCancel);

    connect(m_progressBar, &QProgressBar::valueChanged, this, [this](int value) {
        m_progressLabel->setText(tr("Progress") + ":  " + QString::number(value) + "%");
    });
    // No valueChanged has been handled yet, so the first text is set by hand.
    m_progressLabel->setText(tr("Progress") + ":  0%");
    IOTA *ota = IOTA::instance();
    connect(ota, &IOTA::firmwareProgressChanged, this, [this](int percent, bool isVerifying) {
        if (m_mode != 0)
            return;
        m_progressBar->setValue(percent);
        setCloseEnable(isVerifying);
    });
    connect(ota, &IOTA::softwareProgressChanged, this, [this](int percent) {
        if (m_mode == 1)
            m_progressBar->setValue(percent);
    });
}

void IOnlineProgressFrame::fitToContent()
{
    // The warning wraps: its height follows from the fixed width.
    adjustSize();
    if (layout()->hasHeightForWidth())
        resize(width(), layout()->totalHeightForWidth(width()));
}

int IOnlineProgressFrame::value() const
{
    return m_progressBar->value();
}

void IOnlineProgressFrame::showProgress(bool show, int mode)
{
    m_mode = mode;
    if (!show) {
        accept();
        return;
    }
    // The dialog is reused: a bar left at 100 by an earlier run would make onCancel() refuse to
    // stop a new firmware download.
    m_progressBar->setValue(0);
    setCloseEnable(true);
    setTitle(mode == 0 ? tr("Firmware Online Upgrade") : tr("Software Online Upgrade"));
    m_warningLabel->setText(
        mode == 0
            ? tr("During the upgrade process, please do not power off, close the software, or unplug the device.")
            : tr("During the update process, please do not power off or close the software."));
    fitToContent();
    // Signals still arrive while this call waits; accept(), reached from a cancel or from
    // showProgress(false), ends it.
    exec();
}

// A software download can be cancelled at any percentage. A firmware upgrade can be at 49, if the
// upgrader is not busy; at 50 the request is refused and the dialog stays open.
void IOnlineProgressFrame::onCancel()
{
    IOTA *ota = IOTA::instance();
    if (m_mode == 1) {
        ota->cancelSoftwareUpgrade();
        accept();
        return;
    }
    // The bar alone does not tell a burn has begun (it stays 0 without a
    // download size): the upgrader's own state does.
    if (m_progressBar->value() >= kBurnStartPercent || ota->firmwareUpgradeBusy()) {
        ITimeMsgBox::instance()->showMessage(tr("Firmware upgrade is in progress and cannot be canceled."),
                                             1000, -1000, -1000);
        return;
    }
    // Cancelled first, so the check has ended before exec() returns to the caller.
    ota->cancelFirmwareUpgrade();
    accept();
}

void IOnlineProgressFrame::closeEvent(QCloseEvent *event)
{
    // The close icon is a cancel: it closes only when the cancel does.
    event->ignore();
    // Sent before the cancel is decided, so also for a close that is then refused.
    emit sgClose();
    onCancel();
}

/*
 * Asks whether to back up the original image before editing and gives the answer as the dialog's
 * result: accepted for a backup, rejected for none. With the remember box ticked, the answer is
 * also kept in g_backupPhoto, as 1 for a backup and 2 for none. The box is cleared at each
 * showing, so a tick holds for one answer only.
 */
#include "customui/document/ibackupframe.h"

#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QLabel>

namespace {
enum { BackupId = 0, NoBackupId = 1, RememberId = 2 };
}

IBackupFrame::IBackupFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("File backup"), true, parent), m_app(app)
{
    setMoveEnable(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(60 * g_scale), int(70 * g_scale), int(60 * g_scale), int(30 * g_scale));
    layout->setSpacing(0);
    layout->addWidget(createFontLabel(tr("Do I need to back up the original image before editing?"),
                                      QColor(51, 51, 51), getNormalFont(14), this));
    layout->addSpacing(int(20 * g_scale));
    auto *row = new QHBoxLayout;
    row->addStretch();
    const QColor none(Qt::transparent);
    row->addWidget(createColorTextButton(BackupId, tr("Backup"), QSize(100, 30), Qt::white,
                                         QColor(44, 48, 61), none, none, 2, this));
    row->addWidget(createColorTextButton(NoBackupId, tr("No backup"), QSize(100, 30), QColor(51, 51, 51),
                                         QColor(221, 221, 221), none, none, 2, this));
    row->addStretch();
    layout->addLayout(row);
    layout->addSpacing(int(30 * g_scale));
    ITextIconButton *remember =
        createTextIconButton(RememberId, tr("Default selection, don't ask next time"),
                             ":/document2/document2/checkbox2.svg", ":/document2/document2/checkbox2.svg",
                             ":/document2/document2/checkbox1.svg", QSize(26, 26), true, 2, 4, 0, this);
    remember->setTextColor(QColor(51, 51, 51));
    remember->setHoverTextColor(QColor(100, 100, 100));
    remember->setCheckedTextColor(QColor(51, 51, 51));
    layout->addWidget(remember, 0, Qt::AlignHCenter);
    layout->addWidget(
        createColorLabel(tr("Backup Settings: Global Settings > General > Picture Editing Settings"),
                         QColor(153, 153, 153), this),
        0, Qt::AlignHCenter);

    // Closing gives the same result as "No backup", but leaves g_backupPhoto alone even with the
    // box ticked.
    connect(this, &ICustomWidget::sgClose, this, &QDialog::reject);
    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, const QVariant &id) {
        // The box is read at the moment of the answer. A click on the box itself matches neither
        // branch below, so ticking it stores nothing and keeps the dialog open.
        const bool remembered = isButtonChecked(RememberId);
        if (id.toInt() == BackupId) {
            if (remembered)
                g_backupPhoto = 1;
            accept();
        } else if (id.toInt() == NoBackupId) {
            if (remembered)
                g_backupPhoto = 2;
            reject();
        }
    });
}

void IBackupFrame::showEvent(QShowEvent *event)
{
    // A dialog object that is shown again would otherwise still have the tick from the last time.
    setButtonChecked(RememberId, false);
    ICustomWidget::showEvent(event);
}

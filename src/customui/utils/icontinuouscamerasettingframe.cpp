/*
 * Asks for a picture count and an interval and returns both as integers. getSettings resets the
 * edits, runs the dialog and reads them once it has closed. The start button leads to
 * checkSettings, which closes the dialog only when both validators accept their text.
 */
#include "customui/utils/icontinuouscamerasettingframe.h"

#include "customui/utils/dialogbuttons.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int StartButton = 0;

QLineEdit *createNumberEdit(const QString &text, int top, QWidget *parent)
{
    QLineEdit *edit = createColorLineEdit(text, QColor(51, 51, 51), QColor(204, 204, 204), Qt::white, parent);
    edit->setFixedHeight(int(26 * g_scale));
    // Two characters suit the tops in use, 99 and 60; a top of 100 or more would need a longer
    // limit.
    edit->setMaxLength(2);
    // setValidator does not take ownership, so the edit is made the validator's parent and deletes
    // it.
    edit->setValidator(new QIntValidator(1, top, edit));
    edit->setPlaceholderText(QString("1-%1").arg(top));
    return edit;
}

} // namespace

IContinuousCameraSettingFrame::IContinuousCameraSettingFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Continuous settings"), true, parent), m_app(app)
{
    initUI();
    connect(this, &ICustomWidget::sgClose, this, &QDialog::reject);
    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, const QVariant &id) {
        if (id.toInt() == StartButton)
            checkSettings();
    });
}

void IContinuousCameraSettingFrame::initUI()
{
    m_countEdit = createNumberEdit("10", 99, this);
    m_intervalEdit = createNumberEdit("3", 60, this);
    auto *form = new QFormLayout;
    form->setVerticalSpacing(int(15 * g_scale));
    form->addRow(createLabel(tr("Continuous Number:"), this), m_countEdit);
    form->addRow(createLabel(tr("Time interval:"), this), m_intervalEdit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(40 * g_scale), int(70 * g_scale), int(40 * g_scale), int(30 * g_scale));
    layout->addLayout(form);
    layout->addSpacing(int(30 * g_scale));
    layout->addWidget(createDialogButton(this, StartButton, tr("Start continuous"), 100, true, this), 0,
                      Qt::AlignCenter);
    adjustSize();
}

QList<int> IContinuousCameraSettingFrame::getSettings()
{
    // Set on each call, so numbers typed for an earlier run do not come back.
    m_countEdit->setText("10");
    m_intervalEdit->setText("3");
    exec();
    // After a cancel the edits may hold anything typed so far; an empty one reads as 0.
    return {m_countEdit->text().toInt(), m_intervalEdit->text().toInt()};
}

void IContinuousCameraSettingFrame::checkSettings()
{
    // Empty, 0 or beyond the range the edit offers (61 can be typed on the
    // way to 6).
    if (!m_countEdit->hasAcceptableInput() || !m_intervalEdit->hasAcceptableInput()) {
        ITimeMsgBox::topLevelInstance()->showMessage(tr("Please enter quantity and interval"), 1000, -1000,
                                                     -1000);
        // Returning without accept leaves exec running, so the entry can be corrected.
        return;
    }
    accept();
}

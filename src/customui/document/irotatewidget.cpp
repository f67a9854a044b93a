/*
 * Offers one rotation or flip and a fine angle, and reports changes through the inherited
 * sgButtonClick. The radio ids are the Rotation values, so the group's checked id is the rotation
 * itself. The signal carries no angle; a receiver gets that from fineAngle. Showing the page
 * resets both.
 */
#include "customui/document/irotatewidget.h"

#include "customui/document/optionpage.h"
#include "iglobals.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QSpinBox>

IRotateWidget::IRotateWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    // CloseId is 99 on this page because 0 to 5 are taken by the rotations.
    QVBoxLayout *layout = buildOptionPage(this, tr("Image rotate"), CloseId);
    layout->addSpacing(int(10 * g_scale));
    // The 90 texts carry the masculine ordinal sign, the 180 text the degree sign.
    const QString texts[] = {
        tr("No Change"),          tr("90\u00ba CW Rotation"), tr("90\u00ba CCW Rotation"),
        tr("180\u00b0 Rotation"), tr("Flip Vertically"),      tr("Flip Horizontally")};
    QList<int> ids;
    // The id is also the index into texts, so the texts must stay in the order of the Rotation
    // values.
    for (int id = NoChange; id <= FlipHorizontally; ++id) {
        layout->addWidget(createOptionRadio(this, id, texts[id], QSize(130, 24), this), 0, Qt::AlignLeft);
        ids << id;
    }
    m_group = groupOptionButtons(this, ids, this);
    setButtonChecked(NoChange, true);

    m_spinBox = new QSpinBox(this);
    m_spinBox->setFixedSize(int(150 * g_scale), int(30 * g_scale));
    m_spinBox->setFont(getDefaultFont());
    m_spinBox->setAlignment(Qt::AlignCenter);
    m_spinBox->setRange(-30, 30);
    // The box's height, used for both sides of the arrow buttons, which makes them squares at its
    // two ends.
    const int side = int(30 * g_scale);
    m_spinBox->setStyleSheet(
        QString("QSpinBox{border:none;border-radius:%1px;background:white;color:black;}"
                "QSpinBox::up-button{subcontrol-origin:border;subcontrol-position:center right;width:%2px;"
                "height:%2px;border-image:url(:/utils/utils/right3.svg);}"
                "QSpinBox::up-button:pressed{border-image:url(:/utils/utils/right3.svg);}"
                "QSpinBox::down-button{subcontrol-origin:border;subcontrol-position:center left;width:%2px;"
                "height:%2px;border-image:url(:/utils/utils/left3.svg);}"
                "QSpinBox::down-button:pressed{border-image:url(:/utils/utils/left3.svg);}"
                "QSpinBox::up-arrow,QSpinBox::down-arrow{image:none;}")
            .arg(int(6 * g_scale))
            .arg(side));
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &IRotateWidget::slValueChanged);

    layout->addSpacing(int(10 * g_scale));
    layout->addWidget(createColorLabel(tr("Fine adjust"), kOptionTextColor, this));
    layout->addWidget(m_spinBox);
    layout->addStretch();
}

int IRotateWidget::rotation() const
{
    return m_group->checkedId();
}

int IRotateWidget::fineAngle() const
{
    return m_spinBox->value();
}

void IRotateWidget::reset()
{
    // The rotation first, so that the angle's change previews "No Change".
    setButtonChecked(NoChange, true);
    // Emits through slValueChanged only if the angle was not 0 already.
    m_spinBox->setValue(0);
}

void IRotateWidget::slValueChanged(int)
{
    // With Clockwise90 checked, a change to 5 degrees emits (true, 1).
    emit sgButtonClick(true, rotation());
}

void IRotateWidget::showEvent(QShowEvent *event)
{
    reset();
    IBaseFrame::showEvent(event);
}

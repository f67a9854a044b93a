/*
 * Builds a modal window with one row per control of the capture filter and writes each change to
 * the device at once. The rows are made once in the constructor, from the list that m_controls
 * reports. A handler finds its row by index in m_rows, sets the value through m_controls and then
 * calls refreshRow, which reads the device back, so the widgets show what it holds and not what
 * was asked for. Restoring the defaults ends in the same read, for all rows.
 */
#include "camera/icameracontrolsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"

namespace {

const QColor kTextColor(51, 51, 51);
const QColor kButtonColor(221, 221, 221);
constexpr int kSliderWidth = 260;
constexpr int kMessageMs = 1000;
// A page of the slider: about a tenth of the range, in whole steps.
constexpr int kPagesPerRange = 10;

// Looks the name up at run time in the context that tr() uses in this class; a name without a
// translation comes back unchanged.
QString controlName(const char *name)
{
    return QCoreApplication::translate("ICameraControlsDialog", name);
}

} // namespace

ICameraControlsDialog::ICameraControlsDialog(const std::shared_ptr<kvcap::BaseFilter> &filter,
                                             QWidget *parent)
    : ICustomWidget(tr("Camera controls"), true, parent), m_controls(filter)
{
    setTitleColor(Qt::white);
    setStyleSheet(QStringLiteral("QLabel,QCheckBox{color:rgb(51,51,51);}"));
    auto *layout = new QVBoxLayout(this);
    const int s = int(20 * g_scale);
    // The top margin leaves extra room above the rows: at scale 1 it is 40 + 10 = 50 pixels,
    // against 20 on the other sides.
    layout->setContentsMargins(s, int(40 * g_scale) + s / 2, s, s);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(int(12 * g_scale));
    m_grid->setVerticalSpacing(int(8 * g_scale));
    int row = 0;
    for (const CameraControls::Control &c : m_controls.controls())
        addRow(c, row++);
    layout->addLayout(m_grid);
    if (m_rows.isEmpty())
        layout->addWidget(new QLabel(tr("This camera offers no controls."), this), 0, Qt::AlignCenter);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(createColorTextButton(RestoreDefault, tr("Restore default"), QSize(120, 28),
                                             kTextColor, kButtonColor, Qt::transparent, Qt::transparent, 4,
                                             this));
    buttons->addSpacing(int(12 * g_scale));
    buttons->addWidget(createColorTextButton(CloseButton, tr("Close"), QSize(120, 28), kTextColor,
                                             kButtonColor, Qt::transparent, Qt::transparent, 4, this));
    buttons->addStretch();
    layout->addSpacing(int(12 * g_scale));
    layout->addLayout(buttons);

    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, QVariant id) { onButton(id); });
    // Must follow the addRow loop, as it fills the rows, and precede adjustSize, so that the value
    // texts count towards the window's size.
    refresh();
    adjustSize();
}

// Blocks until the dialog is closed and returns true however the user closed it.
bool ICameraControlsDialog::run(const std::shared_ptr<kvcap::BaseFilter> &filter, QWidget *parent)
{
    if (!filter) {
        ITimeMsgBox::instance()->showMessage(tr("The camera is not open."), kMessageMs, -1000, -1000);
        return false;
    }
    ICameraControlsDialog dialog(filter, parent);
    dialog.exec();
    return true;
}

// The row argument is both the grid row and the later index in m_rows, which the handlers capture
// in place of a pointer, since the list may move its elements as it grows.
void ICameraControlsDialog::addRow(const CameraControls::Control &control, int row)
{
    Row r;
    r.control = control;
    auto *name = new QLabel(controlName(control.name), this);
    m_grid->addWidget(name, row, 0);
    if (!control.menu.isEmpty()) {
        r.menu = new QComboBox(this);
        for (const char *item : control.menu)
            r.menu->addItem(controlName(item));
        // activated fires on a user's choice only. Entries stand for consecutive values from the
        // minimum: with a minimum of 1, the third entry has index 2 and sets 3.
        connect(r.menu, QOverload<int>::of(&QComboBox::activated), this, [this, row](int index) {
            const Row &target = m_rows.at(row);
            m_controls.setValue(target.control, target.control.minimum + index);
            refreshRow(target);
        });
        // Spans the slider and value columns, so that the Auto boxes of all rows line up in column
        // 3.
        m_grid->addWidget(r.menu, row, 1, 1, 2);
    } else {
        r.slider = new QSlider(Qt::Horizontal, this);
        // Done before valueChanged is connected: setting the range can move the value, and the
        // handler would then look up a row that is not in m_rows yet.
        r.slider->setRange(control.minimum, control.maximum);
        r.slider->setSingleStep(control.step);
        // Needs a step other than zero. A range of 0 to 255 in steps of 1 gives 25; a range of 0
        // to 4 gives 0, which is raised to 1.
        const int steps = qMax(1, (control.maximum - control.minimum) / control.step / kPagesPerRange);
        r.slider->setPageStep(steps * control.step);
        r.slider->setMinimumWidth(int(kSliderWidth * g_scale));
        r.value = new QLabel(this);
        // Wide enough for the longest value of the range.
        const QFontMetrics metrics(r.value->font());
        r.value->setMinimumWidth(qMax(metrics.horizontalAdvance(QString::number(control.minimum)),
                                      metrics.horizontalAdvance(QString::number(control.maximum))));
        r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(r.slider, &QSlider::valueChanged, this, [this, row](int value) {
            const Row &target = m_rows.at(row);
            const CameraControls::Control &c = target.control;
            // Values between the device's steps are not values it takes.
            const int snapped = c.minimum + qRound(double(value - c.minimum) / c.step) * c.step;
            // With a range of 0 to 25 in steps of 10, 14 becomes 10, while 25 rounds up to 30 and
            // is capped at 25.
            m_controls.setValue(c, qMin(snapped, c.maximum));
            refreshRow(target);
        });
        m_grid->addWidget(r.slider, row, 1);
        m_grid->addWidget(r.value, row, 2);
    }
    if (control.hasAuto) {
        r.automatic = new QCheckBox(tr("Auto"), this);
        connect(r.automatic, &QCheckBox::toggled, this, [this, row](bool on) {
            const Row &target = m_rows.at(row);
            m_controls.setAuto(target.control, on);
            refreshRow(target);
        });
        m_grid->addWidget(r.automatic, row, 3);
    }
    // Rows must be appended in the order of their indexes, or a handler would set another row's
    // control.
    m_rows << r;
}

void ICameraControlsDialog::refresh()
{
    for (const Row &row : qAsConst(m_rows))
        refreshRow(row);
}

void ICameraControlsDialog::refreshRow(const Row &row)
{
    int value = row.control.defaultValue;
    bool automatic = false;
    const bool known = m_controls.read(row.control, &value, &automatic);
    if (row.slider) {
        // Without the blocker, setValue would emit valueChanged and send the value just read back
        // to the device.
        const QSignalBlocker block(row.slider);
        row.slider->setValue(value);
        // The device sets it while its automatic mode is on.
        row.slider->setEnabled(known && !automatic);
        row.value->setText(known ? QString::number(value) : QString());
    }
    if (row.menu) {
        const QSignalBlocker block(row.menu);
        row.menu->setCurrentIndex(value - row.control.minimum);
        row.menu->setEnabled(known && !automatic);
    }
    if (row.automatic) {
        const QSignalBlocker block(row.automatic);
        row.automatic->setChecked(automatic);
        row.automatic->setEnabled(known);
    }
}

void ICameraControlsDialog::onButton(const QVariant &id)
{
    switch (id.toInt()) {
    case RestoreDefault:
        m_controls.restoreDefaults();
        // The device's values changed without the widgets, so each row has to be read again.
        refresh();
        break;
    case CloseButton:
        accept();
        break;
    default:
        break;
    }
}

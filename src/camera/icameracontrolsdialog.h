#ifndef ICAMERACONTROLSDIALOG_H
#define ICAMERACONTROLSDIALOG_H

#include <memory>

#include <QList>

#include "camera/cameracontrols.h"
#include "widgets/icustomwidget.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QSlider;

namespace kvcap {
class BaseFilter;
}

// The open camera's own controls, set on the device as they are moved: a
// slider over each control's range and step, an "Auto" box where the control
// has an automatic mode, a menu for a menu control, and a way back to the
// device's defaults. It stands in for a driver's property pages.
class ICameraControlsDialog : public ICustomWidget
{
    Q_OBJECT
public:
    enum ButtonId { RestoreDefault = 0, CloseButton = 1 };

    ICameraControlsDialog(const std::shared_ptr<kvcap::BaseFilter> &filter, QWidget *parent = nullptr);

    // Runs the dialog for the open capture filter, modally; without one it
    // tells the user that the camera is closed and returns false.
    static bool run(const std::shared_ptr<kvcap::BaseFilter> &filter, QWidget *parent);

    const CameraControls &controls() const { return m_controls; }
    // Every row shows what the device holds now.
    void refresh();

private:
    struct Row
    {
        CameraControls::Control control;
        QSlider *slider = nullptr;
        QLabel *value = nullptr;
        QCheckBox *automatic = nullptr;
        QComboBox *menu = nullptr;
    };

    void addRow(const CameraControls::Control &control, int row);
    void refreshRow(const Row &row);
    void onButton(const QVariant &id);

    CameraControls m_controls;
    QGridLayout *m_grid = nullptr;
    QList<Row> m_rows;
};

#endif // ICAMERACONTROLSDIALOG_H

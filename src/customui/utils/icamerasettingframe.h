#ifndef ICAMERASETTINGFRAME_H
#define ICAMERASETTINGFRAME_H

#include <functional>

#include <QVariant>

#include "camera/icamerainfo.h"
#include "camera/icameraproperties.h"
#include "widgets/icustomwidget.h"

class IApplication;
class ICustomSlider;
class QButtonGroup;
class QComboBox;
class QLabel;

// The "Camera settings" dialog of a camera screen. The property sliders and
// "Auto" boxes act on the open camera at once; a camera or resolution choice
// is reported to the screen (cameraChosen, resolutionChosen); the rotate,
// flip and scale buttons only report their ids through sgButtonClick. Layout
// kind 3 is the reduced form (the five properties and "Restore default"), any
// other kind the full one.
class ICameraSettingFrame : public ICustomWidget
{
    Q_OBJECT
public:
    // Property indexes of the sliders and the conversions.
    enum Property { Focus = 0, Exposure, Brightness, Contrast, Saturation, PropertyCount };
    // Ids of the registered buttons.
    enum ButtonId {
        LeftRotation = 0,
        RightRotation,
        ResetRotation,
        YAxisMirror,
        XAxisMirror,
        ResetFlip,
        ZoomIn,
        ZoomOut,
        ResetZoom,
        ColorMode,
        BlackWhiteMode,
        GreyMode,
        RestoreDefault
    };

    ICameraSettingFrame(IApplication *app, int layoutKind, QWidget *parent);

    // false closes (accept); true refills the lists in the visualizer screen
    // and runs the dialog modally.
    virtual void showDialog(const bool &show);

    void refreshParameters();
    void refreshCameras();
    void refreshResolutions();
    void setFocusAuto(const bool &on);
    void restoreDefaults();
    // 0 colour, 2 black and white, 3 grey.
    int photoMode() const;

    // Slider percent 0..100 and device value, linear over the device's own
    // range. A device without a range (no camera: zeroed blocks) maps to its
    // minimum and 0 percent.
    QVariant percentToValue(int property, int percent) const;
    QVariant valueToPercent(int property, const QVariant &value) const;
    // The same mapping over a range of the device's.
    static int valueAt(const ICameraProperty &range, int percent);
    static int percentOf(const ICameraProperty &range, int value);

    int layoutKind() const { return m_layoutKind; }
    ICameraProperties properties() const { return m_properties; }
    ICustomSlider *slider(int property) const { return m_sliders[property]; }
    QComboBox *cameraCombo() const { return m_cameraCombo; }
    QComboBox *resolutionCombo() const { return m_resolutionCombo; }
    // The camera of the screen's secondary panel, which the camera list
    // leaves out; none when unset.
    void setSecondaryCamera(const std::function<ICameraInfo()> &camera) { m_secondaryCamera = camera; }

signals:
    // A camera or resolution picked in the lists, for the screen to apply.
    void cameraChosen(const ICameraInfo &info);
    void resolutionChosen(int index);

public slots:
    void slCamerasCombox(int index);
    void slResolutionCombox(int index);

private:
    void initUI();
    void initReducedLayout();
    void initFullLayout();
    // Focus and exposure (with their "Auto" labels), then brightness,
    // contrast and saturation, one row each from row first.
    void addPropertyRows(int first, QLabel *focus, QLabel *focusAuto, QLabel *exposure, QLabel *exposureAuto,
                         int span);
    ICustomSlider *createPropertySlider(bool hasAuto);
    void connectControls();
    ICameraProperty &block(int property);
    const ICameraProperty &block(int property) const;
    void sendValue(int property, const QVariant &value);
    void setRowsVisible(bool visible);

    IApplication *m_app = nullptr;
    std::function<ICameraInfo()> m_secondaryCamera;
    QButtonGroup *m_photoModeGroup = nullptr;
    QComboBox *m_cameraCombo = nullptr;
    QComboBox *m_resolutionCombo = nullptr;
    int m_layoutKind = 0;
    ICustomSlider *m_sliders[PropertyCount] = {};
    ICameraProperties m_properties;
    QLabel *m_focusLabel = nullptr;
    QLabel *m_focusAutoLabel = nullptr;
    QLabel *m_exposureLabel = nullptr;
    QLabel *m_exposureAutoLabel = nullptr;
    // Focus and exposure rows shown (a model of type 5 has neither).
    bool m_rowsVisible = true;
};

#endif // ICAMERASETTINGFRAME_H

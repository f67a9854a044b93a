/*
 * Shows the camera's properties as percent sliders and sends moved sliders back as device values.
 * The blocks in m_properties hold the ranges and current values for both directions:
 * refreshParameters goes from block to slider, the handlers set in connectControls from slider to
 * block and camera. Widgets are built first, then connected, and the first refresh comes last
 * because it needs the sliders. Camera and resolution picks leave as signals and are not applied
 * here. g_cameraInfo and g_currentResolution are read under g_currentResolutionLock, which is
 * released before any widget or the camera is touched.
 */
#include "customui/utils/icamerasettingframe.h"

#include <cmath>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMutexLocker>

#include "camera/icamera.h"
#include "iglobals.h"
#include "widgets/iedittitle.h"
#include "widgets/icustomslider.h"
#include "widgets/iitoolbutton.h"

namespace {

const QColor kTextColor(51, 51, 51);
const QColor kButtonColor(221, 221, 221);
const QColor kItemColor(100, 100, 100);
// A model of this type has no focus or exposure control worth offering.
const int kModelWithoutFocus = 5;
const int kReducedLayout = 3;

// Truncates: at a g_scale of 1.25 a length of 15 gives 18.75 and becomes 18.
int scaled(double value)
{
    return int(value * g_scale);
}

// Single precision and halves upwards, as the sliders always showed it.
int roundHalfUp(float value)
{
    // Adding a half and taking the floor sends 2.5 to 3 and -2.5 to -2, where std::round would
    // give -3; this matters for ranges with a negative minimum.
    return int(std::floor(value + 0.5f));
}

// The joined USB ids by which the lists tell one camera model from another.
QString productVendor(const ICameraInfo &info)
{
    return info.pid + info.vid;
}

} // namespace

ICameraSettingFrame::ICameraSettingFrame(IApplication *app, int layoutKind, QWidget *parent)
    : ICustomWidget(tr("Camera settings"), true, parent), m_app(app), m_layoutKind(layoutKind)
{
    // Qt needs this explicit call when a resource collection is linked in from a static library;
    // it comes before initUI creates the widgets.
    Q_INIT_RESOURCE(panels);
    m_properties = ICameraProperties();
    initUI();
    setMoveEnable(true);
    refreshParameters();
}

// Returns a reference into m_properties, so a handler can write current through it. An index
// outside the enum ends up at saturation.
ICameraProperty &ICameraSettingFrame::block(int property)
{
    switch (property) {
    case Focus:
        return m_properties.focus;
    case Exposure:
        return m_properties.exposure;
    case Brightness:
        return m_properties.brightness;
    case Contrast:
        return m_properties.contrast;
    default:
        return m_properties.saturation;
    }
}

const ICameraProperty &ICameraSettingFrame::block(int property) const
{
    // The cast only selects the other overload, so the switch exists once; nothing is written and
    // the result is const again.
    return const_cast<ICameraSettingFrame *>(this)->block(property);
}

ICustomSlider *ICameraSettingFrame::createPropertySlider(bool hasAuto)
{
    auto *slider = new ICustomSlider(hasAuto, 1, 1, this);
    // The range is percent, not device units, so it need not change with the camera;
    // percentToValue and valueToPercent convert.
    slider->setRange(0, 100);
    slider->setSliderStyle(2, 12, 5, QColor(102, 102, 102), kButtonColor, false);
    return slider;
}

// The labels and sliders come first because the layout builders place them. The handlers come
// last, when all sliders and the restore button exist.
void ICameraSettingFrame::initUI()
{
    // Constructing the grid with this installs it as the dialog's layout, from which the builders
    // fetch it again through layout().
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(scaled(50), int(20 * g_scale + 40 * g_scale), scaled(50), scaled(30));
    grid->setVerticalSpacing(scaled(15));

    m_focusLabel = createColorLabel(tr("Focus:"), kTextColor, this);
    m_focusAutoLabel = createColorLabel(tr("Auto"), kTextColor, this);
    m_exposureLabel = createColorLabel(tr("Exposure:"), kTextColor, this);
    m_exposureAutoLabel = createColorLabel(tr("Auto"), kTextColor, this);
    m_sliders[Focus] = createPropertySlider(true);
    m_sliders[Exposure] = createPropertySlider(true);
    m_sliders[Brightness] = createPropertySlider(false);
    m_sliders[Contrast] = createPropertySlider(false);
    m_sliders[Saturation] = createPropertySlider(false);

    const bool reduced = m_layoutKind == kReducedLayout;
    if (reduced)
        initReducedLayout();
    else
        initFullLayout();
    // The five property rows end at row 4 in the reduced form and at row 13 in the full one, so
    // the button takes row 5 or 14. It spans columns 0 to 13, the last being that of the Auto
    // labels.
    grid->addWidget(createColorTextButton(RestoreDefault, tr("Restore default"), QSize(100, 26), kTextColor,
                                          kButtonColor, Qt::transparent, Qt::transparent, 4, this),
                    reduced ? 5 : 14, 0, 1, 14, Qt::AlignCenter);
    adjustSize();
    connectControls();
}

// The four member labels do not enter this grid and are hidden, since unplaced children would
// still appear on the dialog. The rows get labels of their own, which setRowsVisible does not
// reach.
void ICameraSettingFrame::initReducedLayout()
{
    for (QLabel *label : {m_focusLabel, m_focusAutoLabel, m_exposureLabel, m_exposureAutoLabel})
        label->hide();
    for (ICustomSlider *slider : m_sliders)
        slider->setSliderLength(200);
    addPropertyRows(0, createColorLabel(tr("Focus:"), kTextColor, this),
                    createColorLabel(tr("Auto"), kTextColor, this),
                    createColorLabel(tr("Exposure:"), kTextColor, this),
                    createColorLabel(tr("Auto"), kTextColor, this), 11);
}

// Column 0 holds the names, 1 to 12 the focus and exposure sliders, 13 the Auto labels. The other
// three sliders start at column 1 and take span columns. The grid must already be installed, as
// the cast below is unchecked.
void ICameraSettingFrame::addPropertyRows(int first, QLabel *focus, QLabel *focusAuto, QLabel *exposure,
                                          QLabel *exposureAuto, int span)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    grid->addWidget(focus, first, 0);
    grid->addWidget(m_sliders[Focus], first, 1, 1, 12);
    grid->addWidget(focusAuto, first, 13);
    grid->addWidget(exposure, first + 1, 0);
    grid->addWidget(m_sliders[Exposure], first + 1, 1, 1, 12);
    grid->addWidget(exposureAuto, first + 1, 13);
    const QString labels[] = {tr("Brightness:"), tr("Contrast:"), tr("Saturation:")};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(createColorLabel(labels[i], kTextColor, this), first + 2 + i, 0);
        // Relies on the three properties being consecutive in the enum and in the order of labels:
        // i = 2 gives index 4, Saturation.
        grid->addWidget(m_sliders[Brightness + i], first + 2 + i, 1, 1, span);
    }
}

// Rows 0 and 1 take the lists, 2 to 4 the rotate, flip and scale buttons, 5 the photo modes and 9
// to 13 the properties. The lists and the mode group are created only here and stay null in the
// reduced form.
void ICameraSettingFrame::initFullLayout()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const auto combo = [this] {
        QComboBox *box = createComboBox(QStringList(), 25, getDefaultFont(), 25, getDefaultFont(), this);
        box->setFixedHeight(scaled(25));
        return box;
    };
    m_cameraCombo = combo();
    m_resolutionCombo = combo();
    grid->addWidget(createColorLabel(tr("Camera:"), kTextColor, this), 0, 0);
    grid->addWidget(m_cameraCombo, 0, 1, 1, 3);
    grid->addWidget(createColorLabel(tr("Resolution:"), kTextColor, this), 1, 0);
    grid->addWidget(m_resolutionCombo, 1, 1, 1, 3);

    struct IconButton
    {
        int id;
        QString text;
        const char *icon;
    };
    const QString labels[] = {tr("Rotate:"), tr("Flip:"), tr("Scale:")};
    // The icon paths are resource keys and must match the resource collection letter for letter.
    const IconButton rows[3][2] = {
        {{LeftRotation, tr("Left rotation"), ":/visualizer2/visaulizer2/leftrotating.svg"},
         {RightRotation, tr("Right rotation"), ":/visualizer2/visaulizer2/rightrotating.svg"}},
        {{YAxisMirror, tr("Y-axis mirror"), ":/visualizer2/visaulizer2/Fliphorizontal.svg"},
         {XAxisMirror, tr("X-axis mirror"), ":/visualizer2/visaulizer2/Flipvertical.svg"}},
        {{ZoomIn, tr("Zoom-in"), ":/visualizer2/visaulizer2/+.svg"},
         {ZoomOut, tr("Zoom-out"), ":/visualizer2/visaulizer2/-.svg"}},
    };
    // The loop uses one r for labels, rows and resets, so the three arrays must keep the same
    // order.
    const int resets[] = {ResetRotation, ResetFlip, ResetZoom};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(createColorLabel(labels[r], kTextColor, this), 2 + r, 0);
        for (int c = 0; c < 2; ++c) {
            const IconButton &b = rows[r][c];
            grid->addWidget(createTextButton(b.id, b.text, b.icon, QSize(26, 26),
                                             Qt::ToolButtonTextBesideIcon, kTextColor, this),
                            2 + r, 1 + c);
        }
        grid->addWidget(createColorTextButton(resets[r], tr("Reset"), QSize(100, 26), kTextColor,
                                              kButtonColor, Qt::transparent, Qt::transparent, 4, this),
                        2 + r, 3);
    }

    grid->addWidget(createColorLabel(tr("Photo Mode:"), kTextColor, this), 5, 0, 3, 1, Qt::AlignTop);
    m_photoModeGroup = new QButtonGroup(this);
    m_photoModeGroup->setExclusive(true);
    // Each button has two numbers: id registers it with the dialog, mode is its id in the group
    // and what photoMode returns.
    const auto modeButton = [this](int id, const QString &text, int mode) {
        IIToolButton *button = createColorTextButton(id, text, QSize(100, 26), kTextColor, kButtonColor,
                                                     Qt::white, QColor(44, 48, 61), 4, this);
        // "B&W" is a text, not a mnemonic.
        button->setText(QString(text).replace("&", "&&"));
        m_photoModeGroup->addButton(button, mode);
        return button;
    };
    grid->addWidget(modeButton(ColorMode, tr("Color"), 0), 5, 1, 1, 2);
    grid->addWidget(modeButton(BlackWhiteMode, tr("B&W"), 2), 5, 3);
    grid->addWidget(modeButton(GreyMode, tr("Grey"), 3), 5, 4);
    // Looks up by the group id given to addButton, not by position, so this is the colour mode.
    m_photoModeGroup->button(0)->setChecked(true);

    addPropertyRows(9, m_focusLabel, m_focusAutoLabel, m_exposureLabel, m_exposureAutoLabel, 9);
}

void ICameraSettingFrame::connectControls()
{
    // Member function pointers let one lambda serve focus and exposure. Checking the box calls the
    // automatic setter; unchecking it sends the block's current value, so the camera gets the last
    // value known here. A partly checked state does nothing.
    const auto autoHandler = [this](int property, bool (ICamera::*automatic)(),
                                    bool (ICamera::*manual)(const QVariant &)) {
        connect(m_sliders[property], &ICustomSlider::sgStateChanged, this,
                [this, property, automatic, manual](int state) {
                    if (state == Qt::Checked)
                        (ICamera::instance()->*automatic)();
                    else if (state == Qt::Unchecked)
                        (ICamera::instance()->*manual)(block(property).current);
                });
    };
    autoHandler(Focus, &ICamera::setFocusAuto, &ICamera::setFocus);
    autoHandler(Exposure, &ICamera::setExposureAuto, &ICamera::setExposure);
    for (int property = 0; property < PropertyCount; ++property) {
        // property is captured by copy, so each slider keeps its own index after the loop. The
        // value is stored as well as sent, because the Auto handler sends it again when its box is
        // unchecked.
        connect(m_sliders[property], &ICustomSlider::sgValueChanged, this, [this, property](int percent) {
            const QVariant value = percentToValue(property, percent);
            block(property).current = value;
            sendValue(property, value);
        });
    }
    connect(getButton(RestoreDefault), &QAbstractButton::clicked, this,
            &ICameraSettingFrame::restoreDefaults);
}

// An index outside the five properties is dropped, unlike in block, which maps it to saturation.
void ICameraSettingFrame::sendValue(int property, const QVariant &value)
{
    ICamera *camera = ICamera::instance();
    // Without an open camera the setters do nothing; their result is not news.
    switch (property) {
    case Focus:
        camera->setFocus(value);
        break;
    case Exposure:
        camera->setExposure(value);
        break;
    case Brightness:
        camera->setBrightness(value);
        break;
    case Contrast:
        camera->setContrast(value);
        break;
    case Saturation:
        camera->setSaturation(value);
        break;
    default:
        break;
    }
}

QVariant ICameraSettingFrame::percentToValue(int property, int percent) const
{
    return valueAt(block(property), percent);
}

QVariant ICameraSettingFrame::valueToPercent(int property, const QVariant &value) const
{
    return percentOf(block(property), value.toInt());
}

// With a range of -64 to 64, 75 percent gives 0.75 * 128 - 64 = 32. With 0 to 255, 50 percent
// gives 127.5 and so 128, which percentOf turns back into 50.
int ICameraSettingFrame::valueAt(const ICameraProperty &range, int percent)
{
    const int minimum = range.minimum.toInt();
    const int maximum = range.maximum.toInt();
    if (maximum <= minimum)
        return minimum;
    // Clamping the percent first keeps the result in the range: 120 gives the maximum, -5 the
    // minimum.
    const float share = float(qBound(0, percent, 100)) / 100;
    return roundHalfUp(share * float(maximum - minimum) + float(minimum));
}

int ICameraSettingFrame::percentOf(const ICameraProperty &range, int value)
{
    const int minimum = range.minimum.toInt();
    const int maximum = range.maximum.toInt();
    // Dividing by an empty range would be undefined.
    if (maximum <= minimum)
        return 0;
    // A value outside the range is clamped to 0 or 100. On a short range a percent need not come
    // back unchanged: with 0 to 10, 43 percent becomes 4, and 4 becomes 40.
    return qBound(0, roundHalfUp(float(value - minimum) / float(maximum - minimum) * 100), 100);
}

void ICameraSettingFrame::setRowsVisible(bool visible)
{
    // Remembered for restoreDefaults, which leaves focus and exposure alone while their rows are
    // hidden.
    m_rowsVisible = visible;
    // The casts give the list a single element type; labels and sliders together would not deduce
    // one.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_focusLabel), static_cast<QWidget *>(m_focusAutoLabel),
          static_cast<QWidget *>(m_sliders[Focus]), static_cast<QWidget *>(m_exposureLabel),
          static_cast<QWidget *>(m_exposureAutoLabel), static_cast<QWidget *>(m_sliders[Exposure])})
        widget->setVisible(visible);
    // Hidden widgets take no room in the grid, so the dialog is fitted to what is left.
    adjustSize();
}

void ICameraSettingFrame::refreshParameters()
{
    int modelType = 0;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        modelType = g_cameraInfo.model.type;
    }
    const bool showRows = modelType != kModelWithoutFocus;
    // Only the visualizer layout hides the rows. Elsewhere a model of type 5 just leaves the focus
    // and exposure sliders as they were.
    if (m_layoutKind == PageVisualizer)
        setRowsVisible(showRows);

    // Must precede the setValue calls, since valueToPercent reads the range from these blocks.
    m_properties = ICamera::instance()->cameraProperties();
    if (showRows) {
        // Quietly: the boxes come up checked, and a box that changes switches
        // the camera back to automatic through its own handler.
        for (int property : {Focus, Exposure})
            m_sliders[property]->setValue(valueToPercent(property, block(property).current).toInt(), true,
                                          false);
    }
    for (int property : {Brightness, Contrast, Saturation})
        m_sliders[property]->setValue(valueToPercent(property, block(property).current).toInt(), false, true);
}

void ICameraSettingFrame::restoreDefaults()
{
    if (m_rowsVisible) {
        for (int property : {Focus, Exposure}) {
            // A property on Auto is left there, because a manual default would compete with the
            // camera's own control.
            if (!m_sliders[property]->isAuto())
                m_sliders[property]->setValue(valueToPercent(property, block(property).defaultValue).toInt(),
                                              false, true);
        }
    }
    // No camera setter is called directly; the sliders' sgValueChanged handlers do the sending.
    // The default is rounded to a whole percent first: with 0 to 255, a default of 100 becomes 39.
    for (int property : {Brightness, Contrast, Saturation})
        m_sliders[property]->setValue(valueToPercent(property, block(property).defaultValue).toInt(), false,
                                      true);
}

// Passes the last known focus along with the new Auto state, so the slider keeps its place.
// Switching the camera is left to the sgStateChanged handler.
void ICameraSettingFrame::setFocusAuto(const bool &on)
{
    m_sliders[Focus]->setValue(valueToPercent(Focus, block(Focus).current).toInt(), on, true);
}

int ICameraSettingFrame::photoMode() const
{
    // Without a group, in the reduced layout, the answer is 0, the colour mode.
    return m_photoModeGroup ? m_photoModeGroup->checkedId() : 0;
}

void ICameraSettingFrame::showDialog(const bool &show)
{
    if (!show) {
        accept();
        return;
    }
    // The lists are filled before exec, which returns only when the dialog has closed.
    if (g_currentMode == PageVisualizer) {
        refreshCameras();
        refreshResolutions();
    }
    exec();
}

void ICameraSettingFrame::refreshCameras()
{
    if (!m_cameraCombo)
        return;
    m_cameraCombo->clear();
    // Calling an empty std::function throws, hence the test; a blank info then stands for no
    // secondary camera.
    const ICameraInfo secondary = m_secondaryCamera ? m_secondaryCamera() : ICameraInfo();
    ICameraInfo main;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        main = g_cameraInfo;
    }
    // The first item added to an empty combo box becomes current and emits currentIndexChanged,
    // which would report a camera nobody picked. Disconnecting before each refill also keeps a
    // single connection, so one pick is reported once.
    disconnect(m_cameraCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &ICameraSettingFrame::slCamerasCombox);
    bool found = false;
    for (const ICameraInfo &info : ICamera::instance()->cameras()) {
        // The secondary panel's camera is not offered for the main view.
        if (productVendor(info) == productVendor(secondary))
            continue;
        m_cameraCombo->addItem(QIcon(), info.name, QVariant::fromValue(info));
        m_cameraCombo->setItemData(m_cameraCombo->count() - 1, kItemColor, Qt::ForegroundRole);
        if (productVendor(info) == productVendor(main)) {
            m_cameraCombo->setCurrentText(info.name);
            found = true;
        }
    }
    // Without a match the first entry would stay selected, as if it were the running camera.
    if (!found)
        m_cameraCombo->setCurrentIndex(-1);
    connect(m_cameraCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ICameraSettingFrame::slCamerasCombox);
}

void ICameraSettingFrame::refreshResolutions()
{
    if (!m_resolutionCombo)
        return;
    // Signals stay blocked from before clear until the handler is connected again, so no step of
    // the refill counts as a choice.
    m_resolutionCombo->blockSignals(true);
    m_resolutionCombo->clear();
    disconnect(m_resolutionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &ICameraSettingFrame::slResolutionCombox);
    QList<CameraResolution> list;
    CameraResolution running;
    {
        // One lock covers both copies, so the list and the running resolution belong together.
        QMutexLocker lock(&g_currentResolutionLock);
        list = g_cameraInfo.resolutions;
        running = g_currentResolution;
    }
    const QSize current = running.size;
    const int mode = g_currentMode;
    // The same sizes, in the same order, as the title bar lists.
    const ResolutionShape shape = mode == PageDoccamera    ? ResolutionShape::Standard
                                  : mode == PageVisualizer ? ResolutionShape::Wide
                                                           : ResolutionShape::Any;
    bool found = false;
    for (const CameraResolution &resolution : resolutionsOfShape(list, shape, running)) {
        m_resolutionCombo->addItem(QIcon(), getResolutionText(resolution.size), resolution.size);
        m_resolutionCombo->setItemData(m_resolutionCombo->count() - 1, kItemColor, Qt::ForegroundRole);
        if (resolution.size == current) {
            m_resolutionCombo->setCurrentText(getResolutionText(resolution.size));
            found = true;
        }
    }
    if (!found)
        m_resolutionCombo->setCurrentIndex(-1);
    connect(m_resolutionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ICameraSettingFrame::slResolutionCombox);
    m_resolutionCombo->blockSignals(false);
}

void ICameraSettingFrame::slCamerasCombox(int)
{
    const ICameraInfo info = m_cameraCombo->currentData(Qt::UserRole).value<ICameraInfo>();
    // Clearing the list leaves no current item; its data then converts to a blank info, which is
    // no choice.
    if (info.devicePath.isEmpty())
        return;
    emit cameraChosen(info);
}

void ICameraSettingFrame::slResolutionCombox(int index)
{
    if (index < 0)
        return;
    // The index counts in the filtered list built by refreshResolutions, not in
    // g_cameraInfo.resolutions, so the receiver must count in the same filtered list.
    emit resolutionChosen(index);
}

/*
 * Builds the vertical tool bar of the visualizer from one table that holds id, text, icon and kind
 * for each tool. The constructor walks the table to create the buttons, then places them by id,
 * with Annotations on top and the rest below a separator. It just creates and arranges: what a
 * click does is decided in IVisualizer, which reaches the buttons through the same ids.
 */
#include "customui/visualizer/ivisualizerleftbar.h"

#include <QLabel>
#include <QVBoxLayout>

#include "customui/visualizer/visualizerresources.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"

namespace {

struct Tool
{
    int id;
    // The untranslated source text. It is marked for translation in the table and looked up with
    // tr() in the constructor, so the context given there has to stay the class name.
    const char *text;
    const char *icon;
    // Chooses the kind of button: a tab button that keeps its checked state, or a plain image
    // button.
    bool checkable;
};

// In id order; the icon name gets "1" (normal) and "2" (hovered, checked).
const Tool kTools[] = {
    {IVisualizerLeftbar::Annotations, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Annotations"), "annotation",
     false},
    {IVisualizerLeftbar::AutoFocus, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Auto focus"), "focusing", false},
    {IVisualizerLeftbar::ImageCalibration, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Image calibration"),
     "focusing", false},
    {IVisualizerLeftbar::SecondaryCamera, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Secondary camera"), "pip",
     false},
    {IVisualizerLeftbar::Comparison, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Comparison"), "splitscreen",
     true},
    {IVisualizerLeftbar::Freeze, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Freeze"), "freeze", true},
    {IVisualizerLeftbar::AutoEdging, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Auto edging"), "autoselect",
     true},
    {IVisualizerLeftbar::SelectPreview, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Select preview"),
     "selectview", true},
    {IVisualizerLeftbar::ReadingAid, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Reading Aid"), "readhelp",
     true},
    {IVisualizerLeftbar::Spotlight, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Spotlight"), "flashlight",
     false},
    {IVisualizerLeftbar::Magnifier, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Magnifier"), "magnify", false},
    {IVisualizerLeftbar::Rotate, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Rotate"), "rotate", false},
    {IVisualizerLeftbar::Flip, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Flip"), "flip-h", false},
    {IVisualizerLeftbar::PhotoTranslation, QT_TRANSLATE_NOOP("IVisualizerLeftbar", "Photo translation"),
     "translate", true},
};

// Example: Freeze in state 1 gives ":/visualizer2/visaulizer2/freeze1.svg", auto edging in state 2
// gives ":/doccamera/doccamera/autoselect2.svg".
QString iconPath(const Tool &tool, int state)
{
    // Auto edging shares the document camera's icons.
    const QString folder = tool.id == IVisualizerLeftbar::AutoEdging
                               ? QStringLiteral(":/doccamera/doccamera/")
                               : QStringLiteral(":/visualizer2/visaulizer2/");
    return folder + QString::fromLatin1(tool.icon) + QString::number(state) + ".svg";
}

} // namespace

IVisualizerLeftbar::IVisualizerLeftbar(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    initVisualizerResources();
    setFixedWidth(int(50 * g_scale));

    for (const Tool &tool : kTools) {
        const QString text = tr(tool.text);
        IIToolButton *button = tool.checkable
                                   ? createTabButton(tool.id, text, iconPath(tool, 1), iconPath(tool, 2),
                                                     QSize(50, 30), true, 1, this)
                                   : createImageButton(tool.id, text, iconPath(tool, 1), iconPath(tool, 2),
                                                       iconPath(tool, 2), QSize(24, 24), false, true, this);
        // Hidden, not left out: the layout loop below and IVisualizer's calls for PhotoTranslation
        // still need the buttons to exist. A hidden button takes up no room in the layout.
        if (tool.id == ImageCalibration || tool.id == PhotoTranslation)
            button->hide();
        if (tool.id == SelectPreview)
            button->setObjectName("SelectPreview");
    }

    QLabel *separator = createRoundLabel(1, QColor(204, 204, 204, 77), this);
    separator->setFixedWidth(int(20 * g_scale));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(30 * g_scale), 0, int(30 * g_scale));
    layout->setSpacing(int(20 * g_scale));
    layout->addWidget(getButton(Annotations), 0, Qt::AlignCenter);
    layout->addWidget(separator, 0, Qt::AlignCenter);
    // Relies on the ids from AutoFocus to PhotoTranslation being consecutive and each having a row
    // in kTools; a new tool needs both.
    for (int id = AutoFocus; id <= PhotoTranslation; ++id)
        layout->addWidget(getButton(id), 0, Qt::AlignCenter);
    adjustSize();

    // Half the fixed width, which rounds the ends into semicircles: at a scale of 2 the bar is 100
    // wide with a radius of 50.
    setRadius(25 * g_scale);
    setRoundColor(QColor(44, 48, 61, 204));
}

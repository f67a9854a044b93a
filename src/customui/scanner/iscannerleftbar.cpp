/*
 * Builds the scanner screen's vertical bar from one fixed table: each row becomes a checkable
 * button, placed in the colour group or the crop group by its id. The two exclusive groups keep
 * one colour and one crop mode checked side by side. The starting choice is read from
 * g_scannerColorMode and g_scannerMode; the code here does not write a click back to them.
 */
#include "customui/scanner/iscannerleftbar.h"

#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

#include "iglobals.h"
#include "widgets/iitoolbutton.h"

namespace {

struct BarButton
{
    int id;
    const char *text;
    const char *icon;
    bool visible;
};

// The order of the rows is the order on the bar. QT_TRANSLATE_NOOP only marks a label for
// translation; tr() looks it up when the button is made, so the context has to stay the class
// name.
const BarButton kButtons[] = {
    {0, QT_TRANSLATE_NOOP("IScannerLeftBar", "Color Mode"), "colorful", true},
    {1, QT_TRANSLATE_NOOP("IScannerLeftBar", "Stamp Mode"), "stamp", true},
    {2, QT_TRANSLATE_NOOP("IScannerLeftBar", "B&W Mode"), "BW", true},
    {3, QT_TRANSLATE_NOOP("IScannerLeftBar", "Gray Mode"), "gray", true},
    {4, QT_TRANSLATE_NOOP("IScannerLeftBar", "Document Mode"), "document", false},
    {5, QT_TRANSLATE_NOOP("IScannerLeftBar", "Book Mode"), "book", true},
    {6, QT_TRANSLATE_NOOP("IScannerLeftBar", "Manual Mode"), "selected", true},
    {7, QT_TRANSLATE_NOOP("IScannerLeftBar", "Certificate Mode"), "identification", false},
    {8, QT_TRANSLATE_NOOP("IScannerLeftBar", "Original Mode"), "original", false},
};

// Ids below this one are colour modes; the separator goes in just before the row that carries it.
const int kFirstCropId = 4;

} // namespace

IScannerLeftBar::IScannerLeftBar(IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_app(app), m_colorGroup(new QButtonGroup(this)),
      m_modeGroup(new QButtonGroup(this))
{
    Q_INIT_RESOURCE(screens);
    const int width = int(50 * g_scale);
    setFixedWidth(width);
    setRadius(width / 2.0);
    setRoundColor(QColor(44, 48, 61, 204));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(30 * g_scale), 0, int(30 * g_scale));
    layout->setSpacing(int(16 * g_scale));
    for (const BarButton &b : kButtons) {
        if (b.id == kFirstCropId) {
            QLabel *separator = createRoundLabel(2, QColor(204, 204, 204, 77), this);
            separator->setFixedWidth(int(20 * g_scale));
            layout->addWidget(separator, 0, Qt::AlignHCenter);
        }
        // Each icon name stands for two pictures: "stamp" gives ":/scanner2/scanner2/stamp1.svg"
        // and "stamp2.svg".
        const QString icon = QString(":/scanner2/scanner2/%1").arg(b.icon);
        IIToolButton *button =
            createTabButton(b.id, tr(b.text), icon + "1.svg", icon + "2.svg", QSize(50, 30), true, 1, this);
        (b.id < kFirstCropId ? m_colorGroup : m_modeGroup)->addButton(button, b.id);
        // A hidden row still has its button and its place in the group, but the layout gives it no
        // room.
        button->setVisible(b.visible);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    setButtonChecked(g_scannerColorMode, true);
    setButtonChecked(g_scannerMode, true);
}

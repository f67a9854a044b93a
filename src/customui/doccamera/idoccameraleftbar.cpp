/*
 * Builds a vertical bar of crop choices and tool buttons and tells which crop choice is checked.
 * Buttons have their own ids, which sgButtonClick carries, while the four crop choices also sit in
 * an exclusive group under a second set of numbers, read back as the crop mode. Two choices share
 * one group number, so a reader needs both cropMode() and isMultiTarget() to know exactly what is
 * chosen. The constructor builds the buttons and the group, and the other methods rely on them.
 */
#include "customui/doccamera/idoccameraleftbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "iglobals.h"
#include "widgets/iitoolbutton.h"

namespace {

const QString kIconFolder = QStringLiteral(":/doccamera/doccamera/");
const QSize kButtonSize(50, 30);
const int kIconSide = 24;

} // namespace

IDoccameraLeftbar::IDoccameraLeftbar(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    CreateUI();
    setRoundColor(QColor(44, 48, 61, 204));
}

void IDoccameraLeftbar::CreateUI()
{
    setFixedWidth(int(50 * g_scale));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(30 * g_scale), 0, int(30 * g_scale));
    layout->setSpacing(int(20 * g_scale));

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    const QSize iconSize(int(kIconSide * g_scale), int(kIconSide * g_scale));

    struct Choice
    {
        int id;
        const char *text;
        const char *icon;
        int group;
    };
    // "Multi‑target edging" carries a non-breaking hyphen (U+2011).
    const Choice choices[] = {
        {OriginalImage, QT_TR_NOOP("Original image"), "fullselect", 0},
        {AutoEdging, QT_TR_NOOP("Auto edging"), "autoselect", 1},
        {MultiTargetEdging, QT_TR_NOOP("Multi\u2011target edging"), "autoselectmult", 1},
        {ManualMode, QT_TR_NOOP("Manual mode"), "select", 2}};
    // Array order is the order on the bar and need not follow the ids: MultiTargetEdging has id 12
    // yet stands third. An icon name such as "select" gives select1.svg and select2.svg.
    for (const Choice &c : choices) {
        const QString base = kIconFolder + c.icon;
        IIToolButton *button =
            createTabButton(c.id, tr(c.text), base + "1.svg", base + "2.svg", kButtonSize, true, 1, this);
        button->setIconSize(iconSize);
        // The group id is the crop mode, not the button id: AutoEdging (2) and MultiTargetEdging
        // (12) both go in as 1, so checkedId() gives 1 for either, while only one of them can be
        // checked at a time.
        m_group->addButton(button, c.group);
        layout->addWidget(button, 0, Qt::AlignCenter);
    }
    getButton(OriginalImage)->setChecked(true);

    auto *line = new QLabel(this);
    line->setFixedSize(int(20 * g_scale), 1);
    line->setStyleSheet(QStringLiteral("background-color:rgba(204,204,204,77);"));
    layout->addWidget(line, 0, Qt::AlignCenter);

    struct Tool
    {
        int id;
        const char *text;
        const char *icon;
        bool shown;
    };
    const Tool tools[] = {{AutoFocus, QT_TR_NOOP("Auto focus"), "focus", true},
                          {ImageCalibration, QT_TR_NOOP("Image calibration"), "focus", false},
                          {Rotate, QT_TR_NOOP("Rotate"), "rotate", true},
                          {ZoomIn, QT_TR_NOOP("Zoom in"), "+", false},
                          {ZoomOut, QT_TR_NOOP("Zoom out"), "-", false},
                          {Reset, QT_TR_NOOP("Reset"), "fullscreen", true},
                          {Ocr, QT_TR_NOOP("OCR"), "ocr", false},
                          {SecondaryCamera, QT_TR_NOOP("Secondary camera"), "smallcamera", false}};
    for (const Tool &t : tools) {
        const QString base = kIconFolder + t.icon;
        IIToolButton *button = createImageButton(t.id, tr(t.text), base + "1.svg", base + "2.svg",
                                                 base + "2.svg", kButtonSize, false, true, this);
        button->setIconSize(iconSize);
        // A tool hidden here stays hidden when the bar is shown, and the layout gives it no room.
        button->setVisible(t.shown);
        layout->addWidget(button, 0, Qt::AlignCenter);
    }
    adjustSize();
}

void IDoccameraLeftbar::setTab(int tab)
{
    if (tab != 1 && tab != 2)
        return;
    for (int id : {OriginalImage, AutoEdging, MultiTargetEdging, ManualMode})
        setButtonEnabled(id, tab == 1);
    choose(tab == 1 ? OriginalImage : AutoEdging);
}

// setChecked() does not count as a click, so the signal is sent by hand. Checking by code also
// works on the disabled buttons of tab 2.
void IDoccameraLeftbar::choose(int id)
{
    getButton(id)->setChecked(true);
    emit sgButtonClick(true, id);
}

int IDoccameraLeftbar::cropMode() const
{
    return m_group->checkedId();
}

bool IDoccameraLeftbar::isMultiTarget() const
{
    // A missing button counts as not checked.
    const QAbstractButton *multi = m_buttons.value(MultiTargetEdging);
    return multi && multi->isChecked();
}

void IDoccameraLeftbar::resizeEvent(QResizeEvent *event)
{
    IBaseFrame::resizeEvent(event);
    // Half the shorter side rounds the ends fully: 50 by 400 gives 25.0.
    setRadius(qMin(width(), height()) / 2.0);
}

/*
 * Builds the document-scan screen's settings panel and turns its clicks into changed globals or a
 * scan-mode signal. The constructor takes the first checked states from the docscan globals and
 * connects the handlers last. Clicks on the panel's buttons go to onButtonClick, which finds a
 * checkbox's global through optionFlag, the same lookup that gave its first state. A change in the
 * tool box passes through modeOfIndex to sgScannerMode, while setScannerMode goes the other way
 * through indexOfMode. Both directions rely on kModes having the same order as the items added in
 * the constructor.
 */
#include "customui/docscan/idocscanleftbar.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "customui/docscan/idocscan.h"
#include "customui/docscan/itoolbox.h"
#include "iapplication.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

namespace {

// These ids share one click handler with the colour radios, whose ids are ColorMode values, so
// none of them may fall between ColorModeColor and ColorModeGrey.
enum ButtonId {
    AutoHoleFilling = 4,
    RemoveBlackBorder = 5,
    PreviewAfterScanning = 6,
    BookTrim = 7,
    FingerCots = 8,
    AncientBook = 9,
    RemoveBlankPage = 10,
    MergeUpDown = 11,
    MergeLeftRight = 12,
    CameraSettings = 13
};

// Scan mode of each tool-box index, in item order.
const int kModes[] = {ScannerModeDocument, ScannerModeBook,          ScannerModeCertificate,
                      ScannerModeManual,   ScannerModeMultiAutoEdge, ScannerModeCodeScan,
                      ScannerModeOriginal};
const int kModeCount = int(sizeof kModes / sizeof kModes[0]);

const QColor kTextColor(176, 176, 176);
const QSize kChoiceIcon(18, 18);
const int kChoiceSpacing = 4;

// A choice in the bar's small font, only as wide as its icon and text.
void styleChoice(ITextIconButton *button, const QString &text)
{
    // The width is fixed, so the font measured below must be the one set on the button. At g_scale
    // 1 a text 40 pixels wide gives (18 + 4) + 40 + 2 = 64.
    const QFont font = getFont(10, 50);
    button->setTextFont(font);
    button->setTextColor(kTextColor);
    button->setHoverTextColor(Qt::white);
    button->setCheckedTextColor(Qt::white);
    button->setFixedWidth(int((kChoiceIcon.width() + kChoiceSpacing) * g_scale) +
                          QFontMetrics(font).horizontalAdvance(text) + 2);
}

// Gives the global behind a checkbox id, both to read its first state and to store clicks, and
// null for other ids. createOptionPage dereferences the result unchecked, so a new checkbox id
// needs a case here.
bool *optionFlag(int id)
{
    switch (id) {
    case AutoHoleFilling:
        return &g_docscanSinglepageAutoHoleFilling;
    case RemoveBlackBorder:
        return &g_docscanSinglepageRemoveBlackBorder;
    case PreviewAfterScanning:
        return &g_docscanSinglepagePreviewAfterScanning;
    case BookTrim:
        return &g_docscanBookTrim;
    case FingerCots:
        return &g_docscanBookFingerCots;
    case AncientBook:
        return &g_docscanBookAncientBook;
    case RemoveBlankPage:
        return &g_docscanBookRemoveWhitePage;
    default:
        return nullptr;
    }
}

} // namespace

int IDocScanLeftBar::indexOfMode(int mode)
{
    for (int i = 0; i < kModeCount; ++i) {
        if (kModes[i] == mode)
            return i;
    }
    return 0;
}

// The fallback is not the one of indexOfMode: an index outside 0 to 6, such as the tool box's -1
// for no selection, gives ScannerModeOriginal, while an unknown mode gives index 0,
// ScannerModeDocument.
int IDocScanLeftBar::modeOfIndex(int index)
{
    return index >= 0 && index < kModeCount ? kModes[index] : int(ScannerModeOriginal);
}

IDocScanLeftBar::IDocScanLeftBar(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    // Qt needs this explicit call when a resource set is linked in from a static library.
    Q_INIT_RESOURCE(screens);
    // Scales a design size and drops the fraction: at a g_scale of 1.25, s(30) is 37.
    const auto s = [](int v) { return int(v * g_scale); };
    setFixedWidth(s(300));
    setBackgroundColor(QColor("#1C1A1C"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, s(30), 0, s(30));
    layout->setSpacing(s(16));
    const auto heading = [&](const QString &text) {
        auto *row = new QHBoxLayout;
        row->addSpacing(s(20));
        row->addWidget(createFontLabel(text, Qt::white, getFont(14, 75), this));
        row->addStretch();
        layout->addLayout(row);
    };

    heading(tr("Color Mode"));
    auto *colorRow = new QHBoxLayout;
    colorRow->setSpacing(s(6));
    colorRow->addSpacing(s(40));
    // A QButtonGroup is exclusive by default, so checking one colour unchecks the others.
    auto *colorGroup = new QButtonGroup(this);
    const QList<QPair<int, QString>> colors = {{ColorModeColor, tr("Color")},
                                               {ColorModeBlackWhite, tr("B/W")},
                                               {ColorModeGrey, tr("Grey")},
                                               {ColorModeStamp, tr("Stamp")}};
    for (const auto &color : colors) {
        ITextIconButton *radio = createTextIconButton(
            color.first, color.second, ":/doccamera/doccamera/radio1.svg", ":/doccamera/doccamera/radio2.svg",
            ":/doccamera/doccamera/radio4.svg", kChoiceIcon, true, 2, kChoiceSpacing, 0, this);
        styleChoice(radio, color.second);
        colorGroup->addButton(radio, color.first);
        colorRow->addWidget(radio);
    }
    colorRow->addStretch();
    layout->addLayout(colorRow);
    setButtonChecked(g_docscanType, true);
    layout->addSpacing(s(15));

    heading(tr("Scan Mode"));
    layout->addSpacing(s(-5));
    m_toolBox = new IToolBox(this);
    const auto icon = [](const char *name, int state) {
        return QIcon(QString(":/docscan/docscan/%1%2.svg").arg(name).arg(state));
    };
    const auto item = [&](const char *name, const QString &text, QWidget *page) {
        m_toolBox->addItem(icon(name, 1), icon(name, 2), text, page);
    };
    // Only the index ties an item to its mode, so the items must be added in the order of kModes:
    // "Book mode" is item 1 and kModes[1] is ScannerModeBook. Modes without options pass a null
    // page. No item is selected here; that waits for setScannerMode or a click.
    item("singlepage", tr("Single page mode"),
         createOptionPage({{AutoHoleFilling, tr("Auto hole filling")},
                           {RemoveBlackBorder, tr("Remove black border")},
                           {PreviewAfterScanning, tr("Preview after scanning")}}));
    item("bookmode", tr("Book mode"),
         createOptionPage({{BookTrim, tr("Trim")},
                           {FingerCots, tr("Finger cots")},
                           {AncientBook, tr("Ancient book")},
                           {RemoveBlankPage, tr("Remove blank page")}}));
    item("cardmode", tr("Card mode"),
         createOptionPage({{MergeUpDown, tr("Up and down")}, {MergeLeftRight, tr("Left and right")}}));
    item("manualmode", tr("Manual select mode"), nullptr);
    item("multiedging", tr("Multi-target auto edging"), nullptr);
    item("codemode", tr("Code scan mode"), nullptr);
    item("originalmode", tr("Original mode"), nullptr);
    layout->addWidget(m_toolBox);
    layout->addStretch();

    auto *settingsRow = new QHBoxLayout;
    settingsRow->addSpacing(s(20));
    settingsRow->addWidget(createTextButton(CameraSettings, tr("Camera Settings"),
                                            ":/docscan/docscan/parameter2.svg", QSize(30, 30),
                                            Qt::ToolButtonTextBesideIcon, kTextColor, this));
    settingsRow->addStretch();
    layout->addLayout(settingsRow);

    // Connected after all the first states are set, so nothing emitted while the panel is being
    // built can reach onButtonClick and write to the globals.
    connect(this, &IBaseFrame::sgButtonClick, this,
            [this](bool checked, const QVariant &id) { onButtonClick(checked, id.toInt()); });
    // Runs for a header click and for setScannerMode alike, so a mode set by code is announced
    // too.
    connect(m_toolBox, &IToolBox::currentChanged, this, [this](int index) {
        qDebug() << "toolbox index: " << index;
        emit sgScannerMode(IScannerMode(modeOfIndex(index)));
    });
}

QWidget *IDocScanLeftBar::createOptionPage(const QList<QPair<int, QString>> &options)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    const int inset = int(40 * g_scale);
    layout->setContentsMargins(inset, int(8 * g_scale), inset, int(8 * g_scale));
    layout->setSpacing(int(6 * g_scale));
    QButtonGroup *mergeGroup = nullptr;
    for (const auto &option : options) {
        // The two merge directions exclude each other, so they look like radio buttons and share a
        // group that is made when the first one turns up. Other options are independent
        // checkboxes.
        const bool merge = option.first == MergeUpDown || option.first == MergeLeftRight;
        const QString folder = merge ? ":/doccamera/doccamera/radio" : ":/docscan/docscan/checkbox";
        ITextIconButton *button =
            createTextIconButton(option.first, option.second, folder + "1.svg", folder + "2.svg",
                                 folder + "4.svg", kChoiceIcon, true, 2, kChoiceSpacing, 0, page);
        styleChoice(button, option.second);
        if (merge) {
            if (!mergeGroup)
                mergeGroup = new QButtonGroup(page);
            mergeGroup->addButton(button, option.first);
            // Any stored direction but 1 is taken as left and right.
            button->setChecked((g_docscanCardMergeDirection == 1) == (option.first == MergeUpDown));
        } else {
            button->setChecked(*optionFlag(option.first));
        }
        layout->addWidget(button);
    }
    return page;
}

void IDocScanLeftBar::onButtonClick(bool checked, int id)
{
    if (id >= ColorModeColor && id <= ColorModeGrey) {
        g_docscanType = id;
    } else if (bool *flag = optionFlag(id)) {
        *flag = checked;
    } else if (id == MergeUpDown || id == MergeLeftRight) {
        // Stores the 1 or 2 that createOptionPage compares with 1 when it checks the stored
        // direction.
        g_docscanCardMergeDirection = id == MergeUpDown ? 1 : 2;
    } else if (id == CameraSettings) {
        // Without an application object, or when it has no such screen, the panel's parent is
        // tried. If that is not an IDocScan either, the cast gives null and the click does
        // nothing.
        IDocScan *screen = m_app ? m_app->getDocScan() : nullptr;
        if (!screen)
            screen = qobject_cast<IDocScan *>(parentWidget());
        if (screen)
            screen->openCameraSettings();
    }
}

void IDocScanLeftBar::setScannerMode(int mode)
{
    if (m_toolBox)
        m_toolBox->setCurrentIndex(indexOfMode(mode));
}

/*
 * Builds the scan settings dialog and carries its choices to the configuration. Option buttons are
 * identified by the Option values: optionState reads the state a button starts with, and
 * onOptionClicked passes a click on to the matching setter. The resolution takes another path:
 * refreshResolutions fills the list from g_cameraInfo, a selection changes only
 * g_scannerCaptureSize, and closing the dialog hands that size to the configuration service.
 * m_resolutionReady keeps the filling of the list from being taken for a user's choice.
 */
#include "customui/scanner/iscannersettingframe.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QVBoxLayout>

#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/iedittitle.h"
#include "widgets/itexticonbutton.h"

namespace {

// These values are the button ids given out in the constructor and received back in
// onOptionClicked. A new option needs its case in both optionState and onOptionClicked, or it
// falls through to their defaults.
enum Option {
    RemoveBlankPages = 0,
    Trim = 1,
    LeftRightPages = 2,
    Split = 3,
    MergeUpDown = 4,
    AutoPreview = 5,
    MergeLeftRight = 6,
    AncientBooks = 7,
    HoleFilling = 8,
    TextDirection = 9,
    RemoveBlackBorders = 10,
    FingerCots = 11,
};

// The merge options write their own value, 0 split, 1 up and down, 2 left
// and right; the other options their check state.
int mergeValue(int id)
{
    switch (id) {
    case Split:
        return 0;
    case MergeUpDown:
        return 1;
    case MergeLeftRight:
        return 2;
    default:
        return -1;
    }
}

bool optionState(int id)
{
    switch (id) {
    case RemoveBlankPages:
        return g_scannerRemoveWhitePage;
    case Trim:
        return g_scannerTrim;
    case LeftRightPages:
        return g_scannerLeftRightPage;
    case AutoPreview:
        return g_scannerAutoPreview;
    case AncientBooks:
        return g_scannerOldBook;
    case HoleFilling:
        return g_scannerFillHoles;
    case TextDirection:
        return g_scannerTextOrientationCorrection;
    case RemoveBlackBorders:
        return g_scannerRemoveBlackBorder;
    case FingerCots:
        return g_scannerIscot;
    default:
        // Just one merge button matches: with g_scannerCertificatesMerge at 1, "Merge up and down"
        // compares 1 == 1 and is checked, while the other two compare 0 and 2. An id without a
        // case gives -1.
        return mergeValue(id) == g_scannerCertificatesMerge;
    }
}

// A capture size worth offering: 4:3 exactly and at least 1600 x 1200.
bool offered(const QSize &size)
{
    // Cross-multiplying tests the ratio without rounding. 1600 x 1200 passes with 4800 == 4800 and
    // exactly 1920000 pixels; 1920 x 1080 fails on 5760 against 4320; 1280 x 960 has the ratio but
    // only 1228800 pixels. The cast keeps the product from overflowing an int.
    return 3 * size.width() == 4 * size.height() && qint64(size.width()) * size.height() >= 1920000;
}

const QColor kTextColor(100, 100, 100);

} // namespace

IScannerSettingFrame::IScannerSettingFrame(IApplication *app, const QString &title, QWidget *parent)
    : ICustomWidget(title, true, parent), m_app(app)
{
    setMoveEnable(true);
    const auto s = [](int v) { return int(v * g_scale); };

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(s(20));
    layout->setContentsMargins(s(100), s(70), s(100), s(50));
    const auto section = [&](const QString &text) {
        layout->addWidget(createFontLabel(text, kTextColor, getFont(12, 75), this));
    };
    // Adds one row of options. With a group the buttons exclude one another, as the merge choices
    // must; with nullptr each one is switched by itself.
    const auto optionRow = [&](const QList<QPair<int, QString>> &options, QButtonGroup *group) {
        auto *row = new QHBoxLayout;
        row->setSpacing(s(50));
        row->addSpacing(s(10));
        for (const auto &option : options) {
            ITextIconButton *button = createTextIconButton(
                option.first, option.second, ":/utils/utils/radio1.svg", ":/utils/utils/radio1.svg",
                ":/utils/utils/radio2.svg", QSize(26, 26), true, 2, 4, 0, this);
            button->setTextColor(kTextColor);
            button->setHoverTextColor(kTextColor);
            button->setCheckedTextColor(kTextColor);
            if (group)
                group->addButton(button, option.first);
            // The stored state is set while the click handler below is still unconnected, so
            // building the dialog writes nothing back to the configuration.
            button->setChecked(optionState(option.first));
            row->addWidget(button);
        }
        row->addStretch();
        layout->addLayout(row);
        layout->addSpacing(s(10));
    };

    section(tr("Resolution Setting"));
    m_resolutionBox = createComboBox({}, 26, getDefaultFont(), 26, getDefaultFont(), this);
    m_resolutionBox->setFixedWidth(s(250));
    layout->addWidget(m_resolutionBox);
    layout->addSpacing(s(10));

    section(tr("Book Mode"));
    optionRow({{RemoveBlankPages, tr("Delete blank pages")},
               {Trim, tr("Trim")},
               {LeftRightPages, tr("Auto paging left and right")},
               {AncientBooks, tr("Ancient books")},
               {FingerCots, tr("Finger-cots")}},
              nullptr);
    section(tr("Identification Mode"));
    m_mergeGroup = new QButtonGroup(this);
    optionRow({{Split, tr("Split")},
               {MergeUpDown, tr("Merge up and down")},
               {MergeLeftRight, tr("Merge left and right")}},
              m_mergeGroup);
    section(tr("Document Mode"));
    optionRow({{AutoPreview, tr("Auto preview")},
               {HoleFilling, tr("Hole filling")},
               {TextDirection, tr("Correct text direction")},
               {RemoveBlackBorders, tr("Remove black borders")}},
              nullptr);

    connect(m_resolutionBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IScannerSettingFrame::slCurrentIndexChanged);
    connect(this, &ICustomWidget::sgButtonClick, this,
            [this](bool checked, const QVariant &id) { onOptionClicked(checked, id.toInt()); });
    // The size is read from the global at the moment of closing, so it is the last one chosen, or
    // the one refreshResolutions fell back to.
    connect(this, &ICustomWidget::sgClose, this,
            [] { IConfigureService::instance()->setScannerCaptureSize(g_scannerCaptureSize); });
    refreshResolutions();
}

// Turns a button id into its configuration setter. The check state is the value for the
// independent options; for the merge options the id alone decides.
void IScannerSettingFrame::onOptionClicked(bool checked, int id)
{
    IConfigureService *config = IConfigureService::instance();
    switch (id) {
    case RemoveBlankPages:
        config->setScannerRemoveWhitePage(checked);
        break;
    case Trim:
        config->setScannerTrim(checked);
        break;
    case LeftRightPages:
        config->setScannerLeftRightPage(checked);
        break;
    case AutoPreview:
        config->setScannerAutoPreview(checked);
        break;
    case AncientBooks:
        config->setScannerOldBook(checked);
        break;
    case HoleFilling:
        config->setScannerFillHoles(checked);
        break;
    case TextDirection:
        config->setScannerTextOrientationCorrection(checked);
        break;
    case RemoveBlackBorders:
        config->setScannerRemoveBlackBorder(checked);
        break;
    case FingerCots:
        config->setScannerIscot(checked);
        break;
    case Split:
    case MergeUpDown:
    case MergeLeftRight:
        config->setScannerCertificatesMerge(mergeValue(id));
        // Listeners learn only whether the sides are merged, not how: "Merge left and right"
        // stores 2 and emits true, "Split" stores 0 and emits false.
        emit sgScannerCertificatesMerge(id != Split);
        break;
    default:
        break;
    }
}

void IScannerSettingFrame::refreshResolutions()
{
    // Filling the box emits currentIndexChanged: the first item added to an empty box becomes
    // current. Unless the slot is held off, it would overwrite g_scannerCaptureSize with that
    // first size before the loop has compared the rest.
    m_resolutionReady = false;
    m_resolutionBox->clear();
    QList<CameraResolution> resolutions;
    {
        // The lock covers just the copy of the list, so it is not held while the widgets are
        // updated.
        QMutexLocker lock(&g_currentResolutionLock);
        resolutions = g_cameraInfo.resolutions;
    }
    int current = -1;
    for (const CameraResolution &r : resolutions) {
        if (!offered(r.size))
            continue;
        // The size travels as the item's data, and the slot reads it back from there; the text is
        // for display only.
        m_resolutionBox->addItem(getResolutionText(r.size), r.size);
        m_resolutionBox->setItemData(m_resolutionBox->count() - 1, kTextColor, Qt::ForegroundRole);
        // The row is counted in the box, not in the camera's list, since sizes that are not
        // offered were skipped. If a size is listed twice, the later row is selected.
        if (r.size == g_scannerCaptureSize)
            current = m_resolutionBox->count() - 1;
    }
    // Nothing offered: the list stays empty and the capture size as it was.
    if (current < 0 && m_resolutionBox->count() > 0) {
        current = m_resolutionBox->count() - 1;
        // Written here directly, because the slot ignores the setCurrentIndex below while the list
        // is not ready.
        g_scannerCaptureSize = m_resolutionBox->itemData(current).toSize();
    }
    if (current >= 0)
        m_resolutionBox->setCurrentIndex(current);
    // From here on a change of the index counts as a choice, so this has to stay behind the last
    // change made to the box.
    m_resolutionReady = true;
}

void IScannerSettingFrame::slCurrentIndexChanged(int index)
{
    // A box that is cleared or empty reports index -1, which has no size to read.
    if (!m_resolutionReady || index < 0 || index >= m_resolutionBox->count())
        return;
    g_scannerCaptureSize = m_resolutionBox->itemData(index).toSize();
}

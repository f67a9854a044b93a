/*
 * Builds the main window's title row and turns clicks, list choices and drags on it into window
 * changes, camera commands and signals. InitUI makes the controls once, and the setters afterwards
 * show, check or refill them. Page types 0 to 4 are the common key: they index m_tabs, pick the
 * controls to show and go out with sgModeTab. The two lists carry their CameraResolution and
 * ICameraInfo values as item data, which the slots read back when the choice changes. Window
 * actions go through mainWindow(), so a row made without an application leaves windows alone.
 */
#include "widgets/iedittitle.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QUrl>

#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/framelesswidget.h"
#include "widgets/icameracommands.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"
#include "widgets/toolkitwindow.h"
#include "picturescale.h"

namespace {

// Tab id of each page type, in page-type order.
const int kTabOfPage[] = {IEditTitle::TabFileProcessing, IEditTitle::TabBookScanner,
                          IEditTitle::TabDocumentCamera, IEditTitle::TabCameraScanner,
                          IEditTitle::TabScanner};

// The screens that choose a resolution: visualizer, document camera, document scan.
bool showsResolution(int pageType)
{
    // Used both by a click on a tab and by setCurrentTab, so the two ways of changing mode agree
    // on when the list is shown.
    return pageType == 2 || pageType == 3 || pageType == 4;
}

} // namespace

// Outside any namespace: Q_INIT_RESOURCE declares the resource's function.
static void initTitleResources()
{
    Q_INIT_RESOURCE(document2); // the sub-mode bars' folder icon
}

QString getResolutionText(const QSize &size)
{
    // Widened before multiplying, because the product of two ints could overflow: 50000 by 50000
    // is 2500000000, more than a 32-bit int holds.
    const qint64 pixels = qint64(size.width()) * size.height();
    const double mega = pixels / 1000000.0;
    // From one million pixels up the amount is rounded to a whole number, below that it keeps one
    // decimal. 2592x1944 has 5038848 pixels and gives "5MP(2592*1944)"; 1280x720 has 921600 and
    // gives "0.9MP(1280*720)".
    const QString amount =
        pixels >= 1000000 ? QString::number(qint64(mega + 0.5)) : QString::number(mega, 'f', 1);
    return QStringLiteral("%1MP(%2*%3)").arg(amount).arg(size.width()).arg(size.height());
}

IEditTitle::IEditTitle(IApplication *app, QWidget *parent) : QWidget(parent), m_app(app)
{
    // Registering the names lets both types travel as arguments of queued signal connections.
    qRegisterMetaType<CameraResolution>("CameraResolution");
    qRegisterMetaType<ICameraInfo>("ICameraInfo");
    InitUI();
}

IEditTitle::~IEditTitle() = default;

// Makes a combo in the row's style, with sizes multiplied by g_scale. The parent given here is
// temporary: InitUI's row layout later moves the combo into the row widget.
QComboBox *IEditTitle::createTitleComboBox(const QStringList &items)
{
    initWidgetResources();
    auto *combo = new QComboBox(this);
    combo->addItems(items);
    combo->setMaxVisibleItems(20);
    // The popup gets a view of its own so that its font and scroll bar can be set apart from the
    // closed combo; up to 20 entries show at once, and further ones are reached without a visible
    // bar.
    auto *view = new QListView(combo);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFont(getNormalFont(10));
    combo->setView(view);
    combo->setFont(getDefaultFont());
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Scales a length and writes it as style sheet text; fractions are kept, so 25 at a scale of
    // 1.5 becomes "37.5".
    const auto px = [](double v) { return QString::number(v * g_scale, 'g', 6); };
    combo->setStyleSheet(
        QStringLiteral(
            "QComboBox{border:none;padding:%1px %2px %1px %2px;height:%5px;color:white;"
            "background-color:transparent;}"
            "QComboBox QAbstractItemView{outline:0px;}"
            "QComboBox QAbstractItemView::item{border:none;height:%6px;}"
            "QComboBox QAbstractItemView::item:hover{background:red;color:white;}"
            "QComboBox QAbstractItemView::item:selected{background:rgb(44,48,61);}"
            "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:%4px;"
            "color:white;border-left-width:0px;border-left-color:darkgray;border-left-style:solid;"
            "border-top-right-radius:%3px;border-bottom-right-radius:%3px;}"
            "QComboBox::down-arrow{width:%7px;height:%7px;image:url(:/ui/ui/downArrowWhite.svg);}")
            .arg(px(1), px(2), px(3), px(20), px(25), px(25), px(14)));
    return combo;
}

// The id is captured by value and handed to onWindowButton, so the arguments of the button's own
// signal are not needed. The id must be a WindowButtonId, as other values match no case there.
IIToolButton *IEditTitle::createWindowButton(int id, const QString &name, const QString &icon)
{
    auto *button = new IIToolButton(QVariant(id), name, icon, QSize(20, 20), Qt::ToolButtonIconOnly,
                                    QColor(51, 51, 51), this);
    connect(button, &IIToolButton::sgButtonClick, this, [this, id](bool, QVariant) { onWindowButton(id); });
    return button;
}

void IEditTitle::InitUI()
{
    // Has to come before the sub-mode bars below are built, since their icon path lies in this
    // resource.
    initTitleResources();
    // Set before the logo label is made, because the label takes its height from height(). At a
    // scale of 1.5 the row is 60 pixels high and the label 300 wide.
    setFixedHeight(int(40 * g_scale));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(19, 23, 32));
    setPalette(pal);
    setAutoFillBackground(true);

    // Logo.
    m_logo = new QLabel(this);
    m_logo->setFixedSize(int(200 * g_scale), height());
    m_logo->setAlignment(Qt::AlignCenter);
    // Read from a logo folder beside the program, not from the resources. If the file is missing
    // or unreadable the label stays empty but keeps its fixed width, so the row's layout does not
    // change.
    const QPixmap logo(QCoreApplication::applicationDirPath() + QStringLiteral("/logo/") + g_logoFile);
    if (!logo.isNull())
        m_logo->setPixmap(QPixmap::fromImage(
            smoothScaled(logo.toImage(), int(200 * g_scale), int(40 * g_scale), Qt::KeepAspectRatio)));

    // Camera and resolution choice; both lists are replaced before use.
    m_resolutionCombo =
        createTitleComboBox({QStringLiteral("2PM(1920x1080)"), QStringLiteral("2PM(1600x1200)")});
    m_cameraCombo = createTitleComboBox({QStringLiteral("Camera1"), QStringLiteral("Camera2")});

    // Window buttons.
    m_websiteButton =
        createWindowButton(ButtonWebsite, tr("Website"), QStringLiteral(":/title/title/twebsitenormal.svg"));
    m_settingButton = createWindowButton(ButtonSettings, tr("Settings"),
                                         QStringLiteral(":/title/title/tsettingnormal.svg"));
    m_minimizeButton =
        createWindowButton(ButtonMinimize, tr("Minimize"), QStringLiteral(":/title/title/tminnormal.svg"));
    m_maximizeButton =
        createWindowButton(ButtonMaximize, tr("Maximize"), QStringLiteral(":/title/title/tfullnormal.svg"));
    m_restoreButton =
        createWindowButton(ButtonRestore, tr("Restore"), QStringLiteral(":/title/title/tmaxnormal.svg"));
    m_closeButton =
        createWindowButton(ButtonClose, tr("Close"), QStringLiteral(":/title/title/tclosenormal.svg"));

    // The window starts maximised.
    m_maximizeButton->hide();
    // Both lists stay hidden until there is something to choose: setCameraList or setCameraVisible
    // shows the cameras, a tab or setCurrentTab the resolutions.
    m_resolutionCombo->hide();
    m_cameraCombo->hide();

    // Mode tabs.
    const char *const texts[] = {QT_TR_NOOP("File Processing"), QT_TR_NOOP("Book Scanner"),
                                 QT_TR_NOOP("Document Camera"), QT_TR_NOOP("Camera Scanner"),
                                 QT_TR_NOOP("Scanner")};
    // Exclusive, so checking one tab unchecks the previous one; setCurrentTab relies on this and
    // never unchecks a tab itself.
    m_tabGroup = new QButtonGroup(this);
    m_tabGroup->setExclusive(true);
    // The loop index is the page type. It selects the id, the text and the position in m_tabs
    // alike, so kTabOfPage and texts must keep the same order.
    for (int page = 0; page < 5; ++page) {
        auto *tab = new IIToolButton(QVariant(kTabOfPage[page]), tr(texts[page]), QSize(150, 32),
                                     QColor(221, 221, 221), QColor(44, 48, 61), QColor(Qt::white),
                                     QColor(255, 52, 56), 0, this);
        m_tabGroup->addButton(tab);
        m_tabs << tab;
        connect(tab, &IIToolButton::sgButtonClick, this, [this, page](bool, QVariant) {
            // Without a main window a click changes neither list and sends no signal.
            if (!mainWindow())
                return;
            m_resolutionCombo->setVisible(showsResolution(page));
            // The camera list is hidden on every mode change; it comes back through setCameraList
            // or setCameraVisible.
            m_cameraCombo->setVisible(false);
            emit sgModeTab(page);
        });
    }
    m_tabs[0]->setChecked(true);

    // Sub-mode bars: a button that opens the folder the mode writes to.
    struct Bar
    {
        const char *text;
        bool videos;
    };
    // The order here fixes the indexes for setCurrentBar: the tabs are page 0 of the stack, so
    // screen recording is 1, continuous shooting 2, timelapse 3 and automatic scanning 4.
    const Bar bars[] = {{QT_TR_NOOP("Screen recording mode"), true},
                        {QT_TR_NOOP("Continuous shooting mode"), false},
                        {QT_TR_NOOP("Timelapse mode"), true},
                        {QT_TR_NOOP("Automatic scanning mode"), false}};
    const QString store = QStringLiteral(":/document2/document2/Store2.svg");

    // The row.
    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(int(20 * g_scale));
    rowLayout->addWidget(m_logo);
    rowLayout->addStretch();
    // Adding the controls to this layout makes them children of the row widget, no longer of the
    // title itself. The list order is their order on screen, which keepTabsOffControls depends on.
    for (QWidget *w : {static_cast<QWidget *>(m_cameraCombo), static_cast<QWidget *>(m_resolutionCombo),
                       static_cast<QWidget *>(m_websiteButton), static_cast<QWidget *>(m_settingButton),
                       static_cast<QWidget *>(m_minimizeButton), static_cast<QWidget *>(m_maximizeButton),
                       static_cast<QWidget *>(m_restoreButton), static_cast<QWidget *>(m_closeButton)})
        rowLayout->addWidget(w);
    rowLayout->addSpacing(int(20 * g_scale));

    // Tabs of each build variant, left to right; the bracketed ones of the
    // layout are added hidden.
    struct Slot
    {
        int page;
        bool visible;
    };
    QList<Slot> order;
    // The numbers are page types, not TabId values. Variant 1, for example, shows Document Camera
    // and then File Processing, while its entries 4, 1 and 3 are placed but hidden and take up no
    // room.
    switch (g_buildVariant) {
    case 0:
        order = {{4, true}, {3, true}, {1, true}, {2, true}, {0, true}};
        break;
    case 1:
        order = {{4, false}, {2, true}, {0, true}, {1, false}, {3, false}};
        break;
    case 2:
        order = {{4, false}, {1, false}, {0, false}, {2, false}, {3, false}};
        break;
    case 3:
        order = {{4, false}, {1, true}, {0, true}, {2, false}, {3, false}};
        break;
    case 4:
        order = {{4, false}, {3, true}, {0, true}, {1, false}, {2, false}};
        break;
    case 5:
        order = {{4, false}, {1, true}, {0, true}, {2, true}, {3, false}};
        break;
    case 6:
        order = {{4, false}, {2, true}, {1, false}, {0, true}, {3, true}};
        break;
    case 7:
        order = {{4, false}, {1, true}, {0, true}, {2, false}, {3, true}};
        break;
    case 8:
        order = {{4, true}, {3, false}, {1, false}, {0, true}, {2, true}};
        break;
    default:
        // An unknown variant leaves the list empty, so the loop after the layout is filled hides
        // all the tabs.
        break;
    }
    auto *tabsPage = new QWidget;
    m_tabsLayout = new QHBoxLayout(tabsPage);
    m_tabsLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch and the one after the tabs share the free room equally, which centres the tabs;
    // keepTabsOffControls shifts them by changing the layout's margin.
    m_tabsLayout->addStretch();
    for (const Slot &slot : qAsConst(order)) {
        // Adding a tab to the layout also moves it from the title to tabsPage, so it disappears
        // with that page when a sub-mode bar is current.
        m_tabsLayout->addWidget(m_tabs[slot.page], 0, Qt::AlignCenter);
        m_tabs[slot.page]->setVisible(slot.visible);
    }
    m_tabsLayout->addStretch();
    // Tabs not placed by the variant stay out of sight.
    for (IIToolButton *tab : qAsConst(m_tabs)) {
        if (m_tabsLayout->indexOf(tab) < 0) {
            // Without the new parent the tab would remain a direct child of the title, outside the
            // stack and its page changes.
            tab->setParent(tabsPage);
            tab->hide();
        }
    }

    m_barStack = new QStackedWidget(this);
    // The fixed width gives the tabs a known space to be centred in and limits how far they can
    // shift.
    m_barStack->setFixedWidth(int(800 * g_scale));
    m_barStack->setContentsMargins(0, 0, 0, 0);
    m_barStack->addWidget(tabsPage);
    for (const Bar &bar : bars) {
        auto *page = new QWidget;
        auto *layout = new QHBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *button = new ITextIconButton(QVariant(0), tr(bar.text), store, store, store, QSize(1, 24),
                                           false, Qt::ToolButtonTextBesideIcon, 8, 0, page);
        button->setTextColor(QColor(176, 176, 176));
        button->setHoverTextColor(Qt::white);
        button->setCheckedTextColor(Qt::white);
        // A copy for the lambda, since the bars array is gone by the time a button is clicked. The
        // folder paths themselves are read at the click, so a folder changed in between is the one
        // opened.
        const bool videos = bar.videos;
        connect(button, &IIToolButton::sgButtonClick, this,
                [videos](bool, QVariant) { openUrl(videos ? g_videoPath : g_photoPath); });
        layout->addStretch();
        layout->addWidget(button, 0, Qt::AlignCenter);
        layout->addStretch();
        m_barStack->addWidget(page);
    }

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(row, 0, 0);
    // The stack shares cell 0,0 with the row, so it is centred on the whole title and not on the
    // space left between logo and buttons. It was created after the row and therefore lies above
    // it.
    grid->addWidget(m_barStack, 0, 0, Qt::AlignCenter);
    adjustSize();
    // Where the row's controls or the bar move, the tabs keep off them.
    for (QWidget *w : {static_cast<QWidget *>(m_barStack), static_cast<QWidget *>(m_cameraCombo),
                       static_cast<QWidget *>(m_resolutionCombo), static_cast<QWidget *>(m_websiteButton)})
        w->installEventFilter(this);

    // Connected last, so the placeholder entries added above reach neither the camera nor the
    // configuration service.
    connect(m_resolutionCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IEditTitle::slCurrentIndexChanged);
}

// Watches the bar stack, both lists and the website button, the widgets whose place or visibility
// decides the room for the tabs. Events are only observed: the base class's result is returned, so
// the widgets still handle them.
bool IEditTitle::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        keepTabsOffControls();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The tabs are centred over the whole row. In a narrow window, with long
// names, centred tabs would lie over the lists and buttons at its right
// (they covered the resolution's first digit): they move left just as far
// as that takes, never past the bar's left end.
void IEditTitle::keepTabsOffControls()
{
    // With none of the three controls visible the whole width counts as free.
    int controls = width();
    for (QWidget *w : {static_cast<QWidget *>(m_cameraCombo), static_cast<QWidget *>(m_resolutionCombo),
                       static_cast<QWidget *>(m_websiteButton)}) {
        // The controls are tried from left to right, so the first visible one is the leftmost and
        // sets the limit.
        if (w->isVisible()) {
            // Mapped to the title's coordinates, because the controls are children of the row
            // widget.
            controls = w->mapTo(this, QPoint(0, 0)).x();
            break;
        }
    }
    // The layout's minimum width includes its margins. Taking them off gives the width of the tabs
    // alone; otherwise an earlier shift would be counted as part of the tabs in the next
    // calculation.
    const QMargins margins = m_tabsLayout->contentsMargins();
    const int tabs = m_tabsLayout->minimumSize().width() - margins.left() - margins.right();
    const int bar = m_barStack->width();
    // One past the centred tabs' last column (an odd pixel of room goes left of them).
    const int end = m_barStack->x() + (bar - tabs + 1) / 2 + tabs;
    // With the bar at x 100 and 800 wide, and tabs of 620, the centred tabs end at 100 + 90 + 620
    // = 810. If the first control starts at 790, the shift is 20. The upper bound, here 90, is the
    // room left of the tabs, so they stop at the bar's left end even if they still overlap a
    // control.
    const int shift = qBound(0, end - controls, qMax(0, (bar - tabs) / 2));
    // The margin is twice the shift because centring halves it: a right margin of 40 leaves 140 of
    // free room, 70 on each side, and the tabs end at 790. An unchanged margin is not set again,
    // which spares a new layout pass on every move or resize.
    if (margins.right() != 2 * shift)
        m_tabsLayout->setContentsMargins(0, 0, 2 * shift, 0);
}

IIToolButton *IEditTitle::windowButton(WindowButtonId id) const
{
    switch (id) {
    case ButtonWebsite:
        return m_websiteButton;
    case ButtonSettings:
        return m_settingButton;
    case ButtonMinimize:
        return m_minimizeButton;
    case ButtonMaximize:
        return m_maximizeButton;
    case ButtonRestore:
        return m_restoreButton;
    case ButtonClose:
        return m_closeButton;
    }
    // Reached only by a value outside the enum, so callers that convert a number must expect null.
    return nullptr;
}

IIToolButton *IEditTitle::tabButton(int pageType) const
{
    return pageType >= 0 && pageType < m_tabs.size() ? m_tabs[pageType] : nullptr;
}

QWidget *IEditTitle::mainWindow() const
{
    // A title bar made without the application (on its own) drives no window.
    return m_app ? toolkitMainWindow() : nullptr;
}

// Called at the end of both list slots, so that keys pressed after a choice go to the window and
// not to the list.
void IEditTitle::focusMainWindow()
{
    if (QWidget *window = mainWindow())
        window->setFocus();
}

void IEditTitle::onWindowButton(int id)
{
    QWidget *frame = mainWindow();
    if (!frame)
        return;
    switch (id) {
    case ButtonWebsite:
        QDesktopServices::openUrl(QUrl(g_websiteUrl, QUrl::TolerantMode));
        break;
    case ButtonSettings:
        emit sgSettings();
        break;
    case ButtonMinimize:
        frame->showMinimized();
        break;
    // Maximize and Restore share one place in the row, with one of them shown at a time. Code here
    // that changes the window's state must swap them too, as dragging and double-clicking do.
    case ButtonMaximize:
        frame->showMaximized();
        m_restoreButton->show();
        m_maximizeButton->hide();
        break;
    case ButtonRestore:
        frame->showNormal();
        m_restoreButton->hide();
        m_maximizeButton->show();
        break;
    case ButtonClose:
        frame->close();
        break;
    default:
        break;
    }
}

// Index 0 is the mode tabs, 1 to 4 are the sub-mode bars in the order InitUI adds them.
void IEditTitle::setCurrentBar(int index)
{
    m_barStack->setCurrentIndex(index);
}

// Selects the tab from code. The resolution list follows the page type as it does on a click, but
// the camera list keeps its present visibility.
void IEditTitle::setCurrentTab(int pageType)
{
    IIToolButton *tab = tabButton(pageType);
    if (!tab)
        return;
    tab->setChecked(true);
    m_resolutionCombo->setVisible(showsResolution(pageType));
}

void IEditTitle::setTabsEnabled(const bool &enabled)
{
    for (IIToolButton *tab : qAsConst(m_tabs))
        tab->setEnabled(enabled);
}

void IEditTitle::setResolutionEnabled(const bool &enabled)
{
    m_resolutionCombo->setEnabled(enabled);
}

void IEditTitle::setCameraVisible(const bool &visible)
{
    m_cameraCombo->setVisible(visible);
}

// Compares only size, not captureSize, and takes the first match. If that changes the index,
// slCurrentIndexChanged runs and passes the choice on; if the item was already current, nothing is
// sent but the result is still true. False means no entry has that size and the choice stays as it
// was.
bool IEditTitle::setCurrentResolution(const CameraResolution &resolution)
{
    for (int i = 0; i < m_resolutionCombo->count(); ++i) {
        if (m_resolutionCombo->itemData(i).value<CameraResolution>().size == resolution.size) {
            m_resolutionCombo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void IEditTitle::setResolutionIndex(int index)
{
    // An index past the last item would leave the combo without a choice.
    if (index >= 0 && index < m_resolutionCombo->count())
        m_resolutionCombo->setCurrentIndex(index);
}

void IEditTitle::setCameraList(const QList<ICameraInfo> &cameras)
{
    m_cameraCombo->show();
    m_cameraCombo->clear();
    // A combo makes its first added item current and signals it. With the slot disconnected,
    // filling the list does not open a camera; doing so is left to the caller or to the user's
    // next choice. The disconnect also keeps repeated calls from stacking up connections, which
    // would open the camera several times for one choice.
    disconnect(m_cameraCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &IEditTitle::slCurrentCameraResourcesCombox);
    for (const ICameraInfo &info : cameras) {
        m_cameraCombo->addItem(info.name, QVariant::fromValue(info));
        // The item just added is the last one, hence count() - 1.
        m_cameraCombo->setItemData(m_cameraCombo->count() - 1, QColor(100, 100, 100), Qt::ForegroundRole);
    }
    connect(m_cameraCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IEditTitle::slCurrentCameraResourcesCombox);
}

// Refills the list from the current camera's resolutions, limited to the shape the mode allows,
// and stores the resulting choice in g_currentResolution.
void IEditTitle::updateResolutionList()
{
    // Holds until the method returns, so neither clearing nor filling runs slCurrentIndexChanged.
    // The new choice therefore reaches g_currentResolution, but no command goes to the camera from
    // here.
    const QSignalBlocker blocker(m_resolutionCombo);
    m_resolutionCombo->clear();

    QList<CameraResolution> list;
    CameraResolution current;
    {
        // The shared values are copied in a short scope, so the lock is not held while the combo
        // is being filled.
        QMutexLocker locker(&g_currentResolutionLock);
        list = g_cameraInfo.resolutions;
        current = g_currentResolution;
    }
    const int mode = g_currentMode;
    const ResolutionShape shape = mode == 2                  ? ResolutionShape::Wide
                                  : (mode == 3 || mode == 4) ? ResolutionShape::Standard
                                                             : ResolutionShape::Any;
    bool matched = false;
    CameraResolution chosen(0, 0);
    for (const CameraResolution &r : resolutionsOfShape(list, shape, current)) {
        m_resolutionCombo->addItem(getResolutionText(r.size), QVariant::fromValue(r));
        const int item = m_resolutionCombo->count() - 1;
        m_resolutionCombo->setItemData(item, QColor(100, 100, 100), Qt::ForegroundRole);
        // The current resolution stays selected if it is still offered; of several entries with
        // the same size the first one counts.
        if (!matched && r.size == current.size) {
            matched = true;
            chosen = r;
            m_resolutionCombo->setCurrentIndex(item);
        }
    }
    // Otherwise the first entry is taken: with 1920x1080 and 1280x720 on offer and 1600x1200
    // current, the choice becomes 1920x1080. An empty list leaves chosen at 0 by 0, and that is
    // what gets stored.
    if (!matched) {
        if (m_resolutionCombo->count() > 0) {
            m_resolutionCombo->setCurrentIndex(0);
            chosen = m_resolutionCombo->itemData(0).value<CameraResolution>();
        }
    }
    QMutexLocker locker(&g_currentResolutionLock);
    g_currentResolution = chosen;
}

void IEditTitle::slCurrentIndexChanged(int index)
{
    // Clearing a combo signals index -1, which stops here and only returns the focus to the
    // window.
    if (index >= 0 && index < m_resolutionCombo->count()) {
        const CameraResolution r = m_resolutionCombo->itemData(index).value<CameraResolution>();
        // The document scan's still pin captures at its own fixed size.
        if (!(g_currentMode == 4 && g_stillCaptureMode)) {
            // The camera is sent the capture size for both pairs of numbers. An entry shown as
            // 1600x1200 whose captureSize is 3264x2448 sends 3264, 2448, 3264, 2448, 0.
            const QSize capture = r.captureSize;
            if (ICameraCommands *camera = ICameraCommands::current())
                camera->setResolution(CameraResolution(capture.width(), capture.height(), capture.width(),
                                                       capture.height(), 0));
        }
        // Outside the still-pin check, so the choice is recorded even when the camera is not
        // switched. The service gets the entry as it is, with its own size and captureSize.
        IConfigureService::instance()->setCurrentResolution(r);
    }
    focusMainWindow();
}

void IEditTitle::slCurrentCameraResourcesCombox(int index)
{
    if (index >= 0 && index < m_cameraCombo->count()) {
        ICameraInfo info = m_cameraCombo->itemData(index).value<ICameraInfo>();
        // Changes only the local copy: a camera chosen here is opened at 1600x1200, while the list
        // entry keeps the resolution it came with.
        info.resolution = CameraResolution(1600, 1200, 1600, 1200, 0);
        if (ICameraCommands *camera = ICameraCommands::current())
            camera->openCamera(info, false);
    }
    focusMainWindow();
}

void IEditTitle::mousePressEvent(QMouseEvent *event)
{
    const int margin = int(8 * g_scale);
    // A press within 8 scaled pixels of the left, top or right edge starts no drag; the bottom has
    // no such strip. At a scale of 1 and a width of 1000, drags start from x 8 to 991.
    const QRect inner = rect().adjusted(margin, margin, -margin, 0);
    QWidget *window = mainWindow();
    if (event->button() == Qt::LeftButton && inner.contains(event->pos()) && window) {
        m_bFirstMove = true;
        m_bDragging = true;
        // The distance from the window's corner to the cursor. Subtracting it from later cursor
        // positions keeps the grabbed point under the cursor.
        const QPoint offset = event->globalPos() - window->pos();
        m_dragX = offset.x();
        m_dragY = offset.y();
    }
    QWidget::mousePressEvent(event);
}

void IEditTitle::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *window = mainWindow();
    if (m_bDragging && window) {
        // Dragging a maximised window first restores it, if resizing is enabled. Later moves of
        // the same drag find it no longer maximised and skip this.
        if (window->isMaximized() && FramelessWidget::instance()->hasResizeEnable()) {
            m_restoreButton->hide();
            m_maximizeButton->show();
            window->showNormal();
            // Lets the restored size reach the layout, for at most 100 ms, before the website
            // button's new position is read.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            // Keep the narrower window under the cursor.
            const int websiteX = m_websiteButton->mapTo(this, QPoint(0, 0)).x();
            // Applies when the cursor would lie over or right of the window buttons. Grabbed at
            // 1700, with the button now at 800 and a scale of 1, m_dragX drops by 10 + 900 to 790,
            // so the cursor ends up 10 pixels left of the button.
            if (event->pos().x() >= websiteX)
                m_dragX -= int(10 * g_scale + (event->pos().x() - websiteX));
        }
        window->move(event->globalPos() - QPoint(m_dragX, m_dragY));
        // Set by the press, so sgMove goes out once per drag, at the first actual move.
        if (m_bFirstMove) {
            m_bFirstMove = false;
            emit sgMove();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void IEditTitle::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of any button ends the drag, not just that of the left one.
    m_bDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void IEditTitle::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (QWidget *window = mainWindow()) {
        // The state is read before it is changed, and the button pair is swapped to match, as in
        // onWindowButton.
        if (window->isMaximized()) {
            window->showNormal();
            m_restoreButton->hide();
            m_maximizeButton->show();
        } else {
            window->showMaximized();
            m_maximizeButton->hide();
            m_restoreButton->show();
        }
    }
    QWidget::mouseDoubleClickEvent(event);
}

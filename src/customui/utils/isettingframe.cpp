// The dialog frame, its navigation, the General and Format pages, the shared
// option handler and the language restart.
#include "customui/utils/isettingframe.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QToolButton>

#include "iapplication.h"
#include "iglobals.h"
#include "isettingslock.h"
#include "customui/utils/imainwindow.h"
#include "ota/iota.h"
#include "service/iconfigureservice.h"
#include "widgets/icustomslider.h"
#include "widgets/imsgbox.h"
#include "widgets/itexticonbutton.h"

namespace {

const QColor kTextColor(51, 51, 51);
const QColor kHeaderColor(153, 153, 153);
const char *const kRadioIcon = ":/utils/utils/radio2.svg";
const char *const kRadioCheckedIcon = ":/utils/utils/radio1.svg";
const char *const kRestartFlag = "--restart_for_language";

// The position in each list is the offset of its option id from PhotoFormatFirst or
// VideoFormatFirst, and the text itself is what the setting stores. Reordering a list moves the
// buttons with it; adding an entry also needs a new case in slButtonClicked() and a longer loop in
// createFormatPage().
const char *const kPhotoFormats[] = {"png", "jpg", "tiff", "bmp"};
const char *const kVideoFormats[] = {"mp4", "flv", "avi", "mov"};
// The slider positions of the Low, Medium and Best presets; the slider keeps
// 1 to 100, so Low ends at 1.
const int kMjpgPresets[] = {0, 50, 100};

int scaled(int value)
{
    return int(value * g_scale);
}

} // namespace

// Takes the address of the settings global itself, not of a copy, so callers assign the global
// first and then pass it here.
void ISettingFrame::store(const void *global)
{
    IConfigureService::instance()->writeKeys({global});
}

QVBoxLayout *ISettingFrame::pageLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(scaled(20), scaled(20), scaled(20), scaled(20));
    layout->setSpacing(scaled(10));
    return layout;
}

// The row joins the page's layout before it gets its widgets, so its parentWidget() is already the
// page. addOptionRow() needs that to give its button group an owner.
QHBoxLayout *ISettingFrame::addRow(QVBoxLayout *page)
{
    auto *row = new QHBoxLayout;
    row->addSpacing(scaled(20));
    page->addLayout(row);
    return row;
}

void ISettingFrame::addHeader(QVBoxLayout *page, const QString &text, bool first)
{
    if (!first)
        page->addSpacing(scaled(10));
    page->addWidget(createColorLabel(text, kHeaderColor, page->parentWidget()));
}

ISettingFrame::ISettingFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Global Settings"), true, parent), m_app(app)
{
    Q_INIT_RESOURCE(utils);
    Q_INIT_RESOURCE(document2);
    // Cleared before initUI() builds the pages, so that nothing set there is overwritten.
    m_hotkeyEdit = nullptr;
    m_hotkeySetting = nullptr;
    initUI();
    setMoveEnable(true);
}

QToolButton *ISettingFrame::createNavigationButton(const QString &text)
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setCheckable(true);
    button->setFont(getDefaultFont());
    button->setFixedSize(scaled(130), scaled(35));
    button->setStyleSheet(
        QString("QToolButton{border:none;color:#666666;background-color:transparent;}QToolButton:hover{"
                "background-color:%1}QToolButton:checked{background-color:%2;color:#000000;}")
            .arg(QString("rgba(%1,%2,%3,200)").arg(242).arg(242).arg(242), QColor(242, 242, 242).name()));
    return button;
}

void ISettingFrame::initUI()
{
    // The order of these names is the page index: it must match the order in which the pages are
    // added to m_pages, the index given to showPage() and the 3 of the hidden watermark entry.
    const QStringList names{tr("General"), tr("Format"), tr("Storage"), tr("Watermark"), tr("Hotkey")};
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    // The page names share one width: as wide as the longest name of the
    // language needs, and never narrower than the design's.
    int navigationWidth = scaled(130);
    for (const QString &name : names) {
        QToolButton *button = createNavigationButton(name);
        group->addButton(button);
        m_navigation << button;
        // The text width gets 10 scaled pixels on both sides. At scale 1 a name of 125 pixels
        // widens the column to 145, while one of 100 leaves it at 130.
        navigationWidth =
            qMax(navigationWidth, button->fontMetrics().horizontalAdvance(name) + 2 * scaled(10));
    }
    // A second pass, because the common width is known only after the last name has been measured.
    for (QToolButton *button : qAsConst(m_navigation))
        button->setFixedWidth(navigationWidth);
    // The watermark page is kept up to date but has no way in.
    m_navigation.at(3)->hide();

    auto *left = new QWidget(this);
    left->setObjectName("settingFrameLeftwidget");
    left->setStyleSheet(
        QString("QWidget#settingFrameLeftwidget{background-color:white;border-bottom-left-radius:%1px;}")
            .arg(8 * g_scale));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addSpacing(scaled(10));
    for (QToolButton *button : qAsConst(m_navigation))
        leftLayout->addWidget(button);
    leftLayout->addStretch();

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(createGeneralPage());
    m_pages->addWidget(createFormatPage());
    m_pages->addWidget(createStoragePage());
    m_pages->addWidget(createWatermarkPage());
    m_pages->addWidget(createHotkeyPage());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, scaled(40), 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    layout->addWidget(m_pages);
    adjustSize();

    for (int page = 0; page < m_navigation.size(); ++page)
        connect(m_navigation.at(page), &QToolButton::clicked, this, [this, page] { showPage(page); });
    // The dialog's own close signal ends it without closeApplying(), so fields still being edited
    // are settled here.
    connect(this, &ICustomWidget::sgClose, this, &ISettingFrame::applyPendingEdits);
}

// Checks the button as well, because showSettings() calls this without a click; the exclusive
// group clears the previous one.
void ISettingFrame::showPage(int page)
{
    m_pages->setCurrentIndex(page);
    m_navigation.at(page)->setChecked(true);
}

// The id given here comes back in slButtonClicked(), where it selects the setting to change, so it
// must be one that the switch there knows.
ITextIconButton *ISettingFrame::createOptionButton(int id, const QString &text, const QSize &size,
                                                   QWidget *parent)
{
    ITextIconButton *button = createTextIconButton(id, text, kRadioIcon, kRadioCheckedIcon, kRadioCheckedIcon,
                                                   size, true, 2, 4, 0, parent);
    button->setTextColor(kTextColor);
    button->setHoverTextColor(kTextColor);
    button->setCheckedTextColor(kTextColor);
    connect(button, &IIToolButton::sgButtonClick, this, &ISettingFrame::slButtonClicked);
    return button;
}

namespace {

// Buttons in one row; in one exclusive group unless exclusive is false. The
// one of index checked (if any) is checked.
void addOptionRow(QHBoxLayout *row, const QList<ITextIconButton *> &options, int checked,
                  bool exclusive = true)
{
    // The row must already be in a page's layout, since its parent widget owns the group. Without
    // a group the buttons can all be unchecked together, which an exclusive group does not allow.
    auto *group = exclusive ? new QButtonGroup(row->parentWidget()) : nullptr;
    for (int i = 0; i < options.size(); ++i) {
        ITextIconButton *button = options.at(i);
        if (group)
            group->addButton(button);
        button->setChecked(i == checked);
        row->addWidget(button);
    }
    row->addStretch();
}

// The array length is taken from the argument, so the lists can grow without a change here. The
// comparison is case-sensitive, and a text not in the list gives -1.
template <size_t N>
int indexOf(const char *const (&texts)[N], const QString &text)
{
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(texts[i]))
            return int(i);
    }
    return -1;
}

} // namespace

QWidget *ISettingFrame::createGeneralPage()
{
    auto *page = new QWidget(this);
    QVBoxLayout *layout = pageLayout(page);

    addHeader(layout, tr("About"), true);
    QHBoxLayout *row = addRow(layout);
    row->addWidget(createColorLabel(tr("Software name:"), kTextColor, page));
    row->addWidget(createColorLabel(g_appTitle, kTextColor, page));
    row->addStretch();
    row = addRow(layout);
    row->addWidget(createColorLabel(tr("Software version:"), kTextColor, page));
    row->addWidget(createColorLabel(g_version, kTextColor, page));
    row->addStretch();
    row = addRow(layout);
    const QColor grey(221, 221, 221);
    const QColor none(Qt::transparent);
    IIToolButton *software = createColorTextButton(SoftwareUpdateButton, tr("Software Update"),
                                                   QSize(100, 26), kTextColor, grey, none, none, 4, page);
    IIToolButton *firmware = createColorTextButton(FirmwareUpgradeButton, tr("Firmware Upgrade"),
                                                   QSize(100, 26), kTextColor, grey, none, none, 4, page);
    row->addWidget(software);
    row->addSpacing(scaled(10));
    row->addWidget(firmware);
    row->addStretch();
    // While a check runs both buttons say so and take no clicks.
    const QString softwareText = software->text(), firmwareText = firmware->text();
    // Everything is captured by value, as the function is called long after this method has
    // returned.
    auto showChecking = [software, firmware, softwareText, firmwareText](bool checking) {
        software->setEnabled(!checking);
        firmware->setEnabled(!checking);
        software->setText(checking ? tr("Checking...") : softwareText);
        firmware->setText(checking ? tr("Checking...") : firmwareText);
    };
    // Covers a check that was already running when the page was built; later changes arrive
    // through the signal. The page is the context of that connection, so it ends with the buttons
    // it touches.
    showChecking(IOTA::instance()->isChecking());
    connect(IOTA::instance(), &IOTA::checkingChanged, page, showChecking);
    connect(software, &QToolButton::clicked, this, [this] {
        if (IOTA::instance()->isChecking())
            return;
        // The dialog settles its fields and closes before the check starts, so it is not left open
        // over what the check may show.
        closeApplying();
        IOTA::instance()->checkSoftwareUpdate(false);
    });
    connect(firmware, &QToolButton::clicked, this, [this] {
        if (IOTA::instance()->isChecking())
            return;
        closeApplying();
        IOTA::instance()->checkFirmwareUpdate(false);
    });

    addHeader(layout, tr("Language settings"), false);
    row = addRow(layout);
    m_languageCombo = createComboBox(QStringList(), 25, getDefaultFont(), 25, getDefaultFont(), page);
    m_languageCombo->setMinimumWidth(scaled(150));
    // A language entry is a pair of id and shown name. The id goes into the item's user data,
    // where slCurrentIndexChanged() reads it and findData() looks for it.
    for (const auto &language : qAsConst(g_languageList)) {
        m_languageCombo->addItem(language.second, language.first);
        m_languageCombo->setItemData(m_languageCombo->count() - 1, QColor(100, 100, 100), Qt::ForegroundRole);
        if (language.first == g_langId)
            m_languageCombo->setCurrentIndex(m_languageCombo->count() - 1);
    }
    row->addWidget(m_languageCombo);
    row->addStretch();
    // Connected after the list is filled and the current language selected, or building the page
    // would itself ask for a restart.
    connect(m_languageCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ISettingFrame::slCurrentIndexChanged);

    const QSize option(100, 22);
    addHeader(layout, tr("Scanning sound"), false);
    // The buttons stand in the order off, on, so the flag maps to index 0 or 1.
    addOptionRow(addRow(layout),
                 {createOptionButton(SoundOff, tr("Not play"), option, page),
                  createOptionButton(SoundOn, tr("Play"), option, page)},
                 g_takePhotoSound ? 1 : 0);

    addHeader(layout, tr("Image editing backup settings"), false);
    // g_backupPhoto is itself the index of the button: 0 asks, 1 backs up, 2 does not.
    // slButtonClicked() stores it the same way, as the distance from BackupAsk.
    addOptionRow(addRow(layout),
                 {createOptionButton(BackupAsk, tr("Ask every time before editing"), option, page),
                  createOptionButton(BackupAlways, tr("Automatic backup by default"), option, page),
                  createOptionButton(BackupNever, tr("No backup by default"), option, page)},
                 g_backupPhoto);
    layout->addStretch();
    return page;
}

QWidget *ISettingFrame::createFormatPage()
{
    auto *page = new QWidget(this);
    QVBoxLayout *layout = pageLayout(page);
    const QSize option(100, 22);

    addHeader(layout, tr("Image format settings"), true);
    QList<ITextIconButton *> photo;
    for (int i = 0; i < 4; ++i)
        photo << createOptionButton(PhotoFormatFirst + i, kPhotoFormats[i], option, page);
    // A stored format that is not in the list shows the first button as checked; the setting
    // itself stays as it is until an option is clicked.
    addOptionRow(addRow(layout), photo, qMax(0, indexOf(kPhotoFormats, g_photoFormat)));

    addHeader(layout, tr("Video format settings"), false);
    QList<ITextIconButton *> video;
    for (int i = 0; i < 4; ++i)
        video << createOptionButton(VideoFormatFirst + i, kVideoFormats[i], option, page);
    addOptionRow(addRow(layout), video, qMax(0, indexOf(kVideoFormats, g_videoFormat)));

    addHeader(layout, tr("MJPG Compression ratio"), false);
    QHBoxLayout *row = addRow(layout);
    row->addWidget(createLabel(tr("Compression ratio:"), page));
    m_mjpgSlider = new ICustomSlider(false, 1, 1, page);
    m_mjpgSlider->setRange(1, 100);
    // Set before the change signal is connected, so that showing the stored value does not store
    // it again.
    m_mjpgSlider->setValue(g_mjpgCompres, false, false);
    row->addWidget(m_mjpgSlider);
    row->addStretch();
    // Not exclusive and with none checked: at a slider value between the presets all three must be
    // clear. checkMjpgPreset() keeps at most one of them checked instead of a group.
    addOptionRow(addRow(layout),
                 {createOptionButton(MjpgLow, tr("Low"), option, page),
                  createOptionButton(MjpgMedium, tr("Medium"), option, page),
                  createOptionButton(MjpgBest, tr("Best"), option, page)},
                 -1, false);
    // Marks a preset only on an exact match: 50 gives preset 2, Medium, while 37 gives 0 and no
    // mark.
    checkMjpgPreset(g_mjpgCompres == 1 ? 1 : g_mjpgCompres == 50 ? 2 : g_mjpgCompres == 100 ? 3 : 0);
    // A value coming from the slider clears the preset marks, even if it equals a preset;
    // slButtonClicked() sets the mark again after its own change.
    connect(m_mjpgSlider, &ICustomSlider::sgValueChanged, this, [this](int value) {
        setLockedSetting(g_mjpgCompres, value);
        store(&g_mjpgCompres);
        checkMjpgPreset(0);
    });

    addHeader(layout, tr("DPI"), false);
    row = addRow(layout);
    row->addWidget(createLabel(tr("Value:"), page));
    m_dpiEdit = createLineEdit(QString::number(g_dpiValue), page);
    m_dpiEdit->setMaxLength(3);
    // With at most three characters and the range 1 to 999, an empty field or a zero is the
    // unfinished state that onDpiEdited() passes over.
    m_dpiEdit->setValidator(new QIntValidator(1, 999, m_dpiEdit));
    m_dpiEdit->setFixedSize(scaled(60), scaled(26));
    m_dpiEdit->setStyleSheet(
        QString("border:1px solid gray;color:rgb(100,100,100);border-radius:%1px;").arg(2 * g_scale));
    row->addWidget(m_dpiEdit);
    row->addStretch();
    connect(m_dpiEdit, &QLineEdit::textChanged, this, &ISettingFrame::onDpiEdited);
    layout->addStretch();
    return page;
}

// Runs on each change of the text, not at the end of typing: entering 300 into an empty field
// stores 3, then 30, then 300.
void ISettingFrame::onDpiEdited(const QString &text)
{
    // "" and "0" stand while typing; every written picture carries the value,
    // so only a valid one is taken.
    QString value = text;
    // validate() takes both arguments by non-const reference, hence the local copy of the text and
    // this otherwise unread position.
    int position = 0;
    if (m_dpiEdit->validator()->validate(value, position) != QValidator::Acceptable)
        return;
    setLockedSetting(g_dpiValue, value.toInt());
    store(&g_dpiValue);
}

// Presets count from 1, and 0 clears all three marks; other numbers are ignored. The ids from
// MjpgLow to MjpgBest must be consecutive for the sum below to hit the right buttons.
void ISettingFrame::checkMjpgPreset(int preset)
{
    if (preset < 0 || preset > 3)
        return;
    for (int i = 1; i <= 3; ++i)
        setButtonChecked(MjpgLow + i - 1, i == preset);
}

// With false it closes the dialog as the other ways out do. With true it opens on the first page
// and blocks in exec() until the dialog is closed. The document path and the backup choice are
// read again from their globals at each opening.
void ISettingFrame::showSettings(const bool &show)
{
    if (!show) {
        closeApplying();
        return;
    }
    showPage(0);
    m_documentPathEdit->setText(g_documentPath);
    for (int id = BackupAsk; id <= BackupNever; ++id) {
        // Checking the matching button is enough, as the exclusive group clears the one checked
        // before.
        if (id - BackupAsk == g_backupPhoto)
            setButtonChecked(id, true);
    }
    // Centres the dialog on its parent: with a parent at x 100 and 1000 wide, a dialog 600 wide
    // goes to 100 + 200 = 300.
    if (QWidget *p = parentWidget())
        move(p->pos().x() + (p->width() - width()) / 2, p->pos().y() + (p->height() - height()) / 2);
    exec();
}

// Takes the clicks of all option buttons. For the radio options the id alone says what was chosen;
// only the folder option is a switch and reads checked.
void ISettingFrame::slButtonClicked(bool checked, QVariant id)
{
    // sender() is null when this is called directly and not through a signal, so such a call
    // changes nothing.
    if (!qobject_cast<ITextIconButton *>(sender()))
        return;
    const int option = id.toInt();
    switch (option) {
    case SoundOff:
    case SoundOn:
        g_takePhotoSound = option == SoundOn;
        store(&g_takePhotoSound);
        break;
    case BackupAsk:
    case BackupAlways:
    case BackupNever:
        // Relies on the three backup ids being consecutive, in the order of the buttons on the
        // General page.
        g_backupPhoto = option - BackupAsk;
        store(&g_backupPhoto);
        break;
    case PhotoFormatFirst:
    case PhotoFormatFirst + 1:
    case PhotoFormatFirst + 2:
    case PhotoFormatFirst + 3:
        g_photoFormat = kPhotoFormats[option - PhotoFormatFirst];
        store(&g_photoFormat);
        break;
    case VideoFormatFirst:
    case VideoFormatFirst + 1:
    case VideoFormatFirst + 2:
    case VideoFormatFirst + 3:
        g_videoFormat = kVideoFormats[option - VideoFormatFirst];
        store(&g_videoFormat);
        break;
    case MjpgLow:
    case MjpgMedium:
    case MjpgBest:
        // The slider moves first: its change handler stores the value and clears the preset marks,
        // so marking the preset before this line would be undone.
        m_mjpgSlider->setValue(kMjpgPresets[option - MjpgLow], false, true);
        checkMjpgPreset(option - MjpgLow + 1);
        break;
    case FolderByDate:
        setLockedSetting(g_createFolderByDate, checked);
        store(&g_createFolderByDate);
        break;
    default:
        break;
    }
}

// Drops the first argument, the program's path, because the restart is given the program
// separately. The flag is added once, so a second language change does not pile it up: {"app",
// "x"} gives {"x", "--restart_for_language"}.
QStringList ISettingFrame::restartArguments(const QStringList &arguments)
{
    QStringList result = arguments.mid(1);
    if (!result.contains(kRestartFlag))
        result << kRestartFlag;
    return result;
}

void ISettingFrame::slCurrentIndexChanged(int)
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    const QString langId = combo->currentData(Qt::UserRole).toString();
    // Also ends the call that the reset at the bottom causes: putting the old language back emits
    // the signal again, and without this test the question would return.
    if (langId == g_langId)
        return;
    const int answer = IMsgBox::showMessage(tr("Restart the software, to activate the language setting."), 2,
                                            g_appTitle, parentWidget());
    if (answer == QMessageBox::Ok) {
        onLanguageConfirmed(langId);
        return;
    }
    // The answer was not Ok, so the box goes back to the language in use. An id that is not in the
    // list gives -1 and leaves the selection alone.
    const int current = combo->findData(g_langId, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (current >= 0)
        combo->setCurrentIndex(current);
}

// The language is saved first, so it is kept even when there is no application object to restart.
// The restart is registered before the main window closes, since closing it may end the program.
void ISettingFrame::onLanguageConfirmed(const QString &langId)
{
    IConfigureService::instance()->setLangId(langId);
    closeApplying();
    if (!m_app)
        return;
    m_app->restartAtExit(QCoreApplication::applicationFilePath(),
                         restartArguments(QCoreApplication::arguments()));
    if (IMainWindow *frame = m_app->mainWindow())
        frame->widget()->close();
}

// The order matters: pending fields are settled while the dialog is still open, and accept() then
// ends the exec() in showSettings().
void ISettingFrame::closeApplying()
{
    applyPendingEdits();
    accept();
}

// Shared by closeApplying() and the dialog's close signal. A DPI field left empty or at zero was
// not stored, so it is set back to the last valid value and the next opening does not show the
// unfinished text.
void ISettingFrame::applyPendingEdits()
{
    applyNamingRules();
    if (m_dpiEdit->text() != QString::number(g_dpiValue))
        m_dpiEdit->setText(QString::number(g_dpiValue));
}

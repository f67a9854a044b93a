/*
 * Lets the user pick a language, an export format and an output file, then runs text recognition
 * on the given images through the shared engine. setData stores the images and opens the dialog;
 * Start gathers the choices into an OcrParameter and keeps the run number that the engine returns.
 * Progress and error signals come back with a run number, and those that do not match m_run are
 * dropped. The Start button is disabled when a run begins, and its state is also how onClose knows
 * that one is going on.
 */
#include "customui/document/iocrframe.h"

#include "customui/document/ioutputrows.h"
#include "customui/document/ocrlanguages.h"
#include "iglobals.h"
#include "ocr/sdk/iocrengine.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"
#include "widgets/itexticonbutton.h"
#include "widgets/itimemsgbox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include <iterator>

// The icons live in the static core library; nothing else would pull their
// resource objects into a program that opens this dialog.
static void initOcrFrameResources()
{
    // The macro declares a function outside any namespace, so this helper has to stay out of the
    // unnamed namespace below.
    Q_INIT_RESOURCE(utils);
    Q_INIT_RESOURCE(document2);
}

namespace {

// Ids 0 to 4 belong to the fixed language radios, and these ids arrive at the same onButtonClick,
// so a new button needs an unused number. OtherLanguagesId is also an index into
// kOcrLanguageChoices.
enum ButtonId {
    OtherLanguagesId = 5,
    WordId = 6,
    ExcelId = 7,
    PdfId = 8,
    TxtId = 9,
    OpenFolderId = 10,
    ChangeFolderId = 11,
    StartId = 12,
};

const char *const kRadioIcon = ":/utils/utils/radio2.svg";
const char *const kRadioCheckedIcon = ":/utils/utils/radio1.svg";
const QColor kTextColor(51, 51, 51);
const QColor kGrey(153, 153, 153);

ITextIconButton *createRadio(IObject *owner, int id, const QString &text, QWidget *parent)
{
    ITextIconButton *radio = owner->createTextIconButton(id, text, kRadioIcon, kRadioIcon, kRadioCheckedIcon,
                                                         QSize(26, 26), true, 2, 4, 0, parent);
    radio->setTextColor(kTextColor);
    radio->setHoverTextColor(kTextColor);
    radio->setCheckedTextColor(kTextColor);
    return radio;
}

} // namespace

IOcrFrame::IOcrFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Text recognition"), true, parent), m_app(app)
{
    initOcrFrameResources();
    setMoveEnable(true);
    m_languageTable = ocrLanguageTable();
    initUI();

    // Connected after initUI, so no slot can run before the widgets it uses exist.
    IOcrEngine *engine = IOcrEngine::instance();
    connect(this, &ICustomWidget::sgClose, this, &IOcrFrame::onClose);
    connect(engine, &IOcrEngine::sgOcrProgress, this, &IOcrFrame::onProgress);
    connect(engine, &IOcrEngine::sgOcrError, this, &IOcrFrame::onError);
    connect(this, &ICustomWidget::sgButtonClick, this, &IOcrFrame::onButtonClick);
}

IOcrFrame::~IOcrFrame()
{
    emit IOcrEngine::instance()->sgOcrDestory();
}

void IOcrFrame::initUI()
{
    setFixedWidth(int(800 * g_scale));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(30 * g_scale), int(60 * g_scale), int(30 * g_scale), int(30 * g_scale));
    layout->setSpacing(int(20 * g_scale));

    auto *current = new QHBoxLayout;
    QLabel *currentLabel = createColorLabel(tr("Currently selected language:"), kGrey, this);
    currentLabel->setFont(getNormalFont(16));
    m_languageLabel = createColorLabel(ocrChoiceText(kOcrLanguageChoices[0].text), kTextColor, this);
    m_languageLabel->setObjectName("languageLabel");
    m_languageLabel->setFont(getNormalFont(16));
    current->addWidget(currentLabel);
    current->addWidget(m_languageLabel);
    current->addStretch();
    layout->addLayout(current);

    layout->addWidget(createColorLabel(tr("Please select language:"), kGrey, this));

    m_languageGroup = new QButtonGroup(this);
    m_languageGroup->setExclusive(true);
    auto *choices = new QHBoxLayout;
    choices->setContentsMargins(int(30 * g_scale), 0, int(100 * g_scale), 0);
    auto *fixed = new QVBoxLayout;
    for (int id = 0; id < OtherLanguagesId; ++id) {
        ITextIconButton *radio = createRadio(this, id, ocrChoiceText(kOcrLanguageChoices[id].text), this);
        radio->setProperty("lang", QString(kOcrLanguageChoices[id].lang));
        // Added without an id, so the group's checkedId() says nothing about the language;
        // languages() reads the button's "lang" property instead.
        m_languageGroup->addButton(radio);
        fixed->addWidget(radio);
    }
    fixed->addStretch();
    auto *other = new QVBoxLayout;
    ITextIconButton *otherRadio =
        createRadio(this, OtherLanguagesId, ocrChoiceText(kOcrLanguageChoices[OtherLanguagesId].text), this);
    otherRadio->setProperty("lang", QString());
    m_languageGroup->addButton(otherRadio);
    m_languageList = createOcrLanguageList(this, m_languageTable, 230, 250, this);
    other->addWidget(otherRadio);
    other->addWidget(m_languageList);
    choices->addLayout(fixed);
    choices->addStretch();
    choices->addLayout(other);
    layout->addLayout(choices);
    setButtonChecked(0, true);

    m_exportGroup = new QButtonGroup(this);
    m_exportGroup->setExclusive(true);
    auto *formats = new QHBoxLayout;
    formats->addWidget(createColorLabel(tr("Export file type:"), kTextColor, this));
    for (const OcrExportChoice &choice : kOcrExportChoices) {
        ITextIconButton *radio = createRadio(this, choice.id, choice.text, this);
        // Here the group id is the export type, not the button id, so startOcr can cast
        // checkedId() to ExportFileType.
        m_exportGroup->addButton(radio, choice.type);
        formats->addWidget(radio);
    }
    formats->addStretch();
    layout->addLayout(formats);
    setButtonChecked(WordId, true);

    m_outputRows = new IOutputRows(this, layout, ChangeFolderId, OpenFolderId);

    auto *progress = new QHBoxLayout;
    progress->addWidget(createColorLabel(tr("Generate progress:"), kGrey, this));
    progress->addSpacing(int(20 * g_scale));
    m_progress = createProgressBar(Qt::Horizontal, 4, QColor(51, 51, 51), QColor(221, 221, 221), this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    progress->addWidget(m_progress);
    progress->addSpacing(int(120 * g_scale));
    progress->addWidget(createColorTextButton(StartId, tr("Start OCR"), QSize(100, 30), Qt::white,
                                              QColor(44, 48, 61), Qt::white, QColor(44, 48, 61), 4, this));
    layout->addLayout(progress);
}

// exportChoice is an index into kOcrExportChoices, not a button id; one out of range leaves the
// checked format as it was. An empty image list returns before the dialog opens; otherwise exec()
// holds the caller until it closes.
void IOcrFrame::setData(const QStringList &images, int exportChoice)
{
    if (images.isEmpty())
        return;
    if (exportChoice >= 0 && exportChoice < int(std::size(kOcrExportChoices)))
        setButtonChecked(kOcrExportChoices[exportChoice].id, true);
    m_images = images;
    m_outputRows->reset();
    exec();
}

// The output rows get the click first, as the folder buttons are theirs. A format radio needs no
// action here, because the checked format is read when it is needed.
void IOcrFrame::onButtonClick(bool, const QVariant &value)
{
    const int id = value.toInt();
    if (m_outputRows->handleClick(id))
        return;
    if (id >= 0 && id <= OtherLanguagesId) {
        m_languageLabel->setText(ocrChoiceText(kOcrLanguageChoices[id].text));
        m_languageList->setEnabled(id == OtherLanguagesId);
    } else if (id == StartId) {
        startOcr();
    }
}

// Empty when nothing is chosen, which startOcr takes as a reason to stop.
QString IOcrFrame::languages()
{
    if (m_languageGroup->checkedButton() == m_buttons.value(OtherLanguagesId))
        return checkedOcrLanguages(this, m_languageTable);
    QAbstractButton *checked = m_languageGroup->checkedButton();
    return checked ? checked->property("lang").toString() : QString();
}

QString IOcrFrame::outputPath() const
{
    return m_outputRows->path(ocrExportSuffix(m_exportGroup->checkedId()));
}

void IOcrFrame::startOcr()
{
    const QString names = languages();
    if (names.isEmpty()) {
        ITimeMsgBox::topLevelInstance()->showMessage(tr("Please select a language first!"), 1000, -1000,
                                                     -1000);
        return;
    }
    const QString output = m_outputRows->confirmedPath(ocrExportSuffix(m_exportGroup->checkedId()), this);
    if (output.isEmpty())
        return;
    OcrParameter parameter;
    parameter.images = m_images;
    parameter.outputFile = output;
    parameter.exportType = static_cast<ExportFileType>(m_exportGroup->checkedId());
    parameter.languages = names;
    m_run = IOcrEngine::instance()->startOcr(parameter);
    setButtonEnabled(StartId, false);
}

// Clearing m_run makes later signals of the finished run fail the check in onProgress and onError,
// which also turn away run 0 itself.
void IOcrFrame::backToIdle()
{
    m_run = 0;
    setButtonEnabled(StartId, true);
    m_progress->setValue(0);
}

void IOcrFrame::onProgress(int value, int run)
{
    // The engine is shared, so signals of a run started elsewhere can arrive here. Testing for 0
    // matters when idle, as m_run is then 0 too and the two would be equal.
    if (run == 0 || run != m_run)
        return;
    m_progress->setValue(value);
    // Only a value of exactly 100 ends the run. Going idle first means that the dialog is ready
    // again by the time the message is up.
    if (value == 100) {
        backToIdle();
        IMsgBox::showInformation(tr("File Processing Done"), this);
    }
}

void IOcrFrame::onError(const QString &message, int run)
{
    if (run == 0 || run != m_run)
        return;
    backToIdle();
    IMsgBox::showInformation(message, this);
}

// m_run is kept, so the run's last signals still pass the check while the dialog object exists.
// Start is enabled again for the next opening; a new run then replaces m_run and the old one's
// signals are dropped.
void IOcrFrame::onClose()
{
    // The recognition goes on and its result is still shown; the engine
    // unloads once it is done.
    if (!isButtonEnabled(StartId)) {
        setButtonEnabled(StartId, true);
        emit IOcrEngine::instance()->sgOcrDestory();
    }
}

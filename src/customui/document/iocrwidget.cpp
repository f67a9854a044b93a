/*
 * Builds an option page of language and export format choices and runs text recognition through
 * the shared engine. The constructor fills the page and connects to the engine; startOcr() turns
 * the checked buttons into a parameter object and keeps the run number it gets back in m_run. The
 * engine's signals carry a run number too, so onProgress() and onError() pass on what belongs to
 * m_run and drop the rest. Progress 100, an error or stopOcr() ends the run and puts m_run back to
 * 0.
 */
#include "customui/document/iocrwidget.h"

#include "customui/document/ocrlanguages.h"
#include "customui/document/optionpage.h"
#include "iglobals.h"
#include "ocr/sdk/iocrengine.h"
#include "widgets/itexticonbutton.h"
#include "widgets/itimemsgbox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>

IOcrWidget::IOcrWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    m_languageTable = ocrLanguageTable();
    // The choices in the weight of every other option page's labels.
    auto radio = [&](int id, const QString &text, const QString &lang) {
        ITextIconButton *button = createOptionRadio(this, id, text, QSize(200, 24), this);
        button->setProperty("lang", lang);
        return button;
    };

    QVBoxLayout *layout = buildOptionPage(this, tr("OCR"), CloseId);
    layout->addSpacing(int(10 * g_scale));
    layout->addWidget(createFontLabel(tr("Select language:"), Qt::black, getFont(12, 75), this));
    m_languageGroup = new QButtonGroup(this);
    m_languageGroup->setExclusive(true);
    // The counter is both the button id and the index into kOcrLanguageChoices, so that table
    // needs an entry for each id from 0 to OtherLanguagesId, six in all.
    for (int id = 0; id <= OtherLanguagesId; ++id) {
        ITextIconButton *button =
            radio(id, ocrChoiceText(kOcrLanguageChoices[id].text), kOcrLanguageChoices[id].lang);
        m_languageGroup->addButton(button);
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
    m_languageList = createOcrLanguageList(this, m_languageTable, 0, 250, this);
    // 250 high where the page has the room; in a smaller window the list
    // gives way (it scrolls) rather than the labels below being drawn over it.
    m_languageList->setMinimumHeight(int(3 * 30 * g_scale));
    m_languageList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto *indented = new QHBoxLayout;
    // Indented under "Other" by as much as leaves the longest name
    // ("Portuguese(Portugal)") room beside the list's scroll bar.
    indented->setContentsMargins(int(20 * g_scale), 0, 0, 0);
    indented->addWidget(m_languageList);
    layout->addLayout(indented, 1);
    layout->addSpacing(int(15 * g_scale));
    layout->addWidget(createFontLabel(tr("Export format:"), Qt::black, getFont(12, 75), this));
    m_exportGroup = new QButtonGroup(this);
    m_exportGroup->setExclusive(true);
    for (const OcrExportChoice &choice : kOcrExportChoices) {
        ITextIconButton *button = radio(choice.id, choice.text, QString());
        // The page knows the button by choice.id, the group by choice.type; checkedId() therefore
        // gives the type that suffix() and startOcr() work with.
        m_exportGroup->addButton(button, choice.type);
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
    layout->addStretch();
    reset();

    IOcrEngine *engine = IOcrEngine::instance();
    connect(engine, &IOcrEngine::sgOcrProgress, this, &IOcrWidget::onProgress);
    connect(engine, &IOcrEngine::sgOcrError, this, &IOcrWidget::onError);
    connect(this, &IBaseFrame::sgButtonClick, this, &IOcrWidget::onButtonClick);
}

IOcrWidget::~IOcrWidget()
{
    emit IOcrEngine::instance()->sgOcrDestory();
}

void IOcrWidget::reset()
{
    setButtonChecked(0, true);
    setButtonChecked(WordId, true);
}

// Ids 0 to 5 are the languages: 5 enables the list, 2 disables it. A format or close id, such as
// 8, leaves it as it was.
void IOcrWidget::onButtonClick(bool, const QVariant &value)
{
    const int id = value.toInt();
    if (id >= 0 && id <= OtherLanguagesId)
        m_languageList->setEnabled(id == OtherLanguagesId);
}

QString IOcrWidget::languages()
{
    QAbstractButton *checked = m_languageGroup->checkedButton();
    // The language group was filled without ids, so its checkedId() is no page id; comparing the
    // buttons themselves finds "Other".
    if (checked && checked == getButton(OtherLanguagesId))
        return checkedOcrLanguages(this, m_languageTable);
    return checked ? checked->property("lang").toString() : QString();
}

QString IOcrWidget::suffix() const
{
    return ocrExportSuffix(m_exportGroup->checkedId());
}

bool IOcrWidget::startOcr(const QStringList &images, const QString &output)
{
    const QString names = languages();
    if (names.isEmpty()) {
        ITimeMsgBox::topLevelInstance()->showMessage(tr("Please select a language first!"), 1000, -1000,
                                                     -1000);
        return false;
    }
    OcrParameter parameter;
    parameter.images = images;
    parameter.outputFile = output;
    parameter.exportType = static_cast<ExportFileType>(m_exportGroup->checkedId());
    parameter.languages = names;
    m_run = IOcrEngine::instance()->startOcr(parameter);
    return true;
}

void IOcrWidget::stopOcr()
{
    if (m_run == 0)
        return;
    // Cleared before the engine is told, so a late message of the stopped run no longer matches.
    m_run = 0;
    IOcrEngine::instance()->slOcrStop();
}

void IOcrWidget::onProgress(int value, int run)
{
    // An idle page has m_run 0, so run 0 needs its own test or it would match. With m_run 4, a
    // message of run 3 is dropped.
    if (run == 0 || run != m_run)
        return;
    // Cleared before the signal goes out: a listener that starts the next run from it keeps the
    // new number.
    if (value == 100)
        m_run = 0;
    emit sgOcrProgress(value);
}

void IOcrWidget::onError(const QString &message, int run)
{
    if (run == 0 || run != m_run)
        return;
    m_run = 0;
    emit sgOcrError(message);
}

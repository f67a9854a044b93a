/*
 * Builds the translation panel and moves it between a prompt, a loading animation and the
 * translated picture. translate switches to Loading, reads the chosen languages, waits in HttpUtil
 * while a nested event loop handles events, and then goes on to Result, or back to the prompt with
 * a message. setState needs m_view and m_loading, so CreateUI calls it last. Because events run
 * during the wait, the widget may be destroyed or translate entered again before the request
 * returns.
 */
#include "YDTranslate/itranslatewidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "YDTranslate/httputil.h"
#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itimemsgbox.h"
#include "picturescale.h"

namespace {

// The code is stored as the item's data and is what translate sends; the name is only displayed.
struct Language
{
    const char *code;
    const char *name; // shown as written, in UTF-8
};

// The service's language codes, in the order the boxes list them.
// clang-format off
const Language kLanguages[] = {
    {"auto", "Auto"}, {"zh-CHS", "简体中文"}, {"zh-CHT", "繁体中文"}, {"en", "English"},
    {"de", "German"}, {"fr", "French"}, {"es", "Spanish"}, {"ar", "Arabic"},
    {"id", "Indonesian"}, {"da", "Danish"}, {"it", "Italian"}, {"ja", "Japanese"},
    {"ko", "Korean"}, {"nl", "Dutch"}, {"pt", "Portuguese"}, {"ru", "Russian"},
    {"th", "Thai"}, {"vi", "Vietnamese"}, {"af", "Afrikaans"}, {"az", "Azeerbaijani"},
    {"be", "Belarusian"}, {"bg", "Bulgarian"}, {"bn", "Bangla"}, {"bs", "Bosnian (Latin)"},
    {"ca", "Catalan"}, {"ceb", "Cebuano"}, {"co", "Corsican"}, {"cs", "Czech"},
    {"cy", "Welsh"}, {"hi", "Hindi"}, {"el", "Greek"}, {"eo", "Esperanto"},
    {"et", "Estonian"}, {"eu", "Basque"}, {"fa", "Persian"}, {"fi", "Finnish"},
    {"fy", "Frisian"}, {"ga", "Irish"}, {"gd", "Scots"}, {"gl", "Galician"},
    {"gu", "Gujarati"}, {"ha", "Hausa"}, {"haw", "Hawaiian"}, {"he", "Hebrew"},
    {"hr", "Croatian"}, {"ht", "Haitian"}, {"hu", "Hungarian"}, {"hy", "Armenian"},
    {"ig", "Igbo"}, {"is", "Icelandic"}, {"jw", "Javanese"}, {"ka", "Georgian"},
    {"kk", "Kazakh"}, {"km", "Khmer"}, {"kn", "Kannada"}, {"ku", "Kurdish"},
    {"ky", "Kyrgyz"}, {"la", "Latin"}, {"lb", "Luxembourgish"}, {"lo", "Lao"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"}, {"mg", "Malagasy"}, {"mi", "Maori"},
    {"mk", "Macedonian"}, {"ml", "Malayalam"}, {"mn", "Mongolian"}, {"mr", "Marathi"},
    {"ms", "Malay"}, {"mt", "Maltese"}, {"my", "Myanmar (Burmese)"}, {"ne", "Nepali"},
    {"no", "Norwegian"}, {"ny", "Nyanja (Chichewa)"}, {"pa", "Punjabi"}, {"pl", "Polish"},
    {"ps", "Pashto"}, {"ro", "Romanian"}, {"sd", "Sindhi"}, {"si", "Sinhala (Sinhalese)"},
    {"sk", "Slovak"}, {"sl", "Slovenian"}, {"sm", "Samoan"}, {"sn", "Shona"},
    {"so", "Somali"}, {"sq", "Albanian"}, {"sr-Cyrl", "Serbian (Cyrillic)"}, {"sr-Latn", "Serbian (Latin)"},
    {"st", "Sesotho"}, {"su", "Sundanese"}, {"sv", "Swedish"}, {"sw", "Kiswahili"},
    {"ta", "Tamil"}, {"te", "Telugu"}, {"tg", "Tajik"}, {"tl", "Filipino"},
    {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"ur", "Urdu"}, {"uz", "Uzbek"},
    {"yi", "Yiddish"}, {"yo", "Yoruba"}, {"zu", "Zulu"},
};
// clang-format on

QComboBox *createLanguageBox(QWidget *parent)
{
    QComboBox *box = createComboBox(QStringList(), 25, getDefaultFont(), 25, getDefaultFont(), parent);
    box->setMinimumWidth(int(150 * g_scale));
    for (const Language &language : kLanguages) {
        box->addItem(QString::fromUtf8(language.name), QString::fromLatin1(language.code));
        box->setItemData(box->count() - 1, QColor(100, 100, 100), Qt::ForegroundRole);
    }
    // Entry 0 is auto, so both boxes start there.
    box->setCurrentIndex(0);
    return box;
}

} // namespace

ITranslateWidget::ITranslateWidget(IApplication *app, QWidget *parent) : IBaseFrame(parent), m_app(app)
{
    // The swap icon and the loading animation; a static library's resources
    // are only linked in when referenced.
    Q_INIT_RESOURCE(utils);
    CreateUI();
    setBackgroundColor(QColor(51, 51, 51));
    connect(this, &IBaseFrame::sgButtonClick, this, &ITranslateWidget::onButtonClick);
}

void ITranslateWidget::CreateUI()
{
    m_sourceBox = createLanguageBox(this);
    m_targetBox = createLanguageBox(this);

    // Only a symbol between the boxes: it swaps nothing.
    auto *swap = new QToolButton(this);
    swap->setStyleSheet("border:none;");
    swap->setIcon(QIcon(":/utils/utils/convert.svg"));
    swap->setIconSize(QSize(int(24 * g_scale), int(24 * g_scale)));

    // The button carries ExitId, by which getButton finds it below and onButtonClick recognises
    // it, so it has to be created before the top row is filled.
    createColorTextButton(ExitId, tr("Exit AI photo translation"), QSize(200, 32), Qt::white,
                          QColor(255, 52, 56), Qt::transparent, Qt::transparent, 4, this);

    m_view = new QLabel(this);
    m_view->setObjectName("translateView");
    m_view->setStyleSheet("background:rgb(102,102,102);color:white;");
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setFont(getNormalFont(20));
    m_loading = new QMovie(":/utils/utils/loading.gif", QByteArray(), this);

    auto *top = new QHBoxLayout;
    top->addWidget(createColorLabel(tr("AI Photo Translation Preview"), Qt::white, this));
    top->addStretch();
    top->addWidget(m_sourceBox);
    top->addSpacing(int(10 * g_scale));
    top->addWidget(swap);
    top->addSpacing(int(10 * g_scale));
    top->addWidget(m_targetBox);
    top->addStretch();
    top->addWidget(getButton(ExitId));

    auto *layout = new QVBoxLayout(this);
    const int side = int(15 * g_scale);
    layout->setContentsMargins(side, int(10 * g_scale), side, side);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addSpacing(int(10 * g_scale));
    layout->addWidget(m_view);
    setState(Idle, QImage());
}

void ITranslateWidget::showFrame(const bool &show)
{
    // Done for showing and hiding alike, so the animation stops and an earlier result is dropped
    // before the panel changes visibility.
    setState(Idle, QImage());
    IBaseFrame::showFrame(show);
}

// picture matters only for Result; the other states ignore it. A QLabel holds one kind of content
// at a time, so setting a text, movie or pixmap drops the one before. An unlisted state is
// recorded but changes nothing in the view beyond stopping the animation.
void ITranslateWidget::setState(const int &state, const QImage &picture)
{
    m_loading->stop();
    m_state = state;
    switch (state) {
    case Idle:
        m_view->setMovie(nullptr);
        m_view->setText(tr("Click snap button for AI picture translation"));
        break;
    case Loading:
        m_view->setText(QString());
        m_view->setMovie(m_loading);
        m_loading->start();
        break;
    case Result:
        // Scaled once, to the label's size at this moment, with the proportions kept: an 800 x 600
        // picture fits a 400 x 400 view as 400 x 300.
        m_view->setPixmap(QPixmap::fromImage(smoothScaled(picture, m_view->size(), Qt::KeepAspectRatio)));
        break;
    default:
        break;
    }
}

void ITranslateWidget::translate(const QString &imagePath)
{
    // Set before the request, so that the animation plays while the nested loop delivers its timer
    // events.
    setState(Loading, QImage());
    // Both codes are taken before the wait, so a change in the boxes during it does not affect
    // this request.
    const QString from = m_sourceBox->currentData().toString();
    const QString to = m_targetBox->currentData().toString();

    // Turns null if the widget is destroyed during the wait; after that no member may be touched.
    QPointer<ITranslateWidget> self(this);
    // A capture while a request waits nests a second request here: each one
    // puts back what it found, so the outer one still counts as open.
    const bool wasOpen = g_dialogOpen.exchange(true);
    const QImage picture = HttpUtil::instance()->doYoudaoTranslate(imagePath, from, to);
    // Put back before the check on self, because the flag is global and has to be restored even
    // when the widget is gone. With two nested calls, the inner one finds true and puts back true;
    // the outer one, having found false, puts back false.
    g_dialogOpen = wasOpen;
    // The screen may have gone while the request waited.
    if (!self)
        return;

    if (picture.isNull()) {
        setState(Idle, QImage());
        ITimeMsgBox::instance()->showMessage(
            tr("Photo translation failed, please check if the network connection is normal"), 1000, -1000,
            -1000);
    } else {
        setState(Result, picture);
    }
}

// m_exitTool is a QPointer, so a tool that has been deleted counts as none and the panel hides
// itself instead.
void ITranslateWidget::onButtonClick(bool, const QVariant &id)
{
    if (id.toInt() != ExitId)
        return;
    // Through the screen's tool, so tool and panel close as from the bar.
    if (m_exitTool)
        m_exitTool->click();
    else
        showFrame(false);
}

/*
 * Keeps a bar of font and colour controls in step with one text item. setTextItem reads the text's
 * state into the controls; their signals run the other way, through the slots, into the text. The
 * slots look the text up again through textElement, as it may have been destroyed since. The
 * palette and the event filter also switch whether losing focus ends the edit, so that using a
 * control does not close the text being edited.
 */
#include "board/itextelementtoolbar.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "board/boardbuttons.h"
#include "board/icolorpalette.h"
#include "board/item/itextelement.h"
#include "iglobals.h"

namespace {
// Point sizes in the form QString::number writes, so that setTextItem can find a text's size here:
// 36.0 gives 36, and 10.5 gives 10.5.
const QStringList kFontSizes = {"3",  "4",    "5",   "6",    "6.5", "7",    "7.5", "8",    "8.8", "9",  "9.5",
                                "10", "10.5", "11",  "11.5", "12",  "12.5", "13",  "13.5", "14",  "15", "16",
                                "17", "18",   "19",  "20",   "22",  "24",   "26",  "28",   "30",  "32", "34",
                                "36", "38",   "40",  "44",   "48",  "52",   "56",  "62",   "72",  "76", "80",
                                "88", "96",   "104", "112",  "120", "128",  "136", "144"};
const int kListHeight = 25;
const QSize kButtonIcon(22, 22);
} // namespace

// Stays outside the namespace above, because Q_INIT_RESOURCE declares a function that has to be
// found at global scope.
static void initBoardResources()
{
    Q_INIT_RESOURCE(board);
}

ITextElementToolBar::ITextElementToolBar(QGraphicsItem *textItem, ISceneElementFrame *frame, QWidget *view,
                                         QWidget *parent)
    : IBaseWidget(parent), m_view(view), m_textItem(nullptr), m_frame(frame)
{
    initBoardResources();
    // The controls must exist before setTextItem writes to them. Called from a constructor, this
    // runs the CreateUI of this class and not an override in a subclass.
    CreateUI();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The first text's state shows at once, not the lists' defaults.
    setTextItem(textItem);
}

ITextElement *ITextElementToolBar::textElement() const
{
    return dynamic_cast<ITextElement *>(m_textItem);
}

void ITextElementToolBar::CreateUI()
{
    setMinimumWidth(int(280 * g_scale));
    m_sizeList =
        createComboBox(kFontSizes, kListHeight, getNormalFont(14), kListHeight, getNormalFont(14), this);
    // The defaults are chosen before the signals are connected, so they do not reach the slots.
    m_sizeList->setCurrentText(QStringLiteral("36"));
    m_familyList = createComboBox(QFontDatabase().families(), kListHeight, getNormalFont(14), kListHeight,
                                  getNormalFont(14), this);
    m_familyList->setFixedWidth(int(180 * g_scale));
    m_familyList->setCurrentText(QStringLiteral("Arial"));

    auto *firstRow = new QHBoxLayout;
    firstRow->addWidget(m_familyList);
    firstRow->addWidget(m_sizeList);

    m_colorButton = createToolButton(tr("color"), QStringLiteral(":/ui/ui/txtcolor.svg"), kButtonIcon);
    m_boldButton = createToolButton(tr("bold"), QStringLiteral(":/ui/ui/txtbold.svg"), kButtonIcon);
    m_italicButton = createToolButton(tr("italic"), QStringLiteral(":/ui/ui/txtitalic.svg"), kButtonIcon);
    m_underlineButton =
        createToolButton(tr("underline"), QStringLiteral(":/ui/ui/txtunderline.svg"), kButtonIcon);
    m_colorBar = new QLabel(this);
    m_colorBar->setFixedSize(int(22 * g_scale), int(4 * g_scale));
    m_colorBar->setStyleSheet(QStringLiteral("border:none;background:red;"));

    auto *colorBox = new QVBoxLayout;
    colorBox->setContentsMargins(0, 0, 0, 0);
    colorBox->setSpacing(0);
    colorBox->addWidget(m_colorButton);
    colorBox->addWidget(m_colorBar);
    auto *secondRow = new QHBoxLayout;
    secondRow->addLayout(colorBox);
    secondRow->addWidget(m_boldButton);
    secondRow->addWidget(m_italicButton);
    secondRow->addWidget(m_underlineButton);

    auto *layout = new QVBoxLayout(this);
    const int margin = int(10 * g_scale);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addLayout(firstRow);
    layout->addLayout(secondRow);
    adjustSize();

    m_sizeList->installEventFilter(this);
    m_familyList->installEventFilter(this);
    connect(m_colorButton, &QToolButton::clicked, this, &ITextElementToolBar::onTextColor);
    connect(m_boldButton, &QToolButton::clicked, this, &ITextElementToolBar::onTextBold);
    connect(m_italicButton, &QToolButton::clicked, this, &ITextElementToolBar::onTextItalic);
    connect(m_underlineButton, &QToolButton::clicked, this, &ITextElementToolBar::onTextUnderline);
    connect(m_sizeList, &QComboBox::currentTextChanged, this, &ITextElementToolBar::onChangeFontSize);
    connect(m_familyList, &QComboBox::currentTextChanged, this, &ITextElementToolBar::onChangeFontFamily);

    // The palette is given the view and not the bar, which is why onTextColor places it in the
    // view's coordinates.
    m_palette = new IColorPalette(m_view);
    m_palette->hide();
    connect(m_palette, &IColorPalette::sgChangeColor, this, &ITextElementToolBar::onColorChosen);
}

void ITextElementToolBar::showToolBar(bool show)
{
    showPalette(false);
    setVisible(show);
}

void ITextElementToolBar::setTextItem(QGraphicsItem *item)
{
    // Null leaves the last text in place. An item that is not a text is remembered below, but the
    // controls keep what they showed.
    if (!item || item == m_textItem)
        return;
    m_textItem = item;
    ITextElement *text = textElement();
    if (!text)
        return;
    // A text freed by its remover is forgotten here too.
    connect(text, &QObject::destroyed, this, [this, item] {
        // Only the pointer is compared, as the object behind it is already being destroyed. If the
        // bar has moved on to another text, that one stays.
        if (m_textItem == item)
            m_textItem = nullptr;
    });
    m_colorBar->setStyleSheet(QStringLiteral("background:%1;").arg(text->defaultTextColor().name()));
    // Showing the text's state must not write it back.
    {
        // The blockers last to the closing brace. Without them currentTextChanged would run the
        // two font slots, which set the font and move the focus.
        const QSignalBlocker sizes(m_sizeList);
        const QSignalBlocker families(m_familyList);
        m_sizeList->setCurrentText(QString::number(text->font().pointSizeF()));
        m_familyList->setCurrentText(text->font().family());
    }
    m_palette->setCurrentColor(text->textColor());
}

void ITextElementToolBar::showPalette(bool show)
{
    // With the state already right nothing happens, so the calls with false from other slots leave
    // the focus rule alone unless the palette was open.
    if (m_palette->isVisible() == show)
        return;
    if (ITextElement *text = textElement())
        text->setEndEditOnFocusOut(!show);
    m_palette->setVisible(show);
    if (show)
        m_palette->raise();
}

void ITextElementToolBar::onTextColor()
{
    if (!textElement())
        return;
    if (m_palette->isVisible()) {
        showPalette(false);
        return;
    }
    // Centres the palette below the button. With a button 40 wide and a palette 200 wide, x is -80
    // from the button's left edge; the gap below is 20 at a g_scale of 1.
    const QPoint under((m_colorButton->width() - m_palette->width()) / 2,
                       m_colorButton->height() + 2 * int(g_scale * 10));
    m_palette->move(m_view->mapFromGlobal(m_colorButton->mapToGlobal(under)));
    showPalette(true);
}

// Bold, italic and underline work alike: the text is asked to flip its own state, and the bar
// keeps no copy of it.
void ITextElementToolBar::onTextBold()
{
    showPalette(false);
    if (ITextElement *text = textElement())
        text->toggleBold();
}

void ITextElementToolBar::onTextItalic()
{
    showPalette(false);
    if (ITextElement *text = textElement())
        text->toggleItalic();
}

void ITextElementToolBar::onTextUnderline()
{
    showPalette(false);
    if (ITextElement *text = textElement())
        text->toggleUnderline();
}

// The item takes the focus within its scene, then the view takes it among the widgets; keys reach
// the item only when both hold it.
void ITextElementToolBar::giveFocusBack()
{
    if (ITextElement *text = textElement())
        text->setFocus(Qt::OtherFocusReason);
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

void ITextElementToolBar::onChangeFontSize(const QString &text)
{
    ITextElement *element = textElement();
    if (!element)
        return;
    element->setFontPointSize(text.toDouble());
    giveFocusBack();
}

void ITextElementToolBar::onChangeFontFamily(const QString &text)
{
    ITextElement *element = textElement();
    if (!element || text.isEmpty())
        return;
    element->setFontFamily(text);
    giveFocusBack();
}

void ITextElementToolBar::onColorChosen(const QColor &color)
{
    ITextElement *text = textElement();
    // A text that is not selected keeps its colour, and the palette stays as it is.
    if (!text || !text->isSelected())
        return;
    // Closing the open palette lets focus loss end the edit again, so the text is made editable
    // and focused after it and typing can go on.
    showPalette(false);
    m_colorBar->setStyleSheet(QStringLiteral("background:%1;").arg(color.name()));
    text->setDefaultTextColor(color);
    text->setEditable(true);
    text->setFocus(Qt::OtherFocusReason);
}

bool ITextElementToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_sizeList && watched != m_familyList)
        return IBaseWidget::eventFilter(watched, event);
    // Over a list the text keeps editing while the list takes the focus.
    if (event->type() == QEvent::Enter) {
        if (ITextElement *text = textElement()) {
            // The rule is lifted before the focus moves. On Leave the order is reversed, so the
            // text holds the focus before losing it can end the edit.
            text->setEndEditOnFocusOut(false);
            text->setFocus(Qt::OtherFocusReason);
        }
        // Consumed here, so the list itself sees neither Enter nor Leave; its other events go on
        // through the base class.
        return true;
    }
    if (event->type() == QEvent::Leave) {
        if (ITextElement *text = textElement()) {
            text->setFocus(Qt::OtherFocusReason);
            text->setEndEditOnFocusOut(true);
        }
        return true;
    }
    return IBaseWidget::eventFilter(watched, event);
}

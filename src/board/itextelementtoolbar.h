#ifndef ITEXTELEMENTTOOLBAR_H
#define ITEXTELEMENTTOOLBAR_H

#include "board/ibasewidget.h"

class IColorPalette;
class ISceneElementFrame;
class ITextElement;
class QComboBox;
class QGraphicsItem;
class QLabel;
class QToolButton;

// The floating bar over the board while a text is edited: font family and
// size, colour (palette and colour bar), bold, italic and underline. Each
// choice goes to the framed text and gives it the keyboard focus back.
class ITextElementToolBar : public IBaseWidget
{
    Q_OBJECT
public:
    ITextElementToolBar(QGraphicsItem *textItem, ISceneElementFrame *frame, QWidget *view, QWidget *parent);

    // Closes the palette first.
    virtual void showToolBar(bool show);
    // Shows the text's family, size (nearest whole point) and colour
    // without changing the text.
    virtual void setTextItem(QGraphicsItem *item);
    // While the palette is open the text keeps editing when it loses focus.
    virtual void showPalette(bool show);

    QGraphicsItem *textItem() const { return m_textItem; }
    IColorPalette *palette() const { return m_palette; }
    QComboBox *familyList() const { return m_familyList; }
    QComboBox *sizeList() const { return m_sizeList; }
    QLabel *colorBar() const { return m_colorBar; }
    QToolButton *colorButton() const { return m_colorButton; }
    QToolButton *boldButton() const { return m_boldButton; }
    QToolButton *italicButton() const { return m_italicButton; }
    QToolButton *underlineButton() const { return m_underlineButton; }

public slots:
    void onTextColor();
    void onTextBold();
    void onTextItalic();
    void onTextUnderline();
    void onChangeFontSize(const QString &text);
    void onChangeFontFamily(const QString &text);

protected:
    virtual void CreateUI();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ITextElement *textElement() const;
    void onColorChosen(const QColor &color);
    void giveFocusBack();

    QWidget *m_view;
    QGraphicsItem *m_textItem;
    ISceneElementFrame *m_frame;
    QComboBox *m_familyList = nullptr;
    QComboBox *m_sizeList = nullptr;
    QLabel *m_colorBar = nullptr;
    IColorPalette *m_palette = nullptr;
    QToolButton *m_colorButton = nullptr;
    QToolButton *m_boldButton = nullptr;
    QToolButton *m_italicButton = nullptr;
    QToolButton *m_underlineButton = nullptr;
};

#endif // ITEXTELEMENTTOOLBAR_H

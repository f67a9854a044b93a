#ifndef ITEXTELEMENT_H
#define ITEXTELEMENT_H

#include <QColor>
#include <QFont>

#include "board/item/iabstractgraphicstextelement.h"
#include "board/item/iresizableitem.h"

// A block of editable text on a board.
class ITextElement : public ILeafElement<IAbstractGraphicsTextElement>, public IResizableItem
{
    Q_OBJECT
public:
    enum { Type = 0x1000B };

    explicit ITextElement(QGraphicsItem *parent = nullptr);
    ITextElement(const QString &text, QGraphicsItem *parent = nullptr);

    void setProperty(int key, const QVariant &value) override;
    QVariant property(int key) const override;

    void setFontFamily(const QString &family);
    // Fractions are kept (6.5, 8.8); a size that is not above 0 changes nothing.
    void setFontPointSize(double size);
    // The width becomes the larger of width and the line height (and, for an
    // empty text, of the placeholder's width plus 20). A width that is not
    // finite changes nothing.
    void adjustTextWidth(double width);
    // At least the line height plus both document margins.
    void setFixedHeight(double height);
    double fixedHeight() const { return m_fixedHeight; }
    QFont editingFont() const { return m_editingFont; }
    QFont chosenFont() const { return m_chosenFont; }
    bool isPlaceholderShown() const { return m_placeholderShown; }

    // The text width follows the new scene width in proportion; the height
    // is not used.
    using IResizableItem::resize;
    void resize(double width, double height) override;
    QSizeF size() const override;
    // Colours the selected text and remembers the colour; nothing without a
    // selection.
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setEndEditOnFocusOut(bool on) { m_endEditOnFocusOut = on; }
    bool endEditOnFocusOut() const { return m_endEditOnFocusOut; }
    void setEditable(bool editable);
    bool isEditing() const;
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();

    IElement *clone() const override;
    void copyTo(IElement *target) const override;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

public slots:
    virtual void finishEdit();

signals:
    void endEdit();
    void cursorPositionChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void init();
    void applyFont(const QFont &font);
    QString fontRecord() const;
    void setFontRecord(const QString &record);
    QString sizeRecord() const;
    void setSizeRecord(const QString &record);
    double lineHeight() const;

    QString m_placeholderHtml;
    QString m_placeholderText;
    bool m_placeholderShown = false;
    double m_fixedHeight = -1.0;
    QFont m_editingFont;
    bool m_endEditOnFocusOut = true;
    QColor m_textColor{255, 255, 255, 0};
    QFont m_chosenFont;
};

#endif // ITEXTELEMENT_H

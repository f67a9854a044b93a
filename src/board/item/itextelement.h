#ifndef ITEXTELEMENT_H
#define ITEXTELEMENT_H

#include <QColor>
#include <QFont>

#include "board/item/iabstractgraphicstextelement.h"

// A block of editable text on a board.
class ITextElement : public IAbstractGraphicsTextElement
{
    Q_OBJECT
public:
    enum { Type = 0x1000B };

    explicit ITextElement(QGraphicsItem *parent = nullptr);
    ITextElement(const QString &text, QGraphicsItem *parent = nullptr);

    void setId(const QString &id) override { leafSetId(id); }
    QString id() const override { return leafId(); }
    void setZOrder(double z) override { leafSetZOrder(z); }
    double zOrder() const override { return leafZOrder(); }
    void setLocked(bool locked) override { leafSetLocked(locked); }
    bool isLocked() const override { return leafIsLocked(); }

    void setFontFamily(const QString &family);
    // Whole points: the fraction is dropped.
    void setFontPointSize(double size);
    // The width becomes the larger of width and the line height.
    void adjustTextWidth(double width);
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

    bool m_endEditOnFocusOut = true;
    QColor m_textColor{255, 255, 255, 0};
    QFont m_chosenFont;
};

#endif // ITEXTELEMENT_H

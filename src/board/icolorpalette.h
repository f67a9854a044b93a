#ifndef ICOLORPALETTE_H
#define ICOLORPALETTE_H

#include <QColor>
#include <QMap>
#include <QVariant>

#include "board/ibasewidget.h"

class QAbstractButton;
class QToolButton;

// The text tool bar's pop-up of seven colour swatches and "More", which
// opens the program's colour dialog.
class IColorPalette : public IBaseWidget
{
    Q_OBJECT
public:
    explicit IColorPalette(QWidget *parent);

    // Alpha becomes 255; the colour's swatch is turned on, Red when there is
    // none. Emits nothing.
    void setCurrentColor(QColor color);
    QColor currentColor() const { return m_currentColor; }
    QAbstractButton *button(const QColor &color) const { return m_buttons.value(QVariant(color)); }
    QToolButton *moreButton() const { return m_moreButton; }

signals:
    void sgChangeColor(QColor curCol);

private:
    void CreateUI();
    void addColorButton(const QColor &color, const QString &name);
    void onMore();

    QColor m_currentColor;
    QMap<QVariant, QAbstractButton *> m_buttons;
    QToolButton *m_moreButton = nullptr;
};

#endif // ICOLORPALETTE_H

#ifndef ITEXTICONBUTTON_H
#define ITEXTICONBUTTON_H

#include "widgets/iitoolbutton.h"

class QLabel;

// Icon and text label side by side (style 2) or stacked (style 3); swaps icon,
// text colour and background on hover, press and check.
class ITextIconButton : public IIToolButton
{
    Q_OBJECT
public:
    ITextIconButton(QVariant id, const QString &text, const QString &normalIcon, const QString &hoverIcon,
                    const QString &checkedIcon, QSize size, bool checkable, int style, int spacing,
                    int unused, QWidget *parent);

    void setTextColor(const QColor &color);
    void setHoverTextColor(const QColor &color);
    void setCheckedTextColor(const QColor &color);
    void setHoverBackgroundColor(const QColor &color);
    void setCheckedBackgroundColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setTextFont(const QFont &font);
    // Keeps a side-by-side button within width: a longer text wraps onto
    // more lines and the button grows taller instead of wider.
    void wrapWithin(int width);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void checkStateSet() override;

private:
    enum Look { NormalLook, HoverLook, CheckedLook };
    void applyLook(Look look);
    void fitWrapWidth();

    int m_spacing;
    int m_wrapWidth = 0;
    QLabel *m_label = nullptr;
    QToolButton *m_iconButton = nullptr;
    QColor m_textColor{221, 221, 221};
    QColor m_hoverTextColor{125, 138, 153};
    QColor m_checkedTextColor{237, 132, 15};
    bool m_backgrounds = false;
    QColor m_normalBackground{Qt::transparent};
    QColor m_hoverBackground{Qt::transparent};
    QColor m_checkedBackground{Qt::transparent};
};

#endif // ITEXTICONBUTTON_H

#ifndef IOBJECT_H
#define IOBJECT_H

#include <QColor>
#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QWidget;
class IIToolButton;
class ITextIconButton;
class IIColorButton2;

// Mixin of the base frame and the base dialog: a radius, two colours and a
// registry of buttons by id whose clicks reach the owner's sgButtonClick.
class IObject
{
public:
    IObject();

    QAbstractButton *getButton(QVariant id);
    virtual QPoint getButtonPos(QVariant id);
    virtual void setButtonEnabled(QVariant id, bool enabled);
    virtual void setButtonChecked(QVariant id, bool checked);
    virtual bool isButtonEnabled(QVariant id);
    virtual bool isButtonChecked(QVariant id);
    virtual void addButton(QVariant id, IIToolButton *button) = 0;

    IIToolButton *createTabButton(QVariant id, QString toolTip, QString image, QString checkedImage,
                                  QSize size, bool checkable, int indicator, QWidget *parent);
    IIToolButton *createTextButton(QVariant id, QString text, QString icon, QSize size, int toolButtonStyle,
                                   QColor textColor, QWidget *parent);
    IIToolButton *createColorTextButton(QVariant id, QString text, QSize size, QColor textColor,
                                        QColor backgroundColor, QColor checkedTextColor,
                                        QColor checkedBackgroundColor, int radius, QWidget *parent);
    IIToolButton *createImageButton(QVariant id, QString text, QString normalImage, QString hoverImage,
                                    QString pressedImage, QSize size, bool checkable, bool imageMode,
                                    QWidget *parent);
    IIToolButton *createHoverImageButton(QVariant id, QString toolTip, QString image, bool checkable,
                                         QSize size, int padding, QWidget *parent);
    ITextIconButton *createTextIconButton(QVariant id, QString text, QString normalIcon, QString hoverIcon,
                                          QString checkedIcon, QSize size, bool checkable, int style,
                                          int spacing, int unused, QWidget *parent);
    IIColorButton2 *createColorButton(QVariant id, QString toolTip, QColor color, QSize size, bool checkable,
                                      double ratio, QWidget *parent);

protected:
    // Not deleted through this type: the owners are QWidget subclasses.
    ~IObject();

    double m_radius;
    QColor m_firstColor{242, 242, 242, 255};
    QColor m_secondColor{0, 0, 0, 200};
    // Not owning: the buttons are children of the parents they were made with.
    QMap<QVariant, QAbstractButton *> m_buttons;
};

#endif // IOBJECT_H

/*
 * Declares a QToolButton whose look is picked by overload: the types and order of the arguments
 * alone decide which form is built, so check the list against the forms before changing a call.
 * The id is a QVariant, so callers can use numbers or texts as keys. Derived classes can start
 * from the plain form and fill in the protected members themselves.
 */
#ifndef IITOOLBUTTON_H
#define IITOOLBUTTON_H

#include <QColor>
#include <QSize>
#include <QString>
#include <QToolButton>
#include <QVariant>

// The program's tool button. Each constructor form builds one complete look;
// every click is re-emitted as sgButtonClick with the button's id.
class IIToolButton : public QToolButton
{
    Q_OBJECT
public:
    // image-state form
    IIToolButton(QVariant id, const QString &text, const QString &normalImage, const QString &hoverImage,
                 const QString &pressedImage, QSize size, bool checkable, bool imageMode, QWidget *parent);
    // gradient form
    IIToolButton(QVariant id, const QString &toolTip, const QString &image, const QString &pressedImage,
                 bool checkable, QSize size, int padding, QWidget *parent);
    // hover-frame form
    IIToolButton(QVariant id, const QString &toolTip, const QString &image, bool checkable, QSize size,
                 int padding, QWidget *parent);
    // grey-text form
    IIToolButton(QVariant id, const QString &text, QSize size, QColor backgroundColor, int radius,
                 QWidget *parent);
    // plain form
    IIToolButton(QVariant id, QWidget *parent);
    // tab form
    IIToolButton(QVariant id, QString toolTip, QString image, QString checkedImage, QSize size,
                 bool checkable, int indicator, QWidget *parent);
    // icon-and-text form
    IIToolButton(QVariant id, QString text, QString icon, QSize size, int toolButtonStyle, QColor textColor,
                 QWidget *parent);
    // colour-text form
    IIToolButton(QVariant id, QString text, QSize size, QColor textColor, QColor backgroundColor,
                 QColor checkedTextColor, QColor checkedBackgroundColor, int radius, QWidget *parent);
    ~IIToolButton() override;

    QVariant id() const { return m_id; }

    virtual QString getRadiusStyle(int corners, int radius);

signals:
    // checked is the state after the click; for a button that is not checkable it is false.
    void sgButtonClick(bool checked, QVariant id);

protected:
    static QSize scaledSize(const QSize &size);
    void setRichToolTip(const QString &text);

    // Already multiplied by g_scale; the colour-text form may widen it to fit its text.
    QSize m_size;
    QString m_text;
    QString m_normalImage;
    // Filled only by the image-state form; the others leave it empty.
    QString m_hoverImage;
    QString m_pressedImage;
    QVariant m_id;

private:
    // Shared first step of all constructors.
    void init(const QVariant &id);
};

#endif // IITOOLBUTTON_H

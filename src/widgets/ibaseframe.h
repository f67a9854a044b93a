#ifndef IBASEFRAME_H
#define IBASEFRAME_H

#include "widgets/iobject.h"

#include <QWidget>

// Base of the screens, bars and panels: paints a plain or rounded background.
class IBaseFrame : public QWidget, public IObject
{
    Q_OBJECT
public:
    explicit IBaseFrame(QWidget *parent = nullptr);

    virtual void showFrame(const bool &show);
    virtual void setBackgroundColor(const QColor &color);
    virtual void setRoundColor(const QColor &color);
    virtual void setRadius(const double &radius);

    void addButton(QVariant id, IIToolButton *button) override;

signals:
    void sgButtonClick(bool checked, QVariant id);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // IBASEFRAME_H

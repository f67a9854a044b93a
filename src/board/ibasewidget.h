#ifndef IBASEWIDGET_H
#define IBASEWIDGET_H

#include <QWidget>

// The dark translucent panel with rounded corners of the board's pop-ups:
// the text tool bar, its colour palette and the text frame's menu.
class IBaseWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IBaseWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // IBASEWIDGET_H

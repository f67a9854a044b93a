#ifndef ICAPTUREFRAME_H
#define ICAPTUREFRAME_H

#include <QVariant>

#include "widgets/ifreezonewidget.h"

class IApplication;
class IIToolButton;
class IVisualizer;

// The partial-capture overlay: laid over the live picture, the user drags
// and sizes a zone and presses Select, and the screen captures that zone.
// While it is shown the rest of the screen takes no input.
class ICaptureFrame : public IFreeZoneWidget
{
    Q_OBJECT
public:
    enum ButtonId { CloseId = 0, SelectId = 1 };

    ICaptureFrame(IApplication *app, QWidget *parent);

    void showFrame(const bool &show) override;
    void showButtons(const bool &show);

    QWidget *buttonBar() const { return m_bar; }
    IIToolButton *button(int id) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initUI();
    IIToolButton *createButton(QVariant id, QString text, QString normal, QString pressed, QSize size,
                               QWidget *parent);
    void onButton(bool checked, QVariant id);
    IVisualizer *visualizer() const;

    IApplication *m_app;
    QWidget *m_bar = nullptr;
    IIToolButton *m_buttons[2] = {nullptr, nullptr};
};

#endif // ICAPTUREFRAME_H

#ifndef ITRANSLATEWIDGET_H
#define ITRANSLATEWIDGET_H

#include <QAbstractButton>
#include <QImage>
#include <QPointer>

#include "widgets/ibaseframe.h"

class IApplication;
class QComboBox;
class QLabel;
class QMovie;

// The visualizer's photo-translation panel: each picture the screen saves
// while the panel is shown is sent to the translation service with the
// chosen languages, and the translated picture is shown.
class ITranslateWidget : public IBaseFrame
{
    Q_OBJECT
public:
    enum State { Idle = 0, Loading = 1, Result = 2 };
    enum ButtonId { ExitId = 6 };

    ITranslateWidget(IApplication *app, QWidget *parent);

    void CreateUI();
    // Back to the prompt, then shown or hidden.
    void showFrame(const bool &show) override;
    void setState(const int &state, const QImage &picture);
    // Waits for the service in a nested event loop.
    void translate(const QString &imagePath);

    int state() const { return m_state; }
    // The screen's tool button that opens and closes the panel: "Exit"
    // clicks it, or only hides the panel without one.
    void setExitTool(QAbstractButton *tool) { m_exitTool = tool; }

private:
    void onButtonClick(bool checked, const QVariant &id);

    IApplication *m_app;
    QPointer<QAbstractButton> m_exitTool;
    QLabel *m_view = nullptr;
    QMovie *m_loading = nullptr;
    QComboBox *m_sourceBox = nullptr;
    QComboBox *m_targetBox = nullptr;
    int m_state = Idle;
};

#endif // ITRANSLATEWIDGET_H

#ifndef ITIMEMSGBOX_H
#define ITIMEMSGBOX_H

#include <QColor>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

// Toast: shown at full opacity for one second, then fades out over the time
// the caller gives and closes itself. Never takes input, never blocks.
class ITimeMsgBox : public QWidget
{
    Q_OBJECT
public:
    explicit ITimeMsgBox(QWidget *parent = nullptr);
    ~ITimeMsgBox() override;

    // The toast of the main window (created on first use with it as parent).
    static ITimeMsgBox *instance();
    // A free-standing toast that stays on top.
    static ITimeMsgBox *topLevelInstance();

    // (x, y) in the parent's coordinates, screen coordinates without parent;
    // (-1000, -1000) centres the toast.
    void showMessage(const QString &text, int fadeMs, int x, int y);
    void showTopMessage(const QString &text);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void initUI();

private:
    QRect area() const;
    void fade(int fadeMs);

    double m_radius;
    QColor m_backgroundColor{0, 0, 0, 100};
    QLabel *m_label = nullptr;
    QPropertyAnimation *m_animation = nullptr;
};

#endif // ITIMEMSGBOX_H

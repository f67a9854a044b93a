#ifndef ICUSTOMWIDGET_H
#define ICUSTOMWIDGET_H

#include "widgets/iobject.h"

#include <QDialog>

// Base of every dialog: frameless and translucent, paints its own rounded body
// and a title bar with an optional close icon; can be dragged by the title bar
// when moving is enabled. Escape never closes it.
class ICustomWidget : public QDialog, public IObject
{
    Q_OBJECT
public:
    ICustomWidget(const QString &title, const bool &showClose, QWidget *parent = nullptr);
    explicit ICustomWidget(QWidget *parent = nullptr);
    ~ICustomWidget() override;

    virtual void setBackgroundColor(const QColor &color);
    virtual void setRoundColor(const QColor &color);
    virtual void setTitleColor(const QColor &color);
    virtual void setTitleBarColor(const QColor &color);
    virtual void setBorder(const int &width, const QColor &color);
    virtual void setTitleAlignment(int alignment);
    virtual void setTitle(const QString &title);
    virtual void setTitleFontSize(const int &size);
    virtual void setTitleInfo(const QString &title, const int &fontSize, int alignment);
    virtual void setMoveEnable(const bool &enable);
    virtual void setCloseVisible(const bool &visible);
    virtual void setCloseEnable(const bool &enable);
    virtual void setCloseBlocked(const bool &blocked);
    virtual bool isCloseBlocked() const;
    virtual void initWindowStyle();

    void addButton(QVariant id, IIToolButton *button) override;

    // Hit area of the close icon, in the dialog's coordinates.
    QRectF closeIconRect() const;

signals:
    void sgClose();
    void sgButtonClick(bool checked, QVariant id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    int m_titleAlignment = 0;
    QString m_title;
    int m_titleFontSize = 12;
    bool m_closeVisible = false;
    bool m_closeEnabled = true;
    bool m_closePressed = false;
    bool m_dragging = false;
    bool m_closeBlocked = false;
    bool m_moveEnabled = false;
    QPoint m_dragOffset;
    QColor m_titleColor{255, 255, 255, 255};
    QColor m_titleBarColor{44, 48, 61, 255};
    int m_borderWidth = 0;
    QColor m_borderColor{44, 48, 61, 255};
};

#endif // ICUSTOMWIDGET_H

#ifndef IAUTOSTACKWIDGET_H
#define IAUTOSTACKWIDGET_H

#include <QMap>
#include <QWidget>

class QVBoxLayout;

// Pages by id of which only the current one is shown; the stack takes the
// size of that page.
class IAutoStackWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IAutoStackWidget(QWidget *parent = nullptr);

    // A taken id keeps its page; the new one is ignored.
    void insertWidget(int index, QWidget *page);
    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    QWidget *widget(int index) const { return m_pages.value(index); }

signals:
    void currentChanged(int index);

private:
    QVBoxLayout *m_layout;
    QMap<int, QWidget *> m_pages;
    int m_current = -1;
};

#endif // IAUTOSTACKWIDGET_H

#ifndef ITOOLBOX_H
#define ITOOLBOX_H

#include <QList>
#include <QWidget>

class IToolBoxItem;
class QVBoxLayout;

// An accordion of IToolBoxItem entries: one is selected at a time, its
// header highlighted and its option page open. Starts with none (-1).
class IToolBox : public QWidget
{
    Q_OBJECT
public:
    explicit IToolBox(QWidget *parent);

    IToolBoxItem *addItem(const QIcon &icon, const QIcon &selectedIcon, const QString &text, QWidget *page);
    // Ignored for an index below -1, past the last item, or already current.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    int count() const { return m_items.size(); }
    IToolBoxItem *item(int index) const { return m_items.value(index); }

signals:
    void currentChanged(int index);

private:
    QVBoxLayout *m_layout;
    QList<IToolBoxItem *> m_items;
    int m_current = -1;
};

#endif // ITOOLBOX_H

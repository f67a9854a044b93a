#ifndef ITOOLBOXITEM_H
#define ITOOLBOXITEM_H

#include <QIcon>
#include <QWidget>

class QToolButton;

// One entry of IToolBox: a header button and an option page shown below it
// while the entry is selected. A click on the header of an entry that is not
// selected emits clicked.
class IToolBoxItem : public QWidget
{
    Q_OBJECT
public:
    IToolBoxItem(const QIcon &icon, const QIcon &selectedIcon, const QString &text, QWidget *page,
                 QWidget *parent);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QToolButton *header() const { return m_header; }
    QWidget *page() const { return m_page; }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The icon on a wider transparent pixmap, so the text keeps its distance.
    QIcon paddedIcon(const QIcon &icon) const;

    QToolButton *m_header;
    QWidget *m_page;
    QString m_text;
    QIcon m_icon;
    QIcon m_selectedIcon;
    bool m_selected = false;
};

#endif // ITOOLBOXITEM_H

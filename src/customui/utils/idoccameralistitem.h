#ifndef IDOCCAMERALISTITEM_H
#define IDOCCAMERALISTITEM_H

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QListWidgetItem;
class QToolButton;

// A captured entry of the capture strip: one page, or two side by side, with
// a selection mark in its top-left corner.
class IDoccameraListItem : public QWidget
{
    Q_OBJECT
public:
    IDoccameraListItem(QListWidgetItem *item, const QString &path, const QImage &image, const QString &path2,
                       const QImage &image2, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    QString path2() const { return m_path2; }
    QImage image() const { return m_image.toImage(); }
    QImage image2() const { return m_image2.toImage(); }
    QListWidgetItem *listItem() const { return m_item; }

    // The entry counts as selected while its mark shows.
    bool isMarked() const;
    void setMarked(bool marked);

private:
    void initUI();

    QToolButton *m_mark = nullptr;
    QListWidgetItem *m_item = nullptr;
    QString m_path;
    QString m_path2;
    QLabel *m_label = nullptr;
    QLabel *m_label2 = nullptr;
    QPixmap m_image;
    QPixmap m_image2;
};

#endif // IDOCCAMERALISTITEM_H

#ifndef IIMGLISTITEM_H
#define IIMGLISTITEM_H

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class IIineEdit;
class IIToolButton;
class QCheckBox;
class QLabel;
class QListWidgetItem;
class QWidget;

// The square of a captured-file entry and of the list rows of mode 4:
// smaller for the Chinese interface, whose texts are shorter.
QSize itemSize();

// One row of a page list: one page, or the left and right page of a spread,
// each with a thumbnail and a file-name field, a check button and (except in
// mode 3) four action buttons. The check type says what is checked: 0
// nothing, 1 the whole row, 2 the left page, 3 the right page.
class IImgListItem : public QWidget
{
    Q_OBJECT
public:
    IImgListItem(QListWidgetItem *item, const QImage &image, const QString &path, const QImage &image2,
                 const QString &path2, int mode, QWidget *parent = nullptr);

    virtual int checkType() const;
    virtual void setChecked(bool checked);
    virtual void setLeftChecked(bool checked);
    virtual void setRightChecked(bool checked);
    virtual bool isChecked() const;
    virtual void setUserFlag(bool flag);
    virtual bool userFlag() const;
    virtual bool hasSecondPage() const;
    // The file is a page of a book spread: its name ends in "-l" or "-r",
    // perhaps followed by the collision mark "(n)".
    virtual bool isBookPage() const;
    // The checked page first; two entries, or none when nothing is checked.
    virtual QStringList checkedPaths() const;
    virtual void setPath(const QString &path);
    virtual QString path() const;
    virtual void setBaseName(const QString &name);
    virtual QString baseName() const;
    virtual QImage image() const;
    virtual void setImage(const QImage &image);
    virtual void setPath2(const QString &path);
    virtual QString path2() const;
    virtual void setBaseName2(const QString &name);
    virtual QString baseName2() const;
    virtual QImage image2() const;
    virtual void setImage2(const QImage &image);
    virtual void editName();
    virtual void setActionsVisible(bool visible);
    virtual void setItemEnabled(bool enabled);

    void setItemSize(int mode);
    QListWidgetItem *listItem() const { return m_item; }
    IIineEdit *nameEdit() const { return m_nameEdit; }
    IIineEdit *nameEdit2() const { return m_nameEdit2; }
    QCheckBox *checkButton() const { return m_checkButton; }
    bool actionsVisible() const;

    // Row size of a list mode (0 to 4).
    static QSize rowSize(int mode);
    static bool isBookPagePath(const QString &path);

signals:
    void sgSelectChange(bool checked);
    void sgButtonClick(bool checked, QVariant id);

protected:
    void changeEvent(QEvent *event) override;
    // Fits the pictures again when the layout gives their labels a new size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initUI();
    QWidget *createPage(QLabel *&label, IIineEdit *&edit, const QString &path);
    // unreadable: why the file cannot be read, shown as the tool tip.
    void showPicture(QLabel *label, const QPixmap &picture, const QString &unreadable);
    void markChecked(int type);
    void makeCurrent();

    bool m_userFlag = false;
    QString m_path;
    QPixmap m_image;
    QLabel *m_imageLabel = nullptr;
    IIineEdit *m_nameEdit = nullptr;
    QString m_path2;
    QPixmap m_image2;
    QLabel *m_imageLabel2 = nullptr;
    IIineEdit *m_nameEdit2 = nullptr;
    QCheckBox *m_checkButton = nullptr;
    QListWidgetItem *m_item = nullptr;
    int m_mode = 0;
    int m_checkType = 0;
    QList<IIToolButton *> m_actions;
    QWidget *m_actionColumn = nullptr;
};

#endif // IIMGLISTITEM_H

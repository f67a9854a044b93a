#ifndef IIMGLISTITEM_H
#define IIMGLISTITEM_H

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class IIineEdit;
class QFontMetrics;
class IIToolButton;
class IImgList;
class QCheckBox;

// The square of a captured-file entry and of the list rows of mode 4:
// smaller for the Chinese interface, whose texts are shorter.
QSize itemSize();

// Where the parts of a page-list row lie inside the row's rectangle; pages
// index 0 (left, or the only page) and 1 (right).
struct IImgListRowLayout
{
    QRect check;
    QRect picture[2];
    QRect name[2];
    QRect actions;
};

// A row's page picture, kept packed without loss (PNG): thousands of listed
// camera thumbnails take a fraction of their pixels' memory, and only the
// rows on screen are unpacked, into a small shared cache.
class IImgListPicture
{
public:
    IImgListPicture() = default;
    explicit IImgListPicture(const QImage &image);

    // The picture as it was given (pixels and texts), unpacked each call.
    QImage image() const;
    // The same for drawing: rows drawn again take it from the cache.
    QImage shown() const;

private:
    QByteArray m_packed;
    // Kept as it is when packing would not make it smaller.
    QImage m_plain;
    quint64 m_key = 0;
};

// One row of a page list: one page, or the left and right page of a spread,
// each with a thumbnail and a file name. The list draws every row from these
// data; only its current row gets live controls (IImgListRowEditor). The
// check type says what is checked: 0 nothing, 1 the whole row, 2 the left
// page, 3 the right page.
class IImgListItem
{
public:
    IImgListItem(IImgList *list, const QImage &image, const QString &path, const QImage &image2,
                 const QString &path2);

    int checkType() const { return m_checkType; }
    void setChecked(bool checked);
    void setLeftChecked(bool checked);
    void setRightChecked(bool checked);
    bool isChecked() const { return m_checkType != 0; }
    bool hasSecondPage() const { return !m_path2.isEmpty(); }
    // The file is a page of a book spread: its name ends in "-l" or "-r",
    // perhaps followed by the collision mark "(n)".
    bool isBookPage() const;
    // The checked page first; two entries, or none when nothing is checked.
    QStringList checkedPaths() const;
    // A new file for the page: its thumbnail is read again.
    void setPath(const QString &path);
    QString path() const { return m_path; }
    QImage image() const;
    void setImage(const QImage &image);
    void setPath2(const QString &path);
    QString path2() const { return m_path2; }
    QImage image2() const;
    void setImage2(const QImage &image);
    // Why a page's file cannot be read (page 0 or 1); empty for a picture.
    QString unreadable(int page) const { return page == 0 ? m_unreadable : m_unreadable2; }
    // The page's picture for drawing (null when the row has no such page).
    QImage shownPicture(int page) const { return page == 0 ? m_image.shown() : m_image2.shown(); }

    void setUserFlag(bool flag) { m_userFlag = flag; }
    bool userFlag() const { return m_userFlag; }
    // The name parts (before the last dot) of the pages' files; a name set
    // here is shown without touching the file.
    QString baseName() const;
    void setBaseName(const QString &name);
    QString baseName2() const;
    void setBaseName2(const QString &name);
    // The name the row shows for a page.
    QString shownName(int page) const;
    // The shown name fitted into width: of a spread's pages, the part that
    // tells them apart stays in sight.
    QString fittedName(int page, const QFontMetrics &metrics, int width) const;
    // Starts renaming the first page; the row becomes the current one.
    void editName();
    // The check button, names and actions take input or not.
    void setItemEnabled(bool enabled) { setControlsEnabled(enabled); }

    // A disabled row is drawn blurred and takes no clicks.
    bool isEnabled() const { return m_enabled; }
    // The row's check button, names and actions take input.
    bool controlsEnabled() const { return m_controlsEnabled; }
    // Shows or hides the four action buttons; the list shows them on its
    // current row and hides them on the row it leaves. Live buttons exist on
    // the current row only. Nothing in mode 3, which has none.
    void setActionsVisible(bool visible);
    // The row shows its four actions.
    bool actionsVisible() const;
    // Live controls exist on the current row only; null elsewhere.
    QCheckBox *checkButton() const;
    IIineEdit *nameEdit() const;
    IIineEdit *nameEdit2() const;

    // Row size of a list mode (0 to 4).
    static QSize rowSize(int mode);
    static bool isBookPagePath(const QString &path);
    // Where the parts of a row of the mode lie inside rect.
    static IImgListRowLayout layout(const QRect &rect, int mode, bool spread);

private:
    friend class IImgList;
    friend class IImgListRowEditor;
    void markChecked(int type);
    void setEnabled(bool enabled);
    void setControlsEnabled(bool enabled);
    // A rename moved the file: the thumbnail stays.
    void renamed(int page, const QString &path);
    void changed();

    IImgList *m_list = nullptr;
    QString m_path;
    IImgListPicture m_image;
    QString m_unreadable;
    QString m_path2;
    IImgListPicture m_image2;
    QString m_unreadable2;
    QString m_shownBase[2];
    int m_checkType = 0;
    bool m_userFlag = false;
    bool m_enabled = true;
    bool m_controlsEnabled = true;
    bool m_actionsVisible = false;
};

// The live controls of the list's current row, over its drawn row: the check
// button, the file-name fields (renamed in place) and, except in mode 3, the
// four action buttons. Its own background is clear, so the row's drawing of
// the thumbnails shows through.
class IImgListRowEditor : public QWidget
{
    Q_OBJECT
public:
    IImgListRowEditor(IImgListItem *row, int mode, QWidget *parent = nullptr);

    QCheckBox *checkButton() const { return m_checkButton; }
    IIineEdit *nameEdit(int page) const { return m_nameEdit[page]; }
    // Takes the row's state again (checks, enabled controls).
    void sync();
    // The row is going away: nothing is written to it any more.
    void detach() { m_row = nullptr; }

signals:
    void sgSelectChange(bool checked);
    void sgButtonClick(bool checked, QVariant id);
    void sgClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeControls();

    IImgListItem *m_row = nullptr;
    int m_mode = 0;
    QCheckBox *m_checkButton = nullptr;
    IIineEdit *m_nameEdit[2] = {nullptr, nullptr};
    QWidget *m_actionColumn = nullptr;
    QList<IIToolButton *> m_actions;
};

#endif // IIMGLISTITEM_H

#ifndef IIINEEDIT_H
#define IIINEEDIT_H

#include <QLineEdit>

// File-name field of a page row: shows "name.suffix" read-only and becomes an
// in-place rename editor on double-click. The rename happens when the field
// loses the focus; the suffix never changes.
class IIineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit IIineEdit(QWidget *parent = nullptr);

    // Splits the path into folder, name part (before the last dot) and suffix.
    void setFilePath(const QString &path);
    QString filePath() const;
    QString baseName() const;
    // Shows another name part without touching the file.
    void setBaseName(const QString &name);
    // The name of the other page of a spread: what tells the two apart
    // stays in sight when the name is shortened to fit.
    void setPartnerName(const QString &name);
    bool isEditing() const { return m_editing; }

    virtual void startEdit();
    virtual void finishEdit();
    virtual void initUI();
    virtual void setDisplayText(const QString &text);

    // The name part a rename would take from typed text: trimmed, a typed
    // extension dropped; empty when the text cannot name a file in the same
    // folder.
    static QString renameTarget(const QString &typed);

signals:
    void sgClickLineEdit();
    // An edit ended (renamed or not); filePath() is the file's path now.
    void sgEditFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString fullName() const;
    void applyStyle(bool editing);

    QString m_baseName;
    QString m_folder;
    QString m_suffix;
    QString m_partner;
    bool m_editing = false;
};

#endif // IIINEEDIT_H

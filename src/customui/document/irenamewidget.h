#ifndef IRENAMEWIDGET_H
#define IRENAMEWIDGET_H

#include "widgets/ibaseframe.h"

#include <QStringList>

class IApplication;
class QLabel;
class QLineEdit;

// "Rename" page of the batch frame: the rule prefix + number for copies of
// the checked pages, with the names of the first three files.
class IRenameWidget : public IBaseFrame
{
    Q_OBJECT
public:
    static constexpr int CloseId = 0;

    IRenameWidget(IApplication *app, QWidget *parent);

    // Prefix, number length, number start (its last "length" digits), increment.
    QStringList renameParameters() const;
    // The configured naming back in the edits.
    void reset();
    void updatePreview();

    QLineEdit *prefixEdit() const { return m_prefixEdit; }
    QLineEdit *lengthEdit() const { return m_lengthEdit; }
    QLineEdit *startEdit() const { return m_startEdit; }
    QLineEdit *incrementEdit() const { return m_incrementEdit; }
    QStringList previewTexts() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    IApplication *m_app;
    QList<QLabel *> m_previewLabels;
    QLineEdit *m_prefixEdit = nullptr;
    QLineEdit *m_lengthEdit = nullptr;
    QLineEdit *m_startEdit = nullptr;
    QLineEdit *m_incrementEdit = nullptr;
};

#endif // IRENAMEWIDGET_H

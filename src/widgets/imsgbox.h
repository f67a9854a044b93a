#ifndef IMSGBOX_H
#define IMSGBOX_H

#include "widgets/icustomwidget.h"

class QLabel;

// Modal message box. Returns the QMessageBox::StandardButton code of the button
// that closed it; the close icon leaves QMessageBox::Cancel.
class IMsgBox : public ICustomWidget
{
    Q_OBJECT
public:
    // type: 0 Yes/No, 1 Yes/No/Cancel, 2 Ok/Cancel, 3 Cancel, 4 Ok,
    // 5 Yes/No/Save, anything else Ok.
    IMsgBox(const QString &text, int type, const QString &title, QWidget *parent);

    static int showMessage(const QString &text, int type, const QString &title, QWidget *parent);
    static int showInformation(const QString &text, QWidget *parent);

    int result() const { return m_result; }
    // The text of a box already shown, in place.
    void setText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onYes();
    void onOK();
    void onNo();
    void onCancel();
    void onSave();

private:
    void InitUI();

    QString m_text;
    QLabel *m_label = nullptr;
    int m_type;
    int m_result;
};

#endif // IMSGBOX_H

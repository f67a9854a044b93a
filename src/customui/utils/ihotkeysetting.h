#ifndef IHOTKEYSETTING_H
#define IHOTKEYSETTING_H

#include "widgets/icustomwidget.h"

class QKeySequence;
class QLabel;

// Records one key combination from the keyboard for the capture hotkey and
// stores it on "Confirm". Only digits, letters, F1 to F12 and Space, with any
// modifiers, are taken, and none that the main window keeps for itself.
class IHotkeySetting : public ICustomWidget
{
    Q_OBJECT
public:
    enum ButtonId { ConfirmButton = 0, CancelButton = 1 };

    explicit IHotkeySetting(QWidget *parent);

    // The portable text ("Ctrl+Space"), as stored; the label shows it as
    // shownKeyText does.
    void setKeyText(const QString &text);
    QString keyText() const;
    QLabel *keyLabel() const { return m_keyLabel; }

    // The portable text a key press records, empty when it records nothing.
    static QString recordedText(int key, Qt::KeyboardModifiers modifiers);
    // A portable key text as the user reads it: the space bar's name in the
    // program's language.
    static QString shownKeyText(const QString &portable);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onButton(bool checked, const QVariant &id);

    QLabel *m_keyLabel = nullptr;
    QString m_keyText;
};

#endif // IHOTKEYSETTING_H

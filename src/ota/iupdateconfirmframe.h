#ifndef IUPDATECONFIRMFRAME_H
#define IUPDATECONFIRMFRAME_H

#include "widgets/icustomwidget.h"

class ITextIconButton;
class QLabel;

// Asks whether a found software or firmware version should be installed,
// with its notes and a "Skip version" choice.
class IUpdateConfirmFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IUpdateConfirmFrame(const QString &version, const QString &notes, QWidget *parent);

    // Runs the question modally: true only for "Yes"; *skip tells whether
    // "Skip version" was checked, however the dialog closed.
    static bool confirm(const QString &version, const QString &notes, bool *skip, QWidget *parent);

private:
    bool m_accepted = false;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_notesLabel = nullptr;
    ITextIconButton *m_skipButton = nullptr;
};

#endif // IUPDATECONFIRMFRAME_H

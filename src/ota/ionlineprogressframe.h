#ifndef IONLINEPROGRESSFRAME_H
#define IONLINEPROGRESSFRAME_H

#include "widgets/icustomwidget.h"

class IApplication;
class QLabel;
class QProgressBar;

// Progress of a software download (mode 1) or of a firmware download and
// burn (mode 0), with a warning and "Cancel"; a firmware upgrade cannot be
// cancelled once its burn has begun.
class IOnlineProgressFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IOnlineProgressFrame(IApplication *application, QWidget *parent);

    // show false closes the dialog; true runs it modally in the mode and
    // returns when it closes.
    void showProgress(bool show, int mode);
    int mode() const { return m_mode; }
    int value() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onCancel();
    void fitToContent();

    QLabel *m_progressLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_warningLabel = nullptr;
    int m_mode = 0;
};

#endif // IONLINEPROGRESSFRAME_H

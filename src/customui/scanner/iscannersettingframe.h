#ifndef ISCANNERSETTINGFRAME_H
#define ISCANNERSETTINGFRAME_H

#include "widgets/icustomwidget.h"

class IApplication;
class QButtonGroup;
class QComboBox;

// "Scan Settings": the capture resolution (4:3, at least 1600 x 1200) and the
// processing options of book, certificate and document scans. Every option
// is written to its key when clicked; the resolution when the dialog closes.
class IScannerSettingFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IScannerSettingFrame(IApplication *app, const QString &title, QWidget *parent);

    // Refills the resolution list from the current camera; a capture size the
    // camera does not offer gives way to the last listed size.
    void refreshResolutions();
    QComboBox *resolutionBox() const { return m_resolutionBox; }

signals:
    void sgScannerCertificatesMerge(bool merge);

public slots:
    void slCurrentIndexChanged(int index);

private:
    void onOptionClicked(bool checked, int id);

    IApplication *m_app;
    bool m_resolutionReady = false;
    QComboBox *m_resolutionBox = nullptr;
    QButtonGroup *m_mergeGroup = nullptr;
};

#endif // ISCANNERSETTINGFRAME_H

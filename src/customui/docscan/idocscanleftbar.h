#ifndef IDOCSCANLEFTBAR_H
#define IDOCSCANLEFTBAR_H

#include "iimagetansformthread.h"
#include "widgets/ibaseframe.h"

class IApplication;
class IToolBox;

// The document-scan screen's settings panel: colour mode, a tool box of the
// seven scan modes whose items hold their options, and "Camera Settings".
// Option clicks change the docscan globals (written at exit); a newly
// selected item emits its scan mode.
class IDocScanLeftBar : public IBaseFrame
{
    Q_OBJECT
public:
    IDocScanLeftBar(IApplication *app, QWidget *parent);

    // Selects the item of a scan mode (any unknown mode: the first item);
    // emits sgScannerMode only when the selection changes.
    void setScannerMode(int mode);
    IToolBox *toolBox() const { return m_toolBox; }

    // Tool-box index of a scan mode and scan mode of an index.
    static int indexOfMode(int mode);
    static int modeOfIndex(int index);

signals:
    void sgScannerMode(IScannerMode mode);

private:
    QWidget *createOptionPage(const QList<QPair<int, QString>> &options);
    void onButtonClick(bool checked, int id);

    IApplication *m_app;
    IToolBox *m_toolBox = nullptr;
};

#endif // IDOCSCANLEFTBAR_H

#ifndef IDOCCAMERAPOPUPBAR_H
#define IDOCCAMERAPOPUPBAR_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// Pop-up bar of the document-camera screen: the colour pattern and the
// processing options of a capture, read by the screen at capture time.
class IDoccameraPopupbar : public IBaseFrame
{
    Q_OBJECT
public:
    enum ButtonId : int {
        Color = 0,
        Stamp = 1,
        BlackAndWhite = 2,
        Grayscale = 3,
        RemoveBorders = 4,
        RemoveBackground = 5,
        Barcode = 6,
        IDCardReader = 7
    };

    IDoccameraPopupbar(IApplication *app, QWidget *parent);

    // Applies the tab, sits on the screen's "See more features" button and
    // shows itself; false hides it.
    void showPopup(const bool &show, int tab);
    // 1 Document shows "Barcode&QR code", 2 Certificate "ID card reader";
    // hidden choices keep their state.
    void setTab(int tab);

    int colorMode() const;
    bool isRemoveBordersChecked();
    bool isRemoveBackgroundChecked();
    bool isBarcodeChecked();
    bool isIDCardChecked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateUI();

    IApplication *m_app;
    QButtonGroup *m_group = nullptr;
};

#endif // IDOCCAMERAPOPUPBAR_H

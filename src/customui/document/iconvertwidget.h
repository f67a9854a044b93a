#ifndef ICONVERTWIDGET_H
#define ICONVERTWIDGET_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// "Format convert" page of the batch frame: the target format, the PDF
// page mode and the TIF compression.
class IConvertWidget : public IBaseFrame
{
    Q_OBJECT
public:
    // Format ids: 1 PDF, 2 TIF, 3 JPG, 4 PNG, 5 BMP.
    enum Format { Pdf = 1, Tif = 2, Jpg = 3, Png = 4, Bmp = 5 };
    static constexpr int CloseId = 0;

    IConvertWidget(IApplication *app, QWidget *parent);

    // Format id, PDF page mode (0 adaptive, 1 centred, 2 original) and TIF
    // compression tag (1 none, 5 LZW).
    void getOptions(int &format, int &dimensions, int &compression);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void checkDefaults();

    IApplication *m_app;
    QButtonGroup *m_formatGroup = nullptr;
    QButtonGroup *m_dimensionsGroup = nullptr;
    QButtonGroup *m_compressionGroup = nullptr;
};

#endif // ICONVERTWIDGET_H

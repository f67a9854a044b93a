#ifndef IPRINTPREVIEWDIALOG_H
#define IPRINTPREVIEWDIALOG_H

#include <QPrintPreviewDialog>

// The print preview of batch printing: announces its end, so the dialog it
// is embedded in closes with it.
class IPrintPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    IPrintPreviewDialog(QPrinter *printer, QWidget *parent, Qt::WindowFlags flags);

    void done(int result) override;

signals:
    void sgDone(int result);
};

#endif // IPRINTPREVIEWDIALOG_H

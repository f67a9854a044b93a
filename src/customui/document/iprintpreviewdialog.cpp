/*
 * Emits sgDone with the dialog's result before QPrintPreviewDialog::done carries out the actual
 * closing.
 */
#include "customui/document/iprintpreviewdialog.h"

IPrintPreviewDialog::IPrintPreviewDialog(QPrinter *printer, QWidget *parent, Qt::WindowFlags flags)
    : QPrintPreviewDialog(printer, parent, flags)
{}

void IPrintPreviewDialog::done(int result)
{
    emit sgDone(result);
    QPrintPreviewDialog::done(result);
}

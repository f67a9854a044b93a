#ifndef IBARCODEFRAME_H
#define IBARCODEFRAME_H

#include "widgets/icustomwidget.h"

class IApplication;
class QLabel;
class QScrollArea;

// "Barcode recognition results": shows a decoded text, which is already in
// the barcode list of the document folder, and offers to copy it or to open
// that folder. One dialog per screen, reused for every result.
class IBarcodeFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IBarcodeFrame(IApplication *app, QWidget *parent);

    // Shows the text and runs the dialog; while it is already open, only its
    // text and folder change.
    void setResult(const QString &text, const QString &folder);

    QLabel *contentLabel() const { return m_content; }
    QLabel *hintLabel() const { return m_hint; }
    // Holds the content label; scrolls when the text is taller than the screen allows.
    QScrollArea *contentArea() const { return m_contentArea; }
    // The decoded text as it came, without the label's break chances.
    QString text() const { return m_text; }
    QString folder() const { return m_folder; }

private:
    void CreateUI();
    void fitToText();
    void onButtonClick(int id);

    IApplication *m_app;
    QLabel *m_content = nullptr;
    QLabel *m_hint = nullptr;
    QScrollArea *m_contentArea = nullptr;
    QString m_text;
    QString m_folder;
};

#endif // IBARCODEFRAME_H

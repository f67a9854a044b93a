#ifndef ICOLORDIALOG_H
#define ICOLORDIALOG_H

#include <QColor>
#include <QImage>

#include "widgets/icustomwidget.h"

class IIToolButton;
class QLabel;
class QStackedLayout;
class QToolButton;

// The program's modal colour picker: thirty swatches and, behind "More", a
// spectrum whose clicked pixel is the colour.
class IColorDialog : public ICustomWidget
{
    Q_OBJECT
public:
    // Created on first use with the main window as parent.
    static IColorDialog *instance();

    explicit IColorDialog(QWidget *parent);

    // Runs the dialog; the chosen colour, or an invalid one when cancelled
    // or closed. A colour that is no swatch starts at #E0FFFF.
    QColor getColor(QColor current);

    QLabel *colorLabel() const { return m_colorLabel; }
    QToolButton *spectrumButton() const { return m_spectrumButton; }
    QImage spectrum() const { return m_spectrum; }
    IIToolButton *textButton(int id) const;

private:
    void markSwatches(const QColor &color);
    void onSpectrumClicked();
    void showPage(int page);
    void onCancel();

    QLabel *m_colorLabel = nullptr;
    QStackedLayout *m_pages = nullptr;
    IIToolButton *m_backButton = nullptr;
    IIToolButton *m_moreButton = nullptr;
    IIToolButton *m_selectButton = nullptr;
    IIToolButton *m_cancelButton = nullptr;
    QToolButton *m_spectrumButton = nullptr;
    QImage m_spectrum;
};

#endif // ICOLORDIALOG_H

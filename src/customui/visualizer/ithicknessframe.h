#ifndef ITHICKNESSFRAME_H
#define ITHICKNESSFRAME_H

#include "customui/visualizer/ipopupframe.h"

class QButtonGroup;
class QComboBox;

// Pen pop-up for the line style (solid or dashed) and seven thicknesses,
// stored as "pencil/linestyle" and "pencil/thickness".
class IThicknessFrame : public IPopupFrame
{
    Q_OBJECT
public:
    IThicknessFrame(IApplication *app, QWidget *parent);

    virtual void setThickness(const int &thickness);
    virtual int thickness();
    virtual void initUI();

    QComboBox *styleBox() const { return m_styleBox; }

public slots:
    void slButtonClick(bool checked, QVariant thickness);

private:
    int m_thickness = 0;
    QComboBox *m_styleBox = nullptr;
    QButtonGroup *m_group = nullptr;
};

#endif // ITHICKNESSFRAME_H

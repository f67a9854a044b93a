#ifndef IDOCCAMERALEFTBAR_H
#define IDOCCAMERALEFTBAR_H

#include "widgets/ibaseframe.h"

class IApplication;
class QButtonGroup;

// Left bar of the document-camera screen: the crop choices and the view and
// camera tools. It only holds state; the screen reads the checked crop choice
// when it builds a capture job.
class IDoccameraLeftbar : public IBaseFrame
{
    Q_OBJECT
public:
    // Crop choices share group ids: "Auto edging" and "Multi-target edging"
    // both crop detected documents.
    enum ButtonId : int {
        OriginalImage = 1,
        AutoEdging = 2,
        ManualMode = 3,
        Rotate = 4,
        ZoomIn = 5,
        ZoomOut = 6,
        Reset = 7,
        AutoFocus = 8,
        ImageCalibration = 9,
        Ocr = 10,
        SecondaryCamera = 11,
        MultiTargetEdging = 12
    };

    IDoccameraLeftbar(IApplication *app, QWidget *parent);

    // 1 Document: crop choices enabled, "Original image" chosen; 2
    // Certificate: crop choices disabled, "Auto edging" chosen. Either choice
    // is announced through sgButtonClick; other values change nothing.
    void setTab(int tab);
    // 0 whole picture, 1 detected document(s), 2 drawn area.
    int cropMode() const;
    bool isMultiTarget() const;
    QButtonGroup *cropGroup() const { return m_group; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateUI();
    void choose(int id);

    IApplication *m_app;
    QButtonGroup *m_group = nullptr;
};

#endif // IDOCCAMERALEFTBAR_H

#ifndef IRECORDVIDEOFRAME_H
#define IRECORDVIDEOFRAME_H

#include "widgets/icustomwidget.h"

class IApplication;
class QLabel;

// "Exit recording": the length of a finished recording and the offer to open
// the video folder.
class IRecordVideoFrame : public ICustomWidget
{
    Q_OBJECT
public:
    IRecordVideoFrame(IApplication *app, QWidget *parent);

    int showResult(const QString &text);
    QString resultText() const;

private:
    void initUI();
    void onButton(int id);

    IApplication *m_app = nullptr;
    QLabel *m_resultLabel = nullptr;
};

#endif // IRECORDVIDEOFRAME_H

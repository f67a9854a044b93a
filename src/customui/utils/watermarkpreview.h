#ifndef WATERMARKPREVIEW_H
#define WATERMARKPREVIEW_H

#include <QWidget>

// A framed area kept for a preview of the watermark; it draws its frame only.
class WatermarkPreview : public QWidget
{
public:
    explicit WatermarkPreview(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#endif // WATERMARKPREVIEW_H

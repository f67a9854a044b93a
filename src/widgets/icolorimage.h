#ifndef ICOLORIMAGE_H
#define ICOLORIMAGE_H

#include <QImage>
#include <QWidget>

// Paints the colour dialog's spectrum: a rainbow from left to right,
// lightened towards white at the top and darkened towards black at the
// bottom. Never shown; rendered into an image.
class IColorImage : public QWidget
{
    Q_OBJECT
public:
    static IColorImage *instance();

    virtual QImage getImage(QSize size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IColorImage() = default;
};

#endif // ICOLORIMAGE_H

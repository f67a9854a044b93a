#ifndef ITEMPWIDGET_H
#define ITEMPWIDGET_H

#include <QImage>
#include <QWidget>

class QLabel;
class QMovie;

// Placeholder of a capture still being processed: the capture's picture
// under a loading animation; a red "!" when the capture failed.
class ITempWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ITempWidget(const QImage &image, QWidget *parent = nullptr);
    ~ITempWidget() override;

    // The capture failed: the animation stops and the "!" shows.
    void showFailure();
    void stopAnimation();
    bool isFailed() const;

private:
    QLabel *m_background = nullptr;
    QLabel *m_animationLabel = nullptr;
    QLabel *m_failureLabel = nullptr;
    QMovie *m_movie = nullptr;
};

#endif // ITEMPWIDGET_H

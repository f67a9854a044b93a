#ifndef IREADASSISTFRAME_H
#define IREADASSISTFRAME_H

#include <QImage>
#include <QList>
#include <QWidget>

class IApplication;
class IVisualizer;
class QLabel;

// The reading aid: an overlay that follows the mouse vertically. Mode 1
// draws a reading line under a yellow band and can show a loupe of the live
// picture beside the cursor; mode 2 blacks out everything but a reading
// window. Each step of the tool moves on: line, window, off.
class IReadAssistFrame : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Off = 0, ReadingLine = 1, ReadingWindow = 2 };

    IReadAssistFrame(IApplication *app, QWidget *parent);

    void showFrame(const bool &show);
    bool isLoupeVisible() const;
    void updateLoupe(QImage frame);

    int mode() const { return m_mode; }
    int bandHeight() const { return m_band; }
    int lineY() const { return m_lineY; }
    QLabel *loupe() const { return m_loupe; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeLoupe();
    IVisualizer *visualizer() const;

    int m_lineY = 0;
    int m_band = 0;
    IApplication *m_app;
    int m_mode = Off;
    int m_heightIndex = 0;
    const QList<int> m_lineHeights{0, 90, 120, 150};
    const QList<int> m_windowHeights{50, 65, 95};
    QLabel *m_loupe = nullptr;
};

#endif // IREADASSISTFRAME_H

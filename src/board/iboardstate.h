#ifndef IBOARDSTATE_H
#define IBOARDSTATE_H

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QVariant>

// The source tinted so that the parts near the hue of from (within tolerance
// degrees) take the hue, saturation and lightness of to; the alpha of every
// pixel stays.
QImage recolorImage(const QImage &source, const QColor &from, const QColor &to, int tolerance);

// The drawing state of one board: ink, figure colours and thickness, line
// style and point eraser size. Every change is announced with its type.
class IBoardState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int inkOpacity READ inkOpacity WRITE setInkOpacity)
    Q_PROPERTY(double inkThickness READ inkThickness WRITE setInkThickness)
    Q_PROPERTY(int figureThickness READ figureThickness WRITE setFigureThickness)
    Q_PROPERTY(QColor inkColor READ inkColor WRITE setInkColor)
    Q_PROPERTY(QColor figureForeground READ figureForeground WRITE setFigureForegroundColor)
    Q_PROPERTY(QColor figureBackground READ figureBackground WRITE setFigureBackgroundColor)
    Q_PROPERTY(QSizeF pointEraserSize READ pointEraserSize WRITE setPointEraserSize)
public:
    enum NotifyStatePropertyType {
        InkOpacity = 0,
        InkColor = 1,
        InkThickness = 2,
        LineStyle = 3,
        Unused = 4,
        FigureForeground = 5,
        FigureBackground = 6,
        FigureThickness = 7,
        PointEraserSize = 8,
    };
    Q_ENUM(NotifyStatePropertyType)

    explicit IBoardState(QObject *parent = nullptr);

    int inkOpacity() const { return m_inkOpacity; }
    double inkThickness() const { return m_inkThickness; }
    int figureThickness() const { return m_figureThickness; }
    QColor inkColor() const { return m_inkColor; }
    QColor figureForeground() const { return m_figureForeground; }
    QColor figureBackground() const { return m_figureBackground; }
    QSizeF pointEraserSize() const { return m_pointEraserSize; }
    int lineStyle() const { return m_lineStyle; }

    // These four announce only a change.
    void setInkOpacity(int opacity);
    void setInkColor(const QColor &color);
    void setInkThickness(int thickness);
    void setLineStyle(int style);
    // These three announce every call.
    void setFigureForegroundColor(const QColor &color);
    void setFigureBackgroundColor(const QColor &color);
    void setFigureThickness(int thickness);
    void setPointEraserSize(const QSizeF &size);

signals:
    void notifyStateChanged(IBoardState::NotifyStatePropertyType type, const QVariant &value);

private:
    int m_inkOpacity = 255;
    double m_inkThickness = 10.0;
    int m_figureThickness = 0;
    QColor m_inkColor = Qt::black;
    QColor m_figureForeground;
    QColor m_figureBackground;
    QSizeF m_pointEraserSize;
    int m_lineStyle = Qt::SolidLine;
};

#endif // IBOARDSTATE_H

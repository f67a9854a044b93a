#ifndef BOARDRIG_H
#define BOARDRIG_H

// Shared fixture of the board tests: a board built the way the camera screens
// build theirs, shown in a host widget of a known size, and a recorder of the
// device events its modes accept.

#include <QDir>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "board/iboard.h"
#include "board/ipixmapitem.h"
#include "board/islide.h"
#include "board/item/ielementimpl.h"
#include "board/model/ideviceargs.h"
#include "board/model/ideviceeventargs.h"
#include "board/model/imode.h"
#include "board/model/imodeeventhandle.h"
#include "board/model/imodemanager.h"
#include "customui/cameraboard.h"
#include "screenshots.h"

namespace boardrig {

using kvtest::screenshot;
using kvtest::shotFolder;

// A frame of four coloured quadrants: red, green / blue, yellow.
inline QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const int w = width / 2;
    const int h = height / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QRgb c = x < w ? (y < h ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                           : (y < h ? qRgb(0, 255, 0) : qRgb(255, 255, 0));
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// Name of the quadrant colour nearest to a pixel, or "?".
inline QString colourName(QRgb p)
{
    const struct
    {
        QRgb rgb;
        const char *name;
    } names[] = {{qRgb(255, 0, 0), "red"},      {qRgb(0, 255, 0), "green"}, {qRgb(0, 0, 255), "blue"},
                 {qRgb(255, 255, 0), "yellow"}, {qRgb(0, 0, 0), "black"},   {qRgb(255, 255, 255), "white"}};
    for (const auto &n : names) {
        if (qAbs(qRed(p) - qRed(n.rgb)) < 40 && qAbs(qGreen(p) - qGreen(n.rgb)) < 40 &&
            qAbs(qBlue(p) - qBlue(n.rgb)) < 40)
            return n.name;
    }
    return "?";
}

// An element of any item type: a filled rectangle.
class FakeElement : public QGraphicsRectItem, public IElementImpl<FakeElement>
{
public:
    FakeElement(int type, const QRectF &rect, const QColor &color = Qt::magenta)
        : QGraphicsRectItem(rect), m_type(type)
    {
        setBrush(color);
        setPen(Qt::NoPen);
    }
    int type() const override { return m_type; }
    IElement *clone() const override { return new FakeElement(m_type, rect(), brush().color()); }

private:
    int m_type;
};

// The screen a board lives on; remembers the keys that reach it.
class Host : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

// The board in a host of the given size, shown and exposed.
struct Rig
{
    Host host;
    IBoard *board = nullptr;

    explicit Rig(int kind, QSize size = QSize(800, 600), int startMode = 1)
    {
        host.resize(size);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        board = createCameraBoard(&host, kind, startMode);
        layout->addWidget(board);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    ~Rig() { destroyCameraBoard(board); }

    ISlide *slide() const { return board->currentSlide(); }
    IPixmapItem *video() const { return static_cast<IPixmapItem *>(board->videoItem()); }
    QWidget *viewport() const { return board->viewport(); }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, pos, viewport()->mapToGlobal(pos), button, buttons, modifiers);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    void press(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonPress, pos, button, button);
    }
    void move(QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        mouse(QEvent::MouseMove, pos, Qt::NoButton, buttons);
    }
    void release(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
    }
    void drag(QPoint from, QPoint to, int steps = 4)
    {
        press(from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * i / steps);
        release(to);
    }
};

// Records what a mode's event handle announces: "D", "M" or "U" with the
// position and the device id.
class EventLog : public QObject
{
public:
    QStringList events;

    explicit EventLog(IModeBase *mode)
    {
        IModeEventHandle *h = mode->eventHandle();
        connect(h, &IModeEventHandle::devicePress, this, [this](IDeviceArgs *a) { add("D", a); });
        connect(h, &IModeEventHandle::deviceMove, this, [this](IDeviceArgs *a) { add("M", a); });
        connect(h, &IModeEventHandle::deviceRelease, this, [this](IDeviceArgs *a) { add("U", a); });
    }
    QString joined() const { return events.join(' '); }

private:
    void add(const char *what, IDeviceArgs *a)
    {
        events << QString("%1(%2,%3)#%4")
                      .arg(what)
                      .arg(a->args->pos().x())
                      .arg(a->args->pos().y())
                      .arg(a->args->deviceId());
    }
};

} // namespace boardrig

#endif // BOARDRIG_H

#ifndef X11WINDOWS_H
#define X11WINDOWS_H

// The top-level windows another program shows on the test's X display, and
// the input a window manager or a user would give them: a close request,
// pointer clicks and wheel turns (XTest, so the program sees real input).

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kvtest {

struct X11Window
{
    Window id = 0;
    QRect geometry; // in root coordinates
};

// A window of another program can go between listing it and reading it.
inline int ignoreVanishedWindow(Display *, XErrorEvent *error)
{
    return error->error_code == BadWindow ? 0 : 1;
}

// The mapped top-level windows whose _NET_WM_PID is pid, in stacking order
// (bottom first).
inline QList<X11Window> windowsOf(Display *display, qint64 pid)
{
    QList<X11Window> found;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return found;
    XSync(display, False);
    const XErrorHandler previous = XSetErrorHandler(ignoreVanishedWindow);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        XSetErrorHandler(previous);
        return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data && items == 1) {
            const qint64 owner = *reinterpret_cast<unsigned long *>(data);
            XWindowAttributes attributes;
            if (owner == pid && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                int x = 0, y = 0;
                Window child;
                XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
                found << X11Window{children[i], QRect(x, y, attributes.width, attributes.height)};
            }
        }
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

// The process's main window: its first viewable window at least minWidth
// wide, or 0.
inline Window findWindowOf(Display *display, qint64 pid, QSize *size, int minWidth = 1200)
{
    for (const X11Window &w : windowsOf(display, pid)) {
        if (w.geometry.width() >= minWidth) {
            *size = w.geometry.size();
            return w.id;
        }
    }
    return 0;
}

// What a window manager sends when the user closes a window.
inline void requestClose(Display *display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Presses and releases a pointer button (1 left, 4 and 5 the wheel) at a
// point of the screen.
inline void pressButtonAt(Display *display, const QPoint &at, unsigned int button)
{
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
    XFlush(display);
    // Let the program see the pointer arrive before the press.
    QThread::msleep(50);
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
    XFlush(display);
}

} // namespace kvtest

#endif // X11WINDOWS_H

/*
 * Keeps the main window in a QPointer, which turns null when that window is destroyed.
 */
#include "widgets/toolkitwindow.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_toolkitMainWindow;
}

void setToolkitMainWindow(QWidget *window)
{
    g_toolkitMainWindow = window;
}

QWidget *toolkitMainWindow()
{
    return g_toolkitMainWindow;
}

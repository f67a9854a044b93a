#ifndef TOOLKITWINDOW_H
#define TOOLKITWINDOW_H

class QWidget;

// The window the toolkit's shared dialogs and toasts belong to: handed in
// once by the application when it has made its main window; null before and
// after that window's life.
void setToolkitMainWindow(QWidget *window);
QWidget *toolkitMainWindow();

#endif // TOOLKITWINDOW_H

/*
 * Makes a square, fixed-size button that shows the given text above an "S", both as labels centred
 * by a layout with stretches at either end.
 */
#include "customui/visualizer/itimebutton.h"

#include <QLabel>
#include <QVBoxLayout>

#include "iglobals.h"

ITimeButton::ITimeButton(QString text, QWidget *parent) : QToolButton(parent)
{
    setFixedSize(int(160 * g_scale), int(160 * g_scale));
    setStyleSheet(
        QStringLiteral("QToolButton{border:none;background:#DDDDDD;border-radius:%1px;}").arg(6 * g_scale));
    QLabel *number = createFontLabel(text, QColor(51, 51, 51), getFont(60, QFont::Bold), this);
    QLabel *unit = createColorLabel("S", QColor(102, 102, 102), this);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    for (QLabel *label : {number, unit}) {
        label->setAlignment(Qt::AlignCenter);
        // Lets clicks on the labels go straight to the button beneath them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
    layout->addStretch();
}

/*
 * Asks for one of two scan screens and switches the main window to it. A click on either button
 * goes through one handler, which changes the screen and then closes the dialog as accepted; the
 * close signal rejects the dialog and leaves the screen alone.
 */
#include "customui/document/ijumpframe.h"

#include "iapplication.h"
#include "iglobals.h"
#include "customui/utils/imainwindow.h"
#include "widgets/iitoolbutton.h"

#include <QBoxLayout>
#include <QLabel>

namespace {
enum { CameraScannerId = 0, BookScannerId = 1 };
}

IJumpFrame::IJumpFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Scan type switch"), true, parent), m_app(app)
{
    setMoveEnable(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(60 * g_scale), int(70 * g_scale), int(60 * g_scale), int(30 * g_scale));
    layout->setSpacing(0);
    QLabel *text =
        createFontLabel(tr("Please select the scan type."), QColor(51, 51, 51), getNormalFont(14), this);
    layout->addWidget(text);
    layout->addSpacing(int(20 * g_scale));
    auto *row = new QHBoxLayout;
    row->addStretch();
    const QColor grey(221, 221, 221), dark(51, 51, 51), none(Qt::transparent);
    row->addWidget(createColorTextButton(CameraScannerId, tr("Camera Scanner"), QSize(100, 30), dark, grey,
                                         none, none, 2, this));
    row->addWidget(createColorTextButton(BookScannerId, tr("Book Scanner"), QSize(100, 30), dark, grey, none,
                                         none, 2, this));
    row->addStretch();
    layout->addLayout(row);
    layout->addSpacing(int(30 * g_scale));
    connect(this, &ICustomWidget::sgClose, this, &QDialog::reject);
    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, const QVariant &id) {
        // Without an application or a main window there is nothing to switch, yet the dialog still
        // closes as accepted.
        IMainWindow *frame = m_app ? m_app->mainWindow() : nullptr;
        // An id other than CameraScannerId gives the book scanner, so a third button would need
        // its own case here.
        if (frame)
            frame->switchMode(id.toInt() == CameraScannerId ? PageDoccamera : PageScanner, true);
        accept();
    });
}

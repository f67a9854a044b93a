/*
 * Offers the three scan types as a rounded row of radio buttons and keeps the chosen one in
 * g_scannerType. The constructor builds and sizes the row; showFrame then works out its place anew
 * on each showing, because the button it hangs over may have moved with the window.
 */
#include "customui/scanner/iscannerpopupbar.h"

#include <QButtonGroup>
#include <QHBoxLayout>

#include "customui/scanner/iscanner.h"
#include "iapplication.h"
#include "iglobals.h"
#include "widgets/itexticonbutton.h"

namespace {

// The screen's button that opens the bar; its icon is 50 wide.
const int kOpenerId = 2;
const int kOpenerHalfWidth = 25;

} // namespace

IScannerPopupbar::IScannerPopupbar(IApplication *app, QWidget *parent)
    : IBaseFrame(parent), m_app(app), m_group(new QButtonGroup(this))
{
    Q_INIT_RESOURCE(screens);
    const int height = int(50 * g_scale);
    setFixedHeight(height);
    setRadius(height / 2.0);
    setRoundColor(QColor(0, 5, 22, 178));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(30 * g_scale), 0, int(30 * g_scale), 0);
    layout->setSpacing(int(15 * g_scale));
    const QList<QPair<int, QString>> types = {
        {ScannerTypeManual, tr("Manual Scan")},
        {ScannerTypeAuto, tr("Auto Scan")},
        {ScannerTypeContinuous, tr("Continuous Scan")},
    };
    for (const auto &type : types) {
        ITextIconButton *button = createTextIconButton(
            type.first, type.second, ":/doccamera/doccamera/radio1.svg", ":/doccamera/doccamera/radio2.svg",
            ":/doccamera/doccamera/radio3.svg", QSize(26, 26), true, 2, 6, 0, this);
        button->setTextColor(QColor(176, 176, 176));
        button->setHoverTextColor(Qt::white);
        button->setCheckedTextColor(Qt::white);
        m_group->addButton(button, type.first);
        layout->addWidget(button);
    }
    setButtonChecked(g_scannerType, true);
    // The button ids are the scan type values themselves, so the clicked id is stored without any
    // mapping.
    connect(this, &IBaseFrame::sgButtonClick, this,
            [](bool, const QVariant &id) { g_scannerType = id.toInt(); });
    // showFrame centres the bar by its width(), so the size has to be settled before the first
    // showing.
    adjustSize();
}

void IScannerPopupbar::showFrame(const bool &show)
{
    if (show && parentWidget()) {
        IScanner *scanner = m_app ? m_app->getScanner() : nullptr;
        // Without an application object, or while it has no scanner, the parent serves if it is
        // the scanner screen. If neither is found, the bar shows where it last stood.
        if (!scanner)
            scanner = qobject_cast<IScanner *>(parentWidget());
        if (scanner) {
            const QPoint p = parentWidget()->mapFromGlobal(scanner->getButtonPos(kOpenerId));
            // The bar's middle goes over the opener's middle and its lower edge onto the opener's
            // top. At scale 1, with the opener at (400, 700) and a bar 300 by 50, that is x = 400
            // + 25 - 150 = 275 and y = 700 - 50 = 650.
            move(int(p.x() + kOpenerHalfWidth * g_scale - width() / 2), p.y() - height());
        }
    }
    IBaseFrame::showFrame(show);
    if (show)
        raise();
}

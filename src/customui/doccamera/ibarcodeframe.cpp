/*
 * Shows a decoded barcode in a dialog with buttons to copy it or open its folder. setResult()
 * stores the folder, puts the text in the label and runs the dialog; a click comes back through
 * sgButtonClick with the button's id and closes it. The text is kept in the label alone, so the
 * copy button reads it from there.
 */
#include "customui/doccamera/ibarcodeframe.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "iglobals.h"
#include "widgets/iitoolbutton.h"

namespace {

enum ButtonId { CopyId = 0, OpenFolderId = 1 };

} // namespace

IBarcodeFrame::IBarcodeFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Barcode recognition results"), true, parent)
    , m_app(app)
{
    CreateUI();
    connect(this, &ICustomWidget::sgButtonClick, this, [this](bool, const QVariant &id) { onButtonClick(id.toInt()); });
}

void IBarcodeFrame::CreateUI()
{
    const auto s = [](int v) { return int(v * g_scale); };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(s(40), s(50), s(40), s(30));
    layout->setSpacing(0);

    // Holds the no-barcode text until the first setResult().
    m_content = createFontLabel(tr("No barcode"), QColor(44, 48, 61), getFont(20, 75), this);
    // A decoded text is outside input: shown as it is, never as markup.
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);
    m_content->setAlignment(Qt::AlignCenter);
    m_content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_content->setMaximumWidth(s(600));
    layout->addWidget(m_content, 0, Qt::AlignHCenter);
    layout->addSpacing(s(10));
    layout->addWidget(createColorLabel(tr("The barcode content has been saved to exce"), QColor(102, 102, 102), this),
                      0, Qt::AlignHCenter);
    layout->addSpacing(s(20));

    auto *row = new QHBoxLayout;
    row->setSpacing(s(20));
    row->addStretch();
    row->addWidget(createColorTextButton(CopyId, tr("Copy to clipboard"), QSize(150, 30), Qt::white,
                                         QColor(44, 48, 61), Qt::transparent, Qt::transparent, 4, this));
    row->addWidget(createColorTextButton(OpenFolderId, tr("Open Directory"), QSize(150, 30), QColor(221, 221, 221),
                                         QColor(51, 51, 51), Qt::transparent, Qt::transparent, 4, this));
    row->addStretch();
    layout->addLayout(row);
}

void IBarcodeFrame::setResult(const QString &text, const QString &folder)
{
    m_folder = folder;
    m_content->setText(text);
    // The label is sized to the new text before the dialog is sized around it.
    m_content->adjustSize();
    adjustSize();
    // exec() blocks until the dialog closes. A result that comes while it is open just replaces
    // text and folder; a second exec() would nest another event loop.
    if (isVisible())
        return;
    exec();
}

void IBarcodeFrame::onButtonClick(int id)
{
    switch (id) {
    case CopyId:
        // text() is the string as set, without the line breaks that word wrapping shows.
        QApplication::clipboard()->setText(m_content->text(), QClipboard::Clipboard);
        accept();
        break;
    case OpenFolderId:
        openUrl(m_folder);
        accept();
        break;
    default:
        break;
    }
}

/*
 * Shows a decoded barcode text in a dialog sized to fit it, with buttons that copy the text or
 * open its folder. setResult() stores text and folder, has fitToText() lay out the label and
 * resize the dialog, then runs it modally unless it is already visible. The raw text stays in
 * m_text, while the label gets a copy with extra break chances. Measuring and copying therefore
 * use m_text, and the label's height comes from the copy.
 */
#include "customui/ibarcodeframe.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "iglobals.h"
#include "widgets/iitoolbutton.h"

namespace {

enum ButtonId { CopyId = 0, OpenFolderId = 1 };

// Widest line of the content, before it wraps.
const int kLineWidth = 600;

// A word wider than the line gets a break chance (a zero-width space)
// between every two characters, so it wraps anywhere instead of running out
// of the label; other words wrap at their spaces.
QString wrappable(const QString &text, const QFontMetrics &metrics, int width)
{
    // Spaces and newlines are copied one by one, so the text's own line structure survives. Only a
    // word wider than width is changed: "ABC" would become A, break, B, break, C.
    const QChar breakChance(0x200B);
    QString out;
    int i = 0;
    while (i < text.size()) {
        if (text.at(i).isSpace()) {
            out += text.at(i++);
            continue;
        }
        int end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(i, end - i);
        i = end;
        if (metrics.horizontalAdvance(word) <= width) {
            out += word;
            continue;
        }
        // Boundaries are taken between graphemes, so a surrogate pair or a letter with combining
        // marks is never split. toNextBoundary() returns -1 past the end, which ends the loop, and
        // the from > 0 test keeps a break chance from leading the word.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
        int from = 0;
        for (int to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
            if (from > 0)
                out += breakChance;
            out += word.midRef(from, to - from);
            from = to;
        }
    }
    return out;
}

} // namespace

IBarcodeFrame::IBarcodeFrame(IApplication *app, QWidget *parent)
    : ICustomWidget(tr("Barcode recognition results"), true, parent), m_app(app)
{
    CreateUI();
    connect(this, &ICustomWidget::sgButtonClick, this,
            [this](bool, const QVariant &id) { onButtonClick(id.toInt()); });
}

void IBarcodeFrame::CreateUI()
{
    const auto s = [](int v) { return int(v * g_scale); };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(s(40), s(50), s(40), s(30));
    layout->setSpacing(0);

    m_text = tr("No barcode");
    m_content = createFontLabel(m_text, QColor(44, 48, 61), getFont(20, 75), this);
    // A decoded text is outside input: shown as it is, never as markup.
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);
    m_content->setAlignment(Qt::AlignCenter);
    m_content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_contentArea = new QScrollArea(this);
    m_contentArea->setFrameShape(QFrame::NoFrame);
    m_contentArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contentArea->setWidgetResizable(false);
    m_contentArea->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    m_contentArea->viewport()->setAutoFillBackground(false);
    m_contentArea->setWidget(m_content);
    layout->addWidget(m_contentArea, 0, Qt::AlignHCenter);
    layout->addSpacing(s(10));
    m_hint = createColorLabel(tr("The barcode content has been saved to exce"), QColor(102, 102, 102), this);
    layout->addWidget(m_hint, 0, Qt::AlignHCenter);
    layout->addSpacing(s(20));

    auto *row = new QHBoxLayout;
    row->setSpacing(s(20));
    row->addStretch();
    row->addWidget(createColorTextButton(CopyId, tr("Copy to clipboard"), QSize(150, 30), Qt::white,
                                         QColor(44, 48, 61), Qt::transparent, Qt::transparent, 4, this));
    row->addWidget(createColorTextButton(OpenFolderId, tr("Open Directory"), QSize(150, 30),
                                         QColor(221, 221, 221), QColor(51, 51, 51), Qt::transparent,
                                         Qt::transparent, 4, this));
    row->addStretch();
    layout->addLayout(row);
    // Runs last because it needs the label, the scroll area and the finished layout.
    fitToText();
}

void IBarcodeFrame::fitToText()
{
    const int lineWidth = int(kLineWidth * g_scale);
    const QFontMetrics metrics(m_content->font());
    // The text is set before heightForWidth() below, which measures what the label holds at that
    // moment.
    m_content->setText(wrappable(m_text, metrics, lineWidth));
    // Starts at 1 so that an empty text still gives the label a width.
    int widest = 1;
    for (const QString &line : m_text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // One pixel is added to the widest line, and the sum is capped at the line width. With a scale
    // of 1 and no margin, a 250 pixel line gives 251 and a 900 pixel line gives 600 and wraps.
    const int width = qMin(widest + 2 * m_content->margin() + 1, lineWidth);
    const int height = m_content->heightForWidth(width);
    m_content->setFixedSize(width, height);

    // The dialog grows with the text up to the screen's height; a taller
    // text scrolls inside it.
    // Not adjustSize: it keeps a window within two thirds of the screen.
    m_contentArea->setFixedSize(width, height);
    // The layout has to take in the new fixed size first, or sizeHint() could still answer for the
    // old one.
    layout()->activate();
    resize(sizeHint());
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (available.isValid() && this->height() > available.height()) {
        // The local height is the label's, this->height() the dialog's. The area gives up exactly
        // the overflow but keeps at least one text line: a label of 1400 in a dialog of 1600 on a
        // screen of 1040 overflows by 560, so 840 stays visible.
        const int shown = qMax(metrics.height(), height - (this->height() - available.height()));
        // The added width makes room for the vertical scroll bar, which would otherwise cover part
        // of the text.
        m_contentArea->setFixedSize(width + m_contentArea->verticalScrollBar()->sizeHint().width(), shown);
        layout()->activate();
        resize(sizeHint());
    }
    // An open dialog that grew stays on its screen.
    if (isVisible() && available.isValid()) {
        QRect frame = geometry();
        // The inner qMax keeps the upper bound from falling below the lower one when the dialog is
        // larger than the screen; its top left corner then stays visible.
        frame.moveTop(qBound(available.top(), frame.top(),
                             qMax(available.top(), available.bottom() - frame.height() + 1)));
        frame.moveLeft(qBound(available.left(), frame.left(),
                              qMax(available.left(), available.right() - frame.width() + 1)));
        move(frame.topLeft());
    }
}

void IBarcodeFrame::setResult(const QString &text, const QString &folder)
{
    // Both values are stored before the dialog runs or is refreshed, so the buttons of an open
    // dialog act on the latest result. exec() returns only once the dialog is closed.
    m_folder = folder;
    m_text = text;
    fitToText();
    if (isVisible())
        return;
    exec();
}

void IBarcodeFrame::onButtonClick(int id)
{
    switch (id) {
    case CopyId:
        // Copies the decoded text itself, not the label's text with its zero-width spaces.
        QApplication::clipboard()->setText(m_text, QClipboard::Clipboard);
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

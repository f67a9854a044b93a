/*
 * Builds a modal yes/no question about a found version and reports the answer through a static
 * call. The constructor lays out the message, the notes, a checkable skip button and the two
 * answer buttons; their handlers record the choice in a member before ending the dialog. The
 * static call runs the dialog on the stack and reads that member and the skip button afterwards.
 */
#include "ota/iupdateconfirmframe.h"

#include "iglobals.h"
#include "widgets/iitoolbutton.h"
#include "widgets/itexticonbutton.h"

#include <QBoxLayout>
#include <QLabel>

// Stays outside the unnamed namespace because Q_INIT_RESOURCE declares an external function and
// does not work inside a namespace.
static void initDocumentResources()
{
    Q_INIT_RESOURCE(document2);
}

namespace {
const char kUnchecked[] = ":/document2/document2/checkbox2.svg";
const char kChecked[] = ":/document2/document2/checkbox1.svg";

// The cast drops the fraction: at a g_scale of 1.25, 50 becomes 62, not 62.5.
int scaled(int v)
{
    return int(v * g_scale);
}
} // namespace

IUpdateConfirmFrame::IUpdateConfirmFrame(const QString &version, const QString &notes, QWidget *parent)
    : ICustomWidget(tr("Update Available"), true, parent)
{
    // Must come before the skip button is created, since its icon paths point into this resource.
    initDocumentResources();
    setFixedWidth(scaled(400));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaled(30), scaled(50), scaled(30), scaled(20));
    // With no default spacing, the gaps between rows are just the explicit addSpacing calls.
    layout->setSpacing(0);

    auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFont(getNormalFont(12));
        l->setStyleSheet("color: black;");
        l->setWordWrap(true);
        return l;
    };
    m_messageLabel = label(tr("New version %1 detected. Do you want to upgrade?").arg(version));
    m_notesLabel = label(notes);
    // A minimum only: short or empty notes keep this space, longer ones grow past it.
    m_notesLabel->setMinimumHeight(scaled(60));
    layout->addWidget(m_messageLabel);
    layout->addSpacing(scaled(15));
    layout->addWidget(m_notesLabel);
    layout->addSpacing(scaled(15));

    m_skipButton = createTextIconButton(QVariant("skip"), tr("Skip version"), kUnchecked, kUnchecked,
                                        kChecked, QSize(100, 26), true, 2, 6, 0, this);
    m_skipButton->setTextColor(QColor(51, 51, 51));
    m_skipButton->setHoverTextColor(QColor(51, 51, 51));
    m_skipButton->setCheckedTextColor(QColor(51, 51, 51));
    layout->addWidget(m_skipButton, 0, Qt::AlignHCenter);
    layout->addSpacing(scaled(20));

    const QColor none(Qt::transparent);
    auto *yes = new IIToolButton(QVariant("yes"), tr("Yes"), QSize(100, 32), QColor(Qt::white),
                                 QColor(44, 48, 61), none, none, 0, this);
    auto *no = new IIToolButton(QVariant("no"), tr("No"), QSize(100, 32), QColor(51, 51, 51),
                                QColor(221, 221, 221), none, none, 0, this);
    addButton(yes->id(), yes);
    addButton(no->id(), no);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(yes);
    row->addSpacing(scaled(20));
    row->addWidget(no);
    row->addStretch();
    layout->addLayout(row);

    connect(yes, &QToolButton::clicked, this, [this] {
        m_accepted = true;
        accept();
    });
    // "No" also ends with accept(), so the dialog's result code can't tell the answers apart;
    // m_accepted does.
    connect(no, &QToolButton::clicked, this, [this] {
        m_accepted = false;
        accept();
    });
    // The close icon counts as "No".
    connect(this, &ICustomWidget::sgClose, this, [this] { m_accepted = false; });
    // The texts wrap: the height follows from the fixed width.
    adjustSize();
    if (layout->hasHeightForWidth())
        resize(width(), layout->totalHeightForWidth(width()));
}

bool IUpdateConfirmFrame::confirm(const QString &version, const QString &notes, bool *skip, QWidget *parent)
{
    IUpdateConfirmFrame frame(version, notes, parent);
    frame.exec();
    // A null skip is allowed and drops the choice.
    if (skip)
        *skip = frame.m_skipButton->isChecked();
    return frame.m_accepted;
}

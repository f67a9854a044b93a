/*
 * Turns key presses into a hotkey text, shows it and stores it on confirmation. Each press is
 * filtered by recordedText, and an accepted one replaces the previous text; the configuration is
 * untouched until Confirm. The portable text is kept apart from the label's, which may be
 * translated and must not be stored.
 */
#include "customui/utils/ihotkeysetting.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>

#include "iglobals.h"
#include "customui/utils/imainwindow.h"
#include "service/iconfigureservice.h"
#include "widgets/iitoolbutton.h"

IHotkeySetting::IHotkeySetting(QWidget *parent) : ICustomWidget(parent)
{
    setFixedSize(int(400 * g_scale), int(220 * g_scale));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(10 * g_scale), int(10 * g_scale), int(10 * g_scale), int(20 * g_scale));

    QLabel *hint =
        createColorLabel(tr("Please enter the new shortcut directly on the keyboard"), Qt::white, this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_keyLabel = new QLabel(this);
    m_keyLabel->setFont(getNormalFont(18));
    m_keyLabel->setAlignment(Qt::AlignCenter);
    m_keyLabel->setStyleSheet("color:white;");
    m_keyLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_keyLabel);

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(createColorTextButton(ConfirmButton, tr("Confirm"), QSize(100, 26), Qt::white,
                                         QColor(44, 48, 61), Qt::transparent, Qt::transparent, 4, this));
    row->addSpacing(int(20 * g_scale));
    row->addWidget(createColorTextButton(CancelButton, tr("Cancel"), QSize(100, 26), QColor(51, 51, 51),
                                         QColor(221, 221, 221), Qt::transparent, Qt::transparent, 4, this));
    row->addStretch();
    layout->addLayout(row);
    adjustSize();
    // A label does not use key presses itself, so they travel up to keyPressEvent of this widget.
    m_keyLabel->setFocus();
    setRoundColor(QColor(0, 0, 0, 220));

    connect(this, &ICustomWidget::sgButtonClick, this, &IHotkeySetting::onButton);
}

void IHotkeySetting::setKeyText(const QString &text)
{
    m_keyText = text;
    m_keyLabel->setText(shownKeyText(text));
}

QString IHotkeySetting::keyText() const
{
    return m_keyText;
}

QString IHotkeySetting::shownKeyText(const QString &portable)
{
    QStringList keys = portable.split('+');
    // split returns at least one part even for an empty text, so last() is valid. "Ctrl+Space"
    // becomes "Ctrl" and "Space", and only the latter is translated.
    if (keys.last() == QLatin1String("Space"))
        keys.last() = tr("Space");
    return keys.join('+');
}

QString IHotkeySetting::recordedText(int key, Qt::KeyboardModifiers modifiers)
{
    // A modifier pressed alone arrives as a key of its own outside these ranges, so holding Ctrl
    // records nothing until a second key follows.
    const bool taken = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
                       (key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Space;
    if (!taken)
        return QString();
    const QKeySequence sequence(key | int(modifiers));
    // The zoom keys win over the hotkey in the main window, and F9/F10 switch
    // the digital zoom as well: such a hotkey would never capture alone.
    if (IMainWindow::isReservedKey(sequence))
        return QString();
    return sequence.toString(QKeySequence::PortableText);
}

void IHotkeySetting::keyPressEvent(QKeyEvent *event)
{
    // A held key would otherwise record the same text over and over.
    if (event->isAutoRepeat())
        return;
    const QString text = recordedText(event->key(), event->modifiers());
    // A refused key leaves the last accepted combination in place.
    if (!text.isEmpty())
        setKeyText(text);
    ICustomWidget::keyPressEvent(event);
}

// Both buttons close with accept(), so the dialog's result does not tell them apart; Cancel merely
// skips the storing. Confirm stores the current text even if no key was pressed.
void IHotkeySetting::onButton(bool, const QVariant &id)
{
    switch (id.toInt()) {
    case ConfirmButton:
        IConfigureService::instance()->setTakePhotoHotkey(m_keyText);
        accept();
        break;
    case CancelButton:
        accept();
        break;
    default:
        break;
    }
}

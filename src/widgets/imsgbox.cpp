/*
 * Builds a dialog with a text and a row of buttons chosen by type, runs it and reports which
 * button ended it. The constructor lays everything out through InitUI, showEvent centres the box,
 * and each button's slot stores its code in m_result before closing. showMessage reads that member
 * after exec, since accept and reject alone could not tell Yes from Save or No from Cancel.
 */
#include "widgets/imsgbox.h"

#include "iglobals.h"
#include "widgets/iitoolbutton.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

// m_result starts as Cancel, so closing the box without one of its buttons reports Cancel.
IMsgBox::IMsgBox(const QString &text, int type, const QString &title, QWidget *parent)
    : ICustomWidget(title, true, parent), m_text(text), m_type(type), m_result(QMessageBox::Cancel)
{
    setMoveEnable(true);
    setBorder(2, QColor(44, 48, 61));
    InitUI();
}

int IMsgBox::showMessage(const QString &text, int type, const QString &title, QWidget *parent)
{
    IMsgBox box(text, type, title, parent);
    // exec blocks until the box closes; the box lives on the stack, so its result is copied out
    // before it is destroyed.
    box.exec();
    return box.m_result;
}

int IMsgBox::showInformation(const QString &text, QWidget *parent)
{
    return showMessage(text, 4, g_appTitle, parent);
}

void IMsgBox::showEvent(QShowEvent *event)
{
    // The toolkit places a dialog allowing for a window-manager frame this
    // frameless box does not have, which lands it off-centre: over the
    // middle of its window, or of the screen when it has none.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = owner ? owner->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    // With no owner and no screen the area is empty and the position stays as it is. For a centre
    // of (960, 540) and a box of 320 x 160, whose own centre is (159, 79), the corner goes to
    // (801, 461).
    if (!area.isEmpty())
        move(area.center() - rect().center());
    ICustomWidget::showEvent(event);
}

void IMsgBox::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_label->setText(text);
    // A longer text can wrap onto more lines, so the box is fitted again.
    adjustSize();
}

void IMsgBox::InitUI()
{
    const QSize buttonSize(80, 30);
    auto *mainLayout = new QVBoxLayout(this);

    QLabel *label = createLabel(m_text, nullptr);
    // Names and reasons from outside (paths, a system's text) are shown as
    // they stand: taken for rich text, a tag in them is acted on.
    label->setTextFormat(Qt::PlainText);
    m_label = label;
    label->setFont(getNormalFont(12));
    label->setWordWrap(true);
    // Between these two widths the label can grow; longer texts wrap.
    label->setMinimumWidth(int(300 * g_scale));
    label->setMaximumWidth(int(400 * g_scale));
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *textLayout = new QHBoxLayout;
    textLayout->addSpacing(int(10 * g_scale));
    textLayout->addWidget(label);
    textLayout->addSpacing(int(10 * g_scale));
    mainLayout->addLayout(textLayout);
    mainLayout->addSpacing(int(20 * g_scale));
    mainLayout->setContentsMargins(int(10 * g_scale), int(40 * g_scale + 10 * g_scale), int(10 * g_scale),
                                   int(10 * g_scale));

    // Passed as both checked colours, this makes the buttons below plain rather than checkable,
    // and their radius of 0 gives round ends. The untranslated word serves as id, the translated
    // one as label.
    const QColor transparent(Qt::transparent);
    auto primary = [&](const char *text) {
        return new IIToolButton(QVariant(QString(text)), tr(text), buttonSize, QColor(Qt::white),
                                QColor(44, 48, 61), transparent, transparent, 0, nullptr);
    };
    auto secondary = [&](const char *text) {
        return new IIToolButton(QVariant(QString(text)), tr(text), buttonSize, QColor(51, 51, 51),
                                QColor(221, 221, 221), transparent, transparent, 0, nullptr);
    };
    auto grey = [&](const char *text) {
        return new IIToolButton(QVariant(QString(text)), tr(text), buttonSize, QColor(Qt::white), 7, nullptr);
    };
    // Keep the texts visible to the translation tools.
    static const char *const kTexts[] = {QT_TR_NOOP("Yes"), QT_TR_NOOP("No"), QT_TR_NOOP("Ok"),
                                         QT_TR_NOOP("Cancel"), QT_TR_NOOP("Save")};
    Q_UNUSED(kTexts);

    QList<IIToolButton *> buttons;
    IIToolButton *cancel = nullptr;
    // Returns the button so that a case can remember its Cancel button for the width check below.
    auto add = [&](IIToolButton *button, void (IMsgBox::*slot)()) {
        connect(button, &QToolButton::clicked, this, slot);
        buttons << button;
        return button;
    };
    // The order of the add calls is the order of the buttons from left to right.
    switch (m_type) {
    case 0:
        add(primary("Yes"), &IMsgBox::onYes);
        add(secondary("No"), &IMsgBox::onNo);
        break;
    case 1:
        add(primary("Yes"), &IMsgBox::onYes);
        add(secondary("No"), &IMsgBox::onNo);
        cancel = add(grey("Cancel"), &IMsgBox::onCancel);
        break;
    case 2:
        add(primary("Ok"), &IMsgBox::onOK);
        cancel = add(secondary("Cancel"), &IMsgBox::onCancel);
        break;
    case 3:
        cancel = add(grey("Cancel"), &IMsgBox::onCancel);
        break;
    case 5:
        add(primary("Yes"), &IMsgBox::onYes);
        add(grey("No"), &IMsgBox::onNo);
        add(secondary("Save"), &IMsgBox::onSave);
        break;
    // Also serves type 4, which showInformation uses.
    default:
        add(primary("Ok"), &IMsgBox::onOK);
        break;
    }
    // The grey form has a fixed width and does not grow with its text, so a long translation would
    // be cut: at a scale of 1, a text 95 wide makes the grey button 95 instead of 80.
    if (cancel) {
        const int w = QFontMetrics(cancel->font()).horizontalAdvance(tr("Cancel"));
        if (w > 80 * g_scale)
            cancel->setFixedWidth(w);
    }

    auto *buttonLayout = new QHBoxLayout;
    buttonLayout->addStretch();
    for (IIToolButton *button : buttons)
        buttonLayout->addWidget(button);
    // The buttons were made without a parent; joining the box's own layout makes them its
    // children, so they are deleted with it.
    mainLayout->addLayout(buttonLayout);
    adjustSize();
}

// As in the other slots, the code is stored first, because accept ends the exec that showMessage
// is waiting in.
void IMsgBox::onYes()
{
    m_result = QMessageBox::Yes;
    accept();
}

void IMsgBox::onOK()
{
    m_result = QMessageBox::Ok;
    accept();
}

void IMsgBox::onNo()
{
    m_result = QMessageBox::No;
    reject();
}

void IMsgBox::onCancel()
{
    m_result = QMessageBox::Cancel;
    reject();
}

void IMsgBox::onSave()
{
    m_result = QMessageBox::Save;
    accept();
}

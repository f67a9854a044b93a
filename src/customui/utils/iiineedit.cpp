/*
 * Shows a file's name, lets it be edited in place and renames the file when the edit ends. The
 * path is held as folder, base name and suffix; outside an edit the visible text is a possibly
 * shortened rendering, so the name must be taken from those parts. A double-click begins an edit
 * and the loss of focus ends it. While m_editing is set, name and size changes leave the typed
 * text alone.
 */
#include "customui/utils/iiineedit.h"

#include "customui/utils/elidedapart.h"

#include "iglobals.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>

IIineEdit::IIineEdit(QWidget *parent) : QLineEdit(parent)
{
    initUI();
}

void IIineEdit::initUI()
{
    setReadOnly(true);
    setAlignment(Qt::AlignCenter);
    setFont(getNormalFont(10));
    setContextMenuPolicy(Qt::NoContextMenu);
    applyStyle(false);
    // Return ends an edit the same way as clicking elsewhere.
    connect(this, &QLineEdit::returnPressed, this, [this] { clearFocus(); });
}

void IIineEdit::applyStyle(bool editing)
{
    if (editing)
        setStyleSheet("QLineEdit{background:white;color:black;border:1px solid black;}");
    else
        setStyleSheet("QLineEdit{background:transparent;color:rgb(80,80,80);border:1px solid transparent;}");
}

void IIineEdit::setFilePath(const QString &path)
{
    const QFileInfo info(path);
    m_folder = info.path();
    const QString name = info.fileName();
    // Splits at the last dot: "a.tar.gz" gives "a.tar" and "gz", and a name without a dot has an
    // empty suffix.
    const int dot = name.lastIndexOf('.');
    m_baseName = dot < 0 ? name : name.left(dot);
    m_suffix = dot < 0 ? QString() : name.mid(dot + 1);
    setDisplayText(fullName());
}

QString IIineEdit::fullName() const
{
    return m_suffix.isEmpty() ? m_baseName : m_baseName + '.' + m_suffix;
}

QString IIineEdit::filePath() const
{
    // Before a file is set this gives an empty path instead of a lone "/".
    if (m_folder.isEmpty() && m_baseName.isEmpty())
        return QString();
    return m_folder + '/' + fullName();
}

QString IIineEdit::baseName() const
{
    return m_baseName;
}

// Changes only the remembered name; the file on disk is not renamed.
void IIineEdit::setBaseName(const QString &name)
{
    m_baseName = name;
    if (!m_editing)
        setDisplayText(fullName());
}

void IIineEdit::setPartnerName(const QString &name)
{
    if (name == m_partner)
        return;
    m_partner = name;
    if (!m_editing)
        setDisplayText(fullName());
}

void IIineEdit::setDisplayText(const QString &text)
{
    const int room = qMax(0, width() - 8);
    setText(elidedApart(text, m_partner, QFontMetrics(font()), room));
    setCursorPosition(0);
    setToolTip(getRichText(text, getNormalFont(30), QColor(87, 118, 118)));
}

void IIineEdit::startEdit()
{
    m_editing = true;
    // The shown text may be shortened, so the full name goes in before typing starts.
    setText(fullName());
    setReadOnly(false);
    applyStyle(true);
    setFocus(Qt::OtherFocusReason);
}

// Cuts from the last dot on, since finishEdit puts the old suffix back: "page.png" gives "page".
// An empty result means that no rename takes place.
QString IIineEdit::renameTarget(const QString &typed)
{
    QString name = typed.trimmed();
    const int dot = name.lastIndexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    // A separator or a dot folder would move the file elsewhere, an empty
    // name would hide it behind its suffix.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains('/') ||
        name.contains('\\'))
        return QString();
    return name;
}

void IIineEdit::finishEdit()
{
    m_editing = false;
    setReadOnly(true);
    applyStyle(false);
    const QString name = renameTarget(text());
    if (!name.isEmpty() && name != m_baseName) {
        const QString target = m_folder + '/' + (m_suffix.isEmpty() ? name : name + '.' + m_suffix);
        // QFile::rename does not overwrite an existing file; it returns false, and the old name is
        // kept and shown again.
        if (QFile::rename(filePath(), target))
            m_baseName = name;
    }
    setDisplayText(fullName());
    // Sent after every edit, even if the name did not change or the rename failed.
    emit sgEditFinished();
}

void IIineEdit::mousePressEvent(QMouseEvent *event)
{
    emit sgClickLineEdit();
    QLineEdit::mousePressEvent(event);
}

void IIineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The full name is in place before QLineEdit handles the double-click, so its word selection
    // applies to the editable text.
    startEdit();
    QLineEdit::mouseDoubleClickEvent(event);
}

void IIineEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_editing)
        finishEdit();
    QLineEdit::focusOutEvent(event);
}

void IIineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The elision depends on the width the layout gives.
    if (!m_editing)
        setDisplayText(fullName());
}

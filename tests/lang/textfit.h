#ifndef TEXTFIT_H
#define TEXTFIT_H

// Whether a widget shows its text whole: every character drawn with a real
// glyph (not the empty box of a missing font) and the one-line text not
// wider than the room the widget gives it. Shared by the text probe inside
// the real program and the in-process layout test.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace kvtest {

inline QString plainText(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The text a button, label, edit or combo box shows, as plain text.
inline QString shownText(QWidget *w)
{
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return plainText(label->text());
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return QString();
}

// Whether any font the font set-up falls back to draws the character, or it
// comes out as the empty box.
inline bool drawable(const QString &character, const QFont &font)
{
    QTextLayout layout(character, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0)
                return false;
        }
    }
    return true;
}

// The characters of text that come out as the empty box.
inline QString missingGlyphs(const QString &text, const QFont &font)
{
    QString missing;
    const QVector<uint> points = text.toUcs4();
    for (uint point : points) {
        const QString character = QString::fromUcs4(&point, 1);
        if (QChar::isSpace(point) || QChar::category(point) == QChar::Other_Format ||
            missing.contains(character))
            continue;
        if (!drawable(character, font))
            missing += character;
    }
    return missing;
}

// A value box: an edit (or a spin box's edit) that shows a number. Other
// edits may scroll a long text; a number is read whole or not at all.
inline bool valueBox(QWidget *w)
{
    static const QRegularExpression number("^[-+]?\\d+([.,]\\d+)?\\s*%?$");
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit && number.match(edit->text().trimmed()).hasMatch();
}

// Whether the widget is an empty edit, which shows its placeholder text:
// QLineEdit cuts a placeholder too long for it short with "...".
inline bool showsPlaceholder(QWidget *w)
{
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit && edit->text().isEmpty() && !edit->placeholderText().isEmpty();
}

// The one-line text whose room is checked, as drawn (a button's "&" marks
// left out): of a button's lines the widest; empty where there is none to
// check: no text, a label's several lines, an edit's text that may scroll.
inline QString measuredText(QWidget *w)
{
    QString text = shownText(w);
    if (text.trimmed().isEmpty() || (qobject_cast<QLineEdit *>(w) && !valueBox(w) && !showsPlaceholder(w)))
        return QString();
    if (text.contains('\n')) {
        if (!qobject_cast<QAbstractButton *>(w))
            return QString();
        const QStringList lines = text.split('\n');
        text = *std::max_element(lines.begin(), lines.end(), [w](const QString &a, const QString &b) {
            return w->fontMetrics().horizontalAdvance(a) < w->fontMetrics().horizontalAdvance(b);
        });
    }
    if (qobject_cast<QAbstractButton *>(w))
        text.replace("&&", "\x01").remove('&').replace('\x01', '&');
    return text;
}

// The widest line a word-wrapped label makes of its text in its width: a
// word (or a run with no break in it, "a;b") longer than the width stays on
// one line and runs past the label's edge.
inline int widestWrappedLine(const QLabel *label, int width)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label->font());
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    if (Qt::mightBeRichText(label->text()))
        document.setHtml(label->text());
    else
        document.setPlainText(label->text());
    document.setTextWidth(width);
    return qCeil(document.idealWidth());
}

// Whether the widget is too narrow for its one-line text, so part of it is
// cut off; for a word-wrapped label, whether a line of it is wider than the
// label.
inline bool clipped(QWidget *w)
{
    auto *wrapped = qobject_cast<QLabel *>(w);
    if (wrapped && wrapped->wordWrap() && !plainText(wrapped->text()).trimmed().isEmpty()) {
        const QRect room = wrapped->contentsRect();
        return widestWrappedLine(wrapped, room.width()) - 2 > room.width() ||
               wrapped->heightForWidth(wrapped->width()) > wrapped->height();
    }
    const QString text = measuredText(w);
    if (text.isEmpty())
        return false;
    // The advance counts the last letter's side bearing too: a text that
    // overruns by less than that still shows whole.
    const int needed = w->fontMetrics().horizontalAdvance(text) - 2;
    if (auto *label = qobject_cast<QLabel *>(w))
        return !label->wordWrap() && !Qt::mightBeRichText(label->text()) &&
               needed > label->contentsRect().width();
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // The room QLineEdit draws in: its contents less the text margins
        // and its own two pixels a side.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        const int room = contents.width() - margins.left() - margins.right() - 4;
        // A placeholder is drawn whole only when all of it fits.
        if (showsPlaceholder(edit))
            return edit->fontMetrics().elidedText(text, Qt::ElideRight, room) != text;
        return needed > room;
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        // The indicator takes its part of the width.
        QStyleOptionButton option;
        option.initFrom(w);
        const bool check = qobject_cast<QCheckBox *>(w);
        const QRect contents = w->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
        return needed > contents.width();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        int room = button->contentsRect().width();
        if (!button->icon().isNull() && qobject_cast<QToolButton *>(w) &&
            static_cast<QToolButton *>(w)->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            room -= button->iconSize().width();
        return needed > room;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return needed > field.width();
    }
    return false;
}

// The part of w that its parents show (each cuts what lies outside it), in
// w's coordinates; up to w's window.
inline QRect shownRect(const QWidget *w)
{
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    QRect shown(origin, w->size());
    // A list scrolls its rows into sight: only its sides (and those of the
    // panels around it) cut them.
    bool scrolls = false;
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget();) {
        p = p->parentWidget();
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        scrolls = scrolls || (area && area->viewport() == p);
        QRect edge(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (scrolls)
            edge = QRect(edge.left(), shown.top(), edge.width(), shown.height());
        shown &= edge;
    }
    return shown.translated(-origin);
}

// Where the widget draws its one-line text, in its coordinates: the room it
// gives the text, the text aligned in it as the widget aligns it.
inline QRect textRect(QWidget *w, int width)
{
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QRect room = w->contentsRect();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        align = label->alignment();
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        align = edit->alignment();
    } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(w);
        room = w->style()->subElementRect(qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents
                                                                       : QStyle::SE_RadioButtonContents,
                                          &option, w);
    } else if (qobject_cast<QAbstractButton *>(w)) {
        align = Qt::AlignCenter;
    }
    const QSize size(width, qMin(room.height(), w->fontMetrics().height()));
    return QStyle::alignedRect(w->layoutDirection(), align, size, room);
}

// Whether the widget's parents cut off part of its text: the widget reaches
// past the edge of a panel it lies in, or under the panel's bottom.
inline bool cutByParents(QWidget *w)
{
    const QString text = measuredText(w);
    if (text.isEmpty())
        return false;
    QRect drawn;
    auto *label = qobject_cast<QLabel *>(w);
    if (label && (label->wordWrap() || Qt::mightBeRichText(label->text()))) {
        // Wrapped text fills the label's width, down to the lines it makes.
        const QRect room = label->contentsRect();
        const int lines = label->heightForWidth(w->width());
        drawn = QRect(room.topLeft(),
                      QSize(room.width(), lines > 0 ? qMin(room.height(), lines) : room.height()));
    } else {
        const int needed = w->fontMetrics().horizontalAdvance(text) - 2;
        drawn = textRect(w, qMin(needed, w->width()));
    }
    return !shownRect(w).contains(drawn.adjusted(1, 1, -1, -1));
}

// Whether the one-line text runs on to the first or last pixel column of a
// panel it lies in, at an end it is not aligned to (a text aligned to an
// edge starts there by design): a panel the window's layout sizes, not a
// widget of fixed width such as a button sized to its text.
inline bool reachesPanelEdge(QWidget *w)
{
    const QString text = measuredText(w);
    auto *label = qobject_cast<QLabel *>(w);
    if (text.isEmpty() || (label && (label->wordWrap() || Qt::mightBeRichText(label->text()))))
        return false;
    Qt::Alignment align = Qt::AlignLeft;
    if (label)
        align = label->alignment();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        align = edit->alignment();
    else if (qobject_cast<QAbstractButton *>(w) && !qobject_cast<QCheckBox *>(w) &&
             !qobject_cast<QRadioButton *>(w))
        align = Qt::AlignHCenter;
    align = QStyle::visualAlignment(w->layoutDirection(), align);
    const QRect drawn = textRect(w, qMin(w->fontMetrics().horizontalAdvance(text), w->width()));
    const int left = w->mapToGlobal(drawn.topLeft()).x();
    const int right = w->mapToGlobal(drawn.topRight()).x();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (p->minimumWidth() != p->maximumWidth()) {
            const int edge = p->mapToGlobal(QPoint(0, 0)).x();
            if ((!(align & Qt::AlignLeft) && left <= edge) ||
                (!(align & Qt::AlignRight) && right >= edge + p->width() - 1))
                return true;
        }
        if (p->isWindow())
            break;
    }
    return false;
}

// Whether the widget is laid out narrower than its rows need: they are
// squeezed, and a wrapping text among them is given the lines (the height)
// of the wider layout, so its last lines are cut off. A widget of fixed width
// is sized on purpose.
inline bool squeezed(const QWidget *w)
{
    return w->layout() && w->minimumWidth() != w->maximumWidth() &&
           w->layout()->totalMinimumSize().width() > w->width();
}

} // namespace kvtest

#endif // TEXTFIT_H

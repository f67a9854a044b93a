/*
 * Decides which key sequences belong to the main window and which one takes a picture. The tests
 * keep no state and compare whole sequences, except for F9 and F10, where modifiers are ignored.
 */
#include "customui/utils/imainwindow.h"

#include "iglobals.h"

#include <QKeySequence>
#include <QString>

#include <initializer_list>

namespace {
// Portable key texts, so matching does not depend on the interface language.
const std::initializer_list<const char *> kZoomOutKeys = {"Ctrl+Alt+Num+-", "Ctrl+Alt+-", "Ctrl+Alt+7", "-"};
const std::initializer_list<const char *> kZoomInKeys = {"Ctrl+Alt+Num++", "Ctrl+Alt+=", "Ctrl+Alt+6", "+"};

bool matchesAny(const QKeySequence &sequence, std::initializer_list<const char *> texts)
{
    for (const char *text : texts) {
        if (sequence == QKeySequence(QString::fromLatin1(text), QKeySequence::PortableText))
            return true;
    }
    return false;
}
} // namespace

bool IMainWindow::isReservedKey(const QKeySequence &sequence)
{
    // Strips the modifiers from the first chord, so Ctrl+F9 is reserved like F9. An empty sequence
    // gives 0, which matches neither key.
    const int key = sequence.isEmpty() ? 0 : (sequence[0] & ~int(Qt::KeyboardModifierMask));
    return key == Qt::Key_F9 || key == Qt::Key_F10 || isZoomOutKey(sequence) || isZoomInKey(sequence);
}

bool IMainWindow::isCaptureHotkey(const QKeySequence &sequence)
{
    // A configured "Space" is left out here, so only Ctrl+Alt+5 matches then.
    return matchesAny(sequence, {"Ctrl+Alt+5"}) ||
           (g_takePhotoHotkey != "Space" &&
            sequence.toString(QKeySequence::PortableText) == g_takePhotoHotkey);
}

bool IMainWindow::isZoomOutKey(const QKeySequence &sequence)
{
    return matchesAny(sequence, kZoomOutKeys);
}

bool IMainWindow::isZoomInKey(const QKeySequence &sequence)
{
    return matchesAny(sequence, kZoomInKeys);
}

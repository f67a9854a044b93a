#ifndef DIALOGSEQUENCE_H
#define DIALOGSEQUENCE_H

// The order in which a user meets the boxes and dialogs of a run's end: the
// main window's failure box (IMsgBox) and the continuous-shooting result
// (IContinuousCameraFrame), each noted as it shows, with whether a box was
// still open under it, then answered as the test says.

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "customui/utils/icontinuouscameraframe.h"
#include "widgets/iitoolbutton.h"
#include "widgets/imsgbox.h"

namespace kvtest {

class DialogSequence
{
public:
    struct Seen
    {
        QString kind; // "box" or "result"
        QString text; // the box's words, or the result's number
        bool overOpenBox = false;
    };

    // onResult answers the result dialog (it must close it); boxes are
    // answered with Ok after onBox, if given.
    explicit DialogSequence(std::function<void(IContinuousCameraFrame *)> onResult,
                            std::function<void(IMsgBox *)> onBox = nullptr)
        : m_onResult(std::move(onResult)), m_onBox(std::move(onBox))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }

    const QList<Seen> &seen() const { return m_seen; }
    QStringList kinds() const
    {
        QStringList all;
        for (const Seen &s : m_seen)
            all << s.kind;
        return all;
    }

private:
    // Boxes are deleted when closed: only live ones are known.
    bool knownBox(IMsgBox *box) const
    {
        for (const QPointer<IMsgBox> &known : m_boxes) {
            if (known == box)
                return true;
        }
        return false;
    }

    void look()
    {
        QList<IMsgBox *> boxes;
        QList<IContinuousCameraFrame *> results;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto *box = qobject_cast<IMsgBox *>(widget))
                boxes << box;
            else if (auto *result = qobject_cast<IContinuousCameraFrame *>(widget))
                results << result;
        }
        // The result dialog is kept for the next run: one showing ends when
        // it hides.
        for (auto it = m_results.begin(); it != m_results.end();) {
            if (!*it || !results.contains(it->data()))
                it = m_results.erase(it);
            else
                ++it;
        }
        // Whatever shows together is noted before anything is answered.
        const bool boxOpen = !boxes.isEmpty();
        QList<IMsgBox *> newBoxes;
        QList<IContinuousCameraFrame *> newResults;
        for (IMsgBox *box : boxes) {
            if (!knownBox(box)) {
                newBoxes << box;
                m_seen << Seen{"box", box->findChild<QLabel *>()->text(), false};
            }
        }
        for (IContinuousCameraFrame *result : results) {
            if (!m_results.contains(result)) {
                newResults << result;
                m_seen << Seen{"result", result->resultText(), boxOpen};
            }
        }
        // Answered after this look returns: an answer may open the next
        // dialog, whose own loop must see this timer again.
        for (IMsgBox *box : newBoxes) {
            m_boxes << box;
            QTimer::singleShot(0, box, [this, box] {
                if (m_onBox)
                    m_onBox(box);
                for (IIToolButton *button : box->findChildren<IIToolButton *>()) {
                    if (button->id().toString() == "Ok")
                        button->click();
                }
            });
        }
        for (IContinuousCameraFrame *result : newResults) {
            m_results << result;
            QTimer::singleShot(0, result, [this, result] { m_onResult(result); });
        }
    }

    std::function<void(IContinuousCameraFrame *)> m_onResult;
    std::function<void(IMsgBox *)> m_onBox;
    QTimer m_timer;
    QList<Seen> m_seen;
    QList<QPointer<IMsgBox>> m_boxes;
    QList<QPointer<IContinuousCameraFrame>> m_results;
};

} // namespace kvtest

#endif // DIALOGSEQUENCE_H

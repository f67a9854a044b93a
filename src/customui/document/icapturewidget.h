#ifndef ICAPTUREWIDGET_H
#define ICAPTUREWIDGET_H

#include "widgets/ibaseframe.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QStringList>

class IApplication;
class QLineEdit;

// "Image crop" page of the batch frame: four margins per page of every
// checked entry, typed here or dragged on the document board, and whether
// the area outside them is blanked or cut off.
//
// A margin rectangle holds x = left, y = top, width = right, height =
// bottom, each in pixels from that edge of the page.
class ICaptureWidget : public IBaseFrame
{
    Q_OBJECT
public:
    enum ButtonId { LeaveBlankId = 0, CutOffId = 1, CloseId = 2 };

    ICaptureWidget(IApplication *app, QWidget *parent);

    // 0 "Leave blank", 1 "Cut off".
    int cuttingMethod();
    // The two margin rectangles of every checked entry, in the page list's
    // order.
    QList<QList<QRect>> baselines() const;
    // Margins of all entries zero, rebuilt from the checked entries.
    void reset();
    // The board shows these pages: the edits take their margins.
    void showBaselines(const QStringList &paths);
    // A dragged line (flag false) or flag of the board: lines 1-4 top,
    // bottom, left, right of the left page, 5-8 its flags, 9-16 the same for
    // the right page; value in pixels.
    void moveBaseline(int line, double value, bool leftPage, bool flag);

    // Top, bottom, left, right.
    QLineEdit *edit(int side) const;
    QRect leftFlags() const { return m_leftFlags; }
    QRect rightFlags() const { return m_rightFlags; }

signals:
    void sgCaptureChange(const QStringList &paths, const QList<QRect> &baselines, const QRect &leftFlags,
                         const QRect &rightFlags);

public slots:
    void slValueChanged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList currentPaths() const;

    IApplication *m_app;
    QLineEdit *m_topEdit = nullptr;
    QLineEdit *m_bottomEdit = nullptr;
    QLineEdit *m_leftEdit = nullptr;
    QLineEdit *m_rightEdit = nullptr;
    bool m_editsLive = true;
    QMap<QStringList, QList<QRect>> m_baselines;
    QRect m_leftFlags{0, 0, 0, 0};
    QRect m_rightFlags{0, 0, 0, 0};
};

#endif // ICAPTUREWIDGET_H

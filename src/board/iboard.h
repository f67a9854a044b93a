#ifndef IBOARD_H
#define IBOARD_H

#include <QGraphicsView>

// The live view of a camera screen. For now it only knows its kind; the
// slides, the video item and the input modes come with the board itself.
class IBoard : public QGraphicsView
{
    Q_OBJECT
public:
    enum Kind {
        BoardKindScanner = 2,
        BoardKindVisualizer = 3,
        BoardKindDoccamera = 4,
    };

    explicit IBoard(int kind, QWidget *parent = nullptr);

    int kind() const { return m_kind; }

private:
    int m_kind;
};

#endif // IBOARD_H

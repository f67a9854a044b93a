#ifndef IDOCUMENTBOARD_H
#define IDOCUMENTBOARD_H

#include <QGraphicsView>

class QGraphicsPixmapItem;

// The document workspace's page view.
class IDocumentBoard : public QGraphicsView
{
    Q_OBJECT
public:
    explicit IDocumentBoard(QWidget *parent = nullptr);

    // Shows no page.
    void clear();
    // Resets zoom and transform, fits the page to the view and centres it.
    void resetView();

private:
    QGraphicsScene *m_scene;
    QGraphicsPixmapItem *m_page = nullptr;
};

#endif // IDOCUMENTBOARD_H

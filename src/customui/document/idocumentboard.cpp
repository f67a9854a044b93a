#include "customui/document/idocumentboard.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

IDocumentBoard::IDocumentBoard(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
}

void IDocumentBoard::clear()
{
    m_scene->clear();
    m_page = nullptr;
}

void IDocumentBoard::resetView()
{
    resetTransform();
    if (m_page) {
        fitInView(m_page, Qt::KeepAspectRatio);
        centerOn(m_page);
    }
}

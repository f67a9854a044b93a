#ifndef ISLIDE_H
#define ISLIDE_H

#include <QGraphicsScene>
#include <QList>
#include <QSet>
#include <QTransform>

class IElement;
class ISceneElementFrame;

// A new random id without braces (8-4-4-4-12 hexadecimal digits).
QString createUuidString();

// The scene of one board page: keeps the elements placed on it, stacks each
// new one on top, removes them respecting their lock and owns the page's one
// text frame. The video and overlay items are plain items of it.
class ISlide : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ISlide(QObject *parent = nullptr);

    QString id() const { return m_id; }

    // Stacks the element on top of its own z-order; an element already held
    // changes nothing.
    void addElement(IElement *element, bool silent);
    // A locked element stays. The item leaves the scene; the caller owns it.
    void removeElement(IElement *element, bool silent);
    QList<IElement *> elements() const { return m_elements; }
    // The highest element z-order cut to an integer; -9000000 when empty.
    int topZValue() const;

    // Remove every unlocked element, those of the drawing types, or the path
    // and text elements. The removed items are not deleted.
    virtual QSet<QGraphicsItem *> clearElements();
    virtual QSet<QGraphicsItem *> clearDrawings();
    virtual QSet<QGraphicsItem *> clearPathsAndTexts();

    void notifyElementsErased(const QList<IElement *> &elements);

    // Created for the slide's first view on first use; null without a view.
    ISceneElementFrame *textElementFrame();
    void setTextElementFrame(ISceneElementFrame *frame);

    // Read by the frames: scale factor and matrix of the page.
    double scaleFactor() const { return m_scaleFactor; }
    QTransform matrix() const { return m_matrix; }

signals:
    void sgSlideChangedEvent();
    void sgElementsAddedEvent(const QString &slideId, const QList<IElement *> &elements);
    void sgElementsRemovedEvent(const QString &slideId, const QList<IElement *> &elements);
    void sgElementsEraseredEvent(const QString &slideId, const QList<IElement *> &elements);

private:
    // Removes the unlocked elements whose item type passes the filter.
    QSet<QGraphicsItem *> clearWhere(bool (*accept)(int type));

    QString m_id;
    double m_topZ = 0;
    QList<IElement *> m_elements;
    QSet<QGraphicsItem *> m_removedItems;
    ISceneElementFrame *m_textFrame = nullptr;
    double m_scaleFactor = 1.0;
    QTransform m_matrix;
};

#endif // ISLIDE_H

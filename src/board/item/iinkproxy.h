#ifndef IINKPROXY_H
#define IINKPROXY_H

#include <QList>

class IPolygonInkElement;

// The segments of a stroke while it is being drawn. It does not own them;
// the last segment to leave deletes it.
class IInkProxy
{
public:
    virtual ~IInkProxy() = default;

    // Moves the segment to the end when it is there already.
    void addElement(IPolygonInkElement *segment);
    void removeElement(IPolygonInkElement *segment);
    QList<IPolygonInkElement *> elements() const { return m_elements; }

private:
    QList<IPolygonInkElement *> m_elements;
};

#endif // IINKPROXY_H

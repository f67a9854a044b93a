#ifndef ELIDEDAPART_H
#define ELIDEDAPART_H

#include <QFontMetrics>
#include <QString>

// text elided to width so that what tells it from other stays in sight (a
// book pair's "-l" and "-r"): the start both share gives way first. With
// other empty or equal, or with the text fitting, as Qt elides on the right.
QString elidedApart(const QString &text, const QString &other, const QFontMetrics &metrics, int width);

#endif // ELIDEDAPART_H

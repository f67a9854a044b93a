#ifndef WATERMARKDATA_H
#define WATERMARKDATA_H

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QString>

// Watermark of a capture; an empty text means none.
struct WatermarkData
{
    QString text;
    QFont font{QStringLiteral("Arial"), 12};
    QColor color{Qt::red};
    int position = 0; // 0 centre, 1 bottom left, 2 bottom right, 3 top left, 4 top right
};
Q_DECLARE_METATYPE(WatermarkData)

#endif // WATERMARKDATA_H

#ifndef IRESULT_H
#define IRESULT_H

#include <QMetaType>

// Outcome of opening a camera, carried by the sgResult signals.
enum class IResult : int { OpenSuccess = 0, OpenFailed = 1, ParameterError = 2, PreviewFailed = 3 };

Q_DECLARE_METATYPE(IResult)

#endif // IRESULT_H

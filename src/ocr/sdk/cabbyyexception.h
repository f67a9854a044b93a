#ifndef CABBYYEXCEPTION_H
#define CABBYYEXCEPTION_H

#include <QString>

// A failure inside the OCR engine binding; caught there and turned into an
// error signal, never seen by the callers.
class CAbbyyException
{
public:
    explicit CAbbyyException(const QString &message);

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

#endif // CABBYYEXCEPTION_H

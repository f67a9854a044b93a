#ifndef SYSTEMERRORTEXT_H
#define SYSTEMERRORTEXT_H

#include <QString>

// The system's reason for a failure (an errno value) in the program's
// language: the common reasons a file is not written are translated, any
// other is the system's own text.
QString systemErrorText(int error);

#endif // SYSTEMERRORTEXT_H

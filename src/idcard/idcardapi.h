#ifndef IDCARDAPI_H
#define IDCARDAPI_H

#include <QStringList>

// Name, sex, nation, birthday, address, ID number, issuing agency, valid
// from, valid to, photo path; empty when the read failed.
using IDCardInfo = QStringList;

// The identity-card reader, through the outside reader library.
class IDCardApi
{
public:
    IDCardApi() = delete;

    // Reads the card on the reader; blocks until the reader answers. Runs on
    // the processing thread, one read at a time. Only result codes are
    // logged, never what the card holds.
    static IDCardInfo IDCard_getInfo();
};

#endif // IDCARDAPI_H

#ifndef IUSBBURNER_H
#define IUSBBURNER_H

#include "ota/otainfo.h"

#include <QObject>

// A camera whose firmware can be rewritten: its identity, and a burn that
// reports progress, success or failure by signals.
class IUsbBurner : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void dumpDeviceInfo() = 0;
    virtual bool isDeviceConnected() = 0;
    virtual bool getDeviceInfo(OtaDeviceInfo &info) = 0;
    virtual bool startBurn(const QString &firmwarePath) = 0;
    virtual void cancelBurn() = 0;
    virtual bool isBurning() = 0;

signals:
    void burnProgress(int percent, bool isVerifying);
    void burnCompleted();
    void burnFailed(QString error);
};

#endif // IUSBBURNER_H

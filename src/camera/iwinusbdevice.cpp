#include "camera/iwinusbdevice.h"

IWinUsbDevice::IWinUsbDevice(QObject *parent)
    : QObject(parent)
{
}

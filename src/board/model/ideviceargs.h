#ifndef IDEVICEARGS_H
#define IDEVICEARGS_H

class IDeviceEventArgs;
class IMode;

// What a mode's event handle announces: the event being handled and the mode.
// Valid only during the emission.
struct IDeviceArgs
{
    IDeviceEventArgs *args = nullptr;
    IMode *mode = nullptr;
};

#endif // IDEVICEARGS_H

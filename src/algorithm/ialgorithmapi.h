#ifndef IALGORITHMAPI_H
#define IALGORITHMAPI_H

// The one door to the scanner-control library. The library keeps its
// register channel in globals without a lock, and the GUI and camera
// threads both call it, so every call here holds that library's lock.
class IAlgorithmApi
{
public:
    IAlgorithmApi() = delete;

    static int initS();
    static int lineControl(int on);
    static int bridgeControl(int on);
};

#endif // IALGORITHMAPI_H

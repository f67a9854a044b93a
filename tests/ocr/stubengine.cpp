// A library in the engine's place that lacks "InitializeEngine".
extern "C" __attribute__((visibility("default"))) int DeinitializeEngine()
{
    return 0;
}

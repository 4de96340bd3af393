// A shared library whose factory export answers no factory.
extern "C" __attribute__((visibility("default"))) void* GetProcessorFactory()
{
    return nullptr;
}

// A shared library that loads but exports no engine factory.
extern "C" __attribute__((visibility("default"))) int LumoHostingNotAnEngine()
{
    return 42;
}

// A shared library whose factory export answers no factory. Its type is the export's own
// (IProcessorFactory.h): a call through a pointer of another function type is undefined.
namespace Corvane::Processor {
class IProcessorFactory;
}

extern "C" __attribute__((visibility("default"))) Corvane::Processor::IProcessorFactory* GetProcessorFactory()
{
    return nullptr;
}

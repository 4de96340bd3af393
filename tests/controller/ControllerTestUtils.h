#pragma once
// A controller initialised with the shipped resources through a headless host context, and a
// log sink that records every line.

#include "basictools/Log.h"
#include "tools/host/HostContext.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <mutex>
#include <string>
#include <vector>

namespace ControllerTest
{

class LogCapture : public CLog::Output
{
public:
    LogCapture();
    ~LogCapture() override;
    void Write(const std::string& inLine) override;
    // Index of the first line holding the text, -1 when none.
    int Find(const std::string& inText) const;
    void Clear();

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

struct ControllerInstance
{
    ControllerInstance();
    ~ControllerInstance();
    Steinberg::tresult Initialize();

    LogCapture mLog;
    Steinberg::IPtr<Corvane::Host::HostContext> mHost;
    Steinberg::IPtr<Corvane::VodizivUdo::BaseController> mController;
};

// The first parameter of slot 0 whose descriptor satisfies the predicate.
template <class Predicate>
Corvane::VodizivUdo::VstParam* FindVstParam(Corvane::VodizivUdo::BaseController& inController, Predicate inPredicate)
{
    for (Steinberg::int32 i = 0; i < inController.getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        inController.getParameterInfo(i, info);
        auto* param = dynamic_cast<Corvane::VodizivUdo::VstParam*>(inController.GetParameterById(info.id));
        if (param != nullptr && inPredicate(*param))
            return param;
    }
    return nullptr;
}

} // namespace ControllerTest

#pragma once
// What the headless host gives a plug-in as host context: its application interface (name,
// message objects) and a component handler that records the controller's edits.

#include "vodizivudo/src/VST3/sdk/FObject.h"
#include "vodizivudo/src/VST3/sdk/IEditController.h"
#include "vodizivudo/src/VST3/sdk/IMessage.h"
#include "vodizivudo/src/VST3/sdk/IPlugView.h"

#include <mutex>
#include <string>
#include <vector>

namespace Corvane::Host {

// The controller may call the handler from any thread; the record is guarded.
class HostContext : public Steinberg::FObject, public Steinberg::Vst::IHostApplication, public Steinberg::Vst::IComponentHandler
{
public:
    explicit HostContext(std::string name = "Lumo Headless Host") : mName(std::move(name)) {}

    Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

    Steinberg::tresult getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult restartComponent(Steinberg::int32 flags) override;

    struct Edit
    {
        char kind; // 'b' begin, 'p' perform, 'e' end, 'r' restart
        Steinberg::Vst::ParamID id;
        double value;
    };
    std::vector<Edit> TakeEdits();

    // The run loop the host offers plug-ins through this context (none by default).
    void SetRunLoop(Steinberg::Linux::IRunLoop* runLoop) { mRunLoop = runLoop; }

private:
    std::string mName;
    std::mutex mMutex;
    std::vector<Edit> mEdits;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> mRunLoop;
};

} // namespace Corvane::Host

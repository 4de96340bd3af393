/*
 * Answers a plug-in's requests to its host and logs what its controller reports. The edit
 * callbacks append to one mutex-guarded list in order of arrival, and TakeEdits hands that list
 * over and empties it.
 */
#include "tools/host/HostContext.h"

#include "vodizivudo/src/VST3/sdk/HostMessage.h"
#include "vodizivudo/src/VST3/sdk/StringConvert.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Corvane::Host {

tresult HostContext::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IHostApplication::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IComponentHandler::iid, IComponentHandler)
    if (mRunLoop && obj && IidEqual(iid, Linux::IRunLoop::iid))
    {
        mRunLoop->addRef();
        *obj = mRunLoop.get();
        return kResultOk;
    }
    return FObject::queryInterface(iid, obj);
}

tresult HostContext::getName(String128 name)
{
    StringConvert::convert(mName, name);
    return kResultOk;
}

tresult HostContext::createInstance(TUID cid, TUID iid, void** obj) { return CreateHostObject(cid, iid, obj); }

tresult HostContext::beginEdit(ParamID id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEdits.push_back({'b', id, 0.0});
    return kResultOk;
}

tresult HostContext::performEdit(ParamID id, ParamValue value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEdits.push_back({'p', id, value});
    return kResultOk;
}

tresult HostContext::endEdit(ParamID id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEdits.push_back({'e', id, 0.0});
    return kResultOk;
}

tresult HostContext::restartComponent(int32 flags)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The flags travel in the value field, where a double holds any int32 exactly: flags 5 are
    // recorded as 5.0. Nothing is restarted here.
    mEdits.push_back({'r', kNoParamId, double(flags)});
    return kResultOk;
}

std::vector<HostContext::Edit> HostContext::TakeEdits()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Edit> out;
    // Swapping keeps the lock short; later edits land in the next batch.
    out.swap(mEdits);
    return out;
}

} // namespace Corvane::Host

/*
 * Passes change messages from an object to its registered dependents, either at once or queued
 * until triggerDeferedUpdates. One mutex guards the registrations and the queue, and it is free
 * again while update runs, so a dependent may call back into the handler. Dependents and queued
 * objects are raw pointers, so they must be removed before they are destroyed.
 */
#include "vodizivudo/src/VST3/sdk/UpdateHandler.h"

#include <algorithm>

namespace Steinberg {

UpdateHandler* UpdateHandler::instance()
{
    static UpdateHandler handler;
    return &handler;
}

void UpdateHandler::addDependent(FUnknown* object, IDependent* dependent)
{
    if (!object || !dependent)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    auto& list = mDependents[object];
    // A repeated registration is ignored, so one removeDependent undoes it.
    if (std::find(list.begin(), list.end(), dependent) == list.end())
        list.push_back(dependent);
}

void UpdateHandler::removeDependent(FUnknown* object, IDependent* dependent)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mDependents.find(object);
    if (it == mDependents.end())
        return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), dependent), list.end());
    if (list.empty())
        mDependents.erase(it);
}

void UpdateHandler::removeObject(FUnknown* object)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDependents.erase(object);
    // Pending messages go too, or triggerDeferedUpdates would later hand out a dead pointer.
    mDeferred.erase(std::remove_if(mDeferred.begin(), mDeferred.end(), [object](const auto& d) { return d.first == object; }),
                    mDeferred.end());
}

void UpdateHandler::triggerUpdates(FUnknown* object, int32 message)
{
    std::vector<IDependent*> targets;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = mDependents.find(object);
        if (it == mDependents.end())
            return;
        // Copied so that dependents can register or leave during the loop below without disturbing
        // it.
        targets = it->second;
    }
    for (IDependent* d : targets)
        d->update(object, message);
}

void UpdateHandler::deferUpdates(FUnknown* object, int32 message)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto entry = std::make_pair(object, message);
    // Equal pairs merge: message 1 queued twice for one object is delivered once, but messages 1
    // and 2 both arrive.
    if (std::find(mDeferred.begin(), mDeferred.end(), entry) == mDeferred.end())
        mDeferred.push_back(entry);
}

void UpdateHandler::triggerDeferedUpdates()
{
    std::vector<std::pair<FUnknown*, int32>> pending;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Empties the queue in one step; updates deferred during delivery wait for the next call.
        pending.swap(mDeferred);
    }
    for (const auto& [object, message] : pending)
        triggerUpdates(object, message);
}

size_t UpdateHandler::countDependencies(FUnknown* object)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mDependents.find(object);
    return it == mDependents.end() ? 0 : it->second.size();
}

} // namespace Steinberg

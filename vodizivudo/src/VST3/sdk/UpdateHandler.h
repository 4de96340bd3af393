#pragma once
// The process-wide update handler: who depends on which object, and change notices that wait for
// the message thread.

#include "vodizivudo/src/VST3/sdk/FUnknown.h"

#include <map>
#include <mutex>
#include <vector>

namespace Steinberg {

// Thread-safe: dependents may be added or removed and notices sent from any thread. Notices are
// delivered outside the lock, so a dependent may change the dependency lists from its update().
class UpdateHandler
{
public:
    static UpdateHandler* instance();

    void addDependent(FUnknown* object, IDependent* dependent);
    void removeDependent(FUnknown* object, IDependent* dependent);
    // Forgets every dependent of an object that is being destroyed.
    void removeObject(FUnknown* object);
    // Sends update(object, message) to the object's dependents now.
    void triggerUpdates(FUnknown* object, int32 message);
    // Queues one notice (repeated notices of the same object and message are merged).
    void deferUpdates(FUnknown* object, int32 message);
    // Sends the queued notices; call on the message thread.
    void triggerDeferedUpdates();
    size_t countDependencies(FUnknown* object);

private:
    std::mutex mMutex;
    std::map<FUnknown*, std::vector<IDependent*>> mDependents;
    std::vector<std::pair<FUnknown*, int32>> mDeferred;
};

} // namespace Steinberg

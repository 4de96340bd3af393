/*
 * Drives a registry that calls listeners when a parameter id they registered for is notified. Ids
 * fall into slots of one million, and a slot has an active map, which Notify reads, and a pending
 * map, whose entries wait for MergePending. A registration is held on both sides: the registry
 * lists the listener and the listener lists the registry, so a dying listener leaves by itself and
 * clearing the registry also empties the listener's list. The recording listener stores what it
 * hears and then runs an optional hook, through which tests change registrations or destroy
 * listeners during a notification.
 */
#include "jucecorvanelib/src/PresetManager/ParamListenerRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace
{

using Map = ParamListenerRegistry::Map;

struct Call
{
    uint32_t id;
    float value;
    int32_t source;
};

class RecordingListener : public VodizivUdo::IParamListener
{
public:
    void OnParamChanged(uint32_t id, const VodizivUdo::ParamValue& value, int32_t source) override
    {
        // The call is stored before the hook runs, so a hook that changes registrations or
        // destroys other listeners does not affect what this one has recorded.
        mCalls.push_back({id, value.GetFloat(), source});
        // Calling an empty std::function throws, so a listener without a hook has to skip this.
        if (mOnCall)
            mOnCall();
    }
    std::vector<Call> mCalls;
    std::function<void()> mOnCall;
};

// The millions of an id give its slot: 12 is in slot 0 and 1000012 in slot 1. The third id sets
// the top bit over 2000005 and still belongs to slot 2.
constexpr uint32_t kSlot0Id = 12;
constexpr uint32_t kSlot1Id = 1000012;
constexpr uint32_t kInternalSlot2Id = 0x80000000u | 2000005u;

// The slot is the id without its top bit, divided by one million and rounded down. So 999999 gives
// 0, 1000000 gives 1, and 0x80000000 | 5 gives 0, where keeping the bit would give 2147.
TEST(ParamListenerRegistry, SlotOfAnIdIgnoresTheInternalBit)
{
    const struct { uint32_t id; uint32_t slot; } cases[] = {
        {0, 0}, {999999, 0}, {1000000, 1}, {kSlot1Id, 1}, {kInternalSlot2Id, 2}, {0x80000000u | 5, 0}, {3000000, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParamListenerRegistry::SlotOfId(c.id), c.slot) << c.id;
}

// Checks both ends of a registration as it comes and goes: the registry's count for the id, and
// the registry pointer that the listener returns for it.
TEST(ParamListenerRegistry, AddNotifyRemove)
{
    ParamListenerRegistry registry;
    RecordingListener a;
    RecordingListener b;
    EXPECT_TRUE(registry.AddListener(kSlot0Id, &a));
    // A listener can hold an id once. The repeat is refused and adds no entry, so the count below
    // is 2 with b, and one notification gives a one call.
    EXPECT_FALSE(registry.AddListener(kSlot0Id, &a));
    EXPECT_TRUE(registry.AddListener(kSlot0Id, &b));
    EXPECT_TRUE(registry.AddListener(kInternalSlot2Id, &a));
    EXPECT_EQ(registry.GetListenerCount(kSlot0Id, Map::Active), 2u);
    EXPECT_EQ(a.GetRegisteredParameter(kSlot0Id), &registry);

    // Refused: the all-ones id, a null listener, a slot without maps.
    EXPECT_FALSE(registry.AddListener(ParamListenerRegistry::kNoParamId, &a));
    // Nothing is registered at kSlot0Id + 1, so the null pointer is what causes this refusal.
    EXPECT_FALSE(registry.AddListener(kSlot0Id + 1, nullptr));
    EXPECT_FALSE(registry.AddListener(3000000, &a));
    // A refused registration must not leave its half behind in the listener, which would then name
    // a registry that does not hold it.
    EXPECT_EQ(a.GetRegisteredParameter(3000000), nullptr);

    registry.Notify(kSlot0Id, VodizivUdo::ParamValue(0.25f), 4);
    // Asserted, because the following lines index the first call.
    ASSERT_EQ(a.mCalls.size(), 1u);
    EXPECT_EQ(a.mCalls[0].id, kSlot0Id);
    EXPECT_FLOAT_EQ(a.mCalls[0].value, 0.25f);
    EXPECT_EQ(a.mCalls[0].source, 4);
    EXPECT_EQ(b.mCalls.size(), 1u);

    registry.RemoveListener(kSlot0Id, &b);
    EXPECT_EQ(b.GetRegisteredParameter(kSlot0Id), nullptr);
    registry.RemoveListener(kSlot0Id, &a);
    EXPECT_EQ(registry.GetListenerCount(kSlot0Id, Map::Active), 0u);
    // An unknown registration changes nothing.
    registry.RemoveListener(kSlot0Id, &a);
    // Leaving slot 0 does not touch the registration that the same listener holds in slot 2.
    EXPECT_EQ(registry.GetListenerCount(kInternalSlot2Id, Map::Active), 1u);
    registry.Notify(kSlot0Id, VodizivUdo::ParamValue(0.5f), 2);
    EXPECT_EQ(a.mCalls.size(), 1u);
}

// A listener of many ids registered in any order (rising, falling, between earlier ones) hears
// each and leaves each; the listeners of one id hear it in the order they registered.
TEST(ParamListenerRegistry, AListenerOfIdsInAnyOrderHearsAndLeavesEachOfThem)
{
    ParamListenerRegistry registry;
    auto many = std::make_unique<RecordingListener>();
    RecordingListener first;
    std::vector<int> order;
    first.mOnCall = [&] { order.push_back(1); };
    many->mOnCall = [&] { order.push_back(2); };
    // The order is deliberately mixed: 501 and 900 rise, 40 falls below the rest, 700 lands
    // between earlier ids, and two ids lie in other slots.
    const std::vector<uint32_t> ids = {500, 501, 900, 40, 700, 41, 899, kSlot1Id, 3, 600, kInternalSlot2Id, 502};
    // Registered for 700 before the other listener, so it has to be called first for that id.
    ASSERT_TRUE(registry.AddListener(700, &first));
    for (const uint32_t id : ids)
        ASSERT_TRUE(registry.AddListener(id, many.get())) << id;
    for (const uint32_t id : ids)
    {
        SCOPED_TRACE(id);
        EXPECT_FALSE(registry.AddListener(id, many.get()));
        EXPECT_EQ(many->GetRegisteredParameter(id), &registry);
    }
    // Id 42 lies between the registered 41 and 500, so a search that stops at the nearest
    // neighbour must still report no match.
    EXPECT_EQ(many->GetRegisteredParameter(42), nullptr);
    // One entry for each id: the refused repeats in the loop above added none.
    EXPECT_EQ(many->mRegistrations.size(), ids.size());

    registry.Notify(700, VodizivUdo::ParamValue(0.5f), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Every other id left, from the middle of the list: the rest still hear theirs.
    for (size_t k = 0; k < ids.size(); k += 2)
        registry.RemoveListener(ids[k], many.get());
    // Drops the call already recorded for 700, so that the comparison below sees the second round
    // alone.
    many->mCalls.clear();
    for (const uint32_t id : ids)
        registry.Notify(id, VodizivUdo::ParamValue(1.0f), 1);
    // The even positions were removed, so 501, 40, 41, 1000012, 600 and 502 remain. The ids are
    // notified in list order, hence the calls must come back in that same order.
    std::vector<uint32_t> heard, kept;
    for (const Call& call : many->mCalls)
        heard.push_back(call.id);
    for (size_t k = 1; k < ids.size(); k += 2)
        kept.push_back(ids[k]);
    EXPECT_EQ(heard, kept);

    // Gone, it leaves the ids it still held; the other listener stays.
    many.reset();
    for (const uint32_t id : ids)
        EXPECT_EQ(registry.GetListenerCount(id, Map::Active), id == 700 ? 1u : 0u) << id;
}

// The listeners of one id leave from its middle, its front and its end: exactly that one goes,
// and those that stay hear the id in the order they registered.
TEST(ParamListenerRegistry, OneOfAnIdsListenersLeavesAndTheOthersKeepTheirOrder)
{
    ParamListenerRegistry registry;
    // Sized once and not grown afterwards: the registry holds the addresses of the elements, which
    // a reallocation would change.
    std::vector<RecordingListener> listeners(5);
    std::vector<int> heard;
    for (int k = 0; k < 5; ++k)
    {
        listeners[size_t(k)].mOnCall = [&heard, k] { heard.push_back(k); };
        ASSERT_TRUE(registry.AddListener(kSlot0Id, &listeners[size_t(k)]));
    }
    // Starting from 0 to 4, the steps take the middle listener, then the front, then the end, and
    // last 3, which is the end of the remaining pair {1, 3}. Each step works on the list left by
    // the one before.
    const struct { int leaves; std::vector<int> stay; } steps[] = {{2, {0, 1, 3, 4}}, {0, {1, 3, 4}}, {4, {1, 3}}, {3, {1}}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.leaves);
        registry.RemoveListener(kSlot0Id, &listeners[size_t(step.leaves)]);
        EXPECT_EQ(listeners[size_t(step.leaves)].GetRegisteredParameter(kSlot0Id), nullptr);
        heard.clear();
        registry.Notify(kSlot0Id, VodizivUdo::ParamValue(0.5f), 1);
        EXPECT_EQ(heard, step.stay);
    }
}

// The first listener removes itself from the id being notified and joins another slot from inside
// its own callback. The walk over the listeners must neither skip the next one nor call it twice.
TEST(ParamListenerRegistry, ListenersMayChangeRegistrationsWhileCalled)
{
    ParamListenerRegistry registry;
    RecordingListener a;
    RecordingListener b;
    registry.AddListener(kSlot0Id, &a);
    registry.AddListener(kSlot0Id, &b);
    bool notifyingSeen = false;
    a.mOnCall = [&] {
        // Read inside the callback, where it must be true. It has to be false again once Notify
        // returns.
        notifyingSeen = registry.IsNotifying();
        registry.RemoveListener(kSlot0Id, &a);
        registry.AddListener(kSlot1Id, &a);
    };
    registry.Notify(kSlot0Id, VodizivUdo::ParamValue(1.0f), 1);
    EXPECT_TRUE(notifyingSeen);
    EXPECT_FALSE(registry.IsNotifying());
    // The second listener follows an entry that vanished during the walk and is still called
    // exactly once.
    EXPECT_EQ(b.mCalls.size(), 1u);
    EXPECT_EQ(registry.GetListenerCount(kSlot0Id, Map::Active), 1u);
    EXPECT_EQ(registry.GetListenerCount(kSlot1Id, Map::Active), 1u);
}

// An editor's widgets register thousands of ids and go, here from inside a notification: the
// table fitted to what is left still reaches the listeners that stay, and takes new ones.
TEST(ParamListenerRegistry, ListenersThatStayHearTheirIdsOnceThousandsHaveGone)
{
    // The widgets take the ids 100 to 5099. The staying listener's second id, 4012, falls in that
    // range and is shared with widget 3912, so removing that widget must leave the other listener
    // of the id in place.
    constexpr uint32_t kWidgets = 5000;
    ParamListenerRegistry registry;
    RecordingListener stays;
    registry.AddListener(kSlot0Id, &stays);
    registry.AddListener(kSlot0Id + 4000, &stays);
    // Held through a pointer so that the hook can destroy all widgets at once. Their destructors
    // then unregister them while the notification of kSlot1Id is still running.
    auto widgets = std::make_unique<std::vector<RecordingListener>>(kWidgets);
    for (uint32_t k = 0; k < kWidgets; ++k)
        ASSERT_TRUE(registry.AddListener(100 + k, &(*widgets)[k]));
    RecordingListener closer;
    registry.AddListener(kSlot1Id, &closer);
    closer.mOnCall = [&] { widgets.reset(); };
    registry.Notify(kSlot1Id, VodizivUdo::ParamValue(1.0f), 1);
    ASSERT_EQ(widgets, nullptr);

    EXPECT_EQ(registry.GetListenerCount(100, Map::Active), 0u);
    EXPECT_EQ(registry.GetListenerCount(100 + kWidgets - 1, Map::Active), 0u);
    registry.Notify(kSlot0Id, VodizivUdo::ParamValue(0.5f), 2);
    registry.Notify(kSlot0Id + 4000, VodizivUdo::ParamValue(0.5f), 2);
    EXPECT_EQ(stays.mCalls.size(), 2u);
    RecordingListener later;
    // Id 150 belonged to widget 50, so this registers anew an id whose earlier listener is gone.
    EXPECT_TRUE(registry.AddListener(150, &later));
    registry.Notify(150, VodizivUdo::ParamValue(0.75f), 2);
    EXPECT_EQ(later.mCalls.size(), 1u);
    EXPECT_EQ(stays.GetRegisteredParameter(kSlot0Id + 4000), &registry);
}

// Staged listeners are counted in the pending map and are not called. MergePending moves the ones
// of the given slot to the active map, beside those already there.
TEST(ParamListenerRegistry, StagedListenersHearNothingUntilMerged)
{
    ParamListenerRegistry registry;
    RecordingListener a;
    RecordingListener b;
    registry.AddListener(kSlot1Id, &b);
    EXPECT_TRUE(registry.AddPendingListener(kSlot1Id, &a));
    // Reaches the active listener alone, as the staged one has not been merged.
    registry.Notify(kSlot1Id, VodizivUdo::ParamValue(0.1f), 4);
    EXPECT_TRUE(a.mCalls.empty());

    registry.MergePending(1);
    EXPECT_EQ(registry.GetListenerCount(kSlot1Id, Map::Pending), 0u);
    // The merge adds to the active listeners and does not replace them: one was there and one
    // joined.
    EXPECT_EQ(registry.GetListenerCount(kSlot1Id, Map::Active), 2u);
    registry.Notify(kSlot1Id, VodizivUdo::ParamValue(0.2f), 4);
    EXPECT_EQ(a.mCalls.size(), 1u);

    // A staged registration is removed from the pending map when the active one has none.
    RecordingListener c;
    registry.AddPendingListener(kSlot1Id + 1, &c);
    registry.RemoveListener(kSlot1Id + 1, &c);
    EXPECT_EQ(registry.GetListenerCount(kSlot1Id + 1, Map::Pending), 0u);
    EXPECT_EQ(c.GetRegisteredParameter(kSlot1Id + 1), nullptr);
}

// Clearing a slot also erases the matching entries inside the listeners. The listener keeps its
// slot 0 entry, so its destruction still removes that one from the registry.
TEST(ParamListenerRegistry, ClearSlotKeepsOtherSlotsAndDyingListenersStillLeave)
{
    ParamListenerRegistry registry;
    auto listener = std::make_unique<RecordingListener>();
    registry.AddListener(kSlot0Id, listener.get());
    registry.AddListener(kSlot1Id, listener.get());
    registry.ClearSlot(1, Map::Active);
    EXPECT_EQ(registry.GetListenerCount(kSlot1Id, Map::Active), 0u);
    EXPECT_EQ(listener->GetRegisteredParameter(kSlot1Id), nullptr);
    EXPECT_EQ(registry.GetListenerCount(kSlot0Id, Map::Active), 1u);

    listener.reset();
    EXPECT_EQ(registry.GetListenerCount(kSlot0Id, Map::Active), 0u);
}

// The listener lives longer than the registry here. ClearAll must empty its list, active and
// pending entries alike, or its destructor would call into a registry that no longer exists.
TEST(ParamListenerRegistry, ClearAllReleasesListenersForGood)
{
    auto listener = std::make_unique<RecordingListener>();
    {
        ParamListenerRegistry registry;
        registry.AddListener(kSlot0Id, listener.get());
        registry.AddPendingListener(kInternalSlot2Id, listener.get());
        registry.ClearAll();
        EXPECT_TRUE(listener->mRegistrations.empty());
        registry.Notify(kSlot0Id, VodizivUdo::ParamValue(0.3f), 2);
        EXPECT_TRUE(listener->mCalls.empty());
        // A removal after ClearAll is ignored.
        registry.RemoveListener(kSlot0Id, listener.get());
    }
    // Outliving its registry, the listener has nothing left to unregister from.
    listener.reset();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib

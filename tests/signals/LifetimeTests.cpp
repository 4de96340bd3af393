// A connection ends with its receiver: once the destination of a slot is gone (or going), its
// signal reaches nobody. The probes write every call into their own memory, so a call after the
// destination is freed shows under AddressSanitizer.

#include "tests/signals/SignalProbe.h"
#include "tests/signals/SignalsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Corvane::Test {
namespace {

TEST(SignalLifetime, ASignalAfterItsReceiverIsDestroyedReachesNobody)
{
    LogCapture log({"description", "internal"}, "signal-lifetime");
    for (const char* slot : {"Slot_e_void_string_int", "Slot_e_void_string_int($1, $2)", "Slot_e_void_int(3)"})
    {
        SCOPED_TRACE(slot);
        SignalProbe source;
        auto destination = std::make_unique<SignalProbe>();
        auto other = std::make_unique<SignalProbe>();
        ASSERT_TRUE(UI::SignalConnector(source, *destination).Connect("Signal_e_void_string_int", slot));
        ASSERT_TRUE(UI::SignalConnector(source, *other).Connect("Signal_e_void_string_int", slot));
        source.Emit<void(const std::string&, int)>(std::string("a"), 1);
        ASSERT_EQ(destination->mCalls.size(), 1u);

        destination.reset();
        source.Emit<void(const std::string&, int)>(std::string("b"), 2);
        EXPECT_EQ(other->mCalls.size(), 2u);
        // Its record stays, no longer in force: a new receiver in the same place connects again.
        ASSERT_EQ(source.GetConnections().size(), 2u);
        destination = std::make_unique<SignalProbe>();
        EXPECT_TRUE(UI::SignalConnector(source, *destination).Connect("Signal_e_void_string_int", slot));
        source.Emit<void(const std::string&, int)>(std::string("c"), 3);
        EXPECT_EQ(destination->mCalls.size(), 1u);
    }
    EXPECT_TRUE(log.All().empty()) << log.All();
}

TEST(SignalLifetime, AReceiverDestroyedByOneOfItsSlotsGetsNoFurtherCallFromTheSameEmission)
{
    SignalProbe source;
    auto destination = std::make_unique<SignalProbe>();
    destination->RegisterSlot<void()>("Close", UI::e_void_void, [&destination] { destination.reset(); });
    ASSERT_TRUE(UI::SignalConnector(source, *destination).Connect("Signal_e_void_void", "Close"));
    ASSERT_TRUE(UI::SignalConnector(source, *destination).Connect("Signal_e_void_void", "Slot_e_void_void"));
    ASSERT_TRUE(UI::SignalConnector(source, *destination).Connect("Signal_e_void_void", "Slot_e_void_int(1)"));
    source.Emit<void()>();
    EXPECT_EQ(destination, nullptr);
    source.Emit<void()>();
}

TEST(SignalLifetime, DisconnectIncomingEndsTheConnectionsToThatTableOnly)
{
    // What an owner whose slots read its own members calls first in its destructor.
    SignalProbe source;
    SignalProbe closing;
    SignalProbe staying;
    ASSERT_TRUE(UI::SignalConnector(source, closing).Connect("Signal_e_void_int", "Slot_e_void_int"));
    ASSERT_TRUE(UI::SignalConnector(source, closing).Connect("Signal_e_void_int", "Slot_e_void_double(0.5)"));
    ASSERT_TRUE(UI::SignalConnector(source, staying).Connect("Signal_e_void_int", "Slot_e_void_int"));
    closing.DisconnectIncoming();
    source.Emit<void(int)>(4);
    EXPECT_TRUE(closing.mCalls.empty());
    EXPECT_EQ(staying.mCalls, std::vector<std::string>({"Slot_e_void_int(4)"}));
}

} // namespace
} // namespace Corvane::Test

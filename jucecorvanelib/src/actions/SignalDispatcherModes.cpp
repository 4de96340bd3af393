// The signal dispatcher's modes: the checks each makes on the configuration, the signature its
// children are connected with, and the slots it offers.
#include "jucecorvanelib/src/actions/SignalDispatcher.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

#include <algorithm>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using namespace DeclarativeUI;
using Str = const std::string&;

// The last entry of the gate inputs before the first evaluation: neither result.
constexpr int32_t kNoResult = -1;

// Accepts "_", which blocks an index, or plain digits. The empty test is needed because all_of
// holds for an empty range. A sign is refused too, so "-1" makes CheckTable throw.
bool IsTableItem(const std::string& inItem)
{
    if (inItem == "_")
        return true;
    return !inItem.empty() && std::all_of(inItem.begin(), inItem.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A run of digits; a value beyond a signed 32-bit integer stops at its largest.
int32_t ItemValue(const std::string& inItem)
{
    // The 64-bit sum is clamped after each digit, so it is at most 2147483647 before the next
    // multiplication by ten and cannot overflow. "12" gives 1, then 12; "99999999999" ends at
    // 2147483647.
    int64_t value = 0;
    for (const char c : inItem)
        value = std::min<int64_t>(value * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
    return int32_t(value);
}
} // namespace

// Makes one signal per child that has a target, so that EmitTo can address a single child. The
// signal is stored without its type, so Sig must be the signature the mode later emits with. A
// failure is logged and the loop goes on; the exception comes at the end, when the log names all
// children that failed.
template <class Sig>
void SignalDispatcher::ConnectChildren()
{
    bool failed = false;
    int k = 1;
    for (DispatchChild& child : mChildren)
    {
        if (child.mTarget == nullptr)
            continue;
        auto signal = std::make_shared<Signal<Sig>>();
        // k does not advance for a skipped child, so signal numbers and child indices can differ.
        // With targets on children 0 and 2 alone the signals are "__1" and "__2", yet EmitTo
        // reaches the second as index 2.
        const std::string name = "__" + std::to_string(k++);
        // The registration takes a raw pointer, so the signal has to stay owned, by the child or,
        // after a failed connection, by mRetiredSignals. It comes before Connect, which is given
        // just the name.
        RegisterSignal(name, SignatureIndexOf<Sig>, signal.get());
        child.mSignal = signal;
        if (!SignalConnector(*this, *child.mTarget).Connect(name, child.mSlot))
        {
            // The "__" entry keeps pointing at a live signal that nothing reaches.
            mRetiredSignals.push_back(std::move(child.mSignal));
            child.mSignal.reset();
            CLOG("gui", CLog::kError, "SignalDispatcher ", mName, ": Can't connect ", mMode, " to slot ", child.mSlot,
                 " of component ", child.mTitle);
            failed = true;
        }
    }
    if (failed)
        throw CException("SignalDispatcher " + mName + ": failed to connect to children slots.", __FILE__, __LINE__);
}

// Drops the call silently when the dispatcher is disabled, the index is past the end or the child
// has no signal, as happens without a target. The static_cast is valid when ConnectChildren ran
// with the same Sig, so a mode must change both together.
template <class Sig, class... Args>
void SignalDispatcher::EmitTo(size_t inChild, Args&&... inArgs)
{
    if (!mEnabled || inChild >= mChildren.size() || mChildren[inChild].mSignal == nullptr)
        return;
    (*static_cast<Signal<Sig>*>(mChildren[inChild].mSignal.get()))(inArgs...);
}

// The arguments are handed on as lvalues and not forwarded, since the same values go to child
// after child; a string moved into the first call could arrive empty at the next.
template <class Sig, class... Args>
void SignalDispatcher::EmitToAll(Args&&... inArgs)
{
    for (size_t i = 0; i < mChildren.size(); ++i)
        EmitTo<Sig>(i, inArgs...);
}

template <class Sig>
void SignalDispatcher::Register(const std::string& inName, std::function<Sig> inSlot)
{
    RegisterSlot<Sig>(inName, SignatureIndexOf<Sig>, inSlot);
}

void SignalDispatcher::SendToAllChildren(const std::string& inText)
{
    EmitToAll<void(Str)>(inText);
}

void SignalDispatcher::SendToAllChildren()
{
    EmitToAll<void()>();
}

void SignalDispatcher::SendToAllChildren(int inValue)
{
    EmitToAll<void(int)>(inValue);
}

void SignalDispatcher::SendToAllChildren(const std::string& inText, int inValue)
{
    EmitToAll<void(Str, int)>(inText, inValue);
}

void SignalDispatcher::CheckNoArguments() const
{
    if (!mArguments.empty())
        throw CException("SignalDispatcher " + mName + ": \"arguments\" are useless for slot " + mMode, __FILE__,
                         __LINE__);
}

void SignalDispatcher::CheckAtMostOneChild() const
{
    if (mChildren.size() > 1)
        throw CException("The SignalDispatcher " + mName + " cannot have more than one child for slot " + mMode,
                         __FILE__, __LINE__);
}

// Runs before the Reindex slots are registered, which is what lets ItemValue assume digits and
// ReindexValue look for "_" alone.
void SignalDispatcher::CheckTable() const
{
    if (mArguments.empty())
        throw CException("SignalDispatcher " + mName + ": must have an \"arguments\" attribute for slot " + mMode,
                         __FILE__, __LINE__);
    for (const std::string& item : mArguments)
        if (!IsTableItem(item))
            throw CException("SignalDispatcher " + mName + ": bad argument \"" + item + "\"  for " + mMode +
                                 ". Expected integer or \"_\".",
                             __FILE__, __LINE__);
}

// The Record methods check the configuration, connect the children and register the slots. Apart
// from RecordGate they compare mMode again, and their last branch is a plain else: a mode added to
// a list here without a branch there would behave like the last mode of its family.
void SignalDispatcher::CheckAndRecordSlots()
{
    if (mMode == "TransfertVoidToChildren" || mMode == "TransfertIntToChildren" ||
        mMode == "TransfertStringToChildren")
        RecordTransfert();
    else if (mMode == "Void_AddIdx" || mMode == "String_AddIdx" || mMode == "Double_AddIdx")
        RecordAddIdx();
    else if (mMode == "SignalAllVoid" || mMode == "SignalAllInt" || mMode == "SignalAllString" ||
             mMode == "SignalAllStringInt" || mMode == "SignalAllDoubleDouble" || mMode == "SignalAllDouble")
        RecordSignalAll();
    else if (mMode == "And" || mMode == "AndVoid" || mMode == "Or" || mMode == "OrVoid")
        RecordGate(mMode[0] == 'A', mMode.size() > 3 && mMode.compare(mMode.size() - 4, 4, "Void") == 0);
    else if (mMode == "ReindexVoid" || mMode == "ReindexInt1" || mMode == "ReindexInt2" || mMode == "ReindexString")
        RecordReindex();
    else if (mMode == "DropInt" || mMode == "DropIntInt" || mMode == "DropString" || mMode == "DropStringInt")
        RecordDrop();
    else
        throw CException("The SignalDispatcher " + mName + " cannot handle slot " + mMode, __FILE__, __LINE__);
}

// The last int picks the child and is not passed on: TransfertIntToChildren called with (7, 2)
// sends 7 to child 2. The index counts the entries of mChildren, including those without a target,
// for which EmitTo drops the call without a log line.
void SignalDispatcher::RecordTransfert()
{
    CheckNoArguments();
    const auto valid = [this](int inIndex) {
        if (inIndex >= 0 && size_t(inIndex) < mChildren.size())
            return true;
        CLOG("gui", CLog::kError, "The SignalDispatcher ", mName, " doesnt have children index ", inIndex);
        return false;
    };
    if (mMode == "TransfertVoidToChildren")
    {
        ConnectChildren<void()>();
        Register<void(int)>(mMode, [this, valid](int inIndex) {
            if (valid(inIndex))
                EmitTo<void()>(size_t(inIndex));
        });
    }
    else if (mMode == "TransfertIntToChildren")
    {
        ConnectChildren<void(int)>();
        Register<void(int, int)>(mMode, [this, valid](int inValue, int inIndex) {
            if (valid(inIndex))
                EmitTo<void(int)>(size_t(inIndex), inValue);
        });
    }
    else
    {
        ConnectChildren<void(Str)>();
        Register<void(Str, int)>(mMode, [this, valid](Str inText, int inIndex) {
            if (valid(inIndex))
                EmitTo<void(Str)>(size_t(inIndex), inText);
        });
    }
}

// The number in a slot's name becomes the int the child receives. With three generated slots,
// Void_AddIdx_0 to Void_AddIdx_2 exist and the last one sends 2 to child 0. Zero generated slots
// register nothing and are no error here, unlike in RecordGate.
void SignalDispatcher::RecordAddIdx()
{
    CheckNoArguments();
    CheckAtMostOneChild();
    // Without a child the generated slots reach nobody.
    if (mMode == "Void_AddIdx")
    {
        ConnectChildren<void(int)>();
        for (uint32_t i = 0; i < mGeneratedSlots; ++i)
            Register<void()>(mMode + "_" + std::to_string(i), [this, i]() { EmitTo<void(int)>(0, int(i)); });
    }
    else if (mMode == "String_AddIdx")
    {
        ConnectChildren<void(Str, int)>();
        for (uint32_t i = 0; i < mGeneratedSlots; ++i)
            Register<void(Str)>(mMode + "_" + std::to_string(i),
                                [this, i](Str inText) { EmitTo<void(Str, int)>(0, inText, int(i)); });
    }
    else
    {
        ConnectChildren<void(double, int)>();
        for (uint32_t i = 0; i < mGeneratedSlots; ++i)
            Register<void(double)>(mMode + "_" + std::to_string(i),
                                   [this, i](double inValue) { EmitTo<void(double, int)>(0, inValue, int(i)); });
    }
}

// In the modes with a value the slot stores it before passing it on, and "Reemit" sends the stored
// one again. Storing goes on while the dispatcher is disabled and EmitTo drops the calls, so
// "Reemit" can deliver the value after enabling. SignalAllVoid has nothing to store and returns
// without that slot.
void SignalDispatcher::RecordSignalAll()
{
    CheckNoArguments();
    // Copied into the "Reemit" slot at the end; it reads the stored members when it runs, not when
    // it is set.
    std::function<void()> reemit;
    if (mMode == "SignalAllVoid")
    {
        ConnectChildren<void()>();
        Register<void()>(mMode, [this]() { EmitToAll<void()>(); });
        return;
    }
    if (mMode == "SignalAllInt")
    {
        ConnectChildren<void(int)>();
        Register<void(int)>(mMode, [this](int inValue) {
            mLastInt = inValue;
            mHasLastValue = true;
            EmitToAll<void(int)>(inValue);
        });
        reemit = [this]() { EmitToAll<void(int)>(mLastInt); };
    }
    else if (mMode == "SignalAllString")
    {
        ConnectChildren<void(Str)>();
        Register<void(Str)>(mMode, [this](Str inText) {
            mLastString = inText;
            mHasLastValue = true;
            SendToAllChildren(inText);
        });
        reemit = [this]() { SendToAllChildren(mLastString); };
    }
    else if (mMode == "SignalAllStringInt")
    {
        ConnectChildren<void(Str, int)>();
        Register<void(Str, int)>(mMode, [this](Str inText, int inValue) {
            mLastStringIntText = inText;
            mLastStringIntValue = inValue;
            mHasLastValue = true;
            SendToAllChildren(inText, inValue);
        });
        reemit = [this]() { SendToAllChildren(mLastStringIntText, mLastStringIntValue); };
    }
    else if (mMode == "SignalAllDoubleDouble")
    {
        ConnectChildren<void(double, double)>();
        Register<void(double, double)>(mMode, [this](double inA, double inB) {
            mLastDoubleA = inA;
            mLastDoubleB = inB;
            mHasLastValue = true;
            EmitToAll<void(double, double)>(inA, inB);
        });
        reemit = [this]() { EmitToAll<void(double, double)>(mLastDoubleA, mLastDoubleB); };
    }
    else
    {
        ConnectChildren<void(double)>();
        Register<void(double)>(mMode, [this](double inValue) {
            mLastDouble = inValue;
            mHasLastValue = true;
            EmitToAll<void(double)>(inValue);
        });
        reemit = [this]() { EmitToAll<void(double)>(mLastDouble); };
    }
    Register<void()>("Reemit", [this, reemit]() {
        if (mHasLastValue)
            reemit();
    });
}

// Registers two slots per input: And_1 sets input 1 to the value given, AndNot_1 sets it to 1 for
// a zero and to 0 otherwise. Or works alike.
void SignalDispatcher::RecordGate(bool inAnd, bool inVoid)
{
    CheckNoArguments();
    if (inVoid)
        ConnectChildren<void()>();
    else
        ConnectChildren<void(int)>();
    if (mGeneratedSlots == 0)
        throw CException("SignalDispatcher " + mName + ": slot " + mMode + " requires a 'nb-generated-slots' attribute",
                         __FILE__, __LINE__);
    if (mChildren.empty())
        throw CException("The SignalDispatcher " + mName + " must have at least one child for slot " + mMode,
                         __FILE__, __LINE__);
    const std::string gate = inAnd ? "And" : "Or";
    for (uint32_t i = 0; i < mGeneratedSlots; ++i)
    {
        Register<void(int)>(gate + "_" + std::to_string(i),
                            [this, i, inAnd, inVoid](int inValue) { SetGateInput(i, inValue, inAnd, inVoid); });
        Register<void(int)>(gate + "Not_" + std::to_string(i), [this, i, inAnd, inVoid](int inValue) {
            SetGateInput(i, inValue == 0 ? 1 : 0, inAnd, inVoid);
        });
    }
    // One entry per input, then the last result. SetGateInput indexes the entries directly, so the
    // size must stay mGeneratedSlots + 1. The inputs start out false, and kNoResult makes the
    // first evaluation count as a change even when its result is false.
    mGateInputs.assign(size_t(mGeneratedSlots), 0);
    mGateInputs.push_back(kNoResult);
}

// With two And inputs the vector starts as 0, 0, -1. And_0(1) gives 0, which differs from -1, so 0
// is sent; And_1(1) gives 1, which is sent; a second And_1(1) sends nothing unless mAlwaysEvaluate
// is set. The void modes call the children for the true result alone.
void SignalDispatcher::SetGateInput(uint32_t inIndex, int32_t inValue, bool inAnd, bool inVoid)
{
    mGateInputs[inIndex] = inValue;
    // The previous result must stay out of the evaluation: counted as an input, its -1 or 0 would
    // hold an And at false for good.
    const auto inputsEnd = mGateInputs.end() - 1;
    const auto isTrue = [](int32_t inInput) { return inInput > 0; };
    const bool result = inAnd ? std::all_of(mGateInputs.begin(), inputsEnd, isTrue)
                              : std::any_of(mGateInputs.begin(), inputsEnd, isTrue);
    if (int32_t(result) == mGateInputs.back() && !mAlwaysEvaluate)
        return;
    // Stored before emitting, so that a child which sets an input of this gate in response is
    // compared with the new result.
    mGateInputs.back() = int32_t(result);
    if (!inVoid)
        EmitToAll<void(int)>(int(result));
    else if (result)
        EmitToAll<void()>();
}

// Replaces the incoming index by the number at that place in "arguments". With 3, _, 0 an index of
// 0 is sent on as 3, 1 is dropped and 2 is sent on as 0. ReindexInt1 takes the index as its first
// argument, ReindexInt2 and ReindexString as their second; the other argument passes through
// unchanged.
void SignalDispatcher::RecordReindex()
{
    CheckAtMostOneChild();
    CheckTable();
    if (mMode == "ReindexVoid")
    {
        ConnectChildren<void(int)>();
        Register<void(int)>(mMode, [this](int inIndex) {
            if (int32_t m = 0; ReindexValue(inIndex, m, " in Reindex mode."))
                EmitTo<void(int)>(0, int(m));
        });
    }
    else if (mMode == "ReindexInt1")
    {
        ConnectChildren<void(int, int)>();
        Register<void(int, int)>(mMode, [this](int inIndex, int inValue) {
            if (int32_t m = 0; ReindexValue(inIndex, m, " in Reindex_IdxFirst mode."))
                EmitTo<void(int, int)>(0, int(m), inValue);
        });
    }
    else if (mMode == "ReindexInt2")
    {
        ConnectChildren<void(int, int)>();
        Register<void(int, int)>(mMode, [this](int inValue, int inIndex) {
            if (int32_t m = 0; ReindexValue(inIndex, m, " in Reindex mode."))
                EmitTo<void(int, int)>(0, inValue, int(m));
        });
    }
    else
    {
        ConnectChildren<void(Str, int)>();
        Register<void(Str, int)>(mMode, [this](Str inText, int inIndex) {
            if (int32_t m = 0; ReindexValue(inIndex, m, " in Reindex mode."))
                EmitTo<void(Str, int)>(0, inText, int(m));
        });
    }
}

// False means that nothing is to be sent, and outValue is then left untouched. A "_" entry is
// refused silently, even without a child; an index outside the table, or a number with no child to
// receive it, is logged.
bool SignalDispatcher::ReindexValue(int inIndex, int32_t& outValue, const char* inModeText) const
{
    const bool inTable = inIndex >= 0 && size_t(inIndex) < mArguments.size();
    if (inTable && mArguments[size_t(inIndex)] == "_")
        return false;
    if (!inTable || mChildren.empty())
    {
        CLOG("gui", CLog::kError, "Index ", inIndex, " out of range for SignalDispatcher ", mName, inModeText);
        return false;
    }
    outValue = ItemValue(mArguments[size_t(inIndex)]);
    return true;
}

// Lets a slot with arguments drive a void() slot of the child, which learns that a call happened
// but not with what.
void SignalDispatcher::RecordDrop()
{
    CheckNoArguments();
    if (mChildren.size() != 1)
        throw CException("The SignalDispatcher " + mName + " must have exactly one child for slot " + mMode,
                         __FILE__, __LINE__);
    ConnectChildren<void()>();
    if (mGeneratedSlots != 0)
        throw CException("SignalDispatcher " + mName + ": slot " + mMode + " doesn't use 'nb-generated-slots' attribute.",
                         __FILE__, __LINE__);
    const auto drop = [this]() { EmitTo<void()>(0); };
    if (mMode == "DropInt")
        Register<void(int)>(mMode, [drop](int) { drop(); });
    else if (mMode == "DropIntInt")
        Register<void(int, int)>(mMode, [drop](int, int) { drop(); });
    else if (mMode == "DropString")
        Register<void(Str)>(mMode, [drop](Str) { drop(); });
    else
        Register<void(Str, int)>(mMode, [drop](Str, int) { drop(); });
}

} // namespace Corvane::JuceCorvaneLib

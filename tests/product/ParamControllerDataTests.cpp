// What the editor's parameter controllers say of a parameter's data: a sample path holds its
// text (a mini preset keeps it as the path), any other data block is bytes, and a value or an id
// with no parameter holds no data. And the undo order the widgets give their steps.

#include "vodizivudo/src/GUI/VuvorGuiParamController.h"
#include "vodizivudo/src/Params/ParamDescriptor.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/IParamManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Corvane::VodizivUdo;

namespace
{
// Parameters built from their descriptors, read by the controllers as the editor reads them.
struct DescribedParams : IParamManager
{
    void BeginEdit(int32_t, uint32_t) override {}
    void EndEdit(int32_t, uint32_t) override {}
    bool ForceParamValue(int32_t, uint32_t, const ParamValue&) override { return false; }
    int32_t RegisterController(uint32_t, IParamListener*) override { return 1; }
    void UnregisterController(uint32_t, IParamListener*) override {}
    void ChangeRegisteredController(IParamListener*, uint32_t, uint32_t) override {}
    const ParamInterface* GetParamForUI(uint32_t inParamId) const override
    {
        const auto found = mParams.find(inParamId);
        return found != mParams.end() ? found->second.get() : nullptr;
    }
    const ParamDescriptor* GetParamDescriptorForUI(uint32_t inParamId) const override
    {
        const auto found = mDescriptors.find(inParamId);
        return found != mDescriptors.end() ? &found->second : nullptr;
    }

    void Add(uint32_t inId, uint64_t inFlags, const ParamValue& inValue)
    {
        ParamDescriptor& descriptor = mDescriptors[inId];
        descriptor.mName = "Param" + std::to_string(inId);
        descriptor.mFlags = inFlags;
        descriptor.mDefaultValue = inValue;
        mParams[inId] = std::make_unique<InternalParam>(inId, descriptor);
    }

    std::map<uint32_t, ParamDescriptor> mDescriptors;
    std::map<uint32_t, std::unique_ptr<InternalParam>> mParams;
};

ParamValue Data(const std::string& inBytes)
{
    ParamValue value;
    value.SetData(inBytes.data(), inBytes.size());
    return value;
}
} // namespace

TEST(ParamControllerData, ASamplePathHoldsTextOtherDataAndValuesDoNot)
{
    constexpr uint32_t kInternal = 0x80000000u;
    DescribedParams params;
    params.Add(kInternal | 1, kDefaultParamFlags | kFlagAudioSamplePath, Data(std::string("Kicks/Deep.wav") + '\0'));
    params.Add(kInternal | 2, kDefaultParamFlags, Data("\x01\x02\x03\x04"));
    params.Add(kInternal | 3, kDefaultParamFlags, ParamValue(0.25f));
    // A path parameter that holds a value (never written as data) holds no text either.
    params.Add(kInternal | 4, kDefaultParamFlags | kFlagAudioSamplePath, ParamValue(0.0f));

    struct Case
    {
        uint32_t mId;
        bool mData;
        bool mText;
    };
    const Case cases[] = {
        {kInternal | 1, true, true},
        {kInternal | 2, true, false},
        {kInternal | 3, false, false},
        {kInternal | 4, false, false},
        {kInternal | 9, false, false},   // no such parameter
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mId & ~kInternal);
        VuvorGuiParamController controller(&params, c.mId, nullptr);
        EXPECT_EQ(controller.IsDataParameter(), c.mData);
        EXPECT_EQ(controller.IsTextData(), c.mText);
    }
}

// The editor's widgets choose the undo order of their steps: a step opened in reverse order (the
// default) undoes its last change first, one opened forwards its first; the order of the step
// being recorded can be changed while it is open.
TEST(ParamControllerData, TheWidgetsStepsCarryTheirUndoOrder)
{
    struct Logged : UndoableChange
    {
        Logged(std::string inName, std::string& ioLog) : mName(std::move(inName)), mLog(ioLog) {}
        bool Redo() override { return true; }
        bool Undo() override
        {
            mLog += mName;
            return true;
        }
        std::string mName;
        std::string& mLog;
    };
    struct Case
    {
        bool mReverse;
        int mSetWhileOpen;   // -1: not changed; else the order set while the step is open
        const char* mLog;
    };
    const Case kCases[] = {{true, -1, "ba"}, {false, -1, "ab"}, {true, 0, "ab"}, {false, 1, "ba"}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mReverse) + " " + std::to_string(c.mSetWhileOpen));
        // Past the guard after the history's first clear.
        int64_t now = 10'000'000'000;
        UndoSystem undo([&now] { return now; });
        UndoSystemTransactions transactions(undo);
        std::string log;
        transactions.BeginTransaction("Step", c.mReverse);
        undo.AddChange(std::make_unique<Logged>("a", log));
        undo.AddChange(std::make_unique<Logged>("b", log));
        if (c.mSetWhileOpen >= 0)
            transactions.SetReverseUndo(c.mSetWhileOpen == 1);
        transactions.EndTransaction();
        ASSERT_EQ(undo.GetTransactionCount(), 1);
        ASSERT_TRUE(undo.Undo());
        EXPECT_EQ(log, c.mLog);
    }
}

/*
 * Keeps the state of its parameters in one bank object and hands out controllers that are thin
 * views on it, each with a bank reference, an id and a listener. Two controllers of one id
 * therefore share value, steps and data. A test fills the maps, passes the bank as the generator,
 * works the widget and then reads the journal for the order of its calls. Writes through a
 * controller are journalled and reach its listener on request; HostSets leaves the journal alone
 * and notifies the widget it is given.
 */
#pragma once
// Fake normalised parameters by id for the envelope editors' tests: every write and gesture is
// recorded in a journal ("set <id>", "begin <id>", "end <id>"); the ids of mSteps are discrete with
// that many steps; mToPlain and mToNormalised map values (unmapped when empty); the ids of mData
// are data parameters of that many bytes ("data <id>" in the journal).
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test
{

struct FakeParameterBank : JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator
{
    using IParameterController = JuceCorvaneLib::DeclarativeUI::IParameterController;
    using IViewControlled = JuceCorvaneLib::DeclarativeUI::IViewControlled;

    // Holds no value of its own, so a change made directly in the bank shows at the next read. The
    // bank has to outlive its controllers.
    struct Param : IParameterController
    {
        Param(FakeParameterBank& inBank, uint32_t inId, IViewControlled* inListener)
            : mBank(inBank), mId(inId), mListener(inListener)
        {
        }
        uint32_t GetParamId() const override { return mId; }
        // operator[] adds a missing id with 0, so reading a value that was not set gives 0 and
        // leaves an entry in mValues.
        float GetValue() const override { return mBank.mValues[mId]; }
        bool IsDiscrete() const override { return GetDiscreteValueCount() > 0; }
        int32_t GetDiscreteValueCount() const override
        {
            // find instead of operator[], so that asking does not add an entry. An absent id
            // answers 0, which IsDiscrete reads as continuous.
            const auto found = mBank.mSteps.find(mId);
            return found == mBank.mSteps.end() ? 0 : found->second;
        }
        float GetDefaultValue() const override { return 0.0f; }
        bool IsLoadingPreset() const override { return mBank.mLoadingPreset; }
        int32_t GetIntAttribute() const override { return 0; }
        std::string GetName() const override { return "P" + std::to_string(mId); }
        std::string GetDisplayName() const override { return GetName(); }
        std::string GetValueText() const override { return {}; }
        const std::string& GetDescription() const override { return mBank.mText; }
        const std::vector<std::string>& GetValueNames() const override { return mBank.mNames; }
        uint32_t GetDataSize() const override
        {
            const auto found = mBank.mData.find(mId);
            return found == mBank.mData.end() ? 0 : uint32_t(found->second.size());
        }
        JuceCorvaneLib::DeclarativeUI::DataBlock GetData() const override
        {
            const auto found = mBank.mData.find(mId);
            if (found == mBank.mData.end())
                return {};
            // The pointer leads into the bank's own string; a later SetData on the same id may
            // move those bytes.
            return {reinterpret_cast<const uint8_t*>(found->second.data()), uint32_t(found->second.size())};
        }
        bool IsMidiAssignable() const override { return false; }
        void SelectForAssignment(bool, bool) override {}
        void SetData(const JuceCorvaneLib::DeclarativeUI::DataBlock& inData, bool inNotify) override
        {
            // assign takes the length of the block as well: 3 bytes written over 256 make
            // GetDataSize answer 3.
            mBank.mData[mId].assign(reinterpret_cast<const char*>(inData.mData), inData.mSize);
            mBank.mJournal.push_back("data " + std::to_string(mId));
            if (inNotify)
                mListener->ParameterValueChanged(int32_t(mId));
        }
        void SetValue(bool inNotify, float inValue) override
        {
            // Stored and journalled before the listener is told, so a listener that reads back
            // gets the new value. Nothing is clamped or rounded to steps: 1.5 stays 1.5.
            mBank.mValues[mId] = inValue;
            mBank.mJournal.push_back("set " + std::to_string(mId));
            if (inNotify)
                mListener->ParameterValueChanged(int32_t(mId));
        }
        void BeginGesture() override { mBank.mJournal.push_back("begin " + std::to_string(mId)); }
        void EndGesture() override { mBank.mJournal.push_back("end " + std::to_string(mId)); }
        // An empty std::function would throw when called, hence the test first. The id is passed
        // on so that one function can serve parameters of different ranges.
        float ToPlain(float inValue) const override { return mBank.mToPlain ? mBank.mToPlain(mId, inValue) : inValue; }
        float ToNormalised(float inPlain) const override
        {
            return mBank.mToNormalised ? mBank.mToNormalised(mId, inPlain) : inPlain;
        }
        FakeParameterBank& mBank;
        uint32_t mId;
        IViewControlled* mListener;
    };

    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, JuceCorvaneLib::DeclarativeUI::SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<Param>(*this, inId, inListener);
    }
    // Does nothing, so a controller keeps the id it was created with.
    void ReassignParameter(IParameterController&, uint32_t) override {}
    // Changes a value as the host does.
    void HostSets(IViewControlled& ioWidget, uint32_t inId, float inValue)
    {
        // Bypasses SetValue, so the journal shows what came through controllers and not the host's
        // change.
        mValues[inId] = inValue;
        ioWidget.ParameterValueChanged(int32_t(inId));
    }

    std::map<uint32_t, float> mValues;
    // Data parameters: their bytes (the size is fixed by the test).
    std::map<uint32_t, std::string> mData;
    std::map<uint32_t, int32_t> mSteps;
    std::function<float(uint32_t, float)> mToPlain;
    std::function<float(uint32_t, float)> mToNormalised;
    // One list for all ids, in call order: a gesture around a write on id 3 reads "begin 3", "set
    // 3", "end 3".
    std::vector<std::string> mJournal;
    std::string mText;
    std::vector<std::string> mNames;
    bool mLoadingPreset = false;  // what every parameter answers to IsLoadingPreset
};

} // namespace Corvane::Test

#pragma once
// Product elements over fake parameters: a bank of parameters by id (discrete ones with a value
// count, data ones with float blocks) that records every write and gesture, and a small view of
// named buttons that the elements look their buttons up in.

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/UIBuilder/UIBuilder.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "lumo/src/controller/gui/ProductElements.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ProductTest
{

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

struct FakeBank : IParameterControllerGenerator
{
    struct Param : IParameterController
    {
        Param(FakeBank& inBank, uint32_t inId, IViewControlled* inListener) : mBank(inBank), mId(inId), mListener(inListener)
        {
            mBank.mListeners[inId].push_back(inListener);
        }
        uint32_t GetParamId() const override { return mId; }
        float GetValue() const override { return mBank.mValues[mId]; }
        bool IsDiscrete() const override { return GetDiscreteValueCount() > 0; }
        int32_t GetDiscreteValueCount() const override
        {
            const auto found = mBank.mCounts.find(mId);
            return found == mBank.mCounts.end() ? 0 : found->second;
        }
        float GetDefaultValue() const override { return 0.0f; }
        int32_t GetIntAttribute() const override { return 0; }
        std::string GetName() const override { return mBank.NameOf(mId); }
        std::string GetDisplayName() const override { return GetName(); }
        std::string GetValueText() const override { return {}; }
        const std::string& GetDescription() const override { return mBank.mText; }
        const std::vector<std::string>& GetValueNames() const override { return mBank.mNames; }
        uint32_t GetDataSize() const override { return uint32_t(mBank.mData[mId].size() * sizeof(float)); }
        DataBlock GetData() const override
        {
            const auto& data = mBank.mData[mId];
            return {reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size() * sizeof(float))};
        }
        bool IsMidiAssignable() const override { return false; }
        void SelectForAssignment(bool, bool) override {}
        void SetData(const DataBlock&, bool) override {}
        void SetValue(bool inNotify, float inValue) override
        {
            mBank.mValues[mId] = inValue;
            mBank.mJournal.push_back("set " + std::to_string(mId) + "=" + std::to_string(inValue).substr(0, 5));
            if (inNotify)
                mListener->ParameterValueChanged(int32_t(mId));
        }
        float ToPlain(float inValue) const override { return mBank.mPlain ? mBank.mPlain(mId, inValue) : inValue; }
        void BeginGesture() override { mBank.mJournal.push_back("begin " + std::to_string(mId)); }
        void EndGesture() override { mBank.mJournal.push_back("end " + std::to_string(mId)); }
        FakeBank& mBank;
        uint32_t mId;
        IViewControlled* mListener;
    };

    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<Param>(*this, inId, inListener);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}

    std::string NameOf(uint32_t inId) const
    {
        for (const auto& [name, id] : mIds)
            if (uint32_t(id) == inId)
                return name;
        return "P" + std::to_string(inId);
    }
    // A change from outside (the host): every element bound to the id hears it.
    void Change(uint32_t inId, float inValue)
    {
        mValues[inId] = inValue;
        for (IViewControlled* listener : mListeners[inId])
            listener->ParameterValueChanged(int32_t(inId));
    }
    void ChangeDiscrete(uint32_t inId, int inIndex) { Change(inId, float(inIndex) / float(mCounts[inId] - 1)); }
    std::vector<std::string> TakeJournal() { return std::exchange(mJournal, {}); }

    std::map<std::string, int32_t> mIds;   // parameter names of the documents
    std::map<uint32_t, float> mValues;
    std::map<uint32_t, int32_t> mCounts;
    std::map<uint32_t, std::vector<float>> mData;
    std::map<uint32_t, std::vector<IViewControlled*>> mListeners;
    std::vector<std::string> mJournal;
    std::function<float(uint32_t, float)> mPlain;   // the plain value of a normalised one
    std::string mText;
    std::vector<std::string> mNames;
};

// The builder the elements look their buttons up through; its parameters are the bank's.
struct BenchBuilder : UIBuilder
{
    BenchBuilder(SmartComponent* inView, FakeBank& inBank) : UIBuilder(inView, 0), mBank(inBank) {}
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent* inComponent,
                                                                     IViewControlled* inListener) override
    {
        return mBank.CreateParameterController(inId, inComponent, inListener);
    }
    FakeBank& mBank;
};

// A view with named children, a builder on it and the build context of the fake bank.
struct ElementBench
{
    ElementBench() : mView("View"), mBuilder(&mView, mBank)
    {
        mView.setSize(400, 300);
        mShared.mParamControllerGenerator = &mBank;
        mShared.mParamResolver = [this](const std::string&, const std::string& inName, bool&) {
            const auto found = mBank.mIds.find(inName);
            return found == mBank.mIds.end() ? -1 : found->second;
        };
    }
    // A named child of the view, as the builder attaches one.
    template <class T>
    T& Add(T* inChild)
    {
        mView.AddNamedChild(inChild);
        mView.addAndMakeVisible(inChild);
        inChild->setBounds(0, 0, 20, 20);
        return *inChild;
    }
    Button& AddButton(const std::string& inName) { return Add(new Button(inName, true)); }
    const rapidxml::xml_node<char>& Parse(const std::string& inXml)
    {
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return *mDocuments.back()->first_node();
    }
    // The element made by the creator from the document; the creator's message when it throws.
    template <class T>
    std::unique_ptr<T> Make(const std::string& inXml, std::string* outError = nullptr)
    {
        const auto& node = Parse(inXml);
        const std::string title = "element";
        try
        {
            return std::unique_ptr<T>(T::Create(Corvane::Lumo::ProductElementContext{node, title, mShared, mBuilder}));
        }
        catch (const std::exception& error)
        {
            if (outError != nullptr)
                *outError = error.what();
        }
        return nullptr;
    }

    FakeBank mBank;
    SmartComponent mView;
    BenchBuilder mBuilder;
    SShared mShared;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

// The text of an exception up to the source location the system appends.
inline std::string MessageOf(const std::string& inWhat)
{
    const auto at = inWhat.rfind('(');
    return at == std::string::npos ? inWhat : inWhat.substr(0, at);
}

} // namespace ProductTest

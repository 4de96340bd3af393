#pragma once
// The multi-point envelope editors' test fixture: fake normalised parameters that record their
// writes and gestures, editors built from small elements, synthetic mouse events.
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

// Normalised parameters by id; the ids of kDiscrete have that many steps.
struct Bank : IParameterControllerGenerator
{
    struct Param : IParameterController
    {
        Param(Bank& inBank, uint32_t inId, IViewControlled* inListener) : mBank(inBank), mId(inId), mListener(inListener) {}
        uint32_t GetParamId() const override { return mId; }
        float GetValue() const override { return mBank.mValues[mId]; }
        bool IsDiscrete() const override { return GetDiscreteValueCount() > 0; }
        int32_t GetDiscreteValueCount() const override
        {
            const auto found = mBank.mSteps.find(mId);
            return found == mBank.mSteps.end() ? 0 : found->second;
        }
        float GetDefaultValue() const override { return 0.0f; }
        int32_t GetIntAttribute() const override { return 0; }
        std::string GetName() const override { return "P" + std::to_string(mId); }
        std::string GetDisplayName() const override { return GetName(); }
        std::string GetValueText() const override { return {}; }
        const std::string& GetDescription() const override { return mBank.mText; }
        const std::vector<std::string>& GetValueNames() const override { return mBank.mNames; }
        uint32_t GetDataSize() const override { return 0; }
        bool IsMidiAssignable() const override { return false; }
        void SelectForAssignment(bool, bool) override {}
        void SetData(const DataBlock&, bool) override {}
        void SetValue(bool inNotify, float inValue) override
        {
            mBank.mValues[mId] = inValue;
            mBank.mJournal.push_back("set " + std::to_string(mId));
            if (inNotify)
                mListener->ParameterValueChanged(int32_t(mId));
        }
        void BeginGesture() override { mBank.mJournal.push_back("begin " + std::to_string(mId)); }
        void EndGesture() override { mBank.mJournal.push_back("end " + std::to_string(mId)); }
        Bank& mBank;
        uint32_t mId;
        IViewControlled* mListener;
    };
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        return std::make_unique<Param>(*this, inId, inListener);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    // Changes a value as the host does.
    void HostSets(IViewControlled& ioWidget, uint32_t inId, float inValue)
    {
        mValues[inId] = inValue;
        ioWidget.ParameterValueChanged(int32_t(inId));
    }
    std::map<uint32_t, float> mValues;
    std::map<uint32_t, int32_t> mSteps;
    std::vector<std::string> mJournal;
    std::string mText;
    std::vector<std::string> mNames;
};

// Four points at most: x of point i is id 10 + i, y 20 + i, the curves 30 + j, the count 40.
constexpr uint32_t kX = 10, kY = 20, kCurve = 30, kCount = 40;

class MultiPointEditor : public UiTest
{
protected:
    MultiPointEditor()
    {
        UseBuiltContent();
        mShared.mParamControllerGenerator = &mBank;
        mShared.mParamResolver = [this](const std::string&, const std::string& inName, bool&) {
            const auto found = mIds.find(inName);
            return found == mIds.end() ? -1 : found->second;
        };
        for (uint32_t i = 0; i < 4; ++i)
        {
            mIds["X" + std::to_string(i)] = int(kX + i);
            mIds["Y" + std::to_string(i)] = int(kY + i);
            mIds["C" + std::to_string(i)] = int(kCurve + i);
        }
        mIds["Count"] = int(kCount);
        mBank.mSteps[kCount] = 4;
        // Points at (0, 0), (0.25, 1), (0.5, 0.5) and the last at the right edge.
        mBank.mValues = {{kX + 1, 0.25f}, {kX + 2, 0.5f}, {kX + 3, 1.0f}, {kY + 1, 1.0f}, {kY + 2, 0.5f},
                         {kCurve, 0.5f},  {kCurve + 1, 0.5f}, {kCurve + 2, 0.5f}, {kCount, 2.0f / 3.0f}};
    }

    // The point and curve list of M points (x, y per point, then the curves) and the extra entries.
    static std::string Params(int inMaxPoints, const std::vector<std::pair<std::string, std::string>>& inExtra = {},
                              bool inWithLevel = true)
    {
        std::string text;
        const auto entry = [&text](const std::string& inParam, const std::string& inTitle) {
            text += R"(<multiple_params param=")" + inParam + R"(" title=")" + inTitle + R"("/>)";
        };
        for (int i = 0; i < inMaxPoints; ++i)
        {
            entry("X" + std::to_string(i), "x" + std::to_string(i));
            if (inWithLevel)
                entry("Y" + std::to_string(i), "y" + std::to_string(i));
        }
        // Without level the x list is followed by as many unused entries before the curves.
        for (int i = 0; !inWithLevel && i < inMaxPoints; ++i)
            entry("Y" + std::to_string(i), "unused y" + std::to_string(i));
        for (int j = 0; j + 1 < inMaxPoints; ++j)
            entry("C" + std::to_string(j), "c" + std::to_string(j));
        entry("Count", "EnvelopLastActivePointIndex");
        for (const auto& [param, title] : inExtra)
            entry(param, title);
        return text;
    }

    // With "max-points" 4 unless the attributes give it; with the look, the element's common
    // attributes are read too.
    template <class Editor>
    std::unique_ptr<Editor> BuildAs(const std::string& inAttributes, const std::string& inParams, int inWidth = 400,
                                    int inHeight = 116, bool inWithLook = false)
    {
        const std::string maximum = inAttributes.find("max-points") == std::string::npos ? "max-points=\"4\" " : "";
        mTexts.push_back(std::make_unique<std::string>("<multisegment segment-color=\"ff4fc3f7\" widgets-scale=\"0.25\" " +
                                                       maximum + inAttributes + ">" + inParams + "</multisegment>"));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        const auto* node = mDocuments.back()->first_node();
        std::unique_ptr<Editor> editor(Editor::Create(node, "mseg", mShared));
        editor->setBounds(0, 0, inWidth, inHeight);
        if (inWithLook)
            editor->SmartComponent::InitFromXML(node, mShared);
        editor->setBounds(0, 0, inWidth, inHeight);
        editor->UpdateAfterChildrenLoading();
        mBank.mJournal.clear();
        return editor;
    }

    std::unique_ptr<BasicMultiPointEnvelopEditor> Build(const std::string& inAttributes, const std::string& inParams,
                                                        int inWidth = 400, int inHeight = 116, bool inWithLook = false)
    {
        return BuildAs<BasicMultiPointEnvelopEditor>(inAttributes, inParams, inWidth, inHeight, inWithLook);
    }

    std::string ErrorOf(const std::string& inAttributes, const std::string& inParams)
    {
        try
        {
            Build(inAttributes, inParams);
        }
        catch (const std::exception& e)
        {
            const std::string text = e.what();
            return text.substr(0, text.find("(../"));
        }
        return "no exception";
    }

    static juce::MouseEvent Event(juce::Point<float> inFrom, juce::Point<float> inTo, juce::ModifierKeys inMods = {})
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inTo, inMods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, nullptr, nullptr, juce::Time(), inFrom, juce::Time(), 1, true);
    }
    // A press, a drag by the offset and the release on a child.
    static void Drag(juce::Component& ioChild, juce::Point<float> inOffset, juce::ModifierKeys inMods = {})
    {
        const juce::Point<float> at = ioChild.getLocalBounds().getCentre().toFloat();
        ioChild.mouseDown(Event(at, at, inMods));
        ioChild.mouseDrag(Event(at, at + inOffset, inMods));
        ioChild.mouseUp(Event(at, at + inOffset, inMods));
    }

    // A press and release in place (a click, or with the right button a removal).
    static void DragWith(juce::Component& ioChild, juce::ModifierKeys inMods)
    {
        Drag(ioChild, {0.0f, 0.0f}, inMods);
    }

    Bank mBank;
    SShared mShared;
    std::map<std::string, int> mIds;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

} // namespace

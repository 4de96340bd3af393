#pragma once
// The multi-point envelope editors' test fixture: fake normalised parameters that record their
// writes and gestures, editors built from small elements, synthetic mouse events.
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"
#include "tests/widgets/FakeParameterBank.h"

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

using Bank = FakeParameterBank;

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
            // Without the throw site, "(" file ":" line ")", wherever the build compiled the file.
            const std::string text = e.what();
            return text.substr(0, text.rfind('('));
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

/*
 * A slider under test reads and writes a FakeParameter record through a FakeParam controller, and
 * the test looks at the record afterwards. The fixture puts its generator and its name resolver
 * into mShared, so param="Cutoff" becomes id 7 and the slider gets a controller on that id's
 * record. A test fills the record, builds an element from XML text, sends mouse events or calls
 * slots, then compares the value and the journal. The journal keeps the order too, such as a write
 * between "begin" and "end". The unnamed namespace gives each source file that includes this
 * header its own copy, the event clock included.
 */
#pragma once
// The fixture of the slider tests: fake parameters (values, steps, defaults, curves, data blocks and
// a journal of writes and gestures), elements built as the builder builds them, and mouse events.
#include "jucecorvanelib/src/widgets/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include "basictools/CException.h"
#include "basictools/math/mapping/PotardMappingFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/uitest/Pictures.h"
#include "tests/uitest/UiSession.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <map>
#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::Test;

namespace {

using Strings = std::vector<std::string>;

// The parameter every fake controller reads: its value, steps (0: continuous), default and curve.
struct FakeParameter
{
    float mValue = 0.0f;
    // IsDiscrete tests for more than zero. With n values the normalized steps lie 1 / (n - 1)
    // apart: five values give 0, 0.25, 0.5, 0.75 and 1.
    int32_t mCount = 0;
    float mDefault = 0.25f;
    MappingTools::MappingVariant mMapping;
    std::vector<std::string> mJournal;
    std::vector<uint8_t> mData;   // a data parameter's bytes (empty: an ordinary parameter)
    std::vector<std::string> mNames;   // the value names of a discrete parameter
    std::string mUnit;                 // the unit the host's text of the value ends with
    bool mMidiAssignable = false;      // MIDI learn may assign it (learn mode and choice below)
    bool mMapAssignable = false;       // a macro may map it
    bool mTransferAssignable = false;  // a parameter transfer may target it
    bool mLearnMode = false;
    bool mSelectedForLearn = false;
};

// Holds a reference to its record, not a copy, so controllers of one id share a value, and a test
// can change it behind the slider's back: such a direct assignment notifies nobody.
struct FakeParam : IParameterController
{
    FakeParam(uint32_t inId, IViewControlled* inListener, FakeParameter& ioParameter)
        : mId(inId), mListener(inListener), mParameter(ioParameter)
    {
    }
    uint32_t GetParamId() const override { return mId; }
    float GetValue() const override { return mParameter.mValue; }
    bool IsDiscrete() const override { return mParameter.mCount > 0; }
    int32_t GetDiscreteValueCount() const override { return mParameter.mCount; }
    float GetDefaultValue() const override { return mParameter.mDefault; }
    int32_t GetIntAttribute() const override { return 0; }
    std::string GetName() const override { return "Cutoff"; }
    std::string GetDisplayName() const override { return "Cutoff"; }
    std::string GetValueText() const override
    {
        // std::to_string prints six decimals, so 0.5 reads "text 0.500000".
        const std::string text = "text " + std::to_string(mParameter.mValue);
        return mParameter.mUnit.empty() ? text : text + " " + mParameter.mUnit;
    }
    const std::string& GetDescription() const override { return mText; }
    const std::vector<std::string>& GetValueNames() const override { return mParameter.mNames; }
    std::string GetUnit() const override { return mParameter.mUnit; }
    uint32_t GetDataSize() const override { return uint32_t(mParameter.mData.size()); }
    // Points into the record's own bytes; the next SetData may move them, so the block must not be
    // kept.
    DataBlock GetData() const override { return {mParameter.mData.data(), uint32_t(mParameter.mData.size())}; }
    bool IsMidiAssignable() const override { return mParameter.mMidiAssignable; }
    bool IsMapAssignable() const override { return mParameter.mMapAssignable; }
    bool IsTransferAssignable() const override { return mParameter.mTransferAssignable; }
    bool IsMidiLearnModeOn() const override { return mParameter.mLearnMode; }
    bool IsSelectedForMidiAssignment() const override { return mParameter.mSelectedForLearn; }
    void SelectForAssignment(bool inUnselect, bool inNotify) override
    {
        mParameter.mJournal.push_back(std::string(inUnselect ? "unselect" : "select") + (inNotify ? " notify" : ""));
    }
    void SetData(const DataBlock& inData, bool inNotify) override
    {
        mParameter.mData.assign(inData.mData, inData.mData + inData.mSize);
        mParameter.mJournal.push_back("data");
        if (inNotify)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    void SetValue(bool inNotify, float inValue) override
    {
        // Stored before the listener is told, so a listener that reads GetValue during the
        // notification already gets the new value.
        mParameter.mValue = inValue;
        char text[32];
        // Four significant digits hide float rounding: 0.70000005 is journaled as "set 0.7", so
        // tests can compare whole strings.
        std::snprintf(text, sizeof text, "set %.4g", double(inValue));
        mParameter.mJournal.push_back(text);
        if (inNotify)
            mListener->ParameterValueChanged(int32_t(mId));
    }
    void BeginGesture() override { mParameter.mJournal.push_back("begin"); }
    void EndGesture() override { mParameter.mJournal.push_back("end"); }
    MappingTools::MappingVariant GetMapping() const override { return mParameter.mMapping; }

    uint32_t mId;
    IViewControlled* mListener;
    FakeParameter& mParameter;
    std::string mText;
};

struct FakeGenerator : IParameterControllerGenerator
{
    std::unique_ptr<IParameterController> CreateParameterController(uint32_t inId, SmartComponent*,
                                                                     IViewControlled* inListener) override
    {
        // operator[] makes a default record for an id seen for the first time. References to
        // std::map elements survive later insertions, so the controllers' references stay valid.
        return std::make_unique<FakeParam>(inId, inListener, mParameters[inId]);
    }
    void ReassignParameter(IParameterController&, uint32_t) override {}
    // Returns and empties the journal of parameter 7 only; the journals of other ids are read or
    // cleared through mParameters.
    Strings Take() { return std::exchange(mParameter.mJournal, {}); }
    // Every id its own parameter; the main one is 7.
    std::map<uint32_t, FakeParameter> mParameters;
    // Must be declared after mParameters: members are initialized in the order of declaration, and
    // this one already inserts into the map.
    FakeParameter& mParameter = mParameters[7];
};

class Sliders : public UiTest
{
protected:
    Sliders()
    {
        UseBuiltContent();
        mShared.mParamControllerGenerator = &mGenerator;
        mShared.mParamResolver = [](const std::string&, const std::string& inName, bool&) {
            static const std::map<std::string, int> ids{{"Cutoff", 7}, {"Upper", 8}, {"Lower", 9}, {"Fourth", 10},
                                                        {"Fifth", 11}, {"Sixth", 12}};
            const auto found = ids.find(inName);
            // An unknown name resolves to -1; the ids otherwise start at 7, the parameter that
            // mGenerator.mParameter refers to.
            return found == ids.end() ? -1 : found->second;
        };
    }

    FakeParameter& Param(uint32_t inId) { return mGenerator.mParameters[inId]; }
    // The slider as the feature mixed into it (a failure when it has none).
    template <class Feature>
    static Feature& FeatureOf(ISlider& inSlider)
    {
        auto* feature = dynamic_cast<Feature*>(&inSlider);
        EXPECT_NE(feature, nullptr);
        return *feature;
    }

    const rapidxml::xml_node<char>* Parse(const std::string& inXml)
    {
        // rapidxml parses in place: it writes into the text, and the nodes point into it. Text and
        // document therefore live as long as the fixture, each behind its own pointer so that a
        // growing vector does not move them.
        mTexts.push_back(std::make_unique<std::string>(inXml));
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mTexts.back()->data());
        return mDocuments.back()->first_node();
    }

    // The element with the size of the bounds given in its attributes (at 0, 0).
    const rapidxml::xml_node<char>* ParseSized(const std::string& inXml, juce::Rectangle<int> inBounds)
    {
        std::string xml = inXml;
        // Inserts right after the element's name, at the first space, slash or closing bracket:
        // "<slider param=..." becomes "<slider x="0" y="0" w="60" h="100" param=...". The search
        // starts at 1 to skip the opening bracket.
        xml.insert(xml.find_first_of(" />", 1), " x=\"0\" y=\"0\" w=\"" + std::to_string(inBounds.getWidth()) +
                                                    "\" h=\"" + std::to_string(inBounds.getHeight()) + "\"");
        return Parse(xml);
    }
    // The builder's steps after it creates an element: size, read the common attributes, load.
    template <class Element>
    void Load(Element& ioElement, const rapidxml::xml_node<char>* inNode, juce::Rectangle<int> inBounds)
    {
        ioElement.setBounds(inBounds);
        ioElement.InitFromXML(inNode, mShared);
        // Set again so that the element ends with the requested bounds whatever InitFromXML did to
        // them, before the last step works with the size.
        ioElement.setBounds(inBounds);
        ioElement.UpdateAfterChildrenLoading();
    }

    // Builds the element as the builder does: create, size, read the common attributes, load.
    template <class View = ISlider>
    std::unique_ptr<View> Build(const std::string& inXml, juce::Rectangle<int> inBounds = {0, 0, 60, 100})
    {
        const auto* node = ParseSized(inXml, inBounds);
        std::unique_ptr<ISlider> slider = CreateSlider(*node, "s", mShared);
        Load(*slider, node, inBounds);
        auto* view = dynamic_cast<View*>(slider.get());
        EXPECT_NE(view, nullptr);
        // view and slider are the same object, so the first owner lets go before the second takes
        // over; otherwise it would be deleted twice.
        slider.release();
        return std::unique_ptr<View>(view);
    }

    // The simple slider of a "knob" or "fader" element, built the same way.
    std::unique_ptr<Slider> BuildSimple(const std::string& inXml, juce::Rectangle<int> inBounds = {0, 0, 40, 100})
    {
        const auto* node = ParseSized(inXml, inBounds);
        std::unique_ptr<Slider> slider(Slider::Create(node, "k", mShared));
        Load(*slider, node, inBounds);
        return slider;
    }

    std::string ErrorOf(const std::string& inXml)
    {
        try
        {
            Build(inXml);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            // Cuts the end of the text from its last bracket. Searching from the back keeps
            // earlier brackets, as in "Attribute (mapping-max) required not defined"; a text
            // without any stays whole.
            return text.substr(0, text.rfind("("));
        }
        return "no exception";
    }

    // A mouse event on the slider at the point.
    static juce::MouseEvent At(juce::Component& inSlider, juce::Point<float> inPoint,
                               juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier, int inClicks = 1)
    {
        // Each event comes 20 ms after the one before, also across tests, because the clock is
        // static.
        mTime += 20;
        const juce::Time when(mTime);
        // The press position is given as the event's own point and the drag flag is false, so a
        // slider must remember by itself where a drag began.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inPoint, inMods, 0.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &inSlider, &inSlider, when, inPoint, when, inClicks, false);
    }
    // A press, a drag through the points and a release.
    static void Drag(juce::Component& ioSlider, std::vector<juce::Point<float>> inPoints,
                     juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
    {
        // Needs at least one point. A single point gives a press and a release with no drag
        // between them.
        ioSlider.mouseDown(At(ioSlider, inPoints.front(), inMods));
        for (size_t i = 1; i < inPoints.size(); ++i)
            ioSlider.mouseDrag(At(ioSlider, inPoints[i], inMods));
        // The release carries no modifiers, since no button is down any more.
        ioSlider.mouseUp(At(ioSlider, inPoints.back(), {}));
    }

    static inline juce::int64 mTime = 1000;
    SShared mShared;
    FakeGenerator mGenerator;
    std::vector<std::unique_ptr<std::string>> mTexts;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

template <class Sig, class... Args>
void CallSlot(Slots& ioTarget, const std::string& inName, Args... inArgs)
{
    // Slots are registered on demand: one that is not found yet is asked for by name first.
    if (ioTarget.FindSlot(inName) == nullptr)
    {
        // ASSERT_TRUE returns from the function on failure, which is why this helper has to return
        // void.
        ASSERT_TRUE(ioTarget.RegisterSlotImpl(inName)) << inName;
    }
    // Sig must match the slot's signature exactly, reference and const included; boost::any_cast
    // throws for any other type. The caller also passes exact argument types, hence
    // std::string("...") in the tests.
    boost::any_cast<std::function<Sig>>(ioTarget.FindSlot(inName)->value)(inArgs...);
}

MappingTools::MappingVariant Linear(float inMin, float inMax, int32_t inPrecision, int32_t inFine)
{
    MappingTools::MappingVariant mapping;
    // The range and curve are set first, then the two precisions: the decimals of normal and of
    // fine-tuned values.
    MappingTools::PotardMappingUtils::SetMappingFromName(mapping, "linear", -1, inMin, inMax);
    mapping.precision = inPrecision;
    mapping.fineTunePrecision = inFine;
    return mapping;
}

} // namespace

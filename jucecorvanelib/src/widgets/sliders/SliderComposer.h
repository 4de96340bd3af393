/*
 * Joins a view and its features by folding each slider operation over the feature list. Every fold
 * goes through a private Call helper, which asks a Has trait whether the feature has the hook and
 * otherwise gives a neutral answer that leaves the result unchanged. Mouse actions and dragged
 * values go to the features first and fall back to the view; painting, value changes and display
 * lists run the view first. ISlider's mouse code reaches the features through these overrides, and
 * the features reach the slider through GetSlider.
 */
#pragma once
// SliderComposer<View, Tag, Features...>: one slider view joined with an ordered list of feature
// mix-ins into one concrete slider class. The view decides how the slider looks and what its area
// means; each feature adds behaviour through plain member functions with fixed names (its hooks):
//
//   static void AddAttributesToMap(AttributesMap&)          its run-time attributes
//   void SetAttributes(node, name, shared, parameters)       its XML attributes
//   void PaintFeature(g)                                     painted after the view, always
//   bool HitTest(x, y)                                       and-ed with the view's
//   void ParameterValueChanged(paramId)                      after the view's
//   void GetParamsToDisplay(list)                            after the view's
//   bool HandleMouseAction(kind, event, paramId&)            the first true ends the walk
//   bool HandleMouseWheel(event, wheel, paramId&)            at most one feature per set
//   float GetDragSensitivity(event, paramId, position)       the first answer not 1000 wins
//   DraggedValue ComputeDraggedValue(paramId, base, delta)   the first answer not -1 wins
//
// Hooks are found when the class is compiled: a feature without a hook takes no part in that
// operation and costs nothing, and the composer calls hooks directly, in the order of the list.
// Tag only names the feature set (its kName is the XML "type"). Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <climits>
#include <string>
#include <type_traits>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

// The base of every feature mix-in: it reaches its slider through GetSlider.
class SliderFeature
{
public:
    virtual ~SliderFeature() = default;
    // The composer's single override serves every feature base, so a mix-in can use its slider
    // without knowing the concrete class.
    virtual ISlider& GetSlider() = 0;
    virtual const ISlider& GetSlider() const = 0;
    // Where the feature wants the slider's popups; (INT_MAX, INT_MAX) is none.
    virtual juce::Point<int> GetFeaturePopupPosition() const { return {INT_MAX, INT_MAX}; }
};

// A feature's member as a run-time attribute of its slider: read directly, written when it
// changes, the slider repainting.
template <class Feature, class T, class D>
void DefFeatureMember(DeclarativeUI::AttributesMap& ioMap, std::string_view inName, T Feature::*inMember, D inDefault)
{
    // T is deduced from the member alone and the default has a type of its own, so a float member
    // can take the default 0; T(inDefault) converts it.
    ioMap.DefAccessors(
        inName, [inMember](const Feature& inFeature) { return inFeature.*inMember; },
        [inMember](Feature& ioFeature, T inValue) {
            // Setting an equal value causes no notification. T therefore needs operator==.
            if (ioFeature.*inMember == inValue)
                return;
            ioFeature.*inMember = inValue;
            ioFeature.GetSlider().OnAttributeMemberChanged();
        },
        DeclarativeUI::AttributeDetail::MakeValue(T(inDefault)));
}

// The feature of the set without features.
class WithNoFeature : public SliderFeature
{
};

namespace SliderHooks
{
using Node = rapidxml::xml_node<char>;
using Infos = std::vector<DeclarativeUI::ParamDisplayInfo>;

// The traits below share one pattern: the primary template says false, and the specialisation is
// chosen only if the call in decltype compiles. A hook that is private, misspelt or doesn't accept
// these arguments gives no error; it counts as absent. Check the trait after changing a hook's
// signature.
template <class F, class = void>
struct HasAddAttributes : std::false_type {};
// Called without an object, so only a static member is found.
template <class F>
struct HasAddAttributes<F, std::void_t<decltype(F::AddAttributesToMap(std::declval<DeclarativeUI::AttributesMap&>()))>>
    : std::true_type {};

template <class F, class = void>
struct HasSetAttributes : std::false_type {};
template <class F>
struct HasSetAttributes<F, std::void_t<decltype(std::declval<F&>().SetAttributes(
                               std::declval<const Node*>(), std::declval<const std::string&>(),
                               std::declval<SShared&>(), std::declval<const SParameterAttribute&>()))>>
    : std::true_type {};

template <class F, class = void>
struct HasPaint : std::false_type {};
template <class F>
struct HasPaint<F, std::void_t<decltype(std::declval<F&>().PaintFeature(std::declval<juce::Graphics&>()))>>
    : std::true_type {};

template <class F, class = void>
struct HasHitTest : std::false_type {};
// The zeros only supply argument types; the call inside decltype is never executed.
template <class F>
struct HasHitTest<F, std::void_t<decltype(std::declval<F&>().HitTest(0, 0))>> : std::true_type {};

template <class F, class = void>
struct HasParameterValueChanged : std::false_type {};
template <class F>
struct HasParameterValueChanged<F, std::void_t<decltype(std::declval<F&>().ParameterValueChanged(int32_t()))>>
    : std::true_type {};

template <class F, class = void>
struct HasParamsToDisplay : std::false_type {};
template <class F>
struct HasParamsToDisplay<F, std::void_t<decltype(std::declval<F&>().GetParamsToDisplay(std::declval<Infos&>()))>>
    : std::true_type {};

template <class F, class = void>
struct HasMouseAction : std::false_type {};
// The id is tested as an lvalue, so a hook can take it by reference and redirect the action to
// another parameter.
template <class F>
struct HasMouseAction<F, std::void_t<decltype(std::declval<F&>().HandleMouseAction(
                             int32_t(), std::declval<const juce::MouseEvent&>(), std::declval<int32_t&>()))>>
    : std::true_type {};

template <class F, class = void>
struct HasMouseWheel : std::false_type {};
template <class F>
struct HasMouseWheel<F, std::void_t<decltype(std::declval<F&>().HandleMouseWheel(
                            std::declval<const juce::MouseEvent&>(), std::declval<const juce::MouseWheelDetails&>(),
                            std::declval<int32_t&>()))>> : std::true_type {};

template <class F, class = void>
struct HasDragSensitivity : std::false_type {};
template <class F>
struct HasDragSensitivity<F, std::void_t<decltype(std::declval<F&>().GetDragSensitivity(
                                 std::declval<const juce::MouseEvent&>(), int32_t(), float()))>> : std::true_type {};

template <class F, class = void>
struct HasDraggedValue : std::false_type {};
// Only the arguments are tested, not the result. A hook with an unsuitable return type passes here
// and then fails to compile in CallDraggedValue.
template <class F>
struct HasDraggedValue<F, std::void_t<decltype(std::declval<F&>().ComputeDraggedValue(int32_t(), float(), float()))>>
    : std::true_type {};
} // namespace SliderHooks

// The view is the first base, so it is built before the features and destroyed after them. A
// feature's constructor and destructor must not call GetSlider, which is still, or again, pure at
// that time.
template <class View, class Tag, class... Features>
class SliderComposer final : public View, public Features...
{
    static_assert(std::is_base_of_v<ISlider, View>, "a slider view");
    static_assert((std::is_base_of_v<SliderFeature, Features> && ...), "slider features");

public:
    using ViewType = View;
    using TagType = Tag;

    // The arguments go to the view alone. Features are default-constructed and get their settings
    // later through SetFeatureAttributes.
    SliderComposer(const std::string& inName, const ISliderAttribute& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<uint32_t>& inParamIds)
        : View(inName, inAttributes, inGenerator, inParamIds)
    {
    }
    ~SliderComposer() override = default;

    ISlider& GetSlider() override { return *this; }
    const ISlider& GetSlider() const override { return *this; }

    // The features' XML attributes, in order.
    void SetFeatureAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                              const SParameterAttribute& inParameters)
    {
        (CallSetAttributes<Features>(inNode, inName, ioShared, inParameters), ...);
    }

    bool hitTest(int inX, int inY) override
    {
        // The whole rectangle counts as hit; neither the view nor the features are asked.
        if (this->mIgnoreAlphaInHitTest)
            return true;
        // In the fold below the call stands left of the &&, so each feature's HitTest runs even
        // after an earlier miss.
        bool hit = View::hitTest(inX, inY);
        ((hit = CallHitTest<Features>(inX, inY) && hit), ...);
        return hit;
    }

    void PaintContent(juce::Graphics& g) override
    {
        if (this->mPaintingState != ISlider::kPaintNothing)
            View::PaintContent(g);
        (CallPaint<Features>(g), ...);
    }

    juce::Point<int> GetPopupPosition() const override
    {
        const juce::Point<int> none(INT_MAX, INT_MAX);
        // Unlike the other folds, the last feature with a position wins. A feature that has one is
        // asked twice, so its answer must not change between the calls.
        juce::Point<int> chosen = none;
        ((chosen = Features::GetFeaturePopupPosition() != none ? Features::GetFeaturePopupPosition() : chosen), ...);
        return chosen != none ? chosen : View::GetPopupPosition();
    }

    const DeclarativeUI::AttributesMap& GetAttributesMap() const override
    {
        // Built once per composed class, by the first instance that asks, and then shared by all
        // instances. Attributes must therefore not depend on the state of one slider.
        static const DeclarativeUI::AttributesMap table = [this] {
            // Starts from the view's map; the type and the features' attributes are added on top,
            // in list order.
            DeclarativeUI::AttributesMap map(View::kViewName, View::GetAttributesMap());
            map.DefConstant("type", std::string(Tag::kName));
            (CallAddAttributes<Features>(map), ...);
            return map;
        }();
        return table;
    }

    void ParameterValueChanged(int32_t inParamId) override
    {
        View::ParameterValueChanged(inParamId);
        (CallParameterValueChanged<Features>(inParamId), ...);
    }

    void GetParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos) override
    {
        View::GetParamsToDisplay(ioInfos);
        (CallParamsToDisplay<Features>(ioInfos), ...);
        // Runs after the view and the features have filled the list, so entries they added can be
        // found too. Only the first entry with the id is marked as shown.
        if (this->mMouseParamId == -1)
            return;
        for (auto& info : ioInfos)
            if (info.mParamId == this->mMouseParamId)
            {
                info.mShown = true;
                break;
            }
    }

    bool HandleMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId) override
    {
        // A view can shut the features out, in which case it handles the action alone.
        if (View::FeaturesMayHandleMouse())
        {
            // Once a feature has taken the action, the || keeps the later ones from being called.
            // A feature that declines may still have changed ioParamId, and the next one sees the
            // change.
            bool taken = false;
            ((taken = taken || CallMouseAction<Features>(inKind, inEvent, ioParamId)), ...);
            if (taken)
                return true;
        }
        return View::HandleMouseAction(inKind, inEvent, ioParamId);
    }

    bool HandleMouseWheel(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel,
                          int32_t& ioParamId) override
    {
        // The view is not asked. A false result lets ISlider go on with its own wheel step.
        bool taken = false;
        ((taken = taken || CallMouseWheel<Features>(inEvent, inWheel, ioParamId)), ...);
        return taken;
    }

    float GetDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition) override
    {
        // The sentinel is passed on unchanged, so the exact comparison is reliable. A negative
        // kAttributeSensitivity differs from it and ends the walk; GetEffectiveSensitivity then
        // uses the attributes' speed in the opposite direction.
        float answer = ISlider::kAttributeSensitivity;
        ((answer = answer != ISlider::kAttributeSensitivity ? answer
                                                             : CallDragSensitivity<Features>(inEvent, inParamId, inPosition)),
         ...);
        return answer;
    }

    DraggedValue ComputeDraggedValue(int32_t inParamId, float inBase, float inDelta) override
    {
        // A hook must not return kNoDraggedValue as a real result, as it would be read as no
        // answer. The winner's mRebase flag travels with its value.
        DraggedValue answer{ISlider::kNoDraggedValue, false};
        ((answer = answer.mValue != ISlider::kNoDraggedValue ? answer
                                                             : CallDraggedValue<Features>(inParamId, inBase, inDelta)),
         ...);
        if (answer.mValue != ISlider::kNoDraggedValue)
            return answer;
        return View::ComputeDraggedValue(inParamId, inBase, inDelta);
    }

    std::string GetViewName() const override { return View::kViewName; }
    // Returns a reference, so Tag::Name() must hand out a string that outlives the call. A tag
    // needs both this and kName.
    const std::string& GetTypeName() const override { return Tag::Name(); }

private:
    // Static, because it fills the table shared by all instances.
    template <class F>
    static void CallAddAttributes(DeclarativeUI::AttributesMap& ioMap)
    {
        // The untaken branch of if constexpr is not instantiated, which lets a feature without the
        // hook compile. This works only because the test depends on the template parameter F.
        if constexpr (SliderHooks::HasAddAttributes<F>::value)
            F::AddAttributesToMap(ioMap);
    }
    template <class F>
    void CallSetAttributes(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared,
                           const SParameterAttribute& inParameters)
    {
        if constexpr (SliderHooks::HasSetAttributes<F>::value)
            F::SetAttributes(inNode, inName, ioShared, inParameters);
    }
    template <class F>
    bool CallHitTest(int inX, int inY)
    {
        if constexpr (SliderHooks::HasHitTest<F>::value)
            return F::HitTest(inX, inY);
        // True leaves the combined hit as it was.
        return true;
    }
    template <class F>
    void CallPaint(juce::Graphics& g)
    {
        if constexpr (SliderHooks::HasPaint<F>::value)
            F::PaintFeature(g);
    }
    template <class F>
    void CallParameterValueChanged(int32_t inParamId)
    {
        if constexpr (SliderHooks::HasParameterValueChanged<F>::value)
            F::ParameterValueChanged(inParamId);
    }
    template <class F>
    void CallParamsToDisplay(std::vector<DeclarativeUI::ParamDisplayInfo>& ioInfos)
    {
        if constexpr (SliderHooks::HasParamsToDisplay<F>::value)
            F::GetParamsToDisplay(ioInfos);
    }
    template <class F>
    bool CallMouseAction(int32_t inKind, const juce::MouseEvent& inEvent, int32_t& ioParamId)
    {
        // The F:: is essential: an unqualified call would find the composer's override of the same
        // name and recurse without end.
        if constexpr (SliderHooks::HasMouseAction<F>::value)
            return F::HandleMouseAction(inKind, inEvent, ioParamId);
        return false;
    }
    template <class F>
    bool CallMouseWheel(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel, int32_t& ioParamId)
    {
        if constexpr (SliderHooks::HasMouseWheel<F>::value)
            return F::HandleMouseWheel(inEvent, inWheel, ioParamId);
        return false;
    }
    template <class F>
    float CallDragSensitivity(const juce::MouseEvent& inEvent, int32_t inParamId, float inPosition)
    {
        if constexpr (SliderHooks::HasDragSensitivity<F>::value)
            return F::GetDragSensitivity(inEvent, inParamId, inPosition);
        // Reads as no answer, so the walk goes on to the next feature.
        return ISlider::kAttributeSensitivity;
    }
    template <class F>
    DraggedValue CallDraggedValue(int32_t inParamId, float inBase, float inDelta)
    {
        if constexpr (SliderHooks::HasDraggedValue<F>::value)
            return F::ComputeDraggedValue(inParamId, inBase, inDelta);
        return {ISlider::kNoDraggedValue, false};
    }
};

} // namespace Corvane::JuceCorvaneLib

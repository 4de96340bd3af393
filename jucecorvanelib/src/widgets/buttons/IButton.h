#pragma once
// IButton, element "ibutton": the composable button. Its whole look comes from drawables: the
// smart component's own three looks paint the off state (normal, hovered, disabled) and three more
// ("active-", "hover-active-", "disable-active-") the on state, each with its background image and
// its effect switches. Bound to a parameter ("param"), a state change writes the state's value
// ("active-value"/"inactive-value", or the discrete indices) and a parameter change sets the state
// without writing back; unbound, it is a plain toggle.
//
// ButtonComposer<View, Feature> adds one feature to it: an icon (type "icon"), a switch thumb
// ("toggle-switch"), a hover shared with its children ("mousegroup") or a parameter increment
// ("increment"). The composer runs the button's step of an operation first, then the feature's.
// Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/buttons/ButtonBase.h"

#include <optional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IButton;

// A feature of a composed button; it reaches its button through the two accessors.
class ButtonFeature
{
public:
    virtual ~ButtonFeature() = default;
    virtual DeclarativeUI::SmartComponent& GetComponent() = 0;
    virtual IButton& GetButton() = 0;

    // The feature's steps of the button's operations (nothing by default).
    virtual void SetFeatureAttributes(const rapidxml::xml_node<char>* /*inNode*/,
                                      const rapidxml::xml_node<char>* /*inStyle*/, SShared& /*ioShared*/)
    {
    }
    virtual void PaintFeature(juce::Graphics& /*g*/) {}
    virtual void BeforePaintFeature() {}
    virtual void LayoutFeature() {}
    // The value a state writes, when the feature decides it.
    virtual std::optional<float> GetFeatureValueForState(bool /*inState*/) { return std::nullopt; }
    // The state a parameter value means, when the feature decides it.
    virtual std::optional<bool> GetFeatureStateFromParameter() { return std::nullopt; }
};

class IButton : public ButtonBase, public DeclarativeUI::IViewControlled
{
public:
    // The element's creator: the class chosen by "type"; the caller owns the result. The smart
    // component's XML reading (InitFromXML) then runs SetAttributes.
    static IButton* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);

    // Unbound without a generator or ids.
    IButton(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
            const std::vector<uint32_t>& inParamIds);
    ~IButton() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    bool RegisterSignalImpl(const std::string& inName) override;
    bool RegisterSlotImpl(const std::string& inName) override;
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void PrePaint() override;
    void UpdateLayout() override;
    ADrawable* GetCurrentDrawable() override;
    std::string GetCurrentBackgroundImageKey() const override;
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override;
    void InitSpecificFromXML(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                             SShared& ioShared) override;
    virtual void SetAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                               SShared& ioShared);

    bool GetToggleState() const override { return mToggleState; }
    void SetToggleState(bool inState) override;
    void ParameterValueChanged(int32_t inParamId) override;
    virtual float GetValueForState(bool inState);
    virtual bool GetStateFromParameter(int32_t inParamId);

    bool IsBound() const { return HasParameterController(); }
    bool IsMonostable() const { return mMonostable; }
    void SetMonostable(bool inValue) { mMonostable = inValue; }
    float GetActiveValue() const { return mActiveValue; }
    float GetInactiveValue() const { return mInactiveValue; }
    // The on look, made when absent; null while it is not made.
    ADrawable& GetActiveDrawable() { return mActiveLook.Get(); }
    const ADrawable* FindActiveDrawable() const { return mActiveLook.Find(); }
    // Paints as hovered without the pointer over the button itself (a mouse group).
    void SetForcedHover(bool inHovered) { mForcedHover = inHovered; }

protected:
    bool mMonostable = false;
    bool mToggleState = false;
    bool mMouseDownHandled = false;
    float mActiveValue = 1.0f;
    float mInactiveValue = 0.0f;
    bool mInvert = false;
    // The on looks (made when first written or shown), with the normal look's bounds.
    DeclarativeUI::StateLook mActiveLook{mDrawable, this};
    DeclarativeUI::StateLook mHoverActiveLook{mActiveLook, this};
    DeclarativeUI::StateLook mDisableActiveLook{mActiveLook, this};
    std::vector<uint8_t> mFxInactive;
    std::vector<uint8_t> mFxActive;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mToggledOnSignal;
    std::unique_ptr<DeclarativeUI::Signal<void()>> mToggledOffSignal;
    std::unique_ptr<DeclarativeUI::Signal<void(int)>> mToggleStateChangedSignal;
    bool mUpdatingFromParameter = false;

private:
    bool IgnoresMouse() const { return IsDisabledHere() && !mReactToMouseWhenDisabled; }
};

// A composed button: IButton with one feature. View only names the kind.
template <class View, class Feature>
class ButtonComposer : public IButton, public Feature
{
public:
    ButtonComposer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<uint32_t>& inParamIds)
        : IButton(inName, inGenerator, inParamIds)
    {
    }

    DeclarativeUI::SmartComponent& GetComponent() override { return *this; }
    IButton& GetButton() override { return *this; }

    void PaintContent(juce::Graphics& g) override
    {
        IButton::PaintContent(g);
        Feature::PaintFeature(g);
    }
    void PrePaint() override
    {
        IButton::PrePaint();
        Feature::BeforePaintFeature();
    }
    void UpdateLayout() override
    {
        IButton::UpdateLayout();
        Feature::LayoutFeature();
    }
    const DeclarativeUI::AttributesMap& GetAttributesMap() const override
    {
        static const DeclarativeUI::AttributesMap table = Feature::AddAttributesToMap(
            DeclarativeUI::AttributesMap("ibutton", IButton::GetAttributesMap()).DefConstant("type", std::string(View::kType)));
        return table;
    }
    void SetAttributes(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
                       SShared& ioShared) override
    {
        IButton::SetAttributes(inNode, inStyle, ioShared);
        Feature::SetFeatureAttributes(inNode, inStyle, ioShared);
    }
    float GetValueForState(bool inState) override
    {
        return Feature::GetFeatureValueForState(inState).value_or(IButton::GetValueForState(inState));
    }
    bool GetStateFromParameter(int32_t inParamId) override
    {
        if (const auto state = Feature::GetFeatureStateFromParameter())
            return *state;
        return IButton::GetStateFromParameter(inParamId);
    }
};

} // namespace Corvane::JuceCorvaneLib

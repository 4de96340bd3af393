/*
 * Drives a colour attribute of each registered component through a fade-in, a hold and a fade-out.
 * Create converts the durations to step counts and registers the components; StartFlash or
 * FlashComponent then paints the first colour and starts the timer, and each tick advances the
 * phase and repaints the active targets. Phase and step are shared by all targets, while resting
 * colour, current colour and active flag are kept per component. The resting colour must be read
 * while no tint is applied, which is why Restart comes before any reading.
 */
#include "jucecorvanelib/src/actions/ComponentFlasher.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/AColour.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::AttributesMap;
using DeclarativeUI::SmartComponent;

namespace
{
// Marks "no colour of its own" in AddComponent, so a child configured with exactly this
// transparent white also gets the flasher's colour.
const juce::Colour kNoColour(0x00FFFFFFu);

juce::Colour Blend(juce::Colour inResting, juce::Colour inFlash, float inAmount)
{
    return inResting.interpolatedWith(inFlash, inAmount);
}
} // namespace

ComponentFlasher* ComponentFlasher::Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared)
{
    const auto* style = GetStyleNode(ioShared, inNode->first_attribute("predefined-style"));
    // Reads a number with the style node and the constants at hand, and drops its fractional part.
    const auto number = [&](const char* inAttribute, double inDefault) {
        return uint32_t(std::trunc(XMLUtils::GetDoubleAttribute(inAttribute, inNode, style, ioShared.mDoubleConstants,
                                                                inDefault, std::numeric_limits<double>::max())));
    };
    const uint32_t rate = number("refresh-rate", 20.0);
    const uint32_t fadeIn = number("fade-in", 0.0);
    const uint32_t fadeOut = number("fade-out", 1000.0);
    const uint32_t hold = number("hold", 0.0);
    ComponentFlasherAttributes attributes;
    attributes.mRefreshRate = rate;
    // Milliseconds become ticks by integer division: 120 ms at 20 per second gives 2 steps, and 40
    // ms gives 0, which skips the phase.
    attributes.mFadeInSteps = fadeIn * rate / 1000;
    attributes.mHoldSteps = hold * rate / 1000;
    // The fade-out has at least one step, so the flash has a way back to the resting colour: 30 ms
    // at 20 per second gives 1, the default 1000 ms gives 20.
    attributes.mFadeOutSteps = fadeOut * rate < 1000 ? 1 : fadeOut * rate / 1000;
    if (const auto* colour = inNode->first_attribute("flash-color"))
    {
        const juce::Colour flash = AColour::GetColourFromAttribute(colour, ioShared);
        // The alpha is split off as the strength of the blend: an alpha of 128 gives an opaque
        // flash colour at a strength of about 0.5.
        attributes.mFlashColour = flash.withAlpha(uint8_t(255));
        attributes.mFlashAlpha = float(flash.getAlpha()) / 255.0f;
    }
    attributes.mRefreshCompColourOnFlash = XMLUtils::GetBoolAttribute("refresh-comp-color-on-flash", inNode, style,
                                                                      true, ioShared.mDoubleConstants);

    // If a later child throws, the unique_ptr destroys the flasher, whose destructor unregisters
    // it from the components already added.
    auto flasher = std::make_unique<ComponentFlasher>(inName, attributes);
    for (const auto* child = inNode->first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
    {
        const auto* title = child->first_attribute("title");
        XMLUtils::CheckRequiredAttribute(title, __FILE__, __LINE__, "title", inName);
        const std::string name = ioShared.ResolveText(XMLUtils::AttributeText(title));
        // Components are looked up once, here, so they must be in mSharedComponents before the
        // flasher is created.
        const auto found = ioShared.mSharedComponents.find(name);
        if (found == ioShared.mSharedComponents.end() || found->second == nullptr)
            throw CException("[ComponentFlasher] Unknown component " + name, "Create", __LINE__);
        const auto* type = child->first_attribute("flash-type");
        XMLUtils::CheckRequiredAttribute(type, __FILE__, __LINE__, "flash-type", inName);
        const std::string attribute(XMLUtils::AttributeText(type));
        const AttributesMap::Attribute* record = found->second->GetAttributesMap().FindAttribute(attribute);
        if (record == nullptr)
            throw CException("[ComponentFlasher] Unknown flash-type in component-flasher " + inName + ": " + attribute,
                             "Create", __LINE__);
        // Flashing writes the attribute at every step, so it needs a setter as well as the colour
        // type.
        if (record->mType != DeclarativeUI::AttributeType::Colour || !record->mSetter ||
            (record->mFlags & DeclarativeUI::AttributeFlags::ReadOnly) != 0)
            throw CException("[ComponentFlasher] Attribute " + attribute + " for SmartComponent " + name +
                                 " is not a color or is read only",
                             "Create", __LINE__);
        const auto* colour = child->first_attribute("flash-color");
        flasher->AddComponent(found->second, attribute,
                              colour != nullptr ? AColour::GetColourFromAttribute(colour, ioShared) : kNoColour);
    }
    return flasher.release();
}

ComponentFlasher::ComponentFlasher(const std::string& inName, const ComponentFlasherAttributes& inAttributes)
    : ISmartComponentListener(inName), ComponentFlasherAttributes(inAttributes)
{
    RegisterSlot<void()>("FinishFlash", DeclarativeUI::e_void_void, [this] { FinishFlash(); });
    RegisterSlot<void()>("FlashComponents", DeclarativeUI::e_void_void, [this] { StartFlash(); });
    RegisterSlot<void(int)>("FlashComponentsInt", DeclarativeUI::e_void_int, [this](int) { StartFlash(); });
}

ComponentFlasher::~ComponentFlasher()
{
    stopTimer();
    // Components destroyed earlier have already left mTargets, so these pointers can still be
    // used.
    for (auto& [component, target] : mTargets)
        component->RemoveListener(this);
}

juce::Colour ComponentFlasher::ReadColour(SmartComponent& inComponent, const std::string& inAttribute)
{
    return inComponent.GetAttributesMap().GetAttribute(inAttribute).mGetter(inComponent).AsColour();
}

void ComponentFlasher::SetComponentColour(const std::string& inAttribute, SmartComponent& ioComponent,
                                          juce::Colour inColour)
{
    ioComponent.GetAttributesMap().GetAttribute(inAttribute).mSetter(ioComponent, inColour);
    ioComponent.RepaintPaintedBounds();
}

// Ignores null. Each component has one entry, so adding it again replaces its attribute, colours
// and active flag.
void ComponentFlasher::AddComponent(SmartComponent* inComponent, const std::string& inAttribute, juce::Colour inColour)
{
    if (inComponent == nullptr)
        return;
    FlashTarget target;
    target.mAttribute = inAttribute;
    const bool own = inColour != kNoColour;
    target.mFlashColour = own ? inColour.withAlpha(uint8_t(255)) : mFlashColour;
    target.mFlashAlpha = own ? float(inColour.getAlpha()) / 255.0f : mFlashAlpha;
    // This first reading serves as the resting colour for StartFlash when
    // mRefreshCompColourOnFlash is off.
    target.mRestingColour = ReadColour(*inComponent, inAttribute);
    target.mCurrentColour = target.mRestingColour;
    mTargets[inComponent] = target;
    inComponent->AddListener(this);
}

// Puts active targets back to their resting colours and sets phase and step for a new flash. The
// timer stays stopped until the caller starts it.
void ComponentFlasher::Restart()
{
    stopTimer();
    mStep = 0;
    for (auto& [component, target] : mTargets)
        if (target.mActive)
            SetComponentColour(target.mAttribute, *component, target.mRestingColour);
    // Starts at the first phase that has steps. A fade-out counts down, so it begins at its full
    // step count, which is full strength.
    if (mFadeInSteps > 0)
        mPhase = 0;
    else if (mHoldSteps > 0)
        mPhase = 1;
    else
    {
        mPhase = 2;
        mStep = mFadeOutSteps;
    }
}

// Share of the flash colour at the current step. With an alpha of 1 and 20 fade-out steps, step 19
// gives 0.95 and step 0 gives 0; during the hold it is the whole alpha.
float ComponentFlasher::Strength(float inAlpha) const
{
    if (mPhase == 1)
        return inAlpha;
    const uint32_t divisor = mPhase == 0 ? mFadeInSteps : mFadeOutSteps;
    return divisor == 0 ? inAlpha : inAlpha * float(mStep) / float(divisor);
}

void ComponentFlasher::StartTimer()
{
    // 20 ticks per second give an interval of 50 ms; a rate of 0 would divide by zero and uses one
    // second instead.
    startTimer(mRefreshRate == 0 ? 1000 : int(1000.0f / float(mRefreshRate)));
}

void ComponentFlasher::StartFlash()
{
    // Must come before the colours are read: a flash requested during another would otherwise take
    // the tinted colour for the resting one.
    Restart();
    for (auto& [component, target] : mTargets)
    {
        if (mRefreshCompColourOnFlash)
            target.mRestingColour = ReadColour(*component, target.mAttribute);
        target.mCurrentColour = Blend(target.mRestingColour, target.mFlashColour, Strength(target.mFlashAlpha));
        target.mActive = true;
        SetComponentColour(target.mAttribute, *component, target.mCurrentColour);
    }
    StartTimer();
}

void ComponentFlasher::FlashComponent(SmartComponent* inComponent)
{
    // A component that is not registered, or null, is ignored without disturbing a running flash.
    const auto found = mTargets.find(inComponent);
    if (found == mTargets.end())
        return;
    Restart();
    FlashTarget& target = found->second;
    target.mRestingColour = ReadColour(*inComponent, target.mAttribute);
    target.mCurrentColour = Blend(target.mRestingColour, target.mFlashColour, Strength(target.mFlashAlpha));
    target.mActive = true;
    SetComponentColour(target.mAttribute, *inComponent, target.mCurrentColour);
    StartTimer();
}

void ComponentFlasher::FinishFlash()
{
    // Targets that are no longer active keep the colour they have now.
    stopTimer();
    mStep = 0;
    for (auto& [component, target] : mTargets)
        if (target.mActive)
            SetComponentColour(target.mAttribute, *component, target.mRestingColour);
}

void ComponentFlasher::timerCallback()
{
    // Advances the phase; false when the flash is over.
    const auto advance = [this] {
        // A finished phase falls through to the next within the same tick, so changing phase costs
        // no extra tick.
        if (mPhase == 0)
        {
            if (mStep < mFadeInSteps)
            {
                ++mStep;
                return true;
            }
            mPhase = 1;
            mStep = 0;
        }
        if (mPhase == 1)
        {
            if (mStep < mHoldSteps)
            {
                ++mStep;
                return true;
            }
            mPhase = 2;
            mStep = mFadeOutSteps;
            if (mStep == 0)
                return false;
            // Full strength is already on screen when the fade-out is entered from here, so the
            // first step down is taken at once.
            --mStep;
            return true;
        }
        if (mStep == 0)
            return false;
        --mStep;
        return true;
    };
    if (!advance())
    {
        stopTimer();
        return;
    }
    for (auto& [component, target] : mTargets)
    {
        if (!target.mActive)
            continue;
        // The comparison is with the colour painted last, so the attribute's getter has to return
        // what its setter was given; a difference drops the target for the rest of the flash.
        if (ReadColour(*component, target.mAttribute) != target.mCurrentColour)
        {
            target.mActive = false;   // something else set the colour meanwhile
            continue;
        }
        target.mCurrentColour = Blend(target.mRestingColour, target.mFlashColour, Strength(target.mFlashAlpha));
        SetComponentColour(target.mAttribute, *component, target.mCurrentColour);
        // At step 0 the blend has just restored the resting colour. The target is released now,
        // and the next tick finds no step left and stops the timer.
        if (mPhase == 2 && mStep == 0)
            target.mActive = false;
    }
}

void ComponentFlasher::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // Keeps later ticks and the destructor from using the pointer.
    mTargets.erase(inComponent);
}

} // namespace Corvane::JuceCorvaneLib

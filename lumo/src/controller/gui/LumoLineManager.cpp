/*
 * Translates between one four-valued parameter and three toggle buttons. A click goes through
 * onSmartComponentClicked, which works out the new mode from the button states and hands it to
 * WriteMode; a parameter change goes through ParameterValueChanged, which looks the mode up in
 * kModes, sets the buttons and then emits the two signals. Create has to find the buttons before
 * it asks for the first update.
 */
#include "lumo/src/controller/gui/LumoLineManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <array>

namespace Corvane::Lumo
{

using JuceCorvaneLib::Button;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kTag = "Line Manager";

// Per mode: line 1, line 2 and duplicate buttons on; then the two signals.
struct ModeLook
{
    bool mLine1, mLine2, mDuplicate;
    int mLine1Active, mLine2Active;
};
constexpr std::array<ModeLook, 4> kModes = {{
    {true, false, false, 1, 0},
    {false, true, false, 0, 1},
    {true, true, false, 1, 1},
    {true, false, true, 1, 1},
}};
} // namespace

LumoLineManager* LumoLineManager::Create(const ProductElementContext& inContext)
{
    const uint32_t paramId = ReadParameterList(inContext).front();
    auto manager = std::make_unique<LumoLineManager>(inContext.mShared.mParamControllerGenerator,
                                                     paramId);
    // The first callback rejects an unknown role by throwing, so the second can treat whatever is
    // neither line as the duplicate. On a throw the unique_ptr frees the half-built manager.
    ReadRoleButtons(
        inContext.mNode, inContext.mBuilder, kTag, *manager,
        [](const std::string& inRole, const std::string& inName) {
            if (inRole != "Line1OnOff" && inRole != "Line2OnOff" && inRole != "Line1Duplicate")
                throw CException(std::string("[") + kTag + "] Unrecognized component " + inName + ".", __FILE__,
                                 __LINE__);
        },
        [&manager](const std::string& inRole, Button& inButton) {
            (inRole == "Line1OnOff" ? manager->mLine1 : inRole == "Line2OnOff" ? manager->mLine2
                                                                               : manager->mDuplicate) = &inButton;
        });
    // The buttons show the mode the view opens with.
    manager->ParameterValueChanged(int32_t(manager->mParamId));
    return manager.release();
}

LumoLineManager::LumoLineManager(JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 uint32_t inParamId)
    : IViewControlled(inGenerator, {inParamId}, nullptr), ISmartComponentListener("LineManager"), mParamId(inParamId)
{
    RegisterSignal("Line1Activated", JuceCorvaneLib::DeclarativeUI::e_void_int, &mLine1Activated);
    RegisterSignal("Line2Activated", JuceCorvaneLib::DeclarativeUI::e_void_int, &mLine2Activated);
}

void LumoLineManager::ParameterValueChanged(int32_t inParamId)
{
    if (uint32_t(inParamId) != mParamId)
        return;
    // A value outside the table changes no button and emits no signal.
    const int32_t mode = DiscreteValue(*GetParameterController(inParamId));
    if (mode < 0 || mode >= int32_t(kModes.size()))
        return;
    const ModeLook& look = kModes[size_t(mode)];
    if (mLine1 != nullptr)
        mLine1->SetToggleState(look.mLine1);
    if (mLine2 != nullptr)
        mLine2->SetToggleState(look.mLine2);
    if (mDuplicate != nullptr)
        mDuplicate->SetToggleState(look.mDuplicate);
    mLine1Activated(look.mLine1Active);
    mLine2Activated(look.mLine2Active);
}

void LumoLineManager::WriteMode(int32_t inMode)
{
    // The mode is scaled by the parameter's own count of values, not by the size of kModes.
    const int32_t count = GetParameterController(int32_t(mParamId))->GetDiscreteValueCount();
    WriteAsOneEdit(*this, mParamId, NormalisedOfDiscrete(inMode, count));
}

void LumoLineManager::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    auto* button = dynamic_cast<Button*>(inComponent);
    if (button == nullptr)
        return;
    // A role the view does not declare counts as off.
    const auto isOn = [](const Button* inButton) { return inButton != nullptr && inButton->GetToggleState(); };
    const bool on = button->GetToggleState();
    if (button == mLine1)
    {
        if (on)
            WriteMode(isOn(mLine2) ? 2 : 0);
        else if (isOn(mLine2))
            WriteMode(1);
        else
            mLine1->SetToggleState(true);   // one line always sounds
    }
    else if (button == mLine2)
    {
        if (on)
            WriteMode(isOn(mLine1) ? 2 : 1);
        else if (isOn(mLine1))
            WriteMode(0);
        else
            mLine2->SetToggleState(true);
    }
    else if (button == mDuplicate)
        WriteMode(on ? 3 : 0);
}

void LumoLineManager::onSmartComponentDestroyed(SmartComponent* /*inComponent*/)
{
    // The null checks in ParameterValueChanged and isOn make the cleared pointers harmless, and
    // later clicks match no role.
    mLine1 = mLine2 = mDuplicate = nullptr;
}

} // namespace Corvane::Lumo

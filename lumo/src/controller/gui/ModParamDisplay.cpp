/*
 * Turns the effect type held by one parameter into two display names and passes them on. Create
 * collects the buttons, rows and slot index from the XML element and then calls
 * ParameterValueChanged once by hand; later calls take the same path. That path looks the names up
 * with NamesOf, writes them into whichever buttons are set and emits each name with its row
 * through mFXChanged.
 */
#include "lumo/src/controller/gui/ModParamDisplay.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace Corvane::Lumo
{

using JuceCorvaneLib::Button;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace
{
constexpr std::string_view kModParamDisplayTag = "[ModParamDisplay] ";

struct EffectNames
{
    const char* mSuffix;        // after "FX<n>" in the dry/wet name
    const char* mModulation;    // after "FX<n> " in the modulation name
};
// The row position is the effect type, so the order has to match the parameter's values, and
// NamesOf takes its upper bound from the size. Row 0 has an empty suffix, which gives names
// without an effect in them.
constexpr std::array<EffectNames, 10> kEffects = {{
    {"", "Mod Param"},
    {" Reverb", "Reverb Decay"},
    {" Delay", "Delay Time"},
    {" Chorus", "Chorus Feedback"},
    {" Phaser", "Phaser LFO Rate"},
    {" Flanger", "Flanger Freq"},
    {" Filter", "Filter Cutoff"},
    {" Overdrive", "Overdrive Drive"},
    {" Compressor", "Compressor Release"},
    {" BitCrusher", "BitCrusher Depth"},
}};

// A required decimal attribute of the element itself.
int32_t RequiredInteger(const rapidxml::xml_node<char>& inNode, const char* inName, const char* inWhat)
{
    const auto* attribute = inNode.first_attribute(inName);
    if (attribute == nullptr)
        throw CException(std::string(kModParamDisplayTag) + std::string(inNode.name(), inNode.name_size()) + " attribute " + inWhat +
                             " required.",
                         __FILE__, __LINE__);
    // strtol stops at the first character that is not a digit and yields 0 when there is no
    // number, so only a missing attribute throws.
    return int32_t(std::strtol(attribute->value(), nullptr, 10));
}
} // namespace

ModParamDisplay* ModParamDisplay::Create(const ProductElementContext& inContext)
{
    const uint32_t paramId = ReadParameterList(inContext).front();
    auto display = std::make_unique<ModParamDisplay>(inContext.mShared.mParamControllerGenerator,
                                                     paramId);
    const std::string element(inContext.mNode.name(), inContext.mNode.name_size());
    // The first callback rejects roles other than the two known ones, which lets the second treat
    // whatever is not "DryWet" as "ModParam".
    ReadRoleButtons(
        inContext.mNode, inContext.mBuilder, "ModParamDisplay", *display,
        [&element](const std::string& inRole, const std::string& inName) {
            if (inRole != "DryWet" && inRole != "ModParam")
                throw CException(std::string(kModParamDisplayTag) + element + ":  Unrecognized component " + inName + ".", __FILE__,
                                 __LINE__);
        },
        [&display](const std::string& inRole, Button& inButton) {
            (inRole == "DryWet" ? display->mDryWet : display->mModParam) = &inButton;
        });
    // Buttons, rows and index must all be in place before the ParameterValueChanged call below: it
    // builds the names from mIndex, writes to the buttons and sends both rows.
    display->mModRow = RequiredInteger(inContext.mNode, "mod-row", "mod row");
    display->mDryWetRow = RequiredInteger(inContext.mNode, "dry-wet-row", "dry wet row");
    display->mIndex = RequiredInteger(inContext.mNode, "index", "index");
    // The names of the effect the view opens with.
    display->ParameterValueChanged(int32_t(display->mParamId));
    return display.release();
}

ModParamDisplay::ModParamDisplay(JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 uint32_t inParamId)
    : ISmartComponentListener("ModParamDisplay"), IViewControlled(inGenerator, {inParamId}, nullptr),
      mParamId(inParamId)
{
    RegisterSignal("FXChanged", JuceCorvaneLib::DeclarativeUI::e_void_string_int, &mFXChanged);
}

// Type 6 in slot 3 gives "FX3 Filter Dry/Wet" and "FX3 Filter Cutoff"; type 0 in slot 1 gives "FX1
// Dry/Wet" and "FX1 Mod Param". When it returns false, both output strings are left untouched.
bool ModParamDisplay::NamesOf(int32_t inType, int32_t inIndex, std::string& outDryWet, std::string& outModulation)
{
    if (inType < 0 || inType >= int32_t(kEffects.size()))
        return false;
    const EffectNames& names = kEffects[size_t(inType)];
    const std::string slot = "FX" + std::to_string(inIndex);
    outDryWet = slot + names.mSuffix + " Dry/Wet";
    outModulation = slot + " " + names.mModulation;
    return true;
}

void ModParamDisplay::ParameterValueChanged(int32_t inParamId)
{
    if (uint32_t(inParamId) != mParamId)
        return;
    std::string dryWet, modulation;
    // An effect type outside the table changes nothing: the buttons keep their last texts and no
    // signal goes out.
    if (!NamesOf(DiscreteValue(*GetParameterController(inParamId)), mIndex, dryWet, modulation))
        return;
    if (mDryWet != nullptr)
        mDryWet->SetText(dryWet);
    if (mModParam != nullptr)
        mModParam->SetText(modulation);
    // Sent whether or not the buttons exist, so listeners get the names even when the element has
    // none. The modulation name goes first, then the dry/wet name.
    mFXChanged(modulation, mModRow);
    mFXChanged(dryWet, mDryWetRow);
}

void ModParamDisplay::onSmartComponentDestroyed(SmartComponent* /*inComponent*/)
{
    // Whichever component is reported, both pointers are cleared. ParameterValueChanged tests them
    // for null, so from then on it writes no button text and only emits the signal.
    mDryWet = mModParam = nullptr;
}

} // namespace Corvane::Lumo

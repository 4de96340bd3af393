/*
 * Ties the general UI builder to one plug-in controller and slot. Creating and rebinding parameter
 * controllers is handed to mGenerator, name lookup and the managers come from mController, and
 * mStrictNames decides whether an unknown name is an error or a plain -1.
 */
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kInternalBit = 0x80000000u;
}

using JuceCorvaneLib::DeclarativeUI::IParameterController;
using JuceCorvaneLib::DeclarativeUI::IViewControlled;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

VuvorUIBuilder::VuvorUIBuilder(BaseController& inController, SmartComponent* inViewComponent, int32_t inSlotIndex)
    : UIBuilder(inViewComponent, inSlotIndex), mController(inController),
      mGenerator(&inController, &inController.GetUndoSystem()), mMidiAssignmentLookup(inController)
{
    // The shared data keeps a pointer to a member of this builder, so it is valid only while the
    // builder lives.
    mShared.mMidiAssignmentLookup = &mMidiAssignmentLookup;
}

std::unique_ptr<IParameterController> VuvorUIBuilder::CreateParameterController(uint32_t inParamId,
                                                                                SmartComponent* inComponent,
                                                                                IViewControlled* inListener)
{
    return mGenerator.CreateParameterController(inParamId, inComponent, inListener);
}

void VuvorUIBuilder::ReassignParameter(IParameterController& ioController, uint32_t inParamId)
{
    mGenerator.ReassignParameter(ioController, inParamId);
}

// Without strict names the flag is left untouched. In strict mode it is written on success, but on
// failure its incoming value picks the word "Internal" or "Vst" in the message, so the caller must
// set it first. An internal id such as 0x80000005 becomes -2147483643 as an int32_t: compare with
// -1, do not test for negative.
int32_t VuvorUIBuilder::GetParamIdxFromName(const std::string& inContext, const std::string& inName, bool& ioInternal)
{
    const std::optional<uint32_t> id = mController.GetParamIdFromName(inName, uint32_t(GetSlotIndex()));
    if (!mStrictNames)
        return id ? int32_t(*id) : -1;
    if (id)
    {
        ioInternal = (*id & kInternalBit) != 0;
        return int32_t(*id);
    }
    throw CException(std::string(ioInternal ? "Internal" : "Vst") + " Parameter (name:" + inName +
                         ",idx:-1) not defined for component " + inContext,
                     "vodizivudo/src/GUI/VuvorUIBuilder", __LINE__);
}

JuceCorvaneLib::IPresetManager* VuvorUIBuilder::GetPresetManager() const
{
    return mController.GetPresetManager();
}

JuceCorvaneLib::IMidiAssignmentManager* VuvorUIBuilder::GetMidiAssignmentManager() const
{
    return &mController.GetMidiConfigs();
}

} // namespace Corvane::VodizivUdo

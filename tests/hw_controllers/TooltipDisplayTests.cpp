// A moved parameter whose value text is a tooltip of its instrument, over a parameter table
// extended with the slot's "TOOLTIP_UPDATE" and "TOOLTIP_TEXT" (the product declares none; the
// process-wide table is extended once, so these tests have a binary of their own).

#include "HardwareDisplayText.h"
#include "ScreenTreeSupport.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;
using namespace HardwareTest;

namespace
{
constexpr int32_t kTooltip = 5;

void ExtendInstrumentOnce()
{
    static const bool extended = [] {
        AddInstrumentParameters({"TOOLTIP_UPDATE"});
        ParameterDescriptors& table = InstrumentParamDescArray::GetInstance()->GetDescriptors(BaseController::kInstrumentId);
        ParamDescriptor text;
        text.mName = text.mDisplayName = "TOOLTIP_TEXT";
        text.mDefaultValue.SetData(nullptr, 64);
        text.mFlags = kFlagNotSetModified;
        text.mTransmission = kNotTransmitted;
        table.AddDescriptor(ParameterDescriptors::List::kVst, text, table.NextIndex(ParameterDescriptors::List::kVst));
        ParamDescriptor knob;
        knob.mName = knob.mDisplayName = "Tooltip Knob";
        knob.mDefaultValue = ParamValue(0.0f);
        knob.mTooltipValue = kTooltip;
        knob.mTransmission = kNotTransmitted;
        table.AddDescriptor(ParameterDescriptors::List::kVst, knob, table.NextIndex(ParameterDescriptors::List::kVst));
        return true;
    }();
    (void)extended;
}

class TooltipDisplay : public HardwareTest::ScreenTree
{
protected:
    void SetUp() override
    {
        ExtendInstrumentOnce();
        ScreenTree::SetUp();
    }
    std::string Shown() const { return HardwareDisplayText(*mInstance.mController); }
    uint32_t Id(const std::string& inName) const { return *mInstance.mController->GetParamIdFromName(inName, 0); }
};
} // namespace

// The tooltip is asked for with the descriptor's value; its text, when the instrument has given
// it, is the value on display; a parameter without a tooltip shows its own value text.
TEST_F(TooltipDisplay, TheInstrumentsTooltipIsTheValueOnDisplay)
{
    BaseController& controller = *mInstance.mController;
    mManager->SetHardwareDisplayText("resting", false);
    mManager->OnMidiControllerValue(Id("Tooltip Knob"), 7, false, true, 0.5f);
    EXPECT_FLOAT_EQ(controller.GetParamValue(Id("TOOLTIP_UPDATE")), float(kTooltip));
    // No text yet: nothing is sent.
    EXPECT_EQ(Shown().substr(0, 7), "resting");

    std::string answer = "Cutoff 440 Hz";
    answer.resize(64, '\0');
    ParamValue text;
    text.SetData(answer.data(), answer.size());
    ASSERT_TRUE(controller.ForceParamValue(SourceKind::kFramework, Id("TOOLTIP_TEXT"), text));
    controller.SetParamValue(SourceKind::kFramework, Id("TOOLTIP_UPDATE"), ParamValue(0.0f));
    ASSERT_TRUE(PumpUntil([&] { return Shown().find("Cutoff 440 Hz") != std::string::npos; })) << Shown();
    const std::string lines = Shown();
    EXPECT_EQ(lines, TextLines({{1, "Tooltip Knob"}, {2, "Cutoff 440 Hz"}, {3, ""}, {4, std::string("c\x07") + char(63) + ";"}}));
    // The refresh asks again with the same value.
    EXPECT_FLOAT_EQ(controller.GetParamValue(Id("TOOLTIP_UPDATE")), float(kTooltip));
}

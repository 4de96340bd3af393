#pragma once
// A display button of the third-generation controller that follows one plug-in parameter: its
// second line shows the value text, or (with "param-control-state") its light is the parameter's
// on/off state. While it is on, the browse encoder moves the parameter and its press asks the
// screen to reset the control; a long press puts the parameter back to its default.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/Tastra3/Tastra3SysexButton.h"
#include "vodizivudo/src/VST3/BaseController.h"

namespace Corvane::VodizivUdo
{

class Tastra3SysexButtonControlled : public Tastra3SysexButton, private IControllerParamListener
{
public:
    // Throws CException for the unknown parameter (kNoParamId).
    Tastra3SysexButtonControlled(std::string_view inName, uint32_t inParamId, BaseController& ioController);
    ~Tastra3SysexButtonControlled() override;

    void OnTreeBuilt(SysexShared& ioShared) override;
    bool OnEvent(const HardwareEvent& inEvent) override;
    void SetToggle(bool inOn, bool inNotify) override;
    // Then "unit" and "param-control-state".
    void SetAttributes(const rapidxml::xml_node<char>& inNode, SysexShared& ioShared) override;
    void OnLongPress() override;
    // Line 0 is the value text, empty when the light shows the parameter's state.
    std::string GetLineText(int inLine) const override;

    const std::string& GetValueText() const { return mValueText; }

private:
    void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inSourceKind) override;
    std::string ValueText(float inValue) const;
    void AnnounceValue();

    BaseController* mController;
    std::string mValueText;
    uint32_t mParamId;
    bool mShowUnit = false;
    bool mParamControlState = false;
    JuceCorvaneLib::DeclarativeUI::Signal<void(const std::string&, int)> mSendParamValueAndIndex;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mResetControl;
    boost::signals2::scoped_connection mShownConnection;
};

// The builder's factory: the required "param" (string constants resolved) names a parameter of
// the instrument.
std::unique_ptr<SysexComponent> CreateTastra3SysexButtonControlled(const rapidxml::xml_node<char>& inNode,
                                                                   const std::string& inName, SysexShared& ioShared,
                                                                   BaseController& ioController);

} // namespace Corvane::VodizivUdo

#pragma once
// RhythmicPatternEditor: an on/off pattern of up to 16 steps with a chosen length, edited with the
// toggle buttons found anywhere below the element (the i-th found is step i). The pattern is the
// value of one data parameter, "pattern", of 17 bytes: byte 0 the length, byte 1 + i step i (1 on,
// anything else off). The length is also the discrete parameter "length", whose value texts are the
// lengths offered (a leading decimal integer, its low 8 bits). A step clicked within the length
// writes the pattern; a length chosen writes the pattern's length byte and enables exactly the
// steps within it; a pattern from elsewhere sets the buttons and moves the length parameter.
// Writes do not notify back. Threads: message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rapidxml
{
template <class Ch>
class xml_node;
}

namespace Corvane::JuceCorvaneLib
{
struct SShared;
class Button;

class RhythmicPatternEditor : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::IViewControlledWithParamList,
                              public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr uint32_t kStoredBytes = 17;
    static constexpr size_t kBlockBytes = 65;
    using Block = std::array<uint8_t, kBlockBytes>;

    // The element "rhythmic-pattern-editor"; CException for a missing or wrong parameter.
    static RhythmicPatternEditor* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         SShared& ioShared);

    RhythmicPatternEditor(const std::string& inName, DeclarativeUI::ParamListDescription inParams);
    ~RhythmicPatternEditor() override;

    // Finds the step buttons below the element (depth first) and listens to them.
    void UpdateAfterChildrenLoading() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    const Block& GetBlock() const { return mBlock; }
    const std::vector<uint8_t>& GetAllowedLengths() const { return mAllowedLengths; }
    const std::vector<Button*>& GetStepButtons() const { return mStepButtons; }

private:
    void CollectSteps(juce::Component& inParent);
    void WritePattern();

    std::vector<Button*> mStepButtons;
    std::vector<uint8_t> mAllowedLengths;
    Block mBlock{};
};

} // namespace Corvane::JuceCorvaneLib

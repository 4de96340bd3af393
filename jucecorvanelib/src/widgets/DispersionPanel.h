#pragma once
// DispersionPanel ("dispersion_panel"): per-voice dispersion values of several parameters. The
// discrete parameter "Dispersion_ParameterSelection" chooses which one is shown; each of its values
// has a data parameter of one float per voice ("nb-voices"). The panel builds its own children: a
// list of the selection, one bipolar vertical slider per voice ("Dispersion_Voice_<j>"), a lamp per
// voice when the parameter list ends with one feedback parameter per voice, and three buttons:
// "RST" sets every voice to 0, "EXP" writes every table to a text file (a line per data parameter:
// its name, " : ", its values with six decimals separated by ", ") and "IMP" reads such a file back
// (lines of unknown names are skipped, as are values that are not numbers).
// The file choosers answer asynchronously (a plug-in window runs no modal loop).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/FileNavigator.h"
#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

struct SShared;
struct SParameterAttribute;
class Button;
class Combobox;
class DispersionPanel;
class Led;

// A voice's bar: its value, shown with six decimals; a double click sets it to 0.
class DispersionSlider : public IUncontrolledSlider
{
public:
    DispersionSlider(const std::string& inName, DispersionPanel* inOwner);
    float GetValue() override { return mStored; }
    // Stores and shows the value; the owner then writes every voice's value to the shown table
    // (not while it is pushing values itself).
    void SetValue(float inValue) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

private:
    DispersionPanel* mOwner;
    float mStored = 0.0f;
};

class DispersionPanel : public DeclarativeUI::SmartComponent,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kSelectionName = "Dispersion_ParameterSelection";

    // CException (location "DispersionPanel") without a discrete selection parameter, or with a
    // parameter count other than values + 1 (+ voices).
    static DispersionPanel* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName, SShared& ioShared);
    DispersionPanel(const std::string& inName, int32_t inVoices, const SParameterAttribute& inParams,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator);
    // The listener part stops listening to the buttons as the panel goes.

    void UpdateAfterChildrenLoading() override;
    void ParameterValueChanged(int32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    // The shown table's values, every voice's bar in order (a slider's write).
    void WriteShownTable();
    bool IsUpdating() const { return mUpdating; }
    // Every voice to 0: a write of the whole table per voice.
    void Reset();
    // The text of every table, and what reading such a text does.
    std::string ExportText();
    void ImportText(const std::string& inText);
    // The chooser the buttons open (the native one unless replaced).
    void SetFileChooser(std::unique_ptr<IFileChooser> inChooser) { mChooser = std::move(inChooser); }

    int32_t GetValueCount() const { return mValueCount; }
    const std::vector<DispersionSlider*>& GetSliders() const { return mSliderViews; }
    const std::vector<Led*>& GetLeds() const { return mLedViews; }
    // The values of a data parameter, one float per 4 bytes.
    std::vector<float> TableOf(int32_t inParamId) const;

private:
    // The selection value shown (0 .. values - 1).
    int32_t ShownSelection() const;
    Button* MakeButton(const std::string& inSuffix, const std::string& inText, int inX);
    // Opens the save ("Export") or open ("Import") chooser; the file chosen goes to inChosen.
    void Choose(bool inSave, std::function<void(DispersionPanel&, const juce::File&)> inChosen);
    void Export();
    void Import();

    std::vector<uint32_t> mIds;
    std::vector<std::string> mNames;
    int32_t mValueCount = 0;
    bool mUpdating = false;
    // Built by the constructor, handed to the named children once the children are loaded.
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mPending;
    std::vector<DispersionSlider*> mSliderViews;
    std::vector<Led*> mLedViews;
    Combobox* mSelection = nullptr;
    Button* mResetButton = nullptr;
    Button* mExportButton = nullptr;
    Button* mImportButton = nullptr;
    std::unique_ptr<IFileChooser> mChooser;
};

} // namespace Corvane::JuceCorvaneLib

#pragma once
// The MIDI assignment list ("midiassignmentresultlist") and its header
// ("midiassignmentresultlistheader"): one row per assigned controller of the current MIDI
// configuration (in controller-edit mode, the editable ones of the hardware controller's fallback
// configuration), ordered by channel then controller number, naming the parameter it drives and
// its range. The rows carry their editors (channel, controller number, minimum, maximum); a
// right-click offers absolute or relative, Delete and "Change Parameter"; the button "Midi Assign
// From List" arms MIDI learn for a parameter chosen from a menu. Every edit is a call to the
// configuration manager; the list redraws from the manager's notifications, rebuilding a touched
// row on its own timer so that an editor is never destroyed inside its own call. A configuration
// that comes while the list is hidden is kept as its rows' entries and built when the list shows
// (or a notification needs the rows first).
// Threads: the message thread.

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "jucecorvanelib/src/Midi/ui/MidiAssignmentRowEditors.h"
#include "jucecorvanelib/src/widgets/ResultList.h"
#include "jucecorvanelib/src/widgets/ResultListHeader.h"
#include "jucecorvanelib/src/widgets/ShowingWatcher.h"

#include <functional>
#include <memory>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

class Button;
class IMidiAssignmentManager;
class IPresetManager;

namespace DeclarativeUI
{
class IParameterControllerGenerator;
}

class MidiAssignmentResultListHeader : public ResultListHeader
{
public:
    static MidiAssignmentResultListHeader* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                  SShared& ioShared);
    MidiAssignmentResultListHeader(const std::string& inName, const SResultListInfos& inStyle);
};

// What the list's rows draw their editors with (the element's attributes, or its style's).
struct MidiSliderStyle
{
    int32_t margin = 0;
    juce::Colour emptyColour, fillColour, borderColour, textColour;
    float borderThickness = 0.0f;
    float backgroundTransparency = 0.0f;
    bool controllerEditMode = false;
};

struct MidiAssignmentRow
{
    std::unique_ptr<DeclarativeUI::IParameterController> paramController;
    int32_t paramId = -1;
    int32_t channel = -1;
    int32_t cc = -1;
    float min = 0.0f;
    float max = 0.0f;
    bool unassigned = false;
    std::unique_ptr<MidiMinMaxSlider> minSlider;
    std::unique_ptr<MidiMinMaxSlider> maxSlider;
    std::unique_ptr<MidiAssignementChannel> channelSelector;
    std::unique_ptr<MidiAssignementCC> ccEditor;

    bool IsPlaceholder() const { return cc == -1 && !unassigned; }
};

class MidiAssignmentResultList : public ResultList,
                                 public SRows<MidiAssignmentRow>,
                                 public MidiConfigManager::IListener,
                                 public DeclarativeUI::ISmartComponentListener,
                                 private juce::Timer
{
public:
    static constexpr const char* kAssignButtonName = "Midi Assign From List";

    static MidiAssignmentResultList* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            SShared& ioShared, IPresetManager* inPresetManager,
                                            IMidiAssignmentManager& inManager);
    static MidiSliderStyle ReadSliderStyle(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           SShared& ioShared);

    MidiAssignmentResultList(const std::string& inName, const SResultListInfos& inStyle,
                             const MidiSliderStyle& inSliderStyle, IPresetManager* inPresetManager,
                             IMidiAssignmentManager& inManager,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~MidiAssignmentResultList() override;

    // ResultList
    void InitAfterAllGUILoaded(SShared& ioShared) override;
    void HandleRowClick(int inClickType, int inRow, int inX, juce::ModifierKeys inModifiers) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void UpdateLayout() override;

    // ISRows
    std::string GetCellText(int inRow, int inColumn) const override;
    void OnRowsChanged() override { repaint(); }

    // MidiConfigManager::IListener
    void OnMidiConfigChanged() override;
    void OnMidiLearnParamChanged(int32_t inParamId, bool inFallback) override;
    void OnMidiCCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback, float inMin,
                          float inMax) override;
    void OnCCRangeChanged(int32_t inCC, int32_t inChannel, bool inFallback, float inMin, float inMax) override;
    void OnFallbackMidiConfigChanged() override;

    // ISmartComponentListener: the assign button.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDestroyed(DeclarativeUI::SmartComponent* inComponent) override;

    void RebuildRows();
    void DeleteSelectedRows();
    // The rows' actions of the context menu on a row (1 absolute, 2 relative, 3 delete, 4 change
    // parameter), as the menu's choice runs them.
    juce::PopupMenu BuildContextMenu(int inRow) const;
    void RunContextChoice(int inChoice, int inRow);
    // The MIDI-assignable parameters of the instrument, in its order, as (menu text, id).
    std::vector<std::pair<std::string, int32_t>> AssignableParameters() const;
    // Shows the parameters; the chosen id goes to the callback (nothing when dismissed).
    void ChooseParameterFromMenu(std::function<void(int32_t)> inChosen);
    // Runs the pending row rebuild now (the timer does it 50 ms after a row's assignment changed).
    void RefreshPendingRow();
    bool HasPendingRow() const { return mPendingRow.has_value(); }
    bool IsControllerEditMode() const { return mSliderStyle.controllerEditMode; }
    Button* GetAssignButton() const { return mAssignButton; }

private:
    struct PendingRow
    {
        size_t index = 0;
        std::unique_ptr<DeclarativeUI::IParameterController> controller;
        int32_t channel = -1;
        int32_t cc = -1;
    };
    // A row as a configuration gives it.
    struct RowSource
    {
        int32_t channel = -1;
        int32_t cc = -1;
        MidiCCAssignment entry;
    };

    void timerCallback() override
    {
        stopTimer();
        RefreshPendingRow();
    }
    std::unique_ptr<DeclarativeUI::IParameterController> MakeController(int32_t inParamId);
    // The range from the entry (the whole range without one).
    MidiAssignmentRow BuildRow(std::unique_ptr<DeclarativeUI::IParameterController> inController,
                               const MidiCCAssignment* inEntry, int32_t inChannel, int32_t inCC, int inY);
    std::vector<RowSource> CurrentRowSources();
    void BuildRowsFrom(const std::vector<RowSource>& inSources);
    void SetRowFont(DeclarativeUI::SmartComponent& ioEditor) const;
    void PlaceSlider(MidiMinMaxSlider& ioSlider, int inColumn, int inY);
    // The channel selector and the controller editor of a row at inY (a learn target has no channel selector).
    void PlaceSelectors(MidiAssignementChannel* ioChannel, MidiAssignementCC& ioCC, int inY);
    int FindRow(int32_t inCC, int32_t inChannel) const;
    void ChangeParameter(int inRow, int32_t inNewParam);
    void OnHidden();
    // A new configuration: the rows rebuilt now when shown, else their entries kept.
    void RebuildRowsWhenShown();
    // The rows from the kept entries, when there are any.
    void BuildDeferredRows();

    IPresetManager* mPresetManager;
    IMidiAssignmentManager& mManager;
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    MidiSliderStyle mSliderStyle;
    Button* mAssignButton = nullptr;
    std::optional<PendingRow> mPendingRow;
    bool mInRowClick = false;
    bool mShown = false;
    std::optional<std::vector<RowSource>> mDeferredRows;   // the rows to build, while hidden
    std::unique_ptr<ShowingWatcher> mShowingWatcher;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Corvane::JuceCorvaneLib

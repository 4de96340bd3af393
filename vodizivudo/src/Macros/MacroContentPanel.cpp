/*
 * Ties one row of controls per mapping slot to the macro being edited and keeps rows, tabs and
 * toolbar in step with the mapping manager. The constructor registers the panel as the manager's
 * hooks, but InitAfterAllGUILoaded must find the controls by name before Refresh does anything.
 * Each Refresh then rebinds the rows, sets their texts and visibility, and takes the selection
 * from the published target. The rows read slot 0, while the toolbar's enabled state follows the
 * current slot. mRows and mSelected share one index, the row from 0.
 */
#include "vodizivudo/src/Macros/MacroContentPanel.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "vodizivudo/src/Macros/ParamSelector.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

using JuceCorvaneLib::DeclarativeUI::IViewControlled;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace
{

// The component, when it is of the kind asked for.
template <class T>
T* As(juce::Component* inComponent)
{
    // A null component gives null too, so the result of a failed lookup can be passed straight in.
    return dynamic_cast<T*>(inComponent);
}

// A missing component and one of the wrong kind end in the same exception; inMember tells which
// part of the view was at fault.
template <class T>
T* Required(juce::Component* inComponent, const char* inMember)
{
    T* found = As<T>(inComponent);
    if (found == nullptr)
        throw CException(std::string("Error in MacroContentPanel ") + inMember, __FILE__, __LINE__);
    return found;
}

// Looks up with find, so asking for a name the view lacks adds no empty entry to the shared table.
SmartComponent* Shared(const JuceCorvaneLib::SShared& inShared, const std::string& inName)
{
    const auto found = inShared.mSharedComponents.find(inName);
    return found != inShared.mSharedComponents.end() ? found->second : nullptr;
}

// A null control or an id of kNoMapping leaves everything as it is. The test comes before the
// cast, because kNoMapping must not reach the control as an unsigned parameter id.
void Bind(IViewControlled* inControl, size_t inIndex, int32_t inId, bool inNotify)
{
    if (inControl != nullptr && inId != kNoMapping)
        inControl->ReplaceParameterController(inIndex, uint32_t(inId), inNotify);
}

} // namespace

MacroContentPanel* MacroContentPanel::Create(const rapidxml::xml_node<char>& /*inNode*/, const std::string& inTitle,
                                             JuceCorvaneLib::SShared& /*ioShared*/, BaseController& inController)
{
    // The cast also gives null for a manager of another kind, so that case throws as well. The
    // panel keeps a reference to the manager and uses it in its destructor: the manager must
    // outlive it.
    auto* manager = dynamic_cast<ParamMappingMgr*>(inController.GetParamMappingMgr());
    if (manager == nullptr)
        throw CException("[MacroContentPanel] " + inTitle + ": no mapping manager", __FILE__, __LINE__);
    return new MacroContentPanel(inTitle, *manager);
}

MacroContentPanel::MacroContentPanel(const std::string& inName, ParamMappingMgr& inManager)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mManager(inManager)
{
    // Needed for the grabKeyboardFocus after a row click to work, which brings Command+A and
    // Delete to keyPressed.
    setWantsKeyboardFocus(true);
    using JuceCorvaneLib::DeclarativeUI::SignatureIndexOf;
    RegisterSignal("OpenMacroPanel", SignatureIndexOf<void()>, &mOpenMacroPanel);
    RegisterSignal("CloseMacroPanel", SignatureIndexOf<void()>, &mCloseMacroPanel);
    RegisterSignal("OpenEditViewPanel", SignatureIndexOf<void(int)>, &mOpenEditViewPanel);
    // From here on the manager can call the panel although no row exists yet; Refresh returns
    // early and the binding loops find empty vectors.
    mManager.SetPanelHooks(this);
}

MacroContentPanel::~MacroContentPanel()
{
    // Another panel may have registered since; its hooks must stay in place.
    if (mManager.GetPanelHooks() == this)
        mManager.SetPanelHooks(nullptr);
    for (const DestinationRow& row : mRows)
        row.mButton->RemoveListener(this);
    if (mAddDestination != nullptr)
        mAddDestination->RemoveListener(this);
    mRows.clear();
    mSelectedIndex = -1;
}

void MacroContentPanel::InitAfterAllGUILoaded(JuceCorvaneLib::SShared& ioShared)
{
    SmartComponent::InitAfterAllGUILoaded(ioShared);
    mRows.clear();
    mSelected.clear();
    mToolbar.clear();
    mTabs.clear();
    mSelectedIndex = -1;
    // The macro edited at this moment decides how many rows are built. Without a family the method
    // returns before mInitialized is set, so a panel not built before stays unbuilt.
    const MappingFamily* family = EditedFamily();
    if (family == nullptr)
        return;
    // n counts from 1 as the names do, so "Macro Container 1" becomes mRows[0].
    for (size_t n = 1; n <= family->mSlotParams.size(); ++n)
    {
        const std::string number = std::to_string(n);
        DestinationRow row;
        row.mButton = Required<JuceCorvaneLib::Button>(FindChild("Macro Container " + number, false), "mButton");
        row.mButton->AddListener(this);
        row.mMinSlider =
            Required<JuceCorvaneLib::ISlider>(row.mButton->FindChild("Macro Min " + number + " Knob", false), "mMinSlider");
        row.mMaxSlider =
            Required<JuceCorvaneLib::ISlider>(row.mButton->FindChild("Macro Max " + number + " Knob", false), "mMaxSlider");
        row.mMacroViewSlider = Required<JuceCorvaneLib::ISlider>(
            FindChild("Macro Envelope " + number + " Macro View", true), "mMacroViewSlider");
        row.mMacroEnv = Required<JuceCorvaneLib::BasicMultiPointEnvelopEditor>(
            FindChild("Macro Envelope " + number + " Editor", true), "mMacroEnv");
        // The selector is optional and has no fixed name: the first child of that kind is taken.
        for (juce::Component* child : row.mButton->getChildren())
            if (auto* selector = As<ParamSelector>(child); selector != nullptr && row.mSelector == nullptr)
                row.mSelector = selector;
        // Both vectors grow together; ShowSelection reads mSelected at every index of mRows.
        mRows.push_back(row);
        mSelected.push_back(false);
    }
    SmartComponent* parent = Shared(ioShared, "macroPanel");
    if (parent == nullptr)
        throw CException("Error in MacroContentPanel parent", __FILE__, __LINE__);
    const SlotRecord& record = mManager.GetSlot(0);
    for (size_t i = 1; i <= record.mMacroParams.size(); ++i)
    {
        const std::string number = std::to_string(i);
        // Any of these controls may be missing. The entry is added all the same, so that index m
        // stays macro m.
        mToolbar.push_back({As<JuceCorvaneLib::ISlider>(parent->FindChild("Macro " + number + " Knob", true)),
                            As<IViewControlled>(parent->FindChild("Macro " + number + " Name", true)),
                            As<JuceCorvaneLib::ISlider>(Shared(ioShared, "Toolbar_Macros " + number + " Slider")),
                            As<JuceCorvaneLib::ISlider>(Shared(ioShared, "Info Macro " + number + " Knob"))});
        mTabs.push_back(FindChild("Macro " + number + " Tab", true));
    }
    mAddDestination = Required<JuceCorvaneLib::Button>(parent->FindChild("Panel Macro Add Destination", true),
                                                       "mAddDestination");
    mAddDestination->AddListener(this);
    // mInitialized is still false, so this call only sets the enabled states; the full refresh
    // follows below.
    UpdateToolbarEnablement();
    mInitialized = true;
    Refresh();
}

void MacroContentPanel::onSmartComponentDestroyed(SmartComponent* inComponent)
{
    // The pointer is only compared. Whichever component goes, all the raw pointers to rows,
    // toolbar and tabs are dropped, since they may belong to the same view; later calls then loop
    // over nothing.
    if (inComponent == mAddDestination)
        mAddDestination = nullptr;
    mRows.clear();
    mSelected.clear();
    mToolbar.clear();
    mTabs.clear();
    mSelectedIndex = -1;
}

// Looked up anew at each call, so a change of edited macro takes effect at the next one. Callers
// must expect null.
const MappingFamily* MacroContentPanel::EditedFamily() const
{
    return ParamMappingMgr::FindMacroFamily(mManager.GetSlot(0), mManager.GetEditedMacro());
}

void MacroContentPanel::UpdateToolbarEnablement()
{
    // The toolbar controls can be on view while the panel is hidden, so they are updated first and
    // in either case. The rows can wait for the refresh in ShowingChanged.
    EnableToolbar();
    if (isShowing())
        Refresh();
}

void MacroContentPanel::EnableToolbar()
{
    const uint32_t slot = mManager.GetCurrentSlot();
    if (slot >= ParamMappingMgr::kSlotCount)
        return;
    const bool learning = mManager.IsMidiAssignOn();
    const SlotRecord& record = mManager.GetSlot(slot);
    for (size_t m = 0; m < mToolbar.size(); ++m)
    {
        bool drives = false;
        // One driven slot is enough: targets of kNoMapping and 42 give true. A toolbar entry past
        // the slot's macros has no family and counts as driving nothing.
        if (const MappingFamily* family = m < record.mMacroParams.size() ? ParamMappingMgr::FindMacroFamily(record, m) : nullptr)
            drives = std::any_of(family->mTargets.begin(), family->mTargets.end(),
                                 [](int32_t inTarget) { return inTarget != kNoMapping; });
        for (juce::Component* control : {static_cast<juce::Component*>(mToolbar[m].mToolbarSlider),
                                         static_cast<juce::Component*>(mToolbar[m].mInfoKnob)})
            if (control != nullptr)
                control->setEnabled(drives || learning);
    }
}

void MacroContentPanel::BindRows(const MappingFamily& inFamily)
{
    // The row count was fixed at build time, so a family with more slots than rows is cut: with 8
    // rows and 10 sources, the last two are not bound.
    const size_t count = std::min(inFamily.mSources.size(), mRows.size());
    for (size_t m = 0; m < count; ++m)
    {
        const DestinationRow& row = mRows[m];
        // The count comes from mSources alone; at() throws if one of the other lists is shorter.
        Bind(row.mMinSlider, 0, inFamily.mMinimums.at(m), true);
        Bind(row.mMaxSlider, 0, inFamily.mMaximums.at(m), true);
        Bind(row.mMacroViewSlider, 0, inFamily.mSources[m], true);
        // The curve's points in pairs, then its count of active points.
        const MacroEnvelope& curve = inFamily.mCurves.at(m);
        const size_t points = std::min(curve.mXParams.size(), curve.mYParams.size());
        // With 3 points, x and y go to indices 0 and 1, 2 and 3, 4 and 5, and the count to 6. None
        // of these notifies; the editor is told once, after the last.
        for (size_t i = 0; i < points; ++i)
        {
            Bind(row.mMacroEnv, 2 * i, curve.mXParams[i], false);
            Bind(row.mMacroEnv, 2 * i + 1, curve.mYParams[i], false);
        }
        Bind(row.mMacroEnv, 2 * points, curve.mPointIndexParam, false);
        row.mMacroEnv->NotifyParamIdsChanged();
        if (row.mSelector != nullptr && inFamily.mSources[m] != kNoMapping)
            row.mSelector->SetSource(uint32_t(inFamily.mSources[m]));
    }
}

void MacroContentPanel::BindToolbar()
{
    const SlotRecord& record = mManager.GetSlot(0);
    for (size_t m = 0; m < mToolbar.size(); ++m)
    {
        // Knobs and names are checked apart, as the two lists need not have the same length.
        if (m < record.mMacroParams.size())
            Bind(mToolbar[m].mMacroKnob, 0, record.mMacroParams[m], true);
        if (m < record.mMacroNameParams.size())
            Bind(mToolbar[m].mMacroName, 0, record.mMacroNameParams[m], true);
    }
}

void MacroContentPanel::RebindSlot(uint32_t inSlot)
{
    if (inSlot != mManager.GetCurrentSlot())
        return;
    if (const MappingFamily* family = EditedFamily())
        BindRows(*family);
    // Done without a family too: the toolbar depends on slot 0's macros, not on the edited one.
    BindToolbar();
}

void MacroContentPanel::LeaveAssignMode()
{
    // When the mode is off already, a row click may still have published a destination, which is
    // withdrawn here.
    if (mManager.IsAssignModeOn())
        mManager.SetAssignMode(false);
    else
        mManager.SetCurrentAssignTarget(kNoMapping);
}

void MacroContentPanel::ShowingChanged(bool inShowing)
{
    SmartComponent::ShowingChanged(inShowing);
    // UpdateToolbarEnablement skips the rows while the panel is hidden, so showing it has to catch
    // up.
    if (inShowing)
        Refresh();
    else
        LeaveAssignMode();
}

bool MacroContentPanel::RegisterSlotImpl(const std::string& inName)
{
    if (inName == "QuitAssignMode")
    {
        RegisterSlot<void()>(inName, JuceCorvaneLib::DeclarativeUI::e_void_void, [this] {
            // Leaving comes first, so that the refresh reads the published target afterwards.
            LeaveAssignMode();
            Refresh();
        });
        return true;
    }
    return SmartComponent::RegisterSlotImpl(inName);
}

juce::Component* MacroContentPanel::GetRow(size_t inRow) const
{
    return inRow < mRows.size() ? mRows[inRow].mButton : nullptr;
}

void MacroContentPanel::Refresh()
{
    // mUpdating is set by DeleteMappings, which refreshes once itself when all its slots are
    // freed.
    if (!mInitialized || mUpdating)
        return;
    // The selection is rebuilt below, so the old start of a Shift range no longer counts.
    mSelectedIndex = -1;
    // Before the family check, so the tabs get their names even when the edited macro has no
    // family.
    for (size_t m = 0; m < mTabs.size(); ++m)
        if (mTabs[m] != nullptr)
            mTabs[m]->SetText(mManager.GetMacroDisplayName(m));
    const MappingFamily* family = EditedFamily();
    if (family == nullptr)
    {
        for (const DestinationRow& row : mRows)
            row.mButton->setVisible(false);
        return;
    }
    BindRows(*family);
    // The destination published as the one edited: its row is the one selected.
    const int32_t current = mManager.GetPublishedAssignTarget();
    const size_t count = std::min(family->mSources.size(), mRows.size());
    bool offered = false;
    for (size_t m = 0; m < mRows.size(); ++m)
    {
        int32_t target = kNoMapping;
        // m < count must be tested first: it guards the access to mSources for rows past the
        // family's end.
        const bool used = m < count && mManager.FindTargetAt(uint32_t(family->mSources[m]), m, target);
        std::string name;
        if (used)
        {
            const SelectorTarget shown = mManager.DescribeSelectorTarget(family->mSources[m], target);
            // The part prefix is left out when there is no name, or the row would show a bare "P1
            // ".
            name = shown.mText.empty() ? std::string() : shown.mPartPrefix + shown.mText;
        }
        JuceCorvaneLib::Button& button = *mRows[m].mButton;
        button.SetText(name);
        // The first empty slot is where the next destination is chosen.
        button.setVisible(m < count && (used || !offered));
        // Updated after setVisible, so the first free row still shows itself. With slots used,
        // free, used, free, rows 0 to 2 show and row 3 is hidden.
        offered = offered || (m < count && !used);
        mSelected[m] = used && button.isVisible() && current != kNoMapping && current == target;
    }
    ShowSelection();
    // Mappings may have changed, and with them whether a macro still drives something.
    EnableToolbar();
}

} // namespace Corvane::VodizivUdo

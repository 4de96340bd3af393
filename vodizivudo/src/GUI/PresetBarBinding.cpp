/*
 * Keeps a preset loader and the preset manager in agreement in both directions. A choice in the
 * loader reaches LoadSelected through a slot, and a button click reaches it through Step, which
 * first moves the loader's selection. LoadSelected turns that selection into a file path and has
 * the browser load it. In the other direction, the manager's notifications make the loader show
 * the current preset, and a failed load does the same to undo the selection.
 */
#include "vodizivudo/src/GUI/PresetBarBinding.h"

#include "basictools/Log.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>

namespace Corvane::VodizivUdo
{

using namespace JuceCorvaneLib;

namespace
{
constexpr const char* kChosenSlot = "PresetChosen";

// Name, bank and factory flag together identify a preset; a user preset may share its name with a
// factory one.
bool SamePreset(const PresetDataId& inA, const PresetDataId& inB)
{
    return inA.mName == inB.mName && inA.mBank == inB.mBank && inA.mIsFactory == inB.mIsFactory;
}
} // namespace

PresetBarBinding::PresetBarBinding(IPresetManager& inManager, PresetLoaderComponent& inLoader,
                                   DeclarativeUI::SmartComponent* inPrevious, DeclarativeUI::SmartComponent* inNext)
    : ISmartComponentListener(inLoader.GetTitle() + "_Bar"), mManager(inManager), mLoader(inLoader),
      mPrevious(inPrevious), mNext(inNext)
{
    // Registered before the connection below, which finds the slot by name. The signal's text is
    // ignored, since LoadSelected reads the choice from the menu.
    RegisterSlot<void(const std::string&)>(kChosenSlot, DeclarativeUI::e_void_string,
                                           [this](const std::string&) { LoadSelected(); });
    if (!DeclarativeUI::SignalConnector(mLoader, *this).Connect("ComponentChanged", kChosenSlot))
        CLOG("gui", CLog::kError, "[PresetBarBinding] the preset loader ", mLoader.GetTitle(), " cannot be followed");
    for (DeclarativeUI::SmartComponent* button : {mPrevious, mNext})
        if (button != nullptr)
            button->AddListener(this);
    mManager.AddListener(this);
    // Shows the preset that was current before the listener was added.
    OnCurrentPresetChanged();
}

PresetBarBinding::~PresetBarBinding()
{
    // The loader's signal, the manager and the buttons can all call this object, so each link is
    // cut here while they still exist.
    DisconnectIncoming();
    mManager.RemoveListener(this);
    for (DeclarativeUI::SmartComponent* button : {mPrevious, mNext})
        if (button != nullptr)
            button->RemoveListener(this);
}

void PresetBarBinding::OnCurrentPresetChanged()
{
    mLoader.SetPreset({mManager.GetCurrentPreset().mId, 0}, false);
    mLoader.RefreshModifiedMark();
}

void PresetBarBinding::OnPresetSelected(const PresetDataId& /*inId*/, int32_t /*inSlot*/, int32_t /*inChild*/)
{
    mLoader.RefreshModifiedMark();
}

void PresetBarBinding::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                               const juce::MouseEvent& /*inEvent*/)
{
    // The null test matters because an absent button is null too and would otherwise match a null
    // component.
    if (inComponent != nullptr && inComponent == mPrevious)
        Step(-1);
    else if (inComponent != nullptr && inComponent == mNext)
        Step(+1);
}

bool PresetBarBinding::Step(int32_t inDirection)
{
    PresetPopupMenu& menu = mLoader.GetPopupMenu();
    try
    {
        // The types menu's "All Presets": every preset of the instrument, in the database's order.
        const bool filterShown = menu.mShowFilterMenu;
        menu.mShowFilterMenu = false;
        menu.ShowPopupMenu(PresetPopupMenu::kTypesMenu, false);
        menu.mShowFilterMenu = filterShown;
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "[PresetBarBinding] ", error.what());
        return false;
    }
    // Only the leading entries, counted by mAllPresetsEntryCount, take part; whatever follows them
    // in the menu is never a target.
    const auto begin = menu.mEntries.begin();
    const auto end = begin + menu.mAllPresetsEntryCount;
    const auto current = std::find_if(begin, end, [&](const PresetPopupMenu::Entry& inEntry) {
        return SamePreset(inEntry.id, menu.mSelectedPreset);
    });
    // A preset the list does not hold (the initial sound): Next goes to the first, Previous to
    // the last.
    auto target = current;
    // Entries without a name are stepped over. With A, an unnamed entry and B, Next from A passes
    // index 1 and stops at B; Next from B returns false, as there is no wrapping.
    do
    {
        if (target == end)
            target = inDirection < 0 ? end - 1 : begin;
        else if ((inDirection < 0 && target == begin) || (inDirection > 0 && target + 1 == end))
            return false;
        else
            target += inDirection < 0 ? -1 : 1;
    } while (target >= begin && target < end && target->id.mName.empty());
    if (begin == end || target < begin || target >= end)
        return false;
    // The loader must hold the target before LoadSelected runs, because that takes no argument and
    // loads the menu's selection.
    menu.mSelectedPartIndex = 0;
    mLoader.SetPreset({target->id, 0}, false);
    return LoadSelected();
}

bool PresetBarBinding::LoadSelected()
{
    // Asked first because the getter throws without a controller. The cast is needed for the calls
    // below; a controller of another class counts as no browser.
    auto* browser = mManager.HasPresetBrowserController()
                        ? dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController())
                        : nullptr;
    const PresetDataId& chosen = mLoader.GetPopupMenu().mSelectedPreset;
    // Without a browser the path is empty, so the branch that uses the browser is reached only
    // when there is one.
    const std::string path = browser != nullptr ? browser->GetPresetPath(chosen, true) : std::string();
    if (path.empty())
        CLOG("gui", CLog::kError, "[PresetBarBinding] no file for the preset ", chosen.mName, " of ", chosen.mBank);
    else
    {
        browser->SelectPresetInList(path);
        if (browser->LoadPresetFromPath(0, 0, path, 0))
            return true;
    }
    // Nothing loads: the bar shows the loaded preset again (the next step starts from it).
    OnCurrentPresetChanged();
    return false;
}

} // namespace Corvane::VodizivUdo

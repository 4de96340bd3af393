/*
 * Moves the selection of a list with the encoder, sends the change to the hardware and runs the
 * chosen row. The base view clamps the movement, updates the shared list state and lets
 * Tastra3Format build the messages, which come back through the list's send callback. The playlist
 * view and the menu fill that state with its ready flag off, so that adding rows sends nothing,
 * and each gives the encoder press its own meaning.
 */
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3ListView.h"

#include "basictools/Log.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <algorithm>
#include <cctype>

namespace Corvane::VodizivUdo
{

namespace DUI = JuceCorvaneLib::DeclarativeUI;

Tastra3ListView::Tastra3ListView(std::string_view inName, std::string_view inTitle, OutputHWManager& ioManager)
    : SysexScreen(inName, ioManager)
{
    mList.title = std::string(inTitle);
    // The callback holds this view, so even a copy of the list state sends through it and must not
    // outlive it.
    mList.send = [this](const std::vector<uint8_t>& inBytes) { SendToHardware(inBytes); };
    RegisterSignal("CloseRequested", DUI::e_void_void, &mCloseRequested);
    RegisterSlot<void(const std::string&)>("SetScreenTitle", DUI::e_void_string, [this](const std::string& inTitle) {
        mList.title = inTitle;
        Display(false);
    });
}

void Tastra3ListView::DisplayImpl()
{
    Tastra3Format::FullRefresh(mList);
}

bool Tastra3ListView::OnEvent(const HardwareEvent& inEvent)
{
    if (inEvent.type == HardwareEvent::kEncoderPress)
    {
        // The row is activated on release; the press itself is only consumed.
        if (!inEvent.pressed)
            SelectElement(mList.selected);
        return true;
    }
    if (inEvent.type != HardwareEvent::kEncoderTurn)
        return false;
    const size_t count = mList.rows.size();
    const size_t old = mList.selected;
    const int64_t step = inEvent.step;
    size_t next = old;
    // An empty list consumes the turn. Going on would make count - 1 wrap to a huge index.
    if (count == 0)
        return true;
    // Clamps to both ends without a negative size_t: from row 2 a step of -5 gives 0, and with 4
    // rows a step of +3 gives 3.
    if (step < 0 && int64_t(old) < -step)
        next = 0;
    else if (int64_t(old) + step < int64_t(count))
        next = size_t(int64_t(old) + step);
    else
        next = count - 1;
    if (next == old)
        return true;
    // Stored first because a jump of seven rows or more makes ScrollMsg refresh from this field.
    mList.selected = next;
    Tastra3Format::ScrollMsg(mList, old, next);
    mSelectionChanged(old, next);
    return true;
}

// Sends nothing. The title, the list's own icons and the ready flag stay as they are.
void Tastra3ListView::ClearRows()
{
    mList.rows.clear();
    mList.selected = 0;
    mList.anyRowIcon = false;
}

Tastra3MoreMenu::Tastra3MoreMenu(std::string_view inName, OutputHWManager& ioManager, bool inMulti)
    : Tastra3ListView(inName, "Edit preset", ioManager), mIsMulti(inMulti)
{
    RegisterSlot<void(int)>("SetIsMulti", DUI::e_void_int, [this](int inMulti) {
        if (!IsEffectivelyVisible())
            return;
        mIsMulti = inMulti > 0;
        ResetListState(mIsMulti);
    });
    mPresetUpdated = mBrowser->mPresetUpdated.connect([this] {
        if (IsEffectivelyVisible())
            UpdateTitle();
    });
    // Changes are ignored while the menu is hidden, so the preset's state and name are read afresh
    // when it is shown.
    mShownConnection = mShown.connect([this] {
        mIsMulti = mHWManager.IsLoadedPresetMulti();
        ResetListState(mIsMulti);
        UpdateTitle();
    });
    ResetListState(mIsMulti);
}

Tastra3PlaylistView::Tastra3PlaylistView(std::string_view inName, OutputHWManager& ioManager)
    : Tastra3ListView(inName, "Playlists", ioManager)
{
    mList.ready = false;
    for (const std::string& name : mHWManager.GetPlaylistNames())
        mList.AddRow({name, {}, std::nullopt});
    mList.ready = true;
}

bool Tastra3PlaylistView::SelectElement(size_t)
{
    mHWManager.SetActivePlaylist();
    return true;
}

void Tastra3MoreMenu::UpdateTitle()
{
    std::string title = mHWManager.GetLoadedPresetId().mName;
    // The cast is needed because toupper is undefined for negative char values.
    std::transform(title.begin(), title.end(), title.begin(),
                   [](char inChar) { return char(std::toupper(static_cast<unsigned char>(inChar))); });
    mList.title = title;
    Display(false);
}

void Tastra3MoreMenu::ResetListState(bool inMulti)
{
    UpdateTitle();
    // With ready left on, each of the three or four rows would fall in the visible window and send
    // the full list.
    mList.ready = false;
    ClearRows();
    mList.AddRow({"EDIT PRESET", [this] { mBrowser->ShowEditPreset(); return true; }, std::nullopt});
    if (inMulti)
    {
        mList.AddRow({"REPLACE PARTS", [this] { mBrowser->HotswapSlot(1); return true; }, std::nullopt});
        mList.AddRow({"REMOVE PART 2", [this] { mBrowser->ShowRemovePart(); return true; }, std::nullopt});
    }
    else
        mList.AddRow({"ADD PART 2", [this] { mBrowser->HotswapSlot(2); return true; }, std::nullopt});
    mList.AddRow({"KEYBOARD SETTINGS", [this] { mBrowser->ShowKeyboardSettings(); return true; }, std::nullopt});
    mList.ready = true;
    if (mBuilt)
        Display(false);
}

void Tastra3MoreMenu::UpdateScreenContent(bool)
{
    // The rebuild also moves the selection back to the first row.
    ResetListState(mIsMulti);
}

bool Tastra3MoreMenu::SelectElement(size_t inIndex)
{
    // Covers the empty list too, where the selection is 0. Every row added here needs an action,
    // since calling an empty std::function throws.
    if (inIndex >= mList.rows.size())
        return false;
    CLOG_DEBUG("controllers", "Tastra3MoreMenu.cpp:", __LINE__, " [SelectElement] Selected element ", inIndex, " => ",
               mList.rows[inIndex].text);
    return mList.rows[inIndex].action();
}

} // namespace Corvane::VodizivUdo

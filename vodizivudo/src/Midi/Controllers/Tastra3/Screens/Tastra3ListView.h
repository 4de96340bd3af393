#pragma once
// The list screens of the third-generation controller: a title, a row count and up to seven
// visible rows, one of them selected and moved with the main encoder (see Tastra3Format.h for
// what is sent). The "more" menu is such a list, whose rows run actions of the browser.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/SysexButton.h"
#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3Format.h"

namespace Corvane::VodizivUdo
{

class Tastra3ListView : public SysexScreen
{
public:
    Tastra3ListView(std::string_view inName, std::string_view inTitle, OutputHWManager& ioManager);

    void DisplayImpl() override;
    bool OnEvent(const HardwareEvent& inEvent) override;
    void UpdateScreenContent(bool /*inDisplay*/) override {}
    // Activates the row; false when nothing ran.
    virtual bool SelectElement(size_t /*inIndex*/) { return false; }

    const Tastra3ListState& GetList() const { return mList; }

    JuceCorvaneLib::DeclarativeUI::Signal<void(size_t, size_t)> mSelectionChanged;

protected:
    void ClearRows();

    Tastra3ListState mList;
    JuceCorvaneLib::DeclarativeUI::Signal<void()> mCloseRequested;
};

// The preset browser's playlists, as they were when the screen was built.
class Tastra3PlaylistView : public Tastra3ListView
{
public:
    Tastra3PlaylistView(std::string_view inName, OutputHWManager& ioManager);
    bool SelectElement(size_t inIndex) override;
};

class Tastra3MoreMenu : public Tastra3ListView
{
public:
    Tastra3MoreMenu(std::string_view inName, OutputHWManager& ioManager, bool inMulti);

    void UpdateScreenContent(bool inDisplay) override;
    bool SelectElement(size_t inIndex) override;
    void ResetListState(bool inMulti);

private:
    void UpdateTitle();

    bool mIsMulti = false;
    boost::signals2::scoped_connection mPresetUpdated;
    boost::signals2::scoped_connection mShownConnection;
};

} // namespace Corvane::VodizivUdo

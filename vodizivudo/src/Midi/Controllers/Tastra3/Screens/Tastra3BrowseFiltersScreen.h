#pragma once
// The list of the values of one preset-browser filter category (types, the sub-types of one type,
// instruments, genres, sound banks). The encoder walks the plug-in's filter browser rather than
// the list: the list follows the browser's filter information (the browser's filter signal),
// which also switches the category shown. The value chosen by a press is remembered per category
// in the manager and highlighted again when the category comes back.
// Threads: the message thread.

#include "vodizivudo/src/Midi/Controllers/Tastra3/Screens/Tastra3ListView.h"

namespace Corvane::JuceCorvaneLib
{
class SmartFilledController;
}

namespace Corvane::VodizivUdo
{

struct FilterInfo;

class Tastra3BrowseFiltersScreen : public Tastra3ListView
{
public:
    enum Mode : int32_t
    {
        kTypes = 0,
        kSubtypes,
        kInstruments,
        kGenres,
        kBanks,
    };

    Tastra3BrowseFiltersScreen(std::string_view inName, OutputHWManager& ioManager);

    void DisplayImpl() override;
    bool OnEvent(const HardwareEvent& inEvent) override;
    // Rebuilds the rows from the mode's filter values, keeping the selected value selected.
    void UpdateScreenContent(bool inDisplay) override;
    // A filter value is applied through the manager on the encoder's press.
    bool SelectElement(size_t) override { return true; }

    // Selects the row with that text (logged when there is none).
    void SetSelected(const std::string& inText);
    // Follows the browser's filter information: its category gives the mode (a type name, in
    // the types mode, the sub-types of that type), its value the selected row.
    void SetFilteringModeFromString(const FilterInfo& inInfo);

    int32_t GetMode() const { return mMode; }
    bool HasValues() const { return mHasValues; }

private:
    void AddFilterRow(const std::string& inText, const std::string& inRemembered);
    // The filter list of the mode; null without a preset browser.
    JuceCorvaneLib::SmartFilledController* ModeController() const;
    std::string RememberedSelection() const;

    int32_t mMode = kTypes;
    std::string mSelectedType;
    bool mHasValues = false;
    boost::signals2::scoped_connection mShownConnection;
    boost::signals2::scoped_connection mFiltersConnection;
};

} // namespace Corvane::VodizivUdo

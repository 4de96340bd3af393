#pragma once
// The simple preset toolbar, element "simple_browser_toolbar_preset": the preset toolbar whose
// preset button opens a small filter menu instead of the preset list. "ALL" clears the filter,
// the "Banks" and "Types" submenus narrow the browser's result list to one bank or one type (never
// both); with "inline-delete" the menu ends with "Delete current", which asks before it deletes
// the shown preset (a factory preset only in sound-design mode).
// Threads: the message thread.

#include "jucecorvanelib/src/PresetBrowser/ui/BrowserToolbarPreset.h"

namespace Corvane::JuceCorvaneLib
{

class SimpleBrowserToolbarPreset : public BrowserToolbarPreset
{
public:
    enum Filter : int32_t
    {
        kNoFilter = 0,
        kBankFilter = 1,
        kTypeFilter = 2
    };
    static constexpr int kAllItemId = 1;
    static constexpr int kDeleteItemId = -1;

    // As the preset toolbar's creator.
    static SimpleBrowserToolbarPreset* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                                              SShared& ioShared, UIBuilder& ioBuilder);
    using BrowserToolbarPreset::BrowserToolbarPreset;

    void OpenPresetList() override;
    // The menu as it would show now; ApplyChoice acts on one of its item ids (0: dismissed).
    juce::PopupMenu BuildFilterMenu(std::vector<std::string>& outBanks, std::vector<std::string>& outTypes);
    void ApplyChoice(int inItemId, const std::vector<std::string>& inBanks, const std::vector<std::string>& inTypes);
    // Asks before deleting the shown preset (or the slot's part); a factory preset outside
    // sound-design mode is refused with a message.
    void AskToDeleteCurrent();
    int32_t GetPresetListFilter() const { return mPresetListFilter; }

private:
    int32_t mPresetListFilter = kNoFilter;
};

} // namespace Corvane::JuceCorvaneLib

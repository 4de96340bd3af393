// The hardware controller's browser buttons beside the encoders: Shift (the browse encoder walks
// the filters while held), the three tab buttons, the active-filter button that goes back to the
// current preset, the multi-filter, snapshot and category buttons, and Save with its light. Each
// press is counted among the hardware's usage.

#include "vodizivudo/src/VST3/BaseController.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/VST3/ControllerParams.h"
#include "vodizivudo/src/VST3/ReservedParams.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kSelectMultiFilter = 9, kActiveFilterPreset = 11, kActiveFilterCategory = 12, kShift = 17,
                   kSnapshotFilter = 20, kSaveControl = 22;
constexpr uint32_t kSnapshotFilterDisplay = 12;
constexpr const char* kTabNames[] = {"Live", "Part 1", "Part 2"};
} // namespace

void BaseController::RecordHardwareUsage(const std::string& inEvent, const nlohmann::json& inContent)
{
    if (mPresetManager)
        mPresetManager->SendUsageEvent("HW", inEvent, inContent);
}

bool BaseController::OnHardwareBrowserButton(uint32_t inId, float inValue, int32_t inSourceKind)
{
    const auto host = [this](uint32_t inIndex) { return GetReservedHostParamId(inIndex, 0); };
    if (inId == host(kShift))
    {
        // Held, the browse encoder walks the filters; released, the browser is back on its preset.
        if (!IsSourceIgnoredByHardware(inSourceKind))
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
            {
                if (inValue != 0.0f)
                    browser->HardwareBrowseStart();
                else if (browser->IsBrowsing())
                    browser->HardwareBrowseExit(false);
            }
        return true;
    }
    if (const auto first = GetReservedSlotParamId(ReservedSlot::kControllerTabSelect1, 0);
        first && inId >= *first && inId < *first + 3)
    {
        if (inSourceKind == SourceKind::kMidi && HardwareBrowser() != nullptr && inValue > 0.0f)
        {
            const std::string name = kTabNames[inId - *first];
            AnnounceForAccessibility("Select " + name);
            RecordHardwareUsage("Pressed", name);
        }
        return true;
    }
    if (inId == host(kActiveFilterPreset))
    {
        // Leaves the filters for the preset the browser is on, and shows it on the hardware.
        if (!IsSourceIgnoredByHardware(inSourceKind) && inValue >= 0.5f)
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
            {
                RecordHardwareUsage("Active Filter Preset", nullptr);
                const JuceCorvaneLib::PresetDataId current = browser->HardwareBrowseExit(false);
                if (mOutputHWManager && !current.mName.empty())
                    browser->ShowPresetOnDevice(current);
            }
        return true;
    }
    if (inId == host(kSelectMultiFilter))
    {
        // A press the browser refuses puts the button back off.
        if (!IsSourceIgnoredByHardware(inSourceKind))
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
                if (!browser->SelectMultiFilter(inValue >= 0.5f) && inValue >= 0.5f)
                    ForceParamValue(SourceKind::kFramework, inId, ParamValue(0.0f));
        return true;
    }
    if (inId == host(kSnapshotFilter))
    {
        // The snapshot buttons send odd values 1 to 127 for snapshots 1 to 64; the display
        // parameter says which of the hardware's filter buttons is lit.
        if (!IsSourceIgnoredByHardware(inSourceKind))
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
                if (const int32_t value = std::clamp(int32_t(inValue * 128.0f), 0, 127); value % 2 == 1)
                {
                    (void)browser->HardwareBrowseExit(false);
                    const int32_t snapshot = value / 2 + 1;
                    RecordHardwareUsage("Snapshot", snapshot);
                    int32_t display = 0;
                    if (const auto displayId = GetReservedInternalParamId(kSnapshotFilterDisplay, 0))
                        if (const BaseParameter* param = GetParameterInBank(*displayId, 0);
                            param != nullptr && param->GetItemCount() > 0)
                            display = int32_t(StepIndexOf(param->GetItemCount(), GetParamFloatOrZero(*displayId)));
                    browser->SelectFilterEntry(display, snapshot);
                }
        return true;
    }
    if (inId == host(kActiveFilterCategory))
    {
        if (!IsSourceIgnoredByHardware(inSourceKind) && inValue >= 0.5f)
            if (JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser())
            {
                RecordHardwareUsage("Active Filter Category", nullptr);
                browser->SwitchToCategoryFiltering();
                // The hardware's filter-mode display: 0 categories, 1 presets.
                mPresetManager->SetBrowseState(0.0f);
            }
        return true;
    }
    if (inId == host(kSaveControl))
    {
        // The light follows the button from any source while the preset can be saved; a press on
        // the hardware saves it.
        JuceCorvaneLib::PresetBrowserController* browser = HardwareBrowser();
        const bool pressed = inValue > 0.5f && browser != nullptr && browser->CanSaveCurrentPreset();
        if (mOutputHWManager)
            mOutputHWManager->UpdateSaveLed(pressed);
        if (inSourceKind == SourceKind::kMidi && pressed)
            browser->SaveFromShortcut(false);
        return true;
    }
    return false;
}

} // namespace Corvane::VodizivUdo

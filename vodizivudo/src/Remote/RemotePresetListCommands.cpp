// The console's preset listings and loader state: the presets of the browser's instruments with
// their banks, whether a load is in progress, and the smooth transition between presets.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "jucecorvanelib/src/Preset/InstrumentTable.h"
#include "jucecorvanelib/src/Preset/PresetNameRules.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/AsyncPresetLoader.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "vodizivudo/src/CorvaneProcessor/PlugInsManager.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/SlotData.h"
#include "vodizivudo/src/actions/EngineCache.h"


namespace Corvane::VodizivUdo
{

namespace
{
using JuceCorvaneLib::InstrumentId;
using JuceCorvaneLib::PresetBrowserController;

// Origin filters of the listing: factory, user, both.
constexpr int32_t kFactoryOnly = 0;
constexpr int32_t kUserOnly = 1;
constexpr int32_t kAnyOrigin = 2;
// The smooth transition used when the instrument's rule names none.
constexpr uint32_t kAutoTransition = 3;

// "name" "bank" "instrument" lines of every preset of the browser's instruments (or of one); a
// name an earlier version gave that holds a control character or no valid text shows it escaped.
std::string WritePresetList(BaseController& inController, int32_t inOrigin, const std::string& inBank,
                            InstrumentId inInstrument)
{
    PresetBrowserController& browser = RemoteController::PresetBrowserOf(inController);
    std::string lines;
    for (const std::string& key : browser.GetInstrumentIds())
    {
        const auto id = static_cast<InstrumentId>(key.empty() ? 0 : std::stoul(key));
        if (inInstrument != 0 && inInstrument != id)
            continue;
        const std::string instrument = JuceCorvaneLib::GetInstrumentName(id, true);
        for (const auto& preset : browser.GetFilters().GetPresetsByTypesAndPacks(2, inBank, inOrigin, "", id, "", {}, false))
            lines += JuceCorvaneLib::ShownName(preset.mName) + " " + JuceCorvaneLib::ShownName(preset.mBank) + " \"" + instrument +
                     "\"\n";
    }
    return lines;
}
} // namespace

std::string RemoteController::IsLoadingPreset(const Tokens&)
{
    JuceCorvaneLib::PresetManager* manager = mController->GetPresetManager();
    if (!manager)
        return "Error: no access to preset manager.";
    return manager->GetAsyncLoader().IsLoading() ? "true" : "false";
}

std::string RemoteController::SmoothPresetTransition(const Tokens& inTokens)
{
    const std::string& choice = TokenAt(inTokens, 1);
    PlugInsManager* engines = mController->GetPlugInsManager();
    if (choice == "on")
    {
        if (engines)
        {
            const EngineCache* rule = mController->GetSlotData(0, 0).mEngineCache;
            const auto kind = rule ? static_cast<uint32_t>(rule->GetTransitionKind()) : 0u;
            engines->SetTransitionKind(kind == 0 ? kAutoTransition : kind);
            engines->SetWaitForAsyncLoad(rule && rule->GetWaitForAsyncLoad());
        }
        return "Successfully enabled smooth preset transition";
    }
    if (choice == "off")
    {
        if (engines)
        {
            engines->SetTransitionKind(0);
            engines->SetWaitForAsyncLoad(false);
        }
        return "Successfully disabled smooth preset transition";
    }
    return "Error: invalid parameter, please use 'on' or 'off'";
}

std::string RemoteController::List(const Tokens& inTokens)
{
    return WritePresetList(*mController, TokenAt(inTokens, 1) == "factory_only" ? kFactoryOnly : kAnyOrigin, "", 0);
}

std::string RemoteController::ListPresets(const Tokens& inTokens)
{
    const std::string& origin = TokenAt(inTokens, 1);
    const int32_t filter = origin == "user" ? kUserOnly : origin == "factory" ? kFactoryOnly : kAnyOrigin;
    const std::string& instrumentName = TokenAt(inTokens, 3);
    InstrumentId instrument = 0;
    if (!instrumentName.empty())
    {
        instrument = InstrumentOfTableName(instrumentName);
        if (instrument == 0)
            return "Could not find instrument " + instrumentName;
    }
    return WritePresetList(*mController, filter, TokenAt(inTokens, 2), instrument);
}

} // namespace Corvane::VodizivUdo

/*
 * Fetches a JSON document through the preset manager and narrows it down by early returns, so the
 * caller gets a non-empty link or nothing.
 */
#include "jucecorvanelib/src/PresetBrowser/ProductInfoUrl.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include <nlohmann/json.hpp>

namespace Corvane::JuceCorvaneLib
{

std::optional<std::string> GetProductInfoUrl(IPresetManager& manager, uint32_t infoId, const std::string& key)
{
    nlohmann::json info;
    if (!manager.GetProductInfo(info, infoId) || !info.is_object())
        return std::nullopt;
    const auto member = info.find(key);
    if (member == info.end())
        return std::nullopt;
    // A member holding JSON null counts as found, so it throws here too.
    std::string url = member->get<std::string>();
    if (url.empty())
        return std::nullopt;
    return url;
}

} // namespace Corvane::JuceCorvaneLib

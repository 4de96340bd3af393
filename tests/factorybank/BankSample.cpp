/*
 * Reduces each preset of the bank's JSON description to a set of labels and picks a small group of
 * presets whose labels together cover them all. PartsOf makes the labels; Sample runs a greedy
 * cover over them, first within each type and then over the whole bank. InBankSample looks a name
 * up in that choice, and in a run that is not a sample it answers without reading the description.
 */
#include "tests/factorybank/BankSample.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

namespace Corvane::Test {
namespace {

const std::string kSampleDescription = std::string(LUMO_SOURCE_DIR) + "/tools/factorybank/FactoryBank.json";

struct Described
{
    std::string name, type;
    std::set<std::string> parts;   // what of the instrument it uses
};

// A value's parameter with its line's, slot's or stage's number left out ("Osc#_WaveA").
std::string WithoutNumbers(const std::string& name)
{
    static const std::regex number("[0-9]+");
    return std::regex_replace(name, number, "#");
}

std::set<std::string> PartsOf(const nlohmann::json& preset)
{
    // Matched against the full name, since the number tells sources apart:
    // Modulations_ControlDst4_ControlSrc6_Amount gives "source 6", its destination dropped.
    static const std::regex route("Modulations_(Control|Audio)Dst[0-9]+_ControlSrc([0-9]+)_Amount");
    std::set<std::string> parts;
    for (const auto& [name, value] : preset.at("values").items())
    {
        std::smatch routed;
        // FX3_Bypass at "On" gives "FX#_Bypass=On", while FX4_Compressor_Ratio at "1" gives just
        // "FX#".
        const std::string generic = WithoutNumbers(name);
        if (std::regex_match(name, routed, route))
            parts.insert("source " + routed[2].str());
        else if (value.is_string() && !value.get<std::string>().empty() &&
                 std::isalpha(static_cast<unsigned char>(value.get<std::string>()[0])))
            parts.insert(generic + "=" + value.get<std::string>());   // a named choice, not a number with its unit
        else
            parts.insert(generic.substr(0, generic.find('_')));          // the module it sets
    }
    if (preset.contains("claims") && preset.at("claims").contains("sounding"))
        for (const auto& part : preset.at("claims").at("sounding"))
            parts.insert("heard " + WithoutNumbers(part.get<std::string>()));
    return parts;
}

std::vector<std::string> Sample()
{
    std::ifstream in(kSampleDescription);
    if (!in)
        throw std::runtime_error("cannot open " + kSampleDescription);
    std::vector<Described> bank;
    std::vector<std::string> types;
    const nlohmann::json description = nlohmann::json::parse(in);
    for (const auto& preset : description.at("presets"))
    {
        bank.push_back({preset.at("name").get<std::string>(), preset.at("type").get<std::string>(), PartsOf(preset)});
        if (std::find(types.begin(), types.end(), bank.back().type) == types.end())
            types.push_back(bank.back().type);
    }
    std::set<std::string> covered, chosen;
    // A chosen preset counts -1, which ranks it below one that would add nothing (0).
    const auto uncovered = [&](const Described& d) {
        return chosen.count(d.name) ? -1 : int(std::count_if(d.parts.begin(), d.parts.end(), [&](const std::string& p) { return !covered.count(p); }));
    };
    // The preset (of the type, or of any when empty) that adds the most parts, the first of them.
    const auto take = [&](const std::string& type) {
        const Described* best = nullptr;
        for (const Described& d : bank)
            if ((type.empty() || d.type == type) && (best == nullptr || uncovered(d) > uncovered(*best)))
                best = &d;
        // Null when no preset has the type, negative when every candidate is already chosen.
        if (best == nullptr || uncovered(*best) < 0)
            return false;
        chosen.insert(best->name);
        covered.insert(best->parts.begin(), best->parts.end());
        return true;
    };
    // Labels covered for one type no longer count for the next, so the order of the types shapes
    // the choice.
    for (const std::string& type : types)
        take(type);
    std::set<std::string> all;
    for (const Described& d : bank)
        all.insert(d.parts.begin(), d.parts.end());
    // Every covered label is also in all, so equal sizes mean equal sets. While one is missing,
    // some preset not yet chosen holds it, so each round adds at least one and the loop ends.
    while (covered.size() < all.size() && take(""))
    {
    }
    std::vector<std::string> names;
    for (const Described& d : bank)
        if (chosen.count(d.name))
            names.push_back(d.name);
    return names;
}

} // namespace

bool InBankSample(const std::string& preset)
{
    if (!RunsASample())
        return true;
    // Built once, on the first sampled call; if Sample throws, the next call tries again.
    static const std::vector<std::string> sample = Sample();
    return std::find(sample.begin(), sample.end(), preset) != sample.end();
}

} // namespace Corvane::Test

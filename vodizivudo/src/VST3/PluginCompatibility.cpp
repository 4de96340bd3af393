/*
 * Builds two class ids as text, joins them into the old-to-new mapping and writes it to the host's
 * stream. The old id is assembled from the VST2 unique id and display name, the new one is read
 * from the wrapper's processor id. Both pass through FUID, so they share one text form.
 */
#include "vodizivudo/src/VST3/PluginCompatibility.h"

#include "basictools/Log.h"
#include "vodizivudo/src/VST3/BaseVst2Wrapper.h"
#include "vodizivudo/src/VST3/sdk/FUID.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr const char* kDisplayName = "Lumo V";
constexpr size_t kNameBytesInId = 9;

// Digits that FUID cannot parse are returned unchanged.
std::string Normalised(const std::string& inDigits)
{
    Steinberg::FUID id;
    return id.fromString(inDigits) ? id.toString() : inDigits;
}
} // namespace

Steinberg::tresult PluginCompatibility::queryInterface(const Steinberg::TUID iid, void** obj)
{
    // FUnknown is inherited through both bases, so a direct cast would be ambiguous; the second
    // query goes through IPluginCompatibility as well.
    QUERY_INTERFACE(iid, obj, Steinberg::IPluginCompatibility::iid, Steinberg::IPluginCompatibility)
    QUERY_INTERFACE(iid, obj, Steinberg::FUnknown::iid, Steinberg::IPluginCompatibility)
    *obj = nullptr;
    return Steinberg::kNoInterface;
}

std::string PluginCompatibility::Vst2ClassIdText(int32_t inVst2UniqueId, const std::string& inDisplayName)
{
    // Sixteen bytes as hex plus a terminator: 3 for "VST", 4 for the id and 9 for the name.
    char digits[33] = {};
    int length = std::snprintf(digits, sizeof(digits), "%02X%02X%02X%08X", 'V', 'S', 'T', uint32_t(inVst2UniqueId));
    for (size_t i = 0; i < kNameBytesInId; ++i)
    {
        // "Lumo V" gives 6C756D6F2076 and then three 00 bytes; longer names are cut at nine. The
        // inner cast matters because tolower is undefined for negative char values.
        const unsigned char c =
            i < inDisplayName.size() ? static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(inDisplayName[i]))) : 0;
        length += std::snprintf(digits + length, sizeof(digits) - size_t(length), "%02X", c);
    }
    return Normalised(digits);
}

std::string PluginCompatibility::AudioModuleClassIdText()
{
    Steinberg::TUID classId{};
    std::memcpy(classId, BaseVst2Wrapper::kProcessorClassId, sizeof(classId));
    return Steinberg::FUID(classId).toString();
}

std::string PluginCompatibility::CompatibilityJSON()
{
    return "[{\"New\": \"" + AudioModuleClassIdText() + "\",\"Old\": [\"" +
           Vst2ClassIdText(BaseVst2Wrapper::kUniqueId, kDisplayName) + "\"],},]";
}

Steinberg::tresult PluginCompatibility::getCompatibilityJSON(Steinberg::IBStream* stream)
{
    if (stream == nullptr)
    {
        CLOG("parameters", 4, "[VST2 -> VST3] Failed to open the stream");
        return Steinberg::kResultFalse;
    }
    const std::string json = CompatibilityJSON();
    const Steinberg::tresult result = stream->write(const_cast<char*>(json.data()), Steinberg::int32(json.size()));
    if (result != Steinberg::kResultOk)
        CLOG("parameters", 4, "[VST2 -> VST3] Failed to write into the stream");
    return result;
}

Steinberg::FUnknown* CreatePluginCompatibilityInstance(void*)
{
    // Picks the same FUnknown base that queryInterface hands out.
    return static_cast<Steinberg::IPluginCompatibility*>(new PluginCompatibility);
}

} // namespace Corvane::VodizivUdo

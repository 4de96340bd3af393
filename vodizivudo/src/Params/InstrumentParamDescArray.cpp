/*
 * Holds one descriptor table per instrument id and translates between names, engine indices and
 * parameter ids on top of it. A table starts empty in CreateDescriptors and its pointer is
 * published in an atomic slot, which the lookups then load without taking the creation mutex. Most
 * queries go through GetDescriptorsOrNull, so an instrument without a table gives an empty answer;
 * GetDescriptors, and DumpXml through it, throws instead. A parameter id is the index inside the
 * instrument plus the slot times kParamIdSlotFactor, with kInternalParamBit kept in the index for
 * internal parameters.
 */
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"

#include "basictools/CException.h"
#include "vodizivudo/src/Params/ParamsLog.h"
#include "vodizivudo/src/Params/XmlEscape.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

InstrumentParamDescArray::InstrumentParamDescArray() = default;

InstrumentParamDescArray::~InstrumentParamDescArray()
{
    // The array owns its tables through raw pointers; deleting the null of an id never created
    // does nothing.
    for (auto& table : mTables)
        delete table.exchange(nullptr);
}

ParameterDescriptors* InstrumentParamDescArray::GetDescriptorsOrNull(uint32_t inInstrumentId) const
{
    // Id 0 is answered as "no table" even if CreateDescriptors was called for it, whereas
    // GetDescriptors does return that table.
    if (inInstrumentId == 0 || inInstrumentId >= kMaxInstrumentIds)
        return nullptr;
    // The acquire pairs with the release store in CreateDescriptors: a thread that sees the
    // pointer also sees the constructed table behind it.
    return mTables[inInstrumentId].load(std::memory_order_acquire);
}

ParameterDescriptors& InstrumentParamDescArray::GetDescriptors(uint32_t inInstrumentId) const
{
    ParameterDescriptors* table =
        inInstrumentId < kMaxInstrumentIds ? mTables[inInstrumentId].load(std::memory_order_acquire) : nullptr;
    // An id past the array and an id without a table end in the same exception, so callers cannot
    // tell them apart.
    if (table == nullptr)
        throw std::out_of_range("unordered_map::at: key not found");
    return *table;
}

ParameterDescriptors& InstrumentParamDescArray::CreateDescriptors(uint32_t inInstrumentId)
{
    if (inInstrumentId >= kMaxInstrumentIds)
        throw CException("Instrument id out of range: " + std::to_string(inInstrumentId), __FILE__, __LINE__);
    // Creators are serialised, so of two threads asking for the same id the second finds the first
    // one's table. Without the lock both could allocate, and one would hold a reference to a table
    // the array no longer knows.
    std::lock_guard<std::mutex> lock(mCreationMutex);
    ParameterDescriptors* table = mTables[inInstrumentId].load(std::memory_order_acquire);
    if (table == nullptr)
    {
        table = new ParameterDescriptors();
        // Stored only after construction has finished, because readers take no lock and may use
        // the pointer at once.
        mTables[inInstrumentId].store(table, std::memory_order_release);
    }
    return *table;
}

size_t InstrumentParamDescArray::GetVstParamCount(uint32_t inInstrumentId) const
{
    const ParameterDescriptors* table = GetDescriptorsOrNull(inInstrumentId);
    return table != nullptr ? table->GetVstParamCount() : 0;
}

size_t InstrumentParamDescArray::GetInternalParamCount(uint32_t inInstrumentId) const
{
    const ParameterDescriptors* table = GetDescriptorsOrNull(inInstrumentId);
    return table != nullptr ? table->GetInternalParamCount() : 0;
}

std::optional<uint32_t> InstrumentParamDescArray::FindParamIndexByName(uint32_t inInstrumentId,
                                                                       std::string_view inName) const
{
    const ParameterDescriptors* table = GetDescriptorsOrNull(inInstrumentId);
    return table != nullptr ? table->FindParamIndexByName(inName) : std::nullopt;
}

// Builds the text that GetParamIdFromText parses: slot 2 and "Cutoff" give "_Slot2_Cutoff", while
// slot 0 keeps the bare name.
std::string InstrumentParamDescArray::MakeSlotParamName(int32_t inSlot, const std::string& inName)
{
    if (inSlot == 0)
        return inName;
    return "_Slot" + std::to_string(inSlot) + "_" + inName;
}

std::optional<uint32_t> InstrumentParamDescArray::GetParamIdFromText(uint32_t inInstrumentId,
                                                                     std::string_view inText) const
{
    constexpr std::string_view kPrefix = "_Slot";
    uint32_t slot = 0;
    std::string_view name = inText;
    if (inText.substr(0, kPrefix.size()) == kPrefix)
    {
        const char* first = inText.data() + kPrefix.size();
        const char* last = inText.data() + inText.size();
        uint32_t number = 0;
        const auto [end, error] = std::from_chars(first, last, number);
        // The prefix counts only when digits follow it and an underscore follows them. "_Slot2" or
        // "_Slot_x" fails this test, or a number too large for 32 bits, and the whole text is then
        // looked up as a name in slot 0.
        if (error == std::errc() && end != first && end < last && *end == '_')
        {
            slot = number;
            name = inText.substr(static_cast<size_t>(end - inText.data()) + 1);
        }
    }
    const auto index = FindParamIndexByName(inInstrumentId, name);
    if (!index)
        return std::nullopt;
    // With "_Slot2_Cutoff" and index 5 for "Cutoff" this yields 2 * 1,000,000 + 5 = 2000005. An
    // internal index keeps its top bit through the addition.
    return *index + slot * kParamIdSlotFactor;
}

bool InstrumentParamDescArray::GetParamIdFromEngineIndex(uint32_t inInstrumentId, uint32_t inSlot,
                                                         uint32_t inEngineIndex, uint32_t& outParamId) const
{
    const ParameterDescriptors* table = GetDescriptorsOrNull(inInstrumentId);
    // This return and the one for an unbound engine index leave outParamId untouched; only the
    // range failure below overwrites it.
    if (table == nullptr)
        return false;
    const auto index = table->FindParamIndexOfEngineIndex(inEngineIndex);
    if (!index)
        return false;
    const bool internal = IsInternalIndex(*index);
    // The internal bit is masked off for the comparison with the list size, but stays in the id
    // built at the end.
    const size_t position = *index & ~kInternalParamBit;
    const size_t count = internal ? table->GetInternalParamCount() : table->GetVstParamCount();
    if (position >= count)
    {
        PARAMS_LOG("parameters", 4,
                   internal ? "InstrumentParamDescProxy: out of range internal param index "
                            : "InstrumentParamDescProxy: out of range vst param index ",
                   ParamsLog::Value("inSlotParamIdx", position), ParamsLog::Value("inInstrumentId", inInstrumentId));
        outParamId = ~0u;
        return false;
    }
    outParamId = *index + inSlot * kParamIdSlotFactor;
    return true;
}

uint32_t InstrumentParamDescArray::GetFirstMIDICCHelperVstIndex(uint32_t inInstrumentId) const
{
    const ParameterDescriptors* table = GetDescriptorsOrNull(inInstrumentId);
    if (table == nullptr)
        return ~0u;
    const uint32_t first = table->GetFirstMIDIHelper();
    // A missing table returns the same all ones silently; only a table without helpers is logged.
    // The level is tested first so that the message is not built for nothing.
    if (first == ~0u && ParamsLog::ShouldLog("internal", 4))
    {
        std::ostringstream text;
        text << "Condition failed  => mFirstMIDIHelper != static_cast<uint32_t>(~0)\nin file : " << __FILE__ << ":"
             << __LINE__ << "\n"
             << ParamsLog::Origin(__FILE__, __LINE__, __func__) << "First midi helper index is not initialized ";
        CLog::GetInstance()->WriteLine("internal", 8, 4, text);
    }
    return first;
}

std::optional<uint32_t> InstrumentParamDescArray::GetMidiControllerParam(uint32_t inInstrumentId,
                                                                         int32_t inController,
                                                                         int32_t inChannel) const
{
    const ParameterDescriptors* table = GetDescriptorsOrNull(inInstrumentId);
    return table != nullptr ? table->GetMidiControllerParam(inController, inChannel) : std::nullopt;
}

bool InstrumentParamDescArray::DumpXml(const std::string& inPath, uint32_t inInstrumentId) const
{
    // Looked up before the file is opened: "wb" empties an existing file, so an unknown instrument
    // throws while the old file is still intact.
    const ParameterDescriptors& table = GetDescriptors(inInstrumentId);
    // The smart pointer closes the file on every way out, also when building the text throws.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(inPath.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    std::string text = "<rootnode>\n<vst>\n";
    // Names may hold quotes, ampersands or angle brackets: the file must stay readable XML.
    auto appendParam = [&text](const ParamDescriptor& inDescriptor) {
        text += "<param name=\"";
        text += EscapeXmlAttribute(inDescriptor.mName);
        text += "\" display_name=\"";
        text += EscapeXmlAttribute(inDescriptor.mDisplayName);
        text += "\"/>\n";
    };
    // The test compares the whole flag value, so a descriptor is left out only when
    // kVstMidiCCHelper is its sole flag.
    for (const ParamDescriptor& descriptor : table.GetVstDescriptors())
        if (descriptor.mVstFlags != kVstMidiCCHelper)
            appendParam(descriptor);
    text += "</vst>\n<internal>\n";
    for (const ParamDescriptor& descriptor : table.GetInternalDescriptors())
        appendParam(descriptor);
    text += "</internal>\n</rootnode>\n\n";
    std::fwrite(text.data(), 1, text.size(), file.get());
    return true;
}

} // namespace Corvane::VodizivUdo

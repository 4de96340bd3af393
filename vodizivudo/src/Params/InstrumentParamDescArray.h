#pragma once
// The process-wide map from instrument id to its descriptor table.
//
// Tables are created (by the content loader or a controller's proxy) and never removed. Two
// plug-in instances may load different instruments at the same time, so creation is serialised
// by a mutex, while lookups read a fixed array of atomic pointers: any thread, the audio thread
// included, without a lock.

#include "basictools/Singleton.h"
#include "vodizivudo/src/Params/ParameterDescriptors.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace Corvane::VodizivUdo
{

class InstrumentParamDescArray : public CSingleton<InstrumentParamDescArray>
{
public:
    // Instrument ids run from 0 to 104; the table leaves room for more.
    static constexpr uint32_t kMaxInstrumentIds = 1024;

    virtual ~InstrumentParamDescArray();

    // Throws std::out_of_range "unordered_map::at: key not found" without a table.
    ParameterDescriptors& GetDescriptors(uint32_t inInstrumentId) const;
    // Null for id 0 or an instrument without a table.
    ParameterDescriptors* GetDescriptorsOrNull(uint32_t inInstrumentId) const;
    // Creates an empty table when the instrument has none; answers the table. Any thread.
    // Throws CException for an id beyond kMaxInstrumentIds.
    ParameterDescriptors& CreateDescriptors(uint32_t inInstrumentId);

    size_t GetVstParamCount(uint32_t inInstrumentId) const;
    size_t GetInternalParamCount(uint32_t inInstrumentId) const;
    std::optional<uint32_t> FindParamIndexByName(uint32_t inInstrumentId, std::string_view inName) const;
    // "_Slot<n>_<name>" or a bare name (slot 0) to a parameter id.
    std::optional<uint32_t> GetParamIdFromText(uint32_t inInstrumentId, std::string_view inText) const;
    static std::string MakeSlotParamName(int32_t inSlot, const std::string& inName);
    // The parameter bound to an engine index as a parameter id of the slot. Found but out of
    // range for the instrument: false and all ones.
    bool GetParamIdFromEngineIndex(uint32_t inInstrumentId, uint32_t inSlot, uint32_t inEngineIndex,
                                   uint32_t& outParamId) const;
    // All ones for an instrument without a table or when the helpers were never added.
    uint32_t GetFirstMIDICCHelperVstIndex(uint32_t inInstrumentId) const;
    std::optional<uint32_t> GetMidiControllerParam(uint32_t inInstrumentId, int32_t inController,
                                                   int32_t inChannel) const;
    // The parameter-names file: every VST parameter but the MIDI CC helpers, every internal one.
    // Throws std::out_of_range for an instrument without a table.
    bool DumpXml(const std::string& inPath, uint32_t inInstrumentId) const;

private:
    friend class CSingleton<InstrumentParamDescArray>;
    InstrumentParamDescArray();

    std::array<std::atomic<ParameterDescriptors*>, kMaxInstrumentIds> mTables{};
    std::mutex mCreationMutex;
};

} // namespace Corvane::VodizivUdo

#pragma once

// The plug-in's translation between preset records (values by name) and the controller's
// parameters (by id). A category mask chooses the parameters that take part; the mode decides
// how values are written: mode 2 through the controller's parameter-setting entry, modes 1 and
// 4 straight into the parameter objects with the mode as change source. No lock: it runs on
// the thread of the operation that uses it (message thread, or the loader thread with the
// load-time set during an asynchronous load).

#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "jucecorvanelib/src/PresetManager/IPresetManagerController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{
class ParameterDescriptors;
}

namespace Corvane::JuceCorvaneLib
{

// (major, minor, bugfix): the first three dot-separated numbers of a version text, 0 for the
// missing ones.
struct PresetVersion
{
    int32_t major = 0;
    int32_t minor = 0;
    int32_t bugfix = 0;
    static PresetVersion Parse(const std::string& text);
    bool operator<=(const PresetVersion& other) const;
};

class PresetParamWrapper : public IPresetParamWrapper
{
public:
    static constexpr uint64_t kCategoryBits = (1ull << 19) - 1;
    static constexpr const char* kOwnInstrumentVersion = "1.9.4.6366";

    PresetParamWrapper(IPresetManager* manager, IPresetManagerController* controller, uint64_t mask = 0,
                       int32_t mode = 4);

    // SetNoCategoryFilter, and the state, preset load, preset save, preset edit and
    // MIDI-assignable contexts.
    void ResetTransferMode() override;
    void SetTransferMode1() override;
    void SetTransferMode2() override;
    void SetTransferMode3() override;
    void SetTransferMode4() override;
    void SetTransferMode5() override;
    // Removes the parameters that the mask leaves out.
    void ClearPresetParams(PresetData& preset, uint32_t slot, int32_t set) override;
    void ConvertPresetParam(PresetData& preset, uint32_t paramId, int32_t set) override;
    // Runs the product's converter on one part; true when it reported a change.
    bool ConvertPresetForSlot(PresetData& preset, uint32_t slot, int32_t set) override;
    void ApplyPresetParam(const PresetData& preset, uint32_t paramId, int32_t set) override;
    void StorePresetParam(PresetData& preset, uint32_t paramId, int32_t set) override;
    std::string GetParamDisplayName(uint32_t paramId) override;
    std::string GetParamName(uint32_t paramId) override;
    // The descriptor's single id.
    int32_t GetParamPartIndex(uint32_t paramId) override;
    std::vector<uint32_t> GetParamIds(uint32_t slot, int32_t set) override;
    // Converts and applies a whole preset, or one part of it; always true.
    bool LoadPresetOnSlot(PresetData& preset, uint32_t slot, int32_t set) override;
    std::string GetInstrumentVersion(InstrumentId instrument) override;

    uint64_t GetMask() const { return mMask & kCategoryBits; }
    int32_t GetMode() const { return mMode; }

    // Converts one stored value from the version that saved it to the current one.
    static void ConvertStoredValue(PresetData& preset, const VodizivUdo::ParamDescriptor& descriptor,
                                   const std::string& key, const PresetDataId& part);

private:
    struct Lookup
    {
        const VodizivUdo::ParamDescriptor* descriptor = nullptr;
        uint32_t slot = 0;
        std::string key;
    };

    void SetContext(int32_t mode, uint64_t mask);
    bool IsSelected(const VodizivUdo::ParamDescriptor& descriptor) const;
    const VodizivUdo::ParameterDescriptors* SlotDescriptors(uint32_t slot, int32_t set) const;
    // Descriptor of an id for the transfers: slots beyond the controller's fall back, logged.
    Lookup Find(uint32_t paramId, int32_t set) const;
    // Descriptor for the texts: slots 0 to 3 of the live set, else the fallback.
    const VodizivUdo::ParamDescriptor& FindForText(uint32_t paramId) const;
    void Write(uint32_t paramId, const VodizivUdo::ParamDescriptor& descriptor, const VodizivUdo::ParamValue& value,
               int32_t set);
    void ApplyValue(const PresetData& preset, uint32_t paramId, const Lookup& found, int32_t set);

    IPresetManagerController* mController;
    uint64_t mMask;
    int32_t mMode;
};

std::string PresetKeyPrefix(uint32_t slot);

} // namespace Corvane::JuceCorvaneLib

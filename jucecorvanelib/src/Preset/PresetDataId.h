#pragma once

// Identity and metadata of one preset. Its stored form is part of every preset file, of
// the plug-in state and of exported banks (see PresetArchive.h for the layout).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

enum PresetMode : int32_t
{
    eMode_Single = 0,
    eMode_Multi = 1,
};

class PresetDataId
{
public:
    static constexpr uint32_t kClassVersion = 7;

    std::string mName;
    std::string mBank;
    int32_t mInstrument = 0;
    std::string mSoundDesigner;
    std::string mTypeText = "Unknown";
    std::string mRuntimeCategory = "Custom";   // in memory only
    std::vector<std::string> mTextList;
    bool mIsFactory = false;
    bool mIsFavorite = false;
    std::string mComment;
    uint64_t mStoredNumber = 0;
    std::string mInstrumentVersion;
    int32_t mVariationIndex = -1;
    uint8_t mByte1 = 0;
    uint8_t mByte2 = 0;
    uint8_t mByte3 = 0;
    int32_t mMode = eMode_Single;
    uint8_t mRuntimeByte = 0;                  // in memory only
    std::string mRuntimeText;                  // in memory only
    uint16_t mRuntimeFlag = 0;                 // in memory only: byte 0 first multi flag, byte 1 second
    std::vector<int32_t> mProductIds;
    std::string mExtraText;
    std::map<std::string, std::string> mMetadata;

    // Stored as entries of mMetadata (see SyncMetadataFromMembers / SyncMembersFromMetadata).
    int32_t mPlaylistPreset = 0;
    int32_t mHardwareVersion = -1;
    int32_t mIsInitPreset = -1;
    std::string mOriginalPackName;
    std::string mOriginalPresetName;
    bool mIsOriginalFactory = false;
    int32_t mInstrumentPart1 = 0;
    int32_t mInstrumentPart2 = 0;
    int32_t mPart1VariationIndex = -1;
    int32_t mPart2VariationIndex = -1;
    std::string mQvoVersionFirst;
    std::string mQvoVersionLast;
    std::string mInstVersionPart1;
    std::string mInstVersionPart2;
    std::string mArtist;
    std::string mSubtype;
    std::string mType;
    std::map<std::string, std::vector<std::string>> mCharacteristics;

    bool GetFirstMultiFlag() const { return (mRuntimeFlag & 0x00FFu) != 0; }
    bool GetSecondMultiFlag() const { return (mRuntimeFlag & 0xFF00u) != 0; }
    void SetFirstMultiFlag(bool on) { mRuntimeFlag = static_cast<uint16_t>((mRuntimeFlag & 0xFF00u) | (on ? 1u : 0u)); }
    void SetSecondMultiFlag(bool on) { mRuntimeFlag = static_cast<uint16_t>((mRuntimeFlag & 0x00FFu) | (on ? 0x100u : 0u)); }

    // Rewrites mMetadata from the metadata-backed members (the "Tags" entry is dropped).
    void SyncMetadataFromMembers();
    // Sets the metadata-backed members from mMetadata. Throws std::invalid_argument or
    // std::out_of_range for a number entry that is not a decimal integer.
    void SyncMembersFromMetadata();

    // One line for log messages.
    std::string ToString() const;
};

// Same preset: compares name, designer, bank, artist, type, subtype, instrument, favourite,
// characteristics, comment, factory flag, stored number, instrument version, bytes, mode.
bool operator==(const PresetDataId& a, const PresetDataId& b);
inline bool operator!=(const PresetDataId& a, const PresetDataId& b) { return !(a == b); }

// Characteristics as one metadata text: "kind,v1|v2;kind2,;" and back.
std::string EncodeCharacteristics(const std::map<std::string, std::vector<std::string>>& characteristics);
std::map<std::string, std::vector<std::string>> DecodeCharacteristics(const std::string& text);

// root / ("Factory" | "User") / bank / name, joined with "/"; empty parts add nothing.
std::string GetPresetPath(const PresetDataId& id, const std::string& root, bool isFactory);

// JSON object describing the preset for usage events.
nlohmann::json GetPresetInfoJson(const PresetDataId& id, bool modified);

} // namespace Corvane::JuceCorvaneLib

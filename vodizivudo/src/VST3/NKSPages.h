#pragma once
// The parameter pages that NKS hosts and keyboards show: a performance section of the eight knobs
// and named groups of sections for the rest, built from the descriptors of slot 0; the
// description of special parameters (bipolar, on/off, waveform selectors) that goes with them; and
// the developer's text export of the page layout ("<instrument>_NKS2.txt").
// Threads: any; everything here works on the values it is given.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

struct ParamDescriptor;

struct NKSParamEntry
{
    uint32_t mId = 0;
    std::string mName;
};

struct NKSSection
{
    std::string mName;
    std::vector<NKSParamEntry> mParams;
};

struct NKSGroup
{
    std::string mName;
    std::vector<NKSSection> mSections;
};

// How a host draws a special parameter: 1 bipolar, 2 on/off, 3 waveform selector.
struct NKSDescriptiveInfo
{
    uint8_t mType = 0;
    uint8_t mStyle = 0;
    int32_t mValueCount = 0;
    std::vector<std::string> mDisplayValues;
};
using NKSInfoMap = std::unordered_map<uint32_t, NKSDescriptiveInfo>;

// Slot 0's parameters in id order, each with its descriptor.
using NKSParamList = std::vector<std::pair<uint32_t, const ParamDescriptor*>>;

// Pages show what a preset or the state keeps; the MIDI-CC helpers stay out.
bool IsNKSPageParam(const ParamDescriptor& inDescriptor);

// Drops the prefix (and the blanks after it) from the name, unless nothing or a number would remain.
void StripNamePrefix(std::string& ioName, const std::string& inPrefix);

// Groups (group "Master" first) of sections (section "Main" first), names shortened by their
// group and section.
std::vector<NKSGroup> BuildNKSGroups(const NKSParamList& inParams);

// The name a host shows: "Reverb On/Off" becomes "Reverb".
std::string CleanNKSName(const std::string& inName);

// The host's icon name of a waveform value name.
std::string NKSWaveformIcon(const std::string& inValueName);

// Bipolar, on/off and waveform-selector parameters; nothing for the others.
std::optional<NKSDescriptiveInfo> DescribeNKSParam(const ParamDescriptor& inDescriptor);
NKSInfoMap DescribeNKSParams(const NKSParamList& inParams);

// The page layout as the text export writes it, one flushed line at a time.
void WriteNKSPagesText(std::ostream& ioStream, const NKSSection& inPerformance, const std::vector<NKSGroup>& inGroups);

// The encoder of the host's metadata stream: the descriptions, the performance sections and the
// groups (their names cleaned) in one buffer. 0 on success.
int32_t EncodeNKSMetadata(const NKSInfoMap& inInfo, const std::vector<NKSSection>& inPerformance,
                          const std::vector<NKSGroup>& inGroups, std::vector<uint8_t>& outBuffer);

} // namespace Corvane::VodizivUdo

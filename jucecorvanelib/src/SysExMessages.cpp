/*
 * Builds a SysEx message in the caller's byte list: data bytes are masked to seven bits (0x85 is
 * stored as 0x05), then the list is framed.
 */
#include "jucecorvanelib/src/SysExMessages.h"

namespace Corvane::JuceCorvaneLib {

void AppendSysExDataByte(std::vector<uint8_t>& ioBytes, int inValue)
{
    ioBytes.push_back(static_cast<uint8_t>(inValue & 0x7F));
}

juce::MidiMessage MakeSysExMessage(std::vector<uint8_t>& ioBytes)
{
    if (ioBytes.empty() || ioBytes.front() != 0xF0)
        ioBytes.insert(ioBytes.begin(), 0xF0);
    ioBytes.push_back(0xF7);
    return juce::MidiMessage(ioBytes.data(), static_cast<int>(ioBytes.size()), 0.0);
}

} // namespace Corvane::JuceCorvaneLib

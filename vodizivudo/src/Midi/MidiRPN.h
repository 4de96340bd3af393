#pragma once
// Decoder of RPN and NRPN controller sequences: parameter number MSB/LSB (101/100 for RPN,
// 99/98 for NRPN) then both data entry bytes (6 MSB, 38 LSB, in either order) give one complete
// message. The parameter number has to be sent again before the next value.
// Threads: no lock; one decoder is fed from one thread (the controller's parameter-setting path).

#include <cstdint>
#include <optional>

namespace Corvane::VodizivUdo
{

struct RpnMessage
{
    uint16_t mNumber = 0;   // paramMsb x 128 + paramLsb
    uint16_t mValue = 0;    // dataMsb x 128 + dataLsb
    bool mIsNrpn = false;
    int32_t mChannel = -1;
};

class MidiRPN
{
public:
    // How a completed 14-bit value becomes a parameter value.
    enum Format : int32_t
    {
        kSigned = 0,     // two's complement, scaled by 1/8192, then mapped onto the parameter
        kUnsigned = 1,   // value / 16383, at most 1
    };
    static constexpr uint8_t kUnset = 0xFF;

    virtual ~MidiRPN() = default;

    // A controller change (number, 0..127 value, channel); a message once the sequence is complete.
    std::optional<RpnMessage> ProcessCC(int32_t inController, uint8_t inValue, int32_t inChannel);

private:
    void SelectNumber(uint8_t& outByte, uint8_t inValue, bool inNrpn);
    std::optional<RpnMessage> TryComplete();

    // All four bytes start at 0: right after construction a data pair completes RPN 0.
    uint8_t mParamMsb = 0;
    uint8_t mParamLsb = 0;
    uint8_t mDataMsb = 0;
    uint8_t mDataLsb = 0;
    int32_t mChannel = -1;
    bool mIsNrpn = false;
};

} // namespace Corvane::VodizivUdo

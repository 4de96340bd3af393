/*
 * Assembles RPN and NRPN messages from single controller changes. Number bytes go through
 * SelectNumber, which drops data received so far; data bytes go through TryComplete, which gives a
 * message once all four bytes are valid and then unsets them. Other controllers leave the state
 * alone, save for a change of channel.
 */
#include "vodizivudo/src/Midi/MidiRPN.h"

#include "basictools/Log.h"

#include <string>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr int32_t kNrpnMsb = 99, kNrpnLsb = 98, kRpnMsb = 101, kRpnLsb = 100, kDataMsb = 6, kDataLsb = 38;

std::string SevenBits(uint8_t inByte)
{
    std::string bits(7, '0');
    for (int i = 0; i < 7; ++i)
        if ((inByte >> (6 - i)) & 1)
            bits[size_t(i)] = '1';
    return bits;
}
} // namespace

std::optional<RpnMessage> MidiRPN::ProcessCC(int32_t inController, uint8_t inValue, int32_t inChannel)
{
    // Data bytes of two channels must not join into one value, so a change of channel drops them.
    // The number selected so far stays.
    if (inChannel != mChannel)
    {
        mDataMsb = kUnset;
        mDataLsb = kUnset;
        mChannel = inChannel;
    }
    switch (inController)
    {
    case kNrpnMsb: SelectNumber(mParamMsb, inValue, true); return std::nullopt;
    case kNrpnLsb: SelectNumber(mParamLsb, inValue, true); return std::nullopt;
    case kRpnMsb: SelectNumber(mParamMsb, inValue, false); return std::nullopt;
    case kRpnLsb: SelectNumber(mParamLsb, inValue, false); return std::nullopt;
    case kDataMsb: mDataMsb = inValue; return TryComplete();
    case kDataLsb: mDataLsb = inValue; return TryComplete();
    default: return std::nullopt;
    }
}

void MidiRPN::SelectNumber(uint8_t& outByte, uint8_t inValue, bool inNrpn)
{
    outByte = inValue;
    mIsNrpn = inNrpn;
    mDataMsb = kUnset;
    mDataLsb = kUnset;
}

std::optional<RpnMessage> MidiRPN::TryComplete()
{
    // kUnset (0xFF) lies above the 7-bit range, so one test catches both a missing byte and an
    // invalid one.
    if (mParamMsb >= 0x80 || mParamLsb >= 0x80 || mDataMsb >= 0x80 || mDataLsb >= 0x80)
        return std::nullopt;
    RpnMessage message;
    // At most 127 x 128 + 127 = 16383, which fits 16 bits. Data bytes 64 and 0 give 8192.
    message.mNumber = uint16_t(mParamMsb * 128 + mParamLsb);
    message.mValue = uint16_t(mDataMsb * 128 + mDataLsb);
    message.mIsNrpn = mIsNrpn;
    message.mChannel = mChannel;
    CLOG("midi", 0, "<== ", mIsNrpn ? "NPRN" : "RPN", " Param MSB : ", SevenBits(mParamMsb), " LSB : ",
         SevenBits(mParamLsb), " => ", message.mNumber);
    CLOG("midi", 0, "<== ", mIsNrpn ? "NPRN" : "RPN", " Data  MSB : ", SevenBits(mDataMsb), " LSB : ",
         SevenBits(mDataLsb), " => ", message.mValue);
    mParamMsb = mParamLsb = mDataMsb = mDataLsb = kUnset;
    mIsNrpn = false;
    return message;
}

} // namespace Corvane::VodizivUdo

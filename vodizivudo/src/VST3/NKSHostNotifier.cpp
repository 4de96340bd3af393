/*
 * Exchanges vendor commands with the host in both directions. Outgoing commands prefer the VST3
 * host interface and fall back to the VST2 callback when none is set. Incoming requests are split
 * into a tag and a command number: one tag reads a value, one sets it and one asks for its size
 * and whether it can be set. A view-mode request only raises a flag, which the editor collects
 * later.
 */
#include "vodizivudo/src/VST3/NKSHostNotifier.h"

#include <cstring>
#include <iostream>

namespace Corvane::VodizivUdo
{

void NKSHostNotifier::SetVst2(AudioEffectX* inEffect, audioMasterCallback inHostCallback)
{
    // Both pointers are borrowed and must stay valid while set; the VST2 path is used only when
    // neither is null.
    mEffect = inEffect;
    mHostCallback = inHostCallback;
}

bool NKSHostNotifier::IsNKSHost() const
{
    return HasHostInterface() || (mHostCallback != nullptr && mEffect != nullptr && mEffect->canHostDo(kCapability));
}

bool NKSHostNotifier::SendVendorCommand(int32_t inCommand, const void* inPayload, int32_t inSize)
{
    // The tag fills the upper 16 bits and the command the lower 16, so command 19 is sent as
    // 0x4B490013.
    const int32_t index = int32_t((kTagKI << 16) | (uint32_t(inCommand) & 0xFFFF));
    // The two paths report success differently: any non-zero answer counts here, only exactly 1
    // from the VST2 callback.
    if (mHostInterface)
        return mHostInterface(index, inSize, const_cast<void*>(inPayload)) != 0;
    if (mHostCallback == nullptr || mEffect == nullptr || mEffect->getAudioMaster() == nullptr ||
        !mEffect->canHostDo(kCapability))
        return false;
    return mHostCallback(mEffect->getAeffect(), Vst2::kAudioMasterVendorSpecific, index, inSize,
                         const_cast<void*>(inPayload), 0.0f) == 1;
}

bool NKSHostNotifier::SendCommand19(uint8_t inA, uint8_t inB)
{
    // The payload lives on the stack and is valid only until the call returns.
    const uint8_t payload[2] = {inA, inB};
    return SendVendorCommand(19, payload, 2);
}

bool NKSHostNotifier::SendCommand20(uint8_t inA, uint8_t inB)
{
    const uint8_t payload[2] = {inA, inB};
    return SendVendorCommand(20, payload, 2);
}

bool NKSHostNotifier::SendCommand22(uint8_t inA)
{
    return SendVendorCommand(22, &inA, 1);
}

bool NKSHostNotifier::TakeViewModeChanged()
{
    // Several changes between two reads are reported once.
    const bool changed = mViewModeChanged;
    mViewModeChanged = false;
    return changed;
}

int32_t NKSHostNotifier::HandleVendorSpecific(int32_t inIndex, intptr_t inValue, void* inPointer)
{
    const uint32_t tag = (uint32_t(inIndex) >> 16) & 0xFFFF;
    const uint32_t command = uint32_t(inIndex) & 0xFFFF;
    // The type of the answer decides how many bytes are written, so the casts below are part of
    // the protocol and must agree with the sizes reported under kTagNi. memcpy asks no alignment
    // of the host's buffer.
    auto write = [inPointer](auto inAnswer) {
        if (inPointer == nullptr)
            return 0;
        std::memcpy(inPointer, &inAnswer, sizeof(inAnswer));
        return 1;
    };
    if (tag == kTagNI)
    {
        switch (command)
        {
        case 12: return write(int32_t(3));
        case 13: return write(int32_t(0));
        case 28: return write(uint8_t(1));
        case 32: write(int64_t(2)); return 1;
        default: return 0;
        }
    }
    if (tag == kTagni)
    {
        // The request is taken only with a value of 4, the size of the mode copied below.
        if (command == 13 && inValue == 4 && inPointer != nullptr)
        {
            int32_t mode = 0;
            std::memcpy(&mode, inPointer, sizeof(mode));
            std::cout << "Set the plugin to " << (mode == 2 ? "compact" : mode == 1 ? "big" : "not embedded")
                      << " view" << std::endl;
            // The mode itself is printed but not kept; only the fact of a change is passed on.
            mViewModeChanged = true;
            return 1;
        }
        if (command == 32 && inValue == 8 && inPointer != nullptr)
        {
            int64_t version = 0;
            std::memcpy(&version, inPointer, sizeof(version));
            std::cout << "Current host version is: " << version << std::endl;
            return 1;
        }
        return 0;
    }
    if (tag == kTagNi)
    {
        uint8_t size = 0;
        bool settable = false;
        switch (command)
        {
        case 12: size = 4; break;
        case 13: size = 4; settable = true; break;
        case 22:
        case 28: size = 1; break;
        case 32: size = 8; settable = true; break;
        default: return 0;
        }
        if (inPointer != nullptr)
        {
            // The host's buffer needs two bytes: the size of the value, then 1 if it can be set.
            // Command 13 gives 4 and 1.
            auto* format = static_cast<uint8_t*>(inPointer);
            format[0] = size;
            format[1] = settable ? 1 : 0;
        }
        return 1;
    }
    return 0;
}

} // namespace Corvane::VodizivUdo

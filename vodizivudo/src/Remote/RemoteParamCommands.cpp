// The console's parameter commands: set and read values of a slot's parameters by name, as
// displayed or normalised, and complete parameter names.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "basictools/Log.h"
#include "basictools/stlutils/StringUtils.h"
#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/Params/ItemList.h"
#include "vodizivudo/src/VST3/BaseController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace Corvane::VodizivUdo
{

namespace
{
// Resolves a parameter name within a slot to an id and a descriptor, then converts between console
// text and the normalised float exchanged with the controller. SlotOfWord takes the slot from the
// command word, and FindParam does the lookup for Set, Get and CompleteSet. Set and Get treat each
// argument on its own and append to one reply, so a bad one doesn't stop those after it.
// Parameters whose default value is not a float bypass the conversion and carry raw bytes. Name
// completion draws on a set of names kept for each slot.
constexpr uint32_t kSlotIdStride = 1000000;

// FindParam fills in a descriptor before it returns one of these, so its callers use the pointer
// without a null test.
struct ParamRef
{
    uint32_t id = 0;
    const ParamDescriptor* descriptor = nullptr;
};

std::optional<ParamRef> FindParam(const BaseController& inController, uint32_t inSlot, const std::string& inName)
{
    // An instrument id of 0 or below means that no name can be resolved in this slot.
    const int32_t instrument = inController.GetSlotInstrumentId(inSlot);
    if (instrument <= 0)
        return std::nullopt;
    auto& table = *InstrumentParamDescArray::GetInstance();
    std::optional<uint32_t> id;
    // Slot 0 takes its id directly from the text lookup. Other slots build it from the parameter's
    // index: index 42 in slot 2 becomes 2 * 1000000 + 42 = 2000042.
    if (inSlot == 0)
        id = table.GetParamIdFromText(static_cast<uint32_t>(instrument), inName);
    else if (const auto index = table.FindParamIndexByName(static_cast<uint32_t>(instrument), inName))
        id = inSlot * kSlotIdStride + *index;
    if (!id)
        return std::nullopt;
    ParamRef ref{*id, inController.GetSlotParamDescriptor(*id)};
    if (!ref.descriptor)
    {
        // An id without a descriptor is logged but still accepted, with a default-constructed
        // descriptor standing in. It is static so that the pointer stays valid after the return.
        static const ParamDescriptor kDefault;
        CLOG("internal", 4, "out of range param id ", *id, ". Deduced slot id :", (*id & 0x7FFFFFFFu) / kSlotIdStride);
        ref.descriptor = &kDefault;
    }
    return ref;
}

// Zero stands for a missing as well as an empty item list; callers then treat the parameter as
// continuous.
uint32_t ItemCountOf(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mItemList != nullptr ? static_cast<uint32_t>(inDescriptor.mItemList->mTexts.size()) : 0u;
}

uint32_t StepIndex(float inNormalized, uint32_t inCount)
{
    if (inCount == 0)
        return 0;
    // Cuts the range 0 to 1 into inCount equal bins: with 4 items, 0.5 scales to 2.0 and gives 2,
    // while 1.0 scales to 4.0 and is held at 3. This reads back what Set stores for an index: item
    // 1 of 4 is stored as 0.333, scales to 1.33 and gives 1 again.
    const float scaled = std::trunc(inNormalized * static_cast<float>(inCount));
    // The negated test also catches NaN, which fails every comparison; casting it or a negative
    // number to unsigned would not be defined.
    if (!(scaled >= 0.0f))
        return 0;
    return std::min(static_cast<uint32_t>(std::min(scaled, static_cast<float>(inCount - 1))), inCount - 1);
}

// The parameter of a name argument, or the reply line that refuses it.
std::optional<ParamRef> FindArgument(const BaseController& inController, uint32_t inSlot, const std::string& inName,
                                     bool inValueEmpty, std::string& ioReply)
{
    // Refusals are appended to ioReply, so a caller only has to skip the argument when nothing
    // comes back. Get has no value to check and passes false for inValueEmpty.
    if (inName.empty() || inValueEmpty)
    {
        ioReply += "Error: empty argument.\n";
        return std::nullopt;
    }
    auto param = FindParam(inController, inSlot, inName);
    if (!param)
        ioReply += "Error: invalid parameter name: " + inName + "\n";
    return param;
}

std::string ArgumentCountError(const RemoteController& inConsole, const std::string& inWord)
{
    return "Error: incorrect number of arguments in command '" + inWord + "'.\nusage: " + inConsole.GetUsage(inWord);
}
} // namespace

std::string RemoteController::Set(const Tokens& inTokens)
{
    // The word plus whole name/value pairs make an odd count: one pair is 3 tokens, two pairs are
    // 5.
    if (inTokens.size() <= 2 || inTokens.size() % 2 == 0)
        return ArgumentCountError(*this, inTokens.front());
    const uint32_t slot = SlotOfWord(inTokens.front());
    std::string reply;
    for (size_t at = 1; at + 1 < inTokens.size(); at += 2)
    {
        const std::string& name = inTokens[at];
        const std::string& text = inTokens[at + 1];
        const auto param = FindArgument(*mController, slot, name, text.empty(), reply);
        if (!param)
            continue;
        const ParamDescriptor& descriptor = *param->descriptor;
        // A default value that is no float marks a data parameter: the text is stored byte for
        // byte and never parsed as a number.
        if (!descriptor.mDefaultValue.IsFloat())
        {
            std::string bytes = text;
            const uint64_t size = descriptor.mDefaultValue.GetSize();
            if (!descriptor.HasFlag(kFlagVariableSize))
            {
                if (bytes.size() > size)
                {
                    reply += "Error: data is too big for this parameter. Expected Data Size: " + std::to_string(size) + "\n";
                    continue;
                }
                // Fixed-size data is filled up with zero bytes to the size of the default value:
                // "abc" for a size of 8 gets five of them. Variable-size parameters keep the
                // length of the text.
                bytes.resize(size, '\0');
            }
            ParamValue value;
            value.SetData(bytes.data(), bytes.size());
            mController->SetParamValue(2, param->id, value);
            reply += "\"" + name + "\" -> \"" + text + "\"\n";
            continue;
        }
        char* end = nullptr;
        // strtof stops at the first character it can't use, which lets the suffix through: "0.5n"
        // reads as 0.5. If end has not moved, the text doesn't start with a number.
        const float number = std::strtof(text.c_str(), &end);
        if (end == text.c_str())
        {
            reply += "Error: incorrect value for param " + name + ": " + text + "\n";
            continue;
        }
        // FindArgument has refused empty values, so back() has a character to read.
        const bool normalisedGiven = text.back() == 'n';
        const uint32_t count = ItemCountOf(descriptor);
        float normalised = 0.0f;
        if (normalisedGiven)
        {
            // Negating the range test makes NaN fail too. That matters here because "nan" parses
            // as a number and also ends in 'n'.
            if (!(number >= 0.0f && number <= 1.0f))
            {
                reply += "Error: bad normalized value for param " + name + ": " + text + "\n";
                continue;
            }
            normalised = number;
        }
        else if (count > 0)
        {
            // A parameter with an item list takes an index from 0 to count - 1, and a fraction is
            // dropped: 2.7 selects item 2.
            const float index = std::trunc(number);
            if (!(index >= 0.0f && index < static_cast<float>(count)))
            {
                reply += "Error: bad discrete value for param " + name + ": " + text + ".\nParam has " +
                         std::to_string(count) + " values.\n";
                continue;
            }
            // The indices are spread evenly with the first at 0 and the last at 1: index 1 of 5
            // gives 0.25. A single item would divide by zero and is stored as 0.
            normalised = count == 1 ? 0.0f : index / static_cast<float>(count - 1);
        }
        else
        {
            const float minimum = descriptor.mMapping.min;
            const float maximum = descriptor.mMapping.max;
            if (!(number >= minimum && number <= maximum))
            {
                reply += "Error: bad mapped value for param " + name + ": " + text + ".\nShould be between " +
                         std::to_string(minimum) + " and " + std::to_string(maximum) + ".\n";
                continue;
            }
            // The clamp keeps a rounding error at either limit of the mapping from leaving the
            // range 0 to 1.
            normalised = std::clamp(descriptor.mMapping.ToNormalized(number), 0.0f, 1.0f);
        }
        mController->SetParamValue(2, param->id, ParamValue(normalised));
        reply += normalisedGiven ? "\"" + name + "\" -> " + std::to_string(normalised) + "n\n"
                                 : "\"" + name + "\" -> " + std::to_string(number) + " (" + std::to_string(normalised) + "n)\n";
    }
    return reply;
}

std::string RemoteController::Get(const Tokens& inTokens)
{
    if (inTokens.size() < 2)
        return ArgumentCountError(*this, inTokens.front());
    const uint32_t slot = SlotOfWord(inTokens.front());
    std::string reply;
    for (size_t at = 1; at < inTokens.size(); ++at)
    {
        const std::string& name = inTokens[at];
        const auto param = FindArgument(*mController, slot, name, false, reply);
        if (!param)
            continue;
        const ParamDescriptor& descriptor = *param->descriptor;
        if (!descriptor.mDefaultValue.IsFloat())
        {
            const ParamValue& value = mController->GetParamInterface(param->id).GetValue();
            // The length comes from GetSize(), not from the first zero byte, so zero bytes in the
            // data become part of the reply.
            reply += name + ": " + std::string(reinterpret_cast<const char*>(value.GetData()), value.GetSize()) + "\n";
            continue;
        }
        const float normalised = mController->GetParamValue(param->id);
        const uint32_t count = ItemCountOf(descriptor);
        // Shows the unit that Set takes without the suffix: the item index for a list, otherwise
        // the plain value of the mapping. The normalised value follows in parentheses.
        const float shown = count > 0 ? static_cast<float>(StepIndex(normalised, count))
                                      : descriptor.mMapping.ToPlain(normalised);
        reply += name + ": " + std::to_string(shown) + "(" + std::to_string(normalised) + ")\n";
    }
    return reply;
}

std::string RemoteController::CompleteParamName(uint32_t inSlot, const std::string& inPrefix)
{
    // The subscript creates the slot's entry on its first request, and a filled set is reused from
    // then on. A set that stays empty, as when the slot has no instrument, is tried again on the
    // next request.
    auto& names = mParamNames[inSlot];
    if (names.empty())
    {
        std::cout << "Creating param names set." << std::flush;
        const int32_t instrument = mController->GetSlotInstrumentId(inSlot);
        if (const ParameterDescriptors* descriptors =
                instrument > 0 ? InstrumentParamDescArray::GetInstance()->GetDescriptorsOrNull(static_cast<uint32_t>(instrument))
                               : nullptr)
        {
            // Host-visible parameters first: a name of both kinds keeps its first entry.
            for (const ParamDescriptor& descriptor : descriptors->GetVstDescriptors())
                names.insert(descriptor.mName);
            for (const ParamDescriptor& descriptor : descriptors->GetInternalDescriptors())
                names.insert(descriptor.mName);
        }
    }
    std::vector<std::string> ordered(names.begin(), names.end());
    return CompletePrefix(inPrefix, ordered, false);
}

std::string RemoteController::CompleteSet(const Tokens& inTokens, uint64_t inIndex)
{
    // inIndex may equal the token count, for a word not yet begun. Anything larger would make
    // inTokens[inIndex - 1] below read past the end.
    if (inIndex > inTokens.size())
        return "Error: internal autocompletion error";
    const uint32_t slot = SlotOfWord(inTokens.front());
    // Odd positions hold names and even ones values, so at index 4 the value belongs to the name
    // in token 3.
    if (inIndex % 2 == 1)
        return CompleteParamName(slot, TokenAt(inTokens, inIndex));
    const auto param = FindParam(*mController, slot, inTokens[inIndex - 1]);
    if (!param || !param->descriptor->mDefaultValue.IsFloat())
        return {};
    const float normalised = mController->GetParamValue(param->id);
    const ParamDescriptor& descriptor = *param->descriptor;
    // The range shown is the one Set accepts as an index: 4 items read as 0...3.
    if (const uint32_t count = ItemCountOf(descriptor))
        return "Range:0..." + std::to_string(count - 1) + "\nCurrent:" + std::to_string(StepIndex(normalised, count));
    return "Range:" + std::to_string(descriptor.mMapping.min) + "..." + std::to_string(descriptor.mMapping.max) +
           "\nCurrent:" + std::to_string(descriptor.mMapping.ToPlain(normalised));
}

std::string RemoteController::CompleteGet(const Tokens& inTokens, uint64_t inIndex)
{
    // Each argument of this command is a name, so the odd/even split of CompleteSet is not needed.
    return CompleteParamName(SlotOfWord(inTokens.front()), TokenAt(inTokens, static_cast<size_t>(inIndex)));
}

} // namespace Corvane::VodizivUdo

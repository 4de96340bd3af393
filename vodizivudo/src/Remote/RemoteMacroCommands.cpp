// The console's view of the macros: the tree of parameters a macro or mirrored parameter drives,
// down to a depth, with their current values.
#include "vodizivudo/src/Remote/RemoteController.h"

#include "vodizivudo/src/Params/InstrumentParamDescArray.h"
#include "vodizivudo/src/VST3/BaseController.h"
#include "vodizivudo/src/VST3/IParamMappingManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

namespace Corvane::VodizivUdo
{

namespace
{
constexpr uint32_t kRemoteMacroCommandsSlotIdStride = 1000000;
constexpr uint32_t kOwnInstrumentId = 37;
constexpr char kSlotPrefix[] = "_Slot";

// The depth argument as the standard string-to-int conversion reads it; false without a number
// or beyond 32 bits.
bool ParseDepth(const std::string& inText, int32_t& outDepth)
{
    // std::strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(inText.c_str(), &end, 10);
    // An end pointer still at the start means no digits were read. Where long has 32 bits the
    // comparisons cannot be true, and ERANGE alone catches the overflow.
    if (end == inText.c_str() || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    outDepth = static_cast<int32_t>(value);
    return true;
}
} // namespace

std::string RemoteController::GetParamDisplayName(uint32_t inId) const
{
    const ParamDescriptor* descriptor = mController->GetSlotParamDescriptor(inId);
    const std::string name = descriptor != nullptr ? descriptor->mName : std::string();
    // The top bit is masked off only for the slot calculation; the descriptor is looked up with
    // the whole id.
    const uint32_t plain = inId & 0x7FFFFFFFu;
    // The millions of the id are the slot: 2000015 / 1000000 gives 2, so the name is built for
    // slot 2. An id below 1000000 keeps its plain name.
    if (plain >= kRemoteMacroCommandsSlotIdStride)
        return InstrumentParamDescArray::MakeSlotParamName(static_cast<int32_t>(plain / kRemoteMacroCommandsSlotIdStride), name);
    return name;
}

std::vector<std::string> RemoteController::GetMacroParamNames() const
{
    std::vector<std::string> names;
    const IParamMappingManager* mappings = mController->GetParamMappingMgr();
    if (mappings == nullptr)
        return names;
    // The set drops duplicate ids and orders the names by id, not by text; ShowMacro sorts them
    // itself.
    std::set<uint32_t> ids;
    mappings->CollectListedParamIds(ids);
    for (uint32_t id : ids)
        names.push_back(GetParamDisplayName(id));
    return names;
}

// Writes one line for the parameter, then calls itself for each driven parameter with the depth
// reduced by one. That count ends the recursion even if the mappings lead back to a parameter
// already shown. The caller has already written the indent and arrow of the first line.
void RemoteController::PrintMappingTree(uint32_t inId, int32_t inDepth, const std::string& inIndent,
                                        std::string& ioReply) const
{
    ioReply += GetParamDisplayName(inId) + " (" + std::to_string(mController->GetParamValue(inId)) + "n)";
    // At the depth limit the children are not looked up, so "-> empty" appears only where the
    // search was made and found none.
    if (inDepth <= 0)
    {
        ioReply += "\n";
        return;
    }
    std::vector<uint32_t> children;
    // The number of children found so far is the next index to ask for, and the first empty result
    // ends the list.
    if (const IParamMappingManager* mappings = mController->GetParamMappingMgr())
        while (const std::optional<uint32_t> child = mappings->GetMappedParamIdAt(inId, children.size()))
            children.push_back(*child);
    ioReply += children.empty() ? " -> empty\n" : "\n";
    for (size_t i = 0; i < children.size(); ++i)
    {
        const bool last = i + 1 == children.size();
        ioReply += inIndent + "  |-> ";
        // The three pieces of indent are all six characters wide, which keeps the levels aligned.
        // Below the last child blanks replace the bar, so no line runs on past it.
        PrintMappingTree(children[i], inDepth - 1, inIndent + (last ? "      " : "  |   "), ioReply);
    }
}

std::string RemoteController::ShowMacro(const Tokens& inTokens)
{
    // Without a depth argument the tree shows the parameter and those it drives directly.
    int32_t depth = 1;
    if (const std::string& text = TokenAt(inTokens, 2); !text.empty() && !ParseDepth(text, depth))
        return "Error: bad 'depth' argument in command 'show_macro'. Integer expected.";
    std::vector<std::string> names;
    if (const std::string& name = TokenAt(inTokens, 1); !name.empty())
        names.push_back(name);
    else
    {
        names = GetMacroParamNames();
        std::sort(names.begin(), names.end());
    }

    auto& tables = *InstrumentParamDescArray::GetInstance();
    std::string reply;
    for (const std::string& name : names)
    {
        std::optional<uint32_t> id;
        // The array size includes the closing zero, hence the minus one: for _Slot2_ the number is
        // read from offset 5 and gives 2. A name without the prefix gives 0 and is looked up in
        // the tables of kOwnInstrumentId.
        const int slot = name.rfind(kSlotPrefix, 0) == 0 ? std::atoi(name.c_str() + sizeof(kSlotPrefix) - 1) : 0;
        if (slot > 2)
            continue;
        if (slot >= 1)
        {
            const int32_t instrument = mController->GetSlotInstrumentId(static_cast<uint32_t>(slot));
            // A slot without a positive instrument id leaves id empty, so the name is reported as
            // not found.
            if (instrument > 0)
                id = tables.GetParamIdFromText(static_cast<uint32_t>(instrument), name);
        }
        else if (tables.GetDescriptorsOrNull(kOwnInstrumentId) != nullptr)
            id = tables.FindParamIndexByName(kOwnInstrumentId, name);
        if (id)
            PrintMappingTree(*id, depth, "", reply);
        else
            reply += name + " [param not found]\n";
    }
    return reply;
}

std::string RemoteController::CompleteShowMacro(const Tokens& inTokens, uint64_t inIndex)
{
    // Only the name at index 1 has candidates; the depth after it gets none.
    if (inIndex != 1)
        return {};
    return CompletePrefix(TokenAt(inTokens, 1), GetMacroParamNames(), false);
}

} // namespace Corvane::VodizivUdo

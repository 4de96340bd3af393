// The mapping configuration "mapping.pref.xml": the family definitions with their default
// destinations, read once when the manager starts; then one macro family per macro.
//
//   <rootnode>
//     <block name="Osc" nbblock="2">               repeated: Osc1_..., Osc2_...
//       <param name="Cutoff" dest_slot="current">  a family ("current", "any" or a slot)
//         <dest name="Filter_Freq" display_name="Cutoff" min="0" max="1"/>
//       </param>
//     </block>
//     <param name="Amp" dest_slot="current">       a page per instrument, by its name
//       <instrument name="Lumo V"><dest name="Level"/></instrument>
//     </param>
//   </rootnode>

#include "vodizivudo/src/Macros/ParamMappingMgr.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/Preset/InstrumentTable.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace Corvane::VodizivUdo
{
namespace
{
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// The view takes the length rapidxml stores with the name and copies nothing, so it is valid only
// while the parsed document and its text buffer live.
std::string_view NameOf(const Node& inNode)
{
    return std::string_view(inNode.name(), inNode.name_size());
}

const Attribute* FindAttribute(const Node& inNode, const char* inName)
{
    return inNode.first_attribute(inName);
}
} // namespace

// Walks the children of one node and calls itself for each repetition of a block, so nested blocks
// build their names from the outside in. A false from any depth stops the whole walk; families
// added before it stay in mMappedParams, and LoadConfig turns the result into an exception.
bool ParamMappingMgr::LoadMappedParams(const Node& inNode, const std::string& inPrefix, int32_t inRepetition)
{
    for (const Node* child = inNode.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // The name is read before the kind is looked at, so it is asked of each child element,
        // even of a kind that is skipped further down.
        const std::string name = MappingRequiredAttribute(*child, "name");
        // With the prefix "Osc1", the name "Cutoff" gives "Osc1_Cutoff", and an empty name gives
        // "Osc1" with no trailing underscore.
        const std::string effective = inPrefix.empty() ? name : (name.empty() ? inPrefix : inPrefix + "_" + name);
        const std::string_view kind = NameOf(*child);
        if (kind == "block")
        {
            const unsigned long count = std::stoul(MappingRequiredAttribute(*child, "nbblock"));
            // A block "Osc" with nbblock 2 is read twice, as "Osc1" and "Osc2", with repetitions 0
            // and 1; with nbblock 1 it is read once as plain "Osc", and with 0 not at all. In
            // nested blocks the innermost repetition is the one the families receive.
            for (unsigned long r = 0; r < count; ++r)
                if (!LoadMappedParams(*child, count == 1 ? effective : effective + std::to_string(r + 1), int32_t(r)))
                    return false;
            continue;
        }
        if (kind == "defaultmappingmacro")
        {
            LoadDefaultMappingMacros(*child);
            continue;
        }
        if (kind != "param")
            continue;
        const Node* slots = child->first_node("slot");
        const Node* dests = child->first_node("dest");
        const Node* instruments = child->first_node("instrument");
        // Each comparison counts as 0 or 1, so the sum is 1 only when exactly one kind of child is
        // present. None or a mix is refused, because the kind decides how the pages are indexed.
        if ((slots != nullptr) + (dests != nullptr) + (instruments != nullptr) != 1)
        {
            CLOG("parameters", 4, "mapping file: 'param' node must have either 'instrument' or 'slot' or "
                                  "'default_param_name' as children");
            return false;
        }
        MappedParam family;
        family.mName = effective;
        if (const Attribute* defaults = FindAttribute(*child, "default_mapping"))
            family.mDefaultMapping = xml_tools::ParseBool(MappingAttributeText(defaults), effective, "default_mapping");
        const std::string destSlot = MappingRequiredAttribute(*child, "dest_slot");
        // A slot number is kept as it is, so "2" gives 2; a text that is neither a keyword nor a
        // number makes std::stoi throw.
        family.mDestSlot = destSlot == "current" ? -1 : destSlot == "any" ? kAbsoluteIds : std::stoi(destSlot);
        // Entry k is the prefix for targets that lie in slot k: GetParamDisplayName indexes this
        // list with the target's slot.
        for (int k = 0; k < 3; ++k)
            family.mNames.push_back(MappingAttributeText(FindAttribute(*child, ("prefix_slot" + std::to_string(k)).c_str())));
        // The family is added once it is read whole: a family that fails leaves nothing behind.
        if (dests != nullptr)
        {
            family.mType = 0;
            // Direct destinations go to the current slot: this replaces whatever dest_slot gave
            // above.
            family.mDestSlot = -1;
            family.mMacroIndex = inRepetition;
            family.mPages.resize(1);
            if (!LoadDefaultParams(*child, family.mPages[0], mInstrumentInfo))
                return false;
        }
        else if (slots != nullptr)
        {
            family.mType = 2;
            size_t size = 0;
            // A first pass finds the highest id, so that the slots may come in any order and leave
            // gaps. Ids 0 and 2 give three pages, of which page 1 stays empty.
            for (const Node* slot = slots; slot != nullptr; slot = slot->next_sibling("slot"))
                size = std::max<size_t>(size, std::stoul(MappingRequiredAttribute(*slot, "id")) + 1);
            family.mPages.resize(size);
            for (const Node* slot = slots; slot != nullptr; slot = slot->next_sibling("slot"))
                if (!LoadDefaultParams(*slot, family.mPages.at(std::stoul(MappingRequiredAttribute(*slot, "id"))), mInstrumentInfo))
                    return false;
        }
        else
        {
            family.mType = 1;
            if (!LoadInstrumentMappings(*child, family.mPages))
                return false;
        }
        mMappedParams.push_back(std::move(family));
    }
    return true;
}

bool ParamMappingMgr::LoadInstrumentMappings(const Node& inParam, std::vector<std::vector<MappingDest>>& outPages)
{
    // Pages are indexed by instrument id, which is how GetCurrentMappingPage looks them up. An
    // instrument the file does not list keeps an empty page.
    outPages.resize(JuceCorvaneLib::kInstrumentCount);
    // The product's own instrument is the one staged in slot 0, so the staged slots must be filled
    // before the configuration is read.
    const int32_t own = mStagedSlots[0].mInstrumentId;
    for (const Node* instrument = inParam.first_node("instrument"); instrument != nullptr;
         instrument = instrument->next_sibling("instrument"))
    {
        const std::string name = MappingRequiredAttribute(*instrument, "name");
        // The name as the table spells it, else with its major version.
        JuceCorvaneLib::InstrumentId id = 0;
        // The search starts at 1 because 0 stands for "not found" here; page 0 therefore stays
        // empty.
        for (JuceCorvaneLib::InstrumentId k = 1; k < JuceCorvaneLib::kInstrumentCount && id == 0; ++k)
            if (JuceCorvaneLib::GetInstrumentName(k, false) == name)
                id = k;
        if (id == 0)
            id = JuceCorvaneLib::GetInstrumentIdFromName(name);
        if (id == 0)
        {
            CLOG("parameters", 4, "[XML] Mapping : bad instrument name found : ", name);
            return false;
        }
        // Only the instrument this product is keeps its rules and default macros; another
        // instrument's destinations are kept for its page.
        InstrumentMappingInfo other;
        const bool isOwn = int32_t(id) == own;
        if (LoadDefaultParams(*instrument, outPages[id], isOwn ? mInstrumentInfo : other))
        {
            if (const Node* macros = instrument->first_node("defaultmappingmacro"); macros != nullptr && isOwn)
            {
                // The macros themselves go to mDefaultMacros; what their destinations would add to
                // the instrument's information lands in this local object and is discarded.
                InstrumentMappingInfo dropped;
                LoadDefaultMappingMacros(*macros, dropped);
            }
            continue;
        }
        // The multi-instrument without destinations ends the list.
        if (id == JuceCorvaneLib::kMultiInstrumentId)
            return true;
        CLOG("parameters", 4, "[XML] Mapping : instrument ", JuceCorvaneLib::GetInstrumentName(id, false), " not found.");
        return false;
    }
    return true;
}

// The type set while loading decides what indexes the pages: type 0 has a single page, type 1 one
// per instrument id, type 2 one per slot number.
uint32_t ParamMappingMgr::GetCurrentMappingPage(int32_t inType) const
{
    switch (inType)
    {
    case 0:
        return 0;
    case 1:
        // A current slot out of range falls back to page 0, which holds no destinations for this
        // type.
        return mCurrentSlot < kSlotCount ? uint32_t(mSlots[mCurrentSlot].mInstrumentId) : 0;
    case 2:
        return mCurrentSlot;
    default:
        CLOG("parameters", 4, "unknown param mapping type ", inType);
        throw std::out_of_range("unknown param mapping type " + std::to_string(inType));
    }
}

const std::vector<MappingDest>& ParamMappingMgr::GetCurrentPage(const MappedParam& inDefinition) const
{
    // The result is a reference, so the empty answer needs an object that outlives the call. It
    // serves slots or instruments beyond the pages that were read.
    static const std::vector<MappingDest> none;
    const uint32_t page = GetCurrentMappingPage(inDefinition.mType);
    return page < inDefinition.mPages.size() ? inDefinition.mPages[page] : none;
}

// A missing file is accepted and leaves the method early, so the macro families at the end are not
// created either. A file that exists but can't be opened, or that fails to load, throws.
void ParamMappingMgr::LoadConfig(const std::string& inResourcesFolder)
{
    const std::string path = inResourcesFolder + "/mapping.pref.xml";
    if (!std::ifstream(path))
    {
        CLOG("parameters", 1, " No param mapping file : ", path);
        return;
    }
    // The document and the buffer must stay in scope until LoadMappedParams returns, since
    // rapidxml nodes point into the text they were parsed from.
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    const Node* root = xml_tools::LoadRootNode(path, document, buffer, false);
    if (root == nullptr)
        throw CException("Error on opening mapping XML file : " + path, __FILE__, __LINE__);
    if (!LoadMappedParams(*root, std::string(), 0))
        throw CException("Load mapped parameter failed on file : " + path, __FILE__, __LINE__);
    // The macro families follow those of the file, one for each macro parameter staged for the
    // current slot. Names count from 1 and mMacroIndex from 0, so the first family has n = 1 and
    // index 0.
    const size_t macros = mStagedSlots[mCurrentSlot].mMacroParams.size();
    for (size_t n = 1; n <= macros; ++n)
    {
        MappedParam family;
        family.mName = MacroFamilyName(n);
        family.mType = 0;
        family.mDestSlot = kAbsoluteIds;
        family.mDefaultMapping = false;
        family.mNames.assign(3, std::string());
        family.mMacroIndex = int32_t(n - 1);
        // The single page stays empty: a macro's default destinations come from mDefaultMacros,
        // which RebuildMacroSlot reaches through mMacroIndex.
        family.mPages.resize(1);
        mMappedParams.push_back(std::move(family));
    }
}

} // namespace Corvane::VodizivUdo

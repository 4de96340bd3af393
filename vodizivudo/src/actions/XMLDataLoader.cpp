/*
 * Loads a small routing matrix from an XML file whenever a discrete source parameter selects
 * another item, and writes it as a block of bytes into a destination parameter. Create matches one
 * file to each item of the source and then attaches the rule. OnParamChanged turns the new value
 * into a file index, Load opens the file, and ReadMatrix packs its entries into bits. A file that
 * cannot be read leaves the destination as it was.
 */
#include "vodizivudo/src/actions/XMLDataLoader.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace Corvane::VodizivUdo
{

namespace
{
using Node = rapidxml::xml_node<char>;
using namespace RuleSupport;

// A decimal integer from the start of the text (blanks skipped); none without digits.
bool ReadId(const Node& inNode, long& outValue)
{
    const rapidxml::xml_attribute<char>* id = inNode.first_attribute("id");
    if (id == nullptr)
        return false;
    const std::string text(id->value(), id->value_size());
    size_t used = 0;
    // Text after the number is accepted, so "3x" reads as 3. A number too large for long throws as
    // well; during a load both exceptions end in the handlers of Load.
    outValue = std::stol(text, &used, 10);   // throws std::invalid_argument without a number
    return true;
}
} // namespace

std::unique_ptr<XMLDataLoader> XMLDataLoader::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<XMLDataLoader> rule(new XMLDataLoader(inCreation.mHost));
    rule->mSourceId = IdOf(inCreation, RequiredResolved(inCreation.mNode, "src", inCreation.mShared));
    rule->mDataId = IdOf(inCreation, RequiredResolved(inCreation.mNode, "dest", inCreation.mShared));
    const ParamDescriptor& source = inCreation.mHost.GetParamDescOrDefault(rule->mSourceId);
    if (!IsDiscrete(source))
        throw CException("[XMLDataLoader] SrcParam must be discrete: " + source.mName, __FILE__, __LINE__);
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, {},
        [&](Node& inChild) {
            const std::string_view element(inChild.name(), inChild.name_size());
            if (element != "child")
                throw CException("[XMLDataLoader] Unknown node " + std::string(element), __FILE__, __LINE__);
            std::string full;
            // Only files that are found are added, so one missing file makes the count below fail
            // instead of shifting later items onto the wrong file.
            if (Resources::GetInstance()->FindFile(RequiredText(inChild, "path"), full, false, true))
                rule->mPaths.push_back(full);
        },
        0);
    if (rule->mPaths.size() != ItemCount(source))
        throw CException("[XMLDataLoader] Number of child:  " + std::to_string(rule->mPaths.size()) +
                             " != Numbers of param values: " + std::to_string(ItemCount(source)),
                         __FILE__, __LINE__);
    // Attached last, after every check that can throw, so the host is never given a rule that
    // Create then discards.
    inCreation.mHost.AttachParamAction(rule->mSourceId, rule.get());
    return rule;
}

// Sets one bit for each src inside a dest. A missing id rejects the whole file, while an id
// outside the grid only skips that entry. Repeated entries set the same bit again and change
// nothing.
bool XMLDataLoader::ReadMatrix(Node& inRoot, Matrix& outMatrix)
{
    outMatrix.fill(0);
    for (const Node* dest = inRoot.first_node("dest"); dest != nullptr; dest = dest->next_sibling("dest"))
    {
        long row = 0;
        if (!ReadId(*dest, row))
            return false;
        for (const Node* src = dest->first_node("src"); src != nullptr; src = src->next_sibling("src"))
        {
            long column = 0;
            if (!ReadId(*src, column))
                return false;
            if (row < 0 || row > 7 || column < 1 || column > 6)
                continue;
            // Rows count from 0 and columns from 1, six bits to a row with no padding, lowest bit
            // first. Row 2, column 3 is bit 14, which is bit 6 of byte 1; the last cell, row 7,
            // column 6, is bit 47 in byte 5.
            const long bit = 6 * row + (column - 1);
            outMatrix[size_t(bit / 8)] |= uint8_t(1u << (bit % 8));
        }
    }
    return true;
}

void XMLDataLoader::OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t /*inSource*/)
{
    if (inParamId != mSourceId)
        return;
    // A repeated value does not read the file again.
    if (inValue.IsFloat() && inValue.GetFloat() == mLastSourceValue)
        return;
    mLastSourceValue = FloatOf(inValue);
    const uint32_t count = ItemCount(mHost.GetParamDescOrDefault(mSourceId));
    const uint32_t index = ItemIndex(mLastSourceValue, count);
    // Guards the lookup should the item count differ from the one checked in Create.
    if (index < mPaths.size())
        Load(mPaths[index]);
}

void XMLDataLoader::Load(const std::string& inPath)
{
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined is treated like one
    // that does not exist.
    if (!std::filesystem::exists(inPath, error))
    {
        CLOG("description", 4, "XMLDataLoader:", __LINE__, " [ParamChangedNotification] ",
             "[XML] Error on parse algorithm file ", inPath);
        return;
    }
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        Node* root = nullptr;
        // rapidxml nodes point into the parsed text instead of copying it, so the document and the
        // buffer both stay in scope until ReadMatrix has finished.
        if (xml_tools::LoadDocument(inPath, document, buffer, false))
            root = document->first_node("rootnode");
        if (root == nullptr)
        {
            CLOG("midi", 4, "XMLDataLoader:", __LINE__, " [ParamChangedNotification] ",
                 " Error on opening XML file : algorithm = ", inPath);
            return;
        }
        Matrix matrix{};
        if (!ReadMatrix(*root, matrix))
            return;
        ParamValue value;
        value.SetData(matrix.data(), matrix.size());
        // Reached only with a complete matrix, so the destination never receives part of a file.
        // The rule listens to the source parameter alone, so this write does not start another
        // load.
        mHost.SetParamValueWithSource(kUiSource, mDataId, value);
    }
    catch (const std::exception& exception)
    {
        CLOG("description", 4, "XMLDataLoader:", __LINE__, " [ParamChangedNotification] ",
             "[XML] Error on parse XML data file ", inPath, " : ", exception.what());
    }
    catch (...)
    {
        // Catches whatever is not a std::exception too, so a bad file is logged and does not
        // interrupt the parameter change that triggered the load.
        CLOG("description", 4, "XMLDataLoader:", __LINE__, " [ParamChangedNotification] ",
             "[XML] Error on parse XML data file ", inPath);
    }
}

} // namespace Corvane::VodizivUdo

// Mapping attributes of parameter elements (and of any element that carries them).

#include "vodizivudo/src/Params/ContentLoader.h"

#include "basictools/math/mapping/PotardMappingFactory.h"
#include "basictools/math/mapping/TablePotardMapping.h"
#include "vodizivudo/src/Params/ContentLoaderUtils.h"

namespace Corvane::VodizivUdo
{
using namespace LoaderUtils;

ParamMapping ContentLoader::CreateMappingFromName(const std::string& inName, SPredefinedInfo&)
{
    ParamMapping mapping;
    MappingTools::PotardMappingUtils::SetMappingFromName(mapping, inName, -1, 0.0f, 1.0f);
    return mapping;
}

// Leaves outMapping empty when none of mapping, mapping-min, mapping-max and mapping-table is
// present; a precision or flipped attribute alone does not create a mapping. The result is built
// in a local and stored at the end, so a throw also leaves outMapping empty and the caller cannot
// pick up half a mapping.
void ContentLoader::ReadMappingAttributes(std::optional<ParamMapping>& outMapping,
                                          const MappingAttributes& inAttributes, const std::string& inContext,
                                          SPredefinedInfo& ioInfo)
{
    outMapping.reset();
    ParamMapping mapping;
    if (inAttributes.mMapping != nullptr || inAttributes.mMin != nullptr || inAttributes.mMax != nullptr)
    {
        if (inAttributes.mTable != nullptr)
            LOADER_THROW("mapping-table is not compatible with mapping, mapping-min, and mapping-max.");
        // A lone mapping-min or mapping-max is enough to ask for a mapping, which then is linear.
        const std::string name = inAttributes.mMapping != nullptr ? ValueString(*inAttributes.mMapping) : "linear";
        if (ioInfo.mLoader != nullptr)
            mapping = ioInfo.mLoader->CreateMappingFromName(name, ioInfo);
        else
            MappingTools::PotardMappingUtils::SetMappingFromName(mapping, name, -1, 0.0f, 1.0f);
        // A mapping that brings its own range keeps it, and mapping-min or mapping-max given
        // beside it are not read. Otherwise both are checked before they are dereferenced below.
        if (!mapping.hasOwnRange)
        {
            XMLUtils::CheckRequiredAttribute(inAttributes.mMin, __FILE__, __LINE__, "mapping-min", inContext);
            XMLUtils::CheckRequiredAttribute(inAttributes.mMax, __FILE__, __LINE__, "mapping-max", inContext);
            mapping.min = static_cast<float>(ArithmeticExpression::Evaluate(Value(*inAttributes.mMin),
                                                                            ioInfo.mNumericConstants));
            mapping.max = static_cast<float>(ArithmeticExpression::Evaluate(Value(*inAttributes.mMax),
                                                                            ioInfo.mNumericConstants));
        }
    }
    else if (inAttributes.mTable != nullptr)
    {
        const std::string name = ValueString(*inAttributes.mTable);
        MappingTools::IPotardMappingCustom* table =
            ioInfo.mDescriptors != nullptr ? ioInfo.mDescriptors->FindCustomMapping(name) : nullptr;
        if (table == nullptr)
            LOADER_THROW("mapping-table '" + name + "' not found.");
        mapping.SetReference(table);
        // The table supplies the range, and hasOwnRange records that: ReadParam then hands a
        // mapped default value to Unmap unscaled. The precision of -1 stands unless
        // mapping-precision replaces it.
        mapping.min = table->GetFirstValue();
        mapping.max = table->GetLastValue();
        mapping.precision = -1;
        mapping.fineTunePrecision = -1;
        mapping.hasOwnRange = true;
    }
    else
        return;

    if (inAttributes.mPrecision != nullptr)
    {
        mapping.precision = WholeNumber(Value(*inAttributes.mPrecision));
        // Fine tuning follows the normal precision unless it has its own value: 2 with a fine-tune
        // of 3 gives 2 and 3, while 2 with -1 gives 2 and 2. Without mapping-precision the
        // fine-tune attribute is ignored.
        mapping.fineTunePrecision = mapping.precision;
        if (inAttributes.mPrecisionFinetune != nullptr)
        {
            const int32_t fineTune = WholeNumber(Value(*inAttributes.mPrecisionFinetune));
            if (fineTune != -1)
                mapping.fineTunePrecision = fineTune;
        }
    }
    if (inAttributes.mFlipped != nullptr)
        mapping.reversed = xml_tools::ParseBool(Value(*inAttributes.mFlipped), inAttributes.mTagName, "mapping-flipped");
    outMapping = std::move(mapping);
}

// Collects the attributes by name for elements that have no slot table, such as the mapping
// children read by ReadParam, and leaves the rules to ReadMappingAttributes. Absent attributes are
// passed on as null.
void ContentLoader::ReadAttributes(std::optional<ParamMapping>& outMapping, const XmlNode& inElement,
                                   const std::string& inContext, SPredefinedInfo& ioInfo)
{
    MappingAttributes attributes;
    attributes.mTagName = Name(inElement);
    attributes.mMapping = Find(inElement, "mapping");
    attributes.mMin = Find(inElement, "mapping-min");
    attributes.mMax = Find(inElement, "mapping-max");
    attributes.mPrecision = Find(inElement, "mapping-precision");
    attributes.mPrecisionFinetune = Find(inElement, "mapping-precision-finetune");
    attributes.mFlipped = Find(inElement, "mapping-flipped");
    attributes.mTable = Find(inElement, "mapping-table");
    ReadMappingAttributes(outMapping, attributes, inContext, ioInfo);
}

} // namespace Corvane::VodizivUdo

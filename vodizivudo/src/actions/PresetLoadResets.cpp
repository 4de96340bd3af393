#include "vodizivudo/src/actions/PresetLoadResets.h"

#include "basictools/CException.h"
#include "basictools/Log.h"
#include "basictools/PathUtils.h"
#include "basictools/Resources.h"
#include "basictools/xml_tools.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "vodizivudo/src/actions/RuleSupport.h"

#include <cstdlib>

namespace Corvane::VodizivUdo
{

namespace
{
using namespace RuleSupport;

// Appends a part to a folder with one "/" between them.
std::string Join(const std::string& inFolder, const std::string& inPart)
{
    if (inFolder.empty() || inFolder.back() == '/' || (!inPart.empty() && inPart.front() == '/'))
        return inFolder + inPart;
    return inFolder + "/" + inPart;
}
} // namespace

std::unique_ptr<ParamReseterOnLoad> ParamReseterOnLoad::Create(const RuleCreation& inCreation)
{
    const std::string name = RequiredResolved(inCreation.mNode, "param", inCreation.mShared);
    std::unique_ptr<ParamReseterOnLoad> rule(new ParamReseterOnLoad(inCreation.mHost));
    rule->mParamId = IdOf(inCreation, name);
    // Its reset would go to an id of nothing.
    if (rule->mParamId == kNoId)
        throw CException("[ParamReseterOnLoad] param not found: " + name, __FILE__, __LINE__);
    inCreation.mHost.AddPresetListener(rule.get());
    return rule;
}

void ParamReseterOnLoad::OnCurrentPresetChanged()
{
    if (mHost.IsRestoringStateFromPreset() || !mHost.IsPresetLoadInProgress())
        return;
    const ParamValue& reset = mHost.GetParamDescOrDefault(mParamId).mDefaultValue;
    mHost.SetParamValueWithSource(kUiSource, mParamId, ParamValue(reset.IsFloat() ? reset.GetFloat() : 0.0f));
}

std::unique_ptr<LocalPresetReseter> LocalPresetReseter::Create(const RuleCreation& inCreation)
{
    std::unique_ptr<LocalPresetReseter> rule(new LocalPresetReseter(inCreation.mHost));
    JuceCorvaneLib::ForEachChildNode(
        inCreation.mNode, inCreation.mShared, "param",
        [&](rapidxml::xml_node<char>& inChild) {
            const std::string name = RequiredResolved(inChild, "name", inCreation.mShared);
            const uint32_t id = IdOf(inCreation, name);
            if (id == kNoId)
                throw CException("[LocalPresetReseter] preset parameter not found: " + name, __FILE__, __LINE__);
            if (!inCreation.mHost.GetParamDescOrDefault(id).mDefaultValue.IsFloat())
                throw CException("[LocalPresetReseter] preset parameters must be floats: " + name, __FILE__, __LINE__);
            rule->mParamIds.push_back(id);
        },
        0);
    const bool shared = BoolAttribute(inCreation.mNode, "path-shared", inCreation.mShared, false);
    const std::string path = RequiredResolved(inCreation.mNode, "path", inCreation.mShared, inCreation.mElementName);
    if (shared)
        rule->mPath = Join(Join(Resources::GetSharedFolder(),
                                inCreation.mHost.GetRuleSlotInstrumentName(uint32_t(inCreation.mShared.mSlotIndex))),
                           path);
    else
        rule->mPath = Join(Join(GetParentFolder(inCreation.mShared.mResourcesFolder), "resources"), path);
    const std::string enable =
        RequiredResolved(inCreation.mNode, "reset-enable-param", inCreation.mShared, inCreation.mElementName);
    rule->mSwitchId = IdOf(inCreation, enable);
    inCreation.mHost.AddPresetListener(rule.get());
    return rule;
}

void LocalPresetReseter::OnCurrentPresetChanged()
{
    bool enabled = true;
    if (mSwitchId != kNoId)
    {
        const ParamValue value = mHost.GetParamCurrentValue(mSwitchId);
        enabled = value.IsFloat() ? value.GetFloat() >= 0.5f : (FloatOf(value), false);
    }
    const bool fire = mHost.IsRestoringStateFromPreset() ? !mHost.IsControllerInitialised() : enabled;
    if (fire)
        LoadLocalPreset();
}

void LocalPresetReseter::LoadLocalPreset()
{
    if (mPath.empty())
    {
        CLOG("LocalPresetReseter", 4, "LocalPresetReseter:", __LINE__, " [LoadLocalPreset] ", " specified path is empty.");
        return;
    }
    xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
    std::string buffer;
    rapidxml::xml_node<char>* root = nullptr;
    try
    {
        if (xml_tools::LoadDocument(mPath, document, buffer, false))
            root = document->first_node("rootnode");
    }
    catch (const std::exception&)
    {
        root = nullptr;
    }
    if (root == nullptr)
    {
        CLOG("LocalPresetReseter", 4, "LocalPresetReseter:", __LINE__, " [LoadLocalPreset] ",
             " Error on opening XML file (", mPath, ")");
        return;
    }
    std::vector<float> values;
    for (const rapidxml::xml_node<char>* param = root->first_node("param"); param != nullptr;
         param = param->next_sibling("param"))
    {
        const rapidxml::xml_attribute<char>* value = param->first_attribute("value");
        if (value == nullptr)
            return;
        values.push_back(float(std::atof(value->value())));
    }
    if (values.size() != mParamIds.size())
    {
        CLOG("LocalPresetReseter", 4, "LocalPresetReseter:", __LINE__, " [LoadLocalPreset] ",
             "Error, the number of params declared does not correspond to the number of parameters in the preset file");
        return;
    }
    for (size_t k = 0; k < values.size(); ++k)
        mHost.SetParamValueWithSource(kUiSource, mParamIds[k], ParamValue(values[k]));
}

} // namespace Corvane::VodizivUdo

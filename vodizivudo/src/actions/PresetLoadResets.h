#pragma once
// Rules that act when the preset manager reports a new current preset:
// - "param_reseter_onload" (ParamReseterOnLoad) puts one parameter back to its default when
//   the report comes while a preset is loading;
// - "local_preset_reseter" (LocalPresetReseter) writes the values of a small local preset file
//   to a list of float parameters, unless its switch parameter is off.
// Neither hears parameter changes.
// Threads: the thread that delivers the preset manager's reports (message thread).

#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/IParamRuleHost.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

// A rule that joins the preset manager's listeners for its life.
class PresetListenerRule : public IParamAction, public JuceCorvaneLib::IPresetManager::IListener
{
public:
    ~PresetListenerRule() override { mHost.RemovePresetListener(this); }
    void OnParamChanged(uint32_t, const ParamValue&, int32_t) override {}

protected:
    explicit PresetListenerRule(IParamRuleHost& inHost) : mHost(inHost) {}
    IParamRuleHost& mHost;
};

class ParamReseterOnLoad : public PresetListenerRule
{
public:
    // A missing "param" throws CException; so does a name of no parameter.
    static std::unique_ptr<ParamReseterOnLoad> Create(const RuleCreation& inCreation);
    void OnCurrentPresetChanged() override;

private:
    using PresetListenerRule::PresetListenerRule;
    uint32_t mParamId = 0;
};

class LocalPresetReseter : public PresetListenerRule
{
public:
    // Errors throw CException ("[LocalPresetReseter] ...").
    static std::unique_ptr<LocalPresetReseter> Create(const RuleCreation& inCreation);
    void OnCurrentPresetChanged() override;
    // Reads the file and writes its values in order; problems are logged, nothing thrown.
    void LoadLocalPreset();

    const std::string& GetPath() const { return mPath; }

private:
    using PresetListenerRule::PresetListenerRule;
    std::vector<uint32_t> mParamIds;
    std::string mPath;
    uint32_t mSwitchId = 0xFFFFFFFFu;
};

} // namespace Corvane::VodizivUdo

#include "tests/factorybank/BundleHost.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <map>
#include <sstream>

namespace Corvane::Test {
namespace {

constexpr uint32_t kBundleBlock = 128;

// One loaded module per bundle for the process (the tests play from one thread): the instances
// it made must not outlive it, and it stays until the process ends. Never unloaded: at exit the
// plug-in's own statics (made after this table) are gone before the table would go, and its exit
// call would meet them.
Host::Vst3Module* Module(const std::string& bundlePath, std::string& error)
{
    static auto* modules = new std::map<std::string, std::unique_ptr<Host::Vst3Module>>;
    auto& module = (*modules)[bundlePath];
    if (!module)
        module = Host::Vst3Module::Load(bundlePath, &error);
    return module.get();
}

} // namespace

BundleHost::BundleHost(const std::string& bundlePath) : mBundlePath(bundlePath) {}

bool BundleHost::Initialize()
{
    if (mPlugin)
        return true;
    Host::Vst3Module* module = Module(mBundlePath, mError);
    if (!module)
        return false;
    mPlugin = Host::Vst3Plugin::Create(*module, nullptr, &mError);
    return mPlugin != nullptr;
}

uint32_t BundleHost::SetUp(float sampleRate)
{
    ClearAudio();
    mPendingMidi.clear();
    mError.clear();
    if (mPlugin && mPreparedRate == sampleRate)
    {
        mPlugin->Rewind();
        return kBundleBlock;
    }
    mPreparedRate = 0.0f;
    if (!mPlugin || !mPlugin->Prepare(sampleRate, int32_t(kBundleBlock), &mError))
        return kBundleBlock;
    mPreparedRate = sampleRate;
    mBlockLeft.assign(kBundleBlock, 0.0f);
    mBlockRight.assign(kBundleBlock, 0.0f);
    return kBundleBlock;
}

void BundleHost::LoadPreset(const StoredValues& values)
{
    JuceCorvaneLib::PresetData record;
    record.mValues = std::map<std::string, float>(values.begin(), values.end());
    std::ostringstream out;
    JuceCorvaneLib::WritePresetArchive(out, record);
    const std::string text = out.str();
    if (mPlugin && !mPlugin->SetState(std::vector<uint8_t>(text.begin(), text.end())))
        mError = "the plug-in refused the preset's state";
}

void BundleHost::RenderBlocks(uint32_t count)
{
    float* outputs[] = {mBlockLeft.data(), mBlockRight.data()};
    for (uint32_t i = 0; i < count && mPlugin; ++i)
    {
        if (!mPlugin->Process(mPendingMidi, {}, outputs, int32_t(kBundleBlock)))
        {
            mError = "the plug-in failed to process a block";
            return;
        }
        mPendingMidi.clear();
        mLeft.insert(mLeft.end(), mBlockLeft.begin(), mBlockLeft.end());
        mRight.insert(mRight.end(), mBlockRight.begin(), mBlockRight.end());
    }
}

void BundleHost::ClearAudio()
{
    mLeft.clear();
    mRight.clear();
}

} // namespace Corvane::Test

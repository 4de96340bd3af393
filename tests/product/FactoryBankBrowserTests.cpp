// The factory bank through the product: the product's controller, initialised with the bundle's
// resources and presets through the headless host's context, indexes every factory preset in its
// preset database, and a preset chosen in the browser reaches the controller's parameters.

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "lumo/src/controller/LumoController.h"
#include "lumo/src/controller/LumoSysexConvertor.h"
#include "tools/host/HostContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>
#include <unistd.h>

using Corvane::JuceCorvaneLib::PresetBrowserController;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetRow;
using Corvane::Lumo::LumoController;
using namespace Corvane::VodizivUdo;
namespace fs = std::filesystem;

namespace
{
const fs::path kBundleContents = fs::path(LUMO_PRODUCT_BUNDLE) / "Contents";
constexpr size_t kFactoryPresetCount = 139;
constexpr const char* kFactoryBank = "Lumo V Factory";

// The installed content as the bundle carries it, copied once per process: the database and the
// working folders are made beside it, and CTest runs this binary's tests in parallel processes.
// Only what is installed: other tests run the bundle in place, which leaves a database of its own
// in the bundle's preset folder.
const fs::path& InstalledCopy()
{
    struct Copy
    {
        fs::path root = fs::path(LUMO_BINARY_DIR) / ("product-browser-" + std::to_string(::getpid()));
        Copy()
        {
            const fs::path factory = fs::path("preset") / "Lumo V" / "Factory";
            fs::create_directories(root / factory);
            for (const fs::path& folder : {fs::path("Resources"), factory})
                fs::copy(kBundleContents / folder, root / folder, fs::copy_options::recursive);
        }
        ~Copy()
        {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    };
    static const Copy copy;
    return copy.root;
}

std::set<std::string> FactoryPresetNames()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(kBundleContents / "preset" / "Lumo V" / "Factory" / kFactoryBank))
        names.insert(entry.path().filename().string());
    return names;
}

class ProductBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Corvane::Resources::GetInstance()->SetResourcesFolder((InstalledCopy() / "Resources").string());
        mController->LoadXMLFiles("Lumo V");
        ASSERT_EQ(mController->initialize(mHost->unknownCast()), Steinberg::kResultOk);
        mController->setComponentHandler(mHost.get());
        ASSERT_NE(mController->GetPresetManager(), nullptr);
        mBrowser = dynamic_cast<PresetBrowserController*>(&mController->GetPresetManager()->GetPresetBrowserController());
        ASSERT_NE(mBrowser, nullptr);
        // The start-up population runs on its own thread; the controller's messages drive the
        // browser's timer meanwhile, as the host's idle calls do.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (mBrowser->IsDatabaseBusy() && std::chrono::steady_clock::now() < deadline)
        {
            mController->DispatchMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(mBrowser->IsDatabaseBusy());
        mBrowser->filterPresetList(true, false);
    }
    void TearDown() override { mController->terminate(); }

    // Every parameter of slot 0 that a preset file names, with the value the file gives it. By id:
    // an asynchronous load exchanges the parameter objects with those of the standby copy.
    std::vector<std::pair<uint32_t, float>> PresetValues(const PresetData& inPreset)
    {
        std::vector<std::pair<uint32_t, float>> values;
        auto consider = [&](BaseParameter* inParam) {
            const ParamDescriptor& descriptor = inParam->GetDescriptor();
            const auto value = inPreset.mValues.find(descriptor.mName);
            if (value != inPreset.mValues.end() && descriptor.HasFlag(kFlagSavedInPreset) &&
                !descriptor.HasFlag(kFlagResetOnLoad) && inParam->GetValue().IsFloat())
                values.emplace_back(inParam->GetId(), value->second);
        };
        for (Steinberg::int32 i = 0; i < mController->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            mController->getParameterInfo(i, info);
            consider(mController->FindParameter(info.id));
        }
        for (uint32_t index = 0; BaseParameter* param = mController->FindParameter(kInternalParamBit | index); ++index)
            consider(param);
        return values;
    }

    Steinberg::IPtr<Corvane::Host::HostContext> mHost{new Corvane::Host::HostContext("Lumo Test Host"), false};
    Steinberg::IPtr<LumoController> mController{
        new LumoController(std::make_unique<Corvane::Lumo::LumoSysexConvertor>()), false};
    PresetBrowserController* mBrowser = nullptr;
};
} // namespace

TEST_F(ProductBrowser, IndexesEveryFactoryPreset)
{
    const std::set<std::string> names = FactoryPresetNames();
    ASSERT_EQ(names.size(), kFactoryPresetCount);
    const std::vector<PresetRow>& rows = mBrowser->GetFilters().mPresetList;
    std::set<std::string> listed;
    for (const PresetRow& row : rows)
    {
        SCOPED_TRACE(row.filePath);
        listed.insert(row.id.mName);
        EXPECT_TRUE(row.id.mIsFactory);
        EXPECT_EQ(row.id.mBank, kFactoryBank);
        EXPECT_EQ(row.id.mInstrument, int32_t(PresetBrowserController::kOwnInstrumentId));
        EXPECT_FALSE(row.id.mType.empty());
        EXPECT_TRUE(row.isAllowed);
        // Where the browser looks for a preset of that identity is where the scan found it.
        EXPECT_EQ(mBrowser->BuildPresetPath(row.id), row.filePath);
    }
    EXPECT_EQ(listed, names);
    EXPECT_EQ(rows.size(), kFactoryPresetCount);
    EXPECT_EQ(mBrowser->CountInstrumentPresets(), kFactoryPresetCount);
}

TEST_F(ProductBrowser, ChosenPresetSetsTheControllersParameters)
{
    const std::vector<PresetRow>& rows = mBrowser->GetFilters().mPresetList;
    ASSERT_EQ(rows.size(), kFactoryPresetCount);
    // Each way of choosing: a row of the list, then the next row from there.
    for (const bool stepping : {false, true})
    {
        SCOPED_TRACE(stepping ? "next preset" : "row of the list");
        const int32_t index = stepping ? (mBrowser->GetModel().mCurrentIndex + 1) % int32_t(rows.size()) : 5;
        const PresetRow row = rows[size_t(index)];
        PresetData preset;
        ASSERT_TRUE(Corvane::JuceCorvaneLib::ReadPresetFile(row.filePath, preset, 0));
        const auto values = PresetValues(preset);
        ASSERT_GT(values.size(), 100u);
        size_t differing = 0;
        for (const auto& [id, value] : values)
            differing += mController->FindParameter(id)->GetValue().GetFloat() != value ? 1 : 0;
        ASSERT_GT(differing, 0u) << "the preset must differ from the sound before it";
        mHost->TakeEdits();

        if (stepping)
            mBrowser->SelectNextPreset(true);
        else
            ASSERT_TRUE(mBrowser->LoadPresetAtIndex(index));
        // The preset is read and applied on the loader thread, then made live on this thread.
        Corvane::JuceCorvaneLib::PresetManager& manager = *mController->GetPresetManager();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((manager.GetCurrentPreset().mId.mName != row.id.mName || manager.IsRequestInProgress()) &&
               std::chrono::steady_clock::now() < deadline)
        {
            mController->DispatchMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }

        EXPECT_EQ(manager.GetCurrentPreset().mId.mName, row.id.mName);
        EXPECT_EQ(manager.GetCurrentPresetPath(), row.filePath);
        EXPECT_EQ(mBrowser->GetModel().mCurrentIndex, index);
        for (const auto& [id, value] : values)
        {
            const BaseParameter* param = mController->FindParameter(id);
            ASSERT_NE(param, nullptr);
            SCOPED_TRACE(param->GetDescriptor().mName);
            EXPECT_FLOAT_EQ(param->GetValue().GetFloat(), value);
        }
        bool restarted = false;
        for (const auto& edit : mHost->TakeEdits())
            restarted = restarted || (edit.kind == 'r' && (int(edit.value) & Steinberg::Vst::kParamValuesChanged) != 0);
        EXPECT_TRUE(restarted) << "the host is told that the parameter values changed";
    }
}

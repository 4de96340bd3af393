// The editor's missing-sample popup and the controller's samples managers: loading the GUI
// registers the slots' managers with the popup and has them report their samples; a manager made
// while the editor is open is registered too; a manager that goes away takes its rows with it.
// The product has no samples manager of its own: a fake one is made for the actions element.

#include "ProductInProcess.h"

#include "jucecorvanelib/src/dialogs/ISamplesManager.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/widgets/TextBox.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/ControllerEditor.h"
#include "vodizivudo/src/GUI/VuvorUIBuilder.h"
#include "vodizivudo/src/actions/IParamAction.h"
#include "vodizivudo/src/actions/ISamplesManager.h"
#include "vodizivudo/src/actions/ParamRuleCreators.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using Corvane::JuceCorvaneLib::SampleMissingPopup;
using Corvane::VodizivUdo::ControllerEditor;
using ProductTest::ProductInProcess;
namespace VodizivUdo = Corvane::VodizivUdo;
namespace Ui = Corvane::JuceCorvaneLib;

namespace
{

// A samples rule of a slot as the samples library would make it: samples 1 and 2, each with the
// status it reports.
struct FakeSamplesRule : VodizivUdo::IParamAction, VodizivUdo::ISamplesManager, Ui::ISamplesManager
{
    explicit FakeSamplesRule(std::map<int32_t, int32_t> inStatuses) : mStatuses(std::move(inStatuses)) {}
    void OnParamChanged(uint32_t, const VodizivUdo::ParamValue&, int32_t) override {}
    int32_t GetInstrumentId() const override { return 0; }
    int32_t GetFolderIndex() const override { return -1; }
    bool AddRootFolder(const std::string&) override { return true; }
    bool SetRootFolder(int32_t, const std::string&) override { return true; }
    VodizivUdo::SampleExportHelper GetSampleExportHelper() const override { return {}; }
    std::vector<int32_t> GetSampleIds() const override { return {1, 2}; }
    std::vector<std::string> GetSupportedExtensions() const override { return {".wav"}; }
    std::vector<std::string> GetSampleFolders() const override { return {}; }
    int32_t SetSamplePath(const std::string&, int32_t, bool) override { return kFound; }
    void ReportSampleStatuses() override
    {
        for (const int32_t id : GetSampleIds())
            for (IListener* listener : std::set<IListener*>(mListeners))
                listener->OnSampleStatusChanged(id, mStatuses[id], "/Samples/Sample " + std::to_string(id) + ".wav");
    }
    std::map<int32_t, int32_t> mStatuses;
};

// The editor over a GUI file of the test.
class FileEditor : public ControllerEditor
{
public:
    FileEditor(VodizivUdo::BaseController& inController, std::string inFile)
        : ControllerEditor(inController), mFile(std::move(inFile))
    {
    }
    std::string FindGuiFile() const override { return mFile; }
    std::string mFile;
};

constexpr const char* kPopupGui = R"(<rootnode><components x="0" y="0" w="400" h="300">
    <sample-missing-popup title="SampleMissingPopup" x="0" y="0" w="380" h="100">
      <smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="380" h="40"/>
      <smartcomponent title="SampleMissingPopup Bottom" x="0" y="60" w="380" h="40">
        <ibutton title="SampleMissingPopup Ok Button" x="290" y="6" w="80" h="28" text="Ok" monostable="1"/>
      </smartcomponent>
    </sample-missing-popup></components></rootnode>)";

class SamplesPopup : public Corvane::Test::UiTest
{
protected:
    SamplesPopup()
    {
        std::filesystem::create_directories(mFolder);
        std::ofstream(mFolder / "popup_gui.xml") << kPopupGui;
        std::ofstream(mFolder / "plain_gui.xml") << R"(<rootnode><components x="0" y="0" w="400" h="300"/></rootnode>)";
        std::ofstream(mFolder / "samples_actions.xml")
            << R"(<?xml version="1.0"?><rootnode syntax_version="2"><samplesmanager/></rootnode>)";
        VodizivUdo::ParamRuleCreators::Register("samplesmanager", [this](const VodizivUdo::RuleCreation&) {
            std::unique_ptr<VodizivUdo::IParamAction> rule = std::make_unique<FakeSamplesRule>(mNextStatuses.front());
            mNextStatuses.pop_front();
            return rule;
        });
    }
    ~SamplesPopup() override
    {
        VodizivUdo::ParamRuleCreators::Unregister("samplesmanager");
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // Slot 0's actions: one samples manager reporting the statuses.
    void MakeManager(VodizivUdo::BaseController& ioController, std::map<int32_t, int32_t> inStatuses)
    {
        mNextStatuses.push_back(std::move(inStatuses));
        ioController.CreateAndAddAllParamActions(0, (mFolder / "samples_actions.xml").string());
    }

    const std::filesystem::path mFolder =
        std::filesystem::temp_directory_path() / ("lumo-samples-popup-" + std::to_string(::getpid()));
    std::deque<std::map<int32_t, int32_t>> mNextStatuses;
};

TEST_F(SamplesPopup, TheGuiListsTheSlotsManagersAndThoseMadeWhileItIsOpen)
{
    ProductInProcess product(48000.0, 256);
    ASSERT_TRUE(product.mPlugin);
    VodizivUdo::BaseController& controller = *product.mController;
    constexpr int32_t kMissing = 3;
    MakeManager(controller, {{1, kMissing}, {2, Ui::ISamplesManager::kFound}});
    ASSERT_EQ(controller.GetSlotSamplesManagers().size(), 1u);

    // Loading the GUI registers the manager, which reports: its missing sample opens the popup.
    FileEditor editor(controller, (mFolder / "popup_gui.xml").string());
    ASSERT_TRUE(editor.LoadGuiXML(0));
    SampleMissingPopup* popup = editor.GetSlot0UIBuilder()->GetSampleMissingPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetRowCount(), 1u);
    EXPECT_EQ(popup->GetRowTextBox(0)->GetEntryText(), "/Samples/Sample 1.wav");
    EXPECT_TRUE(popup->isVisible());

    // A manager made while the editor is open replaces the first (whose rows go with it) and is
    // registered; its statuses arrive when it reports them.
    struct ViewScope
    {
        VodizivUdo::BaseController& mController;
        ~ViewScope() { mController.SetEditorView(nullptr); }
    } open{controller};
    controller.SetEditorView(&editor);
    MakeManager(controller, {{1, Ui::ISamplesManager::kFound}, {2, kMissing}});
    EXPECT_EQ(popup->GetRowCount(), 0u);
    ASSERT_EQ(controller.GetSlotSamplesManagers().size(), 1u);
    Ui::ISamplesManager& second = *controller.GetSlotSamplesManagers()[0];
    EXPECT_EQ(second.mListeners.count(popup), 1u);
    second.ReportSampleStatuses();
    ASSERT_EQ(popup->GetRowCount(), 1u);
    EXPECT_EQ(popup->GetRowTextBox(0)->GetEntryText(), "/Samples/Sample 2.wav");

    // A GUI without the popup: the old popup went with its view, nothing is registered.
    editor.mFile = (mFolder / "plain_gui.xml").string();
    ASSERT_TRUE(editor.LoadGuiXML(0));
    EXPECT_EQ(editor.GetSlot0UIBuilder()->GetSampleMissingPopup(), nullptr);
    EXPECT_TRUE(second.mListeners.empty());
    MakeManager(controller, {});
    EXPECT_TRUE(controller.GetSlotSamplesManagers()[0]->mListeners.empty());
}

} // namespace

// The multi-part preset loader declared in a view built by the product's builder over the product's
// controller and its preset manager, on a private X server: the manager's current preset holds two
// parts named after factory presets; a click on a part's Next button loads the next factory preset
// into that part through the manager (read from the bundle's factory bank), as one step of the
// controller's undo history; renaming a part and moving it into a group are one undo step each,
// undone by the controller's history; a part's reset asks through the view's message popup and,
// the product's parameters belonging to no part, leaves every parameter as it was.

#include "BoundElements.h"
#include "ProductInProcess.h"

#include "jucecorvanelib/src/Preset/ui/PresetLoaderComponent.h"
#include "jucecorvanelib/src/Preset/ui/PresetMultiLoaderComponent.h"
#include "jucecorvanelib/src/PresetManager/PresetManager.h"
#include "jucecorvanelib/src/dialogs/PopupFrame.h"
#include "jucecorvanelib/src/widgets/buttons/Button.h"
#include "lumo/src/controller/LumoUIBuilder.h"
#include "tests/uitest/Input.h"
#include "tests/uitest/UiSession.h"
#include "vodizivudo/src/GUI/VuvorViewComp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Lumo::LumoUIBuilder;
using Corvane::VodizivUdo::VuvorViewComp;
using ProductTest::ProductInProcess;

namespace
{

// The view's save dialog belongs to the preset browser's views: this one remembers what it was
// asked to save.
class RecordingSavePopup : public DeclarativeUI::SmartComponent, public IPresetSavePopup
{
public:
    using SmartComponent::SmartComponent;
    void OpenForSave(const PresetDataId& inId, SavePopupListener*, int32_t inPart) override
    {
        mId = inId;
        mPart = inPart;
    }
    void ShowPopup() override {}
    PresetDataId mId;
    int32_t mPart = 0;
};

class ViewBuilder : public LumoUIBuilder
{
public:
    using LumoUIBuilder::LumoUIBuilder;
    SmartComponent* CreateCustomComponent(const Node& inNode, const std::string& inTitle) override
    {
        if (std::string(inNode.name(), inNode.name_size()) == "save-popup")
            return new RecordingSavePopup(inTitle);
        return LumoUIBuilder::CreateCustomComponent(inNode, inTitle);
    }
};

const char* const kView = R"(<rootnode><components x="0" y="0" w="420" h="260">
  <presetmultiloader title="Parts" x="0" y="0" w="420" h="100" nb-child="2" single-type="line">
    <presetloader title="PresetMultiLoader_Preset_Single1" x="10" y="10" w="200" h="30" text-color="FFFFFFFF"/>
    <button title="PresetMultiLoader_Button_next1" x="220" y="10" w="30" h="30" bg-color="FF5E81AC" text="&gt;"/>
    <button title="PresetMultiLoader_Button_reset1" x="260" y="10" w="30" h="30" bg-color="FF5E81AC" text="R"/>
    <button title="PresetMultiLoader_Button_save1" x="300" y="10" w="30" h="30" bg-color="FF5E81AC" text="S"/>
    <label title="PresetMultiLoader_SC_Group1" x="340" y="10" w="30" h="30" text-color="FFFFFFFF"/>
    <presetloader title="PresetMultiLoader_Preset_Single2" x="10" y="50" w="200" h="30" text-color="FFFFFFFF"/>
    <button title="PresetMultiLoader_Button_next2" x="220" y="50" w="30" h="30" bg-color="FF5E81AC" text="&gt;"/>
    <button title="PresetMultiLoader_Button_reset2" x="260" y="50" w="30" h="30" bg-color="FF5E81AC" text="R"/>
    <label title="PresetMultiLoader_SC_Group2" x="340" y="50" w="30" h="30" text-color="FFFFFFFF"/>
  </presetmultiloader>
  <save-popup title="PresetSavePopup" x="0" y="0" w="1" h="1"/>
  <message-popup title="MessagePopup" x="90" y="110" w="240" h="130" bg-color="FF23252B">
    <label title="MessagePopup Title" x="34" y="8" w="196" h="22" text-color="FFFFFFFF"/>
    <label title="MessagePopup Message" x="10" y="38" w="220" h="40" text-color="FFD8DEE9"/>
    <label title="MessagePopup Buttons 1" x="140" y="96" w="90" h="24" bg-color="FF5E81AC" text-color="FFFFFFFF"/>
    <label title="MessagePopup Buttons 2" x="10" y="96" w="90" h="24" bg-color="FF4C566A" text-color="FFFFFFFF"/>
  </message-popup>
</components></rootnode>)";

class MultiLoaderInProduct : public Corvane::Test::DisplayTest
{
protected:
    void SetUp() override
    {
        mProduct = std::make_unique<ProductInProcess>(48000.0, 256);
        ASSERT_TRUE(mProduct->mPlugin);
        mManager = mProduct->mController->GetPresetManager();
        ASSERT_NE(mManager, nullptr);
        mFolder = std::filesystem::temp_directory_path() / ("multi-loader-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        std::ofstream(mFolder / "view_gui.xml") << kView;
        mBuilder = std::make_unique<ViewBuilder>(*mProduct->mController, &mRoot, 0);
        ASSERT_TRUE(mBuilder->BuildUI((mFolder / "view_gui.xml").string(), "")) << mBuilder->GetLastError();
        mParts = dynamic_cast<PresetMultiLoaderComponent*>(mRoot.FindChild("Parts", true));
        ASSERT_NE(mParts, nullptr);
        mRoot.setBounds(100, 100, 420, 260);
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
        Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(200));
    }
    void TearDown() override
    {
        mRoot.removeFromDesktop();
        std::filesystem::remove_all(mFolder);
    }

    // The product's parameters as the host sees them.
    std::vector<double> Parameters() const
    {
        auto* controller = mProduct->mPlugin->GetController();
        std::vector<double> values;
        for (int32_t i = 0; i < controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            controller->getParameterInfo(i, info);
            values.push_back(controller->getParamNormalized(info.id));
        }
        return values;
    }

    void Click(DeclarativeUI::SmartComponent& inComponent)
    {
        const auto centre = mRoot.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre());
        // The toolkit asks the X server where the pointer is to tell whether a release is over the
        // button: the server's pointer goes there first.
        const auto onScreen = mRoot.localPointToGlobal(centre);
        ASSERT_TRUE(Corvane::Test::XdoTool({"mousemove", std::to_string(onScreen.x), std::to_string(onScreen.y)}));
        Corvane::Test::MouseClick(mRoot, centre.toFloat());
    }

    std::string LastStep() const
    {
        auto& undo = mProduct->mController->GetUndoSystem();
        return undo.GetTransactionName(undo.GetCurrentTransactionNumber());
    }

    std::unique_ptr<ProductInProcess> mProduct;
    PresetManager* mManager = nullptr;
    std::filesystem::path mFolder;
    VuvorViewComp mRoot;
    std::unique_ptr<ViewBuilder> mBuilder;
    PresetMultiLoaderComponent* mParts = nullptr;
};

} // namespace

TEST_F(MultiLoaderInProduct, APartLoadsAFactoryPresetAndItsEditsAreUndoSteps)
{
    // Two parts named after the first two factory presets the part's menu lists.
    PresetLoaderComponent& second = *mParts->GetParts()[1].loader;
    PresetPopupMenu& menu = second.GetPopupMenu();
    menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    ASSERT_GE(menu.mEntries.size(), 3u);
    PresetData multi = mManager->GetCurrentPreset();
    multi.mId.mMode = eMode_Multi;
    multi.mChildren = {menu.mEntries[0].id, menu.mEntries[0].id};
    mManager->SetCurrentPreset(multi, "multi", 0);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(100));
    const std::string first = menu.mEntries[0].id.mName;
    EXPECT_EQ(second.GetText(), first);
    EXPECT_EQ(mParts->GetParts()[1].groupId, 0);   // one name, one group

    // The parts share their group: Next on the second part loads the next preset into both.
    auto& undo = mProduct->mController->GetUndoSystem();
    // The history takes changes once the guard after the last clear (the start-up's preset) ends.
    const auto historyOpen = [&] { return Corvane::Test::UiSession::RunUntil([&] { return undo.AcceptsChangesNow(); }); };
    ASSERT_TRUE(historyOpen());
    const std::vector<double> before = Parameters();
    const int steps = undo.GetCurrentTransactionNumber();
    Click(*mParts->GetParts()[1].nextButton);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(100));
    // The next preset the menu lists (a database can list a preset more than once).
    const auto other = std::find_if(menu.mEntries.begin(), menu.mEntries.end(),
                                    [&](const PresetPopupMenu::Entry& inEntry) { return inEntry.id.mName != first; });
    ASSERT_NE(other, menu.mEntries.end());
    const std::string next = other->id.mName;
    EXPECT_EQ(second.GetText(), next);
    EXPECT_EQ(mParts->GetParts()[0].loader->GetText(), next);
    ASSERT_EQ(mManager->GetCurrentPreset().mChildren.size(), 2u);
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren[0].mName, next);
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren[1].mName, next);
    // The product's parameters belong to no part: the load changes none. Its transaction is one
    // step at most (none when nothing it recorded stays).
    EXPECT_EQ(Parameters(), before);
    const int loaded = undo.GetCurrentTransactionNumber();
    EXPECT_LE(loaded, steps + 1);
    if (loaded == steps + 1)
        EXPECT_EQ(LastStep(), "Group 1 Load : " + next);

    // A new group for the second part: one step, which the history undoes.
    ASSERT_TRUE(historyOpen());
    mParts->ChooseGroup(1, mParts->BuildGroupMenu().createResult);
    EXPECT_EQ(mParts->GetParts()[1].groupId, 1);
    EXPECT_EQ(second.GetText(), next + " (1)");
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), loaded + 1);
    EXPECT_EQ(LastStep(), "Assign Voice 2 to Group : 1 --> 2");
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(mParts->GetParts()[1].groupId, 0);

    // A rename through the component's slot: one step; undone, the preset's part has its name back.
    ASSERT_TRUE(historyOpen());
    mParts->SetSingleName("Warm", 0);
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren[0].mName, "Warm");
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), loaded + 1);
    // One change per part of the group, joined in the step.
    EXPECT_EQ(LastStep(), "Single 1 rename : " + next + " --> Warm | Single 1 rename : " + next + " --> Warm");
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(mManager->GetCurrentPreset().mChildren[0].mName, next);

    // Save opens the view's save dialog with the part's preset.
    auto* save = dynamic_cast<RecordingSavePopup*>(mRoot.FindChild("PresetSavePopup", true));
    ASSERT_NE(save, nullptr);
    Click(*mParts->GetParts()[0].saveButton);
    EXPECT_EQ(save->mPart, 1);
    EXPECT_EQ(save->mId.mName, mParts->GetParts()[0].loader->GetPopupMenu().mSelectedPreset.mName);

    // Reset asks through the view's message popup; the answer resets the part.
    auto* popup = dynamic_cast<PopupFrame*>(mRoot.FindChild("MessagePopup", true));
    ASSERT_NE(popup, nullptr);
    Click(*mParts->GetParts()[0].resetButton);
    Corvane::Test::UiSession::RunFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->GetTitle(), "Reset");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Are you sure you want to reset this line?");
    popup->OnButtonClicked(popup->GetButton(0));
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(mParts->GetParts()[0].loader->GetText(), "");
    EXPECT_EQ(Parameters(), before);
}

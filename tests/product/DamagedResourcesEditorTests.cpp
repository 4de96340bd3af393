// The product's editor as a host opens it, over an instance whose installed resources hold a
// damaged file (the panel's documents, a font): the editor shows its error screen, and the
// instance restores a project's state through its controller before the editor opens and through
// its component while the screen shows, and saves what it restored each time: the values, and
// without the GUI document (no preset browser then) the browser's view entries as they came.
// (A file missing from the copy would be found in the source tree by this program's resource
// lookup: missing files are the SDK editor host's tests, on bundles alone.)

#include "BundleCopy.h"
#include "ProductEditorView.h"
#include "ProductInProcess.h"
#include "ProjectStates.h"

#include "tests/uitest/UiSession.h"
#include "tools/host/HostPlugFrame.h"
#include "vodizivudo/src/GUI/VuvorBaseView.h"
#include "vodizivudo/src/VST3/sdk/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <X11/Xlib.h>

using namespace ProductTest;
using Corvane::Test::UiSession;
using namespace std::chrono_literals;

namespace
{

struct Damage
{
    const char* mName;
    const char* mFile;    // in the resources
    const char* mBytes;
    bool mBrowser;        // the instance has its preset browser (its GUI document reads)
};

const Damage kDamages[] = {
    {"GuiDocumentEmptied", "Lumo V_gui.xml", "", false},
    {"GuiDocumentReplacedByText", "Lumo V_gui.xml", "not what it should be", false},
    {"SectionDocumentReplacedByText", "panel/browser.xml", "not what it should be", true},
    {"FontReplacedByText", "fonts/Corvane.ttf", "not what it should be", true},
};

// A bundle copy with the damage made, before an instance reads it.
struct DamagedBundle : BundleCopy
{
    explicit DamagedBundle(const Damage& inDamage) : BundleCopy(inDamage.mName)
    {
        Replace(inDamage.mFile, inDamage.mBytes);
    }
};

class DamagedResourcesEditor : public Corvane::Test::DisplayTest, public ::testing::WithParamInterface<Damage>
{
protected:
    void TearDown() override
    {
        if (mView)
        {
            mView->removed();
            mView->setFrame(nullptr);
            mView = nullptr;
        }
        if (mDisplay != nullptr)
        {
            if (mWindow != 0)
                XDestroyWindow(mDisplay, mWindow);
            XCloseDisplay(mDisplay);
        }
    }

    std::string Saved()
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(mProduct.mPlugin->GetState(bytes));
        return std::string(bytes.begin(), bytes.end());
    }

    // createView, the frame and attached to a window of the host, as a host opens an editor.
    Corvane::VodizivUdo::VuvorBaseView* OpenEditor()
    {
        mView = CreateProductEditorView(*mProduct.mPlugin->GetController());
        if (!mView)
            return nullptr;
        EXPECT_EQ(mView->setFrame(mFrame.get()), Steinberg::kResultTrue);
        mDisplay = XOpenDisplay(UiSession::DisplayName().c_str());
        if (mDisplay == nullptr || (mWindow = AttachToHostWindow(mDisplay, *mView)) == 0)
            return nullptr;
        return dynamic_cast<Corvane::VodizivUdo::VuvorBaseView*>(mView.get());
    }

    DamagedBundle mBundle{GetParam()};
    ProductInProcess mProduct{48000.0, 256, false, mBundle.GetResources().string()};
    Steinberg::IPtr<Corvane::Host::HostPlugFrame> mFrame{new Corvane::Host::HostPlugFrame(), false};
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    Display* mDisplay = nullptr;
    Window mWindow = 0;
};

} // namespace

TEST_P(DamagedResourcesEditor, TheStateIsRestoredAndSavedBeforeAndWhileTheErrorScreenShows)
{
    const Damage& damage = GetParam();
    ASSERT_TRUE(mProduct.mPlugin);

    // Before the editor opens, through the controller.
    const std::string project = ProjectState(Saved());
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream(
            new Steinberg::MemoryStream(project.data(), project.size()), false);
        ASSERT_EQ(mProduct.mPlugin->GetController()->setState(stream.get()), Steinberg::kResultOk);
    }
    const PresetData restored = ParseState(Saved());
    EXPECT_EQ(restored.mValues.at("MasterVolume"), 0.6f);
    EXPECT_EQ(restored.mValues.at("Osc1_DCWBase"), 0.8f);
    if (!damage.mBrowser)
    {
        EXPECT_EQ(BrowserEntries(restored), BrowserEntries(ParseState(project)));
    }

    Corvane::VodizivUdo::VuvorBaseView* view = OpenEditor();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(UiSession::RunUntil([&] { return view->GetComponent() != nullptr; }, 30s));
    // The error screen, for that file.
    EXPECT_EQ(view->GetComponent()->GetFailureText().rfind(std::string("The plug-in's file ") + damage.mFile + " is damaged", 0), 0u)
        << view->GetComponent()->GetFailureText();
    // While the error screen shows, through the component as a host restores a project.
    PresetData again = restored;
    again.mValues["MasterVolume"] = 0.3f;
    const std::string other = WriteState(again);
    ASSERT_TRUE(mProduct.mPlugin->SetState(std::vector<uint8_t>(other.begin(), other.end())));
    const PresetData saved = ParseState(Saved());
    EXPECT_EQ(saved.mValues, again.mValues);
    EXPECT_EQ(BrowserEntries(saved), BrowserEntries(restored));
    mView->removed();
    mView->setFrame(nullptr);
    mView = nullptr;
    EXPECT_EQ(ParseState(Saved()).mValues, again.mValues);
}

INSTANTIATE_TEST_SUITE_P(Resources, DamagedResourcesEditor, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& inInfo) { return std::string(inInfo.param.mName); });

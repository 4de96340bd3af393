// What an NKS host meets through the whole controller: the same interface answers from every
// interface pointer of the object, pages that hold every automatable parameter, the pages' menu
// the developer export shows, the vendor calls that reach the NKS channel, and the key colours
// half a second after the view is created.

#include "ControllerTestUtils.h"

#include "vodizivudo/src/VST3/ControllerServices.h"
#include "vodizivudo/src/VST3/NKSHostNotifier.h"
#include "vodizivudo/src/VST3/NKSInterfaces.h"
#include "vodizivudo/src/VST3/NKSPages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace ControllerTest;
using namespace Corvane::VodizivUdo;

namespace
{

// An editor that makes no view and records the menus the controller shows through it.
struct MenuRecorder : IControllerEditor
{
    // Because no view is made, createView on the controller returns null in these tests even when
    // it succeeds in creating the editor.
    Steinberg::IPlugView* CreateView() override { return nullptr; }
    void OnViewDestroyed(Steinberg::Vst::EditorView*) override {}
    bool LoadGuiXML(int32_t) override { return true; }
    int32_t RebuildEditor() override { return 0; }
    void ShowPartEditor(uint32_t) override {}
    void ShowMenuAtMouse(const std::vector<MenuEntry>& inEntries) override { mMenus.push_back(inEntries); }
    // One element per call, empty menus included, so the size counts the calls and the index gives
    // their order.
    std::vector<std::vector<MenuEntry>> mMenus;
};

// Puts a MenuRecorder in place of the real editor, so that createView and the export run through
// the controller without a GUI. The factory table is shared beyond this fixture, so the previous
// editor factory is saved in SetUp and put back in TearDown.
class NKSHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        auto& factories = GetControllerServiceFactories();
        mPreviousEditor = factories.mEditor;
        // The controller receives ownership of the editor, and mEditor only observes the one made
        // last. It stays null until the factory runs, so a test has to call createView before it
        // reads the menus.
        factories.mEditor = [this](BaseController&) {
            auto editor = std::make_unique<MenuRecorder>();
            mEditor = editor.get();
            return std::unique_ptr<IControllerEditor>(std::move(editor));
        };
    }
    void TearDown() override
    {
        GetControllerServiceFactories().mEditor = mPreviousEditor;
        // The callback set by ListenAsNKSHost writes to mColours through this fixture. It has to
        // go here, while the members still exist, because mColours is destroyed before mInstance
        // and a late call would write to a dead vector.
        Controller().GetNKSHostNotifier().SetHostInterface({});
    }
    BaseController& Controller() { return *mInstance.mController; }

    // The keys and colours sent through a host's NKS interface.
    void ListenAsNKSHost()
    {
        // A two-byte payload is read as a key followed by its colour and copied during the call.
        // Payloads of other sizes are not recorded, but they are answered with 1 as well.
        Controller().GetNKSHostNotifier().SetHostInterface([this](int32_t, intptr_t inSize, void* inPayload) -> intptr_t {
            if (inSize == 2)
                mColours.emplace_back(static_cast<const uint8_t*>(inPayload)[0], static_cast<const uint8_t*>(inPayload)[1]);
            return 1;
        });
    }

    ControllerInstance mInstance;
    std::function<std::unique_ptr<IControllerEditor>(BaseController&)> mPreviousEditor;
    MenuRecorder* mEditor = nullptr;
    std::vector<std::pair<int, int>> mColours;
};

// HOME pointed at a folder of this test for the scope.
struct TestHome
{
    // The process id in the folder name keeps test programs running side by side apart. Within one
    // process the path is the same each time, so two of these must not be alive together: the
    // second would delete the first one's folder. Leftovers of an earlier run are removed before
    // the folder is made.
    explicit TestHome(bool inWithDesktop)
        : mPath(std::filesystem::temp_directory_path() / ("nks-host-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(inWithDesktop ? mPath / "Desktop" : mPath);
        // The value is copied into a string before setenv runs, since changing the variable may
        // invalidate the pointer getenv returned.
        const char* previous = std::getenv("HOME");
        mPrevious = previous != nullptr ? previous : "";
        ::setenv("HOME", mPath.c_str(), 1);
    }
    ~TestHome()
    {
        ::setenv("HOME", mPrevious.c_str(), 1);
        std::filesystem::remove_all(mPath);
    }
    std::filesystem::path mPath;
    std::string mPrevious;
};

// A file that cannot be opened gives an empty string, so a missing export shows up later, when the
// menu's items are compared with no lines at all.
std::string ReadNKSHostFile(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(NKSHost, EveryInterfacePointerGivesTheSameAnswers)
{
    BaseController& c = Controller();
    // The controller inherits FUnknown along several paths, so each cast yields a pointer into a
    // different part of the same object, and a host may query through any of them. The cast to
    // IPluginBase goes through ComponentBase to name one path, as IComponent and IEditController
    // each bring an IPluginBase of their own.
    const std::vector<std::pair<const char*, Steinberg::FUnknown*>> entries = {
        {"primary", static_cast<Steinberg::FObject*>(&c)},
        {"plug-in base", static_cast<Steinberg::IPluginBase*>(static_cast<Steinberg::Vst::ComponentBase*>(&c))},
        {"connection point", static_cast<Steinberg::Vst::IConnectionPoint*>(&c)},
        {"edit controller", static_cast<Steinberg::Vst::IEditController*>(&c)},
        {"edit controller 2", static_cast<Steinberg::Vst::IEditController2*>(&c)},
        {"unit info", static_cast<Steinberg::Vst::IUnitInfo*>(&c)},
        {"component", static_cast<Steinberg::Vst::IComponent*>(&c)},
        {"audio processor", static_cast<Steinberg::Vst::IAudioProcessor*>(&c)},
        {"context requirements", static_cast<Steinberg::Vst::IProcessContextRequirements*>(&c)},
        {"MIDI mapping", static_cast<Steinberg::Vst::IMidiMapping*>(&c)},
        {"NKS vendor calls", static_cast<nks::INKS1Plugin*>(&c)},
        {"NKS metadata", static_cast<nks::INKSMetadataPlugin*>(&c)},
    };
    static constexpr Steinberg::TUID kLatency = V3_ID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
    static constexpr Steinberg::TUID kUnknown = V3_ID(0x0F0E0D0C, 0x0B0A0908, 0x07060504, 0x03020100);
    // The expected values are compared as raw addresses, so each must be cast to its interface
    // before it becomes a void pointer. The address of another base would be a different number
    // and would give the caller the wrong function table.
    const std::vector<std::pair<const Steinberg::TUID*, void*>> answers = {
        {&Steinberg::Vst::IMidiMapping::iid, static_cast<Steinberg::Vst::IMidiMapping*>(&c)},
        {&nks::INKS1Plugin::iid, static_cast<nks::INKS1Plugin*>(&c)},
        {&nks::INKSMetadataPlugin::iid, static_cast<nks::INKSMetadataPlugin*>(&c)},
        {&Steinberg::Vst::IComponent::iid, static_cast<Steinberg::Vst::IComponent*>(&c)},
        {&Steinberg::Vst::IAudioProcessor::iid, static_cast<Steinberg::Vst::IAudioProcessor*>(&c)},
        {&Steinberg::Vst::IProcessContextRequirements::iid, static_cast<Steinberg::Vst::IProcessContextRequirements*>(&c)},
        {&Steinberg::Vst::IEditController::iid, static_cast<Steinberg::Vst::IEditController*>(&c)},
    };
    // Refusals: the presentation latency leaves the out pointer as it was, the SDK base's own
    // refusal of an unknown id clears it.
    const std::vector<std::pair<const Steinberg::TUID*, void*>> refusals = {{&kLatency, &c}, {&kUnknown, nullptr}};
    // Reads the reference count without changing it: release returns the count that remains, which
    // after the matching addRef is the count before the call. Adding first also keeps the release
    // from destroying the object.
    const auto count = [&c] {
        c.addRef();
        return c.release();
    };
    const auto before = count();
    for (const auto& [entryName, entry] : entries)
    {
        SCOPED_TRACE(entryName);
        for (const auto& [iid, expected] : answers)
        {
            void* out = nullptr;
            EXPECT_EQ(entry->queryInterface(*iid, &out), Steinberg::kResultOk);
            EXPECT_EQ(out, expected);
            // A granted query must add exactly one reference, whichever pointer was asked; the
            // release below gives it back so that the next round starts from the same count.
            EXPECT_EQ(count(), before + 1);
            c.release();
        }
        for (const auto& [iid, expected] : refusals)
        {
            // The out pointer starts at a non-null value, so that being left alone and being
            // cleared can be told apart.
            void* out = &c;
            EXPECT_EQ(entry->queryInterface(*iid, &out), Steinberg::kNoInterface);
            EXPECT_EQ(out, expected);
        }
    }
    // Equal counts at the end show that the refused queries took no reference either.
    EXPECT_EQ(count(), before);
}

TEST_F(NKSHost, PagesHoldEveryAutomatableParameterOnce)
{
    // The host's automatable parameters of slot 0, the MIDI-CC helpers apart (the host drives
    // those through its MIDI mapping).
    std::set<uint32_t> automatable;
    for (Steinberg::int32 i = 0; i < Controller().getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(Controller().getParameterInfo(i, info), Steinberg::kResultOk);
        const ParamDescriptor* descriptor = Controller().GetParamDescriptor(info.id);
        if ((info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0 && descriptor != nullptr &&
            descriptor->mVstFlags != kVstMidiCCHelper)
            automatable.insert(info.id);
    }
    // Without this check an empty set would pass the search for missing parameters without testing
    // anything.
    ASSERT_GT(automatable.size(), 100u);
    // A multiset keeps repeated ids, which a set would merge and so hide a parameter placed on two
    // pages.
    std::multiset<uint32_t> paged;
    for (const NKSGroup& group : Controller().BuildNKSGroups())
        for (const NKSSection& section : group.mSections)
            for (const NKSParamEntry& entry : section.mParams)
                paged.insert(entry.mId);
    std::set<uint32_t> missing;
    for (uint32_t id : automatable)
        if (paged.count(id) == 0)
            missing.insert(id);
    // googletest evaluates the streamed message only when the expectation fails, so the first
    // element is read only when there is one.
    EXPECT_TRUE(missing.empty()) << missing.size() << " automatable parameters on no page, the first "
                                 << Controller().GetParamDescriptor(*missing.begin())->mName;
    for (uint32_t id : paged)
        EXPECT_EQ(paged.count(id), 1u) << "parameter " << id << " on several pages";
}

TEST_F(NKSHost, ExportShowsWhatItWroteAsAMenu)
{
    ASSERT_EQ(Controller().createView("editor"), nullptr);
    ASSERT_NE(mEditor, nullptr);
    std::string written;
    {
        // The folder is deleted and HOME restored at the end of this block, so the file has to be
        // read inside it.
        const TestHome home(true);
        Controller().ExportNKSPages();
        written = ReadNKSHostFile(home.mPath / "Desktop" / "Lumo V_NKS2.txt");
    }
    ASSERT_EQ(mEditor->mMenus.size(), 1u);
    const std::vector<MenuEntry>& menu = mEditor->mMenus[0];
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu[0].mText, "Performance");

    // The menu's items, in their order, are the file's entry lines; numbered from 1.
    std::vector<std::string> items;
    int32_t next = 1;
    // Collects the leaves depth first, which is the order they are shown in. It is a std::function
    // because the lambda has to call itself for the sub-menus. An entry without a sub-menu and
    // with id 0 is not an item and takes no number.
    std::function<void(const MenuEntry&)> walk = [&](const MenuEntry& inEntry) {
        if (inEntry.mSubMenu.empty() && inEntry.mId != 0)
        {
            EXPECT_EQ(inEntry.mId, next++) << inEntry.mText;
            items.push_back(inEntry.mText);
        }
        for (const MenuEntry& sub : inEntry.mSubMenu)
            walk(sub);
    };
    for (const MenuEntry& entry : menu)
        walk(entry);
    std::vector<std::string> lines;
    std::istringstream text(written);
    std::vector<std::string> groups;
    // Each prefix counts only at the start of the line. The two dash forms cannot be confused: the
    // fourth character of "----- " is a dash, where "--- " needs a space. The two fixed headings
    // are left out, so that groups holds the group names alone.
    for (std::string line; std::getline(text, line);)
        if (line.rfind("--- ", 0) == 0)
            lines.push_back(line.substr(4));
        else if (line.rfind("----- ", 0) == 0)
            lines.push_back(line.substr(6));
        else if (line.rfind("# ", 0) == 0 && line != "# PERFORMANCE" && line != "# GROUPS")
            groups.push_back(line.substr(2));
    EXPECT_EQ(items, lines);
    // The extra entry is the Performance menu at index 0, which is why group g is found at menu[g
    // + 1] below.
    ASSERT_EQ(menu.size(), groups.size() + 1);

    // A group of several sections holds one sub-menu per section, a group of one its entries.
    const std::vector<NKSGroup> pages = Controller().BuildNKSGroups();
    ASSERT_EQ(pages.size(), groups.size());
    for (size_t g = 0; g < pages.size(); ++g)
    {
        SCOPED_TRACE(pages[g].mName);
        const MenuEntry& entry = menu[g + 1];
        EXPECT_EQ(entry.mText, pages[g].mName);
        if (pages[g].mSections.size() > 1)
        {
            ASSERT_EQ(entry.mSubMenu.size(), pages[g].mSections.size());
            for (size_t s = 0; s < pages[g].mSections.size(); ++s)
                EXPECT_EQ(entry.mSubMenu[s].mText, pages[g].mSections[s].mName);
        }
        else
            EXPECT_EQ(entry.mSubMenu.size(), pages[g].mSections.front().mParams.size());
    }

    // A desktop that cannot take the file: nothing is written and the menu holds nothing.
    const TestHome noDesktop(false);
    Controller().ExportNKSPages();
    // The failed export still shows a menu, so the count goes from 1 to 2 and it is the new menu's
    // emptiness that tells of the failure.
    ASSERT_EQ(mEditor->mMenus.size(), 2u);
    EXPECT_TRUE(mEditor->mMenus[1].empty());
    EXPECT_FALSE(std::filesystem::exists(noDesktop.mPath / "Desktop"));
}

TEST_F(NKSHost, TheViewBringsTheKeyColoursHalfASecondLater)
{
    // Time moves only as the test advances it, so the delay can be checked to the millisecond
    // without waiting.
    MovedClock clock;
    // An ordinary host: no colours follow the view.
    Controller().createView("editor");
    EXPECT_FALSE(Controller().GetNKSColorUpdaterTimer().IsRunning());

    // The host interface must be set before the view is created: the view made without one left
    // the timer stopped.
    ListenAsNKSHost();
    Controller().createView("editor");
    EXPECT_TRUE(Controller().GetNKSColorUpdaterTimer().IsRunning());
    // The steps of 499 and 1 fix the delay at 500 milliseconds, with nothing sent at 499 and all
    // the keys at 500.
    clock.Advance(std::chrono::milliseconds(499));
    Controller().DispatchMessages();
    EXPECT_TRUE(mColours.empty()) << "sent before its time";
    clock.Advance(std::chrono::milliseconds(1));
    Controller().DispatchMessages();
    // The shipped instrument has no split: every key is playable.
    ASSERT_EQ(mColours.size(), 128u);
    // The colours must arrive in ascending key order, one pair per key, since the position in the
    // vector is compared with the key number.
    for (int key = 0; key < 128; ++key)
        EXPECT_EQ(mColours[size_t(key)], std::make_pair(key, 16));
    EXPECT_FALSE(Controller().GetNKSColorUpdaterTimer().IsRunning());

    // Once only.
    clock.Advance(std::chrono::milliseconds(1000));
    Controller().DispatchMessages();
    // A timer that repeated would have sent a second set by now, giving 256 pairs.
    EXPECT_EQ(mColours.size(), 128u);
}

TEST_F(NKSHost, VendorCallsReachTheControllersNKSChannel)
{
    void* answer = nullptr;
    ASSERT_EQ(Controller().queryInterface(nks::INKS1Plugin::iid, &answer), Steinberg::kResultOk);
    auto* vendor = static_cast<nks::INKS1Plugin*>(answer);
    // A view-mode request is answered and noted; the 'NI' 12 request fills in its answer.
    uint8_t viewMode[8] = {1};
    // A request packs its tag into the upper 16 bits and its number into the lower 16. The
    // view-mode request uses kTagni, a different tag from the kTagNI of the requests below.
    EXPECT_EQ(vendor->ForwardNKSVendorCall(int32_t((NKSHostNotifier::kTagni << 16) | 13), 4, viewMode), 1);
    EXPECT_TRUE(Controller().GetNKSHostNotifier().TakeViewModeChanged());
    // Starts at 0 so that the 3 checked below can only have been written by the call.
    int32_t version = 0;
    EXPECT_EQ(vendor->ForwardNKSVendorCall(int32_t((NKSHostNotifier::kTagNI << 16) | 12), 0, &version), 1);
    EXPECT_EQ(version, 3);
    // Requests the channel does not know are refused.
    EXPECT_EQ(vendor->ForwardNKSVendorCall(int32_t((NKSHostNotifier::kTagNI << 16) | 99), 0, &version), 0);
    // The request before this one pairs a known tag with an unknown number, and this one pairs the
    // known number 12 with an unknown tag, so both halves of the code have to match.
    EXPECT_EQ(vendor->ForwardNKSVendorCall(int32_t((0x4142u << 16) | 12), 0, &version), 0);
    // Gives back the reference that queryInterface added.
    vendor->release();
}

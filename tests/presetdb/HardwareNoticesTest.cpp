// The browser passes its notices on to the hardware controller's manager, and only while one is
// handled.

#include "BrowserViewDoubles.h"

#include <gtest/gtest.h>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;

namespace
{
// Writes each notice as a short string into one vector, so a single comparison checks which
// notices arrived, their arguments and their order.
class NoticeRecorder : public RecordingHardware
{
public:
    void ShowCurrentPreset(bool flag) override { heard.push_back(std::string("current ") + (flag ? "1" : "0")); }
    void ShowPreset(const PresetData& preset) override
    {
        // The suffix appears only when the preset carries values, so a plain "preset Alpha" also
        // shows that the value list was empty.
        heard.push_back("preset " + preset.mId.mName + (preset.mValues.empty() ? "" : " with values"));
    }
    void ShowBrowseTexts(const BrowseDisplayTexts& texts) override { heard.push_back("texts " + texts.itemText); }
    void NotifyPartAction(int32_t part) override { heard.push_back("part " + std::to_string(part)); }
    void NotifyPartsChanged() override { heard.push_back("parts"); }
    void NotifyBrowserOpened() override { heard.push_back("opened"); }
    std::vector<std::string> heard;
};

class HardwareManager : public RecordingPresetManager
{
public:
    // Reads the flag on every call, so the test can switch hardware on after the browser is built.
    IOutputHWManager* GetOutputHWManager() override { return withHardware ? &hardware : nullptr; }
    NoticeRecorder hardware;
    bool withHardware = false;
};
} // namespace

TEST(HardwareNotices, ReachTheManagerOnlyWhileOneIsHandled)
{
    TempFolder folder;
    // Declared before the browser, which takes its address, so it is destroyed after it.
    HardwareManager manager;
    PresetBrowserController browser(folder.File("db.db3"), &manager,
                                    std::vector<std::string>{GetInstrumentName(kOwnInstrumentId, true)});
    PresetDataId id;
    id.mName = "Alpha";
    BrowseDisplayTexts texts;
    texts.itemText = "Bass";
    auto notifyAll = [&] {
        browser.ShowCurrentPresetOnDevice(true);
        browser.NotifyHardwarePartAction(2);
        browser.NotifyHardwarePartsChanged();
        browser.NotifyHardwareBrowserOpened();
        browser.ShowPresetOnDevice(id);
        browser.ShowBrowseTextOnDevice(texts);
    };
    notifyAll();
    // With a null manager, all six calls must return normally and record nothing.
    EXPECT_TRUE(manager.hardware.heard.empty());
    manager.withHardware = true;
    notifyAll();
    // Exact equality also fails if notices from the first round were held back and delivered now,
    // or if one arrived twice.
    EXPECT_EQ(manager.hardware.heard,
              (std::vector<std::string>{"current 1", "part 2", "parts", "opened", "preset Alpha", "texts Bass"}));
    EXPECT_FALSE(browser.IsToolbarMenuShowing());
}

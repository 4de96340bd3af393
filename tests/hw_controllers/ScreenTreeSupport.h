#pragma once
// A hardware-controller manager over a controller initialised with the shipped resources (its
// delayed tasks, which run the screens' timers, run on this thread), and the screen trees it
// builds from documents the tests write.

#include "tests/controller/ControllerTestUtils.h"
#include "vodizivudo/src/Midi/Controllers/MidiControllerBrowser.h"
#include "vodizivudo/src/Midi/OutputHWManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <thread>
#include <unistd.h>

namespace HardwareTest
{

using Bytes = std::vector<uint8_t>;

// The bytes of a text of a message, and the parts of a message joined.
inline Bytes Text(std::string_view inText)
{
    return Bytes(inText.begin(), inText.end());
}
inline Bytes Join(std::initializer_list<Bytes> inParts)
{
    Bytes joined;
    for (const Bytes& part : inParts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

class ScreenTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(mInstance.Initialize(), Steinberg::kResultOk);
        mManager = std::make_unique<Corvane::VodizivUdo::OutputHWManager>(*mInstance.mController);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override
    {
        mManager.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    // Builds the tree of a document whose "syxcomponents" and "actions" hold the texts; the
    // messages the browser sends are recorded.
    bool Build(const std::string& inComponents, const std::string& inActions = {}, const std::string& inConstants = {})
    {
        const std::string path = (mFolder / "screens.xml").string();
        std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><constants>" << inConstants
                            << "</constants><syxcomponents>" << inComponents << "</syxcomponents><actions>" << inActions
                            << "</actions></rootnode>\n";
        mSent.clear();
        mConnection.disconnect();
        if (!mManager->BuildSysexBrowserAt(path, "Test Keyboard"))
            return false;
        if (Corvane::VodizivUdo::MidiControllerBrowser* browser = mManager->GetSysexBrowser())
            mConnection = browser->mMessageOut.connect([this](const Bytes& inBytes) { mSent.push_back(inBytes); });
        return true;
    }
    template <class T = Corvane::VodizivUdo::SysexComponent>
    T& Find(const std::string& inName)
    {
        std::vector<Corvane::VodizivUdo::SysexComponent*> stack{mManager->GetRootComponent()};
        while (!stack.empty())
        {
            Corvane::VodizivUdo::SysexComponent* component = stack.back();
            stack.pop_back();
            if (component->GetName() == inName)
                if (T* found = dynamic_cast<T*>(component))
                    return *found;
            for (const auto& child : component->GetChildren())
                stack.push_back(child.get());
        }
        throw std::runtime_error("no component " + inName);
    }
    // Runs the controller's message work (the timers) until the condition holds; false after the
    // limit.
    template <class Pred>
    bool PumpUntil(Pred inPred, std::chrono::milliseconds inLimit = std::chrono::milliseconds(5000))
    {
        const auto end = std::chrono::steady_clock::now() + inLimit;
        while (!inPred())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            mInstance.mController->RunMessageTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Event(Corvane::VodizivUdo::HardwareEvent inEvent) { mManager->DispatchHardwareEvent(inEvent); }
    void Button(int32_t inIndex, bool inPressed)
    {
        Corvane::VodizivUdo::HardwareEvent event;
        event.type = Corvane::VodizivUdo::HardwareEvent::kButton;
        event.index = inIndex;
        event.pressed = inPressed;
        Event(event);
    }

    ControllerTest::ControllerInstance mInstance;
    std::unique_ptr<Corvane::VodizivUdo::OutputHWManager> mManager;
    std::filesystem::path mFolder = std::filesystem::path(LUMO_BINARY_DIR) /
                                    ("hw-screens-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<Bytes> mSent;
    boost::signals2::scoped_connection mConnection;
};

} // namespace HardwareTest

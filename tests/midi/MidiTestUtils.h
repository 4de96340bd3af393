#pragma once
// Helpers of the MIDI configuration tests: a private resources folder with its writable "tmp"
// folder beside it, file writing, and a listener that records what the manager tells.

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <string>
#include <vector>

namespace Corvane::Test
{

// A fresh folder <build>/test-midi/<name>/ holding "resources/"; the process's resources folder
// points at it while the object lives. User files go to <folder>/tmp/.
class MidiFolders
{
public:
    explicit MidiFolders(const std::string& inName);
    ~MidiFolders();
    const std::string& Root() const { return mRoot; }
    std::string Resources() const { return mRoot + "/resources"; }
    std::string Tmp() const { return mRoot + "/tmp"; }

private:
    std::string mRoot;
    std::string mPreviousResources;
};

void WriteTextFile(const std::string& inPath, const std::string& inText);
std::string ReadTextFile(const std::string& inPath);

// A "rootnode" document around the given elements.
std::string MidiDocument(const std::string& inElements);

struct RecordingListener : JuceCorvaneLib::MidiConfigManager::IListener
{
    struct Assigned
    {
        int32_t paramId, cc, channel;
        bool fallback;
        float min, max;
    };
    void OnMidiConfigChanged() override { ++configChanged; }
    void OnMidiCCAssigned(int32_t inParamId, int32_t inCC, int32_t inChannel, bool inFallback, float inMin,
                          float inMax) override
    {
        assigned.push_back({inParamId, inCC, inChannel, inFallback, inMin, inMax});
    }
    void OnFallbackMidiConfigChanged() override { ++fallbackChanged; }
    int configChanged = 0;
    int fallbackChanged = 0;
    std::vector<Assigned> assigned;
};

} // namespace Corvane::Test

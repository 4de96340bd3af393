#pragma once
// Connection to the MTS-ESP microtuning client library, which is optional: it is looked for at
// its standard location when the engine is built, and when it is absent every query answers as
// "no master": nothing filtered, no retuning.
//
// The queries are inline calls through a table of C functions, so the synth can use them from
// the audio thread without linking this library's sources. Threads: created and destroyed with
// the engine; queried on the audio thread (the library's queries take no lock).

#include <cstdint>

namespace Corvane::engine {

// The C entry points of the client library that the engine uses.
struct MtsEspApi
{
    using RegisterClient = void (*)();
    using DeregisterClient = void (*)();
    using HasMaster = bool (*)();
    using ShouldFilterNote = bool (*)(char midiNote, char midiChannel);
    using RetuningInSemitones = double (*)(char midiNote, char midiChannel);

    RegisterClient mRegisterClient = nullptr;
    DeregisterClient mDeregisterClient = nullptr;
    HasMaster mHasMaster = nullptr;
    ShouldFilterNote mShouldFilterNote = nullptr;
    RetuningInSemitones mRetuningInSemitones = nullptr;

    bool IsComplete() const
    {
        return mRegisterClient && mDeregisterClient && mHasMaster && mShouldFilterNote && mRetuningInSemitones;
    }
};

class MtsEspClient
{
public:
    // Where the client library is looked for; a host or test may name another file through the
    // environment variable kLibraryEnvironmentVariable (read once, at construction).
    static constexpr const char* kStandardLibraryPath = "/usr/local/lib/libMTS.so";
    static constexpr const char* kLibraryEnvironmentVariable = "LUMO_MTS_ESP_LIBRARY";

    // Loads the library when present and registers as a client.
    MtsEspClient();
    // Uses the given functions instead of a library (tests); registers when complete.
    explicit MtsEspClient(const MtsEspApi& api);
    ~MtsEspClient();

    MtsEspClient(const MtsEspClient&) = delete;
    MtsEspClient& operator=(const MtsEspClient&) = delete;

    bool IsLibraryLoaded() const { return mLoaded; }

    bool HasMaster() const { return mLoaded && mApi.mHasMaster(); }

    // Also tells the master that this client filters notes.
    bool ShouldFilterNote(uint8_t note, int8_t channel) const
    {
        return mLoaded && mApi.mShouldFilterNote(static_cast<char>(note & 0x7F), static_cast<char>(channel));
    }

    double RetuningInSemitones(uint8_t note, int8_t channel) const
    {
        return mLoaded ? mApi.mRetuningInSemitones(static_cast<char>(note & 0x7F), static_cast<char>(channel)) : 0.0;
    }

private:
    void Register();

    MtsEspApi mApi;
    void* mLibrary = nullptr;
    bool mLoaded = false;
};

} // namespace Corvane::engine

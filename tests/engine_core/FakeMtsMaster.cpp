// A stand-in for the MTS-ESP client library, loaded by the engine in place of the real one
// (through LUMO_MTS_ESP_LIBRARY): a tuning master is present, it filters note 61 and retunes
// note 69 up by one semitone. The test reads the registration count back.

#include <atomic>

namespace {
std::atomic<int> gClients{0};
}

extern "C" {
__attribute__((visibility("default"))) void MTS_RegisterClient() { ++gClients; }
__attribute__((visibility("default"))) void MTS_DeregisterClient() { --gClients; }
__attribute__((visibility("default"))) bool MTS_HasMaster() { return true; }
__attribute__((visibility("default"))) bool MTS_ShouldFilterNote(char note, char) { return note == 61; }
__attribute__((visibility("default"))) double MTS_RetuningInSemitones(char note, char) { return note == 69 ? 1.0 : 0.0; }
__attribute__((visibility("default"))) int FakeMts_Clients() { return gClients.load(); }
}

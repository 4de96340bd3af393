// A stand-in for the maker's MIDI-output library, loaded by the tests as the plug-in loads the
// library: its nine entry points write what they are asked into a journal, which the tests read
// through entry points of their own ("HubMidiFixture_..."). Built once whole and once without
// the last entry point (HUB_FIXTURE_WITHOUT_UNLOCK).

#include <string>

#define HUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
std::string gJournal;
int gOpenResult = 7;   // the handle, or negative for a refused index
int gFailSendsFrom = -1;   // the first failing send (counted from 0); -1: none fails
int gSends = 0;
void (*gPortState)(void*, bool) = nullptr;
void* gUserData = nullptr;

void Note(const std::string& inCall, int inHandle, int inPort)
{
    gJournal += inCall + " " + std::to_string(inHandle) + " " + std::to_string(inPort) + ";";
}
} // namespace

HUB_EXPORT int HubMidiSender_OpenPort(int inPort, void (*inCallback)(void*, bool), void* inUserData)
{
    gJournal += "open " + std::to_string(inPort) + ";";
    gPortState = inCallback;
    gUserData = inUserData;
    return gOpenResult;
}
HUB_EXPORT bool HubMidiSender_IsPortOpened(int)
{
    return true;
}
HUB_EXPORT bool HubMidiSender_ClosePort(int inHandle, int inPort)
{
    Note("close", inHandle, inPort);
    return true;
}
HUB_EXPORT bool HubMidiSender_SendDataNowToPort(int inHandle, int inPort, const unsigned char* inBytes, int inSize)
{
    std::string bytes;
    for (int i = 0; i < inSize; ++i)
        bytes += (i > 0 ? "," : "") + std::to_string(int(inBytes[i]));
    Note("send " + bytes, inHandle, inPort);
    return gFailSendsFrom < 0 || gSends++ < gFailSendsFrom;
}
HUB_EXPORT bool HubMidiSender_SendSoftDisconnect(int inHandle, int inPort)
{
    Note("soft-disconnect", inHandle, inPort);
    return true;
}
HUB_EXPORT bool HubMidiSender_CanSpeak(int inHandle, int inPort)
{
    Note("can-speak", inHandle, inPort);
    return true;
}
HUB_EXPORT int HubMidiSender_GetLockState(int inHandle, int inPort)
{
    Note("lock-state", inHandle, inPort);
    return 2;
}
HUB_EXPORT bool HubMidiSender_LockPort(int inHandle, int inPort)
{
    Note("lock", inHandle, inPort);
    return true;
}
#ifndef HUB_FIXTURE_WITHOUT_UNLOCK
HUB_EXPORT bool HubMidiSender_UnlockPort(int inHandle, int inPort)
{
    Note("unlock", inHandle, inPort);
    return false;
}
#endif

HUB_EXPORT const char* HubMidiFixture_TakeJournal()
{
    static std::string taken;
    taken = gJournal;
    gJournal.clear();
    return taken.c_str();
}
HUB_EXPORT void HubMidiFixture_Configure(int inOpenResult, int inFailSendsFrom)
{
    gOpenResult = inOpenResult;
    gFailSendsFrom = inFailSendsFrom;
    gSends = 0;
}
// The library reports a state of the port it opened last.
HUB_EXPORT void HubMidiFixture_ReportState(bool inState, bool inWithUserData)
{
    if (gPortState != nullptr)
        gPortState(inWithUserData ? gUserData : nullptr, inState);
}

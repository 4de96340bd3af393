#pragma once
// The least hardware-controller manager the controller accepts: no browser built, nothing
// refreshed, undo changes heard and dropped. Tests derive and override what they watch.

#include "vodizivudo/src/VST3/ControllerServices.h"

#include <string>

namespace ControllerTest
{

struct HardwareManagerDouble : Corvane::VodizivUdo::IOutputHWManager, Corvane::VodizivUdo::UndoSystem::Listener
{
    bool BuildSysexBrowser(const std::string&, bool) override { return mBuildsBrowser; }
    void RefreshBrowser(bool) override {}
    void RefreshParts() override {}
    Corvane::VodizivUdo::UndoSystem::Listener* GetUndoListener() override { return this; }
    void OnUndoHistoryChanged() override {}

    bool mBuildsBrowser = false;
};

} // namespace ControllerTest

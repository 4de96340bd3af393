#pragma once
// Reading of the controller description files: the main file (its "defaultcontroller",
// "standalone", "controller" and "include" elements), the files it includes and the product's
// own file in the shared folder, into the list of controller descriptions with their actions and
// flags. Elements of the MIDI configurations that share the main file are ignored.
// Threads: the caller's (the message thread at start-up); no lock.

#include "basictools/xml_tools.h"
#include "vodizivudo/src/Midi/ControllerDescription.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvane::VodizivUdo
{

inline constexpr uint32_t kUnknownParamName = 0xFFFFFFFFu;

struct ControllerFileReading
{
    std::string mMainPath;
    // Parameter name to id; kUnknownParamName for a name it does not know.
    std::function<uint32_t(const std::string&)> mResolver;
    // The number of discrete values of a parameter, 0 when it has none; empty without a plug-in
    // controller (the checks against the parameters are then skipped).
    std::function<int32_t(uint32_t)> mDiscreteCount;
};

// Appends the descriptions of the main file's root element, its includes and the product's file
// to ioList; the default controller's name goes to outDefaultName and the standalone
// configuration to ioStandalone. False, logged, when the root is null or declares no controller
// (nothing is read then). Errors throw CException (or the standard library's conversion
// errors); what was appended before stays in the list.
bool ReadControllerDescriptions(const xml_tools::Node* inRoot, const ControllerFileReading& inReading,
                                std::vector<ControllerDescription>& ioList, StandalonePortConfig& ioStandalone,
                                std::string& outDefaultName);

// The "controller" elements of one root element, each appended to ioList and then given its
// actions and flags.
void ReadControllerNodes(const xml_tools::Node& inRoot, const ControllerFileReading& inReading,
                         std::vector<ControllerDescription>& ioList);

// The "action", "actions" and "flags" children of a "controller" element.
void ReadControllerActions(const xml_tools::Node& inController, const ControllerFileReading& inReading,
                           ControllerDescription& ioDescription);

// Whether a sender exists for the kind in that protocol version (send_current_values has none:
// the manager does it itself).
bool HasActionSender(ActionKind inKind, uint64_t inVersion);

} // namespace Corvane::VodizivUdo

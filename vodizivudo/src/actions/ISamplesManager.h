#pragma once
// The samples rule of a slot as the controller reaches it: the instrument whose samples it
// handles, the sample folder it was given, and its export description. The library that builds
// the samples rules implements it (next to its IParamAction base).
// Threads: message thread.

#include "vodizivudo/src/actions/SampleExportHelper.h"

#include <cstdint>
#include <string>

namespace Corvane::VodizivUdo
{

class ISamplesManager
{
public:
    virtual ~ISamplesManager() = default;

    virtual int32_t GetInstrumentId() const = 0;
    // The index of the folder the controller gave it, -1 before the first one.
    virtual int32_t GetFolderIndex() const = 0;
    // Adds a root folder; the manager keeps the index it gets. False when refused.
    virtual bool AddRootFolder(const std::string& inPath) = 0;
    virtual bool SetRootFolder(int32_t inIndex, const std::string& inPath) = 0;
    // The export description of the manager's sample parameters and extensions.
    virtual SampleExportHelper GetSampleExportHelper() const = 0;
    // Hands every sample user registered here to the manager that replaces this one (a preset
    // of the same instrument committed into the slot); none stays registered here. A manager
    // that keeps no users has none to hand over.
    virtual void HandOverSampleUsers(ISamplesManager& /*ioSuccessor*/) {}
};

} // namespace Corvane::VodizivUdo

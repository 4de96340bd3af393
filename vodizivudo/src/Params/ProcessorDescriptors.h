#pragma once
// The process-wide list of the engine processors that the parameter XML declares.
// Filled while parameter files are read; several plug-in instances may read theirs at once, so
// every operation takes the list's mutex (none of them runs on the audio thread).

#include "basictools/Singleton.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace Corvane::VodizivUdo
{

struct ProcessorDescriptor
{
    std::string mProcessorFullName;       // full path of the engine library
    std::string mProcessorInstanceName;   // unique among descriptors
    int32_t mProcessorId = -1;            // position in the list
    bool mIsMain = false;
};

class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
public:
    virtual ~ProcessorDescriptors();

    // Refuses (false, logged) an empty full name or instance name.
    bool Add(const std::string& inFullName, const std::string& inInstanceName, bool inIsMain);
    // Lookups answer a copy; the default descriptor (id -1) when nothing matches.
    ProcessorDescriptor GetDescriptor(int32_t inIndex) const;
    ProcessorDescriptor FindByInstanceName(const std::string& inName) const;
    ProcessorDescriptor FindByFullName(const std::string& inText) const;
    // The first descriptor flagged main, or the default descriptor (no log).
    ProcessorDescriptor FindMain() const;
    bool HasInstanceName(const std::string& inName) const;
    size_t GetCount() const;
    std::string Dump() const;

private:
    friend class CSingleton<ProcessorDescriptors>;
    ProcessorDescriptors();

    mutable std::mutex mMutex;
    std::deque<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mDefault;
};

} // namespace Corvane::VodizivUdo

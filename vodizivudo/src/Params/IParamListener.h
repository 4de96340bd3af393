#pragma once
// Interface of objects that hear parameter changes. The parameter model records each
// registration in the listener's map, so a listener can unregister itself from every parameter
// when it is destroyed. Notifications, registration changes and destruction of one listener
// must not overlap; the parameter model owns the threading of those calls.

#include "vodizivudo/src/Params/ParamValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane::VodizivUdo
{

class IParamListener;

// The tables keyed by parameter id mix the id's bits: ids come in runs spaced by round numbers,
// and the identity in a power-of-two table packs such runs into long probe chains.
struct ParamIdHash
{
    size_t operator()(uint32_t inId) const noexcept
    {
        uint32_t x = inId;
        x ^= x >> 16;
        x *= 0x85EBCA6Bu;
        x ^= x >> 13;
        x *= 0xC2B2AE35u;
        x ^= x >> 16;
        return x;
    }
};

// What a listener needs of the parameter that holds its registration (the parameter model's
// BaseParameter implements it).
class IParamListenerHost
{
public:
    virtual ~IParamListenerHost() = default;
    // Does nothing while the parameter is being destroyed; logs when the registration is unknown.
    virtual void RemoveListener(uint32_t inParamId, IParamListener* inListener) = 0;
};

// The parameters one listener is registered with, by id, in a vector kept in id order. Nearly
// every listener holds one registration (a widget's controller) and an editor makes thousands of
// them, for which a hash table's buckets cost about 150 bytes each; the few listeners of many ids
// register them mostly in rising order, which appends.
class ParamRegistrations
{
public:
    using value_type = std::pair<uint32_t, IParamListenerHost*>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    // As a map's: the entry of the id, and whether it is new (an existing one is left as it is).
    std::pair<iterator, bool> insert(const value_type& inEntry)
    {
        const auto at = LowerBound(inEntry.first);
        if (at != mEntries.end() && at->first == inEntry.first)
            return {at, false};
        return {mEntries.insert(at, inEntry), true};
    }
    std::pair<iterator, bool> emplace(uint32_t inId, IParamListenerHost* inHost) { return insert({inId, inHost}); }
    IParamListenerHost*& operator[](uint32_t inId) { return insert({inId, nullptr}).first->second; }
    iterator find(uint32_t inId)
    {
        const auto at = LowerBound(inId);
        return at != mEntries.end() && at->first == inId ? at : mEntries.end();
    }
    const_iterator find(uint32_t inId) const { return const_cast<ParamRegistrations&>(*this).find(inId); }
    std::size_t count(uint32_t inId) const { return find(inId) != end() ? 1 : 0; }
    std::size_t erase(uint32_t inId)
    {
        const auto at = find(inId);
        if (at == mEntries.end())
            return 0;
        mEntries.erase(at);
        return 1;
    }
    iterator erase(const_iterator inPosition) { return mEntries.erase(inPosition); }

    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    void swap(ParamRegistrations& ioOther) noexcept { mEntries.swap(ioOther.mEntries); }

private:
    iterator LowerBound(uint32_t inId)
    {
        // Rising registrations land at the end: look there first.
        if (mEntries.empty() || mEntries.back().first < inId)
            return mEntries.end();
        return std::lower_bound(mEntries.begin(), mEntries.end(), inId,
                                [](const value_type& inEntry, uint32_t inKey) { return inEntry.first < inKey; });
    }

    std::vector<value_type> mEntries;
};

class IParamListener
{
public:
    using Registrations = ParamRegistrations;

    IParamListener() = default;
    IParamListener(const IParamListener&) = delete;
    IParamListener& operator=(const IParamListener&) = delete;
    // Marks the listener dead, then removes it from every parameter it is registered with.
    virtual ~IParamListener();

    virtual void OnParamChanged(uint32_t inParamId, const ParamValue& inValue, int32_t inOrigin) = 0;

    IParamListenerHost* GetRegisteredParameter(uint32_t inParamId) const;

    // Written by the parameter model. While the listener is dead the model leaves it alone.
    Registrations mRegistrations;
    bool mDead = false;
};

} // namespace Corvane::VodizivUdo

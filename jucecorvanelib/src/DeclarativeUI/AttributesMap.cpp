/*
 * Keeps attribute records in a hash table whose stored names own their text, while lookups go
 * through a key that only views the caller's name. A definition fills a complete record and
 * assigns it over whatever FindOrAdd returns, so a table copied from a base overrides by name.
 * CopyAttributes walks the target's table and moves values through the records' getters and
 * setters, so a name that only the source has is ignored.
 */
#include "jucecorvanelib/src/DeclarativeUI/AttributesMap.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

AttributeType AttributeDetail::TypeOfValue(const AttributeValue& inValue)
{
    // Variant indices and type numbers differ: a colour is index 6 but type 5, because both text
    // alternatives (4 and 5) fall to String in the default branch. A plain cast would not do.
    switch (inValue.GetIndex())
    {
    case 0: return AttributeType::Bool;
    case 1: return AttributeType::Int;
    case 2: return AttributeType::Unsigned;
    case 3: return AttributeType::Float;
    case 6: return AttributeType::Colour;
    default: return AttributeType::String;
    }
}

AttributesMap::NameKey AttributesMap::NameKey::Owning(std::string_view inName)
{
    NameKey key;
    key.mOwned = std::string(inName);
    key.mOwns = true;
    key.Repoint();
    return key;
}

AttributesMap::NameKey::NameKey(const NameKey& inOther)
    : mView(inOther.mView), mOwned(inOther.mOwned), mOwns(inOther.mOwns)
{
    // A short text may sit inside the std::string object itself, so an owning copy must view its
    // own mOwned. A lookup key keeps the caller's view; repointing it would leave it empty, as its
    // mOwned is.
    if (mOwns)
        Repoint();
}

AttributesMap::NameKey::NameKey(NameKey&& inOther) noexcept
    : mView(inOther.mView), mOwned(std::move(inOther.mOwned)), mOwns(inOther.mOwns)
{
    if (mOwns)
        Repoint();
    // The text has moved away, so the source becomes an empty lookup key instead of keeping a view
    // into it.
    inOther.mOwns = false;
    inOther.mView = {};
}

AttributesMap::NameKey& AttributesMap::NameKey::operator=(const NameKey& inOther)
{
    if (this != &inOther)
    {
        mOwned = inOther.mOwned;
        mOwns = inOther.mOwns;
        // Taken after mOwned is assigned, since the assignment can replace the buffer.
        mView = mOwns ? std::string_view(mOwned) : inOther.mView;
    }
    return *this;
}

AttributesMap::NameKey& AttributesMap::NameKey::operator=(NameKey&& inOther) noexcept
{
    if (this != &inOther)
    {
        mOwned = std::move(inOther.mOwned);
        mOwns = inOther.mOwns;
        mView = mOwns ? std::string_view(mOwned) : inOther.mView;
        inOther.mOwns = false;
        inOther.mView = {};
    }
    return *this;
}

AttributesMap::AttributesMap(std::string_view inName) : mName(inName)
{
    mAttributes.max_load_factor(1.0f);
}

AttributesMap::AttributesMap(std::string_view inName, const AttributesMap& inBase)
    : mName(inName), mAttributes(inBase.mAttributes)
{
}

AttributesMap::Attribute& AttributesMap::FindOrAdd(std::string_view inName)
{
    const auto found = mAttributes.find(NameKey(inName));
    if (found != mAttributes.end())
        return found->second;
    // The stored key must own its name: DefSubMap passes a temporary made of prefix + name.
    return mAttributes.emplace(NameKey::Owning(inName), Attribute()).first->second;
}

const AttributesMap::Attribute& AttributesMap::GetAttribute(std::string_view inName) const
{
    if (const Attribute* record = FindAttribute(inName))
        return *record;
    throw std::out_of_range("attribute " + std::string(inName) + " not found.");
}

const AttributesMap::Attribute* AttributesMap::FindAttribute(std::string_view inName) const
{
    const auto found = mAttributes.find(NameKey(inName));
    return found == mAttributes.end() ? nullptr : &found->second;
}

AttributesMap& AttributesMap::DefConstant(std::string_view inName, AttributeValue inConstant)
{
    Attribute record;
    record.mType = AttributeDetail::TypeOfValue(inConstant);
    record.mDefault = inConstant;
    record.mGetter = [inConstant](const AttributesHolder&) { return inConstant; };
    // Does nothing but must exist: DefSubMap's setters call the record's mSetter unchecked, and an
    // empty std::function would throw.
    record.mSetter = [](AttributesHolder&, const AttributeValue&) {};
    record.mFlags = AttributeFlags::ReadOnly | AttributeFlags::NotCopied;
    FindOrAdd(inName) = std::move(record);
    return *this;
}

void AttributesMap::CopyAttributes(AttributesHolder& ioTarget, const AttributesHolder& inSource)
{
    const AttributesMap& target = ioTarget.GetAttributesMap();
    const AttributesMap& source = inSource.GetAttributesMap();
    // What reads through other attributes comes last: with those copied it mostly reads the
    // source's value already, and nothing is written (or made) for it.
    for (const bool readsThrough : {false, true})
        for (const auto& [key, record] : target)
        {
            // Flags 8 (ReadsThrough) wait for the second pass; flags 10 (with NotCopied) are
            // skipped in both.
            if ((record.mFlags & AttributeFlags::NotCopied) ||
                ((record.mFlags & AttributeFlags::ReadsThrough) != 0) != readsThrough)
                continue;
            const Attribute* from = &record;
            if (&target != &source)
            {
                from = source.FindAttribute(key.View());
                if (from == nullptr || from->mType != record.mType)
                    continue;
            }
            // An owned copy: the source's value may refer to a text of the source.
            const AttributeValue value = from->mGetter(inSource);
            if (record.mGetter(ioTarget) == value)
                continue;
            record.mSetter(ioTarget, value);
        }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

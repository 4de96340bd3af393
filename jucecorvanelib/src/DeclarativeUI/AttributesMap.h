#pragma once
// Attribute tables: each class of the declarative user interface whose objects are configured by
// attributes (drawables, smart components, every widget) publishes one AttributesMap, from an
// attribute name to a record that reads (getter) and writes (setter) the attribute on an object
// known only as an AttributesHolder. A class builds its table once, in a function-local static of
// its GetAttributesMap, as a copy of its base class's table followed by its own definitions; a
// later definition of a name replaces the whole earlier record. Tables never change after that.
//
//     const AttributesMap& MyWidget::GetAttributesMap() const
//     {
//         static const AttributesMap table = AttributesMap("mywidget", Base::GetAttributesMap())
//             .DefReadWrite("speed", &MyWidget::mSpeed, 1.0f)
//             .DefAccessors("label", &MyWidget::GetLabel, &MyWidget::SetLabel, std::string());
//         return table;
//     }
//
// Threads: tables are built under the thread-safe initialisation of local statics and only read
// afterwards; getters and setters act on components, so they run on the message thread.

#include "jucecorvanelib/src/DeclarativeUI/AttributeValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class AttributesMap;

// The base of every object that has attributes.
class AttributesHolder
{
public:
    virtual ~AttributesHolder() = default;
    // The table of the object's class.
    virtual const AttributesMap& GetAttributesMap() const = 0;
    // Called by member records (DefReadWrite) after they stored a changed value; a smart component
    // repaints the area it paints.
    virtual void OnAttributeMemberChanged() {}
};

enum AttributeType : int32_t
{
    Bool = 0,
    Int = 1,
    Unsigned = 2,
    Float = 3,   // float and double members alike
    String = 4,  // image attributes too
    Colour = 5
};

namespace AttributeFlags
{
constexpr int32_t ReadOnly = 1;   // writers by name refuse it
constexpr int32_t NotCopied = 2;  // AttributesMap::CopyAttributes skips it
constexpr int32_t Image = 4;      // the value names an image
// Reads what it does not state from other attributes (a state's look from the own look):
// CopyAttributes copies it after them.
constexpr int32_t ReadsThrough = 8;
} // namespace AttributeFlags

namespace AttributeDetail
{

template <typename T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

// The declared type of a C++ type.
template <typename T>
constexpr AttributeType TypeOf()
{
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, bool>)
        return AttributeType::Bool;
    else if constexpr (std::is_enum_v<U>)
        return std::is_signed_v<std::underlying_type_t<U>> ? AttributeType::Int : AttributeType::Unsigned;
    else if constexpr (std::is_integral_v<U>)
        return std::is_signed_v<U> ? AttributeType::Int : AttributeType::Unsigned;
    else if constexpr (std::is_floating_point_v<U>)
        return AttributeType::Float;
    else if constexpr (std::is_same_v<U, juce::Colour>)
        return AttributeType::Colour;
    else
        return AttributeType::String;
}

// The type of an existing value (owned and referenced texts are both String).
AttributeType TypeOfValue(const AttributeValue& inValue);

// A getter's result as a value; a constant string reference stays a reference.
template <typename R>
AttributeValue MakeValue(R&& inResult)
{
    using U = Bare<R>;
    if constexpr (std::is_same_v<U, std::string> && std::is_lvalue_reference_v<R>)
        return AttributeValue(static_cast<const std::string&>(inResult));
    else if constexpr (std::is_same_v<U, std::string>)
        return AttributeValue(std::string(inResult));
    else if constexpr (std::is_same_v<U, bool>)
        return AttributeValue(static_cast<bool>(inResult));
    else if constexpr (std::is_enum_v<U>)
        return MakeValue(static_cast<std::underlying_type_t<U>>(inResult));
    else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
        return AttributeValue(static_cast<int64_t>(inResult));
    else if constexpr (std::is_integral_v<U>)
        return AttributeValue(static_cast<uint64_t>(inResult));
    else if constexpr (std::is_floating_point_v<U>)
        return AttributeValue(static_cast<double>(inResult));
    else
        return AttributeValue(inResult);
}

// The holder as the class a getter or setter was written for: a class with attributes by static
// conversion, any other class (the toolkit's component) by checked conversion (std::bad_cast).
template <typename Class>
const Class& Cast(const AttributesHolder& inHolder)
{
    if constexpr (std::is_base_of_v<AttributesHolder, Class>)
        return static_cast<const Class&>(inHolder);
    else
        return dynamic_cast<const Class&>(inHolder);
}

template <typename Class>
Class& Cast(AttributesHolder& inHolder)
{
    if constexpr (std::is_base_of_v<AttributesHolder, Class>)
        return static_cast<Class&>(inHolder);
    else
        return dynamic_cast<Class&>(inHolder);
}

// Signature of a callable: its result and arguments.
template <typename F>
struct FunctionTraits : FunctionTraits<decltype(&F::operator())>
{
};
template <typename R, typename C, typename... A>
struct FunctionTraits<R (C::*)(A...) const>
{
    using Result = R;
    using Args = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct FunctionTraits<R (C::*)(A...)>
{
    using Result = R;
    using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct FunctionTraits<R (*)(A...)>
{
    using Result = R;
    using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct FunctionTraits<R(A...)> : FunctionTraits<R (*)(A...)>
{
};

template <typename F>
struct MemberTraits;
template <typename R, typename C>
struct MemberTraits<R (C::*)() const>
{
    using Class = C;
    using Result = R;
};
template <typename R, typename C, typename A>
struct MemberTraits<R (C::*)(A)>
{
    using Class = C;
    using Arg = A;
};

} // namespace AttributeDetail

class AttributesMap
{
public:
    using Getter = std::function<AttributeValue(const AttributesHolder&)>;
    using Setter = std::function<void(AttributesHolder&, const AttributeValue&)>;
    // (attribute text, owner name) -> value; bad text throws CException naming the owner.
    using Parser = std::function<AttributeValue(const std::string&, const std::string&)>;

    struct Attribute
    {
        int32_t mType = AttributeType::Bool;
        AttributeValue mDefault;   // kept for readers of the table, never applied
        Getter mGetter;
        Setter mSetter;
        Parser mParser;            // may be empty
        int32_t mFlags = 0;
    };

    // A name in the table: a stored key owns its text, a lookup key only views the caller's.
    class NameKey
    {
    public:
        explicit NameKey(std::string_view inName) : mView(inName) {}
        static NameKey Owning(std::string_view inName);
        NameKey(const NameKey& inOther);
        NameKey(NameKey&& inOther) noexcept;
        NameKey& operator=(const NameKey& inOther);
        NameKey& operator=(NameKey&& inOther) noexcept;

        std::string_view View() const { return mView; }
        bool operator==(const NameKey& inOther) const { return mView == inOther.mView; }

    private:
        NameKey() = default;
        void Repoint() { mView = mOwned; }

        std::string_view mView;
        std::string mOwned;
        bool mOwns = false;
    };

    struct NameKeyHash
    {
        size_t operator()(const NameKey& inKey) const { return std::hash<std::string_view>()(inKey.View()); }
    };

    using Table = std::unordered_map<NameKey, Attribute, NameKeyHash>;

    struct member_function_pointer_tag
    {
    };
    struct classic_function_tag
    {
    };

    explicit AttributesMap(std::string_view inName);
    // The given name and a copy of every record of the base (not its name).
    AttributesMap(std::string_view inName, const AttributesMap& inBase);
    AttributesMap(const AttributesMap&) = default;
    AttributesMap(AttributesMap&&) = default;

    const std::string& GetName() const { return mName; }
    size_t Size() const { return mAttributes.size(); }
    Table::const_iterator begin() const { return mAttributes.begin(); }
    Table::const_iterator end() const { return mAttributes.end(); }

    // The record of the name, inserted all zero when new.
    Attribute& FindOrAdd(std::string_view inName);
    // The record; an absent name throws std::out_of_range "attribute <name> not found.".
    const Attribute& GetAttribute(std::string_view inName) const;
    // The record or null.
    const Attribute* FindAttribute(std::string_view inName) const;

    // A member of the class read and written directly; the setter converts, stores a changed value
    // and tells the holder (OnAttributeMemberChanged). Strings read as references to the member.
    template <typename Class, typename T, typename D>
    AttributesMap& DefReadWrite(std::string_view inName, T Class::*inMember, D inDefault);

    // A getter and a setter (member functions of a class, or callables taking the object) wrapped
    // by WrapGetter and WrapSetter; the declared type is the default's.
    template <typename G, typename S>
    AttributesMap& DefAccessors(std::string_view inName, G inGetter, S inSetter, AttributeValue inDefault,
                                int32_t inFlags = 0);

    // Every record of the member's table again under prefix + name, forwarded to the member object
    // through its own table at call time.
    template <typename Class, typename Sub>
    AttributesMap& DefSubMap(std::string_view inPrefix, Sub Class::*inMember, const AttributesMap& inSubTable);
    // The same for an object the holder reaches through functions: inRead(const Class&) gives it
    // to the getters, inWrite(Class&) to the setters (an object made when first written); the
    // records also take inFlags.
    template <typename Class, typename Sub, typename Read, typename Write>
    AttributesMap& DefSubMap(std::string_view inPrefix, Read inRead, Write inWrite, const AttributesMap& inSubTable,
                             int32_t inFlags = 0);

    // An image attribute of a smart component (its image-attribute table, "NO_IMAGE" for none).
    AttributesMap& DefImage(std::string_view inName);

    // A read-only, not copied attribute whose value is the constant.
    AttributesMap& DefConstant(std::string_view inName, AttributeValue inConstant);

    template <typename F>
    static Getter WrapGetter(F inFunction, member_function_pointer_tag);
    template <typename F>
    static Getter WrapGetter(F inFunction, classic_function_tag);
    template <typename F>
    static Setter WrapSetter(F inFunction, member_function_pointer_tag);
    template <typename F>
    static Setter WrapSetter(F inFunction, classic_function_tag);
    // A parse function of the text, or of the text and the owner's name.
    template <typename F>
    static Parser WrapParser(F inFunction);

    // Copies the source's values to the target: every record of the target's table but the
    // NotCopied ones, for a different class only names with the same type in the source's table;
    // a setter is called only for a value that differs, the ReadsThrough records' after all
    // others. An exception ends the copy.
    static void CopyAttributes(AttributesHolder& ioTarget, const AttributesHolder& inSource);

private:
    std::string mName;
    Table mAttributes;
};

// ---------------------------------------------------------------------------------------------

template <typename Class, typename T, typename D>
AttributesMap& AttributesMap::DefReadWrite(std::string_view inName, T Class::*inMember, D inDefault)
{
    static_assert(std::is_base_of_v<AttributesHolder, Class>, "member records are for classes with attributes");
    Attribute record;
    record.mType = AttributeDetail::TypeOf<T>();
    if constexpr (std::is_same_v<T, std::string>)
        record.mDefault = AttributeValue(std::string(inDefault));
    else
        record.mDefault = AttributeDetail::MakeValue(static_cast<T>(inDefault));
    record.mGetter = [inMember](const AttributesHolder& inHolder) {
        const Class& object = AttributeDetail::Cast<Class>(inHolder);
        return AttributeDetail::MakeValue<const T&>(object.*inMember);
    };
    record.mSetter = [inMember](AttributesHolder& ioHolder, const AttributeValue& inValue) {
        if constexpr (std::is_same_v<T, std::string>)
        {
            const std::string& text = inValue;
            Class& object = AttributeDetail::Cast<Class>(ioHolder);
            if (object.*inMember == text)
                return;
            object.*inMember = text;
        }
        else
        {
            const T converted = ConvertAttributeValue<T>(inValue);
            Class& object = AttributeDetail::Cast<Class>(ioHolder);
            if constexpr (std::is_same_v<T, juce::Colour>)
            {
                if ((object.*inMember).getARGB() == converted.getARGB())
                    return;
            }
            else if (object.*inMember == converted)
                return;
            object.*inMember = converted;
        }
        ioHolder.OnAttributeMemberChanged();
    };
    FindOrAdd(inName) = std::move(record);
    return *this;
}

template <typename F>
AttributesMap::Getter AttributesMap::WrapGetter(F inFunction, member_function_pointer_tag)
{
    using Class = typename AttributeDetail::MemberTraits<F>::Class;
    using Result = typename AttributeDetail::MemberTraits<F>::Result;
    return [inFunction](const AttributesHolder& inHolder) {
        return AttributeDetail::MakeValue<Result>((AttributeDetail::Cast<Class>(inHolder).*inFunction)());
    };
}

template <typename F>
AttributesMap::Getter AttributesMap::WrapGetter(F inFunction, classic_function_tag)
{
    using Traits = AttributeDetail::FunctionTraits<F>;
    using Class = AttributeDetail::Bare<std::tuple_element_t<0, typename Traits::Args>>;
    using Result = typename Traits::Result;
    return [inFunction](const AttributesHolder& inHolder) {
        return AttributeDetail::MakeValue<Result>(inFunction(AttributeDetail::Cast<Class>(inHolder)));
    };
}

template <typename F>
AttributesMap::Setter AttributesMap::WrapSetter(F inFunction, member_function_pointer_tag)
{
    using Class = typename AttributeDetail::MemberTraits<F>::Class;
    using Arg = typename AttributeDetail::MemberTraits<F>::Arg;
    return [inFunction](AttributesHolder& ioHolder, const AttributeValue& inValue) {
        if constexpr (std::is_same_v<AttributeDetail::Bare<Arg>, std::string>)
        {
            const std::string& text = inValue;
            (AttributeDetail::Cast<Class>(ioHolder).*inFunction)(text);
        }
        else
        {
            const auto converted = ConvertAttributeValue<AttributeDetail::Bare<Arg>>(inValue);
            (AttributeDetail::Cast<Class>(ioHolder).*inFunction)(converted);
        }
    };
}

template <typename F>
AttributesMap::Setter AttributesMap::WrapSetter(F inFunction, classic_function_tag)
{
    using Traits = AttributeDetail::FunctionTraits<F>;
    using Class = AttributeDetail::Bare<std::tuple_element_t<0, typename Traits::Args>>;
    using Arg = std::tuple_element_t<1, typename Traits::Args>;
    return [inFunction](AttributesHolder& ioHolder, const AttributeValue& inValue) {
        if constexpr (std::is_same_v<AttributeDetail::Bare<Arg>, std::string>)
        {
            const std::string& text = inValue;
            inFunction(AttributeDetail::Cast<Class>(ioHolder), text);
        }
        else
        {
            const auto converted = ConvertAttributeValue<AttributeDetail::Bare<Arg>>(inValue);
            inFunction(AttributeDetail::Cast<Class>(ioHolder), converted);
        }
    };
}

template <typename F>
AttributesMap::Parser AttributesMap::WrapParser(F inFunction)
{
    constexpr bool use_two_strings = std::is_invocable_v<F, const std::string&, const std::string&>;
    return [inFunction](const std::string& inText, const std::string& inOwner) {
        if constexpr (use_two_strings)
            return AttributeDetail::MakeValue(inFunction(inText, inOwner));
        else
            return AttributeDetail::MakeValue(inFunction(inText));
    };
}

template <typename G, typename S>
AttributesMap& AttributesMap::DefAccessors(std::string_view inName, G inGetter, S inSetter, AttributeValue inDefault,
                                           int32_t inFlags)
{
    Attribute record;
    record.mType = AttributeDetail::TypeOfValue(inDefault);
    record.mDefault = std::move(inDefault);
    if constexpr (std::is_member_function_pointer_v<G>)
        record.mGetter = WrapGetter(inGetter, member_function_pointer_tag());
    else
        record.mGetter = WrapGetter(inGetter, classic_function_tag());
    if constexpr (std::is_member_function_pointer_v<S>)
        record.mSetter = WrapSetter(inSetter, member_function_pointer_tag());
    else
        record.mSetter = WrapSetter(inSetter, classic_function_tag());
    record.mFlags = inFlags;
    FindOrAdd(inName) = std::move(record);
    return *this;
}

template <typename Class, typename Sub>
AttributesMap& AttributesMap::DefSubMap(std::string_view inPrefix, Sub Class::*inMember,
                                        const AttributesMap& inSubTable)
{
    return DefSubMap<Class, Sub>(
        inPrefix, [inMember](const Class& inHolder) -> const Sub& { return inHolder.*inMember; },
        [inMember](Class& ioHolder) -> Sub& { return ioHolder.*inMember; }, inSubTable);
}

template <typename Class, typename Sub, typename Read, typename Write>
AttributesMap& AttributesMap::DefSubMap(std::string_view inPrefix, Read inRead, Write inWrite,
                                        const AttributesMap& inSubTable, int32_t inFlags)
{
    static_assert(std::is_base_of_v<AttributesHolder, Sub>, "a sub-table's member has attributes");
    for (const auto& [key, sub] : inSubTable)
    {
        const std::string name(key.View());
        Attribute record;
        record.mType = sub.mType;
        record.mDefault = sub.mDefault;
        record.mParser = sub.mParser;
        record.mFlags = sub.mFlags | inFlags;
        record.mGetter = [inRead, name](const AttributesHolder& inHolder) {
            const Sub& member = inRead(AttributeDetail::Cast<Class>(inHolder));
            return member.GetAttributesMap().GetAttribute(name).mGetter(member);
        };
        record.mSetter = [inWrite, name](AttributesHolder& ioHolder, const AttributeValue& inValue) {
            Sub& member = inWrite(AttributeDetail::Cast<Class>(ioHolder));
            member.GetAttributesMap().GetAttribute(name).mSetter(member, inValue);
        };
        FindOrAdd(std::string(inPrefix) + name) = std::move(record);
    }
    return *this;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

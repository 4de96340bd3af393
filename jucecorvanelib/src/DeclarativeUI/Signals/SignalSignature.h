#pragma once
// The fixed signatures of named signals and slots.
//
// Components and actions are wired by names written in the XML, at run time. So that a name can be
// resolved to a typed object without templates at the call sites, every signal and slot has one of
// thirteen signatures, and the signature travels as its index. ConnectableSignatures is the one
// table that maps an index to its function type; everything generated per signature (the
// dispatch, the same-signature connections, the 169 adapters) is expanded from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

enum SignalSignature : int32_t
{
    e_void_void = 0,
    e_void_int,
    e_void_int_int,
    e_void_int_int_int,
    e_void_int_float,
    e_void_string,
    e_void_string_string,
    e_void_string_int,
    e_void_string_int_int,
    e_void_double,
    e_void_double_double,
    e_void_double_int,
    e_void_string_double,
    // Named for messages only: nothing registers it and every dispatch refuses it.
    e_void_bytes,
};

// The enumerator names in index order, for messages.
inline constexpr std::array<std::string_view, 14> kSignalSignatureNames = {
    "e_void_void",          "e_void_int",           "e_void_int_int",        "e_void_int_int_int",
    "e_void_int_float",     "e_void_string",        "e_void_string_string",  "e_void_string_int",
    "e_void_string_int_int", "e_void_double",       "e_void_double_double",  "e_void_double_int",
    "e_void_string_double", "e_void_bytes",
};

// The printed name of a signature index; indices outside the table print as "unknown".
constexpr std::string_view SignalSignatureName(int32_t inType)
{
    return inType >= 0 && inType < int32_t(kSignalSignatureNames.size()) ? kSignalSignatureNames[size_t(inType)]
                                                                           : std::string_view("unknown");
}

// The function types of the connectable signatures 0 to 12, in index order.
using ConnectableSignatures = std::tuple<void(), void(int), void(int, int), void(int, int, int), void(int, float),
                                         void(const std::string&), void(const std::string&, const std::string&),
                                         void(const std::string&, int), void(const std::string&, int, int),
                                         void(double), void(double, double), void(double, int),
                                         void(const std::string&, double)>;

inline constexpr int32_t kConnectableSignatureCount = int32_t(std::tuple_size_v<ConnectableSignatures>);
static_assert(kConnectableSignatureCount == e_void_bytes, "one function type per connectable signature");

template <int32_t Index>
using SignatureType = std::tuple_element_t<size_t(Index), ConnectableSignatures>;

namespace Detail
{
template <class Sig, size_t... I>
constexpr int32_t IndexOf(std::index_sequence<I...>)
{
    int32_t index = -1;
    ((std::is_same_v<Sig, SignatureType<int32_t(I)>> ? (index = int32_t(I)) : 0), ...);
    return index;
}
} // namespace Detail

// The index of a connectable function type (a compile error for any other type).
template <class Sig>
inline constexpr SignalSignature SignatureIndexOf = [] {
    constexpr int32_t index = Detail::IndexOf<Sig>(std::make_index_sequence<size_t(kConnectableSignatureCount)>());
    static_assert(index >= 0, "not one of the connectable signatures");
    return SignalSignature(index);
}();

// The four argument types of the signatures; a string is passed as const std::string&.
enum class SignalArgType : uint8_t
{
    Int,
    Float,
    Double,
    String,
};

template <class Arg>
constexpr SignalArgType ArgTypeOf()
{
    using Plain = std::decay_t<Arg>;
    if constexpr (std::is_same_v<Plain, int>)
        return SignalArgType::Int;
    else if constexpr (std::is_same_v<Plain, float>)
        return SignalArgType::Float;
    else if constexpr (std::is_same_v<Plain, double>)
        return SignalArgType::Double;
    else
    {
        static_assert(std::is_same_v<Plain, std::string>, "signal arguments are int, float, double or string");
        return SignalArgType::String;
    }
}

// The argument list of a signature, known at run time.
struct SignalArgs
{
    uint32_t mCount = 0;
    std::array<SignalArgType, 3> mTypes{};
};

template <class Sig>
struct SignatureTraits;

template <class... Args>
struct SignatureTraits<void(Args...)>
{
    static constexpr size_t kArity = sizeof...(Args);
    using Arguments = std::tuple<Args...>;
    // The stored form of each argument (the string by value), as adapters keep their constants.
    using Values = std::tuple<std::decay_t<Args>...>;
    static constexpr SignalArgs kArgs{uint32_t(sizeof...(Args)), {ArgTypeOf<Args>()...}};
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI

#pragma once
// The numeric-constants table that parameter and interface XML formulas are evaluated over.
// Looked up with string views straight out of the expression text (no copies).

#include <tsl/robin_map.h>

#include <functional>
#include <string>
#include <string_view>

namespace Corvane::VodizivUdo
{

struct TransparentStringHash
{
    using is_transparent = void;
    size_t operator()(std::string_view inText) const noexcept { return std::hash<std::string_view>{}(inText); }
};

using NumericConstants = tsl::robin_map<std::string, double, TransparentStringHash, std::equal_to<>>;

} // namespace Corvane::VodizivUdo

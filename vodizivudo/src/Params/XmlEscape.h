#pragma once

#include <string>
#include <string_view>

namespace Corvane::VodizivUdo
{

// The five XML special characters as entities, for a double-quoted attribute value.
std::string EscapeXmlAttribute(std::string_view inText);

} // namespace Corvane::VodizivUdo

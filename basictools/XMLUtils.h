#pragma once

#include <rapidxml/rapidxml.hpp>

#include <string_view>

namespace XMLUtils
{

// Throws CException(context + ": " + "Attribute (" + name + ") required not defined", file, line)
// when attribute is null (the context part only when the context is not empty).
void CheckRequiredAttribute(const rapidxml::xml_attribute<char>* attribute, const char* file, int line,
                            std::string_view name, std::string_view context);

} // namespace XMLUtils

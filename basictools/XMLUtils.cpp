#include "basictools/XMLUtils.h"

#include "basictools/CException.h"

#include <string>

namespace XMLUtils
{

void CheckRequiredAttribute(const rapidxml::xml_attribute<char>* attribute, const char* file, int line,
                            std::string_view name, std::string_view context)
{
    if (attribute != nullptr)
        return;
    std::string message;
    if (!context.empty())
        message.append(context).append(": ");
    message.append("Attribute (").append(name).append(") required not defined");
    throw Corvane::CException(message, file, line);
}

} // namespace XMLUtils

#include "vodizivudo/src/Params/XmlEscape.h"

namespace Corvane::VodizivUdo
{

std::string EscapeXmlAttribute(std::string_view inText)
{
    std::string out;
    out.reserve(inText.size());
    for (char c : inText)
    {
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

} // namespace Corvane::VodizivUdo

#include "vodizivudo/src/Params/Preferences.h"

#include "basictools/PathUtils.h"
#include "basictools/UserFolders.h"
#include "basictools/XMLUtils.h"
#include "basictools/xml_tools.h"
#include "vodizivudo/src/Params/ParamsLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Corvane::VodizivUdo
{
namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DecodeChar(char inChar)
{
    if (inChar >= 'A' && inChar <= 'Z')
        return inChar - 'A';
    if (inChar >= 'a' && inChar <= 'z')
        return inChar - 'a' + 26;
    if (inChar >= '0' && inChar <= '9')
        return inChar - '0' + 52;
    if (inChar == '+')
        return 62;
    if (inChar == '/')
        return 63;
    return -1;
}

std::string FixedSix(float inValue)
{
    std::ostringstream stream;
    stream.setf(std::ios::fixed);
    stream.precision(6);
    stream << inValue;
    return stream.str();
}

std::string_view AttributeValue(const rapidxml::xml_attribute<char>& inAttribute)
{
    return {inAttribute.value(), inAttribute.value_size()};
}
} // namespace

std::string EncodeBase64(const std::string& inBytes)
{
    std::string out;
    out.reserve((inBytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < inBytes.size(); i += 3)
    {
        const uint32_t v = (static_cast<uint8_t>(inBytes[i]) << 16) | (static_cast<uint8_t>(inBytes[i + 1]) << 8) |
                           static_cast<uint8_t>(inBytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = inBytes.size() - i;
    if (rest > 0)
    {
        uint32_t v = static_cast<uint8_t>(inBytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<uint8_t>(inBytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool DecodeBase64(std::string_view inText, std::string& outBytes)
{
    outBytes.clear();
    uint32_t accumulator = 0;
    int bits = 0;
    size_t padding = 0;
    for (char c : inText)
    {
        if (c == '=')
        {
            ++padding;
            continue;
        }
        const int value = DecodeChar(c);
        if (value < 0 || padding > 0)
            return false;
        accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            outBytes += static_cast<char>((accumulator >> bits) & 0xFF);
        }
    }
    return padding <= 2 && (inText.size() % 4) == 0;
}

Preferences::~Preferences() = default;

void Preferences::SetPath(const std::string& inFolder)
{
    mPath = GetSettingsFolder(inFolder) + "/plugin.pref.xml";
}

bool Preferences::Load()
{
    mParams.clear();
    mData.clear();
    mGui.clear();
    mGuiStr.clear();
    if (!std::ifstream(mPath).is_open())
    {
        PARAMS_LOG("gui", 2, " xml pref file not found : ", mPath);
        return false;
    }
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        xml_tools::Node* root = nullptr;
        if (xml_tools::LoadDocument(mPath, document, buffer, false))
            root = document->first_node("rootnode");
        if (root == nullptr)
        {
            PARAMS_LOG("gui", 4, " Error on opening preferences XML file : ", mPath);
            return false;
        }
        for (const xml_tools::Node* child = root->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const xml_tools::Attribute* name = child->first_attribute("name");
            XMLUtils::CheckRequiredAttribute(name, __FILE__, __LINE__, "name", "");
            const std::string key(AttributeValue(*name));
            if (const xml_tools::Attribute* data = child->first_attribute("data"))
            {
                std::string bytes;
                if (!DecodeBase64(AttributeValue(*data), bytes))
                    PARAMS_LOG("Preferences ", 4, " Error while reading preference (bad data for data pref ", key, ")");
                mData.emplace_back(key, std::move(bytes));
                continue;
            }
            const xml_tools::Attribute* value = child->first_attribute("value");
            XMLUtils::CheckRequiredAttribute(value, __FILE__, __LINE__, "value", "");
            const std::string text(AttributeValue(*value));
            const std::string_view element(child->name(), child->name_size());
            if (element == "guiStr")
                mGuiStr[key] = text;
            else
            {
                const auto number = static_cast<float>(std::strtod(text.c_str(), nullptr));
                if (element == "param")
                    mParams.emplace_back(key, number);
                else if (element == "gui")
                    mGui[key] = number;
            }
        }
        return true;
    }
    catch (const std::exception& error)
    {
        PARAMS_LOG("gui", 4, "[XML] Error on parse preferences file ", mPath, " : ", error.what());
    }
    return false;
}

bool Preferences::Save() const
{
    try
    {
        xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        xml_tools::Node* root = xml_tools::CreateDocument(document);
        if (root == nullptr)
        {
            PARAMS_LOG("gui", 4, " Error on opening XML document.");
            return false;
        }
        auto addEntry = [&](const char* inElement, const std::string& inName, const char* inAttribute,
                            const std::string& inValue) {
            xml_tools::Node* node = xml_tools::AddElement(*document, inElement, root);
            xml_tools::AddAttribute(*document, node, "name", inName);
            xml_tools::AddAttribute(*document, node, inAttribute, inValue);
        };
        for (const auto& [name, value] : mParams)
            addEntry("param", name, "value", FixedSix(value));
        for (const auto& [name, value] : mGui)
            addEntry("gui", name, "value", FixedSix(value));
        for (const auto& [name, text] : mGuiStr)
            addEntry("guiStr", name, "value", text);
        for (const auto& [name, bytes] : mData)
            addEntry("param", name, "data", EncodeBase64(bytes));
        std::error_code ignored;   // a folder that cannot be made fails the save below
        std::filesystem::create_directories(GetParentFolder(mPath), ignored);
        if (xml_tools::SaveDocument(mPath, document))
            return true;
        PARAMS_LOG("gui", 4, " Failed to save preferences on file ", mPath);
    }
    catch (const std::exception& error)
    {
        PARAMS_LOG("gui", 4, "[XML] Error on write preferences file ", mPath, " : ", error.what());
    }
    catch (...)
    {
        PARAMS_LOG("gui", 4, "[XML] Error on write preferences file ", mPath);
    }
    return false;
}

void Preferences::SetParamPref(const std::string& inName, float inValue)
{
    for (auto& entry : mParams)
        if (entry.first == inName)
        {
            entry.second = inValue;
            return;
        }
    mParams.emplace_back(inName, inValue);
}

void Preferences::SetDataPref(const std::string& inName, const void* inBytes, size_t inLength)
{
    std::string bytes = inBytes != nullptr ? std::string(static_cast<const char*>(inBytes), inLength)
                                           : std::string(inLength, '\0');
    for (auto& entry : mData)
        if (entry.first == inName)
        {
            entry.second = std::move(bytes);
            return;
        }
    mData.emplace_back(inName, std::move(bytes));
}

bool Preferences::GetGuiPref(const std::string& inName, float& outValue) const
{
    auto found = mGui.find(inName);
    if (found == mGui.end())
        return false;
    outValue = found->second;
    return true;
}

bool Preferences::GetGuiStrPref(const std::string& inName, std::string& outText) const
{
    auto found = mGuiStr.find(inName);
    if (found == mGuiStr.end())
        return false;
    outText = found->second;
    return true;
}

} // namespace Corvane::VodizivUdo

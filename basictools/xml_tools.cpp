/*
 * Turns XML text into rapidxml trees, reads and checks values in them, builds and copies elements,
 * and prints trees back to text or to a file. Both ways of loading go through ParseBuffer, which
 * repairs the UTF-8, scans the markup for what the parser must not be given and then parses in
 * place, so the nodes point into the caller's buffer or, for MakeDocumentFromText, into a string
 * held by the document itself. Nodes added later take their memory from the document. SaveDocument
 * prints through DocumentToString, from which PrintNode, PrintBare and PrintElement recurse down
 * the tree.
 */
#include "basictools/xml_tools.h"

#include "basictools/CException.h"
#include "basictools/FileReplace.h"
#include "basictools/Log.h"
#include "basictools/XMLUtils.h"
#include "basictools/stlutils/StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utf8.h>

namespace xml_tools
{

namespace
{

// A tree parsed with flags 0 lacks these nodes, so a file that is to be loaded and saved again
// without losing its comments or declaration needs the full set.
constexpr int kFullParseFlags = rapidxml::parse_comment_nodes | rapidxml::parse_declaration_node |
                                rapidxml::parse_doctype_node | rapidxml::parse_pi_nodes;
// In bytes; bounds the piece of the document that ThrowParseError quotes when no '>' or line end
// comes sooner.
constexpr size_t kMaxErrorExcerpt = 100;

// Passes the stored length because names made by AddElement are copied without a terminating zero.
std::string_view NameOf(const Node* node)
{
    return std::string_view(node->name(), node->name_size());
}

// The stored length keeps a value that contains a NUL, such as one decoded from a numeric
// reference, from being cut there.
std::string_view ValueOf(const Node* node)
{
    return std::string_view(node->value(), node->value_size());
}

// The parser descends one call per element level: a deeper document from outside (a host state,
// a preset's configuration) would overflow the stack, so it is refused before parsing.
constexpr size_t kMaxElementDepth = 256;

// Skips from `at` past the first occurrence of `end`; the text's end when there is none.
size_t SkipPast(std::string_view text, size_t at, std::string_view end)
{
    // In "<!--a-->b" with at = 4 the end mark is found at 5 and the result is 8, the 'b'.
    // Answering the text's size for an unclosed construct ends the scan loop of FindRefusedMarkup.
    const size_t found = text.find(end, at);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// The parser decodes a character reference without checking it: "&#;" (no digits), a number past
// 64 bits (which wraps, to NUL or to any other character) and decimal digits mixed with hexadecimal
// letters would put a character the text never named into a value, and a surrogate would make the
// document unprintable. A reference is at least one digit and a ';'. A NUL named by its digits is
// kept: the printer writes one so.
bool IsRefusedReference(std::string_view text, size_t at)
{
    // at is the offset of the '&'. Only a lowercase 'x' marks hexadecimal; after "&#X" no digit is
    // found, so the reference is refused.
    const bool hex = at + 2 < text.size() && text[at + 2] == 'x';
    uint32_t code = 0;
    const size_t first = at + (hex ? 3 : 2);
    size_t i = first;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            break;
        // The range check after each digit also keeps the arithmetic from wrapping: code is at
        // most 0x10FFFF before the multiplication, so at most 0x10FFFFF after it, however many
        // digits follow. Leading zeros do no harm.
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF)
            return true;
    }
    // "&#65;" stops at the ';' with code 65 and passes. "&#;" stops where it began, "&#6a;" stops
    // at the 'a' instead of a ';', and "&#xD800;" names a surrogate, so these three are refused.
    return i == first || i >= text.size() || text[i] != ';' || (code >= 0xD800 && code <= 0xDFFF);
}

// A null what means that nothing was refused, and at counts only when what is set. what must point
// to a string literal, since rapidxml::parse_error keeps the pointer and does not copy the text.
struct Refusal
{
    size_t at = std::string_view::npos;
    const char* what = nullptr;
};

// The first refused character reference in text or attribute values between from and to.
Refusal FindRefusedReference(std::string_view text, size_t from, size_t to)
{
    // Cutting the text at to makes a reference that is still open there count as unfinished: in
    // "&#65<" the digits run to the end of the part without a ';'. The start of the text is kept
    // so that offsets stay those of the whole text.
    const std::string_view part = text.substr(0, to);
    for (size_t at = part.find("&#", from); at != std::string_view::npos; at = part.find("&#", at + 2))
        if (IsRefusedReference(part, at))
            return {at, "invalid numeric character entity"};
    return {};
}

// The first place the parser must not be given: an element nesting deeper than kMaxElementDepth
// or a refused character reference. Only tags count for the depth: comments, CDATA, processing
// instructions and declarations are skipped (their references are not decoded), quoted attribute
// values may hold '>'.
Refusal FindRefusedMarkup(std::string_view text)
{
    // Number of elements open at the current position. Each round of the loop starts with at on a
    // '<' and ends on the next one.
    size_t depth = 0;
    size_t at = text.find('<');
    // Text before the first tag is checked here because the loop only checks from a tag onwards.
    // Without any '<' the whole text is checked and the loop does not run.
    Refusal refusal = FindRefusedReference(text, 0, std::min(at, text.size()));
    while (refusal.what == nullptr && at < text.size())
    {
        // The longer openings are tested first: "<!--" and "<![CDATA[" also begin with "<!", whose
        // branch would end them at the first '>' outside brackets.
        const std::string_view rest = text.substr(at);
        if (rest.substr(0, 4) == "<!--")
            at = SkipPast(text, at + 4, "-->");
        else if (rest.substr(0, 9) == "<![CDATA[")
            at = SkipPast(text, at + 9, "]]>");
        else if (rest.substr(0, 2) == "<?")
            at = SkipPast(text, at + 2, "?>");
        else if (rest.substr(0, 2) == "<!")
        {
            // A DOCTYPE may hold declarations between '[' and ']', each with its own '>'. Only a
            // '>' outside all brackets ends it, so in "<!DOCTYPE r [<!ENTITY a 'b'>]>" the first
            // '>' is passed over.
            size_t brackets = 0;
            for (++at; at < text.size() && !(text[at] == '>' && brackets == 0); ++at)
                if (text[at] == '[')
                    ++brackets;
                else if (text[at] == ']' && brackets > 0)
                    --brackets;
            ++at;
        }
        else if (rest.substr(0, 2) == "</")
        {
            // A closing tag without an open element leaves the count at 0; subtracting would wrap
            // the unsigned value and make the next element look too deep.
            depth -= depth > 0 ? 1 : 0;
            at = SkipPast(text, at + 2, ">");
        }
        else
        {
            const size_t open = at;
            // The quote character that opened the current attribute value, 0 outside one. In <a
            // t="x>y'z"> neither the inner '>' nor the apostrophe ends anything, because only the
            // same quote closes the value.
            char quote = 0;
            for (++at; at < text.size() && (quote != 0 || text[at] != '>'); ++at)
                if (quote == 0 && (text[at] == '"' || text[at] == '\''))
                    quote = text[at];
                else if (text[at] == quote)
                    quote = 0;
            // The element itself counts, even when it closes itself: 256 nested elements pass and
            // the 257th is refused, reported at its '<'. A tag that the text ends before closing
            // is not counted.
            if (at < text.size() && depth + 1 > kMaxElementDepth)
                return {open, "elements nested too deeply"};
            refusal = FindRefusedReference(text, open, at);
            // A tag ending in "/>" opens nothing, so it must not raise the depth; no closing tag
            // would lower it again.
            if (at < text.size() && text[at - 1] != '/')
                ++depth;
            ++at;
        }
        // The branches that step over a '>' with ++at can leave at one past the end when the text
        // stops inside the construct, hence the clamp.
        const size_t textStart = std::min(at, text.size());
        at = text.find('<', textStart);
        // Checks the run of text up to the next tag. A refusal already found in the tag comes
        // earlier in the document and is kept.
        if (refusal.what == nullptr)
            refusal = FindRefusedReference(text, textStart, std::min(at, text.size()));
    }
    return refusal;
}

// The order matters: repairing may change the length and move the characters, so it comes before
// anything takes an offset or pointer into the buffer. Afterwards the buffer must stay unchanged
// while the tree is in use, since the parser decodes values in it and the nodes point there.
void ParseBuffer(Document& document, std::string& buffer, bool full, const std::string& path)
{
    // The values reach the toolkit's strings, whose UTF-8 reader trusts a sequence's lead byte and
    // reads past the end of a broken one; the printer refuses them. Each invalid sequence is read
    // as U+FFFD instead.
    if (!Corvane::IsValidUtf8(buffer))
        buffer = utf8::replace_invalid(buffer);
    try
    {
        // The view ends at the first NUL, where the parser stops too, so the scan covers the same
        // text as the parse.
        const Refusal refusal = FindRefusedMarkup(std::string_view(buffer.c_str()));
        // Thrown as the parser's own error type, so a refusal and a syntax error reach the caller
        // through the same handler, with the place quoted. The offset fits the buffer because the
        // view starts at its first byte.
        if (refusal.what != nullptr)
            throw rapidxml::parse_error(refusal.what, &buffer[refusal.at]);
        // rapidxml takes its flags as a template argument, so the choice at run time needs two
        // calls.
        if (full)
            document.parse<kFullParseFlags>(&buffer[0]);
        else
            document.parse<0>(&buffer[0]);
    }
    catch (const rapidxml::parse_error& error)
    {
        ThrowParseError(error, buffer, path);
    }
}

} // namespace

// file and line are the caller's, so the exception names the place that needed the node and not
// this helper.
void CheckRequiredNode(const Node* node, const char* file, int line, std::string_view name, std::string_view context)
{
    if (node != nullptr)
        return;
    std::string message;
    if (!context.empty())
        message.append(context).append(": ");
    message.append("Node (").append(name).append(") required not defined ");
    throw Corvane::CException(message, file, line);
}

// Compares byte for byte, without trimming or folding case, so "True" and "1 " throw as well. The
// two names serve only the message.
bool ParseBool(std::string_view value, std::string_view nodeName, std::string_view attributeName)
{
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    throw Corvane::CException("Invalid argument for attribute " + std::string(attributeName) + " in node " +
                                  std::string(nodeName) + ": required one of 0, false, 1, true instead of : " +
                                  std::string(value),
                              __FILE__, __LINE__);
}

// A missing attribute is an error here, not false; a caller for whom it is optional has to test
// for null first.
bool GetBoolAttribute(const Attribute* attribute, std::string_view nodeName)
{
    if (attribute == nullptr)
        throw Corvane::CException("Attribute empty for node " + std::string(nodeName), __FILE__, __LINE__);
    return ParseBool(std::string_view(attribute->value(), attribute->value_size()), nodeName,
                     std::string_view(attribute->name(), attribute->name_size()));
}

std::string GetAttribute(const Node* node, std::string_view name)
{
    const Attribute* attribute =
        name.empty() ? node->first_attribute() : node->first_attribute(name.data(), name.size());
    // The lines below dereference the attribute, so they rely on this check throwing for a null
    // one. node itself must not be null.
    XMLUtils::CheckRequiredAttribute(attribute, __FILE__, __LINE__, name, "");
    return std::string(attribute->value(), attribute->value_size());
}

// For optional attributes: a missing one and one with an empty value give the same result.
std::string AttributeValue(const Attribute* attribute)
{
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

// Failure is reported by exceptions alone; the result is true whenever the function returns. The
// outputs are assigned in turn, so after a throw from a later part the earlier ones may already be
// changed.
bool GetVersionAttribute(const Node* node, int32_t& major, int32_t& minor, int32_t& patch)
{
    const std::string value = GetAttribute(node, "version");
    const size_t first = value.find('.');
    if (first == std::string::npos)
        throw Corvane::CException("Version without . : " + value, __FILE__, __LINE__);
    const size_t second = value.find('.', first + 1);
    if (second == std::string::npos)
        throw Corvane::CException("Version without 2 . : " + value, __FILE__, __LINE__);
    // std::stoi stops at the first character that is not a digit, so the parts need no end:
    // "2.5.10" has its dots at 1 and 3 and is read as 2, then "5.10" as 5, then "10" as 10. A part
    // without digits throws std::invalid_argument, not CException.
    major = std::stoi(value);
    minor = std::stoi(value.substr(first + 1));
    patch = std::stoi(value.substr(second + 1));
    return true;
}

std::string GetPredefinedStyleName(const Node* node)
{
    if (node == nullptr)
        return {};
    // The name is held in one of two places: in "title" when the node is itself a predefined-style
    // element, otherwise in the node's "predefined-style" attribute. Empty when that attribute is
    // missing or node is null.
    const bool isStyle = NameOf(node) == "predefined-style";
    const Attribute* attribute = node->first_attribute(isStyle ? "title" : "predefined-style");
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

std::string ReadFileToString(const std::string& path)
{
    // Binary mode, so that the size measured by seeking equals the number of bytes read, without
    // line end translation.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {};
    // Stays -1 when seeking fails, as ftell also answers on failure, so one test below covers
    // both.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return {};
    }
    std::string text(static_cast<size_t>(size), '\0');
    // An empty file skips the read and gives an empty string, the same answer as a file that
    // cannot be opened; LoadDocument treats the two alike.
    const size_t read = size > 0 ? std::fread(&text[0], 1, text.size(), file) : 0;
    if (read < text.size())
    {
        if (std::feof(file))
            CLOG_ERROR("description", "Unexpected end of file while reading: ", path);
        else
            CLOG_ERROR("description", "Error reading: ", path);
    }
    std::fclose(file);
    return text;
}

void ThrowParseError(const rapidxml::parse_error& error, const std::string& buffer, const std::string& path)
{
    std::string excerpt;
    const char* where = error.where<char>();
    // Quotes only from a position inside this buffer. The end itself is accepted, since an error
    // may be found at the terminating NUL; the excerpt is then empty.
    if (where != nullptr && where >= buffer.data() && where <= buffer.data() + buffer.size())
    {
        for (size_t i = static_cast<size_t>(where - buffer.data()); i < buffer.size(); ++i)
        {
            const char c = buffer[i];
            // Keeps the excerpt to one line. It also ends after the first '>', so an error at the
            // start of "<a b>text" quotes "<a b>".
            if (c == '\0' || c == '\n' || excerpt.size() >= kMaxErrorExcerpt)
                break;
            excerpt += c;
            if (c == '>')
                break;
        }
    }
    throw Corvane::CException("Failed to parse file: " + path + "\nwith message: \"" + error.what() +
                                  "\"\nat location: " + excerpt,
                              __FILE__, __LINE__);
}

// The holder must already contain a document; this function does not create one. The buffer is
// overwritten even when the result is false, so a tree parsed from it earlier must no longer be
// used.
bool LoadDocument(const std::string& path, DocumentPtr& document, std::string& buffer, bool full)
{
    buffer = ReadFileToString(path);
    if (buffer.empty() || !document)
        return false;
    ParseBuffer(*document, buffer, full, path);
    return true;
}

// Null has two causes, a document that could not be loaded and one without a "rootnode" element; a
// syntax error throws instead.
Node* LoadRootNode(const std::string& path, DocumentPtr& document, std::string& buffer, bool full)
{
    if (!LoadDocument(path, document, buffer, full))
        return nullptr;
    return document->first_node("rootnode");
}

namespace
{

struct TextDocument : Document
{
    std::string text;
};

void DeleteTextDocument(Document* document)
{
    // The cast holds because this function is given only to holders made by MakeDocumentFromText,
    // which always contain a TextDocument.
    delete static_cast<TextDocument*>(document);
}

} // namespace

DocumentPtr MakeDocumentFromText(std::string text, bool full, const std::string& path)
{
    auto document = std::make_unique<TextDocument>();
    // The text moves to its final place before the parse. Moving a short string copies its
    // characters to another address, which would leave the nodes pointing at the old ones.
    document->text = std::move(text);
    ParseBuffer(*document, document->text, full, path);
    // Ownership passes to the holder only after a successful parse; until then the unique_ptr
    // deletes the document if ParseBuffer throws.
    return DocumentPtr(document.release(), DocumentDeleter(&DeleteTextDocument));
}

Node* CreateDocument(DocumentPtr& document)
{
    if (!document)
        return nullptr;
    // Appended first because children are printed in order and XML allows the declaration only at
    // the very start. Nodes already in the document are not removed.
    Node* declaration = document->allocate_node(rapidxml::node_declaration);
    document->append_node(declaration);
    AddAttribute(*document, declaration, "version", "1.0");
    AddAttribute(*document, declaration, "encoding", "utf-8");
    return AddElement(*document, "rootnode", document.get());
}

// The name is copied into the document's memory, so the caller's string may go away. With a null
// parent the element stays detached until the caller appends it, but the document still owns it.
Node* AddElement(Document& document, std::string_view name, Node* parent)
{
    char* copy = document.allocate_string(name.data(), name.size());
    Node* element = document.allocate_node(rapidxml::node_element, copy, nullptr, name.size(), 0);
    if (parent != nullptr)
        parent->append_node(element);
    return element;
}

void AddAttribute(Document& document, Node* node, std::string_view name, std::string_view value)
{
    char* nameCopy = document.allocate_string(name.data(), name.size());
    char* valueCopy = document.allocate_string(value.data(), value.size());
    node->append_attribute(document.allocate_attribute(nameCopy, valueCopy, name.size(), value.size()));
}

// Names and attribute values are copied into document's memory, so the copy does not depend on the
// source's document or buffer. parent must not be source or lie inside it: the new element is
// appended first, and the walk would then reach it and never end.
Node* CopyElementTree(Document& document, std::string_view name, Node* parent, const Node* source)
{
    Node* copy = AddElement(document, name, parent);
    for (const Attribute* a = source->first_attribute(); a != nullptr; a = a->next_attribute())
        AddAttribute(document, copy, std::string_view(a->name(), a->name_size()),
                     std::string_view(a->value(), a->value_size()));
    for (const Node* child = source->first_node(); child != nullptr; child = child->next_sibling())
        CopyElementTree(document, NameOf(child), copy, child);
    return copy;
}

// ---- printing -------------------------------------------------------------------------------

namespace
{

// quote: the attribute's delimiter, left unescaped when it is the other quote; 0 for text.
void AppendEscaped(std::string& out, std::string_view text, char quote)
{
    static const char kHex[] = "0123456789abcdef";
    auto it = text.begin();
    const auto end = text.end();
    while (it != end)
    {
        const char c = *it;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 128)
        {
            // Moves the iterator past the whole sequence, which is why this branch continues
            // without reaching the ++it below.
            uint32_t codePoint = utf8::next(it, end);   // throws on invalid UTF-8
            std::string digits;
            do
            {
                // The lowest digit comes first, so each is put in front: U+00E9 gives '9', then
                // 'e', and is written as "&#xe9;".
                digits.insert(digits.begin(), kHex[codePoint & 0xF]);
                codePoint >>= 4;
            } while (codePoint != 0);
            out += "&#x" + digits + ";";
            continue;
        }
        switch (c)
        {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += (quote == '\'') ? "\"" : "&quot;"; break;
        case '\'': out += (quote == '"') ? "'" : "&apos;"; break;
        // An XML reader turns a raw line feed in an attribute value into a space; as a reference
        // it survives.
        case '\n': out += "&#10;"; break;
        default:
            // Other control characters but tab and carriage return (a NUL in particular would
            // end the file for its reader) as character references.
            if (byte < 0x20 && c != '\t' && c != '\r')
                out += std::string("&#x") + kHex[byte >> 4] + kHex[byte & 0xF] + ";";
            else
                out += c;
            break;
        }
        ++it;
    }
}

void AppendAttributes(std::string& out, const Node* node)
{
    for (const Attribute* a = node->first_attribute(); a != nullptr; a = a->next_attribute())
    {
        const std::string_view value(a->value(), a->value_size());
        // Double quotes unless the value contains one. A value with both kinds gets single quotes,
        // so its '"' stays as it is and its apostrophes become "&apos;".
        const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
        out += ' ';
        out.append(a->name(), a->name_size());
        out += '=';
        out += quote;
        AppendEscaped(out, value, quote);
        out += quote;
    }
}

// Declared ahead because PrintElement and PrintBare call each other, one level per element.
void PrintBare(std::string& out, const Node* node, int flags, int depth);

void PrintElement(std::string& out, const Node* node, int flags, int depth)
{
    const std::string_view name = NameOf(node);
    const Node* child = node->first_node();
    out += '<';
    out.append(name);
    AppendAttributes(out, node);
    if (child == nullptr && node->value_size() == 0)
    {
        out += "/>";
        return;
    }
    // A single text child is printed on the same line as its tags, since line ends or tabs around
    // it would become part of the text.
    const bool onlyText = child != nullptr && child->type() == rapidxml::node_data && child->next_sibling() == nullptr;
    if (child == nullptr || onlyText)
    {
        out += '>';
        // An element can carry text as its own value without a data child, so both sources are
        // handled.
        AppendEscaped(out, child == nullptr ? ValueOf(node) : ValueOf(child), 0);
        out += "</";
        out.append(name);
        out += '>';
        return;
    }
    // Text beside elements is read with the white space around it: indenting it would add to the
    // text each time the document is saved, so such an element's children are printed as they
    // stand.
    bool mixed = false;
    for (const Node* c = child; c != nullptr && !mixed; c = c->next_sibling())
        mixed = c->type() == rapidxml::node_data;
    out += mixed ? ">" : ">\n";
    // Bare printing is chosen per element: an element inside mixed content decides again for its
    // own children, and depth is passed on so that those are indented to their true level.
    for (; child != nullptr; child = child->next_sibling())
        if (mixed)
            PrintBare(out, child, flags, depth + 1);
        else
            PrintNode(out, child, flags, depth + 1);
    if (!mixed)
        out.append(static_cast<size_t>(depth), '\t');
    out += "</";
    out.append(name);
    out += '>';
}

// A node without the indentation before it and the line end after it.
void PrintBare(std::string& out, const Node* node, int flags, int depth)
{
    // Text is escaped, while CDATA, comments and DOCTYPE are written as they stand because the
    // parser does not decode them. A value put into such a node by code must therefore not contain
    // its closing mark.
    switch (node->type())
    {
    case rapidxml::node_element: PrintElement(out, node, flags, depth); break;
    case rapidxml::node_data: AppendEscaped(out, ValueOf(node), 0); break;
    case rapidxml::node_cdata: out.append("<![CDATA[").append(ValueOf(node)).append("]]>"); break;
    case rapidxml::node_comment: out.append("<!--").append(ValueOf(node)).append("-->"); break;
    case rapidxml::node_declaration:
        out += "<?xml";
        AppendAttributes(out, node);
        out += "?>";
        break;
    case rapidxml::node_doctype: out.append("<!DOCTYPE ").append(ValueOf(node)).append(">"); break;
    case rapidxml::node_pi:
        // "<?xml ?>" would be read back as a declaration.
        out.append("<?").append(NameOf(node));
        // The parser skips the white space between the name and the value, so the single space
        // written here does not grow over repeated saves.
        if (node->value_size() != 0)
            out.append(" ").append(ValueOf(node));
        out.append("?>");
        break;
    default: break;
    }
}

} // namespace

void PrintNode(std::string& out, const Node* node, int flags, int depth)
{
    // The document node has no markup of its own, so its children keep the same depth.
    if (node->type() == rapidxml::node_document)
    {
        for (const Node* child = node->first_node(); child != nullptr; child = child->next_sibling())
            PrintNode(out, child, flags, depth);
        return;
    }
    // depth must not be negative: the conversion would turn it into a huge count of tabs.
    out.append(static_cast<size_t>(depth), '\t');
    PrintBare(out, node, flags, depth);
    out += '\n';
}

std::string DocumentToString(const Document& document)
{
    std::string out;
    PrintNode(out, &document, 0, 0);
    return out;
}

// A null holder gives false without a log entry, a failed write gives false with one, and an
// exception from printing passes through to the caller.
bool SaveDocument(const std::string& path, const DocumentPtr& document)
{
    if (!document)
        return false;
    // Printed before the file is opened: a document that cannot be printed (invalid UTF-8)
    // must not leave a truncated file behind.
    const std::string text = DocumentToString(*document);
    std::string failure;
    if (Corvane::WriteFileIfChanged(path, text, &failure))
        return true;
    CLOG_ERROR("xml", failure, "; the previous file is kept");
    return false;
}

} // namespace xml_tools

#pragma once

// Reading, checking, building and writing XML description files over rapidxml's in-situ
// documents. A parsed document points into the text buffer it was parsed from: loaders hand
// back both, and the caller keeps both alive while it uses the tree.
//
// Stateless; any thread, one document per thread at a time.

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xml_tools
{

using Document = rapidxml::xml_document<char>;
using Node = rapidxml::xml_node<char>;
using Attribute = rapidxml::xml_attribute<char>;

// rapidxml's document has no virtual destructor: the holder remembers how to delete what it
// holds, so a document that owns its text can be held as a plain document.
struct DocumentDeleter
{
    using Destroy = void (*)(Document*);
    DocumentDeleter() = default;
    DocumentDeleter(std::default_delete<Document>) {}
    explicit DocumentDeleter(Destroy how) : destroy(how) {}
    void operator()(Document* document) const { destroy(document); }
    static void DeletePlain(Document* document) { delete document; }
    Destroy destroy = &DeletePlain;
};

// Document holder: std::make_unique<Document>() converts to it.
using DocumentPtr = std::unique_ptr<Document, DocumentDeleter>;

// Throws CException(context + ": " + "Node (" + name + ") required not defined ", file, line)
// when node is null (the context part only when the context is not empty).
void CheckRequiredNode(const Node* node, const char* file, int line, std::string_view name, std::string_view context);
// Exactly "true"/"1" or "false"/"0"; anything else throws CException.
bool ParseBool(std::string_view value, std::string_view nodeName, std::string_view attributeName);
bool GetBoolAttribute(const Attribute* attribute, std::string_view nodeName);
// The attribute's value (an empty name takes the first attribute); a missing one throws.
std::string GetAttribute(const Node* node, std::string_view name);
// The attribute's value, empty for a null attribute.
std::string AttributeValue(const Attribute* attribute);
// The "version" attribute as major.minor.patch; throws on a malformed value.
bool GetVersionAttribute(const Node* node, int32_t& major, int32_t& minor, int32_t& patch);
std::string GetPredefinedStyleName(const Node* node);

// The whole file as bytes; empty when it cannot be opened.
std::string ReadFileToString(const std::string& path);
// False for a missing or empty file; a parse error throws CException. full keeps comments,
// declaration, DOCTYPE and processing instructions as nodes.
bool LoadDocument(const std::string& path, DocumentPtr& document, std::string& buffer, bool full);
[[noreturn]] void ThrowParseError(const rapidxml::parse_error& error, const std::string& buffer,
                                  const std::string& path);
// LoadDocument, then the first top-level element named "rootnode" (null when absent).
Node* LoadRootNode(const std::string& path, DocumentPtr& document, std::string& buffer, bool full);
// A document that takes the text over and keeps it alive with the tree; a parse error names
// path as the file.
DocumentPtr MakeDocumentFromText(std::string text, bool full, const std::string& path = "<string>");

// Appends the declaration (version "1.0", encoding "utf-8") and a "rootnode" element.
Node* CreateDocument(DocumentPtr& document);
Node* AddElement(Document& document, std::string_view name, Node* parent);
void AddAttribute(Document& document, Node* node, std::string_view name, std::string_view value);
// Copies the elements and attributes of source under parent, renaming the top to name.
Node* CopyElementTree(Document& document, std::string_view name, Node* parent, const Node* source);

// Print format: one node per line, tab indentation, our own escaping (line feeds and
// non-ASCII characters as numeric references). Invalid UTF-8 throws utf8::exception. The file is
// replaced whole (WriteFileIfChanged); false, logged, with the old file kept, on failure.
bool SaveDocument(const std::string& path, const DocumentPtr& document);
void PrintNode(std::string& out, const Node* node, int flags, int depth);
std::string DocumentToString(const Document& document);

// Editing of source text, leaving every other byte as it is. Positions are byte offsets;
// std::string::npos means not found.
size_t FindAttributeInText(const std::string& text, std::string_view name);
std::string GetAttributeValueFromText(const std::string& text, std::string_view name, bool stopAtColon);
void EraseAttributeInText(std::string& text, std::string_view name);
void SplitAtColon(const std::string& text, std::string& before, std::string& after);
// Where the element (identified by its "title" attribute) stands in text: [begin, end).
void FindNodeSpanInText(const std::string& text, const Node* node, size_t start, size_t& begin, size_t& end);
// Reprints the element in place in the file (replaced whole, WriteFileIfChanged); false (file
// untouched) when the element cannot be found or the file cannot be written.
bool ReplaceNodeInFile(const std::string& path, const Node* node);

} // namespace xml_tools

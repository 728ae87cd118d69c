// XML 1.0's grammar as the property-list guard reads it: the document's characters, names,
// quoted literals, tags with their attributes, references, comments, processing instructions,
// CDATA sections, the XML declaration and the document type declaration. Each is read to the
// end XML gives it, so that no quote, bracket or '>' inside one is taken for its end. Stricter
// than XML where a property list has no use for more: names are ASCII, the only encoding is
// UTF-8, the only version 1.0, and a document type declares nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cf::plist::xml {

// Why the bytes are not UTF-8 made of characters XML 1.0 can hold, or an empty string.
std::string checkCharacters(std::string_view document);

// Checks the references in character data or an attribute value: the five predefined
// entities and references to characters a document can hold. With decoded, appends the text
// to it as XML reads it, each reference replaced by its character.
std::string checkReferences(std::string_view text, std::string* decoded = nullptr);

bool isSpace(char c);

// An element's start or end tag.
struct Tag {
    std::string_view name;
    bool end = false;        // </name>
    bool empty = false;      // <name/>
    bool attributes = false; // it carries one or more
};

// A position in a document and the productions read from it. A read either consumes its
// production and returns an empty string, or returns why the bytes there are not one; the
// document is then refused, and the position no longer matters.
class Scanner {
public:
    explicit Scanner(std::string_view document) : s_(document) {}

    size_t at() const { return at_; }
    bool atEnd() const { return at_ >= s_.size(); }
    bool startsWith(std::string_view prefix) const { return s_.substr(at_).starts_with(prefix); }

    // Character data up to the next markup or the end.
    std::string_view text();
    // Each at its opening delimiter ("<!--", "<?", "<![CDATA[", "<!DOCTYPE", "<").
    std::string comment();
    // The XML declaration where the document starts with one, else a processing instruction.
    std::string processingInstruction();
    std::string cdata(std::string_view& content);
    std::string documentType();
    std::string tag(Tag& tag);

private:
    bool space();
    std::string name(std::string_view& name);
    std::string literal(std::string_view& value);
    std::string assignedValue(std::string_view& value);
    std::string attribute(std::string_view& name);
    std::string declaration();

    std::string_view s_;
    size_t at_ = 0;
};

} // namespace cf::plist::xml

// XML 1.0's productions, read as the W3C grammar states them. Each names the rule it reads;
// where a property list needs less than XML allows, the stricter reading is said.

#include "property_list_xml_syntax.h"

#include "unicode.h"

#include <algorithm>
#include <vector>

namespace cf::plist::xml {
namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// NameStartChar and NameChar, within ASCII: the names a property list uses are all ASCII.
bool isNameStart(char c) {
    return isLetter(c) || c == '_' || c == ':';
}

bool isNameCharacter(char c) {
    return isNameStart(c) || isDigit(c) || c == '-' || c == '.';
}

// PubidChar.
bool isPublicIdentifier(std::string_view id) {
    constexpr std::string_view kPunctuation = "-'()+,./:=?;!*#@$_%";
    return std::all_of(id.begin(), id.end(), [&](char c) {
        return isLetter(c) || isDigit(c) || c == ' ' || c == '\r' || c == '\n' ||
               kPunctuation.find(c) != std::string_view::npos;
    });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (isLetter(x) ? x | 0x20 : x) == (isLetter(y) ? y | 0x20 : y);
           });
}

// The character "&#...;" names, written as XML 1.0 writes them ("65" or "x41", digits only),
// or 0 unless it is one a document may hold: never U+0000 (which libplist would let through
// to an asserting getter), other C0 controls than tab and line ends, surrogates, U+FFFE or
// U+FFFF. libplist alone would also take "+65", " 65" and "X41", which strict readers refuse.
unsigned long characterReference(std::string_view digits) {
    const bool hex = digits.starts_with('x');
    if (hex) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 8) {
        return 0;
    }
    unsigned long c = 0;
    for (char d : digits) {
        const int value = d >= '0' && d <= '9'          ? d - '0'
                          : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                          : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                        : -1;
        if (value < 0) {
            return 0;
        }
        c = c * (hex ? 16 : 10) + static_cast<unsigned long>(value);
    }
    if (c < 0x20) {
        return c == '\t' || c == '\n' || c == '\r' ? c : 0;
    }
    const bool holdable =
        c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
    return holdable ? c : 0;
}

// Reference: the five predefined entities and character references; 0 for anything else.
unsigned long reference(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        char character;
    } kPredefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& p : kPredefined) {
        if (p.name == name) {
            return static_cast<unsigned char>(p.character);
        }
    }
    return name.starts_with('#') ? characterReference(name.substr(1)) : 0;
}

void appendUTF8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Char, in strict UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
std::string checkCharacters(std::string_view document) {
    std::u16string units;
    if (!decodeUTF8(reinterpret_cast<const unsigned char*>(document.data()), document.size(),
                    units)) {
        return "text that is not UTF-8";
    }
    for (const char16_t u : units) {
        if (u < 0x20 && !isSpace(static_cast<char>(u))) {
            return "a control character, which XML cannot hold";
        }
        if (u == 0xFFFE || u == 0xFFFF) {
            return "a character XML cannot hold";
        }
    }
    return {};
}

std::string checkReferences(std::string_view text, std::string* decoded) {
    size_t copied = 0;
    for (size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
        const size_t end = text.find(';', i);
        if (end == std::string_view::npos || end - i > 12) {
            return "bad entity";
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        const unsigned long c = reference(name);
        if (c == 0) {
            return name.size() >= 2 && name[0] == '#' ? "bad character reference"
                                                      : "unknown entity";
        }
        if (decoded != nullptr) {
            *decoded += text.substr(copied, i - copied);
            appendUTF8(*decoded, c);
            copied = end + 1;
        }
    }
    if (decoded != nullptr) {
        *decoded += text.substr(copied);
    }
    return {};
}

// S?: whether any was there.
bool Scanner::space() {
    const size_t start = at_;
    while (at_ < s_.size() && isSpace(s_[at_])) {
        ++at_;
    }
    return at_ > start;
}

// Name.
std::string Scanner::name(std::string_view& out) {
    if (atEnd()) {
        return "truncated";
    }
    if (!isNameStart(s_[at_])) {
        return "a bad name";
    }
    const size_t start = at_;
    while (at_ < s_.size() && isNameCharacter(s_[at_])) {
        ++at_;
    }
    out = s_.substr(start, at_ - start);
    return {};
}

// SystemLiteral, PubidLiteral, AttValue and the declaration's values: either quote, and all
// up to the same quote again, '>' and the other quote included.
std::string Scanner::literal(std::string_view& value) {
    if (atEnd()) {
        return "truncated";
    }
    const char quote = s_[at_];
    if (quote != '"' && quote != '\'') {
        return "a value without quotes";
    }
    const size_t end = s_.find(quote, at_ + 1);
    if (end == std::string_view::npos) {
        return "truncated";
    }
    value = s_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    return {};
}

// Eq, then a quoted value: what follows a name in an attribute and in the XML declaration.
std::string Scanner::assignedValue(std::string_view& value) {
    space();
    if (atEnd()) {
        return "truncated";
    }
    if (s_[at_] != '=') {
        return "a bad attribute";
    }
    ++at_;
    space();
    return literal(value);
}

// Attribute: Name Eq AttValue, whose references are checked as in text and which holds no '<'.
std::string Scanner::attribute(std::string_view& attributeName) {
    std::string_view value;
    if (std::string why = name(attributeName); !why.empty()) {
        return why;
    }
    if (std::string why = assignedValue(value); !why.empty()) {
        return why;
    }
    if (value.find('<') != std::string_view::npos) {
        return "'<' in an attribute value";
    }
    return checkReferences(value);
}

std::string_view Scanner::text() {
    const size_t end = std::min(s_.find('<', at_), s_.size());
    const std::string_view t = s_.substr(at_, end - at_);
    at_ = end;
    return t;
}

// Comment: ends at the first "--", which must be the start of "-->".
std::string Scanner::comment() {
    const size_t end = s_.find("--", at_ + 4);
    if (end == std::string_view::npos || end + 2 >= s_.size()) {
        return "truncated";
    }
    if (s_[end + 2] != '>') {
        return "a comment holding \"--\"";
    }
    at_ = end + 3;
    return {};
}

// PI: a target other than "xml" in any case, then nothing or a space and text, up to the
// first "?>" (quotes included: XML gives them no meaning here). At the start of the document,
// "<?xml" is the XML declaration; white space before it is let pass, as it always has been,
// though XML would have nothing there.
std::string Scanner::processingInstruction() {
    const size_t start = at_;
    at_ += 2;
    std::string_view target;
    if (std::string why = name(target); !why.empty()) {
        return why;
    }
    if (equalsIgnoringCase(target, "xml")) {
        const bool first = start == std::min(s_.find_first_not_of(" \t\r\n"), s_.size());
        return first && target == "xml" ? declaration() : "a misplaced XML declaration";
    }
    if (startsWith("?>")) {
        at_ += 2;
        return {};
    }
    if (!space()) {
        return "a bad processing instruction";
    }
    const size_t end = s_.find("?>", at_);
    if (end == std::string_view::npos) {
        return "truncated";
    }
    at_ = end + 2;
    return {};
}

// XMLDecl, after "<?xml": VersionInfo EncodingDecl? SDDecl? S? "?>", in that order. Version
// 1.0 and UTF-8 only: another version reads characters otherwise, and another encoding would
// make other characters of these bytes.
std::string Scanner::declaration() {
    std::string_view value;
    bool spaced = space();
    if (!spaced || !startsWith("version")) {
        return "a bad XML declaration";
    }
    at_ += 7;
    if (std::string why = assignedValue(value); !why.empty()) {
        return why;
    }
    if (value != "1.0") {
        return "an XML version other than 1.0";
    }
    spaced = space();
    if (spaced && startsWith("encoding")) {
        at_ += 8;
        if (std::string why = assignedValue(value); !why.empty()) {
            return why;
        }
        if (!equalsIgnoringCase(value, "UTF-8")) {
            return "an encoding other than UTF-8";
        }
        spaced = space();
    }
    if (spaced && startsWith("standalone")) {
        at_ += 10;
        if (std::string why = assignedValue(value); !why.empty()) {
            return why;
        }
        if (value != "yes" && value != "no") {
            return "a bad XML declaration";
        }
        space();
    }
    if (!startsWith("?>")) {
        return "a bad XML declaration";
    }
    at_ += 2;
    return {};
}

// CDSect: its content is all up to the first "]]>".
std::string Scanner::cdata(std::string_view& content) {
    const size_t start = at_ + 9;
    const size_t end = s_.find("]]>", start);
    if (end == std::string_view::npos) {
        return "truncated";
    }
    content = s_.substr(start, end - start);
    at_ = end + 3;
    return {};
}

// doctypedecl: "<!DOCTYPE" S Name (S ExternalID)? S? ('[' intSubset ']' S?)? '>', where
// ExternalID is "SYSTEM" S SystemLiteral or "PUBLIC" S PubidLiteral S SystemLiteral. The
// internal subset may hold comments and processing instructions; a declaration (an entity
// above all) or a parameter-entity reference in it is refused: it could give the document's
// text another meaning, and the XML parser would not read it.
std::string Scanner::documentType() {
    at_ += 9;
    std::string_view value;
    if (!space()) {
        return "a bad document type";
    }
    if (std::string why = name(value); !why.empty()) {
        return why;
    }
    const bool spaced = space();
    if (spaced && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
        const bool isPublic = startsWith("PUBLIC");
        at_ += 6;
        if (!space()) {
            return "a bad document type";
        }
        if (std::string why = literal(value); !why.empty()) {
            return why;
        }
        if (isPublic) {
            if (!isPublicIdentifier(value)) {
                return "a bad public identifier";
            }
            if (!space()) {
                return "a bad document type";
            }
            if (std::string why = literal(value); !why.empty()) {
                return why;
            }
        }
        space();
    }
    if (startsWith("[")) {
        ++at_;
        for (;;) {
            space();
            std::string why;
            if (atEnd()) {
                return "truncated";
            } else if (startsWith("]")) {
                ++at_;
                break;
            } else if (startsWith("<!--")) {
                why = comment();
            } else if (startsWith("<?")) {
                why = processingInstruction();
            } else if (startsWith("<!") || startsWith("%")) {
                return "declarations in a document type are not accepted";
            } else {
                return "a bad document type";
            }
            if (!why.empty()) {
                return why;
            }
        }
        space();
    }
    if (atEnd()) {
        return "truncated";
    }
    if (s_[at_] != '>') {
        return "a bad document type";
    }
    ++at_;
    return {};
}

// STag, EmptyElemTag or ETag: attributes need a space before each, and no name twice.
std::string Scanner::tag(Tag& t) {
    t = Tag{};
    ++at_;
    if (startsWith("/")) {
        t.end = true;
        ++at_;
    }
    if (std::string why = name(t.name); !why.empty()) {
        return why == "truncated" ? why : "a bad tag";
    }
    if (t.end) {
        space();
        if (atEnd()) {
            return "truncated";
        }
        if (s_[at_] != '>') {
            return "a bad end tag";
        }
        ++at_;
        return {};
    }
    std::vector<std::string_view> names;
    for (;;) {
        const bool spaced = space();
        if (atEnd()) {
            return "truncated";
        }
        if (s_[at_] == '>') {
            ++at_;
            return {};
        }
        if (startsWith("/>")) {
            at_ += 2;
            t.empty = true;
            return {};
        }
        if (!spaced) {
            return "a bad tag";
        }
        std::string_view attributeName;
        if (std::string why = attribute(attributeName); !why.empty()) {
            return why;
        }
        if (std::find(names.begin(), names.end(), attributeName) != names.end()) {
            return "an attribute given twice";
        }
        names.push_back(attributeName);
        t.attributes = true;
    }
}

} // namespace cf::plist::xml

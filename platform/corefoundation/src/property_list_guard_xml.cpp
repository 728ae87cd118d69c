// Checks on XML property lists: the document read by XML's grammar (property_list_xml_syntax.h)
// with the element structure a property list allows (values in arrays, key/value pairs in
// dictionaries, one value in a plist), nesting limited, no key twice in a dictionary, and
// integers, reals and data read strictly. Inside the value's element, which is all the XML
// parser sees, nothing it reads otherwise than XML does: no attributes, no processing
// instructions, and numbers and data as plain text (of data split by a comment or a CDATA
// section, it reads the first piece alone).

#include "property_list_guard.h"
#include "property_list_xml_syntax.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace cf::plist {
namespace {

using xml::isSpace;

enum class Element { Plist, Dict, Array, Key, String, Integer, Real, Data, True, False };

struct Frame {
    Element element;
    bool isValue = false;  // the element the XML parser is given
    bool expectKey = true; // dictionaries: the next child must be a key
    unsigned values = 0;   // plist: values seen
    std::string text;      // numbers and data: the text, to check at the close; keys: decoded
    std::unordered_set<std::string> keys; // dictionaries: the keys so far
};

bool elementNamed(std::string_view name, Element& e) {
    static constexpr struct {
        std::string_view name;
        Element element;
    } kElements[] = {
        {"plist", Element::Plist}, {"dict", Element::Dict},     {"array", Element::Array},
        {"key", Element::Key},     {"string", Element::String}, {"integer", Element::Integer},
        {"real", Element::Real},   {"data", Element::Data},     {"true", Element::True},
        {"false", Element::False},
    };
    for (const auto& k : kElements) {
        if (k.name == name) {
            e = k.element;
            return true;
        }
    }
    return false;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool validInteger(std::string_view s) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) {
        return false;
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '0') {
        return false; // a leading zero reads as octal to some readers and decimal to others
    }
    uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return false;
        }
        if (v > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) {
            return false;
        }
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    return negative ? v <= uint64_t{INT64_MAX} + 1 : v <= uint64_t{INT64_MAX};
}

// Digits, signs, a point and an exponent, or infinity or nan by name: what every reader reads
// alike. strtod alone would also take hexadecimal and "nan(...)".
bool validReal(std::string_view s) {
    const std::string text(trimmed(s));
    std::string word;
    for (char c : text) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string_view magnitude =
        std::string_view(word).substr(word.starts_with('-') || word.starts_with('+') ? 1 : 0);
    const bool named = magnitude == "inf" || magnitude == "infinity" || magnitude == "nan";
    if (text.empty() ||
        (!named && text.find_first_not_of("0123456789+-.eE") != std::string::npos)) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Base64 in whole groups of four, space anywhere, '=' only as the last one or two: what is
// left over after the last whole group, the XML parser would drop unsaid.
bool validBase64(std::string_view s) {
    size_t count = 0;
    size_t padding = 0;
    for (char c : s) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
        } else if (padding > 0 ||
                   !(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/')) {
            return false;
        }
        ++count;
    }
    return count % 4 == 0 && padding <= 2;
}

class XMLCheck {
public:
    XMLCheck(const uint8_t* bytes, size_t length)
        : s_(reinterpret_cast<const char*>(bytes), length) {}

    std::string run(XMLValueExtent& value) {
        if (std::string why = xml::checkCharacters(s_); !why.empty()) {
            return why;
        }
        xml::Scanner in(s_);
        while (!in.atEnd()) {
            std::string why;
            if (!in.startsWith("<")) {
                why = text(in.text());
            } else if (in.startsWith("<!--")) {
                why = holdsPlainText() ? "a comment inside a number or data" : in.comment();
            } else if (in.startsWith("<?")) {
                why = insideValue_ ? "a processing instruction inside a value"
                                   : in.processingInstruction();
            } else if (in.startsWith("<![CDATA[")) {
                std::string_view content;
                why = in.cdata(content);
                if (why.empty()) {
                    why = cdata(content);
                }
            } else if (in.startsWith("<!DOCTYPE")) {
                why =
                    sawRoot_ || sawDocumentType_ ? "a misplaced document type" : in.documentType();
                sawDocumentType_ = true;
            } else if (in.startsWith("<!")) {
                why = "bad markup";
            } else {
                const size_t start = in.at();
                xml::Tag t;
                why = in.tag(t);
                if (why.empty()) {
                    why = element(t, start, in.at());
                }
            }
            if (!why.empty()) {
                return why;
            }
        }
        if (!stack_.empty()) {
            return "truncated";
        }
        if (!sawValue_) {
            return "no value";
        }
        value = value_;
        return {};
    }

private:
    bool holdsText() const {
        if (stack_.empty()) {
            return false;
        }
        const Element e = stack_.back().element;
        return e == Element::Key || e == Element::String || holdsPlainText();
    }

    bool holdsPlainText() const {
        if (stack_.empty()) {
            return false;
        }
        const Element e = stack_.back().element;
        return e == Element::Integer || e == Element::Real || e == Element::Data;
    }

    std::string cdata(std::string_view content) {
        if (!holdsText()) {
            return "text outside a value";
        }
        if (holdsPlainText()) {
            return "a CDATA section inside a number or data";
        }
        Frame& f = stack_.back();
        if (f.element == Element::Key) {
            f.text += content;
        }
        return {};
    }

    std::string text(std::string_view content) {
        if (content.find("]]>") != std::string_view::npos) {
            return "\"]]>\" in text";
        }
        if (!holdsText()) {
            return trimmed(content).empty() ? "" : "text outside a value";
        }
        // A key's text is kept decoded, so that two spellings of one key are seen to be the
        // same; a number's or data's as written, to be read at the close.
        Frame& f = stack_.back();
        if (f.element == Element::Key) {
            return xml::checkReferences(content, &f.text);
        }
        if (f.element != Element::String) {
            f.text += content;
        }
        return xml::checkReferences(content);
    }

    std::string element(const xml::Tag& t, size_t start, size_t end) {
        Element e;
        if (!elementNamed(t.name, e)) {
            return t.name == "date" ? "dates are not supported" : "unknown element";
        }
        if (t.end) {
            return close(e, end);
        }
        if (t.attributes && e != Element::Plist) {
            return "attributes on a value";
        }
        return open(e, t.empty, start, end);
    }

    // A value (or key) begins inside the innermost frame, or as the document's root.
    std::string beginChild(Element e) {
        if (stack_.empty()) {
            if (sawRoot_) {
                return "more than one top-level value";
            }
            sawRoot_ = true;
            return e == Element::Key ? "misplaced element" : "";
        }
        Frame& parent = stack_.back();
        switch (parent.element) {
        case Element::Plist:
            if (e == Element::Key || e == Element::Plist || parent.values++ > 0) {
                return "a plist holds one value";
            }
            return {};
        case Element::Array:
            return e == Element::Key || e == Element::Plist ? "misplaced element" : "";
        case Element::Dict:
            if ((e == Element::Key) != parent.expectKey || e == Element::Plist) {
                return "a dictionary holds key and value pairs";
            }
            parent.expectKey = !parent.expectKey;
            return {};
        default:
            return "element inside a value";
        }
    }

    std::string open(Element e, bool empty, size_t start, size_t end) {
        if (std::string why = beginChild(e); !why.empty()) {
            return why;
        }
        const bool isValue =
            e != Element::Plist && (stack_.empty() || stack_.back().element == Element::Plist);
        if (isValue) {
            sawValue_ = true;
            value_.begin = start;
            value_.end = end;
        }
        if (empty) {
            if (e == Element::Integer || e == Element::Real) {
                return "empty number";
            }
            if (e == Element::Key && !stack_.back().keys.insert("").second) {
                return "a dictionary that holds one key twice";
            }
            return {};
        }
        if (e == Element::Dict || e == Element::Array) {
            if (++containers_ > kMaximumNesting) {
                return "nested too deeply";
            }
        }
        insideValue_ = insideValue_ || isValue;
        stack_.push_back(Frame{e, isValue, true, 0, {}, {}});
        return {};
    }

    std::string close(Element e, size_t end) {
        if (stack_.empty() || stack_.back().element != e) {
            return "mismatched closing tag";
        }
        const Frame& f = stack_.back();
        if (e == Element::Integer && !validInteger(f.text)) {
            return "bad integer";
        }
        if (e == Element::Real && !validReal(f.text)) {
            return "bad real";
        }
        if (e == Element::Data && !validBase64(f.text)) {
            return "bad data";
        }
        if (e == Element::Key && stack_.size() >= 2 &&
            !stack_[stack_.size() - 2].keys.insert(f.text).second) {
            return "a dictionary that holds one key twice";
        }
        if (e == Element::Dict && !f.expectKey) {
            return "a key without a value";
        }
        if (e == Element::Plist && f.values != 1) {
            return "a plist holds one value";
        }
        if (e == Element::Dict || e == Element::Array) {
            --containers_;
        }
        if (f.isValue) {
            value_.end = end;
            insideValue_ = false;
        }
        stack_.pop_back();
        return {};
    }

    std::string_view s_;
    std::vector<Frame> stack_;
    unsigned containers_ = 0;
    XMLValueExtent value_;
    bool insideValue_ = false;
    bool sawValue_ = false;
    bool sawRoot_ = false;
    bool sawDocumentType_ = false;
};

} // namespace

std::string checkXML(const uint8_t* bytes, size_t length, XMLValueExtent& value) {
    return XMLCheck(bytes, length).run(value);
}

} // namespace cf::plist

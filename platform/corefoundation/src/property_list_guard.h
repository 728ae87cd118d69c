// Limits on what a property list may be and expand to, and the check run on XML before its
// parser (libplist) sees it. That parser recurses without limit, reads numbers leniently and
// finds a document's parts its own way (it honours double quotes in a processing instruction
// or an attribute, never single ones); the check refuses what it would crash on, blow up on or
// misread, reads the document by XML's grammar, and gives the parser nothing but the one
// element that is the list's value, so that the two cannot differ on which bytes that is.
// Binary lists are checked by BinaryLayout (property_list_binary_layout.h) and read without
// libplist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cf::plist {

// Largest input read, and limits on what it may expand to.
constexpr size_t kMaximumInputBytes = 64u << 20;
constexpr unsigned kMaximumNesting = 512;
constexpr uint64_t kMaximumExpandedObjects = 1u << 20;
constexpr uint64_t kMaximumExpandedBytes = 256u << 20;

// Where the value's element lies in a document: from its '<' to just past its end tag.
struct XMLValueExtent {
    size_t begin = 0;
    size_t end = 0;
};

// An empty string when the bytes may be read, with the extent of the element the XML parser
// is to be given; else why not.
std::string checkXML(const uint8_t* bytes, size_t length, XMLValueExtent& value);

} // namespace cf::plist

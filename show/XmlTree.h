// A small XML reader for definition files that come from outside (fixture
// libraries): the whole text into a tree of elements, attributes and text.
// It takes no document type declarations beyond a bare name (no internal
// subset: no entity of any file's own, so neither an entity that expands
// into billions nor one that reaches another file), only the five
// predefined entities and character references, at most 1 MB of text, 64
// levels and 200,000 elements; anything else is refused with a reason.
//
// Thread: any; plain functions on the text given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

inline constexpr std::size_t MaxXmlBytes = 1 << 20;

struct XmlElement {
    std::string name;  // without its namespace prefix
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // the element's own text, its children's left out
    std::vector<XmlElement> children;

    // The attribute's value, or "" when absent.
    const std::string& attribute(std::string_view key) const;
    bool has(std::string_view key) const;
    // The first child of that name, or nullptr.
    const XmlElement* child(std::string_view childName) const;
};

struct XmlResult {
    XmlElement root;
    std::string error;  // empty when read
    bool ok() const { return error.empty(); }
};

XmlResult readXml(std::string_view text);

}  // namespace orv

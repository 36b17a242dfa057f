#pragma once
// Limits on the shape of every XML document read: nesting depth and number of elements.
// Shipped content stays far below them (depth 10, about 600 elements a file); beyond them a
// document is refused, so that a crafted file costs neither a deep recursion nor a save that
// grows with the square of its depth (every level indents by one more tab).
#include <pugixml.hpp>
#include <string>

class cXmlLimits {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr long kMaxElements = 1000000;

    // True when the document is within the limits; otherwise false with the reason.
    static bool check(const pugi::xml_node& document, std::string& why);
};

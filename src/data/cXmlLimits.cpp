/*
 * Walks the document depth first through child, sibling and parent links, counting elements and
 * levels, and stops at the first limit passed.
 */
#include "data/cXmlLimits.h"

bool cXmlLimits::check(const pugi::xml_node& document, std::string& why) {
    // Walked without recursion: the document may be as deep as the parser allowed.
    long elements = 0;
    int depth = 0;
    pugi::xml_node n = document.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            if (++elements > kMaxElements) {
                why = "more than " + std::to_string(kMaxElements) + " elements";
                return false;
            }
        }
        if (n.first_child()) {
            // Top-level nodes are at depth 0 and the 256th step down is refused, so 256 levels
            // pass and a 257th does not.
            if (++depth >= kMaxDepth) {
                why = "elements nested more than " + std::to_string(kMaxDepth) + " deep";
                return false;
            }
            n = n.first_child();
            continue;
        }
        // Climbs to the nearest node with a next sibling; reaching the document itself ends the
        // walk.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
            if (n == document) return true;
        }
        if (n) n = n.next_sibling();
    }
    return true;
}

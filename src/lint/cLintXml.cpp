/*
 * Loads an XML text and maps byte offsets back to line numbers for messages. loadText() indexes
 * the line starts before parsing, since a parse error needs lineAt() too; the lineOf() calls then
 * turn pugixml's debug offsets into lines. Test parsed() before using root().
 */
#include "lint/cLintXml.h"

#include "data/cXmlLimits.h"

#include <algorithm>
#include <fstream>
#include <sstream>

bool cLintXml::load(const std::string& fullPath) {
    // Binary mode keeps offsets equal to those in the file; newline translation would shift them.
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    return loadText(ss.str());
}

bool cLintXml::loadText(const std::string& text) {
    lineStarts_.assign(1, 0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
    const pugi::xml_parse_result result = doc_.load_buffer(text.data(), text.size(), pugi::parse_default);
    parsed_ = bool(result);
    if (!parsed_) {
        parseError_ = result.description();
        parseErrorLine_ = lineAt(result.offset);
    } else if (!cXmlLimits::check(doc_, parseError_)) {
        parsed_ = false;
        // Empties the tree, so root() cannot hand out a document that broke the limits.
        doc_.reset();
        parseErrorLine_ = 1;
    } else if (!doc_.document_element()) {
        parsed_ = false;
        parseError_ = "no root element";
        parseErrorLine_ = 1;
    }
    return true;
}

int cLintXml::lineAt(std::ptrdiff_t offset) const {
    if (offset < 0 || lineStarts_.empty()) return 1;
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), size_t(offset));
    return int(it - lineStarts_.begin());
}

int cLintXml::lineOf(const pugi::xml_node& node) const {
    // A node without an offset takes the line of its nearest ancestor that has one.
    for (pugi::xml_node n = node; n; n = n.parent()) {
        const std::ptrdiff_t off = n.offset_debug();
        if (off >= 0) return lineAt(off);
    }
    return 1;
}

int cLintXml::lineOf(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) const {
    // The parser keeps names in place in its copy of the source, so the distance between the
    // element's name and the attribute's name is their distance in the file.
    const std::ptrdiff_t base = owner.offset_debug();
    if (base < 0 || !attribute) return lineOf(owner);
    const std::ptrdiff_t delta = attribute.name() - owner.name();
    if (delta <= 0) return lineOf(owner);
    return lineAt(base + delta);
}

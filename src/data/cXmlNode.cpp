/*
 * Reads the attributes of one pugixml node as typed values. The getAtribute overloads share a
 * pattern: attribute() looks the name up, a missing one returns false with the output untouched,
 * and a present one is converted and returns true. Vectors, rectangles and colours are first cut
 * into numbers by splitFloats, and colours then pass through lowByte. The wrapper owns only a copy
 * of the node handle, which points into the document, so the document must outlive it.
 */
#include "data/cXmlNode.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// node_ stays null here, so the readers return false, getElem gives null and getNumElem gives 0.
cXmlNode::cXmlNode() { autorelease(); }

cXmlNode::cXmlNode(const pugi::xml_node& node) : node_(new pugi::xml_node(node)) {}

cXmlNode::~cXmlNode() { delete node_; }

pugi::xml_attribute cXmlNode::attribute(const char* name) const {
    return node_ ? node_->attribute(name) : pugi::xml_attribute();
}

bool cXmlNode::getAtribute(int& out, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    // Text that is not a number still counts as present: "abc" stores 0 and returns true.
    out = a.as_int();
    return true;
}

bool cXmlNode::getAtribute(float& out, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    out = a.as_float();
    return true;
}

bool cXmlNode::getAtribute(std::string& out, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    out = a.value();
    return true;
}

bool cXmlNode::getAtribute(bool& out, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    out = a.as_bool();
    return true;
}

bool cXmlNode::setAtribute(bool& value, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    // The handle refers to the document's own attribute, so the change is in the document itself
    // and goes out with its next save.
    a.set_value(value ? 1 : 0);
    return true;
}

void cXmlNode::splitFloats(const char* text, float* out, int count) {
    // Tokens are separated by single spaces; an empty token (leading space, two spaces in a
    // row) reads as 0. Missing tokens read as 0 too.
    for (int i = 0; i < count; ++i) out[i] = 0.f;
    const char* p = text;
    // With count 3, "1  3" has an empty token between its two spaces and gives 1, 0, 3. Tokens
    // beyond count are ignored.
    for (int i = 0; i < count && *p; ++i) {
        const char* end = std::strchr(p, ' ');
        size_t len = end ? size_t(end - p) : std::strlen(p);
        if (len > 0) {
            std::string token(p, len);
            out[i] = float(std::strtod(token.c_str(), nullptr));
        }
        if (!end) break;
        p = end + 1;
    }
}

bool cXmlNode::getAtribute(engine::Rect& out, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    float v[4];
    // splitFloats fills all four values whatever the text holds, so "10 20" becomes a rectangle of
    // 10, 20, 0, 0.
    splitFloats(a.value(), v, 4);
    out = engine::Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool cXmlNode::getAtribute(engine::Vec2& out, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    float v[2];
    splitFloats(a.value(), v, 2);
    out = engine::Vec2(v[0], v[1]);
    return true;
}

static uint8_t lowByte(float f) {
    // Truncated towards zero, then the low 8 bits (300 -> 44, -1 -> 255). Done with fmod so
    // that values beyond the integer range (1e30) stay defined; NaN and infinities read as 0.
    if (!std::isfinite(f)) return 0;
    // fmod keeps the sign of its input, so negative values need the shift by 256: -300 gives -44,
    // then 212.
    double r = std::fmod(std::trunc(double(f)), 256.0);
    if (r < 0) r += 256.0;
    return static_cast<uint8_t>(r);
}

bool cXmlNode::getAtribute(engine::Color3B& out, const char* name) {
    pugi::xml_attribute a = attribute(name);
    if (!a) return false;
    float v[3];
    splitFloats(a.value(), v, 3);
    out = engine::Color3B(lowByte(v[0]), lowByte(v[1]), lowByte(v[2]));
    return true;
}

cXmlNode* cXmlNode::getElem(const char* name) {
    if (!node_) return nullptr;
    pugi::xml_node child = node_->child(name);
    return child ? new cXmlNode(child) : nullptr;
}

int cXmlNode::getNumElem() const {
    if (!node_) return 0;
    int n = 0;
    for (pugi::xml_node c = node_->first_child(); c; c = c.next_sibling()) ++n;
    return n;
}

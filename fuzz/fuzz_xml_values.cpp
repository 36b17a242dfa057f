// The value syntaxes of content files: the bytes are one attribute value, read as every type.
#include <pugixml.hpp>
#include <string>

#include "data/cKivConvert.h"
#include "data/cXmlNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size);
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("e");
    // The attribute takes a C string, so the value ends at the first zero byte of the input.
    e.append_attribute("v") = value.c_str();
    cXmlNode node(e);
    int i = 7;
    float f = 7.f;
    bool b = true;
    std::string s;
    engine::Rect r;
    engine::Vec2 v;
    engine::Color3B c;
    node.getAtribute(i, "v");
    node.getAtribute(f, "v");
    node.getAtribute(b, "v");
    node.getAtribute(s, "v");
    node.getAtribute(r, "v");
    node.getAtribute(v, "v");
    node.getAtribute(c, "v");
    // Writes the flag back into the attribute, so it must follow the reads, which all need the
    // original text.
    node.setAtribute(b, "v");
    float parts[4];
    // The limit of 4 matches the size of the array.
    cXmlNode::splitFloats(value.c_str(), parts, 4);
    cKivConvert::convert_int_to_txt_string(i);
    return 0;
}

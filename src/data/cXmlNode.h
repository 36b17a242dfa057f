#pragma once
// One XML element with typed attribute readers (value syntaxes: integer, float, boolean,
// text, vector, rectangle, colour). A missing attribute leaves the caller's default in place.
#include <pugixml.hpp>
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

class cXmlNode : public engine::Ref {
public:
    // An empty wrapper, put in the autorelease pool.
    cXmlNode();
    // A wrapper of a pugixml node, owned by the caller (not autoreleased).
    explicit cXmlNode(const pugi::xml_node& node);
    ~cXmlNode() override;

    virtual bool getAtribute(int& out, const char* name);
    virtual bool getAtribute(float& out, const char* name);
    virtual bool getAtribute(std::string& out, const char* name);
    virtual bool getAtribute(engine::Rect& out, const char* name);
    virtual bool getAtribute(bool& out, const char* name);
    // Sets an existing attribute to 0 or 1; false (and nothing added) when it is missing.
    virtual bool setAtribute(bool& value, const char* name);
    bool getAtribute(engine::Vec2& out, const char* name);
    bool getAtribute(engine::Color3B& out, const char* name);

    // New wrapper for the first child element called `name` (owned by the caller), or null.
    cXmlNode* getElem(const char* name);
    // Child nodes: elements and any non-blank text.
    int getNumElem() const;
    pugi::xml_node getXmlNode() const { return node_ ? *node_ : pugi::xml_node(); }

    // The single-space split of vector, rectangle and colour values.
    static void splitFloats(const char* text, float* out, int count);

private:
    pugi::xml_attribute attribute(const char* name) const;
    pugi::xml_node* node_ = nullptr;
};

#pragma once
// Walks one element of a content file against the known names of its kind: unknown
// elements and attributes (with the closest known name), values that do not parse, and the
// files the attributes name. Checkers of particular kinds hook in to add their own rules.
#include <pugixml.hpp>
#include <functional>
#include <map>
#include <string>

#include "lint/cLintContext.h"
#include "lint/cLintXml.h"

class cLintWalker {
public:
    using Hook = std::function<void(cLintWalker&, const pugi::xml_node&)>;

    cLintWalker(cLintContext& context, const cLintXml& xml, const std::string& file);

    // Checks `node` as an element of `kind` (a kind of cLintSchema) and everything below it.
    void walk(const pugi::xml_node& node, const std::string& kind);
    // Elements nested deeper than this are not walked (no reader of the game goes that deep).
    static constexpr int kMaxDepth = 200;
    // Called after every element of `kind` has been walked.
    void setHook(const std::string& kind, Hook hook) { hooks_[kind] = std::move(hook); }
    // The hooks every checker wants: pictures and entity descriptions.
    void addStandardHooks();

    cLintContext& context() { return context_; }
    const cLintXml& xml() const { return xml_; }
    const std::string& file() const { return file_; }
    int line(const pugi::xml_node& node) const { return xml_.lineOf(node); }
    int line(const pugi::xml_node& node, const char* attribute) const;
    void error(const pugi::xml_node& node, const std::string& text);
    void warning(const pugi::xml_node& node, const std::string& text);
    void error(const pugi::xml_node& node, const char* attribute, const std::string& text);
    void warning(const pugi::xml_node& node, const char* attribute, const std::string& text);

    // The attribute's value as an integer or float when it is present and parses.
    static bool intValue(const pugi::xml_node& node, const char* name, long long& out);
    static bool floatValue(const pugi::xml_node& node, const char* name, double& out);
    static bool vecValue(const pugi::xml_node& node, const char* name, double& x, double& y);

private:
    void checkAttributes(const pugi::xml_node& node, const struct sLintElement& kind);
    void checkChildren(const pugi::xml_node& node, const struct sLintElement& kind);

    cLintContext& context_;
    const cLintXml& xml_;
    std::string file_;
    std::map<std::string, Hook> hooks_;
    int depth_ = 0;
    bool tooDeepReported_ = false;
};

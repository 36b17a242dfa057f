#pragma once
// One content XML file loaded for checking: the parsed document and the line of every
// element and attribute in the source text.
#include <pugixml.hpp>
#include <cstddef>
#include <string>
#include <vector>

class cLintXml {
public:
    // Reads and parses the file; false when it cannot be read. A file that reads but does not
    // parse returns true with parsed() false and the parser's message and line.
    bool load(const std::string& fullPath);
    // Parses text held in memory (the same as a file with these bytes).
    bool loadText(const std::string& text);

    bool parsed() const { return parsed_; }
    const std::string& parseError() const { return parseError_; }
    int parseErrorLine() const { return parseErrorLine_; }

    pugi::xml_node root() const { return doc_.document_element(); }
    int lineOf(const pugi::xml_node& node) const;
    int lineOf(const pugi::xml_node& owner, const pugi::xml_attribute& attribute) const;
    // Line (from 1) of a byte offset into the source text.
    int lineAt(std::ptrdiff_t offset) const;

private:
    pugi::xml_document doc_;
    std::vector<size_t> lineStarts_;
    bool parsed_ = false;
    std::string parseError_;
    int parseErrorLine_ = 0;
};

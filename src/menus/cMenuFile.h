#pragma once
// A screen's content file while the screen loads itself: the document, its "main" element
// and wrappers of named child elements that release themselves.
#include <memory>
#include <string>

class cXml;
class cXmlNode;

struct XmlNodeRelease {
    void operator()(cXmlNode* node) const;
};
using XmlNodePtr = std::unique_ptr<cXmlNode, XmlNodeRelease>;

class cMenuFile {
public:
    // Reads `path` (a saved copy in the writable folder overrides the content file).
    explicit cMenuFile(const std::string& path);
    ~cMenuFile();
    cMenuFile(const cMenuFile&) = delete;
    cMenuFile& operator=(const cMenuFile&) = delete;

    // The top element "main", or null when the file is missing or lacks it.
    cXmlNode* main() const { return main_.get(); }
    // The child element `name` of "main" (null when absent).
    XmlNodePtr element(const char* name) const;
    // The child element `name` of `parent` (null when either is absent).
    static XmlNodePtr element(cXmlNode* parent, const char* name);

private:
    std::unique_ptr<cXml> doc_;
    XmlNodePtr main_;
};

/*
 * Opens a screen's content file and hands out its elements in owning pointers that call release()
 * instead of delete.
 */
#include "menus/cMenuFile.h"

#include "data/cXml.h"
#include "data/cXmlNode.h"

void XmlNodeRelease::operator()(cXmlNode* node) const {
    if (node) node->release();
}

cMenuFile::cMenuFile(const std::string& path) {
    doc_.reset(cXml::open(path, false));
    // Without a document main_ stays null, and element() then gives null for every name.
    if (doc_) main_.reset(doc_->getNode("main"));
}

cMenuFile::~cMenuFile() {
    main_.reset();  // before the document it points into
    doc_.reset();
}

XmlNodePtr cMenuFile::element(const char* name) const { return element(main_.get(), name); }

XmlNodePtr cMenuFile::element(cXmlNode* parent, const char* name) {
    return XmlNodePtr(parent ? parent->getElem(name) : nullptr);
}

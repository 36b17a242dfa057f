#include "board/cBoardXml.h"

#include <memory>

cXml* cBoardXml::open(const std::string& path) {
    // Documents are made through the registered document, as everywhere in the game; a
    // loader of our own is used when none is registered yet.
    std::unique_ptr<cXml> own;
    cXml* loader = cSingleton<cXml>::m_this;
    if (!loader) {
        own.reset(new cXml());
        loader = own.get();
    }
    return loader->loadXML(path, false);
}

#include "data/cXml.h"

#include <memory>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/cXmlNode.h"
#include "engine/FileUtils.h"

namespace {
// Every live document, oldest first: when the registered one goes away, the singleton falls
// back to the newest document still alive, so callers can always reach loadXML.
std::vector<cXml*>& liveDocuments() {
    static std::vector<cXml*> docs;
    return docs;
}
}  // namespace

cXml::cXml() { liveDocuments().push_back(this); }

cXml::~cXml() {
    std::vector<cXml*>& docs = liveDocuments();
    docs.erase(std::remove(docs.begin(), docs.end(), this), docs.end());
    if (m_this == this) rebind(docs.empty() ? nullptr : docs.back());
}

std::string cXml::getAbsolutFileName(const std::string& path) {
    size_t slash = path.find('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string cXml::savedCopyPath() const {
    return engine::FileUtils::getInstance().getWritablePath() + getAbsolutFileName(path_);
}

cXml* cXml::loadXML(const std::string& path, bool fromPackage) {
    cXml* doc = new cXml();  // registers itself as the newest document
    doc->path_ = path;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string file;
    std::string saved = doc->savedCopyPath();
    if (!fromPackage && files.isFileExist(saved)) {
        file = saved;
        doc->fromSavedCopy_ = true;
    } else {
        file = files.fullPathForFilename(path);
    }
    std::vector<uint8_t> bytes;
    if (!file.empty() && files.getDataFromFile(file, bytes) && !bytes.empty()) {
        pugi::xml_parse_result r =
            doc->doc_.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
        doc->parsed_ = bool(r);
    }
    return doc;
}

cXml* cXml::open(const std::string& path, bool fromPackage) {
    std::unique_ptr<cXml> own;
    cXml* loader = m_this;
    if (!loader) {
        own.reset(new cXml());
        loader = own.get();
    }
    return loader->loadXML(path, fromPackage);
}

cXmlNode* cXml::getNode(const char* name) {
    pugi::xml_node n = getElement(name);
    return n ? new cXmlNode(n) : nullptr;
}

pugi::xml_node cXml::getElement(const char* name) {
    for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && std::string(n.name()) == name) return n;
    return pugi::xml_node();
}

bool cXml::save() {
    // Written to a temporary file beside the target and renamed over it, so a crash or a
    // full disk never leaves a broken or empty file behind.
    const std::string target = savedCopyPath();
    const std::string temp = target + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    pugi::xml_writer_file writer(f);
    doc_.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    bool ok = std::fflush(f) == 0 && std::ferror(f) == 0;
    if (ok) ok = fsync(fileno(f)) == 0;
    if (std::fclose(f) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

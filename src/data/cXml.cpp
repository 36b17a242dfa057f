#include "data/cXml.h"

#include <memory>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/cXmlLimits.h"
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
    errno = 0;
    const bool read = !file.empty() && files.getDataFromFile(file, bytes);
    if (!read && !file.empty()) doc->readError_ = std::strerror(errno ? errno : EIO);
    if (read && !bytes.empty()) {
        pugi::xml_parse_result r =
            doc->doc_.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
        doc->parsed_ = bool(r);
        std::string why;
        if (doc->parsed_ && !cXmlLimits::check(doc->doc_, why)) {
            // Beyond the limits nothing of the document is kept.
            doc->doc_.reset();
            doc->parsed_ = false;
        }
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
    auto fail = [this](const std::string& why) {
        saveError_ = why;
        return false;
    };
    saveError_.clear();
    if (temp.size() >= PATH_MAX) return fail(temp.substr(0, 40) + "...: path too long");
    // A temporary file left by an interrupted save is stale: it goes. Anything else of that
    // name that cannot simply be unlinked (a folder) is never written through or waited on.
    struct stat st;
    if (::lstat(temp.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(temp + ": a folder is in the way of the temporary file");
        if (::unlink(temp.c_str()) != 0) return fail(temp + ": " + std::strerror(errno));
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(temp + ": " + std::strerror(errno));
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const int e = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(temp + ": " + std::strerror(e));
    }
    pugi::xml_writer_file writer(f);
    doc_.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    int e = 0;
    if (std::fflush(f) != 0 || std::ferror(f) != 0) e = errno ? errno : EIO;
    if (!e && fsync(fileno(f)) != 0) e = errno;
    if (std::fclose(f) != 0 && !e) e = errno ? errno : EIO;
    if (e) {
        ::unlink(temp.c_str());
        return fail(temp + ": " + std::strerror(e));
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        e = errno;
        ::unlink(temp.c_str());
        return fail(target + ": " + std::strerror(e));
    }
    return true;
}

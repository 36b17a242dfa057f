#pragma once
// One loaded XML document. A file of the same name in the writable folder overrides the
// packaged content file (the player's saved copy); only the profile ever saves.
#include <pugixml.hpp>
#include <string>

#include "core/cSingleton.h"

class cXmlNode;

class cXml : public cSingleton<cXml> {
public:
    cXml();
    virtual ~cXml();

    // A new document owned by the caller; `fromPackage` true always reads the packaged file.
    cXml* loadXML(const std::string& path, bool fromPackage);
    // The same through the registered document (as everywhere in the game), or through a
    // temporary loader when none is registered yet (tools, tests, the first load).
    static cXml* open(const std::string& path, bool fromPackage);
    // Part after the first "/" ("xml/datag.xml" -> "datag.xml"), or the whole path.
    static std::string getAbsolutFileName(const std::string& path);
    // Writable folder + file name part of the remembered path.
    std::string savedCopyPath() const;

    // First top-level element called `name`: a new wrapper (owned by the caller) or null.
    cXmlNode* getNode(const char* name);
    pugi::xml_node getElement(const char* name);
    // Writes the document to the saved-copy path; true when fully written. The previous file
    // stays whole until the new one is complete.
    bool save();

    const std::string& getPath() const { return path_; }
    pugi::xml_document& getDocument() { return doc_; }
    // True when a file was read and parsed without error (a truncated or garbled file still
    // yields whatever parsed before the error, but reports false here).
    bool isParsed() const { return parsed_; }
    // True when the document came from the saved copy in the writable folder.
    bool isSavedCopy() const { return fromSavedCopy_; }
    // Why a file that exists could not be read ("Permission denied", ...); empty when it was
    // read (whether or not it parsed) or when there was no file.
    const std::string& readError() const { return readError_; }
    // Why the last save() failed; empty after a save that succeeded.
    const std::string& saveError() const { return saveError_; }

private:
    std::string path_;
    pugi::xml_document doc_;
    bool parsed_ = false;
    bool fromSavedCopy_ = false;
    std::string readError_;
    std::string saveError_;
};

/*
 * Builds one list of records per language index from the string table and answers lookups by id
 * from the list of the current language. loadXML reads the attributes of an id's element as
 * defaults, lays each language child's own attributes over a copy and hands the result to
 * addString, which grows table_ as needed. Lookups run from text through getText to getNewString,
 * which scans the list in order, so the first record added for an id wins.
 */
#include "data/cLocalize.h"

#include <memory>

#include "data/cXml.h"
#include "data/cXmlNode.h"

namespace {

struct LangCode {
    const char* code;
    int index;
};
// The language indexes the profile gives the device languages it knows.
constexpr LangCode kLangs[] = {{"en", 0}, {"it", 1}, {"es", 2}, {"de", 3}, {"fr", 4}, {"ru", 6}, {"ja", 7}, {"zh", 8}};

// Reads the record fields present on an element over `r` (absent ones keep their value).
void readFields(cXmlNode& node, sGameLangLib& r) {
    node.getAtribute(r.text, "Text");
    node.getAtribute(r.font, "Ttf");
    // The size goes through an int because the reader has no unsigned overload; zero or a negative
    // number is dropped and the earlier size stays.
    int size = int(r.size);
    if (node.getAtribute(size, "Size") && size > 0) r.size = uint32_t(size);
    node.getAtribute(r.position, "Pos");
    node.getAtribute(r.useSize, "UseSize");
    node.getAtribute(r.usePosition, "UsePos");
}

}  // namespace

cLocalize::cLocalize(int lang) { setCurLang(lang); }

cLocalize::~cLocalize() = default;

int cLocalize::langOfCode(const std::string& code) {
    // The match is exact and case-sensitive: "de" gives 3, "DE" gives -1.
    for (const LangCode& l : kLangs)
        if (code == l.code) return l.index;
    return -1;
}

const std::vector<std::string>& cLocalize::codes() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const LangCode& l : kLangs) v.push_back(l.code);
        return v;
    }();
    return all;
}

bool cLocalize::loadXML(const std::string& file) {
    std::unique_ptr<cXml> doc(cXml::open(file, false));
    if (!doc || !doc->isParsed()) return false;
    pugi::xml_node main = doc->getDocument().child("main");
    bool any = false;
    for (pugi::xml_node text = main.child("Text"); text; text = text.next_sibling("Text")) {
        // An element without an Id reads as -1 and is skipped with all its languages.
        const int id = text.attribute("Id").as_int(-1);
        if (id < 0) continue;
        sGameLangLib defaults;
        defaults.id = uint32_t(id);
        // This constructor does not autorelease, so the pool never holds a pointer to the stack
        // object.
        cXmlNode top(text);
        readFields(top, defaults);
        defaults.text.clear();  // words are per language
        for (pugi::xml_node rec = text.first_child(); rec; rec = rec.next_sibling()) {
            if (rec.type() != pugi::node_element) continue;
            const int lang = langOfCode(rec.name());
            if (lang < 0) continue;
            // A fresh copy for each language, so that one language's font or size does not leak
            // into the next.
            sGameLangLib r = defaults;
            cXmlNode node(rec);
            readFields(node, r);
            // A language's own size or position is meant to be used unless it says otherwise.
            if (rec.attribute("Size") && !rec.attribute("UseSize")) r.useSize = true;
            if (rec.attribute("Pos") && !rec.attribute("UsePos")) r.usePosition = true;
            // addString stands first so that it still runs once any is true; the other way round,
            // only the first record would be stored.
            any = addString(lang, r) || any;
        }
    }
    return any;
}

void cLocalize::setCurLang(int lang) {
    if (lang < kMinLang) lang = kMinLang;
    if (lang > kMaxLang) lang = kMaxLang;
    curLang_ = lang;
}

bool cLocalize::getNewString(sGameLangLib* out, int id) const {
    // table_ reaches only as far as the highest language added, so the current one may have no
    // list. A negative index cannot occur, as setCurLang clamps it.
    if (!out || curLang_ >= static_cast<int>(table_.size())) return false;
    for (const sGameLangLib& r : table_[curLang_]) {
        if (static_cast<int>(r.id) != id) continue;
        out->position = r.position;
        out->font = r.font;
        out->size = r.size;
        out->text = r.text;
        out->id = r.id;
        out->useSize = r.useSize;
        out->usePosition = r.usePosition;
        return true;
    }
    return false;
}

std::string cLocalize::getText(int id, const std::string& fallback) const {
    sGameLangLib r;
    // A record with empty text yields that empty text; the fallback is only for a missing record.
    return getNewString(&r, id) ? r.text : fallback;
}

std::string cLocalize::text(int id, const std::string& fallback) {
    return m_this ? m_this->getText(id, fallback) : fallback;
}

bool cLocalize::addString(int lang, const sGameLangLib& record) {
    if (lang < kMinLang || lang > kMaxLang) return false;
    // Adding language 7 to an empty table makes eight lists, with 0 to 6 left empty.
    if (static_cast<int>(table_.size()) <= lang) table_.resize(lang + 1);
    table_[lang].push_back(record);
    return true;
}

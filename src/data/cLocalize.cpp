#include "data/cLocalize.h"

cLocalize::cLocalize(int lang) { setCurLang(lang); }

cLocalize::~cLocalize() = default;

bool cLocalize::loadXML() { return false; }

void cLocalize::setCurLang(int lang) {
    if (lang < kMinLang) lang = kMinLang;
    if (lang > kMaxLang) lang = kMaxLang;
    curLang_ = lang;
}

bool cLocalize::getNewString(sGameLangLib* out, int id) const {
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

bool cLocalize::addString(int lang, const sGameLangLib& record) {
    if (lang < kMinLang || lang > kMaxLang) return false;
    if (static_cast<int>(table_.size()) <= lang) table_.resize(lang + 1);
    table_[lang].push_back(record);
    return true;
}

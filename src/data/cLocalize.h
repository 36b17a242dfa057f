#pragma once
// The language service: the current language index and, per language, the records that
// replace texts by id. No file feeds the table, so by default every lookup misses and the
// texts of the content files stay as they are.
#include <vector>

#include "core/cSingleton.h"
#include "engine/Layer.h"
#include "data/sGameLangLib.h"

class cLocalize : public engine::Layer, public cSingleton<cLocalize> {
public:
    static constexpr int kMinLang = 0;
    static constexpr int kMaxLang = 10;

    // `lang` is the profile's stored language (clamped like setCurLang).
    explicit cLocalize(int lang = 0);
    ~cLocalize() override;

    // There is no string file to read: loads nothing and returns false.
    bool loadXML();

    void setCurLang(int lang);
    int getCurLang() const { return curLang_; }

    // First record of the current language with that id, copied into `out`; false (and
    // `out` untouched) when there is none.
    bool getNewString(sGameLangLib* out, int id) const;

    // Adds a record to a language's list (languages outside 0..10 are refused).
    bool addString(int lang, const sGameLangLib& record);

private:
    int curLang_ = 0;
    std::vector<std::vector<sGameLangLib>> table_;
};

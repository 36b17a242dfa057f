#pragma once
// The language service: the current language index and, per language, the records that
// replace texts by id. The records come from the string table "xml/lang.xml": one element
// per text id holding one child per language (named by its code: en, it, es, de, fr, ru,
// ja, zh), each child a record (text, font, size, position and the two flags). Attributes of
// the id's element are the defaults of its records.
#include <string>
#include <vector>

#include "core/cSingleton.h"
#include "engine/Layer.h"
#include "data/sGameLangLib.h"

class cLocalize : public engine::Layer, public cSingleton<cLocalize> {
public:
    static constexpr int kMinLang = 0;
    static constexpr int kMaxLang = 10;
    static constexpr const char* kTableFile = "xml/lang.xml";

    // `lang` is the profile's stored language (clamped like setCurLang).
    explicit cLocalize(int lang = 0);
    ~cLocalize() override;

    // Reads the string table (a content path); true when it was read and gave records. A
    // missing or broken table leaves every lookup missing, as before.
    bool loadXML(const std::string& file = kTableFile);

    void setCurLang(int lang);
    int getCurLang() const { return curLang_; }

    // First record of the current language with that id, copied into `out`; false (and
    // `out` untouched) when there is none.
    bool getNewString(sGameLangLib* out, int id) const;
    // The current language's words for an id, or `fallback` when the table has none (for
    // texts the code composes, such as "LEVEL 3").
    std::string getText(int id, const std::string& fallback) const;
    // The same through the running service; `fallback` when there is none.
    static std::string text(int id, const std::string& fallback);

    // Adds a record to a language's list (languages outside 0..10 are refused).
    bool addString(int lang, const sGameLangLib& record);

    // The language index of a table code ("ja" -> 7); -1 for a code the table does not use.
    static int langOfCode(const std::string& code);
    // The codes of the table's languages, in index order.
    static const std::vector<std::string>& codes();

private:
    int curLang_ = 0;
    std::vector<std::vector<sGameLangLib>> table_;
};

#pragma once
// Checks the string table "xml/lang.xml": every text id once, a record for each of the
// table's languages, words that the record's font can draw and that fit the id's box, and
// that every id the content files ("Id_localize") and the code use is in the table.
#include <string>

class cLintContext;

class cLintLang {
public:
    static constexpr const char* kFile = "xml/lang.xml";
    static void checkFile(cLintContext& context, const std::string& fullPath);
};

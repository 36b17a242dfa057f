#pragma once
// Ids of the string table ("xml/lang.xml") for the words the code writes itself (the texts of
// the content files carry their id in "Id_localize"). `egg lint` checks that the table has
// every one of them in every language.

enum eTextId {
    TextLevel = 11,     // "LEVEL" before the level number of the level-complete screen
    TextDeaths = 12,    // "deaths:" before the count
    TextAttempts = 13,  // "attempts:" before the count
    TextMinutes = 14,   // unit of the level time
    TextSeconds = 15,
    TextHours = 16,
    TextFull = 30,      // the life counter when every life is there
};

// Every id above, for the checks.
constexpr int kCodeTextIds[] = {TextLevel, TextDeaths, TextAttempts, TextMinutes, TextSeconds, TextHours, TextFull};

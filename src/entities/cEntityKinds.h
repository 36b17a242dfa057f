#pragma once
// The entity kinds of the level files, read from the one list of kinds (EntityKinds.inc):
// which class a kind number builds, with which game type, and which numbers are known.
#include <string>

#include "entities/eTypeObjectInLine.h"

class cEntity;
struct sObjectInLine;

class cEntityKinds {
public:
    struct sKind {
        int number;
        const char* name;       // the enumerator's name ("LineButton")
        cEntity* (*create)();   // a new entity of the kind's class (not autoreleased)
        int gameType;
        bool kindParam;         // the record's reserve position becomes kindParam
        int childGameType;      // game type as a joint child; -1: never built as one
        // What a level record gives the kind beyond the common fields (a boss's variant);
        // null for most kinds.
        void (*place)(cEntity*, const sObjectInLine&);
    };

    // The kind with number `type`, or null for a number that builds no entity.
    static const sKind* find(int type);
    // True for every number of the list: the kinds and the markers (respawn points).
    static bool isKnown(long long type);
    // The known numbers for messages, runs of consecutive ones joined: "0-37, 99, 100, 101".
    static std::string knownNumbers();
    // Every kind that builds an entity, in the list's order.
    static const sKind* begin();
    static const sKind* end();

    // A new entity (autoreleased) for a joint child of an entity description, link id -1;
    // null for the kinds that are never built as one (the caller then builds a plain one).
    static cEntity* createChild(eTypeObjectInLine type);
    // A new entity (autoreleased) for a level record with its game type, link id, kind type
    // and kind param; null for a number without a class.
    static cEntity* createLine(const sObjectInLine& object);
};

// The class of each placeable object type and the values the board gives it.
#include "cBoard.h"
#include "cGamePhisicObj.h"
#include "cEnAxe.h"
#include "cEnB_Baran.h"
#include "cEnB_Bear.h"
#include "cEnB_Borov.h"
#include "cEnB_Crazy.h"
#include "cEnB_Dreconchik.h"
#include "cEnB_Eagle.h"
#include "cEnB_Green_bogomol.h"
#include "cEnB_Man.h"
#include "cEnB_Nechest.h"
#include "cEnB_Ogr.h"
#include "cEnB_Skelet.h"
#include "cEnB_Vedma.h"
#include "cEnBabaYaga.h"
#include "cEnBik.h"
#include "cEnBoss.h"
#include "cEnBossTwo.h"
#include "cEnBridge.h"
#include "cEnBullet.h"
#include "cEnButton.h"
#include "cEnCrash.h"
#include "cEnCube.h"
#include "cEnEnemy.h"
#include "cEnGhost.h"
#include "cEnGolem.h"
#include "cEnGravity.h"
#include "cEnJumper.h"
#include "cEnLut.h"
#include "cEnPlayerFly.h"
#include "cEnPlayerGhost.h"
#include "cEnPress.h"
#include "cEnSaw.h"
#include "cEnSpider.h"
#include "cEnSpikes.h"
#include "cEnTeleport.h"
#include "cEnTrigger.h"

namespace {

// Turns an object type into a new entity of the right class with its starting values. A table
// indexed by type holds, per kind, a creation function, a game type and optional extra setup, and
// lineKind is the one way into it. Two board methods use it: createLineEntity for objects placed
// from a level record, createEntinityByType for the joint children of an entity description. Both
// hand back an autoreleased entity that is not yet in the level; loading, adding to the layer and
// making bodies are left to the caller.
template <class T>
cEntity* make() {
    return new T();
}

// A boss placed by the board takes the record's kind value as its variant; the bosses built
// of a main body and joint children also mark the main body in the low byte of kindType.
template <class T>
void placeBoss(cEntity* entity, const sObjectInLine& object) {
    // The cast is unchecked, so a table row must name the same class in make and in placeBoss.
    T* boss = static_cast<T*>(entity);
    boss->variant = object.kindType;
    // Replaces the low byte with 1 and keeps the rest: 0x0305 becomes 0x0301. The variant still
    // holds the record's full value. This is an ordinary if, so every class used here needs a
    // kMainBody constant, even a false one.
    if (T::kMainBody) boss->kindType = (boss->kindType & ~0xFF) | 1;
}

// One row per kind. The row's position is its type number, so a row inserted in the middle would
// shift every later kind to the wrong class; new kinds go at the end.
struct sLineKind {
    cEntity* (*create)();
    int gameType;
    bool kindParam;  // the record's reserve position becomes the entity's kindParam
    // Defaults to null, which lets rows without extra setup leave it out.
    void (*place)(cEntity*, const sObjectInLine&) = nullptr;
};

// Indexed by type 0..37; 99 is handled apart.
const sLineKind kLineKinds[] = {
    {make<cEntity>, GameObjCommon, false},            // 0 LineEntity
    {make<cEnButton>, GameObjButton, true},           // 1
    {make<cEnBridge>, GameObjBridge, false},          // 2
    {make<cEnSpikes>, GameObjSpikes, true},           // 3
    {make<cEnSaw>, GameObjSaw, false},                // 4
    {make<cEnCube>, GameObjCube, false},              // 5
    {make<cEnPress>, GameObjPress, true},             // 6
    {make<cEnEnemy>, GameObjEnemy, true},             // 7
    {make<cEnGhost>, GameObjEnemy, true},             // 8
    {make<cEnGolem>, GameObjEnemy, true},             // 9
    {make<cEnBullet>, GameObjEnemy, true},            // 10 LineBullet
    {make<cEnGravity>, GameObjGravity, false},        // 11
    {make<cEnTrigger>, GameObjCommon, true},          // 12
    {make<cEnLut>, GameObjLut, false},                // 13
    {make<cEnCrash>, GameObjCrash, false},            // 14
    {make<cEnJumper>, GameObjCommon, false},          // 15
    {make<cEnAxe>, GameObjCommon, true},              // 16
    {make<cEnSpider>, GameObjEnemy, true},            // 17
    {make<cEnTeleport>, GameObjCrash, true},          // 18
    {make<cEnBullet>, GameObjBullet, true},           // 19 LinePlayerBullet
    {make<cEnPlayerGhost>, GameObjPlayerGhost, false},// 20
    {make<cEnPlayerFly>, GameObjPlayerFly, false},    // 21
    {make<cEnBoss>, GameObjEnemy, true, placeBoss<cEnBoss>},              // 22
    {make<cEnBossTwo>, GameObjEnemy, true, placeBoss<cEnBossTwo>},           // 23
    {make<cEnBabaYaga>, GameObjEnemy, true, placeBoss<cEnBabaYaga>},          // 24
    {make<cEnBik>, GameObjEnemy, true, placeBoss<cEnBik>},               // 25
    {make<cEnB_Skelet>, GameObjEnemy, true},          // 26
    {make<cEnB_Bear>, GameObjEnemy, true},            // 27
    {make<cEnB_Borov>, GameObjEnemy, true, placeBoss<cEnB_Borov>},           // 28
    {make<cEnB_Crazy>, GameObjEnemy, true},           // 29
    {make<cEnB_Dreconchik>, GameObjEnemy, true},      // 30
    {make<cEnB_Eagle>, GameObjEnemy, true},           // 31
    {make<cEnB_Green_bogomol>, GameObjEnemy, true},   // 32
    {make<cEnB_Man>, GameObjEnemy, true, placeBoss<cEnB_Man>},             // 33
    {make<cEnB_Baran>, GameObjEnemy, true},           // 34
    {make<cEnB_Nechest>, GameObjEnemy, true, placeBoss<cEnB_Nechest>},         // 35
    {make<cEnB_Ogr>, GameObjEnemy, true, placeBoss<cEnB_Ogr>},             // 36
    {make<cEnB_Vedma>, GameObjEnemy, true, placeBoss<cEnB_Vedma>},           // 37
};
// Kept out of the table, which would otherwise need filler rows between 37 and 99.
const sLineKind kStaticKind = {make<cEntity>, GameObjStatic, false};  // 99 LineStatic

const sLineKind* lineKind(int type) {
    // The bound comes from the table itself, so it follows when rows are added. Negative types and
    // those past the end, other than LineStatic, give null.
    if (type >= 0 && type < static_cast<int>(sizeof(kLineKinds) / sizeof(kLineKinds[0])))
        return &kLineKinds[type];
    if (type == LineStatic) return &kStaticKind;
    return nullptr;
}

}  // namespace

cEntity* cBoard::createEntinityByType(eTypeObjectInLine type) {
    // Joint children of an entity description: the placed kinds, the player's fly form
    // (as a breakable), and plain static entities. Everything else is left to the caller.
    const int t = static_cast<int>(type);
    // The gate is narrower than the table: types such as the bosses at 22 to 25 have rows but
    // return null here.
    if (!((t >= 0 && t <= 19) || t == LinePlayerFly || t == LineStatic)) return nullptr;
    const sLineKind* kind = lineKind(t);
    // The row is used without a null test, so any type newly let through the gate must have one.
    cEntity* entity = kind->create();
    entity->autorelease();
    // The fly form keeps the class from its row, but its game type is replaced to make it
    // breakable.
    entity->gameType = t == LinePlayerFly ? GameObjCrash : kind->gameType;
    // There is no level record here to supply a link, so the entity starts with -1. The kind
    // values and the place step are not applied either.
    entity->linkId = -1;
    return entity;
}

// Unlike createEntinityByType, accepts every kind that has a row and fills in the values of the
// level record. addLineObjectToGame calls it and does the rest.
cEntity* cBoard::createLineEntity(const sObjectInLine& object) {
    const sLineKind* kind = lineKind(static_cast<int>(object.type));
    if (!kind) return nullptr;
    cEntity* entity = kind->create();
    // The caller gets no reference of its own: unless the entity is added to a parent or retained,
    // the pool releases it.
    entity->autorelease();
    entity->gameType = kind->gameType;
    entity->linkId = object.linkId;
    entity->kindType = object.kindType;
    // Kinds with a false flag keep the kindParam their constructor gave them.
    if (kind->kindParam) entity->kindParam = object.reservePos;
    // Runs last, because placeBoss edits the kindType assigned above; run earlier, its low-byte
    // mark would be overwritten.
    if (kind->place) kind->place(entity, object);
    return entity;
}

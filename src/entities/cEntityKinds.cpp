#include "entities/cEntityKinds.h"

#include <type_traits>

#include "entities/cGamePhisicObj.h"
#include "entities/sObjectInLine.h"
// The classes of the list of kinds (the build writes this list from EntityKinds.inc).
#include "EntityKindHeaders.h"

namespace {

template <class T>
cEntity* make() {
    static_assert(std::is_base_of<cEntity, T>::value, "a kind's class is an entity");
    return new T();
}

// A boss placed by the board takes the record's kind value as its variant; the bosses built
// of a main body and joint children also mark the main body in the low byte of kindType.
// The bosses are the classes that say whether they are built that way (kMainBody).
template <class T>
void placeBoss(cEntity* entity, const sObjectInLine& object) {
    T* boss = static_cast<T*>(entity);
    boss->variant = object.kindType;
    if (T::kMainBody) boss->kindType = (boss->kindType & ~0xFF) | 1;
}

template <class T, class = void>
struct sPlacer {
    static constexpr void (*place)(cEntity*, const sObjectInLine&) = nullptr;
};
template <class T>
struct sPlacer<T, std::void_t<decltype(T::kMainBody)>> {
    static constexpr void (*place)(cEntity*, const sObjectInLine&) = placeBoss<T>;
};

using sKind = cEntityKinds::sKind;

constexpr sKind kKinds[] = {
#define EGG_KIND(number, name, cls, gameType, kindParam, childType) \
    {number, #name, make<cls>, gameType, kindParam, childType, sPlacer<cls>::place},
#include "entities/EntityKinds.inc"
};
constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));

constexpr int kMarks[] = {
#define EGG_MARK(number, name) number,
#include "entities/EntityKinds.inc"
};

constexpr bool ascending() {
    for (int i = 1; i < kKindCount; ++i)
        if (kKinds[i].number <= kKinds[i - 1].number) return false;
    return true;
}
constexpr int kLastNumber() {
    int last = kKinds[kKindCount - 1].number;
    for (int m : kMarks) last = m > last ? m : last;
    return last;
}
constexpr bool marksAreNotKinds() {
    for (int m : kMarks)
        for (const sKind& k : kKinds)
            if (k.number == m) return false;
    return true;
}
static_assert(ascending(), "the list of kinds is in ascending order, each number once");
static_assert(marksAreNotKinds(), "a marker number builds no entity");
static_assert(kKinds[0].number >= 0, "kind numbers are not negative");

// Index into kKinds by number; -1 for a number without a class.
struct sIndex {
    int of[kLastNumber() + 1];
};
constexpr sIndex makeIndex() {
    sIndex index{};
    for (int n = 0; n <= kLastNumber(); ++n) index.of[n] = -1;
    for (int i = 0; i < kKindCount; ++i) index.of[kKinds[i].number] = i;
    return index;
}
constexpr sIndex kIndex = makeIndex();

}  // namespace

const cEntityKinds::sKind* cEntityKinds::find(int type) {
    if (type < 0 || type > kLastNumber()) return nullptr;
    const int i = kIndex.of[type];
    return i < 0 ? nullptr : &kKinds[i];
}

bool cEntityKinds::isKnown(long long type) {
    if (type < 0 || type > kLastNumber()) return false;
    if (find(static_cast<int>(type))) return true;
    for (int m : kMarks)
        if (m == type) return true;
    return false;
}

std::string cEntityKinds::knownNumbers() {
    // The kinds, with runs of three or more as a range, then the markers one by one.
    std::string out;
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    for (int i = 0; i < kKindCount;) {
        int j = i;
        while (j + 1 < kKindCount && kKinds[j + 1].number == kKinds[j].number + 1) ++j;
        if (j >= i + 2) {
            add(std::to_string(kKinds[i].number) + "-" + std::to_string(kKinds[j].number));
        } else {
            for (int k = i; k <= j; ++k) add(std::to_string(kKinds[k].number));
        }
        i = j + 1;
    }
    for (int m : kMarks) add(std::to_string(m));
    return out;
}

const cEntityKinds::sKind* cEntityKinds::begin() { return kKinds; }
const cEntityKinds::sKind* cEntityKinds::end() { return kKinds + kKindCount; }

cEntity* cEntityKinds::createChild(eTypeObjectInLine type) {
    const sKind* kind = find(static_cast<int>(type));
    if (!kind || kind->childGameType < 0) return nullptr;
    cEntity* entity = kind->create();
    entity->autorelease();
    entity->gameType = kind->childGameType;
    entity->linkId = -1;
    return entity;
}

cEntity* cEntityKinds::createLine(const sObjectInLine& object) {
    const sKind* kind = find(static_cast<int>(object.type));
    if (!kind) return nullptr;
    cEntity* entity = kind->create();
    entity->autorelease();
    entity->gameType = kind->gameType;
    entity->linkId = object.linkId;
    entity->kindType = object.kindType;
    if (kind->kindParam) entity->kindParam = object.reservePos;
    if (kind->place) kind->place(entity, object);
    return entity;
}

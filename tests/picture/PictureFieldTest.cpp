// The table of picture settings: every row reads its own attribute into its own field, and
// setting a picture up from another copies every row.
#include <set>
#include <string>
#include <variant>

#include "PictureFixture.h"
#include "widgets/sPictureField.h"

namespace {

// A value of the row's type that no default holds: row i gets i + 2 (bools: true).
struct Distinct {
    // Position of the row in the table. Row 3 gets 5 as an int, 5.5 as a float and (5, 6) as a
    // vector.
    int i;
    std::string text(const sPictureField& f) const {
        // The numbers follow the order of the types in the variant: bool, int, float, then the
        // vector. A type added or moved there needs the same change here, since an unknown one
        // falls into the vector case.
        switch (f.member.index()) {
            case 0: return "true";
            case 1: return std::to_string(i + 2);
            case 2: return std::to_string(i + 2) + ".5";
            default: return std::to_string(i + 2) + " " + std::to_string(i + 3);
        }
    }
    void write(cPicture* p, const sPictureField& f) const {
        // The visitor is compiled once for each member type, and `if constexpr` drops the
        // assignments that would not compile for it.
        std::visit(
            [&](auto m) {
                using T = std::decay_t<decltype(p->*m)>;
                if constexpr (std::is_same_v<T, bool>) p->*m = true;
                else if constexpr (std::is_same_v<T, int>) p->*m = i + 2;
                else if constexpr (std::is_same_v<T, float>) p->*m = float(i) + 2.5f;
                else p->*m = engine::Vec2(float(i + 2), float(i + 3));
            },
            f.member);
    }
    // Comparing floats exactly works because small numbers ending in .5 have an exact float form.
    // The values have to match those of text() and write().
    bool holds(const cPicture* p, const sPictureField& f) const {
        return std::visit(
            [&](auto m) {
                using T = std::decay_t<decltype(p->*m)>;
                if constexpr (std::is_same_v<T, bool>) return p->*m == true;
                else if constexpr (std::is_same_v<T, int>) return p->*m == i + 2;
                else if constexpr (std::is_same_v<T, float>) return p->*m == float(i) + 2.5f;
                else return p->*m == engine::Vec2(float(i + 2), float(i + 3));
            },
            f.member);
    }
};

// Pointers to members of different types cannot be compared with each other. Applied to one object
// they become plain addresses, so two rows naming the same field show up as a duplicate in the
// set.
const void* address(const cPicture* p, const sPictureField& f) {
    return std::visit([p](auto m) -> const void* { return &(p->*m); }, f.member);
}

}  // namespace

TEST_F(PictureTest, EveryFieldRowHasItsOwnFieldAndNamesOnlyReadOnes) {
    cPicture probe;
    std::set<const void*> fields;
    std::set<std::string> names;
    for (const sPictureField* f = sPictureField::begin(); f != sPictureField::end(); ++f) {
        EXPECT_TRUE(fields.insert(address(&probe, *f)).second) << (f->name ? f->name : "(not read)");
        EXPECT_EQ(f->name == nullptr, f->where == sPictureField::NotRead);
        if (f->name) {
            // The place is part of the key, so a name may occur again in another element but not
            // twice in the same one.
            EXPECT_TRUE(names.insert(std::to_string(int(f->where)) + f->name).second) << f->name;
        }
    }
}

TEST_F(PictureTest, EveryNamedFieldIsReadFromItsPlace) {
    int i = 0;
    // `i` advances in the loop header, so skipped rows count too and the value stays tied to the
    // row's position.
    for (const sPictureField* f = sPictureField::begin(); f != sPictureField::end(); ++f, ++i) {
        if (!f->name) continue;
        SCOPED_TRACE(f->name);
        const Distinct value{i};
        const std::string attr = std::string(f->name) + "=\"" + value.text(*f) + "\"";
        std::string xml;
        switch (f->where) {
            case sPictureField::InPicture: xml = pictureXml(attr); break;
            case sPictureField::InAnimation: xml = pictureXml("Animation_count=\"1\" " + attr); break;
            case sPictureField::InPostShow: xml = pictureXml("", "<PostShow " + attr + "/>"); break;
            case sPictureField::InAnimateUV: xml = pictureXml("", "<AnimateUV " + attr + "/>"); break;
            // Not reached: rows without a name are skipped above, and the test before this one
            // ties a missing name to NotRead.
            case sPictureField::NotRead: break;
        }
        // Loaded as deferred, since only the fields matter here and no sprite is needed.
        cPicture* p = load(xml, true);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(value.holds(p, *f));
    }
    // Without "Animation_count" the animation group is not read.
    cPicture* p = load(pictureXml("PlayAnimation=\"true\" Animation_length=\"3\""), true);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->playAnimation);
    EXPECT_EQ(p->animationLength, 0.f);
}

TEST_F(PictureTest, SettingsCopyEveryRow) {
    cPicture source;
    int i = 0;
    // All rows are filled before the copy, so a row that the copy leaves out keeps its default and
    // fails below.
    for (const sPictureField* f = sPictureField::begin(); f != sPictureField::end(); ++f, ++i)
        Distinct{i}.write(&source, *f);
    cPicture copy;
    copy.copySettingsFrom(&source);
    i = 0;
    for (const sPictureField* f = sPictureField::begin(); f != sPictureField::end(); ++f, ++i)
        EXPECT_TRUE(Distinct{i}.holds(&copy, *f)) << (f->name ? f->name : "(not read)") << " row " << i;
}

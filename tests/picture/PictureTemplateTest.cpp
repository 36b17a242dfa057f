// Templates: deferred pictures, setPicture, setPictureFromPreload, load_from_preload and
// SetParticles.
#include "PictureFixture.h"
#include "audio/cMusic.h"
#include "widgets/cText.h"
#include "engine/ParticleSystem.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Builds one picture that uses nearly every attribute and child element, then checks what arrives
// when another picture takes it over. A template loaded as deferred has no sprite until setPicture
// or load_from_preload makes one, whereas setPictureFromPreload reads it and leaves it deferred.
// The three differ in what they carry over: setPicture keeps the target's position and replaces
// its nested pictures, setPictureFromPreload takes the template's position and adds to the nested
// pictures, and load_from_preload works on the template itself. The particle names matter too,
// since the timeline's track for "fire" is resolved to an index in the particle list.
std::string templateXml() {
    const std::string spark = dataFile("spark.xml");
    return pictureXml(texAttr("sheet.png") +
                          "Pos=\"10 20\" Scale=\"2 3\" Rotate=\"15\" Anchor=\"0 0\" ZSort=\"4\" Rect=\"64 0 64 64\" "
                          "FlipY=\"1\" Blend=\"1\" BlendSrc=\"GL_ONE\" BlendDst=\"GL_ONE_MINUS_SRC_ALPHA\" "
                          "Animation_count=\"8\" PlayAnimation=\"1\" Animation_length=\"0.8\" "
                          "Animation_columns_rows=\"4 2\" ChangeShowTransporent=\"1\" ShowBeginTransporent=\"0\" "
                          "ShowLenghtTimeTransporent=\"0.5\"",
                      "<Music><Sound file=\"sounds/click.wav\"/></Music>"
                      "<PostShow PostShow=\"1\" Jelly_speed=\"7\"/>"
                      "<Text Text=\"label\"/>"
                      "<TimeLine Speed=\"2\"><Particles><K Name=\"fire\" Frame=\"0\" Show=\"1\"/></Particles></TimeLine>"
                      "<Pictures><N><Picture " +
                          texAttr("badge.png") +
                          "Pos=\"5 6\"/></N></Pictures>"
                          "<Particles><A Name=\"smoke\" File=\"" +
                          spark + "\" ZSort=\"9\" Pos=\"1 2\" Angle=\"45\"/><B Name=\"fire\" File=\"" + spark +
                          "\"/></Particles>");
}

}  // namespace

TEST_F(PictureTest, SetPictureFromADeferredTemplate) {
    // The second argument asks for a deferred load: the attributes are read but no sprite exists
    // yet, which the next checks confirm.
    cPicture* tpl = load(templateXml(), true);
    ASSERT_NE(tpl, nullptr);
    ASSERT_EQ(tpl->sprite, nullptr);

    cPicture* copy = cPicture::create();
    scene->addChild(copy);
    // Set before the copy and different from the template's (10, 20), so the later check can tell
    // which of the two positions won.
    copy->pos = Vec2(300, 200);
    copy->setPicture(tpl);

    // The template got its sprite once, hidden.
    EXPECT_FALSE(tpl->deferred);
    ASSERT_NE(tpl->sprite, nullptr);
    EXPECT_EQ(tpl->showState, ShowStateHidden);
    // Kept to compare after the second copy; a template that built its sprite again would show a
    // different pointer.
    SpriteUV* tplSprite = tpl->sprite;

    ASSERT_NE(copy->sprite, nullptr);
    EXPECT_EQ(copy->sprite->getTexture(), tpl->sprite->getTexture());  // shared
    EXPECT_NE(copy->sprite->getTexture(), nullptr);
    EXPECT_EQ(copy->rect, Rect(64, 0, 64, 64));
    EXPECT_EQ(copy->sprite->getTextureRect(), Rect(64, 0, 64, 64));
    EXPECT_EQ(copy->sprite->getPosition(), Vec2(300, 200));  // its own position
    EXPECT_FLOAT_EQ(copy->sprite->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(copy->sprite->getScaleY(), 2.f);  // uniform scale from x
    // Only the sprite is scaled uniformly. The field keeps both numbers of the template, so the
    // sprite's y scale of 2 and scale.y of 3 differ on purpose here.
    EXPECT_EQ(copy->scale, Vec2(2, 3));
    EXPECT_FLOAT_EQ(copy->sprite->getRotation(), 15.f);
    EXPECT_EQ(copy->sprite->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(copy->getLocalZOrder(), 4);
    EXPECT_EQ(copy->sprite->getLocalZOrder(), 4);
    // Copying does not start the show: the sprite is still fully opaque although
    // ShowBeginTransporent is 0. That start value is applied only by showPicture at the end of the
    // test.
    EXPECT_EQ(copy->sprite->getOpacity(), 255);
    EXPECT_FALSE(copy->sprite->isOpacityModifyRGB());
    EXPECT_TRUE(copy->blend);
    // GL_ONE is 1 and GL_ONE_MINUS_SRC_ALPHA is 0x303, so the names in the XML must have been
    // turned into the GL values.
    EXPECT_EQ(copy->sprite->getBlendFunc(), (engine::BlendFunc{1, 0x303}));
    EXPECT_TRUE(copy->flipY);
    EXPECT_EQ(copy->animationCount, 8);
    EXPECT_TRUE(copy->playAnimation);
    EXPECT_TRUE(copy->changeShowTransporent);
    // The speed is a derived value, so copying the begin and end values alone would leave the
    // copy's fade without its pace.
    EXPECT_FLOAT_EQ(copy->alphaSpeed, tpl->alphaSpeed);
    EXPECT_TRUE(copy->postShow);
    EXPECT_FLOAT_EQ(copy->jellySpeed, 7.f);
    EXPECT_FLOAT_EQ(copy->frameTime, 0.f);

    // Click sound: a copy of its own, starting with no channel.
    ASSERT_NE(copy->music, nullptr);
    // The copy needs its own object because the channel is state of one player; with a shared one,
    // two pictures would overwrite each other's channel.
    EXPECT_NE(copy->music, tpl->music);
    EXPECT_EQ(copy->music->file, "sounds/click.wav");
    EXPECT_EQ(copy->music->channel, -1);

    // Text copied under the sprite.
    ASSERT_NE(copy->text, nullptr);
    EXPECT_EQ(copy->text->getParent(), copy->sprite);
    EXPECT_EQ(copy->text->getText(), "label");

    // Nested pictures copied at their own positions.
    ASSERT_EQ(copy->pictures.size(), 1u);
    EXPECT_EQ(copy->pictures[0]->getParent(), copy->sprite);
    EXPECT_EQ(copy->pictures[0]->sprite->getPosition(), Vec2(5, 6));
    // The nested picture must be a separate object, since a node has only one parent and the
    // template still holds its own.
    EXPECT_NE(copy->pictures[0], tpl->pictures[0]);

    // Particle systems made for the copy, with the entries' z-order and angle.
    ASSERT_EQ(copy->particles.size(), 2u);
    engine::ParticleSystem* smoke = copy->particles[0].system;
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->getParent(), copy->sprite);
    // ZSort of a particle entry ends up as the global z-order, unlike the picture's ZSort, which
    // is checked as the local one above.
    EXPECT_FLOAT_EQ(smoke->getGlobalZOrder(), 9.f);
    EXPECT_FLOAT_EQ(smoke->getAngle(), 45.f);
    EXPECT_EQ(smoke->getPositionType(), engine::ParticleSystem::PositionType::Relative);
    EXPECT_FALSE(smoke->isAutoRemoveOnFinish());
    // A new system stays hidden until something, such as the timeline's Show key, turns it on.
    EXPECT_FALSE(smoke->isVisible());
    EXPECT_EQ(smoke->getPosition(), Vec2(1, 2));

    // The timeline is the template's, owned by the copy and resolved against its particles.
    EXPECT_EQ(copy->timeline.owner, copy);
    EXPECT_FLOAT_EQ(copy->timeline.speed, 2.f);
    EXPECT_TRUE(copy->timeline.optimized);
    // The track is named "fire", and the list holds "smoke" at 0 and "fire" at 1.
    EXPECT_EQ(copy->timeline.tracks.particle[0].index, 1);

    // A second copy reuses the template's sprite.
    cPicture* again = cPicture::create();
    scene->addChild(again);
    again->setPicture(tpl);
    EXPECT_EQ(tpl->sprite, tplSprite);
    EXPECT_EQ(again->sprite->getTexture(), copy->sprite->getTexture());

    // The copy shows like the template would.
    copy->showPicture();
    EXPECT_TRUE(copy->sprite->isVisible());
    // The flip is checked on the sprite only after showing; before that the test looks at the
    // flipY field alone.
    EXPECT_TRUE(copy->sprite->isFlippedY());
    EXPECT_EQ(copy->sprite->getOpacity(), 0);
}

TEST_F(PictureTest, SetPictureReplacesNestedPicturesAndKeepsOwnSound) {
    cPicture* tpl = load(templateXml());
    cPicture* copy = load(pictureXml(texAttr("badge.png"),
                                     "<Music><Sound file=\"sounds/own.wav\"/></Music>"
                                     "<Pictures><A><Picture Texture=\"\"/></A><B><Picture Texture=\"\"/></B></Pictures>"));
    ASSERT_EQ(copy->pictures.size(), 2u);
    // The pointer is kept because a sound that was already there must survive as the same object,
    // not be replaced by one with equal content.
    cMusic* own = copy->music;
    copy->setPicture(tpl);
    EXPECT_EQ(copy->music, own);
    EXPECT_EQ(copy->music->file, "sounds/own.wav");
    // Two nested pictures before, one after: the template's list takes the place of the old one
    // instead of being added to it.
    ASSERT_EQ(copy->pictures.size(), 1u);
    EXPECT_EQ(copy->pictures[0]->rect, tpl->pictures[0]->rect);
    // Copying again does not pile up particle systems.
    size_t children = copy->sprite->getChildrenCount();
    // The systems are children of the sprite, so a second copy that left the earlier ones in place
    // would raise the child count.
    copy->setPicture(tpl);
    EXPECT_EQ(copy->sprite->getChildrenCount(), children);
}

TEST_F(PictureTest, LoadFromPreloadSkipsTheAnchor) {
    cPicture* tpl = load(templateXml(), true);
    tpl->load_from_preload();
    ASSERT_NE(tpl->sprite, nullptr);
    EXPECT_FALSE(tpl->deferred);
    // The XML asks for (0, 0), but this path leaves the sprite at its centre anchor, while
    // position, rectangle and scale are applied.
    EXPECT_EQ(tpl->sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(tpl->sprite->getPosition(), Vec2(10, 20));
    EXPECT_EQ(tpl->sprite->getTextureRect(), Rect(64, 0, 64, 64));
    // The y scale of 3 is used here, in contrast to setPicture, which puts the x scale on both
    // axes.
    EXPECT_FLOAT_EQ(tpl->sprite->getScaleY(), 3.f);
    ASSERT_EQ(tpl->pictures.size(), 1u);
    // Nested pictures of a deferred template are deferred along with it and must get their sprites
    // in the same call.
    EXPECT_NE(tpl->pictures[0]->sprite, nullptr);
    // Only once.
    SpriteUV* s = tpl->sprite;
    tpl->load_from_preload();
    EXPECT_EQ(tpl->sprite, s);
}

TEST_F(PictureTest, SetPictureFromPreload) {
    cPicture* tpl = load(templateXml(), true);
    cPicture* bg = cPicture::create();
    scene->addChild(bg);
    bg->setPictureFromPreload(tpl);
    EXPECT_TRUE(tpl->deferred);  // the template stays a template
    EXPECT_EQ(tpl->sprite, nullptr);
    ASSERT_NE(bg->sprite, nullptr);
    ASSERT_NE(bg->sprite->getTexture(), nullptr);
    // The target never had a position of its own set; unlike setPicture, this call copies the one
    // from the template.
    EXPECT_EQ(bg->pos, Vec2(10, 20));  // the template's position
    EXPECT_EQ(bg->sprite->getPosition(), Vec2(10, 20));
    EXPECT_EQ(bg->sprite->getTextureRect(), Rect(64, 0, 64, 64));
    EXPECT_FLOAT_EQ(bg->sprite->getScaleX(), 2.f);
    EXPECT_EQ(bg->getLocalZOrder(), 4);
    ASSERT_EQ(bg->pictures.size(), 1u);
    ASSERT_NE(bg->pictures[0]->sprite, nullptr);
    EXPECT_EQ(bg->pictures[0]->sprite->getPosition(), Vec2(5, 6));
    EXPECT_EQ(bg->particles.size(), 2u);
    EXPECT_NE(bg->particles[0].system, nullptr);

    // From a picture that is not a template nothing happens.
    cPicture* loaded = load(templateXml());
    cPicture* other = cPicture::create();
    scene->addChild(other);
    // The source was loaded in full, so its deferred flag is off and the call returns without
    // giving the target a sprite or nested pictures.
    other->setPictureFromPreload(loaded);
    EXPECT_EQ(other->sprite, nullptr);
    EXPECT_TRUE(other->pictures.empty());
}

TEST_F(PictureTest, SetPictureFromPreloadKeepsExistingNestedPictures) {
    cPicture* tpl = load(templateXml(), true);
    cPicture* bg = load(pictureXml("Texture=\"\"", "<Pictures><A><Picture Texture=\"\"/></A></Pictures>"));
    bg->setPictureFromPreload(tpl);
    // One picture of its own plus one from the template; setPicture would have left just the
    // template's.
    EXPECT_EQ(bg->pictures.size(), 2u);
}

TEST_F(PictureTest, SetPictureFromPreloadOfAnEmptyTexture) {
    cPicture* tpl = load(pictureXml("Texture=\"\" Pos=\"3 3\""), true);
    cPicture* p = cPicture::create();
    scene->addChild(p);
    p->setPictureFromPreload(tpl);
    ASSERT_NE(p->sprite, nullptr);  // an empty sprite, as loading would give
    EXPECT_EQ(p->sprite->getTexture(), nullptr);
    // Showing and updating must also work while the sprite has no texture, so two frames are run
    // without further checks.
    p->showPicture();
    frames(2);
}

TEST_F(PictureTest, SetParticlesReplacesTheSystems) {
    cPicture* p = load(templateXml());
    ASSERT_EQ(p->particles.size(), 2u);
    engine::ParticleSystem* old = p->particles[0].system;
    // The extra reference keeps the replaced system alive, so that its parent can still be read
    // after SetParticles has dropped it. The release below balances it.
    old->retain();
    std::vector<sParticle> list(1);
    list[0].name = "fire";
    list[0].file = dataFile("spark.xml");
    list[0].zSort = 3;
    p->SetParticles(list);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    ASSERT_EQ(p->particles.size(), 1u);
    ASSERT_NE(p->particles[0].system, nullptr);
    // The new entry sets no angle, so this is the value an entry has by default.
    EXPECT_FLOAT_EQ(p->particles[0].system->getAngle(), -90.f);
    // "fire" was at index 1 behind "smoke" and is now alone at 0. Without resolving the timeline
    // again, the track would point past the end of the list.
    EXPECT_EQ(p->timeline.tracks.particle[0].index, 0);
    // Its own list as the argument.
    p->SetParticles(p->particles);
    ASSERT_EQ(p->particles.size(), 1u);
    EXPECT_EQ(p->particles[0].name, "fire");
    EXPECT_NE(p->particles[0].system, nullptr);
}

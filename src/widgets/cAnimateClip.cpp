/*
 * Plays a scripted scene read from a "Clip" element. Loading or copying fills the steps, pictures,
 * timelines and sounds, which refer to each other by name; Optimize then resolves those names to
 * indices, which must be done again when the lists change. startPlay begins step 0, and each
 * update asks nextStep whether the timelines that hold the current step have stopped. When they
 * have, the next step starts, the clip loops, or it finishes and hides.
 */
#include "widgets/cAnimateClip.h"

#include <memory>

#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"
#include "widgets/cText.h"
#include "data/cXml.h"
#include "data/cXmlNode.h"

namespace {

// Calls `read` with every child element of `parent` (text and comments are skipped).
template <class F>
void forEachChild(const pugi::xml_node& parent, F read) {
    // A null pugixml node has no children, so a missing list element simply yields no calls.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) read(c);
}

std::string nameOf(const pugi::xml_node& node, const char* attribute) {
    std::string value;
    cXmlNode(node).getAtribute(value, attribute);
    return value;
}

void readEntries(const pugi::xml_node& list, bool withTimeline, std::vector<s_scenario_step_entry>& out) {
    forEachChild(list, [&](const pugi::xml_node& e) {
        s_scenario_step_entry entry;
        entry.picture = nameOf(e, "Name");
        if (withTimeline) entry.timeline = nameOf(e, "Timeline");
        out.push_back(entry);
    });
}

}  // namespace

cAnimateClip* cAnimateClip::create() {
    cAnimateClip* c = new cAnimateClip();
    c->autorelease();
    return c;
}

cAnimateClip::cAnimateClip() { setVisible(false); }

cAnimateClip::~cAnimateClip() = default;  // the pictures are children

// Children are detached before the records that point to them are dropped. basePos and speedFactor
// are left as they were.
void cAnimateClip::clear() {
    for (s_scenario_pictures& p : pictures)
        if (p.picture) removeChild(p.picture);
    pictures.clear();
    timelines.clear();
    sounds.clear();
    scenario = s_scenario_clip();
    optimized = false;
    currentStep = 0;
    playing = running = false;
}

void cAnimateClip::addPicture(const std::string& name, cPicture* picture) {
    addChild(picture);
    s_scenario_pictures record;
    record.name = name;
    record.picture = picture;
    pictures.push_back(record);
}

// Replaces the previous content. When the document, "main" or "Clip" is missing, the clip stays
// empty and the result is false.
bool cAnimateClip::loadFromXML(const std::string& file) {
    clear();
    std::unique_ptr<cXml> doc(cXml::open(file, false));
    bool ok = false;
    if (doc) {
        pugi::xml_node clip = doc->getElement("main").child("Clip");
        if (clip) {
            cXmlNode element(clip);
            ok = loadFromXML(&element);
        }
    }
    doc.reset();
    scheduleUpdate();
    return ok;
}

// Appends to what the clip already holds; the file overload clears it first. Tag names inside the
// lists do not matter: every child element of "Steps", for example, is one step, in document
// order.
bool cAnimateClip::loadFromXML(cXmlNode* clipElement) {
    if (!clipElement) return false;
    clipElement->getAtribute(scenario.loop, "Loop");
    const pugi::xml_node clip = clipElement->getXmlNode();

    if (pugi::xml_node steps = clip.child("Steps")) {
        // Read after the attribute on the clip element, so the value on "Steps" wins when both are
        // given.
        cXmlNode(steps).getAtribute(scenario.loop, "Loop");
        forEachChild(steps, [&](const pugi::xml_node& s) {
            s_scenario_scene_step step;
            cXmlNode node(s);
            node.getAtribute(step.name, "Name");
            node.getAtribute(step.manualStep, "ManualStep");
            readEntries(s.child("Hide"), false, step.hide);
            readEntries(s.child("Show"), true, step.show);
            readEntries(s.child("Control"), false, step.control);
            scenario.steps.push_back(step);
        });
    }
    forEachChild(clip.child("Pictures"), [&](const pugi::xml_node& p) {
        cPicture* picture = new cPicture();
        addPicture(nameOf(p, "Name"), picture);
        // Gives up the reference from new; from here on the picture lives as a child of the clip.
        picture->release();
        cXmlNode node(p);
        picture->loadXML(&node, false);
        // Every picture starts hidden, since only a step's show list brings it up.
        picture->hideNowPicture();
        picture->setVisible(false);
    });
    forEachChild(clip.child("Timeline"), [&](const pugi::xml_node& t) {
        s_scenario_timeline record;
        record.name = nameOf(t, "Name");
        cXmlNode node(t);
        record.timeline.loadFromXml(&node);
        timelines.push_back(record);
    });
    forEachChild(clip.child("Sounds"), [&](const pugi::xml_node& s) {
        s_scenario_music record;
        record.name = nameOf(s, "Name");
        cXmlNode node(s);
        record.music.loadXML(&node);
        sounds.push_back(record);
    });
    return true;
}

// Steps, timelines and sounds are copied by value, while pictures are built anew and filled from
// the source's pictures. Copying a clip onto itself must be refused, because clear would wipe the
// source first.
void cAnimateClip::copyFrom(cAnimateClip* source) {
    if (!source || source == this) return;
    clear();
    scenario = source->scenario;
    timelines = source->timelines;
    sounds = source->sounds;
    // The copy must not carry over the channel number held by the source's sound.
    for (s_scenario_music& s : sounds) s.music.channel = -1;
    basePos = source->basePos;
    speedFactor = source->speedFactor;
    for (const s_scenario_pictures& p : source->pictures) {
        cPicture* picture = new cPicture();
        addPicture(p.name, picture);
        picture->release();
        if (p.picture) {
            picture->pos = p.picture->pos;
            picture->setPicture(p.picture);
        }
        picture->hideNowPicture();
        picture->setVisible(false);
    }
    // The copied timelines must be pointed at this clip instead of the source, which Optimize does
    // along with resolving the indices.
    Optimize();
}

// With duplicate names the first picture wins; -1 means that none matches.
int cAnimateClip::pictureIndex(const std::string& name) const {
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].name == name) return static_cast<int>(i);
    return -1;
}

int cAnimateClip::timelineIndex(const std::string& name) const {
    // A show entry without a timeline has an empty name, which must not match a timeline that has
    // no name either.
    if (name.empty()) return -1;
    for (size_t i = 0; i < timelines.size(); ++i)
        if (timelines[i].name == name) return static_cast<int>(i);
    return -1;
}

// Turns -1 and any index outside the list into null, so callers skip entries whose picture does
// not exist.
cPicture* cAnimateClip::pictureAt(int index) const {
    return index >= 0 && index < static_cast<int>(pictures.size()) ? pictures[size_t(index)].picture : nullptr;
}

cPicture* cAnimateClip::getPictureByName(const std::string& name) const { return pictureAt(pictureIndex(name)); }

// Stores list positions in the step entries, so playing needs no name searches. Unknown names
// become -1 and are passed over later.
void cAnimateClip::Optimize() {
    for (s_scenario_scene_step& step : scenario.steps) {
        for (auto* list : {&step.hide, &step.control, &step.show})
            for (s_scenario_step_entry& e : *list) e.pictureIndex = pictureIndex(e.picture);
        for (s_scenario_step_entry& e : step.show) e.timelineIndex = timelineIndex(e.timeline);
    }
    for (s_scenario_timeline& t : timelines) t.timeline.setAnimateClip(this);
    optimized = true;
    scheduleUpdate();
}

void cAnimateClip::startPlay() {
    if (!optimized) Optimize();
    currentStep = 0;
    playing = running = true;
    // Must come before startstep, or it would hide the pictures that step 0 has just shown.
    hideAllPictures();
    startstep(0);
    setVisible(true);
}

// Hides come before shows, so a picture named in both lists ends up shown. An index outside the
// steps does nothing.
void cAnimateClip::startstep(int i) {
    if (!validStep(i)) return;
    // Copied: a picture's show may run code that changes the clip.
    const s_scenario_scene_step step = scenario.steps[size_t(i)];
    for (const s_scenario_step_entry& e : step.hide)
        if (cPicture* p = pictureAt(e.pictureIndex)) p->hidePicture();
    for (const s_scenario_step_entry& e : step.show) {
        cPicture* p = pictureAt(e.pictureIndex);
        if (!p) continue;
        if (e.timelineIndex >= 0 && e.timelineIndex < static_cast<int>(timelines.size())) {
            // The picture plays its own timeline member, so owner, position and speed are set on
            // that member after the assignment and before the picture is shown.
            p->SetTimeLine(timelines[size_t(e.timelineIndex)].timeline);
            p->timeline.owner = p;
            p->timeline.startPlay();
            p->timeline.basePos = basePos;
            p->timeline.speedFactor = speedFactor;
        }
        p->showPicture();
    }
}

void cAnimateClip::update(float dt) {
    engine::Layer::update(dt);
    // An invisible clip does not advance; its current step waits until the clip is visible again.
    if (isVisible() && playing) nextStep();
}

void cAnimateClip::finish() {
    playing = false;
    setVisible(false);
    // Leaves the index on the last step: 2 for a clip of three steps, -1 for a clip without steps.
    currentStep = getStepCount() - 1;
}

// Runs once per frame while the clip plays. With three steps, leaving step 2 gives index 3, which
// wraps to 0 when looping and otherwise ends the clip.
void cAnimateClip::nextStep() {
    running = true;
    if (!validStep(currentStep)) {
        finish();
        return;
    }
    // A reference is enough here because it is not used after startstep, which may run code that
    // changes the steps.
    const s_scenario_scene_step& step = scenario.steps[size_t(currentStep)];
    for (const s_scenario_step_entry& e : step.control) {
        cPicture* p = pictureAt(e.pictureIndex);
        // One control picture that is still playing holds the step. With an empty control list the
        // step lasts only until the next update.
        if (p && p->timeline.isPlaying()) return;
    }
    if (step.manualStep) {
        // playing stays true, so each frame comes back here until currentStep is moved, for
        // example by SetStepByName.
        running = false;
        return;
    }
    currentStep += 1;
    if (scenario.loop && currentStep >= getStepCount()) currentStep = 0;
    if (validStep(currentStep))
        startstep(currentStep);
    else
        finish();
}

// Jumps to the first step with this name without waiting for control pictures; an unknown name
// changes nothing. It sets neither playing nor the clip's visibility.
void cAnimateClip::SetStepByName(const std::string& name) {
    for (int i = 0; i < getStepCount(); ++i) {
        if (scenario.steps[size_t(i)].name != name) continue;
        currentStep = i;
        startstep(i);
        return;
    }
}

int cAnimateClip::getIdxSound(const std::string& name) const {
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].name == name) return static_cast<int>(i);
    return -1;
}

void cAnimateClip::playsound(int& index) {
    // Accepts the -1 that getIdxSound returns for an unknown name and plays nothing.
    if (index < 0 || index >= static_cast<int>(sounds.size())) return;
    sounds[size_t(index)].music.Play();
}

cPicture* cAnimateClip::setTextureByName(const std::string& name, cPicture* source) {
    if (!source) return nullptr;
    // A deferred source has to be loaded before its sprite and particles are read below.
    if (source->deferred) source->load_from_preload();
    cPicture* target = getPictureByName(name);
    if (!target) return nullptr;
    // The texture changes only when both pictures have a sprite; the particles are passed on in
    // either case.
    if (target->sprite && source->sprite) target->sprite->setTexture(source->sprite->getTexture());
    target->SetParticles(source->particles);
    return target;
}

void cAnimateClip::setTextByName(const std::string& name, const std::string& text) {
    cPicture* p = getPictureByName(name);
    if (p && p->text) p->text->setText(text);
}

void cAnimateClip::hideAllPictures() {
    for (s_scenario_pictures& p : pictures)
        if (p.picture) p.picture->hideNowPicture();
}

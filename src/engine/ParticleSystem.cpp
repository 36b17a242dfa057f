/*
 * Reads emitter settings from XML, then emits, ages and draws particles by those settings.
 * create() passes a file through ParticleConfig::load() and parse() to createWithConfig(), whose
 * init step takes the texture and starts emission. From then on each update() call emits what is
 * due, advances or drops the live particles and may detach a finished node, while draw() turns the
 * survivors into quads. Particle positions are stored in the space picked by positionType_, so
 * emissionPoint() and draw() must agree on what each type means.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Applied in parse() and again in initWithConfig(), because a config built in code does not pass
// through parse().
constexpr int kParticleLimit = 10000;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Up to `n` numbers separated by spaces or commas; returns how many were read.
int readNumbers(const char* text, float* out, int n) {
    int count = 0;
    const char* p = text;
    while (*p && count < n) {
        while (*p == ' ' || *p == ',' || *p == '\t') ++p;
        if (!*p) break;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // strtof() consumed nothing, so the rest is not a number: "12px" gives 12 and then stops
        // here.
        if (end == p) break;
        // An infinite or NaN value takes no slot; the next number in the text fills it instead.
        if (std::isfinite(v)) out[count++] = v;
        p = end;
    }
    return count;
}

// Leaves out as it was when the attribute is absent or holds no number, which is how the defaults
// of ParticleConfig survive.
void readFloat(const pugi::xml_node& n, const char* name, float& out) {
    const pugi::xml_attribute a = n.attribute(name);
    float v;
    if (a && readNumbers(a.value(), &v, 1) == 1) out = v;
}

// Both numbers must be present; a single one leaves the whole vector unchanged.
void readVec(const pugi::xml_node& n, const char* name, Vec2& out) {
    const pugi::xml_attribute a = n.attribute(name);
    float v[2];
    if (a && readNumbers(a.value(), v, 2) == 2) out = Vec2(v[0], v[1]);
}

void readColor(const pugi::xml_node& n, const char* name, Color4B& out) {
    const pugi::xml_attribute a = n.attribute(name);
    // Alpha starts at 255, so a colour given as three numbers is opaque.
    float v[4] = {0, 0, 0, 255};
    if (!a) return;
    const int k = readNumbers(a.value(), v, 4);
    if (k < 3) return;
    // Clamping before adding the half keeps the top at 255.5, which truncates to 255; 127.6
    // becomes 128.
    auto ch = [](float f) { return uint8_t(std::clamp(f, 0.f, 255.f) + 0.5f); };
    out = Color4B(ch(v[0]), ch(v[1]), ch(v[2]), ch(v[3]));
}

Color4F toF(const Color4B& c) { return Color4F(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); }

}  // namespace

bool ParticleConfig::parse(const std::string& xml, ParticleConfig& out) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    const pugi::xml_node n = doc.child("Particles");
    if (!n) return false;
    // Filled separately and copied to out only at the end, so a failed parse leaves the caller's
    // config alone.
    ParticleConfig c;
    c.texture = n.attribute("Texture").as_string();
    // Read as a float and clamped before the conversion, since turning a float too large for an
    // int into one is undefined. A value of 2.7 becomes 2.
    float maxP = float(c.maxParticles);
    readFloat(n, "MaxParticles", maxP);
    c.maxParticles = int(std::clamp(maxP, 0.f, float(kParticleLimit)));
    readFloat(n, "Duration", c.duration);
    readFloat(n, "EmissionRate", c.emissionRate);
    readFloat(n, "Life", c.life);
    readFloat(n, "LifeVar", c.lifeVar);
    readFloat(n, "Speed", c.speed);
    readFloat(n, "SpeedVar", c.speedVar);
    readFloat(n, "Angle", c.angle);
    readFloat(n, "AngleVar", c.angleVar);
    readVec(n, "Gravity", c.gravity);
    readVec(n, "PosVar", c.posVar);
    readFloat(n, "StartSize", c.startSize);
    readFloat(n, "StartSizeVar", c.startSizeVar);
    readFloat(n, "EndSize", c.endSize);
    readFloat(n, "StartSpin", c.startSpin);
    readFloat(n, "EndSpin", c.endSpin);
    readColor(n, "StartColor", c.startColor);
    readColor(n, "EndColor", c.endColor);
    const std::string blend = n.attribute("Blend").as_string();
    c.additive = blend == "add";
    // A rate of 0 turns emission off in update(). Duration is left unclamped because a negative
    // one means endless.
    c.emissionRate = std::max(0.f, c.emissionRate);
    c.life = std::max(0.f, c.life);
    out = c;
    return true;
}

bool ParticleConfig::load(const std::string& file, ParticleConfig& out) {
    const std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) return false;
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().getDataFromFile(full, bytes)) return false;
    return parse(std::string(bytes.begin(), bytes.end()), out);
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleConfig config;
    if (!ParticleConfig::load(file, config)) return nullptr;
    ParticleSystem* ps = createWithConfig(config);
    // Only systems made from a file carry a name; createWithConfig() alone leaves file_ empty.
    if (ps) ps->file_ = file;
    return ps;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* ps = new ParticleSystem();
    if (!ps->initWithConfig(config)) {
        ps->release();
        return nullptr;
    }
    ps->autorelease();
    return ps;
}

ParticleSystem::ParticleSystem() { setContentSize(Size()); }

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    config_ = config;
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kParticleLimit);
    if (texture_) texture_->release();
    texture_ = config_.texture.empty() ? nullptr : TextureCache::getInstance().addImage(config_.texture);
    // The reference taken here is given back by the destructor, or by the release() above when the
    // object is initialised again.
    if (texture_) texture_->retain();
    particles_.clear();
    // update() emits only while the count is below maxParticles, so later push_back() calls stay
    // within this capacity.
    particles_.reserve(size_t(config_.maxParticles));
    start();
    return true;
}

void ParticleSystem::start() {
    // A restart drops the live particles at once, whereas stopSystem() lets them live out their
    // time.
    particles_.clear();
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

Vec2 ParticleSystem::emissionPoint() const {
    // The anchor is the content point that sits at the node's position, so transforming it gives
    // that position in parent or world space.
    const Vec2 local = getAnchorPointInPoints();
    switch (positionType_) {
        case PositionType::Free: return getNodeToWorldTransform().apply(local);
        case PositionType::Relative: return getNodeToParentTransform().apply(local);
        case PositionType::Grouped: default: return local;
    }
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    // The floor keeps total above zero for the divisions below. A life of 1 with a variance of
    // 0.25 gives 0.75 up to 1.25 seconds. Six random draws are made per particle even where a
    // variance is 0, so the settings do not shift the sequence.
    p.total = p.life = std::max(0.0001f, c.life + c.lifeVar * Random::looksMinus1_1());
    const Vec2 origin = emissionPoint();
    // The spread is added after the transform, so for Free and Relative it is not rotated or
    // scaled with the node.
    p.pos.x = origin.x + c.posVar.x * Random::looksMinus1_1();
    p.pos.y = origin.y + c.posVar.y * Random::looksMinus1_1();
    const float angle = (c.angle + c.angleVar * Random::looksMinus1_1()) * kDegToRad;
    const float speed = c.speed + c.speedVar * Random::looksMinus1_1();
    p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    const float startSize = std::max(0.f, c.startSize + c.startSizeVar * Random::looksMinus1_1());
    // A negative end size keeps the random start size for life, making deltaSize 0.
    const float endSize = c.endSize < 0.f ? startSize : c.endSize;
    p.size = startSize;
    // Deltas are per second: going from size 16 to 0 in 2 seconds gives -8.
    p.deltaSize = (endSize - startSize) / p.total;
    p.spin = c.startSpin;
    p.deltaSpin = (c.endSpin - c.startSpin) / p.total;
    const Color4F s = toF(c.startColor), e = toF(c.endColor);
    p.color = s;
    p.deltaColor = Color4F((e.r - s.r) / p.total, (e.g - s.g) / p.total, (e.b - s.b) / p.total, (e.a - s.a) / p.total);
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negated test so that NaN also becomes 0, along with negative steps.
    if (!(dt > 0.f)) dt = 0.f;
    if (active_) {
        if (config_.emissionRate > 0.f) {
            const float interval = 1.f / config_.emissionRate;
            emitCounter_ += dt;
            // At a rate of 10 the interval is 0.1, so a step of 0.25 emits two particles and
            // carries 0.05 over.
            while (emitCounter_ >= interval && particles_.size() < size_t(config_.maxParticles)) {
                emit();
                emitCounter_ -= interval;
            }
            // A full system does not save up emissions for later.
            if (emitCounter_ > interval) emitCounter_ = interval;
        }
        elapsed_ += dt;
        // Checked after emission, so a system with duration 0 still gets one update in which to
        // emit.
        if (config_.duration >= 0.f && elapsed_ >= config_.duration) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0.f) {
            // The last particle fills the gap and i stays put, so the moved one is aged next. This
            // is cheap but does not keep the drawing order.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already acts on this step's move.
        p.velocity += config_.gravity * dt;
        p.pos += p.velocity * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        ++i;
    }
    // Needs emission to have ended and the last particle to be gone; a system without a parent has
    // nothing to leave.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Keep this object alive until the frame ends: the caller is still inside update().
        retain();
        autorelease();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    AffineTransform toWorld;  // Free: particles are in world space
    // Relative particles already include the node's own placement, so it is taken back out,
    // leaving the parent's transform to the world.
    if (positionType_ == PositionType::Grouped) toWorld = nodeToWorld;
    else if (positionType_ == PositionType::Relative) toWorld = nodeToWorld.concat(getNodeToParentTransform().inverse());

    // Everything set before the loop is shared by the particles; only corners and colour change
    // per quad.
    QuadCommand cmd;
    cmd.globalZ = getGlobalZOrder();
    cmd.texture = texture_;
    cmd.blend = config_.additive ? BlendFunc::additive() : BlendFunc::alphaNonPremultiplied();
    // Corners run BL, BR, TL, TR, and v is 1 at the bottom, so the texture's first row ends up on
    // top.
    cmd.uv[0] = Vec2(0.f, 1.f);
    cmd.uv[1] = Vec2(1.f, 1.f);
    cmd.uv[2] = Vec2(0.f, 0.f);
    cmd.uv[3] = Vec2(1.f, 0.f);
    const Color3B& tint = getColor();
    const float opacity = getOpacity() / 255.f;
    // Colours drift unclamped in update(), so they are limited here before the tint or opacity
    // factor k is applied.
    auto ch = [](float v, float k) { return uint8_t(std::clamp(v, 0.f, 1.f) * k * 255.f + 0.5f); };
    for (const Particle& p : particles_) {
        if (p.size <= 0.f) continue;
        const float h = p.size * 0.5f;
        const float r = p.spin * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        // Clockwise rotation of the corner offsets.
        const Vec2 ex(h * cs, -h * sn), ey(h * sn, h * cs);
        cmd.pos[0] = toWorld.apply(p.pos - ex - ey);
        cmd.pos[1] = toWorld.apply(p.pos + ex - ey);
        cmd.pos[2] = toWorld.apply(p.pos - ex + ey);
        cmd.pos[3] = toWorld.apply(p.pos + ex + ey);
        cmd.color = Color4B(ch(p.color.r, tint.r / 255.f), ch(p.color.g, tint.g / 255.f), ch(p.color.b, tint.b / 255.f),
                            ch(p.color.a, opacity));
        renderer.addQuad(cmd);
    }
}

}  // namespace engine

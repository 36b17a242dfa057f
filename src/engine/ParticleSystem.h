#pragma once
// A particle emitter read from a particle description file (root element "Particles").
// Particles are simulated in the node's own update (scheduled when the node enters the
// scene), with the game's seeded generator. A new system is active: it emits from its
// position from the first update on. Position types: Free keeps particles where they were
// emitted in the world; Relative keeps them in the parent's space (they follow the parent,
// not the emitter); Grouped keeps them in the emitter's own space. The emission angle is
// in degrees, counter-clockwise from +x (90 = up). A missing texture draws flat squares.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Texture2D;

struct ParticleConfig {
    std::string texture;
    int maxParticles = 100;
    float duration = -1.f;  // -1: endless
    float emissionRate = 10.f;
    float life = 1.f, lifeVar = 0.f;
    float speed = 100.f, speedVar = 0.f;
    float angle = 90.f, angleVar = 0.f;  // degrees
    Vec2 gravity;
    Vec2 posVar;
    float startSize = 16.f, startSizeVar = 0.f, endSize = -1.f;  // -1: same as start
    float startSpin = 0.f, endSpin = 0.f;
    Color4B startColor{255, 255, 255, 255};
    Color4B endColor{255, 255, 255, 0};
    bool additive = false;
    // Reads a description; false when the file is missing or has no "Particles" root.
    static bool load(const std::string& file, ParticleConfig& out);
    // Reads a description from XML text.
    static bool parse(const std::string& xml, ParticleConfig& out);
};

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };

    // Null when the description cannot be read.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ParticleSystem();
    ~ParticleSystem() override;
    bool initWithConfig(const ParticleConfig& config);

    void start();          // (re)starts emitting
    void stopSystem();     // stops emitting; live particles fade out
    void resetSystem() { start(); }
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }

    void setAngle(float degrees) { config_.angle = degrees; }
    float getAngle() const { return config_.angle; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setAutoRemoveOnFinish(bool r) { autoRemove_ = r; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    const ParticleConfig& getConfig() const { return config_; }
    Texture2D* getTexture() const { return texture_; }
    // Live particle positions (in the space of the position type).
    Vec2 getParticlePosition(size_t i) const { return particles_[i].pos; }
    const std::string& getFile() const { return file_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;

private:
    struct Particle {
        Vec2 pos;        // in the emitter's parent (relative) or world space (free)
        Vec2 velocity;
        float life = 0.f, total = 0.f;
        float size = 0.f, deltaSize = 0.f;
        float spin = 0.f, deltaSpin = 0.f;
        Color4F color, deltaColor;
    };
    void emit();
    Vec2 emissionPoint() const;

    ParticleConfig config_;
    std::string file_;
    Texture2D* texture_ = nullptr;
    std::vector<Particle> particles_;
    PositionType positionType_ = PositionType::Free;
    bool active_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
};

}  // namespace engine

#pragma once
// Scene-graph node: placement, z-order, children, visibility, per-frame update.
//
// Placement: the node is drawn so that its anchor point (a fraction of its content size)
// lies at its position in the parent's content space; scale and rotation (degrees,
// positive clockwise) pivot on the anchor. Children are kept sorted by local z-order,
// ties in insertion order; children with a negative local z draw before their parent.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Renderer;

class Node : public Ref {
public:
    static Node* create();  // autoreleased
    Node();
    ~Node() override;

    // --- placement ---
    virtual void setPosition(const Vec2& p) { position_ = p; dirty_ = true; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; dirty_ = true; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; dirty_ = true; }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; dirty_ = true; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty_ = true; }
    void setScaleX(float s) { scaleX_ = s; dirty_ = true; }
    void setScaleY(float s) { scaleY_ = s; dirty_ = true; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; dirty_ = true; }
    float getRotation() const { return rotation_; }

    // --- look ---
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // --- z-order ---
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }

    // --- identity ---
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setUserData(void* d) { userData_ = d; }
    void* getUserData() const { return userData_; }

    // --- tree ---
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    // Detaches and releases the child (the parent's reference).
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren();
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup) { (void)cleanup; removeFromParent(); }
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // True while the node hangs (directly or not) under the director's running scene.
    bool isRunning() const { return running_; }

    // --- transforms ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
    // Content rectangle transformed into the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // --- per-frame update ---
    // Registers update(dt) with the director's scheduler (once; registration order is kept).
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isScheduled() const { return scheduled_; }
    virtual void update(float dt) {}

    // --- drawing ---
    // Walks the subtree in draw order, submitting draw commands to the renderer.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Submits this node's own commands (plain nodes draw nothing).
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // Called when the node joins / leaves the running scene.
    virtual void onEnter();
    virtual void onExit();

private:
    void insertChild(Node* child);
    void sortChildren();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    int localZ_ = 0;
    unsigned orderOfArrival_ = 0;
    float globalZ_ = 0.f;
    int tag_ = -1;
    std::string name_;
    void* userData_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenDirty_ = false;
    bool running_ = false;
    bool scheduled_ = false;
    mutable bool dirty_ = true;
    mutable AffineTransform toParent_;
};

}  // namespace engine

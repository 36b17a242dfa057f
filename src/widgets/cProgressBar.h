#pragma once
// A bar of three pictures: a background, the bar and a trailing bar, both bars cut from the
// left of the background's texture rectangle. Set a value and, while shown, both bars move
// towards it at their own speeds (a fast bar and a slow trailing one).
#include <string>

#include "engine/Layer.h"
#include "engine/Types.h"

class cPicture;
class cXmlNode;

class cProgressBar : public engine::Layer {
public:
    static cProgressBar* create();  // autoreleased
    cProgressBar();
    ~cProgressBar() override;

    // Reads "Animate", "Speed", "SpeedTmp", "ShowPercent", "Max" and the pictures of the
    // children "dwn", "up" and "tmp" (each hidden); schedules the per-frame update.
    bool loadXML(cXmlNode* element, bool deferred = false);

    // The target fraction: min(max, v) / max (never below 0).
    void setVal(float v);
    // setVal, and both bars jump there at once.
    void setInitVal(float v);
    void showPicture();
    void hidePicture();
    // Show start and end positions of the three pictures; the bars move with the background.
    void SetAllStartPos(const engine::Vec2& begin, const engine::Vec2& end);
    // Lifts the three pictures (and their sprites' global z) by z.
    void SetStartZorder(int z);
    // +1 when values grow; below 1 when they shrink.
    void setDirection(int d) { direction = d; }

    void update(float dt) override;

    float max = 1.f;
    cPicture* dwn = nullptr;
    bool animate = false;
    bool showPercent = false;
    float speed = 0.f;
    float speedTmp = 0.f;
    float target = 0.f;
    float tmpValue = 0.f;
    float upValue = 0.f;
    engine::Rect barRect;
    cPicture* up = nullptr;
    cPicture* tmp = nullptr;
    int direction = 1;

private:
    cPicture* loadPart(cXmlNode* element, const char* name);
    float moveTowardsTarget(float value, float barSpeed, float dt) const;
    void cutBar(cPicture* bar, float fraction);
    void writePercent(float fraction);

    int writtenPercent_ = -1;
    std::string lastText_;
};

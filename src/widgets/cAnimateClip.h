#pragma once
// A scripted animation: named pictures, timelines and sounds played as a sequence of steps.
// Each step hides some pictures, shows others (optionally driven by one of the clip's
// timelines) and waits until its control pictures have finished their timelines. A step
// without control pictures lasts one frame; a manual step waits for SetStepByName.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Types.h"
#include "widgets/sScenario.h"

class cPicture;
class cXmlNode;

class cAnimateClip : public engine::Layer {
public:
    static cAnimateClip* create();  // autoreleased
    cAnimateClip();  // invisible
    ~cAnimateClip() override;

    // Loads the "Clip" child of the file's "main" element and schedules the update. A file
    // that cannot be read, or lacks either element, gives an empty clip (false).
    virtual bool loadFromXML(const std::string& file);
    // Reads "Loop", "Steps", "Pictures", "Timeline" and "Sounds" of a clip element.
    bool loadFromXML(cXmlNode* clipElement);
    // Makes this clip a copy of `source`: its steps, timelines and sounds, and copies of its
    // pictures (sharing their textures); then optimises it.
    void copyFrom(cAnimateClip* source);

    // Resolves the names of the steps' entries and of the timelines' sound keys.
    void Optimize();
    void startPlay();
    void startstep(int i);
    void nextStep();
    void update(float dt) override;
    void SetStepByName(const std::string& name);
    int getIdxSound(const std::string& name) const;
    void playsound(int& index);
    cPicture* setTextureByName(const std::string& name, cPicture* source);
    void setTextByName(const std::string& name, const std::string& text);
    void hideAllPictures();
    void ShowMenu() { setVisible(true); }
    void HideMenu() { setVisible(false); }

    // The clip picture with that name, or null.
    cPicture* getPictureByName(const std::string& name) const;
    int getStepCount() const { return static_cast<int>(scenario.steps.size()); }

    std::vector<s_scenario_pictures> pictures;
    std::vector<s_scenario_timeline> timelines;
    std::vector<s_scenario_music> sounds;
    s_scenario_clip scenario;
    bool optimized = false;
    int currentStep = 0;
    bool playing = false;
    bool running = false;
    engine::Vec2 basePos;
    float speedFactor = 1.f;

private:
    void clear();
    void addPicture(const std::string& name, cPicture* picture);
    int pictureIndex(const std::string& name) const;
    int timelineIndex(const std::string& name) const;
    bool validStep(int i) const { return i >= 0 && i < getStepCount(); }
    cPicture* pictureAt(int index) const;
    void finish();
};

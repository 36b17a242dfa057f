#pragma once
// A picture with four looks (normal, highlighted, pressed, disabled), each a texture
// rectangle of the same texture, switched by its own touch handling. Buttons swallow the
// touches they report.
#include "widgets/cPicture.h"

enum eButtonStatus {
    ButtonNormal = 0,
    ButtonHighlighted = 1,
    ButtonSelected = 2,
    ButtonDisabled = 3,
};

class cButton : public cPicture {
public:
    static cButton* create();  // autoreleased
    cButton();
    ~cButton() override;

    using cPicture::loadXML;
    // Loads the "Picture" child and the rectangles "NormalRect", "HightRect", "SelectedRect"
    // and "DisableRect", shows the normal look and installs the touch listener.
    virtual bool loadXML(cXmlNode* element);

    // 1 highlighted, 2 pressed, 3 disabled; any other value shows the normal look and stores
    // ButtonNormal.
    void setStatus(int s);
    eButtonStatus getStatus() const { return status; }
    // Takes the four rectangles of `source`, then copies it as a picture.
    void setButton(cButton* source);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::EventTouch* event) override;

    eButtonStatus status = ButtonNormal;
    engine::Rect normalRect;
    engine::Rect hightRect;
    engine::Rect selectedRect;
    engine::Rect disableRect;

private:
    void show(const engine::Rect& r);
    // True while touches must be ignored (hidden, inactive, parent hidden, disabled).
    bool ignoresTouches() const;
    // The first touch of the event inside the hit box.
    static bool firstTouchInside(const cButton* b, const std::vector<engine::Touch*>& touches);
};

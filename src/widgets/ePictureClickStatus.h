#pragma once
// What a touch did to a picture, and the plain function that hears about it.

namespace engine {
class Touch;
class EventTouch;
}  // namespace engine

enum ePictureClickStatus : int {
    PictureClickDown = 0,
    PictureClickUp = 1,
    PictureClickMove = 2,
    PictureClickCancel = 3,
};

// Called with the status, the reporting cPicture (untyped), the touch and the touch event.
// Touch and event are null for the repeated events of a held picture.
typedef void (*PictureClickCallback)(ePictureClickStatus status, void* sender, engine::Touch* touch,
                                     engine::EventTouch* event);

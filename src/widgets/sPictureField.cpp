/*
 * Ties attribute names to cPicture members in one constant table. Each row gives a name, the place
 * it is read from and a member pointer, and the variant around that pointer carries the member's
 * type, so code can walk the rows and handle a field without naming it. begin and end expose the
 * table as a plain pointer range, the only way to it from outside.
 */
#include "widgets/sPictureField.h"

#include "widgets/cPicture.h"

namespace {

using P = cPicture;
using F = sPictureField;

// The strings are the attribute names looked up in the XML, so spellings such as Lenght and
// Transporent belong to the file format and cannot be changed here alone. A new setting needs a
// row, or code that works from the table will neither read nor copy it. NotRead rows have a null
// name, so test for that before using a name as text. The member must be a bool, int, float or
// Vec2, as the variant accepts no other type.
const sPictureField kFields[] = {
    {"FlipX", F::InPicture, &P::flipX},
    {"FlipY", F::InPicture, &P::flipY},

    {nullptr, F::NotRead, &P::animationCount},  // the condition of the animation group
    {"PlayAnimation", F::InAnimation, &P::playAnimation},
    {"Animation_length", F::InAnimation, &P::animationLength},
    {"Animation_loop", F::InAnimation, &P::animationLoop},
    {"Animation_columns_rows", F::InAnimation, &P::columnsRows},
    {"Animation_reverse", F::InAnimation, &P::reverse},
    {nullptr, F::NotRead, &P::fixedFrameOn},
    {nullptr, F::NotRead, &P::fixedFrame},

    {"PostShow", F::InPostShow, &P::postShow},
    {"MaxTimePostShow", F::InPostShow, &P::maxTimePostShow},
    {"Jelly_radius", F::InPostShow, &P::jellyRadius},
    {"Jelly_speed", F::InPostShow, &P::jellySpeed},

    {"AnimateUV", F::InAnimateUV, &P::animateUV},
    {"DirectUV", F::InAnimateUV, &P::directUV},
    {"SpeedUV", F::InAnimateUV, &P::speedUV},

    {"ChangeShowPos", F::InPicture, &P::changeShowPos},
    {"ChangeShowScale", F::InPicture, &P::changeShowScale},
    {"ChangeShowRotate", F::InPicture, &P::changeShowRotate},
    {"ChangeShowTransporent", F::InPicture, &P::changeShowTransporent},
    {"ChangeShowScale2", F::InPicture, &P::changeShowScale2},
    {"ShowBeginPos", F::InPicture, &P::showBeginPos},
    {"ShowBeginScale", F::InPicture, &P::showBeginScale},
    {"ShowBeginScale2", F::InPicture, &P::showBeginScale2},
    {"ShowBeginRotate", F::InPicture, &P::showBeginRotate},
    {"ShowBeginTransporent", F::InPicture, &P::showBeginTransporent},
    {"ShowEndPos", F::InPicture, &P::showEndPos},
    {"ShowEndScale", F::InPicture, &P::showEndScale},
    {"ShowEndScale2", F::InPicture, &P::showEndScale2},
    {"ShowEndRotate", F::InPicture, &P::showEndRotate},
    {"ShowEndTransporent", F::InPicture, &P::showEndTransporent},
    {"ShowLenghtTimePos", F::InPicture, &P::showLengthPos},
    {"ShowLenghtTimeScale", F::InPicture, &P::showLengthScale},
    {"ShowLenghtTimeRotate", F::InPicture, &P::showLengthRotate},
    {"ShowLenghtTimeTransporent", F::InPicture, &P::showLengthTransporent},
    {"ShowLenghtTimeScale2", F::InPicture, &P::showLengthScale2},
    {"ChangeHidePos", F::InPicture, &P::changeHidePos},
    {"ChangeHideScale", F::InPicture, &P::changeHideScale},
    {"ChangeHideRotate", F::InPicture, &P::changeHideRotate},
    {"ChangeHideTransporent", F::InPicture, &P::changeHideTransporent},
    {"HideEndTransporent", F::InPicture, &P::hideEndTransporent},
    {"HideEndPos", F::InPicture, &P::hideEndPos},
    {"HideEndScale", F::InPicture, &P::hideEndScale},
    {"HideEndRotate", F::InPicture, &P::hideEndRotate},
    {"HideLenghtTimePos", F::InPicture, &P::hideLengthPos},
    {"HideLenghtTimeScale", F::InPicture, &P::hideLengthScale},
    {"HideLenghtTimeRotate", F::InPicture, &P::hideLengthRotate},
    {"HideLenghtTimeTransporent", F::InPicture, &P::hideLengthTransporent},

    {nullptr, F::NotRead, &P::posDir},
    {nullptr, F::NotRead, &P::posSpeed},
    {nullptr, F::NotRead, &P::scaleSpeed},
    {nullptr, F::NotRead, &P::scale2Speed},
    {nullptr, F::NotRead, &P::rotateSpeed},
    {nullptr, F::NotRead, &P::alphaSpeed},
};

}  // namespace

// Rows come in the order written above.
const sPictureField* sPictureField::begin() { return kFields; }
// Points one past the last row and must not be read through. The count follows from the array
// itself, so adding a row needs no change here.
const sPictureField* sPictureField::end() { return kFields + sizeof(kFields) / sizeof(kFields[0]); }

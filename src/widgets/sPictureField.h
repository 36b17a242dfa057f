#pragma once
// The settings a picture reads from its "Picture" element and copies from another picture
// when it is set up from it: one row per field, so that reading, copying and the content
// checker's list of attribute names come from one table.
#include <variant>

#include "engine/Types.h"

class cPicture;

struct sPictureField {
    enum eWhere {
        InPicture,    // an attribute of "Picture"
        InAnimation,  // an attribute of "Picture", read only when "Animation_count" is given
        InPostShow,   // an attribute of the child element "PostShow"
        InAnimateUV,  // an attribute of the child element "AnimateUV"
        NotRead,      // copied only: worked out at load or set by the game
    };
    using Member = std::variant<bool cPicture::*, int cPicture::*, float cPicture::*, engine::Vec2 cPicture::*>;

    const char* name;  // the attribute's name (null for NotRead)
    eWhere where;
    Member member;

    // Every row, in a fixed order.
    static const sPictureField* begin();
    static const sPictureField* end();
};

#pragma once
// Rules of picture elements beyond names and values: blend factors, holders without a
// picture, texts without a font, the names an animate clip's steps use. (A texture
// rectangle may be larger than its texture: sprites repeat their texture.)
#include <pugixml.hpp>

class cLintWalker;

class cLintPicture {
public:
    // `picture` is a <Picture> element.
    static void check(cLintWalker& walker, const pugi::xml_node& picture);
    // `holder` is an element that carries a picture (a head-up picture, a menu widget, an
    // entity's "Entity_pic", a list entry).
    static void checkHolder(cLintWalker& walker, const pugi::xml_node& holder);
    // `text` is a text element (the "Text" of a picture, or a text widget of a menu).
    static void checkText(cLintWalker& walker, const pugi::xml_node& text);
    // `clip` is an animate clip element: its steps name pictures and timelines of the clip.
    static void checkClip(cLintWalker& walker, const pugi::xml_node& clip);
};

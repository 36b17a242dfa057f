/*
 * Checks for picture-like elements that turn up in several kinds of content: blend factors,
 * holders without a picture, texts without a font, and clips whose steps name their parts. The
 * methods keep no state and do not call each other; each gets one node and puts its warnings on
 * the walker.
 */
#include "lint/cLintPicture.h"

#include <set>
#include <string>

#include "lint/cLintValues.h"
#include "lint/cLintWalker.h"

namespace {

// The accepted names; the warning in check() lists the same five, so both must change together.
bool knownBlendFactor(const std::string& f) {
    return f == "GL_ONE" || f == "GL_ZERO" || f == "GL_DST_COLOR" || f == "GL_DST_ALPHA" ||
           f == "GL_ONE_MINUS_SRC_ALPHA";
}

}  // namespace

void cLintPicture::check(cLintWalker& walker, const pugi::xml_node& picture) {
    bool blend = false;
    // Stays false without a Blend attribute, and has to be known before the factors are judged.
    if (pugi::xml_attribute b = picture.attribute("Blend")) cLintValues::readBool(b.value(), blend);
    for (const char* name : {"BlendSrc", "BlendDst"}) {
        const pugi::xml_attribute a = picture.attribute(name);
        if (!a) continue;
        // One message per factor at most: an unknown name is reported as such, and just a known
        // one is tested for being without effect. BlendSrc="GL_ONE" on a picture without Blend
        // gets the second warning.
        if (!knownBlendFactor(a.value()))
            walker.warning(picture, name,
                           std::string(name) + " '" + a.value() +
                               "' is not one of GL_ONE, GL_ZERO, GL_DST_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA; "
                               "the factor stays GL_ONE");
        else if (!blend)
            walker.warning(picture, name, std::string(name) + " is read only when Blend is true");
    }
}

void cLintPicture::checkHolder(cLintWalker& walker, const pugi::xml_node& holder) {
    if (!holder.child("Picture"))
        walker.warning(holder, std::string("<") + holder.name() + "> has no <Picture>: nothing is shown");
}

void cLintPicture::checkText(cLintWalker& walker, const pugi::xml_node& text) {
    // pugixml gives an empty string for a missing attribute, so reading the first character is
    // valid and an empty font name counts as none.
    if (!*text.attribute("Ttf").value() && !*text.attribute("Fnt").value())
        walker.warning(text, std::string("text <") + text.name() + "> has neither \"Ttf\" nor \"Fnt\": nothing is drawn");
}

void cLintPicture::checkClip(cLintWalker& walker, const pugi::xml_node& clip) {
    // Both name sets are filled before the steps are read, so the order of <Pictures>, <Timeline>
    // and <Steps> in the clip does not matter.
    std::set<std::string> pictures, timelines;
    for (pugi::xml_node p : clip.child("Pictures").children()) pictures.insert(p.attribute("Name").value());
    for (pugi::xml_node t : clip.child("Timeline").children()) timelines.insert(t.attribute("Name").value());
    for (pugi::xml_node step : clip.child("Steps").children()) {
        for (const char* list : {"Hide", "Show", "Control"}) {
            for (pugi::xml_node e : step.child(list).children()) {
                // Skips comments and text between the entries, which have no Name and would be
                // reported as unknown pictures.
                if (e.type() != pugi::node_element) continue;
                const std::string name = e.attribute("Name").value();
                if (!pictures.count(name))
                    walker.warning(e, "Name", "step entry names picture '" + name + "', which the clip's <Pictures> do not have");
                const pugi::xml_attribute timeline = e.attribute("Timeline");
                // A timeline is looked up for Show entries alone, and just when one is given; an
                // entry may fail on both its picture and its timeline.
                if (std::string(list) == "Show" && timeline && !timelines.count(timeline.value()))
                    walker.warning(e, "Timeline", std::string("step entry names timeline '") + timeline.value() +
                                                      "', which the clip's <Timeline> does not have");
            }
        }
    }
}

/*
 * Checks one particle description: first the root element, then the tree against the schema, then
 * a few root values whose range or wording matters. These last findings are warnings, as each
 * describes a value the game replaces or shows nothing for, or a negative duration without a
 * meaning.
 */
#include "lint/cLintParticles.h"

#include "lint/cLintContext.h"
#include "lint/cLintWalker.h"
#include "lint/cLintXml.h"

void cLintParticles::checkFile(cLintContext& context, const std::string& fullPath) {
    cLintXml xml;
    if (!context.open(xml, fullPath, "particle file")) return;
    cLintWalker walker(context, xml, context.display(fullPath));
    const pugi::xml_node root = xml.root();
    if (std::string(root.name()) != "Particles") {
        walker.error(root, std::string("root element is <") + root.name() +
                               ">; a particle description has the root <Particles>");
        return;
    }
    walker.walk(root, "Particles");
    // A description without Blend is accepted silently. The comparison is exact, so "Add" is
    // warned about.
    if (pugi::xml_attribute blend = root.attribute("Blend")) {
        const std::string b = blend.value();
        if (b != "alpha" && b != "add")
            walker.warning(root, "Blend", "Blend '" + b + "' is neither \"alpha\" nor \"add\"; alpha blending is used");
    }
    // Has no value until floatValue() returns true, so each test below must keep that call first.
    double v;
    // -1 is the one negative value with a meaning, so -1 passes while -0.5 and -2 are warned
    // about.
    if (cLintWalker::floatValue(root, "Duration", v) && v < 0 && v != -1)
        walker.warning(root, "Duration", "Duration is negative but not -1 (endless)");
    if (cLintWalker::floatValue(root, "MaxParticles", v) && v < 1)
        walker.warning(root, "MaxParticles", "MaxParticles below 1: the system shows no particle");
    if (cLintWalker::floatValue(root, "EmissionRate", v) && v < 0)
        walker.warning(root, "EmissionRate", "negative EmissionRate is read as 0");
    if (cLintWalker::floatValue(root, "Life", v) && v < 0) walker.warning(root, "Life", "negative Life is read as 0");
}

/*
 * Checks one content element and everything below it against the schema and sends its findings to
 * the context's report. walk() looks up the kind, checks the attributes, then the children, which
 * come back into walk(), and last runs the hook set for that kind, so inner elements are finished
 * before an outer hook sees them. Hooks receive the walker itself and can report through it; they
 * have to be set before walk() is called.
 */
#include "lint/cLintWalker.h"

#include <set>
#include <vector>

#include "lint/cLintAssets.h"
#include "lint/cLintEntity.h"
#include "lint/cLintPicture.h"
#include "lint/cLintSchema.h"

namespace {

// Starts with a space so that callers can append it straight to a message: " (did you mean
// 'Home'?)". Empty when suggest() has no name to offer.
std::string didYouMean(const std::string& name, const std::vector<std::string>& known) {
    const std::string s = cLintSchema::suggest(name, known);
    return s.empty() ? std::string() : " (did you mean '" + s + "'?)";
}

bool blankText(const char* text) {
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
    return true;
}

}  // namespace

// Keeps references to the context and the parsed file, so both must outlive the walker; the file
// name is copied.
cLintWalker::cLintWalker(cLintContext& context, const cLintXml& xml, const std::string& file)
    : context_(context), xml_(xml), file_(file) {}

// A kind holds one hook, so a later setHook() for the same name replaces the one set here.
void cLintWalker::addStandardHooks() {
    setHook("Picture", [](cLintWalker& w, const pugi::xml_node& n) { cLintPicture::check(w, n); });
    setHook("Text", [](cLintWalker& w, const pugi::xml_node& n) { cLintPicture::checkText(w, n); });
    auto holder = [](cLintWalker& w, const pugi::xml_node& n) { cLintPicture::checkHolder(w, n); };
    setHook("PictureHolder", holder);
    setHook("Button", holder);
    setHook("Clip", [](cLintWalker& w, const pugi::xml_node& n) { cLintPicture::checkClip(w, n); });
    setHook("Entity", [](cLintWalker& w, const pugi::xml_node& n) { cLintEntity::check(w, n); });
}

// A null name, or an attribute the element does not have, gives the element's own line, so a
// message about a missing attribute still has a place to point to.
int cLintWalker::line(const pugi::xml_node& node, const char* attribute) const {
    if (!attribute) return xml_.lineOf(node);
    return xml_.lineOf(node, node.attribute(attribute));
}

void cLintWalker::error(const pugi::xml_node& node, const std::string& text) {
    context_.report().error(file_, line(node), text);
}

void cLintWalker::warning(const pugi::xml_node& node, const std::string& text) {
    context_.report().warning(file_, line(node), text);
}

void cLintWalker::error(const pugi::xml_node& node, const char* attribute, const std::string& text) {
    context_.report().error(file_, line(node, attribute), text);
}

void cLintWalker::warning(const pugi::xml_node& node, const char* attribute, const std::string& text) {
    context_.report().warning(file_, line(node, attribute), text);
}

// False covers both a missing attribute and one that does not parse; a caller that must tell them
// apart has to look at the node.
bool cLintWalker::intValue(const pugi::xml_node& node, const char* name, long long& out) {
    const pugi::xml_attribute a = node.attribute(name);
    return a && cLintValues::readInt(a.value(), out);
}

bool cLintWalker::floatValue(const pugi::xml_node& node, const char* name, double& out) {
    const pugi::xml_attribute a = node.attribute(name);
    return a && cLintValues::readFloat(a.value(), out);
}

// x and y are written only after both numbers have been read, so they keep their old values on
// false.
bool cLintWalker::vecValue(const pugi::xml_node& node, const char* name, double& x, double& y) {
    const pugi::xml_attribute a = node.attribute(name);
    double v[2];
    std::string why;
    if (!a || !cLintValues::readNumbers(a.value(), 2, v, why)) return false;
    x = v[0];
    y = v[1];
    return true;
}

void cLintWalker::walk(const pugi::xml_node& node, const std::string& kindName) {
    const sLintElement* kind = cLintSchema::get().find(kindName);
    // A kind that is not in the schema, or that takes any attributes, is skipped whole: its
    // children are not visited and its hook does not run.
    if (!kind || kind->anyAttributes) return;
    // depth_ counts the walks still open around this element. The flag limits the message to one
    // per walker, however many branches go too deep.
    if (depth_ >= kMaxDepth) {
        if (!tooDeepReported_) error(node, "elements nested deeper than " + std::to_string(kMaxDepth) + " levels are not checked");
        tooDeepReported_ = true;
        return;
    }
    ++depth_;
    checkAttributes(node, *kind);
    checkChildren(node, *kind);
    --depth_;
    auto hook = hooks_.find(kindName);
    if (hook != hooks_.end()) hook->second(*this, node);
}

void cLintWalker::checkAttributes(const pugi::xml_node& node, const sLintElement& kind) {
    std::vector<std::string> known;
    for (const sLintAttribute& a : kind.attributes) known.push_back(a.name);
    std::set<std::string> seen;
    for (pugi::xml_attribute a : node.attributes()) {
        // A repeated attribute is neither checked for its value nor recorded as a file reference,
        // because only the first one takes effect.
        if (!seen.insert(a.name()).second) {
            context_.report().warning(file_, xml_.lineOf(node, a), std::string("attribute '") + a.name() +
                                                                         "' given twice on <" + node.name() +
                                                                         ">: the game reads the first");
            continue;
        }
        const sLintAttribute* rule = nullptr;
        for (const sLintAttribute& k : kind.attributes)
            if (k.name == a.name()) rule = &k;
        const int at = xml_.lineOf(node, a);
        if (!rule) {
            context_.report().warning(file_, at, std::string("unknown attribute '") + a.name() + "' on <" +
                                                     node.name() + ">" + didYouMean(a.name(), known));
            continue;
        }
        const sLintValueProblem p = cLintValues::check(rule->value, a.value());
        if (p.found)
            context_.report().add(file_, at, p.severity,
                                  std::string("attribute '") + a.name() + "' of <" + node.name() + ">: " + p.message);
        // Recorded even when the value check above has found a problem.
        if (rule->file != LintNoFile) context_.assets().reference(rule->file, a.value(), file_, at);
    }
}

void cLintWalker::checkChildren(const pugi::xml_node& node, const sLintElement& kind) {
    std::vector<std::string> known;
    const char* anyKind = nullptr;
    for (const sLintChild& c : kind.children) {
        // An entry without a name accepts children of any name and gives the kind they are walked
        // as.
        if (c.name)
            known.push_back(c.name);
        else
            anyKind = c.kind;
    }
    std::set<std::string> seen;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            if (!blankText(child.value()))
                context_.report().warning(file_, line(child), std::string("text inside <") + node.name() +
                                                                  "> is not read by the game");
            continue;
        }
        if (child.type() != pugi::node_element) continue;
        const sLintChild* rule = nullptr;
        for (const sLintChild& c : kind.children)
            if (c.name && std::string(c.name) == child.name()) rule = &c;
        // A named entry wins over the open one, and only named children are held to one use. A
        // second one is still walked, so mistakes inside it are reported too.
        if (rule) {
            if (!seen.insert(child.name()).second)
                warning(child, std::string("second <") + child.name() + "> in <" + node.name() +
                                   ">: the game reads only the first");
            walk(child, rule->kind);
        } else if (anyKind) {
            walk(child, anyKind);
        } else {
            // The element is not walked, so an unknown name gives one message and not one more for
            // each thing inside it.
            warning(child, std::string("unknown element <") + child.name() + "> in <" + node.name() + ">" +
                               didYouMean(child.name(), known));
        }
    }
}

/*
 * Compares the string table with the text ids in use and tests the translations against their
 * fonts and boxes. The ids used by content are gathered first, since they are needed even when the
 * table is missing. The table is then read text by text: the id, the box, and for each record its
 * language, words, font, glyphs and size. Accepted ids collect in a set, which the closing loops
 * hold against the gathered ids and those the code uses. A faulty entry is reported and the run
 * goes on with the next one.
 */
#include "lint/cLintLang.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "lint/cLintAssets.h"
#include "lint/cLintContext.h"
#include "lint/cLintXml.h"
#include "data/cLocalize.h"
#include "data/eTextId.h"
#include "engine/FontFace.h"
#include "engine/Utf8.h"

namespace fs = std::filesystem;

namespace {

// The place where an id was first met, so that an unknown id can be reported in the file that uses
// it.
struct UsedId {
    std::string file;
    int line = 0;
};

// Every "Id_localize" of the XML files under hd/xml and hd/levels (except the table itself).
std::map<int, UsedId> idsUsedByContent(cLintContext& context, const std::string& table) {
    std::map<int, UsedId> used;
    // Subfolders are not entered. A folder that cannot be opened sets ec, so its loop does not run
    // and the other folder is still read.
    for (const char* folder : {"xml", "levels"}) {
        std::error_code ec;
        for (fs::directory_iterator it(context.hd() / folder, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path p = it->path();
            if (p.extension() != ".xml" || fs::equivalent(p, table, ec)) continue;
            cLintXml xml;
            if (!xml.load(p.string()) || !xml.parsed()) continue;  // its own check reports it
            // A local class cannot reach the function's variables, so the three pointers and names
            // it needs are members, to be set before traverse() starts.
            struct Walk : pugi::xml_tree_walker {
                cLintXml* xml;
                std::string shown;
                std::map<int, UsedId>* used;
                bool for_each(pugi::xml_node& node) override {
                    const pugi::xml_attribute a = node.attribute("Id_localize");
                    // The first use keeps its place; an id used in ten spots gives one map entry
                    // and so at most one message.
                    if (a && !used->count(a.as_int(-1))) (*used)[a.as_int(-1)] = UsedId{shown, xml->lineOf(node, a)};
                    // Returning false here would end the traversal at this node.
                    return true;
                }
            } walk;
            walk.xml = &xml;
            walk.shown = context.display(p.string());
            walk.used = &used;
            xml.root().traverse(walk);
        }
    }
    return used;
}

}  // namespace

void cLintLang::checkFile(cLintContext& context, const std::string& fullPath) {
    const std::map<int, UsedId> used = idsUsedByContent(context, fullPath);
    cLintXml xml;
    // Tested before open() so that a missing table counts as a fault only through the ids that
    // need it; with no id in use the method returns without a message.
    if (!cLintContext::isRegularFile(fullPath)) {
        // Without the table every text with an id is blanked: only an error when some are.
        for (const auto& [id, where] : used)
            context.report().error(where.file, where.line, "text id " + std::to_string(id) + " but there is no string table " + kFile);
        return;
    }
    if (!context.open(xml, fullPath, "string table")) return;
    const std::string shown = context.display(fullPath);
    cLintReport& report = context.report();
    const pugi::xml_node root = xml.root();
    if (std::string(root.name()) != "main") {
        report.error(shown, xml.lineOf(root), "the string table's root element is <main>, not <" + std::string(root.name()) + ">");
        return;
    }
    // Ids accepted so far. A <Text> refused for its name or its Id never gets in, so content using
    // that id is reported as well at the end.
    std::set<int> defined;
    for (pugi::xml_node text = root.first_child(); text; text = text.next_sibling()) {
        if (text.type() != pugi::node_element) continue;
        const int line = xml.lineOf(text);
        if (std::string(text.name()) != "Text") {
            report.error(shown, line, "unknown element <" + std::string(text.name()) + "> (the table holds <Text> elements)");
            continue;
        }
        const pugi::xml_attribute idAttr = text.attribute("Id");
        // A missing Id and a negative one both end in the refusal below; 0 is a valid id.
        const int id = idAttr.as_int(-1);
        if (!idAttr || id < 0) {
            report.error(shown, line, "<Text> without a text id (Id, a number from 0)");
            continue;
        }
        const std::string idName = "text id " + std::to_string(id);
        // The second definition is reported, but its records are still checked like those of the
        // first.
        if (!defined.insert(id).second) report.error(shown, line, idName + " is defined twice (the first one is used)");
        if (!used.count(id) && std::find(std::begin(kCodeTextIds), std::end(kCodeTextIds), id) == std::end(kCodeTextIds))
            report.warning(shown, line, idName + " is used by no text of the content and not by the code");
        // Both stay 0 for a text without a Box, which switches off the size check of its records.
        float boxW = 0.f, boxH = 0.f;
        if (const pugi::xml_attribute box = text.attribute("Box")) {
            if (std::sscanf(box.value(), "%f %f", &boxW, &boxH) != 2 || boxW <= 0.f || boxH <= 0.f)
                report.error(shown, xml.lineOf(text, box), idName + ": Box is \"width height\", both above 0");
        }
        // Languages that have a record. A code is entered before its words and font are looked at,
        // so a faulty record is not also reported as absent.
        std::set<std::string> seen;
        for (pugi::xml_node rec = text.first_child(); rec; rec = rec.next_sibling()) {
            if (rec.type() != pugi::node_element) continue;
            const std::string code = rec.name();
            const int recLine = xml.lineOf(rec);
            if (cLocalize::langOfCode(code) < 0) {
                report.error(shown, recLine, idName + ": unknown language <" + code + "> (the table's languages are en it es de fr ru ja zh)");
                continue;
            }
            if (!seen.insert(code).second) report.error(shown, recLine, idName + ": a second <" + code + "> record (the first one is used)");
            const std::string words = rec.attribute("Text").value();
            if (words.empty()) report.error(shown, recLine, idName + " (" + code + "): the record has no Text");
            // The record's own Ttf goes before the one on <Text>. Presence decides, not content:
            // an empty Ttf on the record hides the shared one and leads to the "no font" error.
            const pugi::xml_attribute fontAttr = rec.attribute("Ttf") ? rec.attribute("Ttf") : text.attribute("Ttf");
            const std::string font = fontAttr.value();
            if (font.empty()) {
                report.error(shown, recLine, idName + " (" + code + "): no font (Ttf on the record or on its <Text>)");
                continue;
            }
            // Registered before the file is looked for, so that a font that does not exist is
            // known to the asset check too.
            context.assets().reference(LintTtfFile, font, shown, recLine);
            engine::FontFace* face = context.exists(font) ? engine::FontFace::get(context.resolve(font)) : nullptr;
            if (!face) continue;  // reported as a font problem
            const std::vector<uint32_t> cps = engine::utf8ToCodePoints(words);
            std::string missing;
            for (uint32_t cp : cps) {
                // Control characters such as line breaks are not drawn, so the font needs no glyph
                // for them.
                if (cp < 0x20 || face->hasGlyph(cp)) continue;
                // Keeps the message short. The length is tested before adding: with four-digit
                // codes the list grows 6, 13, 20, 27, 34, 41, so it stops after six entries.
                if (missing.size() < 40) {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%sU+%04X", missing.empty() ? "" : " ", unsigned(cp));
                    missing += buf;
                }
            }
            if (!missing.empty())
                report.error(shown, recLine, idName + " (" + code + "): font '" + font + "' has no glyph for " + missing);
            // Size is inherited from <Text> in the same way as the font. With neither given it is
            // 0 and the fit is not checked.
            const int size = rec.attribute("Size") ? rec.attribute("Size").as_int() : text.attribute("Size").as_int();
            if (boxW > 0.f && size > 0) {
                // Measured with the record's own font and size, as the same words can fit in one
                // language's font and not in another's.
                const int width = face->lineWidth(cps, size);
                const int height = face->metrics(size).lineHeight;
                // Filling the box exactly is allowed. With a box of 300 x 40, a text of 300 x 40
                // passes and one of 301 x 20 is an error.
                if (width > boxW || height > boxH)
                    report.error(shown, recLine,
                                 idName + " (" + code + "): \"" + words + "\" is " + std::to_string(width) + " x " + std::to_string(height) +
                                     " px at size " + std::to_string(size) + ", more than its box of " + std::to_string(int(boxW)) + " x " +
                                     std::to_string(int(boxH)) + ": give the record a smaller Size");
            }
        }
        // One message for each language without a record, placed at the <Text> since there is no
        // record line to point to.
        for (const std::string& code : cLocalize::codes())
            if (!seen.count(code)) report.error(shown, line, idName + ": no record for language '" + code + "'");
    }
    // Runs after the whole table is read, because the order of the texts in it does not matter.
    for (const auto& [id, where] : used)
        if (!defined.count(id)) report.error(where.file, where.line, "unknown text id " + std::to_string(id) + " (not in " + kFile + ")");
    // An id used by the code has no line in a content file, so the message points at the start of
    // the table.
    for (int id : kCodeTextIds)
        if (!defined.count(id)) report.error(shown, 1, "text id " + std::to_string(id) + ", which the code writes, is not in the table");
}

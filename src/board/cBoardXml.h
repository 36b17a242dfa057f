#pragma once
// Small helpers for reading the board's XML files: opening a document, owning the element
// wrappers that cXmlNode hands out, and walking the child elements of an element.
#include <pugixml.hpp>
#include <string>

#include "data/cXml.h"
#include "data/cXmlNode.h"

class cBoardXml {
public:
    // A new document (owned by the caller); never null. A missing or broken file gives an
    // empty document whose lookups find nothing.
    static cXml* open(const std::string& path);

    // Owns one element wrapper (released on destruction).
    class Elem {
    public:
        explicit Elem(cXmlNode* node) : node_(node) {}
        ~Elem() {
            if (node_) node_->release();
        }
        Elem(const Elem&) = delete;
        Elem& operator=(const Elem&) = delete;
        cXmlNode* get() const { return node_; }
        cXmlNode* operator->() const { return node_; }
        explicit operator bool() const { return node_ != nullptr; }

    private:
        cXmlNode* node_;
    };

    // Calls fn(cXmlNode*) for every child element of `parent`, in document order.
    template <class Fn>
    static void forEachChild(cXmlNode* parent, Fn fn) {
        if (!parent) return;
        for (pugi::xml_node c = parent->getXmlNode().first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            cXmlNode child(c);
            fn(&child);
        }
    }
};

// One entity description: loaded, its bodies, fixtures and joints built in a world that
// then steps for half a second.
#include <box2d/box2d.h>

#include <pugixml.hpp>

#include "FuzzStage.h"
#include "entities/cEntity.h"
#include "data/cXmlLimits.h"
#include "data/cXmlNode.h"
#include "engine/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStage::get();
    pugi::xml_document doc;
    std::string why;
    if (!doc.load_buffer(data, size) || !doc.document_element() || !cXmlLimits::check(doc, why)) return 0;
    {
        b2World world(b2Vec2(0.f, -20.f));
        cEntity* entity = new cEntity();
        cXmlNode node(doc.document_element());
        if (entity->loadFromXML(&node, false)) {
            entity->create_phisic_obj(&world);
            for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 6, 2);
        }
        entity->release();
    }
    engine::AutoreleasePool::current().clear();
    return 0;
}

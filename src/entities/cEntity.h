#pragma once
// The entity described in XML: loads its description, builds its Box2D body, fixtures and
// joint children, and copies itself from a library entity. Every entity kind derives from it.
#include "entities/cIdol.h"

class cXmlNode;

class cEntity : public cIdol {
public:
    cEntity();
    ~cEntity() override;

    void math_move(float& dt) override;
    void always_math_move(float& dt) override {}
    void stop_phisics_speed(bool offScreen) override;

    virtual void createJointsFromEntity(cEntity* lib);
    virtual void addJointObjFromEntity(cEntity* lib);

    // Loads a description. What can be read is loaded; false when "Entity_pic" or
    // "EntitySetting" is missing (the description is then incomplete).
    bool loadFromXML(cXmlNode* element, bool deferred);
    // Creates the body, its fixtures, the children's bodies and the joints.
    void create_phisic_obj(b2World* world);
    // Makes this entity a copy of the library entity `lib`.
    int loadFromEntity(cEntity* lib);

    // A new joint child of the given kind; 0 (or a kind the factory does not make) gives a
    // plain entity. The child is autoreleased.
    static cEntity* createJointChild(int typeEntinity);
    // The new, empty joint child that copies a library child: by default of the kind the
    // library child names; kinds whose joint children are parts of themselves return their
    // own kind (ownKindChild).
    virtual cEntity* newJointChild(const cEntity* libChild);

protected:
    // A new, autoreleased child of kind T with this entity's game type and kind, and no link
    // of its own.
    template <class T>
    T* ownKindChild() const {
        T* child = new T();
        child->autorelease();
        child->gameType = gameType;
        child->linkId = -1;
        child->kindType = kindType;
        return child;
    }

private:
    void readEntitySetting(cXmlNode* setting, float& indexScale);
    void readJointSetting(cXmlNode* setting);
    void createMoveController(cXmlNode* moveElement);
    void createShapeFixtures();
    void createSensorFixture();
    void createExtraFixtures();
    void createJointChildren(b2World* world);
    void copySettings(const cEntity* lib);
    void addToMainSprite(engine::Node* node);
};

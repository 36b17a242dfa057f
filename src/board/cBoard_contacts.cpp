// Contacts: Box2D's callbacks only queue; the board dispatches after the step.
#include "board/cBoard.h"

namespace {

cGamePhisicObj* tagOf(b2Fixture* fixture) {
    return reinterpret_cast<cGamePhisicObj*>(fixture->GetUserData().pointer);
}

// Returns false when either fixture carries no tag, so such contacts are not queued. Box2D keeps
// the manifold in local coordinates; both body transforms and shape radii are needed to get the
// world normal and points.
bool makeContact(b2Contact* contact, sPhisicsContact& out) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    out.A = tagOf(fa);
    out.B = tagOf(fb);
    if (!out.A || !out.B) return false;
    b2WorldManifold wm;
    wm.Initialize(contact->GetManifold(), fa->GetBody()->GetTransform(), fa->GetShape()->m_radius,
                  fb->GetBody()->GetTransform(), fb->GetShape()->m_radius);
    out.normal = wm.normal;
    for (int i = 0; i < 2; ++i) {
        out.points[i] = wm.points[i];
        out.separations[i] = wm.separations[i];
    }
    return true;
}

}  // namespace

// Queues a copy of the values rather than the b2Contact, which Box2D may destroy or reuse before
// the board dispatches. The world is also locked during the callback, so bodies cannot be created
// or destroyed here.
void cBoard::BeginContact(b2Contact* contact) {
    sPhisicsContact c;
    if (!makeContact(contact, c)) return;
    c.tangentSpeed = contact->GetTangentSpeed();
    beginContacts.push_back(c);
}

void cBoard::EndContact(b2Contact* contact) {
    sPhisicsContact c;
    if (!makeContact(contact, c)) return;
    c.tangentSpeed = 0.f;
    endContacts.push_back(c);
}

void cBoard::clearContactList() {
    beginContacts.clear();
    endContacts.clear();
}

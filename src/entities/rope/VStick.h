#pragma once
// A distance constraint between two rope points; its rest length is their distance when
// the stick is made.
class VPoint;

class VStick {
public:
    VStick(VPoint* a, VPoint* b);
    // One relaxation: both points move halfway towards the rest length.
    void contract();

    VPoint* getPointA() const { return pointA; }
    VPoint* getPointB() const { return pointB; }
    float getNaturalLength() const { return naturalLength; }

private:
    VPoint* pointA;  // not owned
    VPoint* pointB;  // not owned
    float naturalLength;
};

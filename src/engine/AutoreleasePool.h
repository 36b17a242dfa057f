#pragma once
// Objects handed over by Ref::autorelease; the director drains the pool after every frame.
#include <cstddef>
#include <vector>

namespace engine {
class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void addObject(Ref* object);
    // Releases every object once, in the order they were added.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine

#pragma once
// One process-wide instance pointer per manager class: set by the instance's constructor,
// cleared by its destructor (only when it still points at that instance).
template <class T>
class cSingleton {
public:
    static T* m_this;

protected:
    // Points the singleton at another live instance (or at none), for classes whose
    // instances come and go while one of them must stay reachable.
    static void rebind(T* instance) {
        m_this = instance;
        s_owner = instance;
    }

    // The derived object is still being built here; the cast only adjusts the pointer to the
    // derived class by a fixed offset, which the sanitizer's vptr check cannot know yet, so
    // that check is off for this constructor.
#if defined(__clang__) || defined(__GNUC__)
    __attribute__((no_sanitize("vptr")))
#endif
    cSingleton() {
        m_this = static_cast<T*>(this);
        s_owner = this;
    }
    ~cSingleton() {
        if (s_owner == this) {
            m_this = nullptr;
            s_owner = nullptr;
        }
    }

private:
    static cSingleton* s_owner;
};

template <class T>
T* cSingleton<T>::m_this = nullptr;
template <class T>
cSingleton<T>* cSingleton<T>::s_owner = nullptr;

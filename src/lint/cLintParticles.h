#pragma once
// Checks a particle description: root element "Particles", its known attributes and values,
// the texture it names.
#include <string>

class cLintContext;

class cLintParticles {
public:
    static void checkFile(cLintContext& context, const std::string& fullPath);
};

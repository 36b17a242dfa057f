/*
 * Holds the one Application, built on the first getInstance call.
 */
#include "engine/Application.h"

namespace engine {

Application& Application::getInstance() {
    static Application app;
    return app;
}

}  // namespace engine

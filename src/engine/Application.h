#pragma once
// What the platform tells the game about the device: its language code ("en", "fr", ...).
#include <string>

namespace engine {

class Application {
public:
    static Application& getInstance();
    void setLanguageCode(const std::string& code) { language_ = code; }
    // Two-letter lower-case code of the device language; "en" when unknown.
    const std::string& getCurrentLanguageCode() const { return language_; }

private:
    std::string language_ = "en";
};

}  // namespace engine

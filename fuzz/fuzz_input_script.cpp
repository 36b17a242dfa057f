// The input script of egg run: parsed, and what parses formats and parses again the same.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<InputEvent> events;
    std::string error;
    if (!InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), events, error)) return 0;
    std::vector<InputEvent> again;
    if (!InputScript::parse(InputScript::format(events), again, error) || again.size() != events.size()) std::abort();
    return 0;
}

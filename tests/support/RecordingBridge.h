/*
 * Answers platform calls in place of a real bridge and appends each one to a single list. The
 * event queries hold no state of their own: they filter that list anew on each call, so clearing
 * it also resets the event counts.
 */
#pragma once
// A platform bridge for tests: every class is present, every call is kept.
#include <string>
#include <vector>

#include "core/cPlatformBridge.h"

struct RecordedCall {
    std::string className, method, signature;
    std::vector<std::string> args;
};

class TestBridge : public cPlatformBridge {
public:
    bool callStaticVoid(const std::string& c, const std::string& m, const std::string& sig,
                        const std::vector<std::string>& args) override {
        calls.push_back({c, m, sig, args});
        return true;
    }
    bool callStaticBool(const std::string& c, const std::string& m, const std::string& sig,
                        const std::vector<std::string>& args, bool& result) override {
        calls.push_back({c, m, sig, args});
        // The same answer goes to each bool call, whatever class or method it names, so a test
        // sets boolAnswer before the code under test asks.
        result = boolAnswer;
        return true;
    }
    // Analytics events (name, value) in the order they were sent.
    std::vector<std::pair<std::string, std::string>> events() const {
        std::vector<std::pair<std::string, std::string>> out;
        // A send_event call without exactly two arguments stays in the list but is not reported as
        // an event.
        for (const auto& c : calls)
            if (c.className == "KivFireBase" && c.method == "send_event" && c.args.size() == 2)
                out.emplace_back(c.args[0], c.args[1]);
        return out;
    }
    int countEvent(const std::string& name) const {
        int n = 0;
        for (const auto& e : events()) n += e.first == name;
        return n;
    }
    std::vector<RecordedCall> calls;
    bool boolAnswer = true;
};

/*
 * Writes a call out as one line of JSON and then hands it to the inner bridge, whose answer goes
 * back unchanged. Both entry points log before they forward, so a call that the inner bridge fails
 * is on record too. The frame in a line is the last one given to setFrame().
 */
#include "platform/headless/cRecordingBridge.h"

#include "platform/headless/JsonText.h"

void cRecordingBridge::write(const std::string& className, const std::string& method,
                             const std::vector<std::string>& args) {
    if (!out_) return;
    std::string line = "{\"frame\":" + std::to_string(frame_);
    // The count is tested because args[0] and args[1] are both read; with another count the event
    // is logged as a plain call.
    if (className == "KivFireBase" && method == "send_event" && args.size() == 2) {
        line += ",\"type\":\"event\",\"name\":" + jsonQuote(args[0]) + ",\"value\":" + jsonQuote(args[1]);
    } else {
        line += ",\"type\":\"call\",\"class\":" + jsonQuote(className) + ",\"method\":" + jsonQuote(method) +
                ",\"args\":[";
        for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + jsonQuote(args[i]);
        line += "]";
    }
    line += "}\n";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
}

bool cRecordingBridge::callStaticVoid(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<std::string>& args) {
    write(className, method, args);
    return inner_ ? inner_->callStaticVoid(className, method, signature, args) : true;
}

bool cRecordingBridge::callStaticBool(const std::string& className, const std::string& method,
                                      const std::string& signature, const std::vector<std::string>& args,
                                      bool& result) {
    write(className, method, args);
    // Without an inner bridge the call reports true and `result` keeps the caller's value.
    return inner_ ? inner_->callStaticBool(className, method, signature, args, result) : true;
}

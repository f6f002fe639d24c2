/*
 * Reads clip JSON into a ClipDocument. load() fetches the text and hands it to parse(), which
 * walks the children and builds their keys through readKey(). The JSON library's exceptions are
 * turned into std::runtime_error, so a caller has one type to catch for a bad clip.
 */
#include "ui/ClipDocument.h"

#include "platform/WholeFile.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zarn::ui {

namespace {

using platform::EaseFn;
namespace ease = platform::ease;

const std::map<std::string, EaseFn> EASINGS{
    {"linear", ease::linear},       {"quadIn", ease::quadIn},     {"quadOut", ease::quadOut},
    {"quadInOut", ease::quadInOut}, {"cubicOut", ease::cubicOut}, {"sineInOut", ease::sineInOut},
    {"backIn", ease::backIn},       {"backOut", ease::backOut},   {"elasticOut", ease::elasticOut},
    {"bounceOut", ease::bounceOut},
};

// Absent and zero stay apart: a missing field gives nullopt, 0 gives 0, and a null or a string
// throws.
std::optional<double> number(const nlohmann::json& key, const char* field) {
    auto it = key.find(field);
    if (it == key.end()) return std::nullopt;
    if (!it->is_number())
        throw std::runtime_error(std::string("clip key field ") + field + " is not a number");
    return it->get<double>();
}

ClipDocument::Key readKey(const nlohmann::json& json) {
    ClipDocument::Key key;
    key.t = number(json, "t").value_or(0);
    key.x = number(json, "x");
    key.y = number(json, "y");
    // The shared scale goes in first so that a single axis can override it: scale 2 with scaleX 3
    // gives 3 across and 2 down.
    key.scaleX = key.scaleY = number(json, "scale");
    if (auto sx = number(json, "scaleX")) key.scaleX = sx;
    if (auto sy = number(json, "scaleY")) key.scaleY = sy;
    key.rotation = number(json, "rotation");
    key.alpha = number(json, "alpha");
    if (auto it = json.find("ease"); it != json.end()) {
        auto found = EASINGS.find(it->get<std::string>());
        if (found == EASINGS.end()) throw std::runtime_error("unknown clip easing " + it->get<std::string>());
        key.ease = found->second;
    }
    return key;
}

} // namespace

ClipDocument ClipDocument::parse(const std::string& text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("clip is not JSON: ") + e.what());
    }
    ClipDocument clip;
    try {
        clip.length = json.at("length").get<double>();
        clip.loopFrom = json.value("loopFrom", 0.0);
        for (const auto& childJson : json.at("children")) {
            Child child;
            child.name = childJson.at("name").get<std::string>();
            child.image = childJson.value("image", std::string());
            for (const auto& keyJson : childJson.at("keys"))
                child.keys.push_back(readKey(keyJson));
            // Stable, so two keys at the same t keep the order they have in the text.
            std::stable_sort(child.keys.begin(), child.keys.end(),
                             [](const Key& a, const Key& b) { return a.t < b.t; });
            clip.children.push_back(std::move(child));
        }
    } catch (const nlohmann::json::exception& e) {
        // Only the library's exceptions land here; a runtime_error from readKey() passes through
        // with its own message.
        throw std::runtime_error(std::string("clip field missing or of the wrong kind: ") + e.what());
    }
    // Checked before the clamp, since std::clamp is undefined when its upper bound is below its
    // lower one.
    if (clip.length <= 0) throw std::runtime_error("clip length must be above 0");
    // In a clip of length 4, a loopFrom of 9 becomes 4 and -1 becomes 0.
    clip.loopFrom = std::clamp(clip.loopFrom, 0.0, clip.length);
    return clip;
}

std::optional<ClipDocument> ClipDocument::load(const std::string& path) {
    const std::optional<std::string> text = platform::WholeFile::read(path);
    // No text gives nullopt, while text that is not a clip throws.
    if (!text) return std::nullopt;
    return parse(*text);
}

} // namespace zarn::ui

/*
 * Hands links to SDL, or to a caller's list while one is set, and percent-encodes text with
 * libcurl.
 */
#include "platform/LinkOpener.h"

#include <SDL.h>
#include <curl/curl.h>

namespace platform {

namespace {

// Not owned: the list must outlive the recording.
std::vector<std::string>* recorded = nullptr;

} // namespace

bool LinkOpener::open(const std::string& url) {
    if (recorded) {
        recorded->push_back(url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Cannot open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

std::string LinkOpener::encodeComponent(const std::string& text) {
    // The explicit length lets a zero byte inside the text be encoded instead of ending it.
    char* escaped = curl_easy_escape(nullptr, text.data(), int(text.size()));
    if (!escaped) return {};
    std::string encoded = escaped;
    curl_free(escaped);
    return encoded;
}

void LinkOpener::recordInstead(std::vector<std::string>* opened) {
    recorded = opened;
}

} // namespace platform

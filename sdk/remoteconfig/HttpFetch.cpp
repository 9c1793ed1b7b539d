// The browser build's GET: the page's fetch, run synchronously, which a
// browser allows off the main thread (HttpGet runs on a worker).
#if defined(__EMSCRIPTEN__)
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "sdk/remoteconfig/HttpClient.h"

namespace Sdk {
namespace {
struct FetchClose {
    void operator()(emscripten_fetch_t* fetch) const { emscripten_fetch_close(fetch); }
};

// Copies header names, in lower case, and values into a map that outlives the fetch; a repeated
// name keeps its last value.
std::map<std::string, std::string> HeadersOf(emscripten_fetch_t* fetch) {
    std::map<std::string, std::string> headers;
    // The reported length leaves out the terminating zero, hence the extra byte.
    std::string text(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    // The array alternates names and values and ends with a null pointer.
    for (char** p = pairs; p != nullptr && p[0] != nullptr && p[1] != nullptr; p += 2) {
        std::string name = p[0];
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        headers[name] = p[1];
    }
    if (pairs) emscripten_fetch_free_unpacked_response_headers(pairs);
    return headers;
}
}  // namespace

// Runs the request to its end and copies the results out before the handle is closed on return. As
// on the desktop, an HTTP error status still counts as received.
HttpResponse HttpGet(std::string_view text, std::chrono::milliseconds timeout, std::size_t maxBodyBytes) {
    HttpResponse response;
    if (!ParseUrl(text)) {
        response.Error = "not an http or https URL: " + std::string(text);
        return response;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    // At least 1 ms: zero would mean no limit, and a negative count would wrap to a huge unsigned
    // value.
    attributes.timeoutMSecs = static_cast<std::uint32_t>(std::max<std::int64_t>(1, timeout.count()));
    // emscripten_fetch needs zero-terminated text, which a string_view does not promise.
    const std::string url(text);
    const std::unique_ptr<emscripten_fetch_t, FetchClose> fetch(emscripten_fetch(&attributes, url.c_str()));
    // Status 0 means no HTTP answer came, as after a network failure.
    if (!fetch || fetch->status == 0) {
        response.Error = "no response from " + url;
        return response;
    }
    if (fetch->numBytes > maxBodyBytes) {
        response.Error = "response too large";
        return response;
    }
    response.Status = fetch->status;
    response.Headers = HeadersOf(fetch.get());
    response.Body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    response.Received = true;
    return response;
}

}  // namespace Sdk
#endif

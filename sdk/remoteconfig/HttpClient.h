#pragma once
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

struct Url {
    std::string Scheme;  // "http" or "https"
    std::string Host;
    int Port = 0;
    std::string Target;  // path and query, at least "/"
};
// Null for anything but an absolute http:// or https:// URL.
std::optional<Url> ParseUrl(std::string_view text);

struct HttpResponse {
    bool Received = false;  // false: no response at all (see Error)
    int Status = 0;
    std::map<std::string, std::string> Headers;  // names in lower case
    std::string Body;
    std::string Error;
};

// A blocking GET for worker threads: the whole exchange, name look-up aside,
// ends within `timeout`. https verifies the server against the system's
// certificate store. Bodies above maxBodyBytes are refused.
HttpResponse HttpGet(std::string_view url, std::chrono::milliseconds timeout, std::size_t maxBodyBytes = 1 << 20);

}  // namespace Sdk

/*
 * Fetches one http or https URL with a blocking GET over a non-blocking socket. HttpGet parses the
 * URL, connects, starts TLS for https, sends the request, reads until the body is complete or the
 * stream ends, and then splits status, headers and body. One deadline, set before connecting,
 * bounds the waits made through Connection::Wait. Failures come back as false or -1 beside a
 * message that ends up in HttpResponse::Error.
 */
#include "sdk/remoteconfig/HttpClient.h"

// Sockets and TLS on the desktop; the browser build fetches (HttpFetch.cpp).
#if !defined(__EMSCRIPTEN__)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>

namespace Sdk {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

#if !defined(__EMSCRIPTEN__)
using Clock = std::chrono::steady_clock;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Closes its descriptor on scope exit, so ConnectWithin and HttpGet can return early. Copying is
// deleted because two owners would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd = -1) : _fd(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (_fd >= 0) ::close(_fd);
    }
    int Fd() const { return _fd; }
    int Release() { return std::exchange(_fd, -1); }

private:
    int _fd;
};

struct SslCtxFree {
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
struct SslFree {
    void operator()(SSL* s) const { SSL_free(s); }
};

// A plain or TLS byte stream over a non-blocking socket, every wait bounded
// by the deadline.
class Connection {
public:
    Connection(int fd, Clock::time_point deadline) : _fd(fd), _deadline(deadline) {}

    bool StartTls(const std::string& host, std::string& error) {
        _ctx.reset(SSL_CTX_new(TLS_client_method()));
        if (!_ctx) return Fail("cannot create a TLS context", error);
        SSL_CTX_set_verify(_ctx.get(), SSL_VERIFY_PEER, nullptr);
        if (SSL_CTX_set_default_verify_paths(_ctx.get()) != 1) return Fail("no certificate store", error);
        _ssl.reset(SSL_new(_ctx.get()));
        if (!_ssl) return Fail("cannot create a TLS session", error);
        SSL_set_fd(_ssl.get(), _fd);
        // Server names go out by name only: an address is no name to send.
        if (!IsAddress(host) && SSL_set_tlsext_host_name(_ssl.get(), host.c_str()) != 1) {
            return Fail("cannot send the server name " + host, error);
        }
        // Without the host check any trusted certificate would do.
        if (SSL_set1_host(_ssl.get(), host.c_str()) != 1) return Fail("cannot check certificates for " + host, error);
        // On a non-blocking socket SSL_connect can return before the handshake is done, so it is
        // repeated whenever WaitTls reports the socket ready.
        while (true) {
            const int rc = SSL_connect(_ssl.get());
            if (rc == 1) return true;
            if (!WaitTls(rc, error)) return HandshakeFailed(host, error);
        }
    }

    bool WriteAll(std::string_view data, std::string& error) {
        while (!data.empty()) {
            long n = 0;
            if (_ssl) {
                const int rc = SSL_write(_ssl.get(), data.data(), static_cast<int>(data.size()));
                if (rc <= 0) {
                    // A retry leaves data untouched, as OpenSSL wants a repeated SSL_write to have
                    // the same buffer and length.
                    if (!WaitTls(rc, error)) return false;
                    continue;
                }
                n = rc;
            } else {
                // With MSG_NOSIGNAL a closed peer gives an EPIPE error; without it the process
                // would get SIGPIPE.
                n = ::send(_fd, data.data(), data.size(), MSG_NOSIGNAL);
                if (n < 0) {
                    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                        if (!Wait(POLLOUT, error)) return false;
                        continue;
                    }
                    return Fail(std::string("send failed: ") + std::strerror(errno), error);
                }
            }
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Appends what arrives; 0 at the end of the stream, -1 on error.
    long Read(std::string& into, std::string& error) {
        char buffer[8192];
        while (true) {
            if (_ssl) {
                const int rc = SSL_read(_ssl.get(), buffer, sizeof buffer);
                if (rc > 0) {
                    into.append(buffer, static_cast<std::size_t>(rc));
                    return rc;
                }
                // Only the peer's TLS close alert counts as the end of the stream. A connection
                // that just drops goes on to WaitTls and becomes an error, so a cut-off body is
                // not taken for a whole one.
                if (SSL_get_error(_ssl.get(), rc) == SSL_ERROR_ZERO_RETURN) return 0;
                if (!WaitTls(rc, error)) return -1;
            } else {
                const long n = ::recv(_fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    into.append(buffer, static_cast<std::size_t>(n));
                    return n;
                }
                if (n == 0) return 0;
                if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    Fail(std::string("receive failed: ") + std::strerror(errno), error);
                    return -1;
                }
                if (!Wait(POLLIN, error)) return -1;
            }
        }
    }

    // Waits until the socket is ready or the deadline passes. The time left is worked out afresh
    // on each call, so many short waits cannot add up to more than the deadline.
    bool Wait(short events, std::string& error) {
        // The cast drops fractions, so 0.9 ms left counts as timed out; a negative value must not
        // reach poll, which would wait forever.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(_deadline - Clock::now()).count();
        if (left <= 0) return Fail("timed out", error);
        pollfd p{_fd, events, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(left));
        if (rc == 0) return Fail("timed out", error);
        if (rc < 0 && errno != EINTR) return Fail(std::string("poll failed: ") + std::strerror(errno), error);
        return true;
    }

private:
    // Turns a failed OpenSSL call into a wait or an error; true means try the same call again. A
    // TLS read may need the socket writable and a write may need it readable, so SSL_get_error
    // picks the direction.
    bool WaitTls(int rc, std::string& error) {
        const int kind = SSL_get_error(_ssl.get(), rc);
        if (kind == SSL_ERROR_WANT_READ) return Wait(POLLIN, error);
        if (kind == SSL_ERROR_WANT_WRITE) return Wait(POLLOUT, error);
        // Saved before the error-queue calls below, which might change errno.
        const int systemError = errno;
        const unsigned long code = ERR_get_error();
        ERR_clear_error();  // nothing left behind for the thread's next OpenSSL call
        if (kind == SSL_ERROR_ZERO_RETURN) return Fail("connection closed", error);
        if (code != 0) {
            const char* reason = ERR_reason_error_string(code);
            return Fail(reason ? reason : "TLS failure", error);
        }
        if (kind == SSL_ERROR_SYSCALL && systemError != 0) return Fail(std::strerror(systemError), error);
        return Fail(kind == SSL_ERROR_SYSCALL ? "connection closed" : "TLS failure", error);
    }

    // Says why the server was refused: its certificate, or the exchange.
    bool HandshakeFailed(const std::string& host, std::string& error) const {
        // This text must match the one Wait sets; a timeout says nothing about the certificate, so
        // it is passed on unchanged.
        if (error == "timed out") return false;
        const long verdict = SSL_get_verify_result(_ssl.get());
        if (verdict != X509_V_OK) {
            error = "TLS certificate of " + host + " refused: " + X509_verify_cert_error_string(verdict);
        } else {
            error = "TLS handshake with " + host + " failed: " + error;
        }
        return false;
    }

    static bool IsAddress(const std::string& host) {
        unsigned char address[sizeof(in6_addr)];
        return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
    }

    static bool Fail(std::string message, std::string& error) {
        error = std::move(message);
        return false;
    }

    int _fd;
    Clock::time_point _deadline;
    // Members are destroyed in reverse order, so the session goes before the context it came from.
    std::unique_ptr<SSL_CTX, SslCtxFree> _ctx;
    std::unique_ptr<SSL, SslFree> _ssl;
};

// Tries the resolved addresses in turn and returns the first connected, non-blocking descriptor,
// which the caller must close, or -1. All addresses share one deadline; getaddrinfo runs outside
// it.
int ConnectWithin(const Url& url, Clock::time_point deadline, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(url.Port);
    if (const int rc = ::getaddrinfo(url.Host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = "cannot resolve " + url.Host + ": " + gai_strerror(rc);
        return -1;
    }
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    // Preset for when no socket can be created. It stays set after a success, so callers go by the
    // descriptor.
    error = "cannot connect to " + url.Host;
    for (addrinfo* a = list.get(); a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        Socket guard(fd);
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                error = "cannot connect to " + url.Host + ": " + std::strerror(errno);
                continue;
            }
            // EINPROGRESS means the attempt goes on in the background; the socket turns writable
            // once it has succeeded or failed.
            Connection waiting(fd, deadline);
            if (!waiting.Wait(POLLOUT, error)) {
                error = "cannot connect to " + url.Host + ": " + error;
                continue;
            }
            // Being writable does not tell success from failure; SO_ERROR holds the outcome, 0 for
            // connected.
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            if (soError != 0) {
                error = "cannot connect to " + url.Host + ": " + std::strerror(soError);
                continue;
            }
        }
        return guard.Release();
    }
    return -1;
}

// Decodes a chunked body; false if it is cut short or malformed.
bool Dechunk(std::string_view raw, std::string& body) {
    // For a chunk of size 3 holding "abc" and then a chunk of size 0, the first pass appends abc
    // and drops it with its line end, and the second finishes.
    while (true) {
        const auto lineEnd = raw.find("\r\n");
        if (lineEnd == std::string_view::npos) return false;
        std::size_t size = 0;
        // Without a semicolon find gives npos, the largest value, so min keeps the line end;
        // "4;x=1" is cut to "4".
        const auto sizeText = Trim(raw.substr(0, std::min(lineEnd, raw.find(';'))));
        const auto [ptr, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size, 16);
        if (ec != std::errc() || sizeText.empty()) return false;
        raw.remove_prefix(lineEnd + 2);
        if (size == 0) return true;
        if (raw.size() < size + 2) return false;
        body.append(raw.substr(0, size));
        raw.remove_prefix(size + 2);
    }
}

#endif
}  // namespace

std::optional<Url> ParseUrl(std::string_view text) {
    Url url;
    const auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    url.Scheme = Lower(text.substr(0, schemeEnd));
    if (url.Scheme != "http" && url.Scheme != "https") return std::nullopt;
    text.remove_prefix(schemeEnd + 3);
    const auto pathStart = text.find_first_of("/?#");
    std::string_view authority = text.substr(0, pathStart);
    url.Target = pathStart == std::string_view::npos ? "/" : std::string(text.substr(pathStart));
    // A fragment is not sent to the server. "#top" right after the host leaves Target empty, and
    // the next line makes it "/"; likewise "?q=1" becomes "/?q=1".
    if (const auto hash = url.Target.find('#'); hash != std::string::npos) url.Target.erase(hash);
    if (url.Target.empty() || url.Target.front() != '/') url.Target.insert(0, "/");
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in a URL
    url.Port = url.Scheme == "https" ? 443 : 80;
    // An IPv6 address contains colons itself, so the port is looked for only after the closing
    // bracket. Host is stored without the brackets.
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.Host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (!authority.empty() && authority.front() != ':') return std::nullopt;
    } else {
        const auto colon = authority.find(':');
        url.Host = std::string(authority.substr(0, colon));
        authority = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (!authority.empty()) {
        authority.remove_prefix(1);
        int port = 0;
        const auto [ptr, ec] = std::from_chars(authority.data(), authority.data() + authority.size(), port);
        // The whole text must be a number from 1 to 65535: "80x", "0", "70000" and a colon with
        // nothing after it are refused.
        if (ec != std::errc() || ptr != authority.data() + authority.size() || port <= 0 || port > 65535) {
            return std::nullopt;
        }
        url.Port = port;
    }
    if (url.Host.empty()) return std::nullopt;
    return url;
}

#if !defined(__EMSCRIPTEN__)
// Received is set only at the very end, so each early return leaves it false with a message in
// Error. Status and Headers may already be filled in by then.
HttpResponse HttpGet(std::string_view text, std::chrono::milliseconds timeout, std::size_t maxBodyBytes) {
    HttpResponse response;
    const auto url = ParseUrl(text);
    if (!url) {
        response.Error = "not an http or https URL: " + std::string(text);
        return response;
    }
    const auto deadline = Clock::now() + timeout;
    const int fd = ConnectWithin(*url, deadline, response.Error);
    if (fd < 0) return response;
    // Declared before the Connection, so the TLS session is freed before its descriptor is closed.
    Socket socket(fd);
    Connection connection(fd, deadline);
    if (url->Scheme == "https" && !connection.StartTls(url->Host, response.Error)) return response;

    // An IPv6 host gets back the brackets ParseUrl removed. The port follows only when it is not
    // the scheme's default, as in "host:8080".
    std::string hostHeader = url->Host.find(':') != std::string::npos ? "[" + url->Host + "]" : url->Host;
    if (url->Port != (url->Scheme == "https" ? 443 : 80)) hostHeader += ":" + std::to_string(url->Port);
    // "Connection: close" asks the server to end the stream after the body, which is how the loop
    // below finds the end when no length is given.
    const std::string request = "GET " + url->Target + " HTTP/1.1\r\nHost: " + hostHeader +
                                "\r\nAccept: application/json\r\nConnection: close\r\nUser-Agent: brickvale\r\n\r\n";
    if (!connection.WriteAll(request, response.Error)) return response;

    std::string raw;
    std::size_t headerEnd = std::string::npos;
    while (true) {
        const long n = connection.Read(raw, response.Error);
        if (n < 0) return response;
        if (headerEnd == std::string::npos) headerEnd = raw.find("\r\n\r\n");
        // Stops an oversized response while it is still arriving. The extra 64 KiB leaves room for
        // headers and chunk framing.
        if (raw.size() > maxBodyBytes + 64 * 1024) {
            response.Error = "response too large";
            return response;
        }
        if (n == 0) break;
        // With a length given, stop as soon as the body is complete.
        if (headerEnd != std::string::npos) {
            // The leading line break ties the match to the start of a header name, so
            // "x-content-length:" does not match. Lower keeps the length, so the offset holds for
            // raw too.
            const auto lengthAt = Lower(raw.substr(0, headerEnd)).find("\r\ncontent-length:");
            if (lengthAt != std::string::npos) {
                std::size_t length = 0;
                const auto valueStart = raw.data() + lengthAt + 17;
                const auto value = Trim(std::string_view(valueStart, raw.find("\r\n", lengthAt + 2) - lengthAt - 17));
                std::from_chars(value.data(), value.data() + value.size(), length);
                // Without this, a server that keeps the connection open would hold the loop until
                // the deadline. With headerEnd at 100 and a length of 50, it ends at 154 bytes.
                if (raw.size() >= headerEnd + 4 + length) break;
            }
        }
    }
    if (headerEnd == std::string::npos) {
        response.Error = raw.empty() ? "empty response" : "malformed response";
        return response;
    }
    std::string_view head(raw.data(), headerEnd);
    const auto statusEnd = head.find("\r\n");
    const std::string_view statusLine = head.substr(0, statusEnd);
    // "HTTP/1.1 200" is 12 characters, with the status digits at offsets 9 to 11. Letters there
    // leave Status at 0.
    if (statusLine.substr(0, 5) != "HTTP/" || statusLine.size() < 12) {
        response.Error = "malformed status line";
        return response;
    }
    std::from_chars(statusLine.data() + 9, statusLine.data() + 12, response.Status);
    head = statusEnd == std::string_view::npos ? std::string_view() : head.substr(statusEnd + 2);
    while (!head.empty()) {
        const auto lineEnd = head.find("\r\n");
        const auto line = head.substr(0, lineEnd);
        if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            // Names are lowered for look-up; a repeated header keeps its last value.
            response.Headers[Lower(Trim(line.substr(0, colon)))] = std::string(Trim(line.substr(colon + 1)));
        }
        if (lineEnd == std::string_view::npos) break;
        head.remove_prefix(lineEnd + 2);
    }
    const std::string_view rawBody = std::string_view(raw).substr(headerEnd + 4);
    // Chunked comes first: the raw bytes then hold chunk sizes that must be taken out, and a
    // Content-Length beside it is ignored.
    if (auto te = response.Headers.find("transfer-encoding");
        te != response.Headers.end() && Lower(te->second) == "chunked") {
        if (!Dechunk(rawBody, response.Body)) {
            response.Error = "malformed chunked body";
            return response;
        }
    } else if (auto cl = response.Headers.find("content-length"); cl != response.Headers.end()) {
        std::size_t length = 0;
        std::from_chars(cl->second.data(), cl->second.data() + cl->second.size(), length);
        if (rawBody.size() < length) {
            response.Error = "response cut short";
            return response;
        }
        response.Body = std::string(rawBody.substr(0, length));
    } else {
        response.Body = std::string(rawBody);
    }
    // The check on raw allowed 64 KiB more than the limit, so the decoded body is measured again.
    if (response.Body.size() > maxBodyBytes) {
        response.Error = "response too large";
        response.Body.clear();
        return response;
    }
    response.Received = true;
    return response;
}
#endif

}  // namespace Sdk

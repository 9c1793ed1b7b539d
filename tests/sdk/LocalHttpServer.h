/*
 * Runs a small blocking HTTP responder on its own thread, so fetch code under test talks to a real
 * socket. The constructor binds and listens before the thread starts, so a client can connect as
 * soon as the object exists. Connections are handled one at a time: read the request head, copy
 * the current answer under the mutex, wait out the delay, send, close. The test thread swaps
 * answers and reads the last request under that same mutex, while the stop flag and request
 * counter are atomics.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Brickvale::Testing {

// A one-answer HTTP server on 127.0.0.1 for fetch tests: every request gets
// the raw response set last, optionally after a delay.
class LocalHttpServer {
public:
    LocalHttpServer() {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below, so servers
        // running side by side don't collide.
        addr.sin_port = 0;
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(_listener, 8) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        socklen_t len = sizeof addr;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        // The join must come before the close, because Serve still polls and accepts on the
        // listener until it sees the flag.
        _stop = true;
        _thread.join();
        ::close(_listener);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path = "/config.json") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int Port() const { return _port; }

    void SetRawResponse(std::string raw, std::chrono::milliseconds delay = {}) {
        std::lock_guard lock(_mutex);
        _response = std::move(raw);
        _delay = delay;
    }
    // extraHeaders goes in just before the blank line, so each header in it must end with its own
    // \r\n. A body of "{}" gives Content-Length: 2.
    void SetJson(const std::string& body, int status = 200, const std::string& extraHeaders = "") {
        SetRawResponse("HTTP/1.1 " + std::to_string(status) +
                       " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\n" + extraHeaders + "\r\n" + body);
    }
    int Requests() const { return _requests; }
    std::string LastRequest() {
        std::lock_guard lock(_mutex);
        return _lastRequest;
    }

private:
    void Serve() {
        while (!_stop) {
            pollfd p{_listener, POLLIN, 0};
            // The 20 ms timeout bounds how long an idle server takes to notice _stop.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // Reads only up to the blank line and never waits for a body. A client that closes
            // early or stays silent for a second is still recorded, counted and answered.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 1000) <= 0) break;
                const auto n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            std::string response;
            std::chrono::milliseconds delay{};
            {
                std::lock_guard lock(_mutex);
                _lastRequest = request;
                response = _response;
                delay = _delay;
            }
            ++_requests;
            const auto until = std::chrono::steady_clock::now() + delay;
            // Sleeping in short steps lets the destructor cut a long delay short.
            while (!_stop && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::size_t sent = 0;
            while (sent < response.size()) {
                // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a client
                // that hung up into an error instead of a SIGPIPE that would end the test process.
                const auto n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(client);
        }
    }

    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    std::string _response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    std::chrono::milliseconds _delay{};
    std::string _lastRequest;
};

}  // namespace Brickvale::Testing

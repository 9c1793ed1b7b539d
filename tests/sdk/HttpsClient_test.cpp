#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "sdk/remoteconfig/HttpClient.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Brickvale::Testing::TempDir;

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
struct CtxFree {
    void operator()(SSL_CTX* c) const { SSL_CTX_free(c); }
};
struct SslFree {
    void operator()(SSL* s) const { SSL_free(s); }
};
struct ExtensionFree {
    void operator()(X509_EXTENSION* e) const { X509_EXTENSION_free(e); }
};

// A fresh key and a self-signed certificate for the given subjectAltName
// ("DNS:localhost", "DNS:a,IP:127.0.0.1").
struct Identity {
    std::unique_ptr<EVP_PKEY, KeyFree> Key;
    std::unique_ptr<X509, CertFree> Certificate;

    explicit Identity(const std::string& altNames) {
        Key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        Certificate.reset(X509_new());
        if (!Key || !Certificate) throw std::runtime_error("cannot make a test key");
        X509* cert = Certificate.get();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, Key.get());
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("test server"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        std::unique_ptr<X509_EXTENSION, ExtensionFree> san(
            X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, altNames.c_str()));
        if (!san || X509_add_ext(cert, san.get(), -1) != 1 || X509_sign(cert, Key.get(), EVP_sha256()) == 0) {
            throw std::runtime_error("cannot make a test certificate for " + altNames);
        }
    }

    void WritePem(const std::filesystem::path& file) const {
        BIO* out = BIO_new_file(file.c_str(), "w");
        const bool written = out && PEM_write_bio_X509(out, Certificate.get()) == 1;
        BIO_free(out);
        if (!written) throw std::runtime_error("cannot write " + file.string());
    }
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// A TLS server on 127.0.0.1 with one identity. Answering, it completes the
// handshake, reads the request and sends the body; stalling, it takes the TCP
// connection and never says a word; hanging up, it reads the client's first
// words and closes.
class LocalTlsServer {
public:
    enum class Mode { Answer, Stall, HangUp };

    LocalTlsServer(const Identity& identity, Mode mode) : _mode(mode) {
        _ctx.reset(SSL_CTX_new(TLS_server_method()));
        if (!_ctx || SSL_CTX_use_certificate(_ctx.get(), identity.Certificate.get()) != 1 ||
            SSL_CTX_use_PrivateKey(_ctx.get(), identity.Key.get()) != 1) {
            throw std::runtime_error("cannot set up the TLS server");
        }
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(_listener, 8) != 0) {
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        socklen_t len = sizeof addr;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~LocalTlsServer() {
        Stop();
        ::close(_listener);
    }
    // Ends the connection being served, so the counts below are final.
    void Stop() {
        if (!_thread.joinable()) return;
        _stop = true;
        _thread.join();
        for (const int fd : _held) ::close(fd);
        _held.clear();
    }
    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    std::string Url(const std::string& host, const std::string& path = "/config.json") const {
        return "https://" + host + ":" + std::to_string(_port) + path;
    }
    int Port() const { return _port; }
    int Connections() const { return _connections; }
    int Requests() const { return _requests; }
    std::string ServerName() {
        std::lock_guard lock(_mutex);
        return _serverName;
    }
    std::string LastRequest() {
        std::lock_guard lock(_mutex);
        return _lastRequest;
    }

private:
    void Serve() {
        while (!_stop) {
            pollfd p{_listener, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++_connections;
            if (_mode == Mode::Stall) {
                _held.push_back(client);
                continue;
            }
            if (_mode == Mode::HangUp) {
                char hello[4096];
                pollfd c{client, POLLIN, 0};
                if (::poll(&c, 1, 1000) > 0) ::recv(client, hello, sizeof hello, 0);
                ::close(client);
                continue;
            }
            Answer(client);
            ::close(client);
        }
    }

    void Answer(int client) {
        // A client that gives up must not hold the server.
        timeval limit{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        std::unique_ptr<SSL, SslFree> ssl(SSL_new(_ctx.get()));
        SSL_set_fd(ssl.get(), client);
        if (SSL_accept(ssl.get()) != 1) {
            ERR_clear_error();
            return;
        }
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard lock(_mutex);
            const char* name = SSL_get_servername(ssl.get(), TLSEXT_NAMETYPE_host_name);
            _serverName = name ? name : "";
            _lastRequest = request;
        }
        ++_requests;
        const std::string response =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(_body.size()) +
            "\r\n\r\n" + _body;
        SSL_write(ssl.get(), response.data(), static_cast<int>(response.size()));
        SSL_shutdown(ssl.get());
        ERR_clear_error();
    }

    Mode _mode;
    std::string _body = "{\"tls\":true}";
    std::unique_ptr<SSL_CTX, CtxFree> _ctx;
    int _listener = -1;
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<int> _connections{0};
    std::atomic<int> _requests{0};
    std::vector<int> _held;  // only the server thread touches it until the join
    std::mutex _mutex;
    std::string _serverName;
    std::string _lastRequest;
};

// One identity for "localhost" and the trust file that names it.
class HttpsClient : public ::testing::Test {
protected:
    HttpsClient() { localhost.WritePem(trustedFile()); }

    std::filesystem::path trustedFile() const { return dir.Path() / "trusted.pem"; }

    TempDir dir;
    Identity localhost{"DNS:localhost"};
};

TEST_F(HttpsClient, RefusesAServerItDoesNotTrust) {
    // The client trusts another certificate, not the server's.
    Identity stranger("DNS:localhost");
    stranger.WritePem(dir.Path() / "other.pem");
    ScopedEnv trust("SSL_CERT_FILE", (dir.Path() / "other.pem").string());
    LocalTlsServer server(localhost, LocalTlsServer::Mode::Answer);

    const auto response = Sdk::HttpGet(server.Url("localhost"), 2000ms);
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Status, 0);
    EXPECT_TRUE(response.Body.empty());
    EXPECT_NE(response.Error.find("certificate of localhost"), std::string::npos) << response.Error;
    EXPECT_NE(response.Error.find("self-signed"), std::string::npos) << response.Error;
    server.Stop();
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(server.Requests(), 0) << "the request went to a server that was not trusted";
}

TEST_F(HttpsClient, FetchesFromATrustedServerByName) {
    ScopedEnv trust("SSL_CERT_FILE", trustedFile().string());
    LocalTlsServer server(localhost, LocalTlsServer::Mode::Answer);

    const auto response = Sdk::HttpGet(server.Url("localhost", "/remote/config.json"), 2000ms);
    ASSERT_TRUE(response.Received) << response.Error;
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.Body, "{\"tls\":true}");
    EXPECT_EQ(response.Headers.at("content-type"), "application/json");
    EXPECT_EQ(server.ServerName(), "localhost");
    const std::string request = server.LastRequest();
    EXPECT_EQ(request.rfind("GET /remote/config.json HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n"), std::string::npos)
        << request;
}

TEST_F(HttpsClient, ChecksTheHostNameAgainstTheCertificate) {
    struct Case {
        const char* altNames;
        const char* host;
        const char* refusal;  // empty: accepted
    };
    const Case cases[] = {
        {"DNS:localhost", "127.0.0.1", "IP address mismatch"},
        {"DNS:example.test", "localhost", "hostname mismatch"},
        {"DNS:*.localhost", "localhost", "hostname mismatch"},
        {"DNS:example.test,DNS:localhost", "localhost", ""},
        {"IP:127.0.0.1", "127.0.0.1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.altNames) + " fetched as " + c.host);
        const Identity identity(c.altNames);
        identity.WritePem(dir.Path() / "case.pem");
        ScopedEnv trust("SSL_CERT_FILE", (dir.Path() / "case.pem").string());
        LocalTlsServer server(identity, LocalTlsServer::Mode::Answer);

        const auto response = Sdk::HttpGet(server.Url(c.host), 2000ms);
        if (*c.refusal == '\0') {
            EXPECT_TRUE(response.Received) << response.Error;
            EXPECT_EQ(response.Body, "{\"tls\":true}");
            // The server hears the name it is fetched by; an address is no name.
            EXPECT_EQ(server.ServerName(), std::string(c.host) == "127.0.0.1" ? "" : c.host);
            continue;
        }
        EXPECT_FALSE(response.Received);
        EXPECT_TRUE(response.Body.empty());
        EXPECT_NE(response.Error.find(std::string("certificate of ") + c.host), std::string::npos) << response.Error;
        EXPECT_NE(response.Error.find(c.refusal), std::string::npos) << response.Error;
        server.Stop();
        EXPECT_EQ(server.Requests(), 0);
    }
}

TEST_F(HttpsClient, GivesUpWhenTheHandshakeNeverFinishes) {
    ScopedEnv trust("SSL_CERT_FILE", trustedFile().string());
    LocalTlsServer silent(localhost, LocalTlsServer::Mode::Stall);

    const auto start = std::chrono::steady_clock::now();
    const auto response = Sdk::HttpGet(silent.Url("localhost"), 200ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(response.Received);
    EXPECT_TRUE(response.Body.empty());
    EXPECT_EQ(response.Error, "timed out");
    EXPECT_EQ(silent.Connections(), 1);
    EXPECT_LT(took, 1000ms);
}

TEST_F(HttpsClient, SaysWhenTheServerHangsUpMidHandshake) {
    ScopedEnv trust("SSL_CERT_FILE", trustedFile().string());
    LocalTlsServer rude(localhost, LocalTlsServer::Mode::HangUp);

    const auto response = Sdk::HttpGet(rude.Url("localhost"), 2000ms);
    EXPECT_FALSE(response.Received);
    EXPECT_TRUE(response.Body.empty());
    EXPECT_EQ(response.Error.rfind("TLS handshake with localhost failed: ", 0), 0u) << response.Error;
}

}  // namespace

#include <gtest/gtest.h>

#include "sdk/remoteconfig/HttpClient.h"
#include "tests/sdk/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;
using Brickvale::Testing::LocalHttpServer;

TEST(HttpUrl, ParsesWhatAFetchNeedsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/config.json", true, "http", "127.0.0.1", 8080, "/config.json"},
        {"http://example.org", true, "http", "example.org", 80, "/"},
        {"HTTPS://example.org/a?b=1#frag", true, "https", "example.org", 443, "/a?b=1"},
        {"http://[::1]:9000/x", true, "http", "::1", 9000, "/x"},
        {"ftp://example.org/", false, "", "", 0, ""},
        {"example.org/config.json", false, "", "", 0, ""},
        {"http://:80/", false, "", "", 0, ""},
        {"http://host:99999/", false, "", "", 0, ""},
        {"http://host:12ab/", false, "", "", 0, ""},
        {"http://user:secret@host/", false, "", "", 0, ""},
    };
    for (const auto& c : cases) {
        const auto url = Sdk::ParseUrl(c.text);
        ASSERT_EQ(url.has_value(), c.ok) << c.text;
        if (!url) continue;
        EXPECT_EQ(url->Scheme, c.scheme) << c.text;
        EXPECT_EQ(url->Host, c.host) << c.text;
        EXPECT_EQ(url->Port, c.port) << c.text;
        EXPECT_EQ(url->Target, c.target) << c.text;
    }
}

TEST(HttpClientThreads, ReadsBodiesByLengthChunksOrClose) {
    LocalHttpServer server;
    struct Case {
        const char* name;
        std::string raw;
        std::string body;
    };
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\n{\"a\":1}", "{\"a\":1}"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n3;x=y\r\n:1}\r\n0\r\n\r\n",
         "{\"a\":1}"},
        {"close", "HTTP/1.0 200 OK\r\n\r\n{\"a\":1}", "{\"a\":1}"},
    };
    for (const auto& c : cases) {
        server.SetRawResponse(c.raw);
        const auto response = Sdk::HttpGet(server.Url("/doc"), 2000ms);
        ASSERT_TRUE(response.Received) << c.name << ": " << response.Error;
        EXPECT_EQ(response.Status, 200) << c.name;
        EXPECT_EQ(response.Body, c.body) << c.name;
    }
    EXPECT_NE(server.LastRequest().find("GET /doc HTTP/1.1\r\n"), std::string::npos);
    EXPECT_NE(server.LastRequest().find("Host: 127.0.0.1:" + std::to_string(server.Port())), std::string::npos);
}

TEST(HttpClientThreads, ReportsStatusHeadersAndBrokenResponses) {
    LocalHttpServer server;
    server.SetJson("{}", 429, "Retry-After: 120\r\n");
    auto response = Sdk::HttpGet(server.Url(), 2000ms);
    ASSERT_TRUE(response.Received) << response.Error;
    EXPECT_EQ(response.Status, 429);
    EXPECT_EQ(response.Headers["retry-after"], "120");

    server.SetRawResponse("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort");
    response = Sdk::HttpGet(server.Url(), 2000ms);
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "response cut short");

    server.SetRawResponse("garbage\r\n\r\n");
    response = Sdk::HttpGet(server.Url(), 2000ms);
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "malformed status line");

    server.SetRawResponse("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n01234567890123456789");
    response = Sdk::HttpGet(server.Url(), 2000ms, 10);
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "response too large");
}

TEST(HttpClientThreads, GivesUpAtTheTimeoutAndOnARefusedConnection) {
    LocalHttpServer slow;
    slow.SetRawResponse("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", 1500ms);
    const auto start = std::chrono::steady_clock::now();
    auto response = Sdk::HttpGet(slow.Url(), 200ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(response.Received);
    EXPECT_EQ(response.Error, "timed out");
    EXPECT_LT(took, 1400ms);

    int closedPort = 0;
    {
        LocalHttpServer gone;
        closedPort = gone.Port();
    }
    response = Sdk::HttpGet("http://127.0.0.1:" + std::to_string(closedPort) + "/", 1000ms);
    EXPECT_FALSE(response.Received);
    EXPECT_NE(response.Error.find("cannot connect"), std::string::npos) << response.Error;
}

}  // namespace

/*
 * Runs an HttpClient against a server on the loopback interface and checks both ends: what the
 * client's handlers were given and what the server received. Most tests start their requests,
 * drive them with pollUntilIdle and then read the Outcome that the handlers filled in. Any HTTP
 * status counts as a reply, while a failure means that no usable reply came. The later tests cover
 * lifetime (handlers that start requests or destroy the client), certificates, the size limit on
 * replies and where a login may be sent.
 */
#include "platform/HttpClient.h"

#include "support/LoopbackServer.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using platform::HttpClient;
using platform::HttpReply;

namespace {

// What one request came to: a reply or a failure, each counted.
struct Outcome {
    std::optional<HttpReply> reply;
    std::optional<std::string> failure;
    // Both handlers add to this one count, so 1 means that exactly one of them ran, and ran once.
    int calls = 0;

    // The handler keeps a pointer to this Outcome, so the Outcome must not move or die while the
    // handler can still be called.
    HttpClient::ReplyHandler onReply() {
        return [this](const HttpReply& got) {
            reply = got;
            ++calls;
        };
    }
    HttpClient::FailureHandler onFailure() {
        return [this](const std::string& reason) {
            failure = reason;
            ++calls;
        };
    }
};

// Polls with a short wait until nothing is under way; false if that takes too long.
bool pollUntilIdle(HttpClient& client) {
    // The limit on rounds makes a stuck request fail the test instead of hanging it.
    for (int round = 0; round < 500 && client.pending() > 0; ++round)
        client.poll(20);
    // Asked again, since the loop also ends when its rounds run out.
    return client.pending() == 0;
}

// A loopback port with nothing listening on it.
int closedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which lets the system pick a free one; getsockname
    // then tells which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket never listened, so a connection to its port is refused.
    close(probe);
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so the counts and the last request tell of
    // that test alone.
    LoopbackServer server;
};

} // namespace

TEST(HttpFormEncodingTest, EscapesAsHtmlFormsDo) {
    // A space becomes a plus, so a real plus must be escaped. The tilde is escaped too, unlike in
    // ordinary URL encoding, and text beyond ASCII is escaped byte by byte: the two bytes C3 A9
    // become %C3%A9.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"a b", "a+b"},
        {"&=+%?#", "%26%3D%2B%25%3F%23"},
        {"*-._~", "*-._%7E"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"\xc3\xa9\xe2\x98\x83", "%C3%A9%E2%98%83"},
        {"<map a=\"1\"/>", "%3Cmap+a%3D%221%22%2F%3E"},
        {"", ""},
    };
    for (const auto& [raw, encoded] : cases)
        EXPECT_EQ(HttpClient::formEncode({{"v", raw}}), "v=" + encoded) << raw;
    // Names are escaped like values, an empty value keeps its equals sign, and the fields stay in
    // the order given.
    EXPECT_EQ(HttpClient::formEncode({{"a b", "1"}, {"c&d", ""}, {"e", "2"}}), "a+b=1&c%26d=&e=2");
    EXPECT_EQ(HttpClient::formEncode({}), "");
}

TEST_F(HttpClientTest, PostSendsAFormBodyTheServerDecodes) {
    std::string levelData = "<?xml version=\"1.0\"?>\n<map width=\"20\">";
    // Over a kilobyte, where some clients would first wait for "100 Continue".
    for (int i = 0; i < 100; ++i)
        levelData += "<tile gid=\"" + std::to_string(i) + "\"/>\n";
    // The values contain the characters that the encoding itself uses, which would split or change
    // the fields if they were sent raw.
    const HttpClient::Fields fields = {{"file", "world2_level07"},
                                       {"didComplete", "true"},
                                       {"keyLog", "L R & U=D + 50%"},
                                       {"userName", "No User Name \xc3\xa9"},
                                       {"levelData", levelData}};
    HttpClient client;
    Outcome outcome;
    client.post(server.url("/echo"), fields, outcome.onReply(), outcome.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));

    // An assertion rather than an expectation, because the lines below dereference the reply; on
    // failure it prints the client's reason.
    ASSERT_TRUE(outcome.reply) << outcome.failure.value_or("");
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.reply->status, 200);
    EXPECT_EQ(outcome.reply->body, "echo");
    const LoopbackServer::Received received = server.lastReceived();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(received.body == HttpClient::formEncode(fields));
    // A multimap sorts by name, so this compares the decoded fields whatever their order; the body
    // check above covers the order.
    EXPECT_TRUE(received.params == (std::multimap<std::string, std::string>(fields.begin(), fields.end())));
}

TEST_F(HttpClientTest, GetAddsQueryFieldsToTheAddress) {
    HttpClient client;
    Outcome plain, withQuery;
    client.get(server.url("/echo"), {}, plain.onReply(), plain.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    ASSERT_TRUE(plain.reply);
    EXPECT_TRUE(server.lastReceived().params.empty());

    // The address already has a query, so the fields must be joined on with an ampersand, not a
    // second question mark. The ampersand within "a&b c" has to be escaped or it would start
    // another field.
    client.get(server.url("/echo?query=timestamp"), {{"order", "DESC"}, {"offset", "30"}, {"q", "a&b c"}},
               withQuery.onReply(), withQuery.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    ASSERT_TRUE(withQuery.reply);
    const LoopbackServer::Received received = server.lastReceived();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.params,
              (std::multimap<std::string, std::string>{
                  {"query", "timestamp"}, {"order", "DESC"}, {"offset", "30"}, {"q", "a&b c"}}));
}

TEST_F(HttpClientTest, AnErrorStatusIsAReply) {
    HttpClient client;
    Outcome outcome;
    client.get(server.url("/missing"), {}, outcome.onReply(), outcome.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    // The reply handler runs for a 404 too, so a caller must look at the status to tell success
    // from an error page.
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->status, 404);
    EXPECT_EQ(outcome.reply->body, "nothing here");
}

TEST_F(HttpClientTest, TheLoginAnswersOnlyItsOwnHost) {
    HttpClient client;
    // The login is filed under the host alone, without scheme or port.
    client.setLogin("127.0.0.1", {"player", "s3cret"});
    Outcome own, other;
    client.get(server.url("/private"), {}, own.onReply(), own.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    ASSERT_TRUE(own.reply);
    EXPECT_EQ(own.reply->status, 200);
    EXPECT_EQ(own.reply->body, "welcome");

    // The same server under another name must not be given the login.
    client.get(server.url("/private", "localhost"), {}, other.onReply(), other.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    ASSERT_TRUE(other.reply);
    EXPECT_EQ(other.reply->status, 401);
    // A 401 could also follow from a wrong login; the empty header shows that none was sent.
    EXPECT_EQ(server.lastReceived().authorization, "");
}

TEST_F(HttpClientTest, HostNamesOfLoginsIgnoreCase) {
    HttpClient client;
    // Only the case differs from the host in the address. If the names did not match, no login
    // would go out and the status would be 401.
    client.setLogin("LocalHost", {"player", "s3cret"});
    Outcome outcome;
    client.get(server.url("/private", "localhost"), {}, outcome.onReply(), outcome.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->status, 200);
}

TEST_F(HttpClientTest, RequestsWithoutAReplyFail) {
    struct Case {
        const char* label;
        std::string url;
    };
    // The addresses fail at different stages: waiting for the answer, connecting, the TLS
    // handshake, reading the address, and the choice of protocol.
    const std::vector<Case> cases = {
        {"time-out", server.url("/slow")},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/echo"},
        {"TLS with a plain server", "https://127.0.0.1:" + std::to_string(server.port) + "/echo"},
        {"malformed address", "http://[127.0.0.1/echo"},
        {"not HTTP", "file:///etc/hostname"},
    };
    // The total limit of 300 ms is what ends the slow request, long before pollUntilIdle would
    // give up.
    HttpClient client({.connectTimeoutMs = 2000, .totalTimeoutMs = 300});
    // Set so that the last check below has something to find: no failure text may quote the
    // password.
    client.setLogin("127.0.0.1", {"player", "s3cret"});
    // Given its full size before any handler is made, because each handler holds the address of
    // its Outcome and a growing vector would move them.
    std::vector<Outcome> outcomes(cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        client.get(cases[i].url, {}, outcomes[i].onReply(), outcomes[i].onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(outcomes[i].calls, 1);
        ASSERT_TRUE(outcomes[i].failure);
        EXPECT_FALSE(outcomes[i].failure->empty());
        EXPECT_EQ(outcomes[i].failure->find("s3cret"), std::string::npos);
    }
}

TEST_F(HttpClientTest, HandlersMayStartRequests) {
    HttpClient client;
    Outcome second;
    // The second request starts inside poll, while the first one's handler is still running. It
    // must count as pending by the time poll returns, or pollUntilIdle would stop too early.
    client.get(server.url("/echo"), {{"step", "1"}}, [&](const HttpReply&) {
        client.post(server.url("/echo"), {{"step", "2"}}, second.onReply(), second.onFailure());
    });
    ASSERT_TRUE(pollUntilIdle(client));
    ASSERT_TRUE(second.reply);
    EXPECT_EQ(server.lastReceived().body, "step=2");
}

TEST_F(HttpClientTest, DestroyingTheClientDropsEveryRequest) {
    // Declared outside the block so that it outlives the client: a handler called during
    // destruction would still have a live object to count in.
    Outcome slow;
    {
        HttpClient client;
        client.get(server.url("/slow"), {}, slow.onReply(), slow.onFailure());
        // Waits until the server has seen the request, so that the client is destroyed with it
        // under way and not before it was sent.
        for (int round = 0; round < 500 && server.requestCount() == 0; ++round)
            client.poll(20);
    }
    server.release();
    EXPECT_EQ(slow.calls, 0);
}

TEST_F(HttpClientTest, AHandlerMayDestroyTheClient) {
    auto client = std::make_unique<HttpClient>();
    int calls = 0;
    // The reset happens inside the client's own poll, so poll must not touch the client's members
    // after a handler returns.
    const auto destroy = [&](const HttpReply&) {
        ++calls;
        client.reset();
    };
    // Three requests, so that others are still held when the first reply destroys the client; the
    // count stays at 1 only if they are dropped.
    for (int i = 0; i < 3; ++i)
        client->get(server.url("/echo"), {}, destroy);
    // pollUntilIdle would ask a destroyed client for its pending count, so this loop tests the
    // pointer before each poll.
    for (int round = 0; round < 500 && client; ++round)
        client->poll(20);
    EXPECT_FALSE(client);
    EXPECT_EQ(calls, 1);
}

TEST(HttpTlsTest, AnUntrustedCertificateIsRefused) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    // Valid from now for an hour, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Subject and issuer are the same and the certificate is signed with its own key, so no known
    // authority vouches for it.
    X509_set_issuer_name(certificate, name);
    // The name matches, so only the missing trust can make the client refuse it.
    X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_add_ext(certificate, altName, -1);
    X509_EXTENSION_free(altName);
    // Signed last, because the signature covers the names, dates, key and extension set above.
    X509_sign(certificate, key, EVP_sha256());
    LoopbackServer server(std::make_unique<httplib::SSLServer>(certificate, key));
    X509_free(certificate);
    EVP_PKEY_free(key);

    HttpClient client;
    Outcome outcome;
    client.get(server.url("/echo", "127.0.0.1", "https"), {}, outcome.onReply(), outcome.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.failure);
    // The refusal comes during the handshake, before any HTTP request reaches the server.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(HttpClientTest, ARepliesReadAreCappedAndRepliesNotReadAreDropped) {
    HttpClient client;
    Outcome small, large, unread;
    // The limit is inclusive: exactly 4 MiB arrives whole, and one byte more fails.
    client.get(server.url("/big"), {{"bytes", std::to_string(4 * 1024 * 1024)}}, small.onReply(),
               small.onFailure());
    client.get(server.url("/big"), {{"bytes", std::to_string(4 * 1024 * 1024 + 1)}}, large.onReply(),
               large.onFailure());
    // Far past the cap, but nobody reads it: it is not held, so it does not fail either.
    client.get(server.url("/big"), {{"bytes", std::to_string(40 * 1024 * 1024)}}, {}, unread.onFailure());
    ASSERT_TRUE(pollUntilIdle(client));
    ASSERT_TRUE(small.reply);
    EXPECT_EQ(small.reply->body.size(), 4u * 1024 * 1024);
    EXPECT_EQ(large.failure, "reply too large");
    // No reply handler was given, so a count of 0 means that the failure handler was not called.
    EXPECT_EQ(unread.calls, 0);
}

namespace {

std::vector<std::string> logged;

void keepMessage(void*, int, SDL_LogPriority, const char* message) {
    logged.push_back(message);
}

} // namespace

// Over plain HTTP the login goes only where the connection surely ends on this machine: a name that
// merely starts like a loopback address may resolve anywhere.
TEST_F(HttpClientTest, APlainLoginGoesOnlyToLoopbackAddresses) {
    // SDL has one log output function for the whole process, so the earlier one is kept here and
    // put back at the end.
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(&keepMessage, nullptr);
    const std::pair<const char*, bool> cases[] = {
        {"127.attacker.invalid", true}, {"127.0.0.1.invalid", true},
        {"localhost.invalid", true},    {"10.0.0.1", true},
        {"127.5.6.7", false},           {"[::1]", false},
        {"localhost", false},
    };
    for (const auto& [host, withheld] : cases) {
        HttpClient client({.connectTimeoutMs = 200, .totalTimeoutMs = 500});
        // Filed under whatever hostOf makes of the address, so the test need not know how the
        // bracketed [::1] is stored.
        client.setLogin(HttpClient::hostOf(std::string("http://") + host + "/"), {"player", "s3cret"});
        // Emptied for each host, or a line about one would count for the next.
        logged.clear();
        // No handlers are given, as the outcome of the request does not matter: the log alone
        // shows whether the login was held back.
        client.get(std::string("http://") + host + ":" + std::to_string(closedPort()) + "/private", {}, {});
        ASSERT_TRUE(pollUntilIdle(client));
        const bool saidWithheld = std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
            return line.find("withheld") != std::string::npos;
        });
        EXPECT_EQ(saidWithheld, withheld) << host;
    }
    SDL_LogSetOutputFunction(previous, previousData);
}

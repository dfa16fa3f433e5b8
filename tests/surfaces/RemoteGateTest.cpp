// What the remote reads before it knows who is calling: the request head,
// client frames, the origin and the connection budget.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "show/Cp1251.h"
#include "surfaces/ConnectionBudget.h"
#include "surfaces/HttpRequest.h"
#include "surfaces/WebSocketFrames.h"

using namespace orv;

namespace {

// Builds one client frame from its raw first byte, so a test can set any mix of final bit,
// reserved bits and opcode. Payloads must stay under 65536 bytes, because only the one-byte and
// two-byte length forms are written.
std::string maskedFrame(std::uint8_t first, const std::string& payload, bool masked = true) {
    std::string frame;
    frame += static_cast<char>(first);
    const char mask[4] = {0x11, 0x22, 0x33, 0x44};
    // The top bit of the second byte says whether a mask follows; the low seven bits hold the
    // length.
    const char maskBit = masked ? char(0x80) : char(0);
    if (payload.size() < 126) {
        frame += static_cast<char>(maskBit | static_cast<char>(payload.size()));
    } else {
        // 126 means that the real length follows in two bytes, high byte first: a masked payload
        // of 200 bytes starts its length as FE 00 C8.
        frame += static_cast<char>(maskBit | 126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xff);
    }
    // An unmasked frame has no mask key at all, so the payload follows the length directly.
    if (!masked) return frame + payload;
    frame.append(mask, 4);
    // XOR undoes itself, so a reader applying the same four bytes in the same rotation gets the
    // payload back.
    for (std::size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
    return frame;
}

}  // namespace

TEST(RequestHead, IsReadWholeEvenInPieces) {
    const std::string head =
        "GET /socket?key=abc HTTP/1.1\r\nHost: 10.0.0.2:9811\r\nOrigin: http://10.0.0.2:9811\r\n"
        "cookie: a=1; orvantis_9811=tok\r\nUpgrade: websocket\r\nSec-WebSocket-Key: x\r\n"
        "Sec-WebSocket-Version: 13\r\n\r\nleft over";
    HttpRequestReader reader;
    // Feeding single bytes splits every line end and the closing blank line across calls. The
    // bytes of "left over" arrive after the head is complete and must not change the state or the
    // request.
    for (char c : head) reader.feed(std::string_view(&c, 1));
    ASSERT_EQ(reader.state(), HttpRequestReader::State::Complete);
    const HttpRequest& r = reader.request();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/socket");
    EXPECT_EQ(r.query, "key=abc");
    EXPECT_EQ(r.host, "10.0.0.2:9811");
    EXPECT_EQ(r.origin, "http://10.0.0.2:9811");
    // The header was sent as "cookie" in lower case, so this also holds that header names match in
    // any case.
    EXPECT_EQ(r.cookie, "a=1; orvantis_9811=tok");
    EXPECT_EQ(r.upgrade, "websocket");
    EXPECT_EQ(r.webSocketVersion, "13");
    // Bytes after the head do not make a body; only the headers announce one, and this head has
    // neither Content-Length nor Transfer-Encoding.
    EXPECT_FALSE(r.hasBody);
}

TEST(RequestHead, RefusesWhatIsNoRequestOfOurs) {
    struct Case {
        const char* head;
        HttpRequestReader::State state;
        // Compared only for heads that end Complete, so the malformed rows leave it at its
        // default.
        bool body = false;
    };
    using S = HttpRequestReader::State;
    // The rows come in near pairs that pin a rule: Content-Length 5 announces a body and 0 does
    // not, while Content-Length together with Transfer-Encoding is malformed in either order. A
    // repeated Cookie or Origin is refused even when the case of the name differs. The last row
    // lacks only the blank line, so the reader must keep waiting.
    const Case cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", S::Complete},
        {"GET / HTTP/1.0\r\nHost: a\r\n\r\n", S::Complete},
        {"GET / HTTP/2.0\r\n\r\n", S::Malformed},
        {"GET  / HTTP/1.1\r\n\r\n", S::Malformed},
        {"GET http://x/ HTTP/1.1\r\n\r\n", S::Malformed},
        {"G(T / HTTP/1.1\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nno colon\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nHost: a\x01\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nCookie: a\r\nCookie: b\r\n\r\n", S::Malformed},  // which one?
        {"GET / HTTP/1.1\r\nOrigin: a\r\norigin: b\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nContent-Length: 5\r\n\r\n", S::Complete, true},
        {"GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", S::Complete, false},
        {"GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", S::Complete, true},
        {"GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 0\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: identity\r\n\r\n", S::Malformed},
        {"GET / HTTP/1.1\r\nHost: a\r\n", S::Reading},
    };
    for (const Case& c : cases) {
        HttpRequestReader reader;
        EXPECT_EQ(reader.feed(c.head), c.state) << c.head;
        if (c.state == S::Complete) {
            EXPECT_EQ(reader.request().hasBody, c.body) << c.head;
        }
    }
}

// An endless header line is judged at the limit and never kept beyond it.
TEST(RequestHead, AnEndlessHeadStopsAtTheLimit) {
    HttpRequestReader reader;
    reader.feed("GET / HTTP/1.1\r\nX-Long: ");
    const std::string chunk(4096, 'a');
    HttpRequestReader::State state = HttpRequestReader::State::Reading;
    std::size_t sent = 0;
    // The bound of ten times the limit makes a reader that never gives a verdict fail the test
    // instead of looping for ever.
    while (state == HttpRequestReader::State::Reading && sent < 10 * MaxRequestHead) {
        state = reader.feed(chunk);
        sent += chunk.size();
    }
    EXPECT_EQ(state, HttpRequestReader::State::TooLarge);
    // The sum includes the chunk that brought the verdict. The 24 bytes fed before the loop count
    // towards the head too, so the limit is crossed no later than when the chunks alone add up to
    // it.
    EXPECT_LE(sent, MaxRequestHead);
    // What follows changes nothing.
    EXPECT_EQ(reader.feed("\r\n\r\n"), HttpRequestReader::State::TooLarge);
    // A head that ends right at the limit is still read.
    HttpRequestReader exact;
    std::string head = "GET / HTTP/1.1\r\nX: ";
    // The filler is the limit less the bytes already in place and less 4 for the two closing line
    // ends, which makes the whole head exactly MaxRequestHead long.
    head += std::string(MaxRequestHead - head.size() - 4, 'b') + "\r\n\r\n";
    ASSERT_EQ(head.size(), MaxRequestHead);
    EXPECT_EQ(exact.feed(head), HttpRequestReader::State::Complete);
}

TEST(RequestHead, QueryAndCookieValuesAreFoundByExactName) {
    EXPECT_EQ(queryValue("key=abc", "key"), "abc");
    EXPECT_EQ(queryValue("a=1&key=abc&b=2", "key"), "abc");
    // A name that merely ends in the wanted one is no match; the comparison has to start at the
    // beginning of a pair.
    EXPECT_EQ(queryValue("xkey=abc", "key"), std::nullopt);
    // Absence is reported as nullopt, which callers can tell apart from a value that is present
    // but empty.
    EXPECT_EQ(queryValue("", "key"), std::nullopt);
    EXPECT_EQ(cookieValue("orvantis_9811=t", "orvantis_9811"), "t");
    EXPECT_EQ(cookieValue("a=1; orvantis_9811=t; b=2", "orvantis_9811"), "t");
    EXPECT_EQ(cookieValue("orvantis_9812=t", "orvantis_9811"), std::nullopt);
    EXPECT_EQ(cookieValue("x_orvantis_9811=t", "orvantis_9811"), std::nullopt);
    EXPECT_EQ(cookieValue("", "orvantis_9811"), std::nullopt);
}

TEST(RequestHead, OnlyThePagesOwnOriginIsOwn) {
    struct Case {
        const char* origin;
        const char* host;
        bool own;
    };
    const Case cases[] = {
        {"http://192.168.1.5:9811", "192.168.1.5:9811", true},
        {"http://Console.local:9811", "console.local:9811", true},
        {"http://[::1]:9811", "[::1]:9811", true},
        {"http://192.168.1.5:8080", "192.168.1.5:9811", false},  // another port of the same host
        {"http://192.168.1.6:9811", "192.168.1.5:9811", false},
        {"https://192.168.1.5:9811", "192.168.1.5:9811", false},
        {"http://192.168.1.5", "192.168.1.5", false},  // port 80 is not ours
        {"null", "192.168.1.5:9811", false},
        {"", "192.168.1.5:9811", false},
        {"http://192.168.1.5:9811", "", false},
        {"http://192.168.1.5:9811:1", "192.168.1.5:9811", false},
        {"http://:9811", ":9811", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isOwnOrigin(c.origin, c.host, 9811), c.own) << c.origin << " " << c.host;
}

TEST(ClientFrames, MaskedMessagesArriveWholeAcrossPieces) {
    WebSocketReader reader(4096);
    // The first bytes spell out the sequence: 81 is a whole text, 01 opens a text in pieces, 89 is
    // a ping, 80 is the final continuation and 8A is a pong.
    const std::string bytes = maskedFrame(0x81, "set A 1") + maskedFrame(0x01, "hold ") + maskedFrame(0x89, "p") +
                              maskedFrame(0x80, "B 1") + maskedFrame(0x8A, "");
    std::vector<WsMessage> got;
    for (char c : bytes) reader.feed(std::string_view(&c, 1), got);
    ASSERT_FALSE(reader.failed());
    // Five frames give four messages, since the two pieces join into one. The ping comes out
    // before that text because the text is finished only by the later continuation.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].payload, "set A 1");
    EXPECT_EQ(got[1].opcode, WsOpcode::Ping);  // a control frame may come between pieces
    // A joined message carries the opcode of its first piece, not that of the continuation that
    // ended it.
    EXPECT_EQ(got[2].opcode, WsOpcode::Text);
    EXPECT_EQ(got[2].payload, "hold B 1");
    EXPECT_EQ(got[3].opcode, WsOpcode::Pong);
}

TEST(ClientFrames, WhatNoBrowserSendsClosesWithItsCode) {
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    // Close codes are two bytes, high byte first: 03 E7 is 3 * 256 + 231 = 999. Code 0 needs an
    // explicit string length, or the text would end at its first zero byte. For the size rows, 200
    // bytes exceed the reader's limit of 128, and two pieces of 100 each fit alone but not
    // together.
    const Case cases[] = {
        {"unmasked", maskedFrame(0x81, "set A 1", false), WsClose::ProtocolError},
        {"reserved bit", maskedFrame(0xC1, "x"), WsClose::ProtocolError},
        {"reserved opcode", maskedFrame(0x83, "x"), WsClose::ProtocolError},
        {"control in pieces", maskedFrame(0x09, "x"), WsClose::ProtocolError},
        {"continuation first", maskedFrame(0x80, "x"), WsClose::ProtocolError},
        {"new message inside one", maskedFrame(0x01, "a") + maskedFrame(0x81, "b"), WsClose::ProtocolError},
        {"over the limit", maskedFrame(0x81, std::string(200, 'a')), WsClose::TooBig},
        {"over the limit in pieces", maskedFrame(0x01, std::string(100, 'a')) + maskedFrame(0x80, std::string(100, 'a')),
         WsClose::TooBig},
        {"not UTF-8", maskedFrame(0x81, "\xff\xfe"), WsClose::InvalidData},
        {"surrogate", maskedFrame(0x81, "\xed\xa0\x80"), WsClose::InvalidData},
        {"close with one byte", maskedFrame(0x88, "x"), WsClose::ProtocolError},
        {"close code 0", maskedFrame(0x88, std::string("\x00\x00", 2)), WsClose::ProtocolError},
        {"close code 999", maskedFrame(0x88, "\x03\xe7"), WsClose::ProtocolError},
        {"close code 1004", maskedFrame(0x88, "\x03\xec"), WsClose::ProtocolError},
        {"close code 1005, never on the wire", maskedFrame(0x88, "\x03\xed"), WsClose::ProtocolError},
        {"close code 1006, never on the wire", maskedFrame(0x88, "\x03\xee"), WsClose::ProtocolError},
        {"close code 1015, never on the wire", maskedFrame(0x88, "\x03\xf7"), WsClose::ProtocolError},
        {"close code 2000", maskedFrame(0x88, "\x07\xd0"), WsClose::ProtocolError},
        {"close code 5000", maskedFrame(0x88, "\x13\x88"), WsClose::ProtocolError},
        {"close reason not UTF-8", maskedFrame(0x88, "\x03\xe8\xff\xfe"), WsClose::ProtocolError},
    };
    for (const Case& c : cases) {
        WebSocketReader reader(128);
        std::vector<WsMessage> got;
        reader.feed(c.bytes, got);
        EXPECT_EQ(reader.failure(), c.code) << c.what;
        // Only the unmasked row carries this text, so the check shows that its payload is not
        // handed on along with the failure.
        for (const WsMessage& m : got) EXPECT_NE(m.payload, "set A 1") << c.what;
    }
}

TEST(ClientFrames, ACloseABrowserMaySendIsTaken) {
    // The bodies are no code at all, then 1000, 1001 with a reason, 1014, 3000 and 4999 with a
    // Cyrillic reason. With the refused 2000 and 5000 of the test before, they mark both edges of
    // the range from 3000 to 4999.
    for (const std::string& body : {std::string(), std::string("\x03\xe8"), std::string("\x03\xe9going away"),
                                    std::string("\x03\xf6"), std::string("\x0b\xb8"), std::string("\x13\x87пока")}) {
        WebSocketReader reader(128);
        std::vector<WsMessage> got;
        reader.feed(maskedFrame(0x88, body), got);
        EXPECT_FALSE(reader.failed()) << body;
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].opcode, WsOpcode::Close);
    }
}

// A frame that claims gigabytes is refused on its head; nothing is kept for it.
TEST(ClientFrames, AHugeLengthIsRefusedOnItsHead) {
    WebSocketReader reader(4096);
    std::vector<WsMessage> got;
    // FF is the mask bit with 127, which announces an eight-byte length, here 0x1000000000 or 64
    // GiB. Neither mask key nor payload is fed, so the verdict must rest on the length alone. The
    // explicit 10 keeps the zero bytes in the string.
    reader.feed(std::string("\x81\xff\x00\x00\x00\x10\x00\x00\x00\x00", 10), got);
    EXPECT_EQ(reader.failure(), WsClose::TooBig);
    reader.feed(maskedFrame(0x81, "set A 1"), got);  // nothing after a fault
    EXPECT_TRUE(got.empty());
}

TEST(ClientFrames, ServerFramesAreUnmaskedWithTheRightLength) {
    EXPECT_EQ(webSocketFrame(WsOpcode::Text, "hi"), std::string("\x81\x02hi", 4));
    const std::string mid = webSocketFrame(WsOpcode::Text, std::string(300, 'x'));
    // 7E is 126 without the mask bit, and 01 2C is 1 * 256 + 44 = 300. The head is thus 4 bytes
    // and the frame 304.
    EXPECT_EQ(mid.substr(0, 4), std::string("\x81\x7e\x01\x2c", 4));
    EXPECT_EQ(mid.size(), 304u);
    // The length of 4 covers the two code bytes, 03 F0 for 1008, and the two letters of the
    // reason.
    EXPECT_EQ(webSocketClose(1008, "no"), std::string("\x88\x04\x03\xf0no", 6));
}

TEST(ClientFrames, Utf8IsCheckedAsTheStandardSays) {
    EXPECT_TRUE(isUtf8("Сцена 1"));
    EXPECT_TRUE(isUtf8("\xf0\x9f\x92\x80"));
    // C0 AF would decode to 2F, a plain slash that fits in one byte; longer spellings of a
    // character must be refused.
    EXPECT_FALSE(isUtf8("\xc0\xaf"));  // overlong
    EXPECT_FALSE(isUtf8("\xe2\x82"));  // cut short
    EXPECT_FALSE(isUtf8("\xf4\x90\x80\x80"));  // past U+10FFFF
}

TEST(Connections, AnIdleFloodFromOneSourceNeverShutsOutANewCaller) {
    ConnectionBudget budget({.pendingTotal = 8, .pendingPerSource = 4, .openTotal = 12});
    ConnectionBudget::Id id = 1;
    std::vector<ConnectionBudget::Id> closed;
    for (int i = 0; i < 1100; ++i) {
        const auto a = budget.arrive(id++, "10.0.0.9");
        ASSERT_TRUE(a.accepted);
        // The budget names the connections to close in the answer to an arrival, so the test
        // gathers them to see who had to go.
        closed.insert(closed.end(), a.close.begin(), a.close.end());
    }
    EXPECT_EQ(budget.pendingFrom("10.0.0.9"), 4u);
    // The closed connections are already out of the count, though leave() was not called for them.
    EXPECT_EQ(budget.open(), 4u);
    EXPECT_EQ(closed.size(), 1096u);
    EXPECT_EQ(closed.front(), 1u);  // the oldest go first
    // Another caller is not touched by that source's flood.
    ASSERT_TRUE(budget.arrive(id++, "10.0.0.2").accepted);
    // With 4 waiting from the flood and 1 from the other caller, the total of 8 is never reached.
    // Each further arrival runs into its own source's limit of 4 and so pushes out one of its own.
    for (int i = 0; i < 100; ++i) budget.arrive(id++, "10.0.0.9");
    EXPECT_EQ(budget.pendingFrom("10.0.0.2"), 1u);
}

TEST(Connections, ManySourcesShareTheTotalAndTheBusiestGivesWay) {
    // The busiest source's oldest goes, even when a quieter source holds the
    // oldest waiting connection of all.
    ConnectionBudget budget({.pendingTotal = 8, .pendingPerSource = 6, .openTotal = 12});
    ConnectionBudget::Id id = 1;
    budget.arrive(id++, "b");
    // Ids 2 to 7 go to "a", just filling its limit of 6 without closing any; "b" holds 1 and 8,
    // which brings the total to exactly 8.
    for (int i = 0; i < 6; ++i) budget.arrive(id++, "a");
    budget.arrive(id++, "b");
    EXPECT_EQ(budget.pending(), 8u);
    const auto a = budget.arrive(id++, "c");
    ASSERT_TRUE(a.accepted);
    ASSERT_EQ(a.close.size(), 1u);
    EXPECT_EQ(a.close.front(), 2u);  // "a" had the most; its first came second
    EXPECT_EQ(budget.pending(), 8u);
    EXPECT_EQ(budget.pendingFrom("b"), 2u);
}

TEST(Connections, OpenConnectionsAreBoundedToo) {
    ConnectionBudget budget({.pendingTotal = 4, .pendingPerSource = 4, .openTotal = 4});
    for (ConnectionBudget::Id id = 1; id <= 4; ++id) {
        ASSERT_TRUE(budget.arrive(id, "a").accepted);
        // An accepted answer ends the waiting but keeps the place among the open ones, and such a
        // connection is not closed for a newcomer.
        budget.answered(id, true);  // the operator's pages: nothing to make room from
    }
    EXPECT_FALSE(budget.arrive(5, "b").accepted);
    // The refused arrival takes no place, so the count stays at 4 and a single leave() is enough
    // to let the next one in.
    EXPECT_EQ(budget.open(), 4u);
    budget.leave(2);
    EXPECT_TRUE(budget.arrive(6, "b").accepted);
}

TEST(Connections, RefusedConnectionsHaveASmallShareAndAreTheFirstToGo) {
    ConnectionBudget budget({.pendingTotal = 8, .pendingPerSource = 4, .openTotal = 12, .refusedTotal = 3});
    ConnectionBudget::Id id = 1;
    // The operator's page and socket, then a stranger on the same address
    // whose keyless requests are answered and whose sockets stay open.
    budget.arrive(id, "127.0.0.1");
    budget.answered(id++, true);
    budget.arrive(id, "127.0.0.1");
    budget.answered(id++, true);
    std::vector<ConnectionBudget::Id> closed;
    for (int i = 0; i < 1000; ++i) {
        const auto a = budget.arrive(id, "127.0.0.1");
        ASSERT_TRUE(a.accepted);
        closed.insert(closed.end(), a.close.begin(), a.close.end());
        // Answering with false moves the connection into the refused share, and this call can
        // itself name connections to close once that share is past 3. Both lists are gathered, or
        // a closed operator connection could go unnoticed.
        const auto gone = budget.answered(id++, false);
        closed.insert(closed.end(), gone.begin(), gone.end());
    }
    EXPECT_EQ(budget.refused(), 3u);
    // The two operator connections and the three refused ones that may stay.
    EXPECT_EQ(budget.open(), 5u);
    EXPECT_EQ(std::count(closed.begin(), closed.end(), 1u) + std::count(closed.begin(), closed.end(), 2u), 0);
    // The operator's next page comes through, from the same address.
    const auto mine = budget.arrive(id, "127.0.0.1");
    EXPECT_TRUE(mine.accepted);
    // All open with the operator's and the stranger's: a refused one makes room.
    ConnectionBudget full({.pendingTotal = 8, .pendingPerSource = 8, .openTotal = 4, .refusedTotal = 4});
    for (ConnectionBudget::Id k = 1; k <= 4; ++k) {
        full.arrive(k, "x");
        // Ids 1 and 2 are accepted, 3 and 4 refused. A refused limit of 4 closes nothing here, so
        // the next closing can come only from the open total.
        full.answered(k, k <= 2);
    }
    const auto a = full.arrive(5, "y");
    ASSERT_TRUE(a.accepted);
    // Id 3 is the older of the two refused; ids 1 and 2 are older still but stay because they were
    // accepted.
    EXPECT_EQ(a.close, (std::vector<ConnectionBudget::Id>{3}));
}

TEST(Connections, ALongRunOfAnsweredCallersLeaksNothing) {
    ConnectionBudget budget({.pendingTotal = 8, .pendingPerSource = 4, .openTotal = 12, .refusedTotal = 3});
    // Sources alternate and every third caller is accepted, so both kinds of answer occur for both
    // sources before each leave().
    for (ConnectionBudget::Id id = 1; id <= 500; ++id) {
        ASSERT_TRUE(budget.arrive(id, id % 2 ? "a" : "b").accepted) << id;
        budget.answered(id, id % 3 == 0);
        budget.leave(id);
    }
    EXPECT_EQ(budget.open(), 0u);
    EXPECT_EQ(budget.pending(), 0u);
    EXPECT_EQ(budget.refused(), 0u);
    // Twelve arrivals equal the open total, but a single source may have only 4 waiting, so from
    // the fifth on each takes the place of an older one. Places still held by the first 500
    // callers could get these refused.
    for (ConnectionBudget::Id id = 501; id <= 512; ++id) EXPECT_TRUE(budget.arrive(id, "c").accepted) << id;
}

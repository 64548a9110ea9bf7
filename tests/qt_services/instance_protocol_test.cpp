// The hand-over protocol's texts: escaping, requests and replies, as tables.
#include "platform/instance_protocol.h"

#include <gtest/gtest.h>

namespace kestrel::platform::instance_protocol {
namespace {

// Each pair is checked in both directions, then the title goes through a whole request line and
// back, so escaping and parsing must agree with each other as well as with the table.
TEST(InstanceProtocol, TitlesSurviveTheLineUnchanged) {
  struct Case {
    std::string title, escaped;
  };
  // The percent sign is itself escaped: "%41" travels as "%2541", since sent bare it would be read
  // back as "A". Byte 0x7f is escaped, but the UTF-8 bytes above it pass as they are.
  const Case cases[] = {
      {"Kestrel", "Kestrel"},
      {"", ""},
      {"100% done", "100%25 done"},
      {"two\nlines", "two%0Alines"},
      {"cr\r\ttab", "cr%0D%09tab"},
      {"del\x7f", "del%7F"},
      {"caf\xc3\xa9 [1]", "caf\xc3\xa9 [1]"},
      {"%41", "%2541"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(EscapeTitle(c.title), c.escaped);
    EXPECT_EQ(UnescapeTitle(c.escaped), c.title);
    const std::string line = ActivateRequest(c.title);
    ASSERT_EQ(line.back(), '\n');
    // A newline ends the request, so one left raw in a title would cut it in two.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(ParseRequest(std::string_view(line).substr(0, line.size() - 1)),
              (Request{RequestKind::Activate, c.title}));
  }
}

TEST(InstanceProtocol, ReadsRequests) {
  struct Case {
    std::string line;
    std::optional<Request> request;
  };
  // One space ends the verb and any further space belongs to the title. An escape takes exactly
  // two hex digits of either case, so "%0Ab" is a newline followed by "b"; a cut-off or non-hex
  // escape, or a raw control character such as \r, refuses the whole line.
  const Case cases[] = {
      {"ENTER", Request{RequestKind::Enter, {}}},
      {"ACTIVATE Kestrel", Request{RequestKind::Activate, "Kestrel"}},
      {"ACTIVATE  two spaces", Request{RequestKind::Activate, " two spaces"}},
      {"ACTIVATE ", Request{RequestKind::Activate, ""}},
      {"ACTIVATE a%0ab", Request{RequestKind::Activate, "a\nb"}},
      {"ENTER ", std::nullopt},
      {"enter", std::nullopt},
      {"ACTIVATE", std::nullopt},
      {"ACTIVATEKestrel", std::nullopt},
      {"ACTIVATE 50%", std::nullopt},
      {"ACTIVATE %4", std::nullopt},
      {"ACTIVATE %zz", std::nullopt},
      {"ACTIVATE a\rb", std::nullopt},
      {"OPEN /media/disk1/SETUP.EX_", Request{RequestKind::Open, "/media/disk1/SETUP.EX_"}},
      {"OPEN /home/a%0Ab/100%25", Request{RequestKind::Open, "/home/a\nb/100%"}},
      {"OPEN", std::nullopt},
      {"OPEN /x%", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseRequest(c.line), c.request);
  }
  EXPECT_EQ(EnterRequest(), "ENTER\n");
  EXPECT_EQ(OpenRequest("/tmp/a b\n%.tx_"), "OPEN /tmp/a b%0A%25.tx_\n");
  EXPECT_EQ(ReportRequest("a\r\n100%"), "REPORT a%0D%0A100%25\n");
  EXPECT_EQ(ParseRequest("REPORT a%0D%0A100%25"), (Request{RequestKind::Report, "a\r\n100%"}));
  EXPECT_EQ(ParseRequest("REPORT a\rb"), std::nullopt);
}

// What each reply reads as is seen from another copy (instance_test); here, what reads as none.
TEST(InstanceProtocol, OtherLinesAreNoReply) {
  // Replies must match exactly, including case, and are parsed with the line end already removed,
  // so even "FOUND\n" is refused.
  for (const char* junk : {"", "found", "FOUND ", "FOUND\n", "DONE\r", "OK"}) {
    SCOPED_TRACE(junk);
    EXPECT_EQ(ParseReply(junk), std::nullopt);
  }
}

}  // namespace
}  // namespace kestrel::platform::instance_protocol

// The QR pairing session: its record, the receiver endpoint, the announced size, the
// expiry clock and file name, the QR code (decoded back by a real scanner) and the
// engine command.
#include "mobile/qr_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/zone_test.h"
#include <spawn.h>
#include <sys/wait.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "mobile/qr_code.h"
#include "support/engine_run.h"
#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the scanner
// tools run with the environment of the test.
extern char** environ;

namespace ombrivel {
namespace {

constexpr const char* kNow = "2026-06-12T08:30:00.000Z";

// The record with its two random members replaced, so the rest compares as text
// (member order, types and values at once).
std::string withoutRandom(Json session) {
  // Assigning to a member that exists keeps its place, so the dump still shows the stored order.
  // The session is taken by value and the caller's record keeps its real identifiers.
  session["sessionId"] = "ID";
  session["oneTimeToken"] = "TOKEN";
  return session.dump();
}

TEST(QrSessionTest, RecordMembersInStoredOrder) {
  // One comparison of text covers names, order, types and values, so adding, moving or retyping a
  // member fails here. The neighbouring literals join into a single string.
  EXPECT_EQ(withoutRandom(newQrSession("patient-pc", "", 0, kNow)),
            R"({"schema":"ombrivel.local-qr-transfer.v1","scheme":"ombrivel-local-transfer","protocolVersion":1,)"
            R"("desktopProtocol":"http","desktopHost":"pc-local-ombrivel","desktopPort":0,)"
            R"("uploadPath":"/ombrivel-local-transfer","uploadUrl":"","sessionId":"ID","oneTimeToken":"TOKEN",)"
            R"("expiresAt":"2026-06-12T08:35:00.000Z","receiverLabel":"Patient vers son ordinateur Ombrivel",)"
            R"("receiverMode":"patient-pc","sameNetworkRequired":true,"noCloudRelay":true,)"
            R"("explicitUserConsent":true,"payloadSizeLimitMb":50})");
}

TEST(QrSessionTest, TokensAndIdentifiersAreFreshLowerCaseHex) {
  // 48 hexadecimal digits are 24 bytes, or 192 bits.
  const std::regex token("[0-9a-f]{48}");
  // The form of a version 4 UUID: the third group starts with 4, and the fourth with 8, 9, a or b,
  // which are the digits whose top two bits are 10.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> ids, tokens;
  // Which digits were seen at even (high nibble) and odd (low nibble) positions: a
  // token drawn from half of each byte would miss some of them.
  std::set<char> highDigits, lowDigits;
  // 200 tokens give 4,800 digits at even positions and as many at odd ones, so the chance that a
  // sound generator misses one of the 16 digits is negligible.
  const int kSessions = 200;
  for (int i = 0; i < kSessions; ++i) {
    Json s = newQrSession("patient-pc", "", 0, kNow);
    std::string t = s["oneTimeToken"], id = s["sessionId"];
    ASSERT_TRUE(std::regex_match(t, token)) << t;
    ASSERT_TRUE(std::regex_match(id, uuid)) << id;
    ids.insert(id);
    tokens.insert(t);
    // Position 0 is the high nibble of the first byte and position 1 its low nibble, hence the
    // choice of set by parity.
    for (std::size_t k = 0; k < t.size(); ++k) (k % 2 ? lowDigits : highDigits).insert(t[k]);
  }
  // A set drops repeats, so a size equal to the number of sessions means that no value came twice.
  EXPECT_EQ(ids.size(), kSessions);
  EXPECT_EQ(tokens.size(), kSessions);
  EXPECT_EQ(highDigits.size(), 16u);
  EXPECT_EQ(lowDigits.size(), 16u);
}

TEST(QrSessionTest, DesktopHostAndPortFromThePage) {
  struct Case {
    const char* host;
    int port;
    const char* desktopHost;
    int desktopPort;
  };
  const Case cases[] = {
      {"", 0, "pc-local-ombrivel", 0},
      {"localhost", 4177, "pc-local-ombrivel", 4177},
      {"192.168.1.20", 4177, "192.168.1.20", 4177},
      {"127.0.0.1", 5173, "127.0.0.1", 5173},
      {"pc-salon.local", 0, "pc-salon.local", 0},
      {"192.168.1.20", -1, "192.168.1.20", 0},
      {"192.168.1.20", 70000, "192.168.1.20", 0},
  };
  for (const Case& c : cases) {
    Json s = newQrSession("patient-pc", c.host, c.port, kNow);
    EXPECT_EQ(s["desktopHost"], c.desktopHost) << c.host << ":" << c.port;
    EXPECT_EQ(s["desktopPort"], c.desktopPort) << c.host << ":" << c.port;
    // Pairing only: nothing to upload to until a receiver starts.
    EXPECT_EQ(s["uploadUrl"], "") << c.host;
    EXPECT_EQ(s["uploadPath"], "/ombrivel-local-transfer") << c.host;
  }
}

TEST(QrSessionTest, ReceiverLabelAndModeByMode) {
  struct Case {
    const char* mode;
    const char* label;
    const char* receiverMode;
  };
  const char* patient = "Patient vers son ordinateur Ombrivel";
  // The mode must match exactly, including case: "Professional-PC" and "professional" fall back to
  // the patient mode like an empty one, without an error.
  const Case cases[] = {
      {"professional-pc", "Patient vers logiciel professionnel Ombrivel", "professional-pc"},
      {"patient-pc", patient, "patient-pc"},
      {"", patient, "patient-pc"},
      {"Professional-PC", patient, "patient-pc"},
      {"professional", patient, "patient-pc"},
  };
  for (const Case& c : cases) {
    Json s = newQrSession(c.mode, "", 0, kNow);
    EXPECT_EQ(s["receiverLabel"], c.label) << c.mode;
    EXPECT_EQ(s["receiverMode"], c.receiverMode) << c.mode;
  }
}

TEST(QrSessionTest, ExpiresFiveMinutesAfterNow) {
  struct Case {
    const char* now;
    const char* expiresAt;
  };
  // The result is in UTC with milliseconds whatever the form of the input: 10:30 at +02:00 is
  // 08:30 UTC, so it expires at 08:35. The other rows cross a year end, reach 29 February in a
  // leap year and read a bare date as midnight UTC.
  const Case cases[] = {
      {kNow, "2026-06-12T08:35:00.000Z"},
      {"2026-12-31T23:57:30.250Z", "2027-01-01T00:02:30.250Z"},
      {"2026-06-12T10:30:00+02:00", "2026-06-12T08:35:00.000Z"},
      {"2028-02-28T23:55:00Z", "2028-02-29T00:00:00.000Z"},
      {"2026-06-12", "2026-06-12T00:05:00.000Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(newQrSession("patient-pc", "", 0, c.now)["expiresAt"], c.expiresAt) << c.now;
  // An unreadable time throws, so no session can be made without a valid expiry.
  EXPECT_THROW(newQrSession("patient-pc", "", 0, "hier"), std::invalid_argument);
  EXPECT_THROW(newQrSession("patient-pc", "", 0, ""), std::invalid_argument);
}

TEST(QrSessionTest, ReceiverEndpointReplacesTheFourMembersInPlace) {
  const Json base = newQrSession("professional-pc", "", 0, kNow);
  struct Case {
    const char* why;
    Json endpoint;
    const char* host;
    int port;
    const char* path;
    const char* url;
  };
  // Each member is taken on its own and only if its type fits: a port sent as the text "48123"
  // leaves the session's 0 in place. The "token" in the first row must not reach the record. The
  // last row passes JSON null, which changes nothing.
  const Case cases[] = {
      {"a started receiver",
       {{"host", "192.168.1.20"}, {"port", 48123}, {"path", "/ombrivel-local-transfer/abc"},
        {"uploadUrl", "http://192.168.1.20:48123/ombrivel-local-transfer/abc"}, {"token", "secret"}},
       "192.168.1.20", 48123, "/ombrivel-local-transfer/abc", "http://192.168.1.20:48123/ombrivel-local-transfer/abc"},
      {"only a host", {{"host", "10.0.0.5"}}, "10.0.0.5", 0, "/ombrivel-local-transfer", ""},
      {"wrong types keep the session's values",
       {{"host", 5}, {"port", "48123"}, {"path", nullptr}, {"uploadUrl", Json::array()}},
       "pc-local-ombrivel", 0, "/ombrivel-local-transfer", ""},
      {"no endpoint", nullptr, "pc-local-ombrivel", 0, "/ombrivel-local-transfer", ""},
  };
  for (const Case& c : cases) {
    Json s = withReceiverEndpoint(base, c.endpoint);
    EXPECT_EQ(s["desktopHost"], c.host) << c.why;
    EXPECT_EQ(s["desktopPort"], c.port) << c.why;
    EXPECT_EQ(s["uploadPath"], c.path) << c.why;
    EXPECT_EQ(s["uploadUrl"], c.url) << c.why;
    // Same members in the same places; nothing else taken from the endpoint.
    Json expected = base;
    // The four new values are copied from the result, having been checked just above, so the
    // comparison of dumps can fail only on another member or on a changed order.
    for (const char* key : {"desktopHost", "desktopPort", "uploadPath", "uploadUrl"}) expected[key] = s[key];
    EXPECT_EQ(s.dump(), expected.dump()) << c.why;
  }
}

TEST(QrSessionTest, ReceivedKilobytesRoundedAtLeastOne) {
  struct Case {
    double bytes;
    int kilobytes;
  };
  // Halves round up: 1535 / 1024 is just under 1.5 and gives 1, while 1536 / 1024 is exactly 1.5
  // and gives 2. Zero, negative and NaN sizes all give the minimum of 1. The value 1e300 is held
  // at INT_MAX, because converting a double that does not fit an int is undefined.
  const Case cases[] = {
      {0, 1},          {300, 1},
      {511, 1},        {512, 1},
      {1535, 1},       {1536, 2},
      {1600, 2},       {1024 * 1024, 1024},
      {50.0 * 1024 * 1024, 51200}, {-4096, 1},
      {std::numeric_limits<double>::quiet_NaN(), 1}, {1e300, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(receivedKilobytes(c.bytes), c.kilobytes) << c.bytes;
}

using QrClockTest = testing::ZoneTest;

TEST_F(QrClockTest, ExpiryInLocalHoursAndMinutes) {
  // POSIX zone texts, so the test needs no time zone database.
  struct Case {
    const char* zone;
    const char* expiresAt;
    const char* clock;
  };
  // POSIX writes offsets with the sign reversed, so CET-1 is one hour ahead of UTC. Summer time
  // runs from the last Sunday of March to the last Sunday of October.
  const char* paris = "CET-1CEST,M3.5.0,M10.5.0/3";
  // The same zone adds two hours in June and one in January. The January row also passes midnight,
  // and 59.999 seconds are cut, not rounded up to the next minute. "<-03>3" is three hours behind
  // UTC, so 01:05 becomes 22:05 the evening before. Text that is not a date comes back unchanged.
  const Case cases[] = {
      {"UTC0", "2026-06-12T08:35:00.000Z", "08:35"},
      {paris, "2026-06-12T08:35:00.000Z", "10:35"},
      {paris, "2026-01-05T23:59:59.999Z", "00:59"},
      {"<-03>3", "2026-06-12T01:05:00.000Z", "22:05"},
      {paris, "bientôt", "bientôt"},
  };
  for (const Case& c : cases) {
    useZone(c.zone);
    EXPECT_EQ(qrExpiryClock(c.expiresAt), c.clock) << c.zone << " " << c.expiresAt;
  }
}

TEST(QrSessionTest, DownloadNameCarriesTheSecondsStamp) {
  TimePoint at;
  ASSERT_TRUE(parseIsoTime("2026-06-12T08:30:07.999Z", at));
  // The milliseconds are dropped, not rounded: 07.999 stays 07. The stamp uses hyphens where a
  // time has colons, which some file systems refuse in names.
  EXPECT_EQ(qrSessionFileName(at), "ombrivel-session-qr-locale-2026-06-12-08-30-07.json");
}

// --- the QR code ---------------------------------------------------------------

// The dark modules of an SVG drawn by qrCodeSvg, read back from its path of runs.
struct Modules {
  // Side of the view box, so it counts the quiet module on both edges as well as the symbol.
  int side = 0;
  std::set<std::pair<int, int>> dark;
};

// Problems are recorded as test failures and whatever was read so far is returned, so a caller may
// receive a side of 0 or an incomplete set.
Modules readModules(const std::string& svg) {
  Modules m;
  std::smatch box;
  EXPECT_TRUE(std::regex_search(svg, box, std::regex("viewBox=\"0 0 (\\d+) (\\d+)\"")));
  if (box.empty()) return m;
  m.side = std::stoi(box[1]);
  EXPECT_EQ(box[1], box[2]);
  // Read by hand: std::regex recurses once per character and overflows on long paths.
  const std::string head = "<path fill=\"#031b42\" d=\"";
  std::size_t at = svg.find(head);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return m;
  at += head.size();
  // Each run is a closed rectangle one module high. For example, "M1 1h7v1h-7z" starts at column 1
  // of row 1 and adds the seven modules (1,1) to (7,1).
  while (at < svg.size() && svg[at] != '"') {
    int x = 0, y = 0, n = 0, back = 0, used = 0;
    // sscanf does not count %n in its result, so 4 means that the four numbers were read. "used"
    // is set only after the final z has matched, so a value still at 0 reveals a run that was not
    // closed.
    if (std::sscanf(svg.c_str() + at, "M%d %dh%dv1h-%dz%n", &x, &y, &n, &back, &used) != 4 || used == 0) {
      ADD_FAILURE() << "path holds something other than runs at: " << svg.substr(at, 40);
      return m;
    }
    // The way back must be as long as the way out, or the shape would not be the rectangle assumed
    // below.
    EXPECT_EQ(n, back) << svg.substr(at, used);
    EXPECT_GT(n, 0) << svg.substr(at, used);
    for (int k = 0; k < n; ++k) m.dark.insert({x + k, y});
    at += static_cast<std::size_t>(used);
  }
  return m;
}

TEST(QrCodeTest, SquareOf228PixelsWithQuietZoneAndFixedColours) {
  const std::string svg = qrCodeSvg(newQrSession("patient-pc", "", 0, kNow).dump());
  for (const char* part : {"width=\"228\"", "height=\"228\"", "shape-rendering=\"crispEdges\"", "role=\"img\"",
                           "aria-label=\"QR code de la session locale\"", "fill=\"#ffffff\""})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  Modules m = readModules(svg);
  // Symbol sides are 21 + 4k modules; one quiet module on each side.
  ASSERT_GT(m.side, 2);
  // Without the two quiet modules the side must be 21, 25, 29 and so on. A width of 23, for
  // instance, leaves 21, which is version 1.
  EXPECT_EQ((m.side - 2 - 21) % 4, 0) << m.side;
  EXPECT_NE(svg.find("<rect width=\"" + std::to_string(m.side) + "\" height=\"" + std::to_string(m.side) + "\""),
            std::string::npos);
  // A dark module in the outermost row or column would eat into the margin that scanners need to
  // find the symbol.
  for (auto [x, y] : m.dark) {
    EXPECT_TRUE(x >= 1 && y >= 1 && x <= m.side - 2 && y <= m.side - 2) << x << "," << y;
  }
  // The top-left finder pattern starts right after the quiet zone: a dark 7×7 ring
  // around a light ring around a dark 3×3 centre.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      bool ring = x == 0 || y == 0 || x == 6 || y == 6;
      bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      // The offset of 1 skips the quiet module. Light modules are checked too: where neither ring
      // nor centre applies, the set must not hold the position.
      EXPECT_EQ(m.dark.count({x + 1, y + 1}) == 1, ring || centre) << x << "," << y;
    }
}

TEST(QrCodeTest, VersionFollowsLengthAtLevelM) {
  // Byte capacities at level M: version 1 holds 14 bytes, version 40 holds 2331. Level
  // L would keep 15 bytes in version 1, level Q would need version 2 for 14.
  struct Case {
    std::size_t bytes;
    int side;  // 0: refused
  };
  // A symbol of version v has 17 + 4v modules a side, and the quiet zone adds 2: 23 for version 1,
  // 27 for version 2 and 179 for version 40. The rows sit on both sides of each limit.
  const Case cases[] = {{1, 23}, {14, 23}, {15, 27}, {2331, 179}, {2332, 0}, {10000, 0}};
  for (const Case& c : cases) {
    const std::string text(c.bytes, 'a');
    if (c.side == 0) {
      // Caught by hand because the message matters as well as the type: it has to state the length
      // of the refused text.
      try {
        qrCodeSvg(text);
        ADD_FAILURE() << c.bytes << " bytes should not fit";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), ("Texte trop long pour un QR code (" + std::to_string(c.bytes) + " octets).").c_str());
      }
      continue;
    }
    EXPECT_EQ(readModules(qrCodeSvg(text)).side, c.side) << c.bytes;
  }
}

// A file that cannot be opened reads as empty text, so callers see missing output as no output.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a fixed program with its standard output sent to `outFile` and its standard error
// beside it (zbarimg complains there about a missing system bus); gives its exit
// status, or -1 with `error` set when it could not be started.
int runProgram(const std::vector<std::string>& argv, const std::string& outFile, std::string& error) {
  // The pointers borrow from argv, which outlives the spawn. The cast only satisfies the signature
  // of posix_spawnp, and the list must end with a null pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens happen in the child, on its descriptors 1 and 2, so the output of the test itself
  // is not redirected.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string errFile = outFile + ".err";
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number directly and errno is not to be relied on, hence
  // strerror(rc).
  if (rc != 0) {
    error = argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) error = readFile(errFile);
  // A program ended by a signal has no exit status and also gives -1, in that case with its error
  // output in "error".
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a phone's scanner reads off the SVG drawn at its real size.
std::string scan(const std::string& svg, const testing::TempDir& dir) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement. Kept open
  // in a variable, it could leave rsvg-convert reading an incomplete file.
  std::ofstream(dir.file("qr.svg"), std::ios::binary) << svg;
  std::string error;
  int rc = runProgram({"rsvg-convert", "-o", dir.file("qr.png"), dir.file("qr.svg")},
                      dir.file("rsvg.out"), error);
  // A missing tool is a failure, not a skip, so a machine without it cannot appear to have checked
  // the code.
  if (rc != 0) {
    ADD_FAILURE() << "rsvg-convert failed (exit " << rc << ": " << error
                  << "); it comes with librsvg2-bin (scripts/setup.sh)";
    return "";
  }
  // --raw leaves out the symbol type that zbarimg otherwise prints before the text.
  rc = runProgram({"zbarimg", "--raw", "-q", dir.file("qr.png")}, dir.file("zbar.out"), error);
  if (rc != 0) {
    ADD_FAILURE() << "zbarimg read no code or could not run (exit " << rc << ": " << error
                  << "); it comes with zbar-tools (scripts/setup.sh)";
    return "";
  }
  std::string text = readFile(dir.file("zbar.out"));
  // zbarimg ends its output with a newline that is not part of the code; exactly one is removed,
  // so the comparison stays exact.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(QrCodeTest, ScannerReadsBackTheCompactSession) {
  testing::TempDir dir;
  const Json receiver = {{"host", "192.168.1.20"},
                         {"port", 48123},
                         {"path", "/ombrivel-local-transfer/3f9c"},
                         {"uploadUrl", "http://192.168.1.20:48123/ombrivel-local-transfer/3f9c"}};
  // Two lengths are scanned: a bare session, and one whose receiver endpoint adds an address, a
  // port, a longer path and a full URL.
  const Json sessions[] = {
      newQrSession("patient-pc", "", 0, kNow),
      withReceiverEndpoint(newQrSession("professional-pc", "localhost", 4177, kNow), receiver),
  };
  for (const Json& s : sessions) {
    const std::string text = s.dump();
    // The scan must return the very text that was drawn, byte for byte. The directory is shared by
    // both rounds, and each one overwrites the files of the previous one.
    EXPECT_EQ(scan(qrCodeSvg(text), dir), text);
  }
}

// --- engine command --------------------------------------------------------------

TEST(QrEngineCommandTest, SessionAndItsQrCode) {
  testing::EngineRun run = testing::runEngine(
      "newQrSession", R"({"mode":"professional-pc","pageHost":"192.168.1.20","pagePort":4177,"now":")" +
                          std::string(kNow) + "\"}");
  ASSERT_EQ(run.code, 0) << run.err;
  const Json& s = run.out["session"];
  EXPECT_EQ(s["receiverMode"], "professional-pc");
  EXPECT_EQ(s["desktopHost"], "192.168.1.20");
  EXPECT_EQ(s["desktopPort"], 4177);
  EXPECT_EQ(s["expiresAt"], "2026-06-12T08:35:00.000Z");
  // The code drawn is the code of this very session, not of another fresh one.
  EXPECT_EQ(run.out["qrSvg"], qrCodeSvg(s.dump()));
}

TEST(QrEngineCommandTest, DefaultsTakeTheClockAndPatientMode) {
  TimePoint pinned;
  ASSERT_TRUE(parseIsoTime("2026-03-01T12:00:00.000Z", pinned));
  // The command is given no "now", so it has to read the clock; pinning it makes the expiry exact,
  // 12:00 plus five minutes.
  setClockForTesting([pinned] { return pinned; });
  testing::EngineRun run = testing::runEngine("newQrSession", "{}");
  // The pin is taken off before the first assertion, because ASSERT_EQ returns from the test on
  // failure and would otherwise leave a stopped clock to the tests that follow.
  setClockForTesting(nullptr);
  ASSERT_EQ(run.code, 0) << run.err;
  const Json& s = run.out["session"];
  EXPECT_EQ(s["receiverMode"], "patient-pc");
  EXPECT_EQ(s["desktopHost"], "pc-local-ombrivel");
  EXPECT_EQ(s["desktopPort"], 0);
  EXPECT_EQ(s["expiresAt"], "2026-03-01T12:05:00.000Z");
}

TEST(QrEngineCommandTest, RefusedArguments) {
  struct Case {
    std::string input;
    const char* error;
  };
  // The command is stricter than newQrSession, which turns a port out of range into 0: here -1 and
  // 65536 are refused. 4177.5 is a number, so it passes the type check and fails as a port, with a
  // different sentence from the text "4177".
  const Case cases[] = {
      {R"({"mode":5})", "argument texte attendu : mode"},
      {R"({"pageHost":["a"]})", "argument texte attendu : pageHost"},
      {R"({"pagePort":"4177"})", "argument nombre attendu : pagePort"},
      {R"({"pagePort":4177.5})", "argument port attendu (0 à 65535) : pagePort"},
      {R"({"pagePort":-1})", "argument port attendu (0 à 65535) : pagePort"},
      {R"({"pagePort":65536})", "argument port attendu (0 à 65535) : pagePort"},
      {R"({"now":"hier"})", "argument date ISO attendu : now"},
  };
  for (const auto& c : cases) testing::expectRefused("newQrSession", c.input, c.error);
}

}  // namespace
}  // namespace ombrivel

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framed/codec/frame.h"
#include "settings/q470_answers.h"
#include "settings/q470_document.h"
#include "settings/q470_write_requests.h"
#include "settings/settings_file.h"

namespace z3mq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A Q470 printer as the bytes of its read answers, with the protocol's own account of where each
// write request's bytes land in them. It holds whatever it is given.
struct BytePrinter {
  std::string capabilityCode = "USEW";
  std::map<FramedCode, Bytes> answers;
  Bytes ethernet = Bytes(22, 0);  // ReadInterface answers, by interface
  Bytes wifi = Bytes(22, 0);

  Q470Document read() const {
    Q470Document document;
    document.identity.capabilityCode = capabilityCode;
    for (const auto& [code, payload] : answers) applyQ470ReadAnswer({0, code, payload}, document);
    if (capabilityCode.find('E') != std::string::npos) {
      applyQ470ReadAnswer({0, FramedCode::ReadInterface, ethernet}, document);
    }
    if (capabilityCode.back() == 'W') {
      applyQ470ReadAnswer({0, FramedCode::ReadInterface, wifi}, document);
    }
    return document;
  }

  void take(const FramedRequest& request) {
    const Bytes& p = request.payload;
    const auto set = [&](FramedCode answer, std::size_t offset, std::uint8_t value) {
      answers[answer].at(offset) = value;
    };
    // The read answer numbers setting items apart from the write: (write number → read number,
    // offset of the read item).
    static const std::map<std::uint8_t, std::pair<std::uint8_t, std::size_t>> kItems{
        {1, {1, 0}},  {2, {2, 3}},   {3, {3, 6}},   {4, {4, 9}},
        {5, {7, 24}}, {6, {10, 33}}, {7, {11, 36}}, {8, {12, 39}}};
    static const std::map<FramedCode, std::size_t> kPrintSettingsByte{
        {FramedCode::WriteCodePage, 0},      {FramedCode::WriteBaudRate, 1},
        {FramedCode::WriteParity, 2},        {FramedCode::WriteHandshaking, 5},
        {FramedCode::WritePrintDensity, 10}, {FramedCode::WritePrintSpeed, 11},
        {FramedCode::WritePaperWidth, 12},   {FramedCode::WriteColumns, 13},
        {FramedCode::WriteFontLanguage, 15}};
    if (const auto at = kPrintSettingsByte.find(request.code); at != kPrintSettingsByte.end()) {
      set(FramedCode::ReadPrintSettings, at->second, p.at(0));
      return;
    }
    switch (request.code) {
      case FramedCode::WriteCharacterSet:
        set(FramedCode::ReadSettingItems, 29, p.at(0));
        break;
      case FramedCode::WriteCodePageType:
        set(FramedCode::ReadSettingItems, 32, p.at(0));
        break;
      case FramedCode::WritePaperSaving:
        for (std::size_t i = 0; i < 5; ++i) set(FramedCode::ReadPaperSaving, i, p.at(2 * i + 1));
        break;
      case FramedCode::WriteBlackMark: {
        set(FramedCode::ReadBlackMark, 0, p.at(1));
        if (p.size() < 20) break;
        // (request position, answer offset, width): 02 length, 03 width, 04 print after, 05 cut
        // after, 06 level.
        for (const auto& [from, to, width] :
             {std::tuple<std::size_t, std::size_t, std::size_t>{3, 1, 4},
              {8, 5, 4},
              {13, 9, 2},
              {16, 11, 2},
              {19, 13, 1}}) {
          for (std::size_t i = 0; i < width; ++i)
            set(FramedCode::ReadBlackMark, to + i, p.at(from + i));
        }
        break;
      }
      case FramedCode::WriteSettingItems:
        for (std::size_t at = 0; at + 2 < p.size(); at += 3) {
          const auto [number, offset] = kItems.at(p[at]);
          set(FramedCode::ReadSettingItems, offset, number);
          set(FramedCode::ReadSettingItems, offset + 1, 0x01);
          set(FramedCode::ReadSettingItems, offset + 2, p[at + 2]);
        }
        break;
      case FramedCode::WriteInterface: {
        // The record without its port, which no answer reads, and the MAC address it cannot set.
        Bytes& record = p.at(0) == 0 ? ethernet : wifi;
        for (std::size_t i = 1; i < 13; ++i) record[i] = p.at(i);
        record[15] = p.at(15);
        break;
      }
      case FramedCode::WriteWifiSettings:
        answers[FramedCode::ReadWifiSettings] = p;
        break;
      case FramedCode::WriteBluetoothSettings:
        answers[FramedCode::ReadBluetoothSettings] = p;
        break;
      default:
        FAIL() << "unexpected request " << static_cast<int>(request.code);
    }
  }

  bool operator==(const BytePrinter&) const = default;
};

// "ReadBlackMark[3]: 12, not 10; ...": where a printer's bytes are not those of `expected`.
std::string bytesNotAsIn(const BytePrinter& printer, const BytePrinter& expected) {
  std::string text;
  const auto compare = [&](const std::string& name, const Bytes& got, const Bytes& wanted) {
    for (std::size_t i = 0; i < std::max(got.size(), wanted.size()); ++i) {
      const int a = i < got.size() ? got[i] : -1;
      const int b = i < wanted.size() ? wanted[i] : -1;
      if (a != b) {
        text += name + "[" + std::to_string(i) + "]: " + std::to_string(a) + ", not " +
                std::to_string(b) + "; ";
      }
    }
  };
  for (const auto& [code, payload] : expected.answers) {
    const auto found = printer.answers.find(code);
    compare(std::to_string(static_cast<int>(code)),
            found == printer.answers.end() ? Bytes{} : found->second, payload);
  }
  compare("Ethernet", printer.ethernet, expected.ethernet);
  compare("Wi-Fi", printer.wifi, expected.wifi);
  return text;
}

// Any bytes: the code page may not read them, and a zero byte cuts what the page shows.
std::string anyBytes(std::mt19937& random, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(random());
  return text;
}

Bytes record(std::initializer_list<std::uint8_t> head, const std::string& first,
             const std::string& second) {
  Bytes bytes(head);
  bytes.push_back(static_cast<std::uint8_t>(first.size()));
  bytes.push_back(static_cast<std::uint8_t>(second.size()));
  bytes.insert(bytes.end(), first.begin(), first.end());
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

// Every byte a write can carry drawn from its whole range, modes and distances independently;
// texts of any length the records allow, empty ones included.
BytePrinter randomPrinter(std::mt19937& random) {
  const auto draw = [&](std::size_t size) {
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
  };
  BytePrinter printer;
  printer.capabilityCode = random() % 2 == 0 ? "USEW" : "USEB";
  printer.answers[FramedCode::ReadPrintSettings] = draw(16);
  printer.answers[FramedCode::ReadPaperSaving] = draw(5);
  Bytes items = draw(42);
  for (const auto& [number, offset] : {std::pair{1, 0},
                                       {2, 3},
                                       {3, 6},
                                       {4, 9},
                                       {7, 24},
                                       {8, 27},
                                       {9, 30},
                                       {10, 33},
                                       {11, 36},
                                       {12, 39}}) {
    items[offset] = static_cast<std::uint8_t>(number);
    items[offset + 1] = 0x01;
  }
  printer.answers[FramedCode::ReadSettingItems] = items;
  Bytes blackMark = draw(14);
  if (random() % 2 == 0) blackMark[0] = 0;  // Black Mark off as often as on
  printer.answers[FramedCode::ReadBlackMark] = blackMark;
  printer.ethernet = draw(22);
  printer.ethernet[0] = 0;
  printer.wifi = draw(22);
  printer.wifi[0] = static_cast<std::uint8_t>(1 + random() % 255);
  // Short texts as often as any: empty and short passwords and PINs, up to what a count says.
  const auto text = [&] {
    return anyBytes(random, random() % 2 == 0 ? random() % 9 : random() % 256);
  };
  if (printer.capabilityCode == "USEW") {
    const Bytes modes = draw(3);
    printer.answers[FramedCode::ReadWifiSettings] =
        record({modes[0], modes[1], modes[2]}, text(), text());
  } else {
    printer.answers[FramedCode::ReadBluetoothSettings] = record({}, text(), text());
  }
  // Answers carry their port as the printer holds it; a write always sends 9100.
  for (Bytes* record : {&printer.ethernet, &printer.wifi}) (*record)[13] = (*record)[14] = 0;
  return printer;
}

// The client's write of a document file onto the printer.
void write(const Json& file, BytePrinter& printer) {
  const Q470Document document = settingsToWrite(Json::parse(file.dump())).q470;
  for (const FramedRequest& request :
       q470WriteRequests(document, printer.capabilityCode, printer.read())) {
    printer.take(request);
  }
}

std::size_t statesToDraw() {
  const char* count = std::getenv("Z3MQ_RESTORE_STATES");
  return count != nullptr ? std::strtoul(count, nullptr, 10) : 300;
}

// A backup is read, another document written, the backup written back: the printer holds the
// same bytes as at the start. The draws hold ports at zero, which the write then leaves alone.
TEST(Q470Restore, EveryPrinterStateComesBackFromItsBackup) {
  std::mt19937 random(35);
  for (std::size_t i = 0; i < statesToDraw(); ++i) {
    const BytePrinter start = randomPrinter(random);
    BytePrinter other = randomPrinter(random);
    other.capabilityCode = start.capabilityCode;
    BytePrinter printer = start;
    const Json backup = q470DocumentJson(printer.read());

    write(backup, printer);
    ASSERT_EQ(printer, start) << "state " << i
                              << ": its own read changed it: " << bytesNotAsIn(printer, start);
    write(q470DocumentJson(other.read()), printer);
    write(backup, printer);
    ASSERT_EQ(printer, start) << "state " << i
                              << ": not restored: " << bytesNotAsIn(printer, start);
  }
}

// Printers holding what real ones were found to hold, each restored from its backup after
// another document was written.
struct HeldCase {
  const char* name;
  void (*hold)(BytePrinter& printer);   // what the printer holds when the backup is taken
  void (*other)(BytePrinter& printer);  // what the document written in between holds
};

void setLe(Bytes& bytes, std::size_t offset, std::int32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> 8 * i);
  }
}

void wifiHolds(BytePrinter& printer, Bytes head, const std::string& ssid) {
  printer.capabilityCode = "USEW";
  printer.answers.erase(FramedCode::ReadBluetoothSettings);
  printer.answers[FramedCode::ReadWifiSettings] =
      record({head[0], head[1], head[2]}, ssid, "correct horse");
}

void blackMarkHolds(BytePrinter& printer, std::uint8_t mode, std::int32_t lengthMm,
                    std::uint8_t level) {
  Bytes& blackMark = printer.answers[FramedCode::ReadBlackMark];
  blackMark[0] = mode;
  setLe(blackMark, 1, lengthMm * 8, 4);
  blackMark[13] = level;
}

class HeldValues : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldValues, ComeBackFromTheBackup) {
  std::mt19937 random(7);
  BytePrinter start = randomPrinter(random);
  GetParam().hold(start);
  BytePrinter other = start;
  GetParam().other(other);
  BytePrinter printer = start;
  const Json backup = q470DocumentJson(printer.read());

  write(q470DocumentJson(other.read()), printer);
  ASSERT_NE(printer, start) << "the other document changed nothing";
  write(backup, printer);
  EXPECT_EQ(printer, start) << bytesNotAsIn(printer, start) << "\n" << backup.dump(1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HeldValues,
    ::testing::Values(HeldCase{"NetworkAndSerialListBytesNoItemStandsFor",
                               [](BytePrinter& p) {
                                 wifiHolds(p, {0x01, 0x07, 0x05}, "Laden");
                                 p.answers[FramedCode::ReadPrintSettings][1] = 0x31;
                                 p.answers[FramedCode::ReadPrintSettings][2] = 0x81;
                               },
                               [](BytePrinter& p) {
                                 wifiHolds(p, {0x55, 0x00, 0x77}, "Laden");
                                 p.answers[FramedCode::ReadPrintSettings][1] = 0x01;
                                 p.answers[FramedCode::ReadPrintSettings][2] = 0x01;
                               }},
                      HeldCase{"BlackMarkDistancesWhileBlackMarkIsOff",
                               [](BytePrinter& p) { blackMarkHolds(p, 0, 300, 180); },
                               [](BytePrinter& p) { blackMarkHolds(p, 0, 400, 99); }},
                      HeldCase{"BlackMarkDistancesOfNoWholeMillimetre",
                               [](BytePrinter& p) {
                                 blackMarkHolds(p, 1, 300, 180);
                                 setLe(p.answers[FramedCode::ReadBlackMark], 9, -100, 2);
                               },
                               [](BytePrinter& p) { blackMarkHolds(p, 1, 300, 99); }},
                      HeldCase{"SsidTheCodePageCannotRead",
                               [](BytePrinter& p) {
                                 wifiHolds(p, {0x55, 0x33, 0x77},
                                           "Shop\xFF"
                                           "1");
                               },
                               [](BytePrinter& p) {
                                 wifiHolds(p, {0x55, 0x33, 0x77}, "Shop1");
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The document says which text it could not show, and keeps its bytes.
TEST(Q470Document, ATextTheCodePageCannotReadTravelsAsItsBytes) {
  std::mt19937 random(7);
  BytePrinter printer = randomPrinter(random);
  wifiHolds(printer, {0x55, 0x33, 0x77},
            "Shop\xFF"
            "1");
  const Json ssid = q470DocumentJson(printer.read())["network"]["WIFI Info"]["SSID"];
  EXPECT_EQ(ssid, (Json{{"bytes", "53 68 6F 70 FF 31"}, {"shown", "Shop\uFFFD1"}})) << ssid;
}

}  // namespace
}  // namespace z3mq

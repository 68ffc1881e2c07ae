// Redaction: no byte of a Wi-Fi password or PIN code is left in what the printer sent or the host
// wrote, a Q470 frame's checksum still holds, and every other byte and every read boundary is as
// recorded.
#include "record/redaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framed/codec/frame.h"
#include "framed/codec/network_decode.h"
#include "framed/codec/network_encode.h"
#include "legacy/codec/module_information.h"
#include "sim/q470_answers.h"
#include "sim/z3m_answers.h"

namespace z3mq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// a is taken by value, so chained sums such as a + b + c append to a fresh copy each time.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes textBytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// This looks for the secret as one unbroken run of bytes, so a secret split across two reads is
// still found in the joined stream.
bool holds(const Bytes& haystack, const std::string& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

// A recording of one opening: the requests, then reads that are the stream cut at the given sizes
// (the rest goes in a last read).
Recording recordingOf(const Bytes& stream, const std::vector<std::size_t>& cuts,
                      const std::vector<Bytes>& writes) {
  Recording recording;
  // Every write gets time 1 and the reads count up from 2, so no time stamp ever goes backwards.
  recording.events.push_back({RecordedEventKind::Open, 0, {}, "/dev/pts/9", false});
  for (const Bytes& write : writes) {
    recording.events.push_back({RecordedEventKind::Write, 1, write, "", false});
  }
  std::size_t at = 0;
  std::int64_t t = 2;
  for (std::size_t cut : cuts) {
    // A cut larger than what is left is clamped. For example, if 3 bytes remain, a cut of 20 takes
    // those 3, and any later cut gives an empty read rather than reading past the end.
    cut = std::min(cut, stream.size() - at);
    recording.events.push_back({RecordedEventKind::Read, t++,
                                Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                      stream.begin() + static_cast<std::ptrdiff_t>(at + cut)),
                                "", false});
    at += cut;
  }
  // With no cuts, the whole stream becomes one read. If the cuts used up the stream, no extra read
  // is added.
  if (at < stream.size()) {
    recording.events.push_back(
        {RecordedEventKind::Read, t,
         Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.end()), "", false});
  }
  return recording;
}

// This joins all reads, so byte comparisons do not depend on where the reads were cut.
Bytes readsOf(const Recording& recording) {
  Bytes bytes;
  for (const RecordedEvent& event : recording.events) {
    if (event.kind == RecordedEventKind::Read) bytes = bytes + event.bytes;
  }
  return bytes;
}

struct RedactionCase {
  const char* name;
  Bytes stream;
  std::vector<std::string> secrets;
  std::vector<std::size_t> cuts;
  std::size_t checksumBytes = 0;  // bytes of checksums that the redaction may change
  // The host's requests: those that carry the secrets, and one that carries none and stays.
  std::vector<Bytes> writes;
};

// Both secrets show up twice: in the printer's answers, and in the host's settings writes. The
// third write asks for the Wi-Fi settings and carries no secret.
RedactionCase q470Case(LinkKind link, const char* name, std::vector<std::size_t> cuts) {
  NetworkSettings network;
  network.wifi.ssid = "Lager";
  network.wifi.password = Secret("geheim123");
  network.bluetooth.deviceName = "Kasse";
  network.bluetooth.pinCode = Secret("4711");
  // Noise that holds the frame's own start bytes, an unrelated answer, then both secrets.
  const Bytes stream =
      Bytes{0x1B, 0x1B, 0x00} +
      buildFrame(link, FramedCode::ReadFirmwareVersion, textBytes("V1.00 USEW")) +
      buildFrame(link, FramedCode::ReadWifiSettings, wifiSettingsAnswer(network)) +
      buildFrame(link, FramedCode::ReadBluetoothSettings, bluetoothSettingsAnswer(network));
  const std::vector<Bytes> writes{buildFrame(link, wifiSettingsWrite(network)),
                                  buildFrame(link, bluetoothSettingsWrite(network)),
                                  buildFrame(link, FramedCode::ReadWifiSettings, Bytes{0x01})};
  return {name, stream, {"geheim123", "4711"}, std::move(cuts), 4, writes};
}

// Only the secret for the chosen mode is set. The single write is plain text, not a frame, so it
// holds both secrets and must come back unchanged.
RedactionCase z3mCase(WirelessMode mode, const char* name) {
  ModuleInformation module;
  module.firmwareVersion = "M1.2";
  module.wirelessMode = static_cast<std::uint8_t>(mode);
  std::string secret;
  if (mode == WirelessMode::BluetoothClassic) {
    BluetoothModuleSettings bt;
    bt.deviceName = "Kasse";
    secret = "4711";
    bt.pinCode = Secret(secret);
    bt.deviceAddress = "00-11-22-33-44-55";
    module.settings = bt;
  } else {
    WifiModuleSettings wifi;
    wifi.ssid = "Lager";
    secret = "geheim123";
    wifi.password = Secret(secret);
    wifi.macAddress = "00-11-22-33-44-55";
    module.settings = wifi;
  }
  // The cuts {3, 17} give three reads: the three leading bytes, the next 17 bytes, and the rest.
  return {name,     Bytes{0x01, 0x02, 0x01} + moduleInformationResponse(module),
          {secret}, {3, 17},
          0,        {textBytes("geheim123 4711")}};
}

class RedactSecrets : public ::testing::TestWithParam<RedactionCase> {};

TEST_P(RedactSecrets, LeavesNoSecretAndEveryOtherByte) {
  const RedactionCase& c = GetParam();
  const Recording original = recordingOf(c.stream, c.cuts, c.writes);
  Recording redacted = original;
  redactSecrets(redacted);

  const Bytes before = readsOf(original);
  const Bytes after = readsOf(redacted);
  // The sizes must be equal before indexing below; redaction replaces bytes but never adds or
  // removes them.
  ASSERT_EQ(after.size(), before.size());
  for (const std::string& secret : c.secrets) {
    // Checking that the secret was there before redaction keeps the check that it is gone from
    // passing without testing anything.
    EXPECT_TRUE(holds(before, secret));
    EXPECT_FALSE(holds(after, secret)) << secret;
  }
  // Each secret's bytes became '*'; a frame's checksum may change; nothing else did.
  std::size_t stars = 0;
  std::size_t others = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i] == before[i]) continue;
    // A byte that changed counts as a star if it is now '*'. Otherwise it counts toward others,
    // which only checksum bytes may account for.
    ++(after[i] == '*' ? stars : others);
  }
  EXPECT_LE(others, c.checksumBytes);
  std::size_t secretBytes = 0;
  for (const std::string& secret : c.secrets) secretBytes += secret.size();
  // Each secret appears once in the read stream, so for the Q470 cases the stars must number 9 + 4
  // = 13.
  EXPECT_EQ(stars, secretBytes);

  ASSERT_EQ(redacted.events.size(), original.events.size());
  for (std::size_t i = 0; i < original.events.size(); ++i) {
    const RecordedEvent& was = original.events[i];
    const RecordedEvent& is = redacted.events[i];
    EXPECT_EQ(is.kind, was.kind);
    EXPECT_EQ(is.bytes.size(), was.bytes.size());
    // An event is flagged as redacted exactly when its bytes changed.
    EXPECT_EQ(is.redacted, is.bytes != was.bytes) << "event " << i;
    if (was.kind != RecordedEventKind::Write) continue;
    const auto frame = readFrame(is.bytes);
    for (const std::string& secret : c.secrets) {
      // A request that is no frame carries no secret: it stays as it is.
      EXPECT_EQ(holds(is.bytes, secret), !frame && holds(was.bytes, secret)) << "event " << i;
    }
    if (frame) {
      // Once the frame's payload is starred, the checksum the frame carries must match one
      // computed again over the new bytes.
      EXPECT_EQ(carriedChecksum(is.bytes), frameChecksum(is.bytes)) << "event " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedactSecrets,
    ::testing::Values(q470Case(LinkKind::SerialEmulate, "Q470CdcWholeReads", {}),
                      // Cut inside the password and inside the PIN.
                      q470Case(LinkKind::ActualUsb, "Q470UsbSecretsAcrossReads",
                               {53, 20, 1, 1, 1, 1, 1}),
                      z3mCase(WirelessMode::Station, "Z3MWifiPassword"),
                      z3mCase(WirelessMode::BluetoothClassic, "Z3MBluetoothPin")),
    [](const auto& info) { return info.param.name; });

TEST(RedactSecrets, AQ470FrameStillHoldsItsChecksumAndReadsAsStars) {
  const RedactionCase c = q470Case(LinkKind::SerialEmulate, "", {});
  Recording recording = recordingOf(c.stream, {}, {});
  redactSecrets(recording);
  const Bytes stream = readsOf(recording);
  NetworkSettings decoded;
  std::size_t frames = 0;
  // The scan tries every offset, because the leading noise holds the frame's start bytes.
  // readFrame rejects the noise, and the scan moves on one byte.
  for (std::size_t at = 0; at + kFrameHeaderSize <= stream.size(); ++at) {
    const std::span rest(stream.data() + at, stream.size() - at);
    const std::optional<FrameView> frame = readFrame(rest);
    if (!frame) continue;
    const auto whole = rest.first(kFrameHeaderSize + frame->payload.size());
    EXPECT_EQ(carriedChecksum(whole), frameChecksum(whole)) << "frame at " << at;
    if (frame->code == FramedCode::ReadWifiSettings)
      applyWifiSettingsAnswer(frame->payload, decoded);
    if (frame->code == FramedCode::ReadBluetoothSettings) {
      applyBluetoothSettingsAnswer(frame->payload, decoded);
    }
    ++frames;
    // This jumps to the byte after the frame. The -1 makes up for the loop's own ++at.
    at += whole.size() - 1;
  }
  // The three frames are the firmware answer, the Wi-Fi answer and the Bluetooth answer. The noise
  // must not count as a frame.
  EXPECT_EQ(frames, 3u);
  // The nine stars stand for the nine bytes of the password, so the decoded length matches the
  // recorded one.
  EXPECT_EQ(decoded.wifi.password.reveal(), "*********");
  EXPECT_EQ(decoded.wifi.ssid, "Lager");
  // The four-digit PIN reads back as four stars, while the device name next to it is unchanged.
  EXPECT_EQ(decoded.bluetooth.pinCode.reveal(), "****");
  EXPECT_EQ(decoded.bluetooth.deviceName, "Kasse");
}

}  // namespace
}  // namespace z3mq

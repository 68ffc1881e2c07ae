// The recorded printer's part: answers that follow matching requests, in their recorded
// pieces and gaps; differences logged and left unanswered; the end and a hang-up; a redacted
// recording.
#include "record/replay_script.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framed/codec/frame.h"
#include "record/redaction.h"

namespace z3mq {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Turn = ReplayScript::Turn;

RecordedEvent event(RecordedEventKind kind, std::int64_t micros, Bytes bytes = {}) {
  return {kind, micros, std::move(bytes), "", false};
}

// open, write AA BB, read 01 (after 40 us), silence, read 02 03 (after 60 us), write CC,
// read 04, close.
ReplayScript conversation(RecordedEventKind last = RecordedEventKind::Close) {
  Recording recording;
  recording.events = {event(RecordedEventKind::Open, 0),
                      event(RecordedEventKind::Write, 10, {0xAA, 0xBB}),
                      event(RecordedEventKind::Read, 50, {0x01}),
                      event(RecordedEventKind::Silence, 100),
                      event(RecordedEventKind::Read, 110, {0x02, 0x03}),
                      event(RecordedEventKind::Write, 200, {0xCC}),
                      event(RecordedEventKind::Read, 210, {0x04}),
                      event(last, 300)};
  return ReplayScript(std::move(recording));
}

Bytes sendTurn(ReplayScript& script) {
  EXPECT_EQ(script.turn(), Turn::Send);
  const auto bytes = script.bytes();
  Bytes sent(bytes.begin(), bytes.end());
  script.sent();
  return sent;
}

TEST(ReplayScript, AnswersMatchingRequestsInTheirRecordedPiecesAndGaps) {
  ReplayScript script = conversation();
  EXPECT_EQ(script.turn(), Turn::AwaitHost);
  script.hostWrote(Bytes{0xAA});  // a request may come in pieces
  EXPECT_EQ(script.turn(), Turn::AwaitHost);
  script.hostWrote(Bytes{0xBB});
  EXPECT_EQ(script.gap(), std::chrono::microseconds(40));
  EXPECT_EQ(sendTurn(script), (Bytes{0x01}));
  EXPECT_EQ(script.gap(), std::chrono::microseconds(10));
  EXPECT_EQ(sendTurn(script), (Bytes{0x02, 0x03}));
  script.hostWrote(Bytes{0xCC});
  EXPECT_EQ(sendTurn(script), (Bytes{0x04}));
  EXPECT_EQ(script.turn(), Turn::Done);
  EXPECT_TRUE(script.matched());
  EXPECT_TRUE(script.takeLog().empty());
}

TEST(ReplayScript, ARequestWrittenBeforeTheAnswersEndedWaitsForThem) {
  ReplayScript script = conversation();
  script.hostWrote(Bytes{0xAA, 0xBB, 0xCC});
  EXPECT_EQ(sendTurn(script), (Bytes{0x01}));
  EXPECT_EQ(sendTurn(script), (Bytes{0x02, 0x03}));
  EXPECT_EQ(sendTurn(script), (Bytes{0x04}));
  EXPECT_EQ(script.turn(), Turn::Done);
  EXPECT_TRUE(script.matched());
}

TEST(ReplayScript, ADifferentRequestIsLoggedWithBothAndNotAnswered) {
  ReplayScript script = conversation();
  script.hostWrote(Bytes{0xAA, 0x0B});
  EXPECT_EQ(script.turn(), Turn::AwaitHost);
  EXPECT_FALSE(script.matched());
  EXPECT_EQ(script.takeLog(), std::vector<std::string>{"a request differs from the recording: "
                                                       "expected aabb, got aa0b; not answered"});
  // The recorded request is still awaited; the verdict stays.
  script.hostWrote(Bytes{0xAA, 0xBB});
  EXPECT_EQ(sendTurn(script), (Bytes{0x01}));
  EXPECT_FALSE(script.matched());
  EXPECT_EQ(script.nextStep(), "the printer's answer 0203");
}

TEST(ReplayScript, WhatTheHostWritesAfterTheEndDiffers) {
  ReplayScript script = conversation();
  script.hostWrote(Bytes{0xAA, 0xBB, 0xCC});
  while (script.turn() == Turn::Send) script.sent();
  script.hostWrote(Bytes{0xEE});
  EXPECT_FALSE(script.matched());
  EXPECT_EQ(script.takeLog().size(), 1u);
}

TEST(ReplayScript, AHangUpIsThePrinterVanishing) {
  ReplayScript script = conversation(RecordedEventKind::HangUp);
  script.hostWrote(Bytes{0xAA, 0xBB, 0xCC});
  while (script.turn() == Turn::Send) script.sent();
  EXPECT_EQ(script.turn(), Turn::Vanish);
  EXPECT_EQ(script.nextStep(), "the printer going away");
  EXPECT_TRUE(script.matched());
}

// A Wi-Fi settings record: Mode, protocol and encryption, then the SSID and the password.
Bytes wifiRecord(const Bytes& password) {
  Bytes record{0x55, 0x33, 0x77, 4, static_cast<std::uint8_t>(password.size()), 'S', 'h', 'o', 'p'};
  record.insert(record.end(), password.begin(), password.end());
  return record;
}

Bytes wifiFrame(FramedCode code, const Bytes& password) {
  return buildFrame(LinkKind::SerialEmulate, code, wifiRecord(password));
}

// A write of the password, its acknowledgement, then reading it back, redacted.
ReplayScript redactedWrite(const Bytes& password) {
  Recording recording;
  recording.events = {
      event(RecordedEventKind::Open, 0),
      event(RecordedEventKind::Write, 10, wifiFrame(FramedCode::WriteWifiSettings, password)),
      event(RecordedEventKind::Read, 20,
            buildFrame(LinkKind::SerialEmulate, FramedCode::WriteWifiSettings, Bytes{0x01})),
      event(RecordedEventKind::Write, 30,
            buildFrame(LinkKind::SerialEmulate, FramedCode::ReadWifiSettings, Bytes{0x01})),
      event(RecordedEventKind::Read, 40, wifiFrame(FramedCode::ReadWifiSettings, password)),
      event(RecordedEventKind::Close, 50)};
  redactSecrets(recording);
  return ReplayScript(std::move(recording));
}

// Whatever password of the recorded length the host writes (any byte but the zero that ends a
// text) is taken, and the answer that reads it back reports it, its checksum holding.
TEST(ReplayScript, ARedactedWriteTakesAnySecretOfItsLengthAndReadsItBack) {
  std::mt19937 random(36);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<std::size_t> length(1, 63);
  for (int draw = 0; draw < 200; ++draw) {
    Bytes recorded(length(random));
    Bytes written(recorded.size());
    for (std::uint8_t& b : recorded) b = static_cast<std::uint8_t>(byte(random));
    for (std::uint8_t& b : written) b = static_cast<std::uint8_t>(byte(random));
    ReplayScript script = redactedWrite(recorded);
    script.hostWrote(wifiFrame(FramedCode::WriteWifiSettings, written));
    ASSERT_TRUE(script.matched()) << "draw " << draw << ": " << script.takeLog().front();
    sendTurn(script);
    script.hostWrote(buildFrame(LinkKind::SerialEmulate, FramedCode::ReadWifiSettings, Bytes{1}));
    EXPECT_EQ(sendTurn(script), wifiFrame(FramedCode::ReadWifiSettings, written)) << draw;
    EXPECT_TRUE(script.matched());
  }
}

TEST(ReplayScript, ARedactedWriteOfAnotherLengthOrRecordDiffers) {
  const Bytes password{'g', 'e', 'h', 'e', 'i', 'm', '1', '2', '3'};
  for (const Bytes& request :
       {wifiFrame(FramedCode::WriteWifiSettings, Bytes(8, 'x')),
        wifiFrame(FramedCode::WriteWifiSettings, Bytes(10, 'x')),
        buildFrame(LinkKind::SerialEmulate, FramedCode::WriteWifiSettings, [&] {
          Bytes record = wifiRecord(password);
          record[0] = 0xAA;  // another mode: only the secret may differ
          return record;
        }())}) {
    ReplayScript script = redactedWrite(password);
    script.hostWrote(request);
    EXPECT_FALSE(script.matched());
  }
}

}  // namespace
}  // namespace z3mq

// The recorded printer's part: answers that follow matching requests, in their recorded
// pieces and gaps; differences logged and left unanswered; the end and a hang-up.
#include "record/replay_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace z3mq

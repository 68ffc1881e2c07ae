/*
 * Drives a SimulatedPrinter with single fault options and checks the writes it sends back, split
 * into messages by the test helpers. q470With builds default options and lets a lambda set the
 * faults. feed returns the writes due at once, and advanceTo releases delayed ones on the
 * printer's own clock. StreamFramer stands in for the host: it is fed bytes and told of silences,
 * and each test checks it recovers every message once. The HostStream tests check that print data
 * and requests arriving in one stream are separated.
 */
#include <gtest/gtest.h>

#include "framed/codec/frame.h"
#include "legacy/codec/requests.h"
#include "sim/host_side.h"
#include "sim/simulated_printer.h"

namespace z3mq {
namespace {

using namespace std::chrono_literals;
using test::joined;
using test::messagesOf;

// Request frames built once for serial emulation and reused by every test.
const std::vector<std::uint8_t> kReadModelName =
    buildFrame(LinkKind::SerialEmulate, FramedCode::ReadModelName);
const std::vector<std::uint8_t> kReadSerialNumber =
    buildFrame(LinkKind::SerialEmulate, FramedCode::ReadSerialNumber);

// Default options; the Z3M tests set the family themselves instead.
template <typename Set>
SimulatedPrinter q470With(Set set) {
  SimOptions options;
  set(options.faults);
  return SimulatedPrinter(options);
}

// Joins the parts in order into one stream.
std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(Faults, MuteAllAnswersNothingButStillHandles) {
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.muteAll = true; });
  EXPECT_TRUE(printer.feed(kReadModelName).empty());
  // The request is still recorded, marked as unanswered.
  EXPECT_EQ(printer.events().back(),
            (SimEvent{SimEventKind::Request, "ReadModelName (no answer)"}));
}

TEST(Faults, MutedCodeSilencesOnlyThatCode) {
  SimulatedPrinter printer =
      q470With([&](SimFaults& f) { f.mutedCodes = {FramedCode::ReadModelName}; });
  EXPECT_TRUE(printer.feed(kReadModelName).empty());
  // Another code still gets its one answer.
  EXPECT_EQ(messagesOf(printer.feed(kReadSerialNumber)).size(), 1u);
}

TEST(Faults, MutedCommandSilencesOnlyThatLegacyRequest) {
  SimOptions options;
  options.family = PrinterFamily::Z3M;
  options.faults.mutedCommands = {LegacyRequestKind::MenuRead};
  SimulatedPrinter printer(options);
  EXPECT_TRUE(printer.feed(menuReadRequest().bytes).empty());
  EXPECT_EQ(messagesOf(printer.feed(informationRequest().bytes)).size(), 1u);
}

TEST(Faults, DelayedAnswerFallsDueOnThePrintersClock) {
  // With the clock at 1000 ms and a 250 ms delay, the answer falls due at 1250 ms.
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.answerDelay = 250ms; });
  printer.advanceTo(1000ms);
  EXPECT_TRUE(printer.feed(kReadModelName).empty());
  EXPECT_EQ(printer.nextDue(), 1250ms);
  EXPECT_TRUE(printer.advanceTo(1249ms).empty());
  const auto writes = printer.advanceTo(1250ms);
  EXPECT_EQ(messagesOf(writes).size(), 1u);
  // Once the answer has gone out, nothing is pending.
  EXPECT_EQ(printer.nextDue(), std::nullopt);
}

TEST(Faults, SplitCutsEachWriteIntoPiecesOfAtMostN) {
  // An unsplit printer gives the reference answer.
  SimulatedPrinter whole = q470With([](SimFaults&) {});
  const std::vector<std::uint8_t> answer = joined(whole.feed(kReadModelName));
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.splitSize = 5; });
  const auto writes = printer.feed(kReadModelName);
  // Ceiling division: a 12-byte answer, for example, gives (12 + 4) / 5 = 3 writes.
  EXPECT_EQ(writes.size(), (answer.size() + 4) / 5);
  for (const SimWrite& write : writes) EXPECT_LE(write.size(), 5u);
  EXPECT_EQ(joined(writes), answer);
  EXPECT_EQ(messagesOf(writes).size(), 1u);
}

TEST(Faults, CoalesceJoinsAnswersDueTogetherIntoOneWrite) {
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.coalesce = true; });
  // Three requests in one feed produce three answers in a single write.
  const auto writes = printer.feed(concat({kReadModelName, kReadSerialNumber, kReadModelName}));
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(messagesOf(writes).size(), 3u);
}

TEST(Faults, GarbageGoesInFrontOfEveryMessageAndTheHostSkipsIt) {
  const std::vector<std::uint8_t> garbage{0x00, 0xEE, 0x55, 0x1B};
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.garbage = garbage; });
  const auto writes = printer.feed(concat({kReadModelName, kReadSerialNumber}));
  ASSERT_EQ(writes.size(), 2u);
  for (const SimWrite& write : writes) {
    EXPECT_TRUE(std::equal(garbage.begin(), garbage.end(), write.begin()));
  }
  const auto messages = messagesOf(writes);
  ASSERT_EQ(messages.size(), 2u);
  // The garbage is skipped and the messages keep their order, so the second is the serial-number
  // answer.
  EXPECT_EQ(readFrame(messages[1].bytes)->code, FramedCode::ReadSerialNumber);
}

// Noise holding each start sequence goes out on its own, a quiet moment before its message; the
// host's framer keeps it at that silence and gets the message whole, at the latest at the next.
TEST(Faults, GarbageWithAPauseGoesOutOnItsOwnBeforeTheMessage) {
  for (const std::vector<std::uint8_t>& garbage : {std::vector<std::uint8_t>{0xEE, 0x01, 0x02},
                                                   {0x1B, 0x1B, 0x45, 0x02, 0x02},
                                                   {0x37, 0x59}}) {
    SimulatedPrinter printer = q470With([&](SimFaults& f) {
      f.garbage = garbage;
      f.garbagePause = 80ms;
      f.vanishAfter = 1;  // counts messages, not noise
    });
    // The first feed returns only the noise, as one write.
    ASSERT_EQ(printer.feed(kReadModelName), std::vector<SimWrite>{garbage});
    // vanishAfter counts messages, so noise alone does not use it up.
    EXPECT_FALSE(printer.vanished());
    const auto writes = printer.advanceTo(80ms);
    ASSERT_EQ(writes.size(), 1u);
    StreamFramer framer;
    // The host sees the noise and then a silence, just as the pause gives it.
    framer.feed(garbage);
    framer.silence();
    auto messages = framer.feed(writes[0]);
    // The message may come out on feed or only at the next silence, so both are collected.
    for (Message& m : framer.silence()) messages.push_back(std::move(m));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].bytes, writes[0]);
    EXPECT_TRUE(printer.vanished());
  }
}

TEST(Faults, OverstatedLegacyLengthStillReachesTheHostOnce) {
  SimOptions options;
  options.family = PrinterFamily::Z3M;
  options.faults.legacyLengthOverstatement = 3;
  SimulatedPrinter printer(options);
  const auto writes = printer.feed(informationRequest().bytes);
  const std::vector<std::uint8_t> packet = joined(writes);
  ASSERT_GE(packet.size(), 7u);
  // The length field, low byte first in bytes 2 and 3, is 3 more than the bytes after the 7 it
  // leaves out.
  EXPECT_EQ(packet[2] + 256u * packet[3], packet.size() - 7 + 3);
  // Followed by a second packet, the first still ends at its own trailer; the second, with
  // nothing after it, is let go when the line falls silent.
  StreamFramer framer;
  const std::vector<Message> first = framer.feed(concat({packet, packet}));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].bytes, packet);
  const std::vector<Message> second = framer.silence();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].bytes, packet);
}

TEST(Faults, VanishesAfterKMessages) {
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.vanishAfter = 2; });
  EXPECT_EQ(messagesOf(printer.feed(kReadModelName)).size(), 1u);
  EXPECT_FALSE(printer.vanished());
  EXPECT_EQ(messagesOf(printer.feed(kReadModelName)).size(), 1u);
  EXPECT_TRUE(printer.vanished());
  EXPECT_EQ(printer.events().back().kind, SimEventKind::Vanished);
  EXPECT_TRUE(printer.feed(kReadModelName).empty());
  // Unsolicited reports are dropped as well once the printer has vanished.
  EXPECT_TRUE(printer.sendAuxReport({"1", "2", "3", "4"}).empty());
}

TEST(Faults, VanishingMidWriteDropsTheAnswersAfterTheKth) {
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.vanishAfter = 1; });
  // Both requests arrive in one feed, but only the first is answered before the printer vanishes.
  const auto messages = messagesOf(printer.feed(concat({kReadModelName, kReadSerialNumber})));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(readFrame(messages[0].bytes)->code, FramedCode::ReadModelName);
}

TEST(Faults, VanishAfterZeroNeverAnswers) {
  SimulatedPrinter printer = q470With([&](SimFaults& f) { f.vanishAfter = 0; });
  EXPECT_TRUE(printer.vanished());
  EXPECT_TRUE(printer.feed(kReadModelName).empty());
}

TEST(HostStream, RequestSplitIntoSingleBytesIsHandledOnce) {
  SimulatedPrinter printer = q470With([](SimFaults&) {});
  std::vector<SimWrite> writes;
  for (const std::uint8_t byte : kReadModelName) {
    // Feeds a one-byte span each time, so the frame is assembled across calls.
    for (SimWrite& w : printer.feed({&byte, 1})) writes.push_back(std::move(w));
  }
  EXPECT_EQ(messagesOf(writes).size(), 1u);
  // Request bytes are never printed.
  EXPECT_TRUE(printer.printedOutput().empty());
}

TEST(HostStream, PrintDataBetweenRequestsIsPrintedInOrder) {
  SimulatedPrinter printer = q470With([](SimFaults&) {});
  // 0x1B here does not start a frame, so it is printed as data.
  const std::vector<std::uint8_t> text{'H', 'i', 0x1B, '\n'};
  const auto writes = printer.feed(concat({text, kReadModelName, text}));
  EXPECT_EQ(messagesOf(writes).size(), 1u);
  EXPECT_EQ(printer.printedOutput(), concat({text, text}));
  // The request is the second event recorded.
  EXPECT_EQ(printer.events()[1], (SimEvent{SimEventKind::Request, "ReadModelName"}));
}

TEST(HostStream, AStartHeldAtTheEndOfAFeedIsNotPrintedYet) {
  SimulatedPrinter printer = q470With([](SimFaults&) {});
  const std::vector<std::uint8_t> head(kReadModelName.begin(), kReadModelName.begin() + 3);
  const std::vector<std::uint8_t> tail(kReadModelName.begin() + 3, kReadModelName.end());
  // The three held bytes could start a frame, so they are neither printed nor answered yet.
  EXPECT_TRUE(printer.feed(concat({{'A'}, head})).empty());
  EXPECT_EQ(printer.printedOutput(), std::vector<std::uint8_t>{'A'});
  EXPECT_EQ(messagesOf(printer.feed(tail)).size(), 1u);
  // Once the rest arrives the held bytes turn out to be a request, so nothing more is printed.
  EXPECT_EQ(printer.printedOutput(), std::vector<std::uint8_t>{'A'});
}

}  // namespace
}  // namespace z3mq

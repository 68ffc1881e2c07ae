/*
 * Tests StreamFramer, which turns reads of a byte stream, together with calls that report a
 * silence, into three kinds of messages: legacy packets (01 02, N, command, body, 03 04), framed
 * answers (1B 1B 45 02, a 13-byte header with a CRC-16/Modbus checksum, then the payload) and aux
 * reports (37 59, text, 00). Builder functions make the bytes. feedAll plays a list of reads,
 * calling silence() wherever a read is empty, and records after which read each message arrived. A
 * table of cases checks exact deliveries; a reset test and two randomized stream tests follow.
 */
#include "link/stream_framer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "codec/crc16.h"
#include "sim/sample_answers.h"

namespace z3mq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the given order into one buffer.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Half-open range [from, to); the caller keeps to within the buffer.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
  return Bytes(bytes.begin() + from, bytes.begin() + to);
}

// 01 02, N, the command, the body, 03 04; N counts the body.
Bytes legacy(std::uint8_t command, const Bytes& body) {
  // N is little-endian and counts the body only: legacy(0x73, {FF, 06}) gives 01 02 02 00 73 FF 06
  // 03 04, nine bytes.
  const auto n = static_cast<std::uint16_t>(body.size());
  return cat(
      {{0x01, 0x02, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), command},
       body,
       {0x03, 0x04}});
}

// A framed answer with its checksum.
Bytes framed(const Bytes& payload, std::uint8_t linkKind = 0x02, std::uint16_t lengthHigh = 0) {
  const auto n = static_cast<std::uint16_t>(payload.size());
  // Byte 4 is linkKind, bytes 7-8 hold the payload length little-endian, and bytes 9-10 hold
  // lengthHigh. FramedCompletesAtLow16BitsOfLength expects the framer to size a frame from bytes
  // 7-8 alone.
  Bytes frame = cat({{0x1B, 0x1B, 0x45, 0x02, linkKind, 0x01, 0x03, static_cast<std::uint8_t>(n),
                      static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(lengthHigh),
                      static_cast<std::uint8_t>(lengthHigh >> 8), 0x00, 0x00},
                     payload});
  // The CRC is taken over the whole frame while bytes 11-12 are still zero, and is then stored low
  // byte first into those two bytes.
  const std::uint16_t crc = crc16Modbus(frame);
  frame[11] = static_cast<std::uint8_t>(crc);
  frame[12] = static_cast<std::uint8_t>(crc >> 8);
  return frame;
}

Bytes aux(const std::string& text) {
  // 37 59, the text unchanged, then the 00 that ends a report.
  return cat({{0x37, 0x59}, Bytes(text.begin(), text.end()), {0x00}});
}

// A framed header announcing a payload of n bytes, without the payload.
Bytes framedHeader(std::uint16_t n) {
  // The AA payload only makes a consistent header. framedHeader(kCapacity - 12) announces 13 +
  // kCapacity - 12 = kCapacity + 1 bytes, one more than the framer holds.
  return slice(framed(Bytes(n, 0xAA)), 0, 13);
}

// afterRead is the index of the read or silence whose call returned the message, so a case fixes
// when each message comes as well as what it holds.
struct Delivery {
  std::size_t afterRead;
  MessageKind kind;
  Bytes bytes;
  bool operator==(const Delivery&) const = default;
};

// gtest prints failing deliveries with this; only the byte count is shown.
void PrintTo(const Delivery& d, std::ostream* os) {
  *os << "{read " << d.afterRead << ", kind " << static_cast<int>(d.kind) << ", " << d.bytes.size()
      << " bytes}";
}

// In a list of reads, an empty one stands for a silence: nothing came for a while.
const Bytes kSilence{};

// An empty read means a silence, so this helper never passes an empty span to feed().
std::vector<Delivery> feedAll(StreamFramer& framer, const std::vector<Bytes>& reads) {
  std::vector<Delivery> delivered;
  for (std::size_t i = 0; i < reads.size(); ++i) {
    for (Message& m : reads[i].empty() ? framer.silence() : framer.feed(reads[i])) {
      delivered.push_back({i, m.kind, std::move(m.bytes)});
    }
  }
  return delivered;
}

struct FramerCase {
  std::string name;
  std::vector<Bytes> reads;
  std::vector<Delivery> expected;
};

void PrintTo(const FramerCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case gives its reads and the exact deliveries; reads are cut with slice at offsets computed
// below.
std::vector<FramerCase> framerCases() {
  // Body of seven bytes, so N = 07 and the packet is 7 + 7 = 14 bytes long.
  const Bytes info = legacy(0x69, {0x00, 0x05, 'Z', '3', 'M', '-', 'P'});
  const Bytes menuRead = legacy(0x49, {0xFF});
  // Bytes 0 to 4 are 01 02 0B 00 69, and the block's 03 04 sits at bytes 9-10. Slicing at 11 ends
  // a read right after that inner trailer, while the real trailer comes six bytes later.
  const Bytes menuResponse =
      legacy(0x69, {0xFF, 0x09, 0x10, 0x00, 0x03, 0x04, 0x00, 0x46, 0x61, 0x00, 0x03});
  const Bytes answer = framed({0x05, 'Q', '4', '7', '0', 'X'});
  const Bytes next = framed({0x01, 0x02, 0x03});
  // The 13-byte header puts the payload at offset 13. Cutting at 15, 14 and 13 ends the first read
  // just before the embedded 01 02, 37 59 and 1B 1B 45 02 respectively.
  const Bytes withLegacyStart = framed({0x10, 0x20, 0x01, 0x02, 0x30, 0x03, 0x04});
  const Bytes withAuxStart = framed({0x10, 0x37, 0x59, 0x00, 0x20});
  const Bytes withFramedStart = framed({0x1B, 0x1B, 0x45, 0x02, 0x02, 0x01, 0x03, 0x00});
  const Bytes report =
      aux("12\x1F"
          "34\x1F"
          "1\x1F"
          "AE1");
  // N = 1 but two body bytes AA BB lie before the trailer, so the stated length ends inside the
  // body.
  const Bytes wrongN = {0x01, 0x02, 0x01, 0x00, 0x69, 0xAA, 0xBB, 0x03, 0x04};
  // N = 0xFFFF states 65535 body bytes; the trailer follows after just two.
  const Bytes hugeN = {0x01, 0x02, 0xFF, 0xFF, 0x73, 0xFF, 0x06, 0x03, 0x04};
  // Link kind 1 with bytes 9-10 set to 02 01, which must not lengthen the frame.
  const Bytes highLength = framed({0x07, 0x08, 0x09}, 0x01, 0x0102);
  // 13 header bytes plus kCapacity - 13 payload bytes make a frame of exactly kCapacity.
  const Bytes fullFrame = framed(Bytes(StreamFramer::kCapacity - 13, 0x55));
  // An answer whose length bytes, read as a legacy N after a stray 01 02, ask for 6946 bytes.
  const Bytes shortAnswer = framed({0x51, 0x52});
  // The same with a wrong checksum: alone, it is still an answer.
  const Bytes wrongChecksum = {0x1B, 0x1B, 0x45, 0x02, 0x02, 0x01, 0x03, 0x02,
                               0x00, 0x00, 0x00, 0xAB, 0xCD, 0x51, 0x52};
  const Bytes identity = legacy(0x69, {0x00, 0x05, 'Z', '3', 'M', '-', 'P', 0x00});
  const Bytes accepted = legacy(0x73, {0xFF, 0x06});
  // N = 0x1E states thirty body bytes, yet the trailer comes straight after the FF.
  const Bytes statedLonger = {0x01, 0x02, 0x1E, 0x00, 0xFF, 0x03, 0x04};
  // A menu answer whose N says two bytes more than its block holds; the block holds 03 04.
  const Bytes menuWrongN = {0x01, 0x02, 0x0D, 0x00, 0x69, 0xFF, 0x09, 0x00, 0x03,
                            0x04, 0x6B, 0x00, 0x26, 0x29, 0x00, 0x00, 0x03, 0x04};
  // The shortest legacy packet: N = 0, command FF, no body, seven bytes.
  const Bytes presenceShort = {0x01, 0x02, 0x00, 0x00, 0xFF, 0x03, 0x04};
  // N = 9 states nine body bytes; only 00 00 come before the trailer.
  const Bytes overstatedN = {0x01, 0x02, 0x09, 0x00, 0x69, 0x00, 0x00, 0x03, 0x04};
  const Bytes presence = {0x01, 0x02, 0x01, 0x00, 0x69, 0xFF, 0x03, 0x04};
  return {
      // A start cut by a silence can beat nothing until it completes: the answer after the
      // silence comes as soon as it is whole.
      {"LegacyStartInNoiseThenSilenceThenFrame",
       {{0xEE, 0x01, 0x02}, kSilence, shortAnswer, kSilence},
       {{2, MessageKind::Framed, shortAnswer}}},
      {"AuxStartInNoiseThenSilenceThenFrame",
       {{0xEE, 0x37, 0x59}, kSilence, shortAnswer},
       {{2, MessageKind::Framed, shortAnswer}}},
      {"FramedStartInNoiseThenSilenceThenFrame",
       {{0x1B, 0x1B, 0x45, 0x02, 0x02, 0xFF, 0x00}, kSilence, shortAnswer, kSilence},
       {{2, MessageKind::Framed, shortAnswer}}},
      {"LegacyStartInNoiseSwallowingFrameFoundAtSilence",
       {{0xEE, 0x01, 0x02}, shortAnswer, kSilence, info},
       {{2, MessageKind::Framed, shortAnswer}, {3, MessageKind::Legacy, info}}},
      {"FramedStartInNoiseSwallowingFrameFoundAtSilence",
       {cat({{0x1B, 0x1B, 0x45, 0x02, 0x02}, shortAnswer}), kSilence},
       {{1, MessageKind::Framed, shortAnswer}}},
      {"SilenceDeliversLegacyWithOverstatedN",
       {overstatedN, kSilence},
       {{1, MessageKind::Legacy, overstatedN}}},
      {"LegacyWithOverstatedNDoesNotSwallowTheNextPacket",
       {overstatedN, presence},
       {{1, MessageKind::Legacy, overstatedN}, {1, MessageKind::Legacy, presence}}},
      {"SilenceAfterACutFramedStartLeavesTheNextLegacyWhole",
       {{0xEE, 0x1B, 0x1B, 0x45, 0x02}, kSilence, identity},
       {{2, MessageKind::Legacy, identity}}},
      {"FramedStartWithLengthPastCapacitySearchedFromItsSecondByte",
       {cat({{0x1B, 0x1B, 0x45, 0x02, 0x02, 0xEE}, wrongChecksum}), kSilence},
       {{0, MessageKind::Framed, wrongChecksum}}},
      {"ConsistentPacketInsideAnUntrustedOneWins",
       {cat({{0xEE, 0x01, 0x02, 0xAA, 0xBB}, accepted})},
       {{0, MessageKind::Legacy, accepted}}},
      {"PacketStatedLongerEndsAtItsTrailerBeforeTheNextPacket",
       {cat({statedLonger, accepted}), kSilence},
       {{1, MessageKind::Legacy, statedLonger}, {1, MessageKind::Legacy, accepted}}},
      {"PacketStatedLongerEndsAtItsTrailerBeforeAReport",
       {cat({statedLonger, report}), kSilence},
       {{1, MessageKind::Legacy, statedLonger}, {1, MessageKind::AuxReport, report}}},
      {"MenuAnswerWithWrongNKeepsItsBlock",
       {cat({menuWrongN, presenceShort})},
       {{0, MessageKind::Legacy, menuWrongN}, {0, MessageKind::Legacy, presenceShort}}},
      {"ReportStartInNoiseEndsAtTheFramesControlByte",
       {cat({{0xEE, 0x37, 0x59}, answer})},
       {{0, MessageKind::Framed, answer}}},
      {"LegacyAnswerPausedMidway",
       {slice(identity, 0, 6), kSilence, slice(identity, 6, identity.size())},
       {{2, MessageKind::Legacy, identity}}},
      {"FramedAnswerPausedTwice",
       {slice(answer, 0, 3), kSilence, slice(answer, 3, 11), kSilence,
        slice(answer, 11, answer.size())},
       {{4, MessageKind::Framed, answer}}},
      {"MenuAnswerPausedRightAfterTheTrailerInItsBlock",
       {slice(menuResponse, 0, 11), kSilence, slice(menuResponse, 11, menuResponse.size())},
       {{2, MessageKind::Legacy, menuResponse}}},
      {"StaleStartGivesWayToTheAnswerAfterTheSilence",
       {{0xEE, 0x37, 0x59, 0x41}, kSilence, report},
       {{2, MessageKind::AuxReport, report}}},
      {"WrongChecksumAfterAStartInNoiseComesAtTheSilence",
       {{0xEE, 0x01, 0x02}, wrongChecksum, kSilence, info},
       {{2, MessageKind::Framed, wrongChecksum}, {3, MessageKind::Legacy, info}}},
      {"ReportPastCapacityFindsTheStartThatDidNotFit",
       {{0x37, 0x59}, Bytes(StreamFramer::kCapacity - 2, 'A'), info},
       {{2, MessageKind::Legacy, info}}},
      {"SilenceInsideAStartForgetsIt",
       {{0x1B, 0x1B}, kSilence, info},
       {{2, MessageKind::Legacy, info}}},
      {"LegacySplitOverThreeReads",
       {slice(info, 0, 3), slice(info, 3, 9), slice(info, 9, info.size())},
       {{2, MessageKind::Legacy, info}}},
      {"TwoLegacyPacketsInOneRead",
       {cat({info, menuRead})},
       {{0, MessageKind::Legacy, info}, {0, MessageKind::Legacy, menuRead}}},
      {"FramedAnswerThenStartOfNextInOneRead",
       {cat({answer, slice(next, 0, 6)}), slice(next, 6, next.size())},
       {{0, MessageKind::Framed, answer}, {1, MessageKind::Framed, next}}},
      {"LegacyStartInFramedPayloadAtReadBoundary",
       {slice(withLegacyStart, 0, 15), slice(withLegacyStart, 15, withLegacyStart.size())},
       {{1, MessageKind::Framed, withLegacyStart}}},
      {"AuxStartInFramedPayloadAtReadBoundary",
       {slice(withAuxStart, 0, 14), slice(withAuxStart, 14, withAuxStart.size())},
       {{1, MessageKind::Framed, withAuxStart}}},
      {"FramedStartInFramedPayloadAtReadBoundary",
       {slice(withFramedStart, 0, 13), slice(withFramedStart, 13, withFramedStart.size())},
       {{1, MessageKind::Framed, withFramedStart}}},
      {"GarbageBeforeStartSkipped",
       {cat({{0xAA, 0x01, 0x1B, 0x1B, 0x37, 0x00, 0x03, 0x04}, report})},
       {{0, MessageKind::AuxReport, report}}},
      {"FramedStartWithWrongByte3Or4IsSkipped",
       {cat({{0x1B, 0x1B, 0x45, 0x03, 0x1B, 0x1B, 0x45, 0x02, 0x07}, answer})},
       {{0, MessageKind::Framed, answer}}},
      {"CutFramedStartHidingALegacyStart",
       {cat({{0x1B, 0x1B, 0x45}, info})},
       {{0, MessageKind::Legacy, info}}},
      {"FramedStartSplitAfterFirstByte",
       {slice(answer, 0, 1), slice(answer, 1, answer.size())},
       {{1, MessageKind::Framed, answer}}},
      {"FramedHeaderSplitBeforeLengthHighByte",
       {slice(answer, 0, 8), slice(answer, 8, answer.size())},
       {{1, MessageKind::Framed, answer}}},
      {"LoneLegacyStartByteIsNotAStart", {{0x01}, report}, {{1, MessageKind::AuxReport, report}}},
      {"LegacyStartSplitAcrossReads",
       {{0x01}, slice(info, 1, info.size())},
       {{1, MessageKind::Legacy, info}}},
      {"MenuBlockContainingTrailerDeliveredWhole",
       {slice(menuResponse, 0, 11), slice(menuResponse, 11, menuResponse.size())},
       {{1, MessageKind::Legacy, menuResponse}}},
      {"LegacyWithTooSmallNCompletesAtTrailer",
       {wrongN, info},
       {{0, MessageKind::Legacy, wrongN}, {1, MessageKind::Legacy, info}}},
      {"LegacyWithNPastCapacityCompletesAtTrailer", {hugeN}, {{0, MessageKind::Legacy, hugeN}}},
      {"AuxReportEndArrivesLater",
       {slice(report, 0, 5), slice(report, 5, report.size() - 1), {0x00}},
       {{2, MessageKind::AuxReport, report}}},
      {"FramedCompletesAtLow16BitsOfLength",
       {cat({highLength, info})},
       {{0, MessageKind::Framed, highLength}, {0, MessageKind::Legacy, info}}},
      {"FramedOfExactlyCapacityDelivered", {fullFrame}, {{0, MessageKind::Framed, fullFrame}}},
      {"FramedPastCapacityDroppedThenRecovers",
       {framedHeader(StreamFramer::kCapacity - 12), Bytes(200, 0xAA), info},
       {{2, MessageKind::Legacy, info}}},
      {"LegacyPastCapacityDroppedThenRecovers",
       {{0x01, 0x02, 0x00, 0x00}, Bytes(StreamFramer::kCapacity, 0xAA), info},
       {{2, MessageKind::Legacy, info}}},
      {"AuxPastCapacityDroppedThenRecovers",
       {{0x37, 0x59}, Bytes(StreamFramer::kCapacity, 'A'), report},
       {{2, MessageKind::AuxReport, report}}},
  };
}

class StreamFramerCases : public ::testing::TestWithParam<FramerCase> {};

// Besides the exact list, no case may leave a partial message held at its end, including cases
// whose last read is not a silence.
TEST_P(StreamFramerCases, DeliversEachMessageOnceAfterItsLastRead) {
  StreamFramer framer;
  EXPECT_EQ(feedAll(framer, GetParam().reads), GetParam().expected);
  EXPECT_FALSE(framer.gathering());
}

// Case names become test names, so each must be unique and valid as a gtest identifier.
INSTANTIATE_TEST_SUITE_P(Reads, StreamFramerCases, ::testing::ValuesIn(framerCases()),
                         [](const auto& info) { return info.param.name; });

TEST(StreamFramer, ResetForgetsAPartialMessage) {
  const Bytes packet = legacy(0x73, {0xFF, 0x06});
  StreamFramer framer;
  // The first five bytes, 01 02 02 00 73, are a started packet that cannot complete yet.
  EXPECT_TRUE(framer.feed(slice(packet, 0, 5)).empty());
  EXPECT_TRUE(framer.gathering());
  framer.reset();
  EXPECT_FALSE(framer.gathering());
  // After reset the rest, FF 06 03 04, begins no message and completes none, so nothing comes. The
  // whole packet fed next is delivered from read 0.
  EXPECT_TRUE(framer.feed(slice(packet, 5, packet.size())).empty());
  EXPECT_EQ(feedAll(framer, {packet}), (std::vector<Delivery>{{0, MessageKind::Legacy, packet}}));
}

// Random bytes and valid messages of every kind, drawn from one seeded generator.
class RandomStream {
 public:
  explicit RandomStream(unsigned seed) : rng_(seed) {}

  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  // Each byte is uniform in [low, 0xFF].
  Bytes bytes(int count, int low = 0) {
    Bytes bytes(static_cast<std::size_t>(count));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(number(low, 0xFF));
    return bytes;
  }

  // What a report holds: printable bytes (any code page) and field separators.
  Bytes text(int count) {
    // Drawing from 0x1F upward and mapping 7F to 1F leaves no 00 and no control byte below 1F
    // inside the text, so only the closing 00 ends the report.
    Bytes bytes = this->bytes(count, 0x1F);
    for (auto& b : bytes) b = b == 0x7F ? 0x1F : b;
    return bytes;
  }

  // Legacy bodies of 0 to 40 bytes, framed payloads of 0 to longestFramedPayload bytes with link
  // kind 1 or 2, and report texts of 0 to 20 bytes, each kind with chance one in three.
  Message message(std::size_t longestFramedPayload) {
    switch (number(0, 2)) {
      case 0:
        return {MessageKind::Legacy, legacy(0x69, bytes(number(0, 40)))};
      case 1:
        return {MessageKind::Framed,
                framed(bytes(number(0, static_cast<int>(longestFramedPayload))),
                       static_cast<std::uint8_t>(number(1, 2)))};
      default:
        return {MessageKind::AuxReport, cat({{0x37, 0x59}, text(number(0, 20)), {0x00}})};
    }
  }

 private:
  std::mt19937 rng_;
};

// Valid messages of every kind with garbage between them, cut at random read boundaries, come
// out exactly as they went in.
TEST(StreamFramer, RandomStreamsComeOutAsSent) {
  RandomStream random(20240611);
  // Garbage never holds a byte that could begin a start sequence.
  auto garbage = [&]() {
    Bytes bytes = random.bytes(random.number(0, 6));
    for (auto& b : bytes) {
      // 01, 1B and 37 become EE, so no garbage byte can begin a start sequence.
      if (b == 0x01 || b == 0x1B || b == 0x37) b = 0xEE;
    }
    return bytes;
  };

  std::vector<Message> sent;
  Bytes stream;
  for (int i = 0; i < 300; ++i) {
    const Bytes before = garbage();
    stream.insert(stream.end(), before.begin(), before.end());
    Message m = random.message(600);
    stream.insert(stream.end(), m.bytes.begin(), m.bytes.end());
    sent.push_back(std::move(m));
  }

  StreamFramer framer;
  std::vector<Message> received;
  // Reads of 1 to 300 bytes and no silence at all, so every message must come out of feed() alone.
  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t n =
        std::min(stream.size() - at, static_cast<std::size_t>(random.number(1, 300)));
    for (Message& m : framer.feed(slice(stream, at, at + n))) received.push_back(std::move(m));
    at += n;
  }

  // ASSERT stops the test here, so the loop below never indexes past the received messages.
  ASSERT_EQ(received.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(received[i].kind, sent[i].kind) << "message " << i;
    EXPECT_EQ(received[i].bytes, sent[i].bytes) << "message " << i;
  }
}

// Answers as printers send them, in a stream where noise of every byte value with false starts of
// every kind comes before a silence, or where the printer pauses inside an answer: each such
// answer comes out intact and in order, whatever the noise held and wherever the pauses fell.
// (Noise in the same read as an answer is counted by the recovery benchmark, not asserted.)
TEST(StreamFramer, AnswersAfterASilenceOrPausedInsideComeOutIntact) {
  // Answers come from rng, while noise, cuts and read sizes come from random, a separate generator
  // with the same seed.
  std::mt19937 rng(20261213);
  SampleAnswers answers(rng);
  RandomStream random(20261213);
  const std::vector<Bytes> starts = {
      {0x01, 0x02}, {0x37, 0x59}, {0x1B, 0x1B, 0x45, 0x02, 0x01}, {0x1B, 0x1B, 0x45, 0x02, 0x02}};
  auto noise = [&]() {
    Bytes bytes = random.bytes(random.number(0, 8));
    for (const Bytes& start : starts) {
      // Each kind of start goes in with chance one in three, at any position, so starts may land
      // inside one another or next to each other.
      if (random.number(0, 2) != 0) continue;
      bytes.insert(bytes.begin() + random.number(0, static_cast<int>(bytes.size())), start.begin(),
                   start.end());
    }
    return bytes;
  };

  StreamFramer framer;
  std::vector<Message> sent;
  std::vector<Message> received;
  auto keep = [&](std::vector<Message> messages) {
    for (Message& m : messages) received.push_back(std::move(m));
  };
  auto feedCut = [&](const Bytes& bytes, std::size_t from, std::size_t to) {
    for (std::size_t at = from; at < to;) {
      // Reads of 1 to 64 bytes over [from, to).
      const std::size_t n = std::min(to - at, static_cast<std::size_t>(random.number(1, 64)));
      keep(framer.feed(slice(bytes, at, at + n)));
      at += n;
    }
  };
  for (int i = 0; i < 1500; ++i) {
    // The answer kinds rotate by i: q470, z3m, report, then q470 again.
    Message m = i % 3 == 0 ? answers.q470() : i % 3 == 1 ? answers.z3m() : answers.report();
    // Half the rounds put noise and a silence before the whole answer; the other half pause inside
    // the answer.
    if (random.number(0, 1) == 0) {
      const Bytes before = noise();
      feedCut(before, 0, before.size());
      keep(framer.silence());
      feedCut(m.bytes, 0, m.bytes.size());
    } else {
      // The ends 0 and size plus one to three inner points in [1, size - 1]; the answer must be at
      // least two bytes long. Repeated points give empty ranges: size 20 with points 5 and 5 feeds
      // [0,5), nothing, then [5,20), with two silences after byte 5.
      std::vector<std::size_t> cuts{0, m.bytes.size()};
      for (int pauses = random.number(1, 3); pauses > 0; --pauses) {
        cuts.push_back(
            static_cast<std::size_t>(random.number(1, static_cast<int>(m.bytes.size()) - 1)));
      }
      std::sort(cuts.begin(), cuts.end());
      for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
        // Silences fall only between ranges, never before the first one.
        if (c > 0) keep(framer.silence());
        feedCut(m.bytes, cuts[c], cuts[c + 1]);
      }
    }
    // A silence after every answer lets it complete, so noise from the next round cannot join it.
    keep(framer.silence());
    sent.push_back(std::move(m));
  }

  // Noise may add messages of its own; the answers must all be there, in order.
  std::size_t found = 0;
  // Matches sent answers in order as a subsequence of what was received; extra messages from noise
  // are passed over, and an answer delivered out of order is not counted.
  for (const Message& m : received) {
    if (found < sent.size() && m.kind == sent[found].kind && m.bytes == sent[found].bytes) ++found;
  }
  EXPECT_EQ(found, sent.size());
}

}  // namespace
}  // namespace z3mq

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "codec/crc16.h"
#include "link/aux_report.h"
#include "link/stream_framer.h"
#include "sim/sample_answers.h"
#include "sim/sample_noise.h"
#include "sim/z3m_answers.h"

namespace z3mq {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every way the bytes from `at` on can be read as one message, found the slow and obvious way:
// where it ends and whether it checks out. A reading past the buffer does not count.
struct Reading {
  std::size_t start;
  std::size_t end;
  bool consistent;
};

bool trailerAt(const Bytes& s, std::size_t end) {
  return end >= 2 && end <= s.size() && s[end - 2] == 0x03 && s[end - 1] == 0x04;
}

std::vector<Reading> readingsAt(const Bytes& s, std::size_t at) {
  const std::size_t left = s.size() - at;
  const auto byte = [&](std::size_t i) { return s[at + i]; };
  std::vector<Reading> found;
  const auto fits = [&](std::size_t size) {
    return size <= left && size <= StreamFramer::kCapacity;
  };
  if (left >= 13 && byte(0) == 0x1B && byte(1) == 0x1B && byte(2) == 0x45 && byte(3) == 0x02 &&
      (byte(4) == 0x01 || byte(4) == 0x02)) {
    const std::size_t size = 13 + byte(7) + 256u * byte(8);
    if (fits(size)) {
      Bytes frame(s.begin() + at, s.begin() + at + size);
      const unsigned stated = frame[11] + 256u * frame[12];
      frame[11] = frame[12] = 0;
      found.push_back({at, at + size, crc16Modbus(frame) == stated});
    }
  } else if (left >= 7 && byte(0) == 0x01 && byte(1) == 0x02) {
    const std::size_t stated = byte(2) + 256u * byte(3) + 7;
    const bool menu = byte(4) == 0x69 && byte(5) == 0xFF;
    if (fits(stated) && trailerAt(s, at + stated)) found.push_back({at, at + stated, true});
    if (menu && fits(18) && trailerAt(s, at + 18)) found.push_back({at, at + 18, true});
    for (std::size_t size = menu ? 18 : 7; fits(size); ++size) {
      if (trailerAt(s, at + size)) {
        found.push_back({at, at + size, false});
        break;
      }
    }
  } else if (left >= 3 && byte(0) == 0x37 && byte(1) == 0x59) {
    for (std::size_t i = 2; fits(i + 1); ++i) {
      const std::uint8_t b = byte(i);
      if (b == 0x00) {
        const std::optional<AuxReport> r = parseAuxReport(std::span(s).subspan(at, i + 1));
        const auto number = [](const std::string& t) {
          return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        found.push_back({at, at + i + 1, r && number(r->hSize) && number(r->vSize)});
        break;
      }
      if ((b < 0x20 && b != 0x1F) || b == 0x7F) break;
    }
  }
  return found;
}

int rankOf(const Reading& r, const std::vector<std::size_t>& silences) {
  const bool cut = std::any_of(silences.begin(), silences.end(),
                               [&](std::size_t q) { return q > r.start && q < r.end; });
  return (r.consistent ? 2 : 0) + (cut ? 0 : 1);
}

// The streams the framer may lose an answer in, as a rule: another reading of bytes that the
// answer holds checks out better (consistent, then not cut by a silence), or as well and starts
// earlier, or was complete at a silence that cut the answer (a message cut by a silence waits
// for nothing, and nothing waits for it).
bool ambiguous(const Bytes& s, const std::vector<std::size_t>& silences, const Reading& answer) {
  const int rank = rankOf(answer, silences);
  for (std::size_t at = 0; at < answer.end; ++at) {
    for (const Reading& r : readingsAt(s, at)) {
      if (r.end <= answer.start || (r.start == answer.start && r.end == answer.end)) continue;
      const int other = rankOf(r, silences);
      if (other > rank || (other == rank && r.start < answer.start)) return true;
      for (const std::size_t q : silences) {
        if (q > answer.start && q < answer.end && r.end <= q) return true;
      }
    }
  }
  return false;
}

std::string hex(const Bytes& s, const std::vector<std::size_t>& silences) {
  std::ostringstream out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::find(silences.begin(), silences.end(), i) != silences.end()) out << ". ";
    out << std::hex << (s[i] < 16 ? "0" : "") << int{s[i]} << ' ';
  }
  return out.str();
}

enum class Situation { NoiseSilenceAnswer, AnswerPaused };

// A stream made of noise and one answer, with its silences; the answer starts at answerStart.
struct Case {
  Bytes stream;
  std::vector<std::size_t> silences;
  std::size_t answerStart;
  Message answer;
};

Case drawCase(std::mt19937& random, SampleNoise& sample) {
  const auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const int kind = number(0, 6);
  Message answer = kind < 3 ? sample.anyAnswer() : sample.deviant(kDeviations[kind - 3]);
  Case c{{}, {}, 0, answer};
  if (number(0, 1) == 0) {
    c.stream = sample.noise(kNoiseClasses[static_cast<std::size_t>(number(0, 6))], answer);
    c.silences.push_back(c.stream.size());
  } else {
    for (int pauses = number(1, 3); pauses > 0; --pauses) {
      c.silences.push_back(
          static_cast<std::size_t>(number(1, static_cast<int>(answer.bytes.size()) - 1)));
    }
    std::sort(c.silences.begin(), c.silences.end());
  }
  c.answerStart = c.stream.size();
  c.stream.insert(c.stream.end(), answer.bytes.begin(), answer.bytes.end());
  return c;
}

// The answer's own reading: consistent when one of its readings that ends with it is.
Reading readingOf(const Case& c) {
  const std::vector<Reading> own = readingsAt(c.stream, c.answerStart);
  const bool consistent = std::any_of(own.begin(), own.end(), [&](const Reading& r) {
    return r.end == c.stream.size() && r.consistent;
  });
  return {c.answerStart, c.stream.size(), consistent};
}

// Noise of every class before a silence, and answers clean and deviant paused 1-3 times: each
// answer comes out intact unless its stream is one of the ambiguous ones above. Fed in reads of
// 1 to 64 bytes, silences called directly, a silence after the stream.
TEST(StreamFramerProperty, AnswersAfterASilenceOrCutOnlyBySilencesComeOutIntact) {
  std::mt19937 random(20261213);
  SampleNoise sample(random);
  for (int i = 0; i < 20000; ++i) {
    Case c = drawCase(random, sample);
    StreamFramer framer;
    std::vector<Message> received;
    const auto keep = [&](std::vector<Message> ms) {
      for (Message& m : ms) received.push_back(std::move(m));
    };
    std::size_t at = 0;
    for (const std::size_t q : c.silences) {
      while (at < q) {
        const std::size_t n = std::min(
            q - at, static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 64)(random)));
        keep(framer.feed(std::span(c.stream).subspan(at, n)));
        at += n;
      }
      keep(framer.silence());
    }
    keep(framer.feed(std::span(c.stream).subspan(at)));
    keep(framer.silence());
    const bool intact = std::any_of(received.begin(), received.end(), [&](const Message& m) {
      return m.kind == c.answer.kind && m.bytes == c.answer.bytes;
    });
    if (intact) continue;
    EXPECT_TRUE(ambiguous(c.stream, c.silences, readingOf(c)))
        << "lost: " << hex(c.stream, c.silences);
  }
}

Bytes bytesOf(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

Bytes withChecksum(Bytes frame) {
  frame[11] = frame[12] = 0;
  const std::uint16_t crc = crc16Modbus(frame);
  frame[11] = static_cast<std::uint8_t>(crc);
  frame[12] = static_cast<std::uint8_t>(crc >> 8);
  return frame;
}

// The ambiguous streams as docs/design.md lists them, one of each kind: the rule above says so,
// and the framer gives what the list says.
TEST(StreamFramerProperty, ListedAmbiguousStreamsAreAmbiguousAndFrameAsListed) {
  struct Listed {
    const char* name;
    Bytes stream;
    std::vector<std::size_t> silences;
    std::size_t answerStart;
    Bytes out;  // what the framer delivers
  };
  const Bytes reportInFrame = withChecksum(
      bytesOf({0x1B, 0x1B, 0x45, 0x02, 0x02, 0x01, 0x03, 0x0B, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x37, 0x59, 0x31, 0x1F, 0x32, 0x1F, 0x31, 0x1F, 0x41, 0x00, 0x10}));
  Bytes badFrame =
      withChecksum(bytesOf({0x1B, 0x1B, 0x45, 0x02, 0x02, 0x01, 0x03, 0x07, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0xFF, 0x03, 0x04}));
  badFrame[11] ^= 0x5A;
  const std::vector<Listed> listed = {
      {"NoiseInTheSameReadCompletesAroundTheAnswer",
       bytesOf({0x01, 0x02, 0x06, 0x00, 0x01, 0x02, 0x02, 0x00, 0x73, 0xFF, 0x06, 0x03, 0x04}),
       {},
       4,
       bytesOf({0x01, 0x02, 0x06, 0x00, 0x01, 0x02, 0x02, 0x00, 0x73, 0xFF, 0x06, 0x03, 0x04})},
      {"PausedAnswerWhoseRestIsAMessage",
       reportInFrame,
       {13},
       0,
       Bytes(reportInFrame.begin() + 13, reportInFrame.end() - 1)},
      {"AnswerThatDoesNotCheckOutAroundOneThatDoes",
       badFrame,
       {},
       0,
       Bytes(badFrame.begin() + 13, badFrame.end())},
      {"AnswerPausedRightAfterATrailerInItsBody",
       bytesOf({0x01, 0x02, 0x05, 0x00, 0x69, 0x02, 0xAA, 0x03, 0x04, 0xBB, 0x03, 0x04}),
       {9},
       0,
       bytesOf({0x01, 0x02, 0x05, 0x00, 0x69, 0x02, 0xAA, 0x03, 0x04})},
  };
  for (const Listed& l : listed) {
    SCOPED_TRACE(l.name);
    Case c{l.stream, l.silences, l.answerStart, {}};
    EXPECT_TRUE(ambiguous(l.stream, l.silences, readingOf(c)));
    StreamFramer framer;
    std::vector<Bytes> out;
    std::size_t at = 0;
    std::vector<std::size_t> cuts = l.silences;
    cuts.push_back(l.stream.size());
    for (const std::size_t q : cuts) {
      for (Message& m : framer.feed(std::span(l.stream).subspan(at, q - at)))
        out.push_back(m.bytes);
      for (Message& m : framer.silence()) out.push_back(m.bytes);
      at = q;
    }
    EXPECT_EQ(out, std::vector<Bytes>{l.out});
  }
}

// Streams of clean answers of every kind, back to back or with silences between them, cut into
// reads of 1 to 300 bytes: exactly the answers come out, each once, in order.
TEST(StreamFramerProperty, CleanStreamsComeOutExactlyOnceInOrder) {
  std::mt19937 random(1213);
  SampleNoise sample(random);
  const auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  StreamFramer framer;
  std::vector<Message> sent;
  std::vector<Message> received;
  const auto keep = [&](std::vector<Message> ms) {
    for (Message& m : ms) received.push_back(std::move(m));
  };
  Bytes pending;
  for (int i = 0; i < 3000; ++i) {
    sent.push_back(sample.anyAnswer());
    pending.insert(pending.end(), sent.back().bytes.begin(), sent.back().bytes.end());
    if (number(0, 2) != 0) continue;
    for (std::size_t at = 0; at < pending.size();) {
      const std::size_t n = std::min(pending.size() - at, static_cast<std::size_t>(number(1, 300)));
      keep(framer.feed(std::span(pending).subspan(at, n)));
      at += n;
    }
    pending.clear();
    keep(framer.silence());
  }
  keep(framer.feed(pending));
  keep(framer.silence());
  ASSERT_EQ(received.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(received[i].bytes, sent[i].bytes) << "answer " << i;
  }
}

// Every menu block of the values 0 to 3, and random ones, stated with the right N and with
// N = 0x0D, each followed by a silence: every answer comes out whole.
TEST(StreamFramerProperty, EveryMenuAnswerComesOutWhole) {
  StreamFramer framer;
  std::mt19937 random(7);
  std::size_t lost = 0;
  const auto check = [&](const MenuBlock& block) {
    for (const std::uint8_t n : {std::uint8_t{0x0B}, std::uint8_t{0x0D}}) {
      Bytes answer = menuSwitchResponse(block);
      answer[2] = n;
      std::vector<Message> out = framer.feed(answer);
      for (Message& m : framer.silence()) out.push_back(std::move(m));
      if (out.size() != 1 || out[0].bytes != answer) ++lost;
    }
  };
  MenuBlock block{};
  for (std::uint32_t code = 0; code < (1u << 18); ++code) {
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = (code >> (2 * i)) & 3;
    check(block);
  }
  for (int i = 0; i < 100000; ++i) {
    for (auto& b : block) b = static_cast<std::uint8_t>(random());
    check(block);
  }
  EXPECT_EQ(lost, 0u);
}

}  // namespace
}  // namespace z3mq

// How many answers the stream framer delivers intact when noise comes before them, or when the
// printer pauses inside them: for each kind of answer (clean and deviant) and situation, and for
// each class of noise, the share over seeded random cases, as Markdown tables. Counts, not
// times: the figures do not depend on the machine.
//
// Usage: z3mq-framer-recovery [cases per cell, default 10000] [seed, default 23]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "link/silence_watch.h"
#include "link/stream_framer.h"
#include "sim/sample_answers.h"
#include "sim/sample_noise.h"

namespace {

using z3mq::Message;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

enum class Situation { NoiseThenSilence, NoiseInSameRead, PausedAnswer };

constexpr std::array<Situation, 3> kSituations{Situation::NoiseThenSilence,
                                               Situation::NoiseInSameRead, Situation::PausedAnswer};
constexpr std::array<const char*, 3> kSituationNames{
    "noise, silence, answer", "noise and answer in one read", "answer paused 1-3 times"};
constexpr std::array<const char*, 3> kKindNames{"Q470 framed answers", "Z3M legacy answers",
                                                "auxiliary reports"};

int number(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// Feeds reads and silences to a framer as a receive worker does, on a clock of its own.
class Receiver {
 public:
  void read(const Bytes& bytes) {
    now_ += std::chrono::milliseconds{1};
    keep(watch_.feed(bytes, now_));
  }
  void pause() {
    now_ += 2 * z3mq::StreamFramer::kSilence;
    keep(watch_.expire(now_));
  }
  bool delivered(const Message& answer) const {
    return std::any_of(received_.begin(), received_.end(), [&](const Message& m) {
      return m.kind == answer.kind && m.bytes == answer.bytes;
    });
  }

 private:
  void keep(std::vector<Message> messages) {
    for (Message& m : messages) received_.push_back(std::move(m));
  }

  z3mq::StreamFramer framer_;
  z3mq::SilenceWatch watch_{framer_};
  Clock::time_point now_{};
  std::vector<Message> received_;
};

// The bytes from..to, cut into one to three reads.
void readInPieces(Receiver& receiver, const Bytes& bytes, std::size_t from, std::size_t to,
                  std::mt19937& random) {
  std::vector<std::size_t> cuts{from, to};
  for (int i = number(random, 0, 2); i > 0 && to - from > 1; --i) {
    cuts.push_back(from +
                   static_cast<std::size_t>(number(random, 1, static_cast<int>(to - from - 1))));
  }
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (cuts[i] < cuts[i + 1])
      receiver.read(Bytes(bytes.begin() + cuts[i], bytes.begin() + cuts[i + 1]));
  }
}

bool recovered(Situation situation, const Message& answer, z3mq::NoiseClass noiseClass,
               std::mt19937& random) {
  z3mq::SampleNoise sample(random);
  const auto noise = [&] { return sample.noise(noiseClass, answer); };
  Receiver receiver;
  const Bytes& bytes = answer.bytes;
  switch (situation) {
    case Situation::NoiseThenSilence:
      receiver.read(noise());
      receiver.pause();
      readInPieces(receiver, bytes, 0, bytes.size(), random);
      break;
    case Situation::NoiseInSameRead: {
      Bytes read = noise();
      read.insert(read.end(), bytes.begin(), bytes.end());
      receiver.read(read);
      break;
    }
    case Situation::PausedAnswer: {
      std::vector<std::size_t> cuts{0, bytes.size()};
      for (int i = number(random, 1, 3); i > 0; --i) {
        cuts.push_back(
            static_cast<std::size_t>(number(random, 1, static_cast<int>(bytes.size()) - 1)));
      }
      std::sort(cuts.begin(), cuts.end());
      for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (i > 0) receiver.pause();
        readInPieces(receiver, bytes, cuts[i], cuts[i + 1], random);
      }
      break;
    }
  }
  // The printer is quiet after its answer.
  receiver.pause();
  return receiver.delivered(answer);
}

// Noise rows leave out the paused answers, which have none.
void printHeader(const char* rows, int cases, unsigned seed, std::size_t situations) {
  std::printf("| %s, %d cases each, seed %u |", rows, cases, seed);
  for (std::size_t i = 0; i < situations; ++i) std::printf(" %s |", kSituationNames[i]);
  std::printf("\n|---|");
  for (std::size_t i = 0; i < situations; ++i) std::printf("---|");
  std::printf("\n");
}

// One row: the share of answers drawn by `draw` that come out intact in each situation.
template <typename Draw>
void printRow(const char* name, int cases, unsigned seed, std::size_t situations,
              z3mq::NoiseClass noise, Draw draw) {
  std::printf("| %s |", name);
  for (const Situation situation : std::span(kSituations).first(situations)) {
    std::mt19937 random(seed + static_cast<unsigned>(situation));
    int intact = 0;
    for (int i = 0; i < cases; ++i) {
      if (recovered(situation, draw(random), noise, random)) ++intact;
    }
    std::printf(" %.2f %% |", 100.0 * intact / cases);
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int cases = argc > 1 ? std::atoi(argv[1]) : 10000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 23;
  if (cases <= 0) {
    std::fprintf(stderr, "usage: z3mq-framer-recovery [cases per cell] [seed]\n");
    return 2;
  }
  using z3mq::NoiseClass;
  printHeader("Answers, noise with a false start", cases, seed, kSituations.size());
  for (std::size_t kind = 0; kind < kKindNames.size(); ++kind) {
    printRow(kKindNames[kind], cases, seed + static_cast<unsigned>(kind * 10), kSituations.size(),
             NoiseClass::FalseStart, [kind](std::mt19937& random) {
               z3mq::SampleAnswers answers(random);
               return kind == 0 ? answers.q470() : kind == 1 ? answers.z3m() : answers.report();
             });
  }
  for (const z3mq::Deviation deviation : z3mq::kDeviations) {
    printRow(
        z3mq::deviationName(deviation), cases, seed + 100 + static_cast<unsigned>(deviation) * 10,
        kSituations.size(), NoiseClass::FalseStart,
        [deviation](std::mt19937& random) { return z3mq::SampleNoise(random).deviant(deviation); });
  }
  std::printf("\n");
  printHeader("Noise, before answers of every kind", cases, seed, 2);
  for (const NoiseClass noise : z3mq::kNoiseClasses) {
    printRow(z3mq::noiseClassName(noise), cases, seed + 200 + static_cast<unsigned>(noise) * 10, 2,
             noise, [](std::mt19937& random) { return z3mq::SampleNoise(random).anyAnswer(); });
  }
  return 0;
}

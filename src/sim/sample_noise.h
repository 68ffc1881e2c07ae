#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "link/message.h"
#include "sim/sample_answers.h"

namespace z3mq {

// Noise as a sick link makes it, and answers that do not check out, drawn from a seeded
// generator. For the framer's tests and its recovery benchmark.
enum class NoiseClass {
  FalseStart,     // 1 to 8 bytes of every value around one start sequence
  AnswerHead,     // the first bytes of a real answer, as a reset leaves them
  AnswerSlice,    // bytes from the middle of a real answer
  OtherFamily,    // a whole answer of the other family
  ReportText,     // 37 59 and text with field separators, without its end
  ProtocolBytes,  // 1 to 64 bytes drawn from the protocols' own values
  AnyBytes,       // 1 to 64 bytes of every value
};
inline constexpr std::array<NoiseClass, 7> kNoiseClasses{
    NoiseClass::FalseStart,  NoiseClass::AnswerHead, NoiseClass::AnswerSlice,
    NoiseClass::OtherFamily, NoiseClass::ReportText, NoiseClass::ProtocolBytes,
    NoiseClass::AnyBytes};
const char* noiseClassName(NoiseClass noise);

enum class Deviation {
  WrongChecksum,   // a framed answer whose checksum does not hold
  LengthTooSmall,  // a legacy answer whose N is smaller than its body
  LengthTooLarge,  // a legacy answer whose N is larger than its body
  MenuLength0D,    // the menu answer stated with N = 0x0D, as some printers send it
};
inline constexpr std::array<Deviation, 4> kDeviations{
    Deviation::WrongChecksum, Deviation::LengthTooSmall, Deviation::LengthTooLarge,
    Deviation::MenuLength0D};
const char* deviationName(Deviation deviation);

class SampleNoise {
 public:
  explicit SampleNoise(std::mt19937& random) : random_(random), answers_(random) {}

  // Noise of a class; `answer` is the one it comes before (OtherFamily takes its family).
  std::vector<std::uint8_t> noise(NoiseClass noise, const Message& answer);
  Message deviant(Deviation deviation);
  // A clean answer of a kind drawn at random.
  Message anyAnswer();

 private:
  int number(int low, int high);

  std::mt19937& random_;
  SampleAnswers answers_;
};

}  // namespace z3mq

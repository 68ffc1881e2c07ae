/*
 * Produces the bytes a faulty link adds and answers that break one rule, for feeding the framer.
 * noise builds bytes of a chosen class and takes whole answers from SampleAnswers when a class
 * needs one. deviant takes a well-formed answer and alters one field of it. SampleNoise and its
 * SampleAnswers draw from the same generator, so their interleaved draws together fix the output
 * for a seed. The two name functions label each enumerator for reports.
 */
#include "sim/sample_noise.h"

#include <algorithm>

#include "sim/z3m_answers.h"

namespace z3mq {

namespace {

// Values the ProtocolBytes class draws from, each with equal chance.
constexpr std::array<std::uint8_t, 14> kProtocolBytes{0x00, 0x01, 0x02, 0x03, 0x04, 0x1B, 0x45,
                                                      0x37, 0x59, 0x1F, 0x31, 0x69, 0xFF, 0x09};

}  // namespace

const char* noiseClassName(NoiseClass noise) {
  switch (noise) {
    case NoiseClass::FalseStart:
      return "1-8 bytes around a false start";
    case NoiseClass::AnswerHead:
      return "head of an answer";
    case NoiseClass::AnswerSlice:
      return "slice of an answer";
    case NoiseClass::OtherFamily:
      return "other family's whole answer";
    case NoiseClass::ReportText:
      return "37 59 text fragment";
    case NoiseClass::ProtocolBytes:
      return "1-64 bytes of protocol values";
    case NoiseClass::AnyBytes:
      return "1-64 bytes of every value";
  }
  // Reached only for a value outside the enumeration.
  return "";
}

const char* deviationName(Deviation deviation) {
  switch (deviation) {
    case Deviation::WrongChecksum:
      return "Q470, wrong checksum";
    case Deviation::LengthTooSmall:
      return "Z3M, N too small";
    case Deviation::LengthTooLarge:
      return "Z3M, N too large";
    case Deviation::MenuLength0D:
      return "Z3M menu, N = 0x0D";
  }
  return "";
}

int SampleNoise::number(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

Message SampleNoise::anyAnswer() {
  // Framed, legacy and report answers are equally likely.
  switch (number(0, 2)) {
    case 0:
      return answers_.q470();
    case 1:
      return answers_.z3m();
    default:
      return answers_.report();
  }
}

std::vector<std::uint8_t> SampleNoise::noise(NoiseClass noise, const Message& answer) {
  std::vector<std::uint8_t> bytes;
  switch (noise) {
    case NoiseClass::FalseStart: {
      static const std::array<std::vector<std::uint8_t>, 4> starts{
          {{0x01, 0x02},
           {0x37, 0x59},
           {0x1B, 0x1B, 0x45, 0x02, 0x01},
           {0x1B, 0x1B, 0x45, 0x02, 0x02}}};
      // The random run has 1 to 8 bytes, and the start sequence is inserted anywhere from its
      // front to its end; with 3 bytes and position 3, the start comes after all of them.
      bytes.resize(static_cast<std::size_t>(number(1, 8)));
      for (auto& b : bytes) b = static_cast<std::uint8_t>(number(0, 0xFF));
      const auto& start = starts[static_cast<std::size_t>(number(0, 3))];
      bytes.insert(bytes.begin() + number(0, static_cast<int>(bytes.size())), start.begin(),
                   start.end());
      break;
    }
    case NoiseClass::AnswerHead: {
      const Message other = anyAnswer();
      bytes.assign(other.bytes.begin(),
                   other.bytes.begin() + number(1, static_cast<int>(other.bytes.size()) - 1));
      break;
    }
    case NoiseClass::AnswerSlice: {
      const Message other = anyAnswer();
      const int size = static_cast<int>(other.bytes.size());
      // The slice never begins at the first byte and holds at least one byte; with size 10 and
      // from = 4, it ends anywhere from 5 to 10.
      const int from = number(1, size - 1);
      bytes.assign(other.bytes.begin() + from, other.bytes.begin() + number(from + 1, size));
      break;
    }
    case NoiseClass::OtherFamily:
      // Only a framed answer gets a legacy packet; an answer of any other kind, reports included,
      // gets a framed one.
      bytes = answer.kind == MessageKind::Framed ? answers_.z3m().bytes : answers_.q470().bytes;
      break;
    case NoiseClass::ReportText:
      bytes = {0x37, 0x59};
      for (int i = number(0, 20); i > 0; --i) {
        // About one byte in five is 0x1F and the rest are printable. Nothing terminates the text.
        bytes.push_back(number(0, 4) == 0 ? 0x1F : static_cast<std::uint8_t>(number(0x20, 0x7E)));
      }
      break;
    case NoiseClass::ProtocolBytes:
      bytes.resize(static_cast<std::size_t>(number(1, 64)));
      for (auto& b : bytes) {
        b = kProtocolBytes[static_cast<std::size_t>(number(0, kProtocolBytes.size() - 1))];
      }
      break;
    case NoiseClass::AnyBytes:
      bytes.resize(static_cast<std::size_t>(number(1, 64)));
      for (auto& b : bytes) b = static_cast<std::uint8_t>(number(0, 0xFF));
      break;
  }
  return bytes;
}

Message SampleNoise::deviant(Deviation deviation) {
  switch (deviation) {
    case Deviation::WrongChecksum: {
      Message m = answers_.q470();
      // XOR with a value from 1 to 0xFF always changes the chosen byte, either 11 or 12.
      m.bytes[11 + static_cast<std::size_t>(number(0, 1))] ^=
          static_cast<std::uint8_t>(number(1, 0xFF));
      return m;
    }
    case Deviation::LengthTooSmall:
    case Deviation::LengthTooLarge: {
      Message m = answers_.z3m();
      // The menu answer is known by its size whatever N says; the others are not.
      // A body of at least one byte, so that N can be stated too small.
      while ((m.bytes[4] == 0x69 && m.bytes[5] == 0xFF) || m.bytes.size() < 8) m = answers_.z3m();
      // N is little-endian in bytes 2 and 3, so 0x05 0x01 reads as 261.
      const int n = m.bytes[2] + 256 * m.bytes[3];
      const int stated =
          deviation == Deviation::LengthTooSmall ? number(0, n - 1) : n + number(1, 40);
      m.bytes[2] = static_cast<std::uint8_t>(stated);
      m.bytes[3] = static_cast<std::uint8_t>(stated >> 8);
      return m;
    }
    case Deviation::MenuLength0D: {
      MenuBlock block{};
      for (auto& b : block) b = static_cast<std::uint8_t>(number(0, 0xFF));
      Message m{MessageKind::Legacy, menuSwitchResponse(block)};
      // Only the low byte of N is overwritten; the high byte keeps what the encoder wrote.
      m.bytes[2] = 0x0D;
      return m;
    }
  }
  // Reached only for a value outside the enumeration, giving an empty message.
  return {};
}

}  // namespace z3mq

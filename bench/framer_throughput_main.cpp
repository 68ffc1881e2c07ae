// How fast the stream framer takes the streams that cost it most, fed in reads of 64 bytes:
// mixed noise (every byte value, false starts of every kind with lengths drawn at random), text
// such as a run of false reports holds, and 01 02 repeated; each without silences and with a
// silence after every read. Prints a Markdown table: bytes per second and the longest single
// silence(), both in processor time (std::clock), so that a busy machine does not lower them.
//
// Usage: z3mq-framer-throughput [bytes per stream, default 1048576] [seed, default 29]
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <span>
#include <vector>

#include "link/stream_framer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kRead = 64;

std::uint8_t byteOf(std::mt19937& random, int low = 0, int high = 0xFF) {
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(low, high)(random));
}

// Random runs with false starts of every kind, each followed by a random length.
Bytes mixedNoise(std::size_t size, std::mt19937& random) {
  static const std::array<Bytes, 4> starts{
      {{0x01, 0x02}, {0x37, 0x59}, {0x1B, 0x1B, 0x45, 0x02, 0x01}, {0x1B, 0x1B, 0x45, 0x02, 0x02}}};
  Bytes bytes;
  while (bytes.size() < size) {
    const Bytes& start = starts[byteOf(random, 0, 3)];
    bytes.insert(bytes.end(), start.begin(), start.end());
    for (int i = byteOf(random, 0, 24); i > 0; --i) bytes.push_back(byteOf(random));
  }
  bytes.resize(size);
  return bytes;
}

// Printable text, field separators and report starts, with no end: every report start stays open.
Bytes textNoise(std::size_t size, std::mt19937& random) {
  Bytes bytes;
  while (bytes.size() < size) {
    bytes.push_back(0x37);
    bytes.push_back(0x59);
    for (int i = byteOf(random, 0, 8); i > 0; --i) {
      bytes.push_back(byteOf(random, 0, 7) == 0 ? 0x1F : byteOf(random, 0x20, 0x7E));
    }
  }
  bytes.resize(size);
  return bytes;
}

Bytes legacyStarts(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = i % 2 == 0 ? 0x01 : 0x02;
  return bytes;
}

// Bytes per second of processor time over the whole stream, a silence after every read or not.
double throughput(const Bytes& stream, bool silences) {
  z3mq::StreamFramer framer;
  std::size_t delivered = 0;
  const std::clock_t begin = std::clock();
  for (std::size_t at = 0; at < stream.size(); at += kRead) {
    delivered +=
        framer.feed(std::span(stream).subspan(at, std::min(kRead, stream.size() - at))).size();
    if (silences) delivered += framer.silence().size();
  }
  const double seconds = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
  // Keeps the work from being optimised away.
  if (delivered == static_cast<std::size_t>(-1)) std::puts("");
  return static_cast<double>(stream.size()) / seconds;
}

// The longest single silence(), in milliseconds, timed apart: reading the clock costs more than
// most silences.
double longestSilence(const Bytes& stream) {
  z3mq::StreamFramer framer;
  std::clock_t longest = 0;
  for (std::size_t at = 0; at < stream.size(); at += kRead) {
    framer.feed(std::span(stream).subspan(at, std::min(kRead, stream.size() - at)));
    const std::clock_t before = std::clock();
    framer.silence();
    longest = std::max(longest, std::clock() - before);
  }
  return 1000.0 * static_cast<double>(longest) / CLOCKS_PER_SEC;
}

}  // namespace

int main(int argc, char** argv) {
  const long size = argc > 1 ? std::atol(argv[1]) : 1 << 20;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 29;
  if (size <= 0) {
    std::fprintf(stderr, "usage: z3mq-framer-throughput [bytes per stream] [seed]\n");
    return 2;
  }
  std::mt19937 random(seed);
  const auto bytes = static_cast<std::size_t>(size);
  const std::array<std::pair<const char*, Bytes>, 3> streams{{
      {"mixed noise", mixedNoise(bytes, random)},
      {"text-like noise", textNoise(bytes, random)},
      {"01 02 repeated", legacyStarts(bytes)},
  }};
  std::printf(
      "| %ld bytes, reads of %zu | no silence | silence after every read | longest silence() |\n",
      size, kRead);
  std::printf("|---|---|---|---|\n");
  for (const auto& [name, stream] : streams) {
    std::printf("| %s | %.2f MB/s | %.2f MB/s | %.3f ms |\n", name, throughput(stream, false) / 1e6,
                throughput(stream, true) / 1e6, longestSilence(stream));
    std::fflush(stdout);
  }
  return 0;
}

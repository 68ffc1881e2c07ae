// Feeds arbitrary bytes to the framer, cut into reads by the input's first bytes with silences
// after some reads, and checks that every delivered message is complete by its kind's rule, fits
// the buffer, appears in the input in order without overlapping the one before, and that cuts
// between silences change nothing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "link/stream_framer.h"

namespace {

using z3mq::Message;
using z3mq::MessageKind;
using z3mq::StreamFramer;

void require(bool condition) {
  if (!condition) std::abort();
}

std::size_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] + 256u * b[at + 1];
}

void checkComplete(const Message& m) {
  const std::vector<std::uint8_t>& b = m.bytes;
  const std::size_t n = b.size();
  require(n <= StreamFramer::kCapacity);
  switch (m.kind) {
    case MessageKind::Legacy: {
      require(n >= 7 && b[0] == 0x01 && b[1] == 0x02 && b[n - 2] == 0x03 && b[n - 1] == 0x04);
      // Its N + 7 bytes, the menu answer's 18, or else its first trailer (for the menu answer,
      // the first from its 18th byte on).
      const bool menu = b[4] == 0x69 && b[5] == 0xFF;
      const std::array<std::uint8_t, 2> trailer{0x03, 0x04};
      const auto first = std::search(b.begin() + std::min<std::size_t>(n, menu ? 16 : 5), b.end(),
                                     trailer.begin(), trailer.end());
      require(n == le16(b, 2) + 7 || (menu && n == 18) || first == b.end() - 2);
      break;
    }
    case MessageKind::Framed:
      require(n >= 13 && b[0] == 0x1B && b[1] == 0x1B && b[2] == 0x45 && b[3] == 0x02 &&
              (b[4] == 0x01 || b[4] == 0x02) && n == 13 + le16(b, 7));
      break;
    case MessageKind::AuxReport:
      // Text: no control byte but the field separator.
      require(n >= 3 && b[0] == 0x37 && b[1] == 0x59 && b[n - 1] == 0x00 &&
              std::none_of(b.begin() + 2, b.end() - 1,
                           [](std::uint8_t c) { return c == 0x7F || (c < 0x20 && c != 0x1F); }));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Byte 0: bits 0-2 say how many of the next bytes describe reads, used in turn (bits 0-6: the
  // read's size less one; bit 7: a silence follows it); bits 3-7 repeat the rest up to 32 times,
  // so that messages can outgrow the buffer.
  const std::size_t cutCount = std::min<std::size_t>(data[0] & 0x07, size - 1);
  const std::span<const std::uint8_t> cuts(data + 1, cutCount);
  const std::span<const std::uint8_t> body(data + 1 + cutCount, size - 1 - cutCount);
  std::vector<std::uint8_t> stream;
  for (int i = 0; i <= (data[0] >> 3); ++i) stream.insert(stream.end(), body.begin(), body.end());

  StreamFramer chunked;
  StreamFramer whole;  // one read per stretch between silences
  std::vector<Message> fromChunks;
  std::vector<Message> fromStretches;
  const auto keep = [](std::vector<Message> messages, std::vector<Message>& into) {
    for (Message& m : messages) {
      checkComplete(m);
      into.push_back(std::move(m));
    }
  };
  std::size_t stretchStart = 0;
  for (std::size_t at = 0, read = 0; at < stream.size(); ++read) {
    const std::uint8_t cut = cutCount == 0 ? 0x7F : cuts[read % cutCount];
    const std::size_t n = cutCount == 0
                              ? stream.size()
                              : std::min<std::size_t>((cut & 0x7Fu) + 1u, stream.size() - at);
    keep(chunked.feed(std::span(stream).subspan(at, n)), fromChunks);
    at += n;
    if ((cut & 0x80) != 0 || at == stream.size()) {
      keep(whole.feed(std::span(stream).subspan(stretchStart, at - stretchStart)), fromStretches);
      stretchStart = at;
      require(chunked.holding() == whole.holding());
    }
    if ((cut & 0x80) != 0) {
      keep(chunked.silence(), fromChunks);
      keep(whole.silence(), fromStretches);
      require(chunked.holding() == whole.holding());
    }
  }

  std::size_t from = 0;
  for (const Message& m : fromChunks) {
    const auto found =
        std::search(stream.begin() + from, stream.end(), m.bytes.begin(), m.bytes.end());
    require(found != stream.end());
    from = static_cast<std::size_t>(found - stream.begin()) + m.bytes.size();
  }

  require(fromStretches.size() == fromChunks.size());
  for (std::size_t i = 0; i < fromChunks.size(); ++i) {
    require(fromStretches[i].kind == fromChunks[i].kind &&
            fromStretches[i].bytes == fromChunks[i].bytes);
  }
  return 0;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/message.h"

namespace z3mq {

// Where a secret text lies inside one whole message: its first byte and its length.
struct SecretSpan {
  std::size_t at = 0;
  std::size_t size = 0;
};

// Every secret text a message carries, in either direction: the Wi-Fi password and the
// Bluetooth PIN code of a Q470's settings answers and of the host's write requests for them, and
// those of a Z3M's module information answer. A text is cut where the message ends and at its
// first zero byte, as the program reads it.
std::vector<SecretSpan> secretSpans(MessageKind kind, std::span<const std::uint8_t> message);

// Bytes the host writes, whose kind follows from their start.
std::vector<SecretSpan> sentSecretSpans(std::span<const std::uint8_t> bytes);

using SecretTexts = std::vector<std::vector<std::uint8_t>>;

// The bytes of each secret of secretSpans, in order.
SecretTexts secretTexts(MessageKind kind, std::span<const std::uint8_t> message);

// Puts other texts in place of the secrets in place, each as long as the one it replaces (a
// message whose secrets do not match them in number and lengths stays as it is); a Q470 frame so
// changed gets the checksum its new bytes call for, when the one it came with held. Whether a
// byte changed.
bool replaceSecretBytes(MessageKind kind, std::span<std::uint8_t> message,
                        const SecretTexts& texts);

// Replaces every secret byte of a message by '*' in the same way.
bool maskSecretBytes(MessageKind kind, std::span<std::uint8_t> message);

}  // namespace z3mq

#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "link/message.h"
#include "record/secret_bytes.h"

namespace z3mq {

// One-line descriptions of what goes over the wire, for transcripts and errors: the request or
// answer by name with its key fields; a secret's bytes never show.
std::string describeSent(std::span<const std::uint8_t> bytes);
std::string describeReceived(const Message& message);

// "1B 1B 45 02"; each byte inside one of the secrets shows as "**".
std::string hexBytes(std::span<const std::uint8_t> bytes,
                     const std::vector<SecretSpan>& secrets = {});

}  // namespace z3mq

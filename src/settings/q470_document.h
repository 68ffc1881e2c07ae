#pragma once

#include <string>
#include <string_view>

#include "framed/codec/network_capability.h"
#include "framed/codec/network_settings.h"
#include "framed/codec/print_settings.h"
#include "settings/json_fields.h"
#include "settings/q470_held_bytes.h"

namespace z3mq {

// The printing page's Black Mark group and its switch, as a document names them.
inline constexpr std::string_view kBlackMarkGroup = "Black Mark";
inline constexpr std::string_view kBlackMarkMode = "Black Mark Mode";

// What a Q470 printer says about itself, as the information panel shows it.
struct Q470PrinterIdentity {
  std::string modelName;
  std::string firmwareVersion;
  std::string fontVersion;
  std::string serialNumber;
  std::string capabilityCode;  // the second word of the firmware text: "USEW", ...

  bool operator==(const Q470PrinterIdentity&) const = default;
};

// A Q470 settings document: identity, the printing page and the network groups it carries.
struct Q470Document {
  Q470PrinterIdentity identity;
  PrintSettings printing;
  NetworkSettings network;
  NetworkGroups networkGroups;
  // Bytes the printer holds that the values above would not write back: the document carries
  // them in place of the value (a number for a list byte no item stands for, a distance in
  // eighths of a millimetre, the Paper Saving bytes in hexadecimal).
  HeldValues held;
};

Json q470IdentityJson(const Q470PrinterIdentity& identity);

// {"family": "q470", "identity": ..., "printing": ..., "network": ...}: lists as the item texts
// of the pages, grouped and named as the pages show them.
Json q470DocumentJson(const Q470Document& document);

// Reads a document that q470DocumentJson produced. Every list needs one of its items (or the
// held bytes of a value none of them stands for, which the client's write sends as they are), every
// written value its type; the identity and what the printer only reports (Auto Cut mode,
// hardware addresses) are not read: they, and the network groups the document leaves out, keep
// the values of `base`. Throws DocumentError naming the first bad field.
Q470Document q470DocumentFromJson(const Json& document, const Q470Document& base = {});

// Documents written by 0.1.0 named the two custom switches by control id ("1087", "1086"):
// the current name of such a key, or the key itself.
std::string_view currentQ470Key(std::string_view key);

}  // namespace z3mq

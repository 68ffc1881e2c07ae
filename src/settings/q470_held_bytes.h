#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framed/codec/frame.h"
#include "framed/codec/network_settings.h"

namespace z3mq {

struct Q470Document;

// Bytes a Q470 printer holds that the page's values alone would not write back: a list byte no
// item stands for (a code page without a row, Wi-Fi mode 01, baud rate 31), a Black Mark distance
// that is no whole number of millimetres, a Paper Saving answer of no level. The rule is one for
// every field: whenever a write of the value as read would send other bytes than the printer
// holds, the held bytes travel in the document and the client's write sends them back. They
// stand while the value keeps sending `sent`; a value changed since sends its own bytes.
struct FieldHeldBytes {
  std::vector<std::uint8_t> wire;  // as the read answer carried them, in write order
  std::vector<std::uint8_t> sent;  // what the value they show would send instead
};
// By the field's place in the document: "Serial Settings.Baudrate", "WIFI Info.Mode".
using HeldValues = std::map<std::string, FieldHeldBytes, std::less<>>;

std::string heldKey(std::string_view group, std::string_view label);

// Whether group.label is a network text (SSID, Password, Device name, PIN-Code): held bytes of a
// text are those the code page cannot show, or a text cut at a zero byte.
bool holdsText(std::string_view group, std::string_view label);

// How many bytes field group.label holds on the wire, or 0 for a field that never holds bytes
// of its own.
std::size_t heldWidth(std::string_view group, std::string_view label);

// After one read answer has been applied to `document`: notes the bytes of its fields and what
// a write of the values they show would send instead.
void collectHeldBytes(const FrameView& answer, Q470Document& document);

// After a document has been read from a file: what each held value's field sends as the document
// stands, so that the held bytes stand until the value is changed.
void noteWhatHeldValuesReplace(Q470Document& document);

// The held bytes of group.label that still stand, or nullopt. With `valueShown` (the value is an
// item, a text without control characters), only when the value would send other bytes: those a
// document must carry in place of the value.
std::optional<std::span<const std::uint8_t>> standingHeldBytes(const Q470Document& document,
                                                               std::string_view group,
                                                               std::string_view label,
                                                               bool valueShown);

// Puts the held bytes that still stand into the write requests built from the document's values.
void applyHeldBytes(const Q470Document& document, std::vector<FramedRequest>& requests);

// The network settings with each text whose held bytes stand left empty: what the write encodes
// from the texts themselves.
NetworkSettings networkWithoutHeldTexts(const Q470Document& document);

}  // namespace z3mq

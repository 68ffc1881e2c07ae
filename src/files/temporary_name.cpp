/*
 * Makes the temporary file name for a save: the target's file name cut to at most 64 bytes, then a
 * dot, 16 random hex digits and ".saving".
 */
#include <cstdio>
#include <random>

#include "files/file_being_written.h"

namespace z3mq {

std::filesystem::path temporaryName(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  constexpr std::size_t kKept = 64;  // bytes of the target's name, whole characters only
  std::string name = pathText(target.filename());
  // The cut steps back over UTF-8 continuation bytes: if byte 64 continues a character that starts
  // at byte 63, the name keeps 63 bytes.
  if (name.size() > kKept) {
    std::size_t cut = kKept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return pathFromUtf8(name + "." + std::string(suffix) + ".saving");
}

}  // namespace z3mq

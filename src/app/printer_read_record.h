#pragma once

#include "legacy/codec/information.h"
#include "legacy/codec/menu_block.h"
#include "link/message.h"
#include "settings/q470_document.h"

namespace z3mq {

// What the connected printer has told the window about itself, as a settings document carries
// it: its identity, whether its settings have arrived, and (Q470) which network groups it
// answered for. The pages hold the values themselves.
class PrinterReadRecord {
 public:
  // A new connection: nothing is known of the printer yet.
  void clear() { *this = {}; }
  // Every message the printer sends, as it is handed to the pages.
  void observe(const Message& message);

  // The Black Mark answer, which ends the printing part of the read chain, has arrived.
  bool q470SettingsRead() const { return q470SettingsRead_; }
  // Identity and the network groups answered; its settings are not kept here.
  const Q470Document& q470() const { return q470_; }

  bool z3mMenuRead() const { return z3mMenuRead_; }
  const PrinterInformation& z3mIdentity() const { return z3mIdentity_; }
  // The menu block of the last menu answer, as the printer holds it.
  const MenuBlock& z3mMenuBlock() const { return z3mMenuBlock_; }

 private:
  void observeFramed(const Message& message);
  void observeLegacy(const Message& message);

  Q470Document q470_;
  bool q470SettingsRead_ = false;
  PrinterInformation z3mIdentity_;
  bool z3mMenuRead_ = false;
  MenuBlock z3mMenuBlock_{};
};

}  // namespace z3mq

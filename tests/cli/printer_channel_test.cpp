// The client's side of a link, without a printer: messages handed over as the receive worker does.
#include "cli/printer_channel.h"

#include <gtest/gtest.h>

#include "link/linux/linux_link.h"

namespace z3mq {
namespace {

// A printer that resets may have answered before it went: nothing that came before the reopen
// is taken for an answer after it.
TEST(PrinterChannel, ReopeningDropsWhatCameBefore) {
  LinuxLink link;
  PrinterChannel channel(link);
  channel.setReopen([] { return true; });
  channel.onMessage(Message{MessageKind::Legacy, {0x1B, 0x1B, 0x69}});
  ASSERT_TRUE(channel.reopen());
  EXPECT_FALSE(channel.next(MessageKind::Legacy, std::chrono::steady_clock::now()));
}

}  // namespace
}  // namespace z3mq

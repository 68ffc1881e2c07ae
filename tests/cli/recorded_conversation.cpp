// Replays one recording of tests/recordings through the client: the client command it holds,
// run against the recorded printer, must give the exit status it gave live and, where NAME.out
// lies beside it, the same output (the device's path put as {device}); the simulator must find
// every request as recorded.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/client_process.h"
#include "cli/sim_process.h"
#include "record/recording_format.h"

namespace {

using namespace z3mq;
using namespace z3mq::testing;
namespace fs = std::filesystem;

// The recorded command without where the printer was and how the recording was made.
std::vector<std::string> replayableCommand(const RecordingHeader& header) {
  static const std::vector<std::string> kWithValue{"--device", "--record", "--trace", "--settle"};
  std::vector<std::string> command;
  for (std::size_t i = 0; i < header.command.size(); ++i) {
    const std::string& word = header.command[i];
    const std::string name = word.substr(0, word.find('='));
    const bool valued = std::find(kWithValue.begin(), kWithValue.end(), name) != kWithValue.end();
    if (valued && name == word) ++i;
    if (valued || word == "--redact") continue;
    command.push_back(word);
  }
  const auto given = [&](const std::string& option) {
    return std::any_of(command.begin(), command.end(),
                       [&](const std::string& word) { return word.rfind(option, 0) == 0; });
  };
  if (!given("--family")) command.insert(command.end(), {"--family", header.family});
  if (!given("--link")) command.insert(command.end(), {"--link", header.link});
  return command;
}

std::string withoutDevice(std::string text, const std::string& path) {
  for (std::size_t at; (at = text.find(path)) != std::string::npos;) {
    text.replace(at, path.size(), "{device}");
  }
  return text;
}

int fail(const std::string& what) {
  std::cerr << what << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: recorded_conversation RECORDING");
  const fs::path recording = fs::absolute(argv[1]);
  Recording parsed;
  try {
    parsed = parseRecording(fileContents(recording));
  } catch (const RecordingError& error) {
    return fail(recording.string() + ": " + error.what());
  }
  if (parsed.header.command.empty()) return fail("the recording holds no client command");
  // A document the command names lies beside the recording.
  if (::chdir(recording.parent_path().c_str()) != 0) return fail("cannot enter its folder");

  SimProcess replay({"--replay", recording.string(), "--replay-speed", "0"});
  const std::string device = replay.firstLine();
  std::vector<std::string> command = replayableCommand(parsed.header);
  command.insert(command.end(), {"--device", device, "--settle", "0"});
  const ClientResult client = runClient(command);
  // A replay the client left before its end would wait for the next request.
  replay.terminate();
  const ClientResult served = replay.finish();

  int failures = 0;
  const int expected = parsed.header.exitStatus.value_or(0);
  if (client.status != expected) {
    std::cerr << "the client ended with " << client.status << ", live with " << expected << ":\n"
              << client.err << std::endl;
    ++failures;
  }
  fs::path out = recording;
  out.replace_extension(".out");
  if (fs::exists(out) && withoutDevice(client.out, device) != fileContents(out)) {
    std::cerr << "the client's output differs from the live run's:\n"
              << client.out << "\n-- live:\n"
              << fileContents(out) << std::endl;
    ++failures;
  }
  if (served.status != 0) {
    std::cerr << "the replay did not match (status " << served.status << "):\n"
              << served.err << std::endl;
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

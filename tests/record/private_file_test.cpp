// Files that may hold secrets: private, never over an existing file, whole or not at all.
#include "record/private_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace z3mq {
namespace {

namespace fs = std::filesystem;

class PrivateFileTest : public ::testing::Test {
 protected:
  // Each test gets its own new directory, because mkdtemp fills in the XXXXXX in place; TearDown
  // deletes it and everything in it, so every file count starts from zero.
  fs::path directory_ = [] {
    char name[] = "/tmp/z3mq-private-XXXXXX";
    return fs::path(::mkdtemp(name));
  }();
  void TearDown() override { fs::remove_all(directory_); }

  std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Counts entries of every kind, so a temporary file or directory that PrivateFile left behind
  // would raise the count.
  std::size_t filesInDirectory() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory_), {}));
  }
};

TEST_F(PrivateFileTest, IsWrittenWholeForItsOwnerOnly) {
  const fs::path path = directory_ / "talk.jsonl";
  {
    PrivateFile file(path);
    EXPECT_FALSE(fs::exists(path));  // nothing under the name until it is whole
    file.commit("secret\n");
  }
  EXPECT_EQ(read(path), "secret\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Only the permission bits are compared: the owner may read and write, and group and others get
  // nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // A count of one shows that anything used to write the file before commit is gone once the
  // object is destroyed.
  EXPECT_EQ(filesInDirectory(), 1u);
}

TEST_F(PrivateFileTest, OneNeverCommittedLeavesNothing) {
  { PrivateFile file(directory_ / "talk.jsonl"); }
  EXPECT_EQ(filesInDirectory(), 0u);
}

struct Refusal {
  const char* name;
  const char* what;
};

class PrivateFileRefuses : public PrivateFileTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PrivateFileRefuses, BeforeAnythingIsWritten) {
  const std::string c = GetParam().name;
  fs::path path = directory_ / "talk.jsonl";
  // Each case sets up a different obstacle at the target path before the constructor runs, so the
  // refusal must come before any write.
  if (c == "ExistingFile") std::ofstream(path) << "kept";
  if (c == "Directory") fs::create_directory(path);
  if (c == "MissingFolder") path = directory_ / "missing" / "talk.jsonl";
  try {
    PrivateFile file(path);
    FAIL() << "accepted";
  } catch (const PrivateFileError& error) {
    const std::string text = error.what();
    // rfind from position 0 matches only at the start, so the message must begin with the path and
    // then ": ".
    EXPECT_EQ(text.rfind(path.string() + ": ", 0), 0u) << text;
    EXPECT_NE(text.find(GetParam().what), std::string::npos) << text;
  }
  if (c == "ExistingFile") {
    EXPECT_EQ(read(path), "kept");
  }
  // MissingFolder creates nothing, so the directory stays empty. The other two cases keep their
  // one obstacle and add no file.
  EXPECT_EQ(filesInDirectory(), c == "MissingFolder" ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrivateFileRefuses,
                         ::testing::Values(Refusal{"ExistingFile", "exists already"},
                                           Refusal{"Directory", "is a directory"},
                                           Refusal{"MissingFolder", "No such file or directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrivateFileTest, AFileThatAppearedMeanwhileIsKept) {
  const fs::path path = directory_ / "talk.jsonl";
  PrivateFile file(path);
  // Another writer creates the target between construction and commit. Commit must then throw and
  // leave that writer's content alone.
  std::ofstream(path) << "theirs";
  EXPECT_THROW(file.commit("mine"), PrivateFileError);
  EXPECT_EQ(read(path), "theirs");
  EXPECT_EQ(filesInDirectory(), 1u);
}

TEST(PathForDevice, AddsTheDeviceNameBeforeTheExtension) {
  EXPECT_EQ(pathForDevice("out/talk.jsonl", "/dev/ttyACM0"), fs::path("out/talk-ttyACM0.jsonl"));
  // The escaped literal is a Windows device path, and only its last component, COM5, goes into the
  // name; with no extension the suffix goes at the end.
  EXPECT_EQ(pathForDevice("talk", "\\\\.\\COM5"), fs::path("talk-COM5"));
}

}  // namespace
}  // namespace z3mq

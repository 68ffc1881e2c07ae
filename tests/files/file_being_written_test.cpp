// Files saved whole: a unique temporary, flushed, renamed; exclusive names; private modes.
#include "files/file_being_written.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>

#include "support/file_size_limit.h"
#endif

namespace z3mq {
namespace {

namespace fs = std::filesystem;

class FileBeingWrittenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("z3mq-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every file in the folder: no temporary may be left behind.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      found.insert(pathText(entry.path().filename()));
    }
    return found;
  }

  fs::path folder_;
};

TEST_F(FileBeingWrittenTest, ReplacesTheTargetWholeAndLeavesNoTemporary) {
  const fs::path target = folder_ / pathFromUtf8("김철수 설정.json");
  ASSERT_EQ(replaceFileWhole(target, "old", FileAccess::Usual), std::nullopt);
  ASSERT_EQ(replaceFileWhole(target, "new contents", FileAccess::Usual), std::nullopt);
  EXPECT_EQ(contents(target), "new contents");
  EXPECT_EQ(names(), std::set<std::string>{"김철수 설정.json"});
}

TEST_F(FileBeingWrittenTest, AnAbandonedFileRemovesItsTemporaryAndKeepsTheTarget) {
  const fs::path target = folder_ / "kept.json";
  ASSERT_EQ(replaceFileWhole(target, "good", FileAccess::Usual), std::nullopt);
  {
    FileBeingWritten file(target, FileAccess::Usual);
    file.write("half");
    EXPECT_TRUE(fs::exists(file.temporary()));
  }
  EXPECT_EQ(contents(target), "good");
  EXPECT_EQ(names(), std::set<std::string>{"kept.json"});
}

TEST_F(FileBeingWrittenTest, AFolderThatDoesNotExistIsAFailureNotAnException) {
  const auto failure = replaceFileWhole(folder_ / "none" / "x.json", "x", FileAccess::Usual);
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("cannot create a file in"), std::string::npos) << *failure;
}

// Several threads (--all saves printers at once) claiming one name each get a name of their own,
// and every file holds the contents of the one that claimed it.
TEST_F(FileBeingWrittenTest, NamesClaimedAtOnceAreNeverShared) {
  constexpr int kSavers = 8;
  std::vector<std::thread> savers;
  std::vector<FileBeingWritten::Claimed> claims(kSavers);
  ASSERT_EQ(replaceFileWhole(folder_ / "SN_1.json", "there before", FileAccess::Usual),
            std::nullopt);
  for (int i = 0; i < kSavers; ++i) {
    savers.emplace_back([&, i] {
      FileBeingWritten file(folder_ / "backup.json", FileAccess::Private);
      file.write("saver " + std::to_string(i));
      claims[static_cast<std::size_t>(i)] = file.commitUnderNewName(
          [](int attempt) { return "SN_" + std::to_string(attempt) + ".json"; });
    });
  }
  for (std::thread& saver : savers) saver.join();
  std::set<fs::path> paths;
  for (int i = 0; i < kSavers; ++i) {
    const auto& claim = claims[static_cast<std::size_t>(i)];
    ASSERT_EQ(claim.error, "");
    EXPECT_EQ(contents(claim.path), "saver " + std::to_string(i));
    paths.insert(claim.path);
  }
  EXPECT_EQ(paths.size(), static_cast<std::size_t>(kSavers));
  EXPECT_EQ(contents(folder_ / "SN_1.json"), "there before");
  EXPECT_EQ(names().size(), static_cast<std::size_t>(kSavers) + 1);
}

TEST(TemporaryName, SaysWhatItBecomesAndStaysShort) {
  const std::string longName(250, 'A');
  const std::string name = pathText(temporaryName(pathFromUtf8("/x/" + longName)));
  EXPECT_TRUE(name.starts_with(std::string(64, 'A') + ".")) << name;
  EXPECT_TRUE(name.ends_with(".saving"));
  EXPECT_LT(name.size(), 100U);
  EXPECT_NE(pathText(temporaryName("a.json")), pathText(temporaryName("a.json")));
  // A cut never splits a character: "가" is three bytes.
  std::string korean;
  for (int i = 0; i < 30; ++i) korean += "가";
  EXPECT_TRUE(
      pathText(temporaryName(pathFromUtf8(korean))).starts_with(korean.substr(0, 63) + "."));
}

#ifndef _WIN32

mode_t modeOf(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(::lstat(file.c_str(), &status), 0);
  return status.st_mode & 07777;
}

// Backups and traces are private from the moment they exist; a file the user made private stays
// so when saved again, and a link keeps pointing at the file it names.
TEST_F(FileBeingWrittenTest, ModesAndLinksAreKept) {
  const mode_t mask = ::umask(022);
  const fs::path secret = folder_ / "secret.json";
  ASSERT_EQ(replaceFileWhole(secret, "a", FileAccess::Private), std::nullopt);
  EXPECT_EQ(modeOf(secret), 0600U);

  const fs::path shared = folder_ / "shared.json";
  ASSERT_EQ(replaceFileWhole(shared, "a", FileAccess::Usual), std::nullopt);
  EXPECT_EQ(modeOf(shared), 0644U);
  fs::permissions(shared, fs::perms(0600));
  ASSERT_EQ(replaceFileWhole(shared, "b", FileAccess::Usual), std::nullopt);
  EXPECT_EQ(modeOf(shared), 0600U);

  const fs::path link = folder_ / "link.json";
  fs::create_symlink(shared, link);
  ASSERT_EQ(replaceFileWhole(link, "through the link", FileAccess::Usual), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(shared), "through the link");

  const fs::path folders = folder_ / "state" / "z3mq" / "backups";
  ASSERT_EQ(createFolders(folders, FileAccess::Private), std::nullopt);
  EXPECT_EQ(modeOf(folder_ / "state"), 0700U);
  EXPECT_EQ(modeOf(folders), 0700U);
  ::umask(mask);
}

// A full disk, as a file size limit makes one: the save fails, says why, and the file that was
// there is untouched (never written onto, never half-replaced).
TEST_F(FileBeingWrittenTest, AWriteThatFailsLeavesTheTargetAsItWas) {
  const fs::path target = folder_ / "good.json";
  ASSERT_EQ(replaceFileWhole(target, "good", FileAccess::Usual), std::nullopt);
  std::optional<std::string> failure;
  FileBeingWritten::Claimed claim;
  {
    const FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.applied());
    failure = replaceFileWhole(target, std::string(5000, 'x'), FileAccess::Usual);
    FileBeingWritten claimed(folder_ / "x.json", FileAccess::Private);
    claimed.write(std::string(5000, 'y'));
    claim = claimed.commitUnderNewName([](int) { return "new.json"; });
  }

  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("cannot write it"), std::string::npos) << *failure;
  EXPECT_NE(claim.error, "");
  EXPECT_EQ(contents(target), "good");
  EXPECT_EQ(names(), std::set<std::string>{"good.json"});
}

#endif

}  // namespace
}  // namespace z3mq

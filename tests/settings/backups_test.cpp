// Backups: where they go, their names, their modes, and how they are listed.
#include "settings/backups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "files/file_being_written.h"
#include "support/environment.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "support/file_size_limit.h"
#endif

namespace z3mq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

#ifdef _WIN32
constexpr const char* kStateVariable = "LOCALAPPDATA";
#else
constexpr const char* kStateVariable = "XDG_STATE_HOME";
#endif

class BackupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named as a Korean user's profile may be, so that every case goes through a path that is
    // not ASCII.
    state_ =
        fs::temp_directory_path() /
        pathFromUtf8("z3mq-backups-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "-김철수");
    fs::remove_all(state_);
    fs::create_directories(state_);
    setEnvironment(kStateVariable, pathText(state_).c_str());
  }
  void TearDown() override {
    setEnvironment(kStateVariable, nullptr);
    fs::remove_all(state_);
  }

  fs::path folder() const { return state_ / "z3mq" / "backups"; }
  void put(const std::string& name, const std::string& text) {
    fs::create_directories(folder());
    std::ofstream(folder() / name) << text;
  }

  fs::path state_;
};

const Json kDocument{{"family", "z3m"},
                     {"identity", {{"modelName", "Z3M"}, {"serialNumber", ""}}},
                     {"menu", Json::object()}};
const sys_seconds kNoon = sys_days{2026y / 12 / 12} + hours(12);

TEST_F(BackupsTest, TwoBackupsInOneSecondKeepBothAndAreListedNewestFirst) {
  const std::string first = saveBackup(kDocument, kNoon);
  const std::string second = saveBackup(kDocument, kNoon);
  const std::string later = saveBackup(kDocument, kNoon + seconds(1));
  EXPECT_EQ(fs::path(first).filename(), "Z3M_20261212T120000Z.json");
  EXPECT_EQ(fs::path(second).filename(), "Z3M_20261212T120000Z-2.json");
  put("notes.json", R"({"identity": {}})");                 // no backup time in the name
  put("Z3M_20261212T110000Z.txt", "{}");                    // not a document
  put("Z3M_2026121xT110000Z.json", R"({"identity": {}})");  // not a time
  const BackupList list = listBackups();
  ASSERT_EQ(list.backups.size(), 3U);
  EXPECT_EQ(list.backups[0].path, later);
  EXPECT_EQ(list.backups[1].path, second);
  EXPECT_EQ(list.backups[2].path, first);
  EXPECT_EQ(list.backups[2].time, "2026-12-12T12:00:00Z");
  EXPECT_EQ(list.backups[2].model, "Z3M");
  EXPECT_TRUE(list.damaged.empty());
}

// One damaged file named as a backup is named and passed over; the others stay listed.
TEST_F(BackupsTest, DamagedBackupsAreNamedAndSkipped) {
  saveBackup(kDocument, kNoon);
  put("A_20261212T110000Z.json", R"({"identity": {"modelName": 7}})");
  put("B_20261212T100000Z.json", R"({"identity": "Z3M"})");
  put("C_20261212T090000Z.json", "{ not json");
  const BackupList list = listBackups();
  ASSERT_EQ(list.backups.size(), 2U);
  EXPECT_EQ(list.backups[1].model, "") << "a model that is not a text is left empty";
  ASSERT_EQ(list.damaged.size(), 2U);
  for (const std::string& damaged : list.damaged) {
    EXPECT_TRUE(damaged.find("B_") != std::string::npos || damaged.find("C_") != std::string::npos)
        << damaged;
  }
}

TEST_F(BackupsTest, NoFolderYetListsNothing) {
  EXPECT_TRUE(listBackups().backups.empty());
}

// A printer named in Korean: its backup is named so, in the folder named so, and listed again.
TEST_F(BackupsTest, KoreanNamesAreKept) {
  Json korean = kDocument;
  korean["identity"]["modelName"] = "영수증";
  const std::string path = saveBackup(korean, kNoon);
  EXPECT_EQ(pathFromUtf8(path), folder() / pathFromUtf8("영수증_20261212T120000Z.json"));
  EXPECT_TRUE(fs::is_regular_file(pathFromUtf8(path)));
  const BackupList list = listBackups();
  ASSERT_EQ(list.backups.size(), 1U);
  EXPECT_EQ(list.backups[0].path, path);
  EXPECT_EQ(list.backups[0].model, "영수증");
}

#ifndef _WIN32

// A relative XDG_STATE_HOME would put backups wherever the client happens to run.
TEST_F(BackupsTest, ARelativeStateFolderIsNotUsed) {
  setEnvironment("XDG_STATE_HOME", "relative/state");
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  setEnvironment("HOME", pathText(state_ / "home").c_str());
  EXPECT_EQ(backupDirectory(), state_ / "home" / ".local" / "state" / "z3mq" / "backups");
  setEnvironment("HOME", nullptr);
  EXPECT_THROW(backupDirectory(), BackupError);
  setEnvironment("HOME", savedHome.c_str());
}

TEST_F(BackupsTest, BackupsAndTheirFolderArePrivate) {
  const std::string path = saveBackup(kDocument, kNoon);
  struct stat file {
  }, folderStatus{};
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  ASSERT_EQ(::stat(folder().c_str(), &folderStatus), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600U);
  EXPECT_EQ(folderStatus.st_mode & 0777, 0700U);
  EXPECT_EQ(std::filesystem::status(state_ / "z3mq").permissions(), fs::perms::owner_all);
}

// A backup that cannot be written throws, so that nothing is written to the printer, and leaves
// nothing that looks like a backup.
TEST_F(BackupsTest, ABackupThatCannotBeWrittenThrows) {
  Json large = kDocument;
  large["identity"]["partition"] = std::string(10000, 'x');
  fs::create_directories(folder());
  {
    const FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.applied());
    EXPECT_THROW(saveBackup(large, kNoon), BackupError);
  }
  EXPECT_TRUE(fs::is_empty(folder()));
}

#endif

}  // namespace
}  // namespace z3mq

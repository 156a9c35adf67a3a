// The folder walk: files in path order, links followed once, loops and
// dangling links noted, FIFOs passed over unopened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/folder_walk.h"

namespace velt::files {
namespace {

namespace fs = std::filesystem;

class FolderWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = fs::temp_directory_path() /
           ("velt-walk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(top_);
    fs::create_directories(top_ / "a" / "b");
  }
  void TearDown() override { fs::remove_all(top_); }

  void touch(const fs::path& path) { std::ofstream(top_ / path) << "x"; }
  std::string at(const char* relative) const { return (top_ / relative).string(); }

  fs::path top_;
};

TEST_F(FolderWalk, FilesLinksAndWhatIsPassedOver) {
  touch("a/z.der");
  touch("a/b/y.pem");
  touch("named.der");
  fs::create_directory_symlink("..", top_ / "a" / "b" / "up");  // a loop
  fs::create_symlink("nowhere", top_ / "a" / "dangling");
  fs::create_directory_symlink("b", top_ / "a" / "again");  // b, a second time
  fs::create_directories(top_ / "outside");
  touch("outside/w.der");
  fs::create_directory_symlink(top_ / "outside", top_ / "a" / "out");
  ASSERT_EQ(mkfifo(at("a/fifo").c_str(), 0600), 0);

  const Walk walk = walkInputs({at("named.der"), at("a"), "-"});
  std::vector<std::string> files;
  for (const WalkFile& f : walk.files) files.push_back(f.path + (f.named ? " (named)" : ""));
  EXPECT_EQ(files, (std::vector<std::string>{at("named.der") + " (named)", at("a/b/y.pem"),
                                             at("a/out/w.der"), at("a/z.der"), "- (named)"}));

  std::vector<std::string> problems;
  for (const WalkProblem& p : walk.problems) {
    EXPECT_EQ(p.kind, WalkProblem::Kind::kEntry);
    problems.push_back(p.path + ": " + p.message);
  }
  std::sort(problems.begin(), problems.end());
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                at("a/b/up") + ": a link back to '" + fs::canonical(top_ / "a").string() +
                    "', a folder it lies in (a loop), not followed",
                at("a/dangling") + ": a dangling link (to 'nowhere')"}));

  std::vector<std::string> passed;
  for (const PassedOver& p : walk.passedOver) passed.push_back(p.path + ": " + p.why);
  std::sort(passed.begin(), passed.end());
  EXPECT_EQ(passed, (std::vector<std::string>{at("a/again") + ": folder walked already",
                                              at("a/fifo") + ": FIFO"}));
}

TEST_F(FolderWalk, EmptyFoldersAndMissingPaths) {
  const Walk walk = walkInputs({at("a/b")});
  EXPECT_TRUE(walk.files.empty());
  EXPECT_TRUE(walk.problems.empty());
  // A path the system cannot reach is a named input, whose reading fails.
  const Walk missing = walkInputs({at("missing")});
  ASSERT_EQ(missing.files.size(), 1u);
  EXPECT_TRUE(missing.files[0].named);
}

}  // namespace
}  // namespace velt::files

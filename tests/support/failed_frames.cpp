#include "tests/support/failed_frames.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {
// The folder the program was started in, taken before any test moves into its temporary
// folder: ctest starts every test program in its build folder, so failed frames stay with
// the build that made them.
const std::filesystem::path g_StartFolder = std::filesystem::current_path();
}  // namespace

std::string FailedFramePath(const std::string& fileName) {
  std::string test = "outside_a_test";
  if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    test = std::string(info->test_suite_name()) + "." + info->name();
  }
  for (char& c : test)
    if (c == '/' || c == ' ') c = '_';
  const std::filesystem::path dir = g_StartFolder / "failed_frames" / test;
  std::filesystem::create_directories(dir);
  return (dir / fileName).string();
}

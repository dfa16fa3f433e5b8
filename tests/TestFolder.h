// A folder of the running test's own under the system's temporary folder:
// <prefix>-<pid>-<test name>, with the "/" of a parameterised test's name
// replaced, so that removing it removes all of it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace orv::test {

inline std::filesystem::path testFolder(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace orv::test

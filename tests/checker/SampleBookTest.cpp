// The sample book in book/ checks clean.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/checker/CheckerFixture.h"

namespace velmora {
namespace {

TEST(SampleBook, ChecksClean) {
    const std::vector<Finding> findings =
        checkBookFolder(std::filesystem::path(VELMORA_SOURCE_DIR) / "book");
    EXPECT_TRUE(findings.empty()) << test::listed(findings);
}

}  // namespace
}  // namespace velmora

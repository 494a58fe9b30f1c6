// A named pipe given as the picture: the loader must not block in the open,
// waiting for a writer that never comes, and gives no image.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/DirectFileLoad.h"

namespace {

TEST_F(DirectFileLoad, NamedPipeGivesNoImageWithoutBlockingTheOpen) {
    const std::string pipe = (folder_ / "pipe.bmp").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(Load(pipe), nullptr);
}

}  // namespace

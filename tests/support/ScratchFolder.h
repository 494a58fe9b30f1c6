#pragma once
// A fresh, empty folder of the running test's own, named after the test and
// the process, and removed at the end whatever permissions the test left on
// the folders inside it.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

class ScratchFolder {
public:
    ScratchFolder() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "_" + test->name() : "scratch";
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests' names
        name.append("_").append(std::to_string(getpid()));
        // create_directory makes only a new folder: a second one of the same
        // test, or one an earlier process of that number left, takes a number.
        for (int copy = 0;; ++copy) {
            root_ = std::filesystem::temp_directory_path() / name;
            if (copy > 0) root_ += std::string("_").append(std::to_string(copy));
            if (std::filesystem::create_directory(root_)) break;
        }
        root_ = std::filesystem::canonical(root_);  // as the programs print it
    }
    ~ScratchFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored, walk;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        // increment(), not ++: a name the walk cannot follow (Windows' long
        // ones) ends it rather than throwing out of a destructor.
        for (fs::recursive_directory_iterator it(root_, walk), end; !walk && it != end; it.increment(walk))
            if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // The absolute path of a name inside the folder.
    std::string Path(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

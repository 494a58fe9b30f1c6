#pragma once
// The command line called as a user calls it: each call in a scratch folder
// that is the start folder. Each call draws its dots as a fresh start of the
// program would, whatever calls came before in the process.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Files.h"
#include "support/FileSafety.h"

class CliTest : public file_safety::ScratchFolderTest {
protected:
    std::filesystem::path startFolder;
    std::ostringstream out, err;

    void SetUp() override {
        ScratchFolderTest::SetUp();
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(startFolder);
        ScratchFolderTest::TearDown();
    }

    int Run(std::vector<const char*> args, bool terminal = false) {
        args.insert(args.begin(), "stereogram");
        out.str("");
        err.str("");
        // A run makes the program's folder the current one.
        std::filesystem::current_path(folder);
        return RunCommandLine(static_cast<int>(args.size()), args.data(), out, err, terminal);
    }
    // Our sample depth maps, which the build draws beside the programs.
    static std::filesystem::path SampleMap(const char* name) {
        return std::filesystem::path(ExecutablePath()).parent_path() / "deepmaps" / name;
    }
    std::string Bytes(const std::filesystem::path& name) const { return file_safety::ReadBytes(folder / name); }
};

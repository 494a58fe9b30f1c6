#pragma once
// The wizard as start-up builds it, on the headless widget set: a fresh
// application, page 1, Module, pages 2 and 3 for every test, and a folder of
// the test's own for the pictures it makes.
#include <gtest/gtest.h>

#include <filesystem>

#include "Data.h"
#include "Dialogs.h"
#include "Forms.h"
#include "HeadlessWidgetSet.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "support/Pictures.h"
#include "support/ScratchFolder.h"

class WizardTest : public ::testing::Test {
protected:
    WizardTest();
    ~WizardTest() override;

    // Page 1's names and a press of "Вперёд>".
    void CheckFiles(const AnsiString& depthMap, const AnsiString& result);
    // From page 1 to page 3 with a good depth map and the given result name.
    void GoToPage3(const AnsiString& result);

    ScratchFolder folder;
    HeadlessProgram program;
    HeadlessWidgetSet& headless = program.headless;
    const AnsiString depthMap = folder.Path("map.bmp");  // MapWidth × MapHeight, written by the constructor

    static constexpr int MapWidth = 160;
    static constexpr int MapHeight = 40;
};

#pragma once
// A run that fails on page 3 and the user's way out, as one case of a table:
// what spoils the run, what the error box and the progress show, what must
// survive, and what the user corrects on page 1 before the run that saves.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/FileSafety.h"
#include "wizard/WizardFixture.h"

namespace recovery {

namespace fs = std::filesystem;
using file_safety::Listing;
using file_safety::ReadBytes;
using file_safety::WriteBytes;

inline const std::string kEarlier = "an earlier result that must survive";

struct RecoveryCase {
    const char* name;
    const char* result;     // in the test's folder, as typed on page 1
    // Between page 1's check and the run; returns the expected error, given
    // the names on page 1.
    std::function<AnsiString(const AnsiString& depthMap, const AnsiString& result)> spoil;
    const char* stage;      // the line left "В процессе"; null: none, the summary stays
    const char* kept;       // a file that must survive, or null
    const char* watched;    // the folder that must hold exactly...
    const char* listing;    // ...these names afterwards
    // On page 1: what the user changes before trying again.
    std::function<void(const ScratchFolder& folder)> correct;
    const char* savedAs;    // the corrected run's result
    int savedWidth;
};

// The lines of page 3's progress.
inline std::vector<AnsiString> Lines() {
    std::vector<AnsiString> lines;
    const TStrings& items = WizardStep3Form->ListBox1->Items();
    for (int i = 0; i < items.Count(); ++i) lines.push_back(items[i]);
    return lines;
}

// Named by its case, in test names and messages.
inline void PrintTo(const RecoveryCase& c, std::ostream* out) { *out << c.name; }

class RecoveryTest : public WizardTest, public ::testing::WithParamInterface<RecoveryCase> {
protected:
    // The case of the test: the run fails, and the corrected one saves.
    void ExpectErrorThenCorrectedSave() {
        const RecoveryCase& c = GetParam();
        const AnsiString result = folder.Path(c.result);
        GoToPage3(result);
        const AnsiString message = c.spoil(depthMap, result);
        const std::string keptBefore = c.kept ? ReadBytes(folder.Path(c.kept)) : "";

        headless.AnswerNextBox(mrOk);
        Application->HandleEvent([] { WizardStep3Form->StartButton->Click(); });

        ASSERT_EQ(headless.Boxes().size(), 1u);
        EXPECT_EQ(headless.Boxes()[0].kind, BoxKind::Exception);
        EXPECT_EQ(headless.Boxes()[0].text, message);
        ASSERT_FALSE(Lines().empty());
        if (c.stage) {
            EXPECT_EQ(Lines().back(), AnsiString(c.stage) + " В процессе");
        } else {  // failed before its first stage: page 3's four lines of summary
            EXPECT_EQ(Lines().size(), 4u);
            EXPECT_EQ(Lines().back().rfind("Используется текстура: ", 0), 0u) << Lines().back();
        }
        for (const TButton* button : {WizardStep3Form->PreviousButton, WizardStep3Form->StartButton,
                                      WizardStep3Form->CancelButton})
            EXPECT_TRUE(button->Enabled()) << button->Name();
        if (c.kept) {
            EXPECT_EQ(ReadBytes(folder.Path(c.kept)), keptBefore) << c.kept;
        }
        EXPECT_EQ(Listing(folder.Path(c.watched).c_str()), c.listing);

        WizardStep3Form->PreviousButton->Click();
        WizardStep2Form->PreviousButton->Click();
        ASSERT_TRUE(WizardStep1Form->Visible());
        c.correct(folder);
        WizardStep1Form->NextButton->Click();
        ASSERT_TRUE(WizardStep2Form->Visible()) << "page 1 refused the corrected names";
        WizardStep2Form->NextButton->Click();
        Application->HandleEvent([] { WizardStep3Form->StartButton->Click(); });

        EXPECT_EQ(headless.Boxes().size(), 1u) << "the corrected run showed an error";
        EXPECT_EQ(Lines().size(), 6u);
        EXPECT_EQ(SizeOfFile(folder.Path(c.savedAs)), std::make_pair(c.savedWidth, MapHeight));
    }
};

inline void WriteEarlierResult(const AnsiString& result) { WriteBytes(result.c_str(), kEarlier); }

inline void NameTheResult(const ScratchFolder& folder, const char* name) {
    WizardStep1Form->ResultFileName->SetText(folder.Path(name));
}

inline const char* const kLoading = "Загрузка карты глубины...";
inline const char* const kSaving = "Сохранение изображения...";
// A result that cannot be made fails before the first stage, before any work.
inline const char* const kBeforeTheStages = nullptr;

}  // namespace recovery

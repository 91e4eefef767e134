// A new version of the book swapped in under a running reader: the reader stays where it was
// (its page following the page's name), keeps every variable, flag, restart point and snapshot,
// runs the page's markup as its first build did, says what the new version cannot hold, and
// keeps the last good version when the new one has errors.
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/preview/PreviewFixture.h"

namespace velmora::test {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Property;

struct Replacement {
    std::string_view from;
    std::string_view to;
};

std::string edited(std::vector<Replacement> replacements) {
    std::string text = kPreviewBook;
    for (const Replacement& replacement : replacements) {
        text = replaced(text, replacement.from, replacement.to);
    }
    return text;
}

// In the yard, a side page opened from the gate, with variables and a flag set by the panel:
// restart point 0 and its snapshot were recorded on the gate before the key's flag was set.
bool startInTheYardWithState(PreviewRun& run) {
    return run.startInTheYard() && run.session.setVariable("coins", "7").empty() &&
           run.session.setVariable("lamp", "dark").empty() &&
           run.session.setFlag(kLamp, true).empty();
}

bool hasError(const std::vector<Finding>& findings) {
    return countFindings(findings, Severity::Error) > 0;
}

struct Edit {
    const char* what;
    std::vector<Replacement> replacements;
    const char* current;  // currentParagraph() after the reload
    int mainParagraph;    // the main page after it, where restart point 0 returns now
    const char* shows;    // a text the page shows after it ("" for an empty page)
    const char* note;     // what the one note says, or "" when there is none
    // The visits counted after it: the page is entered again in the new version, and counts
    // the visit only if it still does.
    int visits = 1;
    int bitmap = 0;  // a picture's bitmap the page draws after it, or 0
};

TEST(Reload, AnEditedBookIsShownWhereTheReaderStoodWithEveryStateKept) {
    const Edit edits[] = {
        {"the text of the page on screen changed",
         {{"The lamp is", "The old lamp is"}},
         "20 yard",
         10,
         "The old lamp is dark.",
         ""},
        {"a paragraph added, and a button to it",
         {{"[paragraph 30 key-page]",
           "[paragraph 40 well]\n<H>The well<J> Deep. <G>\n\n"
           "[paragraph 30 key-page]"},
          {"<m \"Back", "<g \"Look down the well\" @well> <m \"Back"}},
         "20 yard",
         10,
         "Look down the well",
         ""},
        {"the page on screen renumbered, its name kept",
         {{"[paragraph 20 yard]", "[paragraph 24 yard]"}},
         "24 yard",
         10,
         "The lamp is dark.",
         ""},
        {"the main page renumbered, its name kept",
         {{"[paragraph 10 gate]", "[paragraph 14 gate]"}},
         "20 yard",
         14,
         "The lamp is dark.",
         ""},
        {"a variable removed",
         {{"[variable 1 coins]\nname: coins\nkind: number\ncount: 100\n", ""},
          {"and hold<l %{coins}> <a> coins", "and hold no coins"}},
         "20 yard",
         10,
         "hold no coins",
         "variable 1 is no longer in the book"},
        {"a value list shortened under the value held",
         {{"values: lit | dim | dark", "values: lit | dim"}},
         "20 yard",
         10,
         "The lamp is .",
         "variable 0 lamp holds entry 2, past its 2 entries"},
        {"a number's range narrowed under the number held",
         {{"count: 100", "count: 5"}},
         "20 yard",
         10,
         "hold 7 coins",
         "variable 1 coins holds 7, outside 0 to 4"},
        {"the page on screen moved to another number without its name",
         {{"[paragraph 20 yard]", "[paragraph 29]"},
          {"<g \"Look into the yard\" @yard>", "<g \"Look into the yard\" 29>"}},
         "20",
         10,
         "",
         "paragraph 20 has no text now",
         0},
        {"a picture added to the page on screen",
         {{"1  1701  pictures/lamp.bmp", "1  1701  pictures/lamp.bmp\n2  1702  pictures/well.bmp"},
          {"<P> <m", "<V 2> <P> <m"}},
         "20 yard",
         10,
         "The lamp is dark.",
         "",
         1,
         1702},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        PreviewRun run;
        ASSERT_TRUE(startInTheYardWithState(run));
        const StoryProgressState before = run.story().progressState();
        const CompiledBook* shownBefore = &run.session.book();

        run.writeBook(edited(edit.replacements));
        const ReloadOutcome outcome = run.session.reload();

        ASSERT_TRUE(outcome.shown);
        EXPECT_NE(&run.session.book(), shownBefore);
        EXPECT_EQ(&run.story().book(), &run.session.book().book());
        StoryProgressState expected = before;
        expected.restartParagraphs[0] = static_cast<std::int16_t>(edit.mainParagraph);
        expected.variables[2 * kVisits] = static_cast<std::uint8_t>(edit.visits);
        EXPECT_EQ(run.story().progressState(), expected);
        EXPECT_EQ(run.session.currentParagraph(), edit.current);
        EXPECT_EQ(run.state().mainPage, edit.mainParagraph + 1);
        EXPECT_FALSE(run.state().inMainSection);
        if (*edit.shows != '\0') {
            EXPECT_THAT(run.shownText() + " " + ::testing::PrintToString(run.buttons()),
                        HasSubstr(edit.shows));
        }
        if (*edit.note == '\0') {
            EXPECT_THAT(outcome.notes, IsEmpty());
        } else {
            EXPECT_THAT(outcome.notes, ElementsAre(HasSubstr(edit.note)));
        }
        if (edit.bitmap != 0) {
            EXPECT_THAT(run.shownBitmaps(),
                        Contains(AllOf(Field(&DrawRecord::bitmapResource, edit.bitmap),
                                       Field(&DrawRecord::rect,
                                             AllOf(Property(&Rect::width, kWellPictureWidth),
                                                   Property(&Rect::height, kWellPictureHeight))))));
        }

        // Restart point 0 returns to the main page where it stands now, with the variables of
        // its snapshot.
        run.reader->onCommand(kRestartScreenCommand, 0);
        ASSERT_TRUE(run.click("Back to"));
        EXPECT_EQ(run.session.currentParagraph(), std::to_string(edit.mainParagraph) + " gate");
        EXPECT_EQ(run.number(kCoins), 0);
        EXPECT_EQ(run.number(kVisits), 0);
        EXPECT_EQ(run.story().variableValue(kLamp), 0);
    }
}

// The yard counts its visits when it is built: building it again for a new version, or for a
// variable the panel set, starts from the state it was entered with.
TEST(Reload, APageThatChangesAVariableWhenBuiltDoesNotChangeItAgain) {
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    ASSERT_EQ(run.number(kVisits), 1);

    ASSERT_TRUE(run.session.reload().shown);  // the same text again
    EXPECT_EQ(run.number(kVisits), 1);
    run.writeBook(replaced(kPreviewBook, "The lamp is", "The old lamp is"));
    ASSERT_TRUE(run.session.reload().shown);
    EXPECT_EQ(run.number(kVisits), 1);
    EXPECT_THAT(run.shownText(), HasSubstr("been here 1 times"));

    EXPECT_EQ(run.session.setVariable("coins", "7"), "");
    EXPECT_EQ(run.session.setFlag(kLamp, true), "");
    EXPECT_EQ(run.number(kVisits), 1);
    EXPECT_THAT(run.shownText(), HasSubstr("been here 1 times and hold 7 coins"));

    // Set on the state the page was entered with, the count is what entering with it makes.
    EXPECT_EQ(run.session.setVariable("visits", "5"), "");
    EXPECT_EQ(run.number(kVisits), 6);
    ASSERT_TRUE(run.session.reload().shown);
    EXPECT_EQ(run.number(kVisits), 6);
    EXPECT_THAT(run.shownText(), HasSubstr("been here 6 times"));
}

// A page that records a restart point records it again from the state it was entered with:
// its snapshot does not take what the page itself changed after it.
TEST(Reload, APageThatRecordsARestartPointRecordsTheSameSnapshot) {
    PreviewRun run;
    ASSERT_TRUE(run.startOnStory() && run.click("Walk north"));
    ASSERT_EQ(run.story().storyVariable(kKey).flag, 1);  // set after the snapshot was taken
    const StoryProgressState before = run.story().progressState();

    ASSERT_TRUE(run.session.reload().shown);
    EXPECT_EQ(run.story().progressState(), before);
    EXPECT_EQ(run.story().snapshot(0)[2 * kKey], 0);
}

struct BrokenEdit {
    const char* what;
    Replacement replacement;
    const char* message;  // what the error at the edited line says
};

TEST(Reload, ABrokenVersionLeavesTheLastGoodOneOnScreenUntilItIsFixed) {
    const BrokenEdit edits[] = {
        {"a label left open",
         {"<m \"Back to the gate\" @gate>", "<m \"Back to the gate @gate>"},
         "unterminated quoted label"},
        {"a link to a paragraph without text",
         {"<m \"Back to the gate\" @gate>", "<m \"Back to the gate\" 99>"},
         "99"},
        {"an unknown paragraph name",
         {"<m \"Back to the gate\" @gate>", "<m \"Back to the gate\" @grate>"},
         "did you mean 'gate'"},
        {"a missing picture file", {"pictures/lamp.bmp", "pictures/lamb.bmp"}, "is missing"},
    };
    for (const BrokenEdit& edit : edits) {
        SCOPED_TRACE(edit.what);
        PreviewRun run;
        ASSERT_TRUE(startInTheYardWithState(run));
        const StoryProgressState before = run.story().progressState();
        const ReaderState stateBefore = run.state();
        const CompiledBook* shownBefore = &run.session.book();
        const std::string textBefore = run.shownText();

        const std::string broken =
            replaced(kPreviewBook, edit.replacement.from, edit.replacement.to);
        run.writeBook(broken);
        const ReloadOutcome outcome = run.session.reload();

        EXPECT_FALSE(outcome.shown);
        EXPECT_THAT(outcome.notes, IsEmpty());
        EXPECT_THAT(run.session.findings(),
                    Contains(AllOf(Field(&Finding::severity, Severity::Error),
                                   Field(&Finding::line, lineOf(broken, edit.replacement.to)),
                                   Field(&Finding::file, HasSubstr("book.txt")),
                                   Field(&Finding::message, HasSubstr(edit.message)))));
        EXPECT_EQ(&run.session.book(), shownBefore);
        EXPECT_EQ(&run.story().book(), &shownBefore->book());
        EXPECT_EQ(run.story().progressState(), before);
        EXPECT_EQ(run.state().currentPage, stateBefore.currentPage);
        EXPECT_EQ(run.state().mainPage, stateBefore.mainPage);
        EXPECT_EQ(run.shownText(), textBefore);

        run.writeBook(replaced(kPreviewBook, "The lamp is", "The lamp still is"));
        ASSERT_TRUE(run.session.reload().shown);
        EXPECT_FALSE(hasError(run.session.findings()));
        EXPECT_THAT(run.shownText(), HasSubstr("The lamp still is dark."));
        EXPECT_EQ(run.story().progressState(), before);
        EXPECT_EQ(run.session.currentParagraph(), "20 yard");
    }
}

// The reader's own pages and a fixed paragraph opened from the menu are built again as
// themselves: the reader does not fall back to the story's page under them.
TEST(Reload, TheReadersOwnPagesStayOnScreen) {
    const struct {
        const char* what;
        int command;
        const char* current;  // currentParagraph() on that page
    } pages[] = {
        {"About", kAboutCommand, ""},
        {"Sounds", kSoundsCommand, ""},
        {"instructions", kHelpCommand, ""},
        {"the reader's Information Screen", kInformationCommand, ""},
        {"the reader's hints page", kHintsCommand, ""},
        {"the objective", kObjectiveCommand, "3"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        PreviewRun run;
        ASSERT_TRUE(startInTheYardWithState(run));
        run.reader->onCommand(page.command, 0);
        const std::string shown = run.shownText();
        const std::vector<std::string> buttons = run.buttons();
        const StoryProgressState before = run.story().progressState();

        run.writeBook(replaced(kPreviewBook, "title: The Preview Tale", "title: The Second Tale"));
        ASSERT_TRUE(run.session.reload().shown);

        std::string expected = shown;
        for (std::size_t at = expected.find("The Preview Tale"); at != std::string::npos;
             at = expected.find("The Preview Tale")) {
            expected.replace(at, 16, "The Second Tale");
        }
        EXPECT_EQ(run.shownText(), expected);
        EXPECT_EQ(run.buttons(), buttons);
        EXPECT_EQ(run.platform.caption(), "The Second Tale");
        EXPECT_EQ(run.session.currentParagraph(), page.current);
        EXPECT_EQ(run.story().progressState(), before);

        ASSERT_TRUE(run.platform.click(kReturnCommand));  // Rtrn still leads back to the gate
        EXPECT_EQ(run.session.currentParagraph(), "10 gate");
    }
}

// On the first splash page the reload shows that page again, and the splash goes on from it.
TEST(Reload, TheSplashPagesGoOnAfterAReload) {
    PreviewRun run;
    ASSERT_TRUE(run.start());
    const std::string presents = run.shownText();

    ASSERT_TRUE(run.session.reload().shown);
    EXPECT_EQ(run.shownText(), presents);
    EXPECT_EQ(run.session.currentParagraph(), "");
    ASSERT_TRUE(run.platform.fireTimer(kSplashTimer));
    ASSERT_TRUE(run.platform.fireTimer(kSplashTimer));
    ASSERT_TRUE(run.platform.click(kNextCommand));
    EXPECT_EQ(run.session.currentParagraph(), "1 road");
}

// The progress file keeps what the last version held; the next start over a version that
// cannot hold it reads it as any progress file is read, and the panel's notes say what.
TEST(Reload, ProgressSavedWithAnOlderVersionIsNotedAtTheNextStart) {
    PreviewRun run;
    ASSERT_TRUE(run.startInTheYard());
    ASSERT_EQ(run.session.setVariable("lamp", "dark"), "");
    EXPECT_TRUE(run.session.misfits().empty());
    run.platform.close();
    run.platform.runPostedMessages();
    run.reader->shutDown();

    run.writeBook(replaced(kPreviewBook, "values: lit | dim | dark", "values: lit | dim"));
    HeadlessPlatform platform;
    HeadlessBookFiles files{platform};
    PreviewSession session{run.bookFolder(), files};
    ASSERT_TRUE(session.open());
    Reader reader(session.book().book(), platform.roles(), run.progressFolder());
    session.attach(reader);
    ASSERT_TRUE(reader.startUp());
    EXPECT_EQ(reader.page().story.storyVariable(kLamp).value, 2) << "kept as the file has it";
    EXPECT_EQ(session.misfits(),
              std::vector<std::string>{"variable 0 lamp holds entry 2, past its 2 entries: the "
                                       "reader shows no value for it"});
}

}  // namespace
}  // namespace velmora::test

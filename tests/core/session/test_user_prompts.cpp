// The message-box seam: what answers when nothing is installed, and that a
// scripted prompter sees every request and goes away with its scope.
#include "ScriptedPrompts.h"
#include "UserPrompts.h"

#include <gtest/gtest.h>

namespace {

// Without a prompter nobody can answer; the fallback never says yes.
TEST(UserPrompts, FallbackNeverAgrees)
{
    ASSERT_EQ(SetPrompts(nullptr), nullptr);
    EXPECT_EQ(PromptBox("t", "c", PromptButtons::YesNo, PromptIcon::Question), PromptAnswer::No);
    EXPECT_EQ(PromptBox("t", "c", PromptButtons::OkCancel, PromptIcon::Warning), PromptAnswer::Cancel);
    EXPECT_EQ(PromptBox("t", "c", PromptButtons::Ok, PromptIcon::Error), PromptAnswer::Ok);
    EXPECT_FALSE(Prompts().File(PromptFile{}).has_value());
}

TEST(UserPrompts, ScriptedPrompterRecordsAndAnswersWithinItsScope)
{
    zortest::ScriptedPrompts script;
    {
        zortest::ScopedPrompts scope(script);
        script.answers = {PromptAnswer::Yes, PromptAnswer::No};
        script.files = {std::string("/tmp/a.zcf")};
        int parent = 0;
        EXPECT_EQ(PromptBox("first", "A", PromptButtons::YesNo, PromptIcon::Question, &parent), PromptAnswer::Yes);
        EXPECT_EQ(PromptBox("second", "B", PromptButtons::YesNo, PromptIcon::Information), PromptAnswer::No);
        EXPECT_EQ(script.unscripted, 0);
        EXPECT_EQ(PromptBox("third", "C", PromptButtons::Ok, PromptIcon::Error), PromptAnswer::Ok);
        EXPECT_EQ(script.unscripted, 1);
        EXPECT_EQ(Prompts().File(PromptFile{}), std::optional<std::string>("/tmp/a.zcf"));
        EXPECT_FALSE(Prompts().File(PromptFile{}).has_value());
        Prompts().EndProcess(1);  // recorded, the test goes on

        const std::vector<PromptMessage> boxes = script.Messages();
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[0].text, "first");
        EXPECT_EQ(boxes[0].parent, &parent);
        EXPECT_EQ(script.Captions(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(script.exitCodes, std::vector<int>{1});
    }
    EXPECT_NE(&Prompts(), static_cast<UserPrompts*>(&script));
    EXPECT_EQ(PromptBox("after", "D", PromptButtons::YesNo, PromptIcon::Question), PromptAnswer::No);
    EXPECT_EQ(script.records.size(), 6u);
}

}  // namespace

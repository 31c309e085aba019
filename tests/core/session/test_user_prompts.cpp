// The message-box seam: what answers when nothing is installed, and that
// the shorthand and the installation hand every request to the installed
// prompter unchanged.
#include "UserPrompts.h"

#include <gtest/gtest.h>

#include <vector>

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

// Keeps the boxes it is asked and answers each with `answer`.
class KeepingPrompts : public UserPrompts {
public:
    explicit KeepingPrompts(PromptAnswer a) : answer(a) {}
    PromptAnswer Message(const PromptMessage& m) override
    {
        boxes.push_back(m);
        return answer;
    }
    std::optional<std::string> File(const PromptFile&) override { return std::nullopt; }
    int Modal(PromptDialog&) override { return 0; }
    void EndProcess(int) override {}

    PromptAnswer answer;
    std::vector<PromptMessage> boxes;
};

// PromptBox hands text, caption, buttons, icon and parent over as given and
// returns the installed prompter's answer; SetPrompts gives back the one
// installed before, and null reinstates the fallback.
TEST(UserPrompts, TheShorthandReachesTheInstalledPrompterUnchanged)
{
    KeepingPrompts first(PromptAnswer::Yes);
    KeepingPrompts second(PromptAnswer::Cancel);
    ASSERT_EQ(SetPrompts(&first), nullptr);
    int parent = 0;
    const std::string umlauts = "Grüße\nzweite Zeile";
    EXPECT_EQ(PromptBox(umlauts, "Achtung!", PromptButtons::YesNo, PromptIcon::Warning, &parent), PromptAnswer::Yes);

    EXPECT_EQ(SetPrompts(&second), &first);
    EXPECT_EQ(PromptBox("b", "c2", PromptButtons::OkCancel, PromptIcon::Question), PromptAnswer::Cancel);
    EXPECT_EQ(SetPrompts(nullptr), &second);
    EXPECT_EQ(PromptBox("c", "c3", PromptButtons::YesNo, PromptIcon::Question), PromptAnswer::No);

    ASSERT_EQ(first.boxes.size(), 1u);
    EXPECT_EQ(first.boxes[0].text, umlauts);
    EXPECT_EQ(first.boxes[0].caption, "Achtung!");
    EXPECT_EQ(first.boxes[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(first.boxes[0].icon, PromptIcon::Warning);
    EXPECT_EQ(first.boxes[0].parent, &parent);
    ASSERT_EQ(second.boxes.size(), 1u);
    EXPECT_EQ(second.boxes[0].text, "b");
    EXPECT_EQ(second.boxes[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(second.boxes[0].icon, PromptIcon::Question);
    EXPECT_EQ(second.boxes[0].parent, nullptr);
}

}  // namespace

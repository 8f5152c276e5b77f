#include "editor/ListCommands.h"

#include <gtest/gtest.h>

#include "EditingFixture.h"

namespace {

class LoopListTest : public EditingTest {
protected:
    // Five finished branches in the branch list.
    void SetUp() override {
        for (int i = 0; i < 6; ++i) Node(48 * i, 0);
        for (int i = 0; i < 5; ++i) Wire({{48 * i, 0}, {48 * (i + 1), 0}});
        ASSERT_EQ(ed.Lista.Count(), 5);
    }
    void Select(std::initializer_list<int> items) {
        ed.Lista.ClearSelection();
        for (int i : items) ed.Lista.Items[i].Selected = true;
    }
};

TEST_F(LoopListTest, AddTakesTheSelectedBranchesAscending) {
    Select({3, 0, 2});
    AddLoopClick(ed);
    EXPECT_EQ(ed.Uklad.Oczka, (TWskArray{{0, 2, 3}}));
    ASSERT_EQ(ed.ListaO.Count(), 1);
    EXPECT_EQ(ed.ListaO.Items[0].Caption, "1");
    EXPECT_EQ(ed.ListaO.Items[0].SubItems, (std::vector<std::string>{"1,3,4"}));
    EXPECT_EQ(ed.Lista.SelectedIndices(), (std::vector<int32_t>{0, 2, 3}));  // left as it is
    AddLoopClick(ed);  // nothing checks that the loop is new
    EXPECT_EQ(ed.Uklad.Oczka, (TWskArray{{0, 2, 3}, {0, 2, 3}}));
    EXPECT_EQ(Captions(ed.ListaO), (std::vector<std::string>{"1", "2"}));
    Select({});
    AddLoopClick(ed);
    EXPECT_EQ(ed.Uklad.Oczka.size(), 2u);
    EXPECT_EQ(ed.ListaO.Count(), 2);
}

TEST_F(LoopListTest, DeleteClosesTheNumbersAndKeepsTheTexts) {
    for (auto sel : {std::initializer_list<int>{0, 1}, {1, 2}, {3, 4}}) {
        Select(sel);
        AddLoopClick(ed);
    }
    DeleteLoopClick(ed);  // no loop selected
    EXPECT_EQ(ed.ListaO.Count(), 3);
    ed.ListaO.Items[1].Selected = true;
    DeleteLoopClick(ed);
    EXPECT_EQ(ed.Uklad.Oczka, (TWskArray{{0, 1}, {3, 4}}));
    EXPECT_EQ(Captions(ed.ListaO), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ed.ListaO.Items[1].SubItems[0], "4,5");
    EXPECT_EQ(ed.ListaO.SelectedCount(), 0);
}

TEST_F(LoopListTest, LoopsOutliveTheBranchesTheyName) {
    Select({1, 4});
    AddLoopClick(ed);
    Press(TEditMode::Branches, 48 + 24, 0);
    Press(TEditMode::Branches, 48 + 24, 0, kRight);
    EXPECT_EQ(ed.Uklad.Galezie.size(), 4u);
    EXPECT_EQ(ed.Uklad.Oczka, (TWskArray{{1, 4}}));
    EXPECT_EQ(ed.ListaO.Items[0].SubItems[0], "2,5");
}

TEST(ShortenToColumn, CutsAtTheLastCharacterThatLeavesRoomForDots) {
    // 6 pixels per character; room is the column width minus 8.
    auto w = [](const std::string& t) { return static_cast<int32_t>(6 * t.size()); };
    struct C {
        const char* text;
        int column;
        const char* shown;
    };
    const C cases[] = {
        {"1", 30, "1"},
        {"123", 30, "123"},                 // 18 < 22
        {"1234", 30, ""},                   // even "1..." (24) is too wide: nothing fits
        {"1234567890", 69, "1234567890"},   // 60 < 61
        {"1,2,3,4,5,6", 69, "1,2,3,4..."},  // 66 >= 61; "1,2,3,4..." is 60
        {"", 30, ""},
        {"abc", 8, ""},
    };
    for (const C& c : cases) EXPECT_EQ(ShortenToColumn(c.text, c.column, w), c.shown) << c.text;
}

}  // namespace

// What a list window's keys, double click and popup menu ask for, and its kept column layout.
#include "framework/forms/ListActions.h"
#include "framework/forms/ListLayoutStore.h"
#include "framework/runtime/IniFile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vn {
namespace {

// Sets all seven ListButtons flags in aggregate order, so the same value serves as the present set
// and the enabled set when a test wants every button available.
ListButtons all() {
    return {true, true, true, true, true, true, true};
}

// Flattens popup items into strings that compare easily: group "Browse Actions" with text
// "&Toolbox" becomes "Browse Actions/&Toolbox", and an ungrouped separator with empty text stays
// "".
std::vector<std::string> texts(const std::vector<PopupItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.push_back(item.group.empty() ? item.text : item.group + "/" + item.text);
    }
    return out;
}

// With every button present and enabled, the popup lists the four editing commands, then a
// separator shown as "", then Query, Select and the Toolbox entry under the "Browse Actions"
// group.
TEST(ListPopup, EveryButtonInOrderWithTheSeparatorAndTheToolboxGroup) {
    EXPECT_EQ(texts(popupItems(all(), all())),
              (std::vector<std::string>{"&Insert", "&Change", "&Delete", "&Print", "", "&Query",
                                        "&Select", "Browse Actions/&Toolbox"}));
}

// Here the buttons the window lacks drop out of the menu entirely, and without any of the second
// group there is no separator. Change is still listed, but disabled, because `enabled` is a copy
// of `present` with change turned off.
TEST(ListPopup, OnlyTheWindowsButtonsEnabledLikeThem) {
    ListButtons present;
    present.insert = present.change = present.remove = true;
    ListButtons enabled = present;
    enabled.change = false;
    const auto items = popupItems(present, enabled);
    EXPECT_EQ(texts(items), (std::vector<std::string>{"&Insert", "&Change", "&Delete"}))
        << "no separator without a second group";
    EXPECT_TRUE(items[0].enabled);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[2].command, ListCommand::Delete);
}

// One table row: the gesture, whether the window is selecting, whether the button for the expected
// command is enabled, and the command the gesture asks for when it is.
struct GestureCase {
    ListGesture gesture;
    bool selecting;
    bool buttonEnabled;
    std::optional<ListCommand> command;
};

class ListGestures : public ::testing::TestWithParam<GestureCase> {};

TEST_P(ListGestures, AskForTheirCommandOnlyWhenItsButtonWorks) {
    const GestureCase& c = GetParam();
    ListButtons enabled = all();
    // Only the button matching the row's command is turned off; Delete maps to the `remove` flag,
    // and commands without a case leave every button enabled.
    if (!c.buttonEnabled && c.command) {
        switch (*c.command) {
        case ListCommand::Insert:
            enabled.insert = false;
            break;
        case ListCommand::Change:
            enabled.change = false;
            break;
        case ListCommand::Delete:
            enabled.remove = false;
            break;
        case ListCommand::Select:
            enabled.select = false;
            break;
        default:
            break;
        }
    }
    const auto command = commandFor(c.gesture, enabled, c.selecting);
    // A disabled button must make the gesture ask for nothing at all, not for some other command.
    EXPECT_EQ(command, c.buttonEnabled ? c.command : std::nullopt);
}

// Double click asks for Change normally and Select while selecting; the last three rows repeat
// gestures with their button disabled.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ListGestures,
    ::testing::Values(GestureCase{ListGesture::InsertKey, false, true, ListCommand::Insert},
                      GestureCase{ListGesture::CtrlEnter, false, true, ListCommand::Change},
                      GestureCase{ListGesture::DeleteKey, false, true, ListCommand::Delete},
                      GestureCase{ListGesture::DoubleClick, false, true, ListCommand::Change},
                      GestureCase{ListGesture::DoubleClick, true, true, ListCommand::Select},
                      GestureCase{ListGesture::InsertKey, false, false, ListCommand::Insert},
                      GestureCase{ListGesture::DoubleClick, true, false, ListCommand::Select},
                      GestureCase{ListGesture::DeleteKey, false, false, ListCommand::Delete}));

// Print has no form request. The last two checks pin the numeric values of Request::Select and
// Response::Cancelled, so reordering those enums fails here.
TEST(ListRequests, CommandsMapToFormRequests) {
    EXPECT_EQ(requestFor(ListCommand::Insert), Request::Insert);
    EXPECT_EQ(requestFor(ListCommand::Change), Request::Change);
    EXPECT_EQ(requestFor(ListCommand::Delete), Request::Delete);
    EXPECT_EQ(requestFor(ListCommand::Select), Request::Select);
    EXPECT_EQ(requestFor(ListCommand::Print), std::nullopt);
    EXPECT_EQ(static_cast<int>(Request::Select), 4);
    EXPECT_EQ(static_cast<int>(Response::Cancelled), 2);
}

// Each test uses its own ini file in the temp folder, named from the gtest seed and the test name.
// The file is removed before and after, so a file left by an earlier run cannot supply a saved
// layout.
class ListLayout : public ::testing::Test {
protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() /
                ("vn_layout_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini"))
                   .string();
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::string path;
};

// The inner scope destroys the first IniFile before the second loads from disk, so this relies on
// the layout being written to the file by then.
TEST_F(ListLayout, SavedLayoutIsAppliedWhileTheDesignStaysTheSame) {
    {
        IniFile places(path);
        ListLayoutStore store(places, "BrowseUsers");
        // layoutOnOpen gets the design's own layout; with nothing saved it returns nothing, yet it
        // still records "Name,220" as the original.
        EXPECT_EQ(store.layoutOnOpen("Name,220"), std::nullopt) << "first run: nothing saved";
        store.save("Name,310");
    }
    IniFile places(path);
    places.load();
    // Each window's section holds two keys: SRCF?Browse:1 for the user's layout and
    // SRCFOriginal?Browse:1 for the design it was saved against.
    EXPECT_EQ(places.value("BrowseUsers", "SRCF?Browse:1"), "Name,310");
    EXPECT_EQ(places.value("BrowseUsers", "SRCFOriginal?Browse:1"), "Name,220");
    ListLayoutStore store(places, "BrowseUsers");
    // The design "Name,220" equals the stored original, so the saved "Name,310" is applied.
    EXPECT_EQ(store.layoutOnOpen("Name,220"), "Name,310");
}

// The design moved from 220 to 250, so the first open returns nothing and overwrites the original
// with 250. The user's key keeps "Name,310", so the second open with the same design returns it.
TEST_F(ListLayout, ChangedDesignDiscardsTheSavedLayout) {
    IniFile places(path);
    places.setValue("BrowseUsers", "SRCF?Browse:1", "Name,310");
    places.setValue("BrowseUsers", "SRCFOriginal?Browse:1", "Name,220");
    ListLayoutStore store(places, "BrowseUsers");
    EXPECT_EQ(store.layoutOnOpen("Name,250"), std::nullopt);
    EXPECT_EQ(places.value("BrowseUsers", "SRCFOriginal?Browse:1"), "Name,250");
    EXPECT_EQ(store.layoutOnOpen("Name,250"), "Name,310") << "the next opening applies it again";
}

} // namespace
} // namespace vn

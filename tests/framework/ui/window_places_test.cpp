/*
 * Tests saving a window's place to a section of an INI file and restoring it. A shown, normal,
 * on-screen window is written as position, size and a Maximize flag, and a new window restored
 * from the reread file gets exactly that geometry. Hidden, minimised or off-screen windows write
 * nothing, and unreadable or non-positive entries leave the window's geometry as it was.
 */
#include "framework/runtime/IniFile.h"
#include "framework/ui/WindowPlaces.h"
#include "support/QtApplicationEnvironment.h"

#include <QWidget>
#include <filesystem>

namespace vn {
namespace {

class WindowPlacesTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path); }
    // The process id in the name keeps concurrent runs from sharing a file; TearDown removes it.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vn_places_" + std::to_string(::getpid()) + ".INI"))
                           .string();
};

TEST_F(WindowPlacesTest, APlaceSavedOnCloseIsRestoredOnOpen) {
    IniFile places(path);
    QWidget window;
    window.setGeometry(40, 50, 320, 200);
    window.show();
    saveWindowPlace(window, places, "SelectUsers");
    ASSERT_TRUE(places.save());
    // Read back from disk, so the checks show what save() wrote and not only what was held in
    // memory.
    IniFile reread(path);
    EXPECT_EQ(reread.value("SelectUsers", "Maximize"), "No");
    EXPECT_EQ(reread.value("SelectUsers", "Width"), "320");
    QWidget again;
    restoreWindowPlace(again, reread, "SelectUsers");
    EXPECT_EQ(again.geometry(), QRect(40, 50, 320, 200));
}

TEST_F(WindowPlacesTest, HiddenMinimisedOrOffScreenWindowsAreNotSaved) {
    IniFile places(path);
    QWidget hidden;
    hidden.setGeometry(10, 10, 100, 100);
    saveWindowPlace(hidden, places, "Hidden");
    QWidget minimised;
    minimised.setGeometry(10, 10, 100, 100);
    minimised.showMinimized();
    saveWindowPlace(minimised, places, "Minimised");
    QWidget offScreen;
    // A negative x puts the left edge off screen; an empty Width afterwards shows that no record
    // was written.
    offScreen.setGeometry(-50, 10, 100, 100);
    offScreen.show();
    saveWindowPlace(offScreen, places, "OffScreen");
    for (const char* section : {"Hidden", "Minimised", "OffScreen"})
        EXPECT_EQ(places.value(section, "Width"), "") << section;
}

TEST_F(WindowPlacesTest, DamagedEntriesLeaveTheWindowAlone) {
    IniFile places(path);
    places.setValue("Main", "XPos", "abc");
    places.setValue("Main", "YPos", "10");
    // One unreadable x and a negative width are enough to leave the whole geometry unchanged, even
    // though y and height parse.
    places.setValue("Main", "Width", "-5");
    places.setValue("Main", "Height", "100");
    QWidget window;
    window.setGeometry(1, 2, 30, 40);
    restoreWindowPlace(window, places, "Main");
    EXPECT_EQ(window.geometry(), QRect(1, 2, 30, 40));
}

} // namespace
} // namespace vn

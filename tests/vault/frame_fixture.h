#pragma once

// A main window on a real data folder (offscreen platform), for the frame's window tests.
#include "data/TableInfo.h"
#include "data/settings/SettingsStore.h"
#include "framework/seams/Clipboard.h"
#include "framework/seams/Shell.h"
#include "framework/storage/AccessMode.h"
#include "send/desktop/FakeDesktop.h"
#include "signin_fixture.h"
#include "vault/MainFrame.h"
#include "vault/VaultState.h"

#include <memory>
#include <optional>

namespace vn::test {

class MemoryClipboard : public Clipboard {
public:
    std::string text() const override { return contents; }
    void setText(const std::string& text, bool) override { contents = text; }
    std::string contents;
};

class NoShell : public Shell {
public:
    ProgramResult run(const std::string&, bool) override { return {}; }
    bool openDocument(const std::string&) override { return documentsOpen; }
    // Like the desktop's opener, which accepts any text and fails only later.
    bool documentsOpen = false;
};

// A vault database with its settings table open and loaded as at start-up.
class SettingsFolder : public VaultFolder {
protected:
    void SetUp() override {
        VaultFolder::SetUp();
        const TableInfo& info = configurationTable();
        settingsTable = driver.table(info.description, info.physicalName, db->ownerFileKey());
        ASSERT_EQ(settingsTable->open(kModeReadWriteShared), 0);
        store = std::make_unique<SettingsStore>(driver, *settingsTable, ui, clock);
        store->loadAtStartup();
    }
    void TearDown() override {
        store.reset();
        settingsTable.reset();
        VaultFolder::TearDown();
    }

    std::unique_ptr<RecordTable> settingsTable;
    std::unique_ptr<SettingsStore> store;
};

class FrameFolder : public SettingsFolder {
protected:
    void SetUp() override {
        SettingsFolder::SetUp();
        db->passwords().open();
        db->users().open();
    }
    void TearDown() override {
        frame.reset();
        state.reset();
        db->users().close();
        db->passwords().close();
        SettingsFolder::TearDown();
    }

    // The main window with the stored settings, or the given ones (not shown yet).
    MainFrame& makeFrame(std::optional<SettingsValues> values = std::nullopt) {
        state = std::make_unique<VaultState>(ui, clock, clipboard, shell, messages, halt, driver,
                                             *db, *settingsTable, *store,
                                             values ? *values : store->reload());
        frame = std::make_unique<MainFrame>(*state, desktop);
        return *frame;
    }

    MemoryClipboard clipboard;
    NoShell shell;
    FakeDesktop desktop;
    std::unique_ptr<VaultState> state;
    std::unique_ptr<MainFrame> frame;
};

} // namespace vn::test

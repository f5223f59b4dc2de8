#pragma once

// The new-account wizard on a real data folder, with the fake desktop, a clipboard and shell
// that tests fill and read, and a window that the test says was last in front.
#include "crypto/AccountPasswordFields.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "vault/passwords/list_fixture.h"
#include "vault/signin/UserDirectory.h"
#include "vault/wizard/AddPasswordWizard.h"
#include "vault/wizard/WindowTextsReader.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace vn::test {

class WizardFolder : public ListFolder {
protected:
    void SetUp() override {
        ListFolder::SetUp();
        addUser("Anne");
        ASSERT_EQ(db->users().open(), FileLevel::Ok);
        ASSERT_TRUE(user_directory::load(db->users(), "Anne"));
    }
    void TearDown() override {
        wizard.reset();
        db->users().close();
        ListFolder::TearDown();
    }

    AddPasswordWizard& openWizard() {
        WizardServices wizardServices{db->users(),
                                      db->passwords(),
                                      db->words(),
                                      ui,
                                      clock,
                                      clipboard,
                                      recordingShell,
                                      desktop,
                                      *store,
                                      db->ownerKey(),
                                      encType,
                                      [this] { return lastInFront; },
                                      texts,
                                      [] { return std::string("jdoe"); },
                                      [this](const std::string& user) {
                                          watchedSaved.push_back(user);
                                      }};
        wizard = std::make_unique<AddPasswordWizard>(std::move(wizardServices), "Anne");
        EXPECT_TRUE(wizard->start());
        return *wizard;
    }

    // Lets queued answers (the window texts) arrive.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The stored entry of the id, password fields deciphered.
    RecordBuffer stored(std::int64_t id) {
        FileManager& p = db->passwords();
        RecordBuffer& r = p.record();
        r.clear();
        r.setInteger(r.field("P_:ID"), id);
        EXPECT_EQ(p.fetch(r.description().keyIndex("P_:KEYID"), false), FileLevel::Ok);
        RecordBuffer copy(r);
        EXPECT_EQ(decryptPassword(passwordFieldsOf(copy), db->ownerKey().str(), encType),
                  FieldCipher::kOk);
        return copy;
    }

    static std::string text(const RecordBuffer& r, const char* field) {
        return std::string(r.text(r.field(field)));
    }
    static long number(const RecordBuffer& r, const char* field) {
        return static_cast<long>(r.integer(r.field(field)));
    }

    // Presses Finish; the new entry's id, or nothing while the wizard stays open.
    std::optional<std::int64_t> finish() {
        wizard->finish();
        if (wizard->result() != QDialog::Accepted)
            return std::nullopt;
        const RecordBuffer& r = db->passwords().record();
        return r.integer(r.field("P_:ID"));
    }

    DirectWindowTexts texts{desktop};
    // A real cipher, so that a stored password can be told from the typed one.
    int encType = kCipherBlowfish;
    WindowHandle lastInFront = 0;
    std::vector<std::string> watchedSaved;
    std::unique_ptr<AddPasswordWizard> wizard;
};

} // namespace vn::test

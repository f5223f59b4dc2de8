/*
 * Sets up a data folder for password-form tests, with user "Anne" loaded as the current user
 * record and the send-text file open. It builds the form's services from the fixture's fakes and
 * the database's files. Its helpers store entries through the form itself and fetch them the way
 * the list does. SetUp opens the users and send-text files after the base setup, and TearDown
 * closes them in reverse order before the base teardown. The save callback given to each form
 * appends the user it reports to monitoredSaves. Setting formDesktop lets a test replace the
 * desktop for the forms it builds.
 */
#pragma once

// The password form on a real data folder: a current user, the form's services, and helpers
// that store entries through the form itself.
#include "crypto/CipherIds.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/frame_fixture.h"
#include "vault/passwords/UpdatePasswordsDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace vn::test {

class PasswordFormTest : public FrameFolder {
protected:
    // The users file is opened before the stored "Anne" record is copied into its buffer, which
    // makes Anne the current user every form sees.
    void SetUp() override {
        FrameFolder::SetUp();
        addUser("Anne");
        users().open();
        users().record() = *storedUser("Anne");
        db->scriptPaste().open();
    }
    void TearDown() override {
        db->scriptPaste().close();
        users().close();
        FrameFolder::TearDown();
    }

    // encType defaults to Blowfish, and tests pass another id to make encryption fail. The desktop
    // is formDesktop when a test has set it, otherwise the fixture's own.
    PasswordFormServices services(int encType = kCipherBlowfish) {
        return {users(),
                db->passwords(),
                db->words(),
                db->scriptPaste(),
                ui,
                clock,
                clipboard,
                shell,
                formDesktop ? *formDesktop : desktop,
                *store,
                settings,
                db->ownerKey(),
                encType,
                [this](const std::string& user) {
                    // Each report from the form appends the user name given, so tests clear the
                    // list before the save they check.
                    monitoredSaves.push_back(user);
                }};
    }

    std::unique_ptr<UpdatePasswordsDialog>
    openForm(Request request, const RecordBuffer* copyOf = nullptr,
             PasswordFormVariant variant = PasswordFormVariant::Vault,
             int encType = kCipherBlowfish) {
        auto form =
            std::make_unique<UpdatePasswordsDialog>(services(encType), request, copyOf, variant);
        // start() runs before the form is returned, so the fields are already filled when a test
        // reads them right after openForm.
        form->start();
        return form;
    }

    // Adds an entry through the form; true when it was saved.
    bool addEntry(const std::string& service, const std::string& name,
                  const std::string& password = {}) {
        auto form = openForm(Request::Insert);
        form->serviceEdit()->setText(QString::fromStdString(service));
        form->nameEdit()->setText(QString::fromStdString(name));
        form->passwordEdit()->setText(QString::fromStdString(password));
        // The confirmation gets the same text as the password so the mismatch check passes. A
        // Completed response is what counts as saved.
        form->confirmationEdit()->setText(QString::fromStdString(password));
        form->okButton()->click();
        return form->response() == Response::Completed;
    }

    // Reads the stored entry into the Passwords buffer, as the list does before "Change".
    bool fetchForChange(const std::string& service, const std::string& name) {
        FileManager& passwords = db->passwords();
        RecordBuffer& entry = passwords.record();
        // The buffer is cleared first so that only user, service and name are set before the keyed
        // fetch on P_:KEYSERVICE.
        entry.clear();
        entry.setText(entry.field("P_:USER"), "Anne");
        entry.setText(entry.field("P_:SERVICE"), service);
        entry.setText(entry.field("P_:NAME"), name);
        return passwords.fetch(entry.description().keyIndex("P_:KEYSERVICE"), true) ==
               FileLevel::Ok;
    }

    std::string shownText(const ScriptedUserInterface::Shown& shown) const {
        return shown.title + ": " + shown.text;
    }

    SettingsValues settings;
    Desktop* formDesktop = nullptr; // the fixture's desktop when null
    // Filled by the save callback in services(), one entry per reported save.
    std::vector<std::string> monitoredSaves;
};

} // namespace vn::test

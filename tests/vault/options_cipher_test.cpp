// The options window's cipher choice and "Validate database", offscreen, questions answered by
// the scripted interface.
#include "crypto/AccountPasswordFields.h"
#include "crypto/FieldCipher.h"
#include "crypto/PasswordFields.h"
#include "crypto/maintenance/StoredCipher.h"
#include "frame_fixture.h"
#include "vault/options/EncryptionTypeChoice.h"
#include "vault/options/OptionsWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vn {
namespace {

// Opens the passwords table read-write and shared, through the owner's file key, on top of the
// frame fixture. TearDown releases the table before the base fixture tears down.
class OptionsCipherTest : public test::FrameFolder {
protected:
    void SetUp() override {
        test::FrameFolder::SetUp();
        passwords = driver.table(passwordsTable().description, passwordsTable().physicalName,
                                 db->ownerFileKey());
        ASSERT_EQ(passwords->open(kModeReadWriteShared), 0);
    }
    void TearDown() override {
        passwords.reset();
        test::FrameFolder::TearDown();
    }

    // Adds count records in one transaction on both tables. Ids start at 1, odd ids get user anne
    // and even ids bob, and the last record has an empty service and empty passwords, which
    // Validate later removes. For example, count 3 gives "pw1", "pw2" and an empty third record.
    // Each password is enciphered under cipher with the owner key, and that cipher is stored in
    // the settings.
    void addAccounts(int count, int cipher) {
        RecordTable* both[] = {passwords.get(), settingsTable.get()};
        ASSERT_EQ(driver.beginTransaction(both, 5), 0);
        for (int i = 1; i <= count; ++i) {
            RecordBuffer r(passwords->descriptionPtr());
            r.setInteger(r.field("P_:ID"), i);
            r.setText(r.field("P_:USER"), i % 2 ? "anne" : "bob");
            r.setText(r.field("P_:SERVICE"), i == count ? "" : "svc " + std::to_string(i));
            r.setBytes(r.field("P_:PASSWORD"), i == count ? "" : "pw" + std::to_string(i));
            r.setBytes(r.field("P_:CONFIRMPASSWORD"), i == count ? "" : "pw" + std::to_string(i));
            ASSERT_EQ(encryptPassword(r, db->ownerKey().str(), cipher), FieldCipher::kOk);
            ASSERT_EQ(passwords->add(r), 0);
        }
        ASSERT_EQ(storeCipher(*settingsTable, cipher, clock.today()), 0);
        ASSERT_EQ(driver.commit(), 0);
    }

    // Every stored password deciphers under cipher to what it was given.
    bool allUnder(int cipher, int count) {
        RecordBuffer r(passwords->descriptionPtr());
        passwords->setPosition({-1});
        int seen = 0;
        while (passwords->next(r) == 0) {
            ++seen;
            const std::int64_t id = r.integer(r.field("P_:ID"));
            if (decryptPassword(r, db->ownerKey().str(), cipher) != FieldCipher::kOk)
                return false;
            std::string expected = id == count ? "" : "pw" + std::to_string(id);
            // Stored passwords are padded with spaces to 128 bytes, so the expected text is padded
            // the same way, the empty one included.
            expected.resize(128, ' ');
            if (r.bytes(r.field("P_:PASSWORD")) != expected)
                return false;
        }
        // Requires exactly count records, so a conversion that lost or added one fails.
        return seen == count;
    }

    // Shows the frame and triggers its Options action. Returns the options window found, or null
    // if none opened.
    OptionsWindow* openOptions() {
        makeFrame().show();
        frame->findChild<QAction*>("Options")->trigger();
        return frame->findChild<OptionsWindow*>();
    }

    // Radio buttons are named EncType plus the cipher number; for example, 1 gives "EncType1",
    // Blowfish.
    void choose(OptionsWindow* options, int cipher) {
        options->findChild<QRadioButton*>(QStringLiteral("EncType%1").arg(cipher))->click();
    }

    // Flushing deferred deletions destroys the objects the click queued for deletion, so the
    // checks that follow see the sub-windows as they are after OK.
    void pressOk(OptionsWindow* options) {
        QTest::mouseClick(options->findChild<QPushButton*>("ok"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Titles of every message the scripted interface showed, in the order shown.
    std::vector<std::string> titlesShown() const {
        std::vector<std::string> titles;
        for (const auto& shown : ui.shown())
            titles.push_back(shown.title);
        return titles;
    }

    std::unique_ptr<RecordTable> passwords;
};

// Records stored under cipher 5 make the window check EncType5 on opening. Cipher numbers are not
// display positions: Normal is 0 and first, Blowfish is 1 and second, but RC4 is 5 and fifth.
TEST_F(OptionsCipherTest, ShowsTheSevenCiphersInTheirOrderWithTheWarning) {
    addAccounts(1, 5);
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    auto* group = options->findChild<EncryptionTypeChoice*>("EncType");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Encryption Type");
    const QList<QRadioButton*> radios = group->findChildren<QRadioButton*>();
    std::vector<std::string> texts;
    for (QRadioButton* radio : radios)
        texts.push_back(radio->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Normal", "Blowfish", "Triple DES", "DES", "RC4",
                                               "MDC/SHS", "Safer"}));
    for (int i = 1; i < radios.size(); ++i)
        EXPECT_GT(radios[i]->y(), radios[i - 1]->y()) << "one above the other, in this order";
    EXPECT_TRUE(options->findChild<QRadioButton*>("EncType5")->isChecked());
    EXPECT_EQ(options->findChild<QRadioButton*>("EncType5")->text(), "RC4");
    const QString warning = options->findChild<QLabel*>("EncTypeWarning")->text();
    EXPECT_TRUE(warning.contains("deciphered with the old type and enciphered with the new one"));
    EXPECT_TRUE(warning.contains("Close all other copies of Varnolt and the Varnolt Monitor"));
    EXPECT_TRUE(warning.contains("backup"));
    EXPECT_TRUE(options->findChild<QPushButton*>("validate")->isEnabled());
}

TEST_F(OptionsCipherTest, OkWithAnotherCipherClosesTheOtherWindowsAndConvertsEveryRecord) {
    addAccounts(12, 0);
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    // A second sub-window, About, must be closed by the conversion along with the options window
    // itself.
    frame->findChild<QAction*>("About")->trigger();
    options->parentWidget()->setFocus();
    ASSERT_EQ(frame->documentArea()->subWindowList().size(), 2);
    choose(options, 1);
    pressOk(options);
    EXPECT_TRUE(frame->documentArea()->subWindowList().empty());
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.last().title, "Conversion Complete");
    // The count of 12 includes the empty twelfth record. Afterwards the stored setting, the loaded
    // settings and the active cipher all read 1.
    EXPECT_EQ(ui.last().text, "12 records converted from the old encryption type (Normal) to the "
                              "new encryption type (Blowfish).");
    EXPECT_EQ(store->readNumber("EncType"), 1);
    EXPECT_EQ(state->settings.encType, 1);
    EXPECT_EQ(state->cipher.method(), 1);
    EXPECT_TRUE(allUnder(1, 12));
}

// Moving the choice away and back to the stored cipher 2 leaves nothing to convert. No message is
// shown and the records stay under 2.
TEST_F(OptionsCipherTest, OkWithTheSameCipherConvertsNothing) {
    addAccounts(3, 2);
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    choose(options, 1);
    choose(options, 2);
    pressOk(options);
    EXPECT_TRUE(titlesShown().empty());
    EXPECT_EQ(store->readNumber("EncType"), 2);
    EXPECT_TRUE(allUnder(2, 3));
}

TEST_F(OptionsCipherTest, AStopIsReportedAndChangesNothing) {
    addAccounts(3, 0);
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    // Another program changes the cipher while the window is open (with the records' cipher
    // left as it was, so that a conversion from the window's type would garble them).
    ASSERT_EQ(storeCipher(*settingsTable, 3, clock.today()), 0);
    // The window still takes Normal as the old type while 3 is stored, so OK with 6 must stop
    // rather than convert. The stored 3 stays, the program takes it up, and the records remain
    // readable under Normal.
    choose(options, 6);
    pressOk(options);
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.last().title, "Conversion Stopped");
    EXPECT_NE(ui.last().text.find("Another program has changed the encryption type"),
              std::string::npos);
    EXPECT_NE(ui.last().text.find("readable with the old encryption type (Normal)"),
              std::string::npos);
    EXPECT_EQ(store->readNumber("EncType"), 3);
    EXPECT_EQ(state->settings.encType, 3) << "the program follows what is stored";
    EXPECT_TRUE(allUnder(0, 3));
}

// Four records under Blowfish, the fourth empty. Validate removes that one record, reports it in a
// single Status message and leaves three.
TEST_F(OptionsCipherTest, ValidateRemovesTheEmptyRecordAndSaysHowMany) {
    addAccounts(4, 1);
    OptionsWindow* options = openOptions();
    ASSERT_NE(options, nullptr);
    QTest::mouseClick(options->findChild<QPushButton*>("validate"), Qt::LeftButton);
    ASSERT_EQ(titlesShown(), std::vector<std::string>{"Status"});
    EXPECT_EQ(ui.last().text, "Validation complete.  1 empty record(s) removed.");
    std::int64_t count = 0;
    ASSERT_EQ(passwords->recordCount(count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_NE(frame->findChild<OptionsWindow*>(), nullptr) << "the window stays open";
}

} // namespace
} // namespace vn

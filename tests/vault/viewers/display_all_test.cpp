// "Display All Information" on a stored account: every field as the pictures write it, the
// password deciphered in clear, and the shared record buffer left enciphered.
#include "crypto/AccountPasswordFields.h"
#include "crypto/CipherIds.h"
#include "crypto/FieldCipher.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/signin_fixture.h"
#include "vault/viewers/DisplayAll.h"
#include "vault/viewers/DisplayAllDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace vn {
namespace {

// Longer than the "@s30" the form shows it with: the viewer must not cut it.
constexpr char kPassword[] = "correct horse battery staple 1234";

// Stores one fully filled account, enciphered with the owner key by the cipher given as the
// parameter, and keeps its enciphered password bytes.
class DisplayAllRecord : public test::VaultFolder, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        test::VaultFolder::SetUp();
        FileManager& p = db->passwords();
        ASSERT_EQ(p.open(), FileLevel::Ok);
        // The record buffer is primed before any of its fields are set.
        ASSERT_EQ(p.prime(), FileLevel::Ok);
        RecordBuffer& r = p.record();
        r.setText(r.field("P_:USER"), "alice");
        r.setText(r.field("P_:SERVICE"), "Mail");
        r.setText(r.field("P_:NAME"), "alice@example.org");
        // The password is set as bytes because encryption replaces it in the buffer with
        // enciphered bytes.
        r.setBytes(r.field("P_:PASSWORD"), kPassword);
        r.setBytes(r.field("P_:CONFIRMPASSWORD"), kPassword);
        r.setText(r.field("P_:NOTES"), "first line\nsecond line");
        r.setText(r.field("P_:PASTE"), "[Name][Tab][Password][Enter]");
        r.setText(r.field("P_:WINDOWTITLETOLOCATE"), "Mail - Sign in");
        r.setText(r.field("P_:URL"), "https://mail.example.org");
        r.setInteger(r.field("P_:SECONDSTOWAIT"), 3);
        r.setInteger(r.field("P_:DONOTREPEATSECONDS"), 120);
        r.setInteger(r.field("P_:LASTCHANGEDATE"), dayNumber(2026, 12, 13));
        r.setInteger(r.field("P_:LASTCHANGETIME"), joinTime(14, 5));
        r.setInteger(r.field("P_:MONITOR"), 1);
        // Enciphers the password fields in the buffer before the insert, so the table holds them
        // enciphered.
        ASSERT_EQ(encryptPassword(passwordFieldsOf(r), ownerKey(), GetParam()), FieldCipher::kOk);
        ASSERT_EQ(p.insert(), FileLevel::Ok);
        // Keeps the enciphered bytes as read after the insert, to show later that viewing never
        // changes the buffer.
        enciphered = std::string(r.bytes(r.field("P_:PASSWORD")));
    }
    void TearDown() override {
        db->passwords().close();
        test::VaultFolder::TearDown();
    }

    const std::string& ownerKey() const { return db->ownerKey().str(); }
    // Reads the shared record buffer directly, not what the dialog shows.
    std::string_view bufferPassword() {
        RecordBuffer& r = db->passwords().record();
        return r.bytes(r.field("P_:PASSWORD"));
    }

    std::string enciphered;
};

TEST_P(DisplayAllRecord, ShowsEveryFieldWithThePasswordInClear) {
    DisplayAllDialog dialog(db->passwords());
    ASSERT_TRUE(dialog.start(ownerKey(), GetParam()));
    dialog.show();

    // The numbers are padded to their picture widths ("  3", "   120"). joinTime(14, 5) shows as "
    // 2:05PM". More Notes is empty because setup never set it.
    const std::pair<const char*, const char*> expected[] = {
        {"User:", "alice"},
        {"Service:", "Mail"},
        {"Name:", "alice@example.org"},
        {"Password:", kPassword},
        {"Notes:", "first line\nsecond line"},
        {"More Notes:", ""},
        {"Send Text:", "[Name][Tab][Password][Enter]"},
        {"Window:", "Mail - Sign in"},
        {"URL:", "https://mail.example.org"},
        {"Seconds To Wait:", "  3"},
        {"Repeat Interval:", "   120"},
        {"Last Change Date:", "December 13, 2026"},
        {"Last Change Time:", " 2:05PM"},
    };
    for (const auto& [label, text] : expected)
        EXPECT_EQ(dialog.shownText(label).toStdString(), text) << label;
    EXPECT_TRUE(dialog.monitorBox()->isChecked());
    // The monitor box shows the stored value but cannot be changed from this viewer.
    EXPECT_FALSE(dialog.monitorBox()->isEnabled());
    EXPECT_EQ(dialog.monitorBox()->toolTip(), "Monitor for automatic send to other appli");

    // The check that the clear password is absent runs only for the Blowfish and RC4 parameters.
    if (GetParam() != kCipherNormal) {
        EXPECT_EQ(bufferPassword().find(kPassword), std::string_view::npos);
    }
    EXPECT_EQ(bufferPassword(), enciphered);

    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // After OK, the clear password no longer remains in the dialog's label.
    EXPECT_TRUE(dialog.shownText("Password:").isEmpty());
    EXPECT_EQ(bufferPassword(), enciphered);
}

// Opening the dialog adds one to the table's open count, and destroying it gives that one back.
TEST_P(DisplayAllRecord, KeepsTheTableOpenOnlyWhileTheWindowIs) {
    FileManager& p = db->passwords();
    const int before = p.openCount();
    {
        DisplayAllDialog dialog(p);
        ASSERT_TRUE(dialog.start(ownerKey(), GetParam()));
        EXPECT_EQ(p.openCount(), before + 1);
    }
    EXPECT_EQ(p.openCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Ciphers, DisplayAllRecord,
                         ::testing::Values(kCipherBlowfish, kCipherRc4, kCipherNormal));

class DisplayAllFailure : public test::VaultFolder {};

// When the cipher cannot be set up, runDisplayAll fails without leaving the table opened an extra
// time.
TEST_F(DisplayAllFailure, ACipherThatCannotBeSetUpOpensNothing) {
    FileManager& p = db->passwords();
    ASSERT_EQ(p.open(), FileLevel::Ok);
    const int before = p.openCount();
    // Too short a key for the cipher library.
    EXPECT_FALSE(runDisplayAll(p, "short", kCipherBlowfish, nullptr));
    EXPECT_EQ(p.openCount(), before);
    p.close();
}

} // namespace
} // namespace vn

#pragma once

// A report run on a real data folder with its windows answered from a script: the user
// selection, the chooser, the preview and the printer are replaced by recorders that write
// what they were given to PDF files.
#include "reports/ReportFixture.h"
#include "support/QtApplicationEnvironment.h"
#include "vault/reports/ReportRun.h"
#include "vault/signin_fixture.h"

#include <deque>
#include <optional>

namespace vn::test {

class ReportRunFolder : public VaultFolder {
protected:
    void storeAccount(const std::string& user, const TestAccount& a) {
        storeTestAccount(*db, driver, user, a, encType);
    }
    void storeAccounts(const std::string& user, const std::vector<TestAccount>& accounts) {
        storeTestAccounts(*db, driver, user, accounts, encType);
    }

    // The chooser picks the next scripted user (nothing: cancelled) and, like "Select User",
    // leaves the choice in the Users record buffer.
    void answerUser(std::optional<std::string> name) { userAnswers.push_back(std::move(name)); }

    ReportRunServices services() {
        ReportRunServices s(ui, driver, db->passwords(), db->users(), db->ownerKey(), places);
        s.encType = encType;
        s.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(36, 36, 36, 36), QPageLayout::Point);
        s.today = dayNumber(2026, 12, 13);
        s.timeOfDay = joinTime(10, 30);
        s.chooseUser = [this](SelectedUser& out) {
            // What was shown before the user was asked for: the preview question or not.
            shownBeforeUser.push_back(ui.shown().size());
            std::optional<std::string> name;
            if (!userAnswers.empty()) {
                name = userAnswers.front();
                userAnswers.pop_front();
            }
            RecordBuffer& buffer = users().record();
            buffer.clear();
            if (!name) {
                out = SelectedUser();
                return false;
            }
            buffer.setText(buffer.field("U_:NAME"), *name);
            out.name = *name;
            return true;
        };
        s.chooseLayout = [this](const CustomLayout& initial) -> std::optional<CustomLayout> {
            chooserOpenedWith.push_back(initial);
            if (layoutAnswers.empty())
                return std::nullopt;
            auto answer = layoutAnswers.front();
            layoutAnswers.pop_front();
            return answer;
        };
        s.preview = [this](ReportDocument& document, const ReportStrings&) {
            previewedPages = document.pageCount();
            previewedEntries = document.entryCount();
            EXPECT_TRUE(writeReportPdf(document, QStringLiteral("previewed.pdf")));
            return false;
        };
        s.print = [this](ReportDocument& document, const ReportStrings&) {
            printedPages = document.pageCount();
            return writeReportPdf(document, QStringLiteral("printed.pdf"));
        };
        s.slice = std::chrono::milliseconds(0);
        return s;
    }

    int passwordsOpenCount() { return db->passwords().openCount(); }
    int usersOpenCount() { return db->users().openCount(); }

    int encType = 2;
    std::deque<std::optional<std::string>> userAnswers;
    std::deque<std::optional<CustomLayout>> layoutAnswers;
    std::vector<CustomLayout> chooserOpenedWith;
    std::vector<std::size_t> shownBeforeUser;
    int previewedPages = -1;
    std::size_t previewedEntries = 0;
    int printedPages = -1;
};

} // namespace vn::test

/*
 * Runs one report from start to end. It asks its questions in a fixed order and opens the
 * passwords and users tables. It then builds a ReportDocument in time slices under a progress
 * window and hands the result to the preview or print callback from ReportRunServices. OpenTables
 * and KeepWorkingDirectory are scope guards: the tables opened in run are closed, and the working
 * directory is put back, on every return path, including the early Cancelled and Failed ones. run
 * handles the questions and the user selection, and produce owns the document and decides the
 * outcome from what was built.
 */
#include "vault/reports/ReportRun.h"

#include "framework/files/FileManager.h"
#include "framework/files/FileMessages.h"
#include "framework/seams/UserInterface.h"
#include "reports/ReportDocument.h"
#include "reports/ReportStrings.h"
#include "vault/reports/RememberedLayouts.h"
#include "vault/reports/ReportProgressWindow.h"

#include <QApplication>
#include <QDir>

namespace vn {
namespace {

// Tables opened for the report and closed again however it ends.
class OpenTables {
public:
    OpenTables(FileManager& passwords, FileManager& users)
        : m_passwords(passwords), m_users(users) {
        // Each open result is kept separately so the destructor closes only the tables that did
        // open; if passwords opens and users fails, ok is false but passwords is still closed.
        m_passwordsOpen = m_passwords.open() == FileLevel::Ok;
        m_usersOpen = m_users.open() == FileLevel::Ok;
    }
    ~OpenTables() {
        if (m_passwordsOpen)
            m_passwords.close();
        if (m_usersOpen)
            m_users.close();
    }
    OpenTables(const OpenTables&) = delete;
    OpenTables& operator=(const OpenTables&) = delete;
    bool ok() const { return m_passwordsOpen && m_usersOpen; }

private:
    FileManager& m_passwords;
    FileManager& m_users;
    bool m_passwordsOpen = false;
    bool m_usersOpen = false;
};

// The working directory as it was before the report, whatever a dialog did to it.
class KeepWorkingDirectory {
public:
    // The path is captured at construction, so whatever a dialog or print setup does to the
    // current directory, the destructor restores the one seen when run started.
    KeepWorkingDirectory() : m_path(QDir::currentPath()) {}
    ~KeepWorkingDirectory() { QDir::setCurrent(m_path); }
    KeepWorkingDirectory(const KeepWorkingDirectory&) = delete;
    KeepWorkingDirectory& operator=(const KeepWorkingDirectory&) = delete;

private:
    QString m_path;
};

// Reads the name field from the users table's record buffer as it stands, without fetching, so the
// result depends on what the buffer last held.
std::string usersBufferName(FileManager& users) {
    RecordBuffer& record = users.record();
    return std::string(record.text(record.field("U_:NAME")));
}

} // namespace

ReportRun::ReportRun(ReportKind kind, ReportRunServices services)
    : m_kind(kind), m_services(std::move(services)) {}

ReportOutcome ReportRun::run() {
    KeepWorkingDirectory keep;
    UserInterface& ui = m_services.ui;
    const ReportStrings strings = loadReportStrings(m_services.stringsFile);

    CustomLayout layout;
    RememberedLayouts remembered(m_services.places);
    if (m_kind == ReportKind::Custom) {
        // The chooser opens on the choice of the user chosen last in this program, if any.
        const CustomLayout initial =
            remembered.of(usersBufferName(m_services.users)).value_or(CustomLayout{});
        const auto chosen = m_services.chooseLayout(initial);
        if (!chosen)
            return ReportOutcome::Cancelled;
        layout = *chosen;
    }

    SelectedUser user;
    bool haveUser = false;
    // The master report asks for its user before the preview question, and asks that question
    // even when the selection was cancelled.
    if (m_kind == ReportKind::Master)
        haveUser = m_services.chooseUser(user);

    // Yes means preview and No means print straight away; Cancel, or any other answer such as
    // closing the window, ends the run as Cancelled before any table is opened.
    const Button answer =
        ui.message({strings.askPreviewTitle, strings.askPreviewText, Icon::Question,
                    ButtonYes | ButtonNo | ButtonCancel, ButtonYes});
    if (answer != ButtonYes && answer != ButtonNo)
        return ReportOutcome::Cancelled;
    const bool preview = answer == ButtonYes;

    // The tables open only after the preview answer; from here every return closes them through
    // the guard's destructor.
    OpenTables tables(m_services.passwords, m_services.users);
    if (!tables.ok())
        return ReportOutcome::Failed;
    // Reports other than the master pick their user here, with the tables already open.
    if (m_kind != ReportKind::Master)
        haveUser = m_services.chooseUser(user);
    if (!haveUser)
        return ReportOutcome::Cancelled;
    // The layout is remembered only once a user has been chosen, so a run cancelled earlier leaves
    // the remembered layouts unchanged.
    if (m_kind == ReportKind::Custom)
        remembered.remember(user.name, layout);
    return produce(strings, preview, user, layout);
}

ReportOutcome ReportRun::produce(const ReportStrings& strings, bool preview,
                                 const SelectedUser& user, const CustomLayout& layout) {
    UserInterface& ui = m_services.ui;
    ReportSpec spec;
    spec.kind = m_kind;
    spec.user = user.name;
    spec.custom = layout;
    spec.font = m_services.font;
    spec.page = m_services.page;
    spec.startedDay = m_services.today;
    spec.startedTime = m_services.timeOfDay;
    ReportDocument document(m_services.driver, m_services.passwords.setup(), m_services.ownerKey,
                            m_services.encType, spec);
    // A nonzero result from open is reported as a record retrieval error against the passwords
    // table.
    if (document.open() != 0) {
        m_services.passwords.report(file_message::kRecordRetrievalError);
        return ReportOutcome::Failed;
    }

    bool stopped = false;
    {
        ReportProgressWindow progress(strings, preview, m_services.parent);
        progress.show();
        // build reads for at most one slice and returns true when finished. Between slices the
        // window is updated and events are processed so Cancel can be pressed. A Cancel request
        // stops reading only when the confirmation is answered Yes; No carries on.
        while (!document.build(m_services.slice)) {
            progress.setProgress(document.percent(), document.recordsRead());
            QApplication::processEvents();
            if (onProgress)
                onProgress(progress);
            if (progress.takeCancelRequest() &&
                ui.message({strings.cancelSureTitle, strings.cancelSureText, Icon::Question,
                            ButtonYes | ButtonNo, ButtonNo}) == ButtonYes) {
                stopped = true;
                break;
            }
        }
        // A finished build shows 100 whatever percent reports, and a stopped one shows where it
        // stopped. The window is destroyed at the end of this block, before any later message
        // appears.
        progress.setProgress(stopped ? document.percent() : 100, document.recordsRead());
    }
    // A read error is reported but does not end the run; whatever was built still goes on to the
    // checks below.
    if (document.readError() != 0)
        m_services.passwords.report(file_message::kRecordRetrievalError);

    // A stopped print run never prints partial output. A stopped preview offers its partial pages
    // only if at least one page was built, and only a Yes answer continues.
    if (stopped) {
        if (!preview || document.pageCount() == 0)
            return ReportOutcome::Stopped;
        if (ui.message({strings.cancelPartialTitle, strings.cancelPartialText, Icon::Question,
                        ButtonYes | ButtonNo, ButtonYes}) != ButtonYes)
            return ReportOutcome::Stopped;
    }

    // Checked after the stop handling, so a stopped preview that has pages but no entries still
    // ends as NothingToShow.
    if (document.entryCount() == 0) {
        if (preview)
            ui.message({strings.nothingToPreviewTitle, strings.nothingToPreviewText,
                        Icon::Information, ButtonOk, ButtonOk});
        else
            ui.message({strings.nothingToPrintTitle, strings.nothingToPrintText, Icon::Information,
                        ButtonOk, ButtonOk});
        return ReportOutcome::NothingToShow;
    }
    if (preview) {
        m_services.preview(document, strings);
        return ReportOutcome::Previewed;
    }
    return m_services.print(document, strings) ? ReportOutcome::Printed : ReportOutcome::NotPrinted;
}

} // namespace vn

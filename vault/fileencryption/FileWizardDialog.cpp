/*
 * Builds the dialog shared by the file encryption and decryption wizards, plus the busy cursor
 * they use during a transfer. Subclasses supply browse() and run(), which are wired to "..." and
 * OK. They read the path and the check box through the protected accessors and finish with
 * conclude(), which shows the outcome and decides whether the dialog closes. BusyCursor pushes a
 * wait cursor for its lifetime.
 */
#include "vault/fileencryption/FileWizardDialog.h"

#include "crypto/files/FileContainer.h"
#include "framework/seams/UserInterface.h"
#include "vault/VaultState.h"
#include "vault/help/HelpTopics.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vn {
namespace {

// Longest path the entry accepts, in characters.
constexpr int kPathWidth = 255;

// The Texts strings are read as UTF-8.
QString q(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

BusyCursor::BusyCursor() {
    // Qt stacks override cursors: each BusyCursor pushes one, and its destructor pops exactly one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

FileWizardDialog::FileWizardDialog(VaultState& state, const Texts& texts, QWidget* parent)
    : QDialog(parent), m_state(state) {
    setWindowTitle(q(texts.title));

    auto* page = new QWidget(this);
    auto* intro = new QLabel(q(texts.introduction), page);
    auto* question = new QLabel(q(texts.question), page);
    m_path = new QLineEdit(page);
    m_path->setObjectName(QStringLiteral("filePath"));
    m_path->setMaxLength(kPathWidth);
    m_path->setMinimumWidth(360);
    question->setBuddy(m_path);
    auto* browseButton = new QPushButton(QStringLiteral("..."), page);
    browseButton->setObjectName(QStringLiteral("browse"));
    // Not auto-default, so pressing Enter while it has focus does not open the chooser; OK stays
    // the default button.
    browseButton->setAutoDefault(false);
    m_delete = new QCheckBox(q(texts.deleteBox), page);
    m_delete->setObjectName(QStringLiteral("deleteAfter"));
    // Deleting afterwards starts ticked.
    m_delete->setChecked(true);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path);
    pathRow->addWidget(browseButton);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(intro);
    pageLayout->addSpacing(8);
    pageLayout->addWidget(question);
    pageLayout->addLayout(pathRow);
    pageLayout->addWidget(m_delete);
    pageLayout->addStretch();
    auto* pages = new QTabWidget(this);
    pages->addTab(page, QStringLiteral("Introduction"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("help"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    // OK does not close the dialog by itself; run() decides that through conclude().
    connect(m_ok, &QPushButton::clicked, this, [this] { run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
}

std::string FileWizardDialog::enteredPath() const {
    // Taken as typed, without trimming; toStdString gives UTF-8.
    return m_path->text().toStdString();
}

void FileWizardDialog::setEnteredPath(const std::string& path) {
    m_path->setText(QString::fromStdString(path));
}

bool FileWizardDialog::deleteTicked() const {
    return m_delete->isChecked();
}

void FileWizardDialog::showHelp() {
    // The topic of the encryption or the decryption wizard, by the window's name.
    vn::showHelp(helpTopicFor(this).id, this);
}

void FileWizardDialog::conclude(const ContainerOutcome& outcome) {
    using Status = ContainerOutcome::Status;
    switch (outcome.status) {
    // Success shows the result, then any warning under the wizard's own title, and closes the
    // dialog as accepted.
    case Status::Done:
        m_state.ui.message({outcome.title, outcome.text, Icon::Information, ButtonOk, ButtonOk});
        if (!outcome.warning.empty()) {
            m_state.ui.message({windowTitle().toStdString(), outcome.warning, Icon::Exclamation,
                                ButtonOk, ButtonOk});
        }
        accept();
        return;
    // Refused access shows a message with the hand icon, then closes the wizard as rejected.
    case Status::AccessDenied:
        m_state.ui.message({outcome.title, outcome.text, Icon::Hand, ButtonOk, ButtonOk});
        reject();
        return;
    // Neither accept() nor reject() is called here, so exec() keeps running and the entry can be
    // changed.
    case Status::Failed:
        m_state.ui.message({outcome.title, outcome.text, Icon::Exclamation, ButtonOk, ButtonOk});
        return;
    // No message is shown, and the dialog stays open for these two statuses.
    case Status::ContainerExists:
    case Status::Cancelled:
        return;
    }
}

} // namespace vn

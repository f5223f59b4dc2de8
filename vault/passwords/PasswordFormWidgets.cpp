/*
 * Provides the widget pieces of the password form: a window-title combo that fills its two-column
 * model from a window source, a byte limit for multi-line entries, and makers and accessors that
 * treat QLineEdit and QPlainTextEdit alike. The combo's model and tree view are made once in the
 * constructor; refresh rebuilds the rows each time the popup opens, keeping the typed text.
 */
#include "vault/passwords/PasswordFormWidgets.h"

#include "framework/runtime/Utf8.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTreeView>

namespace vn {

WindowTitleCombo::WindowTitleCombo(WindowSource source, QWidget* parent)
    : QComboBox(parent), m_source(std::move(source)) {
    setEditable(true);
    // NoInsert keeps typed titles out of the list, which refresh would drop anyway.
    setInsertPolicy(QComboBox::NoInsert);
    auto* model = new QStandardItemModel(0, 2, this);
    model->setHorizontalHeaderLabels({tr("Title"), tr("Class")});
    setModel(model);
    auto* view = new QTreeView(this);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(true);
    setView(view);
    // Column 0, the title, is what the edit shows and what a chosen row puts in the field.
    setModelColumn(0);
}

void WindowTitleCombo::refresh() {
    // Saved first because removing rows and setting index -1 would clear the edit text.
    const QString typed = currentText();
    // Relies on the QStandardItemModel set in the constructor.
    auto* model = static_cast<QStandardItemModel*>(this->model());
    model->removeRows(0, model->rowCount());
    for (const WindowInfo& window : m_source()) {
        model->appendRow({new QStandardItem(QString::fromStdString(window.text)),
                          new QStandardItem(QString::fromStdString(window.className))});
    }
    setCurrentIndex(-1);
    setEditText(typed);
}

void WindowTitleCombo::showPopup() {
    refresh();
    if (auto* tree = qobject_cast<QTreeView*>(view())) {
        // Sized before the popup opens so long titles show whole; the class column takes the rest.
        tree->resizeColumnToContents(0);
    }
    QComboBox::showPopup();
}

void limitTextBytes(QPlainTextEdit* entry, int maxBytes) {
    QObject::connect(entry, &QPlainTextEdit::textChanged, entry, [entry, maxBytes] {
        const QByteArray bytes = entry->toPlainText().toUtf8();
        // Measured in UTF-8 bytes, not characters: with maxBytes 4, "ééé" is 6 bytes and is cut
        // back.
        if (bytes.size() <= maxBytes) {
            return;
        }
        const std::string_view kept =
            cutUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    static_cast<std::size_t>(maxBytes));
        // Without the blocker, setPlainText would fire textChanged into this same handler again.
        const QSignalBlocker quiet(entry);
        entry->setPlainText(QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size())));
        // setPlainText puts the cursor at the start, so it is moved back to the end where typing
        // went on.
        entry->moveCursor(QTextCursor::End);
        QApplication::beep();
    });
}

QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string stdText(const QString& text) {
    return text.toStdString();
}

QLineEdit* lineEntry(int width, const char* tip, QWidget* parent) {
    auto* entry = new QLineEdit(parent);
    entry->setMaxLength(width);
    entry->setToolTip(QObject::tr(tip));
    return entry;
}

QPlainTextEdit* memoEntry(int maxBytes, const char* tip, QWidget* parent) {
    auto* entry = new QPlainTextEdit(parent);
    entry->setToolTip(QObject::tr(tip));
    entry->setTabChangesFocus(true);
    limitTextBytes(entry, maxBytes);
    return entry;
}

QString entryText(const QWidget* entry) {
    // Any other widget type gives an empty string, and setEntryText leaves it unchanged.
    if (auto* line = qobject_cast<const QLineEdit*>(entry)) {
        return line->text();
    }
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(entry)) {
        return memo->toPlainText();
    }
    return {};
}

void setEntryText(QWidget* entry, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(entry)) {
        line->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(entry)) {
        memo->setPlainText(text);
    }
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A null buddy gives a plain label with no shortcut target.
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

} // namespace vn

/*
 * Finds a window's required entry controls once, at construction, in tab order, and later checks
 * whether they are empty. Each Entry holds a guarded pointer to its control, together with its
 * prompt, message, tip and field texts, clipped to the header's widths. messageFor fills the
 * template from an entry, and check shows the first empty control's message through the
 * UserInterface seam. Controls added or marked required after construction are never seen, and
 * deleted ones are skipped.
 */
#include "framework/ui/RequiredEntryCheck.h"

#include "framework/seams/UserInterface.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace vn {
namespace {

// When the text is shorter than width, the whole text is returned.
QString clip(const QString& text, int width) {
    return text.left(width);
}

// QDateEdit is covered through its base class, QAbstractSpinBox.
bool isEntryControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// Focus comes first and then selection, so typing replaces whatever is there.
void selectControl(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
}

} // namespace

// Buddy labels win over form-layout labels, and the first match in each search is used. Example: a
// buddy label "&Name:" gives "Name".
QString promptOf(QWidget* window, QWidget* control) {
    QString text;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            text = label->text();
            break;
        }
    }
    if (text.isEmpty()) {
        // A form layout knows the label beside each field even without a buddy.
        for (QFormLayout* form : window->findChildren<QFormLayout*>()) {
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(control))) {
                text = label->text();
                break;
            }
        }
    }
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char(':'));
    return text.trimmed();
}

// The more specific types are tested first: QDateEdit comes before QAbstractSpinBox because a date
// edit is also a spin box. Text is trimmed, so spaces alone count as empty. Any other kind of
// widget is never empty.
bool isEntryEmpty(const QWidget* control) {
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text().trimmed().isEmpty();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText().trimmed().isEmpty();
    if (auto* text = qobject_cast<const QTextEdit*>(control))
        return text->toPlainText().trimmed().isEmpty();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText().trimmed().isEmpty();
    if (auto* date = qobject_cast<const QDateEdit*>(control))
        return !date->date().isValid();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control))
        return spin->text().trimmed().isEmpty();
    return false;
}

RequiredEntryCheck::RequiredEntryCheck(QWidget* window, QString title, QString messageTemplate)
    : m_window(window), m_title(std::move(title)), m_template(std::move(messageTemplate)) {
    // Walk the tab order from the window itself so the check follows the order a person
    // fills the controls in.
    QWidget* w = window->nextInFocusChain();
    // The guard ends the walk after 10000 steps if the chain never comes back to the window.
    for (int guard = 0; w != nullptr && w != window && guard < 10000; ++guard) {
        // The focus chain spans the whole top-level window, so only controls inside window are
        // taken.
        if (window->isAncestorOf(w) && isEntryControl(w) && w->property("required").toBool()) {
            Entry entry;
            entry.control = w;
            entry.label = clip(promptOf(window, w), kLabelWidth);
            entry.message = clip(w->property("requiredMessage").toString(), kMessageWidth);
            entry.tip = clip(w->toolTip(), kTipWidth);
            entry.field = clip(w->property("fieldName").toString(), kFieldWidth);
            m_entries.push_back(entry);
        }
        w = w->nextInFocusChain();
    }
}

QString RequiredEntryCheck::messageFor(const Entry& entry) const {
    const QString quote(QLatin1Char('"'));
    const std::pair<QString, QString> tokens[] = {
        {QStringLiteral("@PROMPT"), quote + entry.label + quote},
        {QStringLiteral("@MSG"), entry.message},
        {QStringLiteral("@TIP"), entry.tip},
        {QStringLiteral("@FIELD"), quote + entry.field + quote},
    };
    // One pass: a label that happens to contain "@MSG" is shown as it is.
    QString text;
    // Tokens are tried in array order at each position, and text that matches none is copied one
    // character at a time. Example: the template "@PROMPT is required" with the label Name gives
    // "\"Name\" is required".
    for (int i = 0; i < m_template.size();) {
        bool replaced = false;
        for (const auto& [token, value] : tokens) {
            if (QStringView(m_template).mid(i).startsWith(token)) {
                text += value;
                i += static_cast<int>(token.size());
                replaced = true;
                break;
            }
        }
        if (!replaced)
            text += m_template.at(i++);
    }
    return text;
}

QWidget* RequiredEntryCheck::check(UserInterface& ui, bool skipDisabled) const {
    for (const Entry& entry : m_entries) {
        QWidget* control = entry.control.data();
        // Visibility is judged relative to m_window, so a control hidden inside it, such as one on
        // another page, is skipped.
        if (control == nullptr || !control->isVisibleTo(m_window))
            continue;
        if (skipDisabled && !control->isEnabled())
            continue;
        if (!isEntryEmpty(control))
            continue;
        selectControl(control);
        // The box offers only Ok, and Ok is also its default.
        ui.message({m_title.toStdString(), messageFor(entry).toStdString(), Icon::Exclamation,
                    ButtonOk, ButtonOk});
        // The check stops at the first empty control, so each call shows at most one message.
        return control;
    }
    return nullptr;
}

} // namespace vn

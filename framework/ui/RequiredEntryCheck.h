#pragma once

#include <QPointer>
#include <QString>
#include <vector>

class QWidget;

namespace vn {

class UserInterface;

// Checks that every required entry control of a window (a wizard page, a form) has been filled.
// A control is required when it carries the dynamic property "required" = true; its optional
// properties "requiredMessage" and "fieldName" give the texts for "@MSG" and "@FIELD".
class RequiredEntryCheck {
public:
    static constexpr int kLabelWidth = 40;
    static constexpr int kMessageWidth = 80;
    static constexpr int kTipWidth = 80;
    static constexpr int kFieldWidth = 40;

    // Records the required controls of the window as they stand now, in tab order.
    RequiredEntryCheck(QWidget* window, QString title, QString messageTemplate);

    // The first required control that is empty (hidden ones skipped, disabled ones too when
    // asked): it is selected and the message is shown. Nothing when every one is filled.
    QWidget* check(UserInterface& ui, bool skipDisabled = true) const;

    struct Entry {
        QPointer<QWidget> control;
        QString label;
        QString message;
        QString tip;
        QString field;
    };
    const std::vector<Entry>& entries() const { return m_entries; }
    QString messageFor(const Entry& entry) const;

private:
    QWidget* m_window;
    QString m_title;
    QString m_template;
    std::vector<Entry> m_entries;
};

// The prompt in front of a control: its buddy label's text without "&" and ":".
QString promptOf(QWidget* window, QWidget* control);
bool isEntryEmpty(const QWidget* control);

} // namespace vn

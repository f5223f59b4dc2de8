/*
 * Shows the UserInterface seam's requests as modal Qt dialogs parented to m_parent and turns their
 * answers back into the seam's types. Buttons are mapped both ways through one table, so a button
 * missing from it is neither shown nor returned. Cancelling a chooser gives an empty optional,
 * while message always answers with some button, falling back to the harmless one.
 */
#include "framework/ui/QtUserInterface.h"

#include "framework/runtime/DayNumber.h"

#include <QCalendarWidget>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QVBoxLayout>

namespace vn {
namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Icon::None and any value outside the switch give no icon.
QMessageBox::Icon toQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Hand:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair {
    Button ours;
    QMessageBox::StandardButton qt;
};

// One row per button that the seam and Qt share. All three converters below search this table, so
// a new button needs only a new row here.
constexpr ButtonPair kButtons[] = {
    {ButtonOk, QMessageBox::Ok},         {ButtonYes, QMessageBox::Yes},
    {ButtonNo, QMessageBox::No},         {ButtonAbort, QMessageBox::Abort},
    {ButtonRetry, QMessageBox::Retry},   {ButtonIgnore, QMessageBox::Ignore},
    {ButtonCancel, QMessageBox::Cancel}, {ButtonHelp, QMessageBox::Help},
};

QMessageBox::StandardButtons toQtButtons(Buttons buttons) {
    QMessageBox::StandardButtons result;
    for (const auto& pair : kButtons)
        if ((buttons & pair.ours) != 0)
            result |= pair.qt;
    // A request naming no known button still gets Ok, so the box can always be dismissed.
    return result == QMessageBox::NoButton ? QMessageBox::Ok : result;
}

QMessageBox::StandardButton toQtButton(Button button) {
    for (const auto& pair : kButtons)
        if (pair.ours == button)
            return pair.qt;
    return QMessageBox::NoButton;
}

// Any value that is not in the table gives the fallback.
Button fromQtButton(int button, Button fallback) {
    for (const auto& pair : kButtons)
        if (pair.qt == button)
            return pair.ours;
    return fallback;
}

// The answer for Escape and the title-bar close: the offered button that changes nothing, so
// that leaving a question never deletes, discards or retries. Only a box without any of these
// falls back to its default button.
Button harmlessAnswer(Buttons offered, Button defaultButton) {
    // Order matters: with Yes, No and Cancel offered, Cancel is chosen; with Ok alone, Ok is
    // chosen.
    for (Button safe : {ButtonCancel, ButtonNo, ButtonAbort, ButtonOk})
        if ((offered & safe) != 0)
            return safe;
    return defaultButton;
}

} // namespace

Button QtUserInterface::message(const MessageRequest& request) {
    QMessageBox box(toQtIcon(request.icon), q(request.title), q(request.text),
                    toQtButtons(request.buttons), m_parent);
    box.setDefaultButton(toQtButton(request.defaultButton));
    // Mirrors toQtButtons: an empty request is shown with Ok, so the harmless answer is also
    // picked from Ok.
    const Buttons offered = request.buttons == ButtonNone ? Buttons{ButtonOk} : request.buttons;
    const Button harmless = harmlessAnswer(offered, request.defaultButton);
    // Escape and the title-bar close both press this button, so exec returns a value that the
    // table knows.
    box.setEscapeButton(box.button(toQtButton(harmless)));
    const int pressed = box.exec();
    return fromQtButton(pressed, harmless);
}

std::optional<std::string> QtUserInterface::chooseFile(const FileRequest& request) {
    const QString path =
        request.save ? QFileDialog::getSaveFileName(m_parent, q(request.title),
                                                    q(request.initialPath), q(request.filter))
                     : QFileDialog::getOpenFileName(m_parent, q(request.title),
                                                    q(request.initialPath), q(request.filter));
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<FontChoice> QtUserInterface::chooseFont(const std::string& title,
                                                      const FontChoice& current) {
    // FontChoice keeps size and style as text. A size of "12" sets 12 points, while a blank or
    // non-numeric size keeps the font's default. Style words are matched as substrings, so "Bold
    // Italic" sets both.
    QFont initial(q(current.family));
    bool sizeOk = false;
    const int size = q(current.size).toInt(&sizeOk);
    if (sizeOk && size > 0)
        initial.setPointSize(size);
    initial.setBold(current.style.find("Bold") != std::string::npos);
    initial.setItalic(current.style.find("Italic") != std::string::npos);
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, initial, m_parent, q(title));
    if (!accepted)
        return std::nullopt;
    FontChoice choice;
    choice.family = font.family().toStdString();
    choice.size = std::to_string(font.pointSize());
    // The font dialog has no colour, so the current colour is carried over.
    choice.colour = current.colour;
    // A font that is neither bold nor italic leaves style unset here.
    if (font.bold() && font.italic())
        choice.style = "Bold Italic";
    else if (font.bold())
        choice.style = "Bold";
    else if (font.italic())
        choice.style = "Italic";
    return choice;
}

std::optional<long> QtUserInterface::pickDate(const std::string& title, long initialDay) {
    QDialog dialog(m_parent);
    dialog.setWindowTitle(q(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    // A zero or negative day keeps the calendar's starting selection.
    if (initialDay > 0) {
        const CivilDate d = civilDate(initialDay);
        calendar->setSelectedDate(QDate(d.year, d.month, d.day));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a day, by double-click or Enter, accepts just as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QDate chosen = calendar->selectedDate();
    return dayNumber(chosen.year(), chosen.month(), chosen.day());
}

} // namespace vn

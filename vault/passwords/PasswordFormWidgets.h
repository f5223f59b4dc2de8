#pragma once

#include "send/desktop/Desktop.h"

#include <QComboBox>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vn {

// The window-title field of the password form: an editable combo whose drop-down lists the
// open windows in two columns, title and class name. The list is read again each time it
// drops down and whenever refresh() is called; what was typed stays.
class WindowTitleCombo : public QComboBox {
    Q_OBJECT
public:
    using WindowSource = std::function<std::vector<WindowInfo>()>;
    WindowTitleCombo(WindowSource source, QWidget* parent = nullptr);

    void refresh();
    void showPopup() override;

private:
    WindowSource m_source;
};

// Keeps a multi-line entry within a width in bytes (the memo it is stored in), refusing what
// goes beyond it as it is typed or pasted, instead of cutting it off silently when saved.
void limitTextBytes(QPlainTextEdit* entry, int maxBytes);

// Small helpers shared by the parts of the password form.
QString qtText(std::string_view text);
std::string stdText(const QString& text);
QLineEdit* lineEntry(int width, const char* tip, QWidget* parent);
QPlainTextEdit* memoEntry(int maxBytes, const char* tip, QWidget* parent);
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent);
// The text of a one-line or multi-line entry.
QString entryText(const QWidget* entry);
void setEntryText(QWidget* entry, const QString& text);

} // namespace vn

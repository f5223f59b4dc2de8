#pragma once

#include <QGroupBox>

class QButtonGroup;

namespace vn {

// "Encryption Type": one radio button per database cipher, in the order the window has always
// shown them (RC4 before MDC/SHS), with the warning about what a change involves.
class EncryptionTypeChoice : public QGroupBox {
    Q_OBJECT
public:
    explicit EncryptionTypeChoice(QWidget* parent = nullptr);

    // The cipher number chosen; -1 when no button is (an unknown stored number).
    int chosen() const;
    void choose(int cipher);

    // The buttons' texts and cipher numbers, top to bottom.
    struct Entry {
        const char* text;
        int cipher;
    };
    static const Entry kEntries[7];
    static const char* const kWarning;

private:
    QButtonGroup* m_buttons;
};

} // namespace vn

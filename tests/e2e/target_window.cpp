// A small target window for the end-to-end send tests: a name field and a password field,
// optionally a label above the password field. Every key the window receives is written to a
// file, with the fields' contents, so the test can read back exactly what arrived.
#include "framework/runtime/CoreDumpGuard.h"

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

namespace {

class KeyRecorder : public QObject {
public:
    KeyRecorder(QString path, QLineEdit* name, QLineEdit* password)
        : m_path(std::move(path)), m_name(name), m_password(password) {}

    void write() {
        QSaveFile file(m_path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("keys:" + m_keys.toUtf8() + "\n");
        file.write("name:" + m_name->text().toUtf8() + "\n");
        file.write("password:" + m_password->text().toUtf8() + "\n");
        file.commit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each key reaches the window and then its focused field; count it once, at the field.
        if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched) == QApplication::focusWidget()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                m_keys += "<Tab>";
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_keys += "<Enter>";
                break;
            default:
                m_keys += key->text();
            }
            // Written once the keys stop coming, so that a fast burst is not slowed by the disk.
            if (!m_writePending) {
                m_writePending = true;
                QTimer::singleShot(50, this, [this] {
                    m_writePending = false;
                    write();
                });
            }
        }
        return false;
    }

private:
    QString m_path;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QString m_keys;
    bool m_writePending = false;
};

} // namespace

int main(int argc, char** argv) {
    vn::disableCoreDumps();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        qWarning("usage: vn_e2e_target TITLE OUTPUT-FILE [PASSWORD-LABEL]");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(args.at(1));
    auto* layout = new QFormLayout(&window);
    auto* name = new QLineEdit;
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    layout->addRow(new QLabel("User name"), name);
    if (args.size() > 3)
        layout->addRow(new QLabel(args.at(3)), password);
    else
        layout->addRow(password);
    window.resize(420, 160);

    KeyRecorder recorder(args.at(2), name, password);
    app.installEventFilter(&recorder);
    window.show();
    name->setFocus();
    QTimer::singleShot(0, &recorder, [&recorder] { recorder.write(); });
    return app.exec();
}

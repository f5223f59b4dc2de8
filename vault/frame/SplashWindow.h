#pragma once

#include <QWidget>

namespace vn {

// The small "Loading..." window shown over the main window when it has opened, until the
// person first uses the main window or any dialog opens (it stays on top and would cover the
// dialog's buttons). It takes no focus and offers nothing to click.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* owner);

    // Shows it in the middle of its owner.
    void showOverOwner();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vn

/*
 * Lays out OK and Cancel behind a leading stretch, so they sit right-aligned, and makes OK the
 * default.
 */
#include "framework/ui/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace vn {

QHBoxLayout* okCancelRow(QPushButton* ok, QPushButton* cancel) {
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace vn

#pragma once

#include "data/exchange/ImportMapping.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace vn {

class DelimitedFile;
class PictureEditor;
class UserInterface;

// "Assign fields for Import...": the columns of the chosen file on the left, the account fields
// on the right; the person assigns columns to fields and starts the import with OK.
class ImportWindow : public QWidget {
    Q_OBJECT
public:
    ImportWindow(UserInterface& ui, PictureEditor& pictures, std::unique_ptr<DelimitedFile> file,
                 QWidget* parent = nullptr);
    ~ImportWindow() override;

    QTreeWidget* columnList() const { return m_columnList; }
    QTreeWidget* targetList() const { return m_targetList; }
    QCheckBox* stripBox() const { return m_strip; }
    QLabel* recordNumber() const { return m_recordNumber; }
    QPushButton* button(const char* name) const;
    const ImportPlan& plan() const { return m_plan; }
    const std::vector<ImportColumn>& columns() const { return m_columns; }

signals:
    // OK with at least one field assigned: the file and the plan go to the import.
    void importRequested(std::shared_ptr<DelimitedFile> file, ImportPlan plan);
    void closeRequested();

private:
    void next();
    void editPicture();
    void assign();
    void autoAssignColumns();
    void unassign();
    void ok();
    void showColumns();
    void showTargets();

    UserInterface& m_ui;
    PictureEditor& m_pictures;
    std::unique_ptr<DelimitedFile> m_file;
    std::vector<ImportColumn> m_columns;
    ImportPlan m_plan;
    int m_record = 1;
    QTreeWidget* m_columnList;
    QTreeWidget* m_targetList;
    QCheckBox* m_strip;
    QLabel* m_recordNumber;
};

} // namespace vn

#pragma once

#include "framework/files/FileLevel.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/RuntimeErrors.h"

#include <optional>
#include <string>
#include <vector>

namespace vn {

// What happens to linked records when the parent's linking fields change.
enum class LinkUpdate {
    Cascade = 1,  // the linked records take the new values
    Restrict = 2, // the change is refused while linked records exist
    Clear = 3,    // the linked records' linking fields are cleared
};

// What happens to linked records when the parent is deleted.
enum class LinkDelete {
    Clear = 1,    // the linked records' linking fields are cleared
    Restrict = 2, // the delete is refused while linked records exist
    Cascade = 3,  // the linked records are deleted, with their own links applied
};

struct LinkedField {
    int parent = -1; // field of the parent table
    int child = -1;  // field of the linked table
};

struct RelationLink {
    FileManager* child = nullptr;
    // The linked table's own relations, applied further down; nullptr when it has none.
    class RelationManager* childRelations = nullptr;
    // A key of the linked table whose leading components are the linked fields, in order.
    int childKey = -1;
    std::vector<LinkedField> fields;
    LinkUpdate onUpdate = LinkUpdate::Cascade;
    LinkDelete onDelete = LinkDelete::Restrict;
};

// Applies the links of one table when a record of it is changed or deleted. The change, with
// every linked record below it, runs in one transaction and is rolled back whole on any failure.
class RelationManager {
public:
    // Registers itself with primary, whose update and remove then come here.
    RelationManager(FileManager& primary);
    ~RelationManager();
    RelationManager(const RelationManager&) = delete;
    RelationManager& operator=(const RelationManager&) = delete;

    // False (and nothing added) when the link is malformed: no child, or the fields are not the
    // leading components of the key.
    bool addLink(RelationLink link);
    bool hasLinks() const { return !links_.empty(); }
    FileManager& primary() const { return *primary_; }

    // Opens (closes) the table and, counted, every table linked below it.
    FileLevel open();
    FileLevel close();

    FileLevel update(UpdateNotice notice);
    FileLevel remove(const DeleteRequest& request);

    // The primary file manager is going away.
    void primaryGone() { primary_ = nullptr; }

private:
    struct Failure {
        int message = 0;
        const FileManager* file = nullptr;
        ErrorSnapshot errors;
        std::string text; // for "%Message"
    };
    using Outcome = std::optional<Failure>;

    void openLinked();
    void closeLinked();
    FileLevel useLinked();
    void collectTables(std::vector<RecordTable*>& tables);
    bool beginTransaction();
    void report(const Failure& failure);

    Outcome applyUpdate(const RecordBuffer& before, const RecordBuffer& after);
    Outcome applyDelete(const RecordBuffer& record);
    static Outcome writeChild(FileManager& child, RecordBuffer& record);
    static Outcome rewriteChild(const RelationLink& link, const RecordBuffer& before,
                                RecordBuffer& after);
    static Outcome childrenOf(const RelationLink& link, const RecordBuffer& parent,
                              std::vector<RecordBuffer>& children, bool firstOnly);
    static Outcome refuseIfReferenced(const RelationLink& link, const RecordBuffer& record,
                                      int message);

    FileManager* primary_;
    std::vector<RelationLink> links_;
};

} // namespace vn

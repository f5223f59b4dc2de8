/*
 * Keeps the tables linked to a primary FileManager consistent when its record is updated or
 * deleted. Each RelationLink ties the leading key fields of a child table to fields of the parent.
 * Restrict links refuse the change while children exist; Cascade links carry the new values into
 * the children or delete them; any other rule clears the child's linking fields. A child with its
 * own RelationManager is followed recursively. update and remove open and use every linked table,
 * run all writes in one driver transaction over the collected tables, and on the first Failure
 * roll back and report it.
 */
#include "framework/files/RelationManager.h"

#include "framework/files/ErrorContext.h"
#include "framework/files/FileMessages.h"
#include "framework/messages/MessageManager.h"
#include "framework/storage/FileErrorCodes.h"

#include <algorithm>
#include <utility>

namespace vn {
namespace {

// The wait passed to the driver's beginTransaction along with the collected tables.
constexpr int kTransactionTimeoutSeconds = 2;

// The kind comes from the given record's own description, so in sameValue and copyValue the first
// buffer's field decides how both values are compared or copied.
FieldKind kindOf(const RecordBuffer& record, int field) {
    return record.description().fields()[static_cast<std::size_t>(field)].kind;
}

bool sameValue(const RecordBuffer& a, int fieldA, const RecordBuffer& b, int fieldB) {
    const FieldKind kind = kindOf(a, fieldA);
    // Integer kinds compare as numbers and Binary compares by bytes; every other kind compares as
    // text.
    if (isIntegerKind(kind)) {
        return a.integer(fieldA) == b.integer(fieldB);
    }
    if (kind == FieldKind::Binary) {
        return a.bytes(fieldA) == b.bytes(fieldB);
    }
    return a.text(fieldA) == b.text(fieldB);
}

void copyValue(const RecordBuffer& from, int fromField, RecordBuffer& to, int toField) {
    const FieldKind kind = kindOf(from, fromField);
    if (isIntegerKind(kind)) {
        to.setInteger(toField, from.integer(fromField));
    } else if (kind == FieldKind::Binary) {
        to.setBytes(toField, from.bytes(fromField));
    } else {
        to.setText(toField, from.text(fromField));
    }
}

void clearValue(RecordBuffer& record, int field) {
    const FieldKind kind = kindOf(record, field);
    if (isIntegerKind(kind)) {
        record.setInteger(field, 0);
    } else if (kind == FieldKind::Binary) {
        record.setBytes(field, {});
    } else {
        record.setText(field, {});
    }
}

// True when any parent field of the link differs between the two buffers; the child fields are not
// looked at.
bool linkChanged(const RelationLink& link, const RecordBuffer& before, const RecordBuffer& after) {
    return std::any_of(link.fields.begin(), link.fields.end(), [&](const LinkedField& f) {
        return !sameValue(before, f.parent, after, f.parent);
    });
}

// Rolls the transaction back unless it was finished, also when a fatal message unwinds.
class TransactionScope {
public:
    explicit TransactionScope(RecordFileDriver& driver) : driver_(driver) {}
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;
    ~TransactionScope() { rollback(); }

    void rollback() {
        if (active_) {
            active_ = false;
            driver_.rollback();
        }
    }
    // commit clears active_ before calling the driver, so the destructor never rolls back a
    // commit, even one that failed.
    int commit() {
        active_ = false;
        return driver_.commit();
    }

private:
    RecordFileDriver& driver_;
    bool active_ = true;
};

} // namespace

// Registering with the primary makes FileManager::update and remove delegate here once a link
// exists; the destructor removes the registration.
RelationManager::RelationManager(FileManager& primary) : primary_(&primary) {
    primary.setRelations(this);
}

RelationManager::~RelationManager() {
    if (primary_ != nullptr) {
        primary_->setRelations(nullptr);
    }
}

bool RelationManager::addLink(RelationLink link) {
    // A link without a child or without fields is refused and not stored.
    if (link.child == nullptr || link.fields.empty()) {
        return false;
    }
    const TableDescription& child = link.child->description();
    if (link.childKey < 0 || link.childKey >= static_cast<int>(child.keys().size())) {
        return false;
    }
    const std::vector<int>& keyFields = child.keyFields(link.childKey);
    // The link fields must be a leading part of the child key: fields[i].child has to be the key's
    // i-th field. Example: for a child key (Order, Line), a link on Order is accepted, but a link
    // on Line alone is refused.
    if (link.fields.size() > keyFields.size()) {
        return false;
    }
    const auto parentFields = static_cast<int>(primary_->description().fields().size());
    for (std::size_t i = 0; i < link.fields.size(); ++i) {
        const LinkedField& f = link.fields[i];
        if (f.child != keyFields[i] || f.parent < 0 || f.parent >= parentFields) {
            return false;
        }
    }
    links_.push_back(std::move(link));
    return true;
}

// ---- opening -------------------------------------------------------------------------------

void RelationManager::openLinked() {
    // Each child is opened before its own linked tables, in link order. The results are left to
    // useLinked, which stops at the first table that cannot be used.
    for (const RelationLink& link : links_) {
        link.child->open();
        if (link.childRelations != nullptr) {
            link.childRelations->openLinked();
        }
    }
}

void RelationManager::closeLinked() {
    // Closing runs in reverse order, with grandchildren before their child, which mirrors
    // openLinked so every open count raised there is lowered again.
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) {
        if (it->childRelations != nullptr) {
            it->childRelations->closeLinked();
        }
        it->child->close();
    }
}

FileLevel RelationManager::open() {
    if (const FileLevel level = primary_->open(); level != FileLevel::Ok) {
        return level;
    }
    // Linked tables are opened only after the primary has opened.
    openLinked();
    return FileLevel::Ok;
}

FileLevel RelationManager::close() {
    closeLinked();
    return primary_->close();
}

FileLevel RelationManager::useLinked() {
    for (const RelationLink& link : links_) {
        // use() opens a lazily opened table now, so a child that cannot be opened stops the
        // operation before any transaction begins.
        if (const FileLevel used = link.child->use(); used != FileLevel::Ok) {
            return used;
        }
        if (link.childRelations != nullptr) {
            if (const FileLevel used = link.childRelations->useLinked(); used != FileLevel::Ok) {
                return used;
            }
        }
    }
    return FileLevel::Ok;
}

void RelationManager::collectTables(std::vector<RecordTable*>& tables) {
    // A table reached through two links, or a child manager's primary added a second time, appears
    // only once in the list given to the driver.
    auto add = [&tables](RecordTable* table) {
        if (std::find(tables.begin(), tables.end(), table) == tables.end()) {
            tables.push_back(table);
        }
    };
    add(&primary_->table());
    for (const RelationLink& link : links_) {
        add(&link.child->table());
        if (link.childRelations != nullptr) {
            link.childRelations->collectTables(tables);
        }
    }
}

bool RelationManager::beginTransaction() {
    std::vector<RecordTable*> tables;
    collectTables(tables);
    if (primary_->driver().beginTransaction(tables, kTransactionTimeoutSeconds) == file_code::kOk) {
        return true;
    }
    // When the transaction cannot start, "Transaction Cancelled" is reported for the primary
    // table.
    primary_->report(file_message::kTransactionCancelled);
    return false;
}

void RelationManager::report(const Failure& failure) {
    primary_->setLastError(failure.message);
    MessageManager& messages = primary_->messages();
    // The snapshot taken at the failure is restored, so the message shows those errors and not the
    // ones the rollback left. The file named is the table that failed, which can be a child.
    restoreErrors(failure.errors);
    messages.setMessageText(failure.text);
    messages.throwFile(failure.message, failure.file->displayName());
}

// ---- the linked records --------------------------------------------------------------------

RelationManager::Outcome RelationManager::childrenOf(const RelationLink& link,
                                                     const RecordBuffer& parent,
                                                     std::vector<RecordBuffer>& children,
                                                     bool firstOnly) {
    children.clear();
    RecordTable& table = link.child->table();
    RecordBuffer probe(table.descriptionPtr());
    // The parent's linking values go into the child's leading key fields, and the range fixes
    // exactly that many components. Example: a parent Id of 7 linked to Order gives the range of
    // child records with Order 7.
    for (const LinkedField& f : link.fields) {
        copyValue(parent, f.parent, probe, f.child);
    }
    const int fixed = static_cast<int>(link.fields.size());
    if (table.setPosition({link.childKey, &probe, fixed, true}) != file_code::kOk) {
        return Failure{file_message::kRecordRetrievalError, link.child, currentErrors(), {}};
    }
    for (;;) {
        RecordBuffer record(table.descriptionPtr());
        const int code = table.next(record);
        // kRecordNotAvailable ends the range normally; any other failed read is a retrieval
        // failure.
        if (code == file_code::kRecordNotAvailable) {
            return std::nullopt;
        }
        if (code != file_code::kOk) {
            return Failure{file_message::kRecordRetrievalError, link.child, currentErrors(), {}};
        }
        children.push_back(std::move(record));
        // One child is enough for the Restrict checks, which only need to know whether any child
        // exists.
        if (firstOnly) {
            return std::nullopt;
        }
    }
}

// A restricting link: the failure when the record still has children through it.
RelationManager::Outcome RelationManager::refuseIfReferenced(const RelationLink& link,
                                                             const RecordBuffer& record,
                                                             int message) {
    std::vector<RecordBuffer> children;
    if (Outcome failed = childrenOf(link, record, children, true)) {
        return failed;
    }
    if (!children.empty()) {
        return Failure{message, link.child, currentErrors(), {}};
    }
    return std::nullopt;
}

RelationManager::Outcome RelationManager::applyUpdate(const RecordBuffer& before,
                                                      const RecordBuffer& after) {
    std::vector<RecordBuffer> children;
    for (const RelationLink& link : links_) {
        // Every changed Restrict link is checked before any child is written, so a refusal leaves
        // all children untouched even before the rollback.
        if (link.onUpdate != LinkUpdate::Restrict || !linkChanged(link, before, after)) {
            continue;
        }
        if (Outcome refused = refuseIfReferenced(link, before, file_message::kReferencedUpdate)) {
            return refused;
        }
    }
    for (const RelationLink& link : links_) {
        if (link.onUpdate == LinkUpdate::Restrict || !linkChanged(link, before, after)) {
            continue;
        }
        // Children are searched with the old values, because the stored children still hold those
        // values.
        if (Outcome failed = childrenOf(link, before, children, false)) {
            return failed;
        }
        for (const RecordBuffer& child : children) {
            RecordBuffer changed = child;
            for (const LinkedField& f : link.fields) {
                // Cascade gives each child the parent's new values; any other non-Restrict rule
                // clears the child's linking fields.
                if (link.onUpdate == LinkUpdate::Cascade) {
                    copyValue(after, f.parent, changed, f.child);
                } else {
                    clearValue(changed, f.child);
                }
            }
            if (Outcome failed = rewriteChild(link, child, changed)) {
                return failed;
            }
        }
    }
    return std::nullopt;
}

RelationManager::Outcome RelationManager::applyDelete(const RecordBuffer& record) {
    std::vector<RecordBuffer> children;
    for (const RelationLink& link : links_) {
        if (link.onDelete != LinkDelete::Restrict) {
            continue;
        }
        if (Outcome refused = refuseIfReferenced(link, record, file_message::kReferencedDelete)) {
            return refused;
        }
    }
    for (const RelationLink& link : links_) {
        if (link.onDelete == LinkDelete::Restrict) {
            continue;
        }
        if (Outcome failed = childrenOf(link, record, children, false)) {
            return failed;
        }
        for (RecordBuffer& child : children) {
            // Cascade first deletes the grandchildren through the child's own links and then
            // deletes the child. The other rules clear the child's linking fields, and
            // rewriteChild then applies the child's own update links.
            if (link.onDelete == LinkDelete::Cascade) {
                if (link.childRelations != nullptr) {
                    if (Outcome failed = link.childRelations->applyDelete(child)) {
                        return failed;
                    }
                }
                if (link.child->table().remove(child) != file_code::kOk) {
                    return Failure{
                        file_message::kRecordNotDeleted, link.child, currentErrors(), {}};
                }
                continue;
            }
            RecordBuffer cleared = child;
            for (const LinkedField& f : link.fields) {
                clearValue(cleared, f.child);
            }
            if (Outcome failed = rewriteChild(link, child, cleared)) {
                return failed;
            }
        }
    }
    return std::nullopt;
}

// Writes a linked record's new linking values, then applies its own links further down.
RelationManager::Outcome RelationManager::rewriteChild(const RelationLink& link,
                                                       const RecordBuffer& before,
                                                       RecordBuffer& after) {
    if (Outcome failed = writeChild(*link.child, after)) {
        return failed;
    }
    if (link.childRelations != nullptr) {
        // The child's own links see the change as an update from the child's old record to its new
        // one.
        return link.childRelations->applyUpdate(before, after);
    }
    return std::nullopt;
}

RelationManager::Outcome RelationManager::writeChild(FileManager& child, RecordBuffer& record) {
    RecordTable& table = child.table();
    if (table.put(record) == file_code::kOk) {
        return std::nullopt;
    }
    const ErrorSnapshot errors = currentErrors();
    // A duplicate key carries the child's description of that key as the message text, as
    // reportDuplicateKey does for the primary.
    if (errors.code == file_code::kDuplicateKey) {
        int key = -1;
        table.findDuplicateKey(record, key);
        const std::string text =
            key >= 0 ? child.setup().keyDescriptions[static_cast<std::size_t>(key)] : std::string();
        return Failure{file_message::kDuplicateKey, &child, errors, text};
    }
    return Failure{file_message::kRecordNotUpdated, &child, errors, {}};
}

// ---- update and delete ---------------------------------------------------------------------

FileLevel RelationManager::update(UpdateNotice notice) {
    FileManager& primary = *primary_;
    if (const FileLevel used = primary.use(); used != FileLevel::Ok) {
        return used;
    }
    if (primary.validateAll() >= 0) {
        return FileLevel::Failed;
    }
    // The linked tables are opened for this call only, and Closer closes them on every return.
    // Closer is declared before the TransactionScope, so it runs after the transaction has been
    // rolled back or committed.
    openLinked();
    struct Closer {
        RelationManager& manager;
        ~Closer() { manager.closeLinked(); }
    } closer{*this};
    if (const FileLevel used = useLinked(); used != FileLevel::Ok) {
        return used;
    }
    // The transaction is begun before the scope exists, so a begin that fails is never rolled
    // back.
    if (!beginTransaction()) {
        return FileLevel::Failed;
    }
    TransactionScope transaction(primary.driver());
    RecordBuffer& record = primary.record();
    const RecordIdentity saved = record.identity();
    RecordTable& table = primary.table();

    // before is reread from the stored record, so it holds the values from before the edit.
    // applyUpdate compares those values with the buffer to find the changed links.
    RecordBuffer before = record;
    before.setIdentity({saved.rowId, saved.version, false});
    if (const int code = table.reread(before); code != file_code::kOk) {
        // The errors are captured before the rollback and restored after it, so the report shows
        // the failing reread and not the rollback.
        const ErrorSnapshot errors = currentErrors();
        transaction.rollback();
        restoreErrors(errors);
        // Gone since it was read for change: another station deleted it.
        const bool deleted = code == file_code::kRecordNotFound && saved.watched;
        return primary.reportPutFailure(deleted ? file_code::kRecordChanged : code, notice);
    }
    if (const int code = table.put(record); code != file_code::kOk) {
        const ErrorSnapshot errors = currentErrors();
        transaction.rollback();
        // The buffer's identity is set back to its value from before the put, since the rollback
        // undid the write.
        record.setIdentity(saved);
        restoreErrors(errors);
        return primary.reportPutFailure(code, notice);
    }
    if (Outcome failed = applyUpdate(before, record)) {
        transaction.rollback();
        record.setIdentity(saved);
        // After a Restrict refusal, the old linking values of every link are put back into the
        // buffer, so the refused change is no longer shown; the buffer's other edits stay.
        if (failed->message == file_message::kReferencedUpdate) {
            for (const RelationLink& link : links_) {
                for (const LinkedField& f : link.fields) {
                    copyValue(before, f.parent, record, f.parent);
                }
            }
        }
        report(*failed);
        return FileLevel::Failed;
    }
    // commit has already ended the scope, so a failed commit is reported as "Record Not Updated"
    // without a further rollback.
    if (transaction.commit() != file_code::kOk) {
        record.setIdentity(saved);
        primary.report(file_message::kRecordNotUpdated);
        return FileLevel::Failed;
    }
    return FileLevel::Ok;
}

FileLevel RelationManager::remove(const DeleteRequest& request) {
    FileManager& primary = *primary_;
    if (const FileLevel used = primary.use(); used != FileLevel::Ok) {
        return used;
    }
    openLinked();
    struct Closer {
        RelationManager& manager;
        ~Closer() { manager.closeLinked(); }
    } closer{*this};
    if (const FileLevel used = useLinked(); used != FileLevel::Ok) {
        return used;
    }
    RecordBuffer& record = primary.record();
    // Each round gets its own transaction and scope; a failing round is rolled back before it is
    // reported.
    for (;;) {
        if (!beginTransaction()) {
            return FileLevel::Failed;
        }
        TransactionScope transaction(primary.driver());
        const RecordIdentity saved = record.identity();
        // Children are handled before the parent record is removed, all within the same
        // transaction.
        Outcome failed = applyDelete(record);
        if (!failed && primary.table().remove(record) != file_code::kOk) {
            failed = Failure{file_message::kRecordNotDeleted, &primary, currentErrors(), {}};
        }
        if (!failed && transaction.commit() != file_code::kOk) {
            failed = Failure{file_message::kRecordNotDeleted, &primary, currentErrors(), {}};
        }
        if (!failed) {
            return FileLevel::Ok;
        }
        transaction.rollback();
        record.setIdentity(saved);
        report(*failed);
        // Only "Record Not Deleted" can be retried, and only when offerRetry is set and the user
        // answers go on. A Restrict refusal or a read failure ends the call at once.
        if (failed->message != file_message::kRecordNotDeleted || !request.offerRetry ||
            primary.messages().throwMessage(file_message::kRecordDeleteError) != ResultGoOn) {
            return FileLevel::Failed;
        }
    }
}

} // namespace vn

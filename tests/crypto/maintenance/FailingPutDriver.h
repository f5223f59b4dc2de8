/*
 * FailingPutDriver takes its tables from a real SqlCipherDriver and wraps only the one whose
 * physical name matches in FailingPutTable. The wrapper forwards every call unchanged except put
 * and remove. Those two share one counter, and once it reaches the threshold they return an
 * access-denied status through publishFileStatus and never reach the inner table. Transactions are
 * run by the inner driver, so beginTransaction swaps each wrapped table for its inner one before
 * passing the list on.
 */
#pragma once

// A record driver whose Passwords puts fail from a chosen one on, to stop a whole-table job
// half-way; everything else goes to a real driver.
#include "framework/storage/FileErrorCodes.h"
#include "framework/storage/SqlCipherDriver.h"

#include <map>
#include <memory>
#include <vector>

namespace vn::test {

class FailingPutTable final : public RecordTable {
public:
    // The threshold counts from 1. With failFromPut 3, calls 1 and 2 go through and the third and
    // every later one fail. A value of 1 or less fails every call.
    FailingPutTable(std::unique_ptr<RecordTable> inner, int failFromPut)
        : m_inner(std::move(inner)), m_failFrom(failFromPut) {}
    // Gives the driver the real table, so it can be handed to the inner driver's transaction.
    RecordTable& inner() { return *m_inner; }
    // Counts attempts, failed ones included, and removes as well as puts.
    int puts() const { return m_puts; }

    const TableDescription& description() const override { return m_inner->description(); }
    const TableDescriptionPtr& descriptionPtr() const override { return m_inner->descriptionPtr(); }
    const std::string& physicalName() const override { return m_inner->physicalName(); }
    bool isOpen() const override { return m_inner->isOpen(); }
    bool isReadOnly() const override { return m_inner->isReadOnly(); }
    int lastDriverCode() const override { return m_inner->lastDriverCode(); }
    const std::string& lastDriverText() const override { return m_inner->lastDriverText(); }
    int open(std::uint8_t mode) override { return m_inner->open(mode); }
    int create() override { return m_inner->create(); }
    int close() override { return m_inner->close(); }
    int sendOption(std::string_view option) override { return m_inner->sendOption(option); }
    int setPosition(const KeyPosition& position) override { return m_inner->setPosition(position); }
    int next(RecordBuffer& record) override { return m_inner->next(record); }
    int previous(RecordBuffer& record) override { return m_inner->previous(record); }
    int get(int key, RecordBuffer& record) override { return m_inner->get(key, record); }
    int reread(RecordBuffer& record) override { return m_inner->reread(record); }
    void watch() override { m_inner->watch(); }
    int add(RecordBuffer& record) override { return m_inner->add(record); }
    int put(RecordBuffer& record) override {
        // The counter is raised before the comparison, so the failing call itself is counted. The
        // inner table is never touched, so that record keeps its stored bytes.
        if (++m_puts >= m_failFrom)
            return publishFileStatus({file_code::kAccessDenied, 0, {}});
        return m_inner->put(record);
    }
    int remove(RecordBuffer& record) override {
        // Removes advance the same counter as puts, so a mix of the two reaches the threshold
        // together.
        if (++m_puts >= m_failFrom)
            return publishFileStatus({file_code::kAccessDenied, 0, {}});
        return m_inner->remove(record);
    }
    int recordCount(std::int64_t& count) override { return m_inner->recordCount(count); }
    int rebuildKeys() override { return m_inner->rebuildKeys(); }
    int findDuplicateKey(const RecordBuffer& record, int& key) override {
        return m_inner->findDuplicateKey(record, key);
    }
    int blobSize(const RecordBuffer& r, int f, std::int64_t& size) override {
        return m_inner->blobSize(r, f, size);
    }
    int readBlob(const RecordBuffer& r, int f, std::int64_t o, std::size_t l,
                 std::string& bytes) override {
        return m_inner->readBlob(r, f, o, l, bytes);
    }
    int writeBlob(RecordBuffer& r, int f, std::string_view bytes) override {
        return m_inner->writeBlob(r, f, bytes);
    }

private:
    std::unique_ptr<RecordTable> m_inner;
    int m_failFrom;
    int m_puts = 0;
};

class FailingPutDriver final : public RecordFileDriver {
public:
    // Puts (and removes) on tables named tableName fail from the failFromPut-th on.
    FailingPutDriver(std::string tableName, int failFromPut)
        : m_tableName(std::move(tableName)), m_failFrom(failFromPut) {}

    std::unique_ptr<RecordTable> table(TableDescriptionPtr description, std::string physicalName,
                                       FileKey key) override {
        // The name is compared before physicalName is moved into the inner call, because a
        // moved-from string holds an unspecified value.
        const bool failing = physicalName == m_tableName;
        auto inner = m_inner.table(std::move(description), std::move(physicalName), std::move(key));
        if (!failing)
            return inner;
        auto wrapped = std::make_unique<FailingPutTable>(std::move(inner), m_failFrom);
        // This pointer does not own the table. The returned unique_ptr owns it, and the caller
        // decides how long it lives.
        m_wrapped.push_back(wrapped.get());
        return wrapped;
    }
    int beginTransaction(std::span<RecordTable* const> tables, int timeoutSeconds) override {
        std::vector<RecordTable*> inner;
        for (RecordTable* t : tables) {
            // dynamic_cast yields null for unwrapped tables, which pass through as they are. The
            // inner driver therefore receives only table objects that it created itself.
            auto* wrapped = dynamic_cast<FailingPutTable*>(t);
            inner.push_back(wrapped ? &wrapped->inner() : t);
        }
        return m_inner.beginTransaction(inner, timeoutSeconds);
    }
    int commit() override { return m_inner.commit(); }
    int rollback() override { return m_inner.rollback(); }
    bool inTransaction() const override { return m_inner.inTransaction(); }
    int checkFile(const std::string& name, const FileKey& key,
                  std::vector<std::string>& findings) override {
        return m_inner.checkFile(name, key, findings);
    }

private:
    // Every call that is not made to fail ends up in this driver.
    SqlCipherDriver m_inner;
    std::string m_tableName;
    int m_failFrom;
    std::vector<FailingPutTable*> m_wrapped;
};

} // namespace vn::test

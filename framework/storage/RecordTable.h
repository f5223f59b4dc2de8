#pragma once

#include "framework/storage/RecordBuffer.h"
#include "framework/storage/TableDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vn {

// Where sequential reading starts.
struct KeyPosition {
    int key = 0;
    // nullptr: next() reads from the first record in key order, previous() from the last.
    // Otherwise next() reads from the first record whose key is at or after the key value taken
    // from this buffer, previous() from the last one at or before it.
    const RecordBuffer* start = nullptr;
    // A range: reading ends (code 33) at the first record whose leading fixedComponents key
    // components differ from the start value's. Needs a start buffer.
    int fixedComponents = 0;
    // With fixedComponents: ignore the rest of the start value and read the whole range, from
    // its first record (next) or its last (previous), whatever direction its components run.
    bool wholeRange = false;
};

// One table of a record file, as the file managers use it. Every call returns a code of
// FileErrorCodes.h and leaves it as the thread's runtime error. One thread uses an object at a
// time. Record buffers handed in are made from the table's own description (the same pointer).
class RecordTable {
public:
    virtual ~RecordTable() = default;

    virtual const TableDescription& description() const = 0;
    virtual const TableDescriptionPtr& descriptionPtr() const = 0;
    virtual const std::string& physicalName() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool isReadOnly() const = 0;
    // The last call's full status (with the driver's own code and text after code 90).
    virtual int lastDriverCode() const = 0;
    virtual const std::string& lastDriverText() const = 0;

    // Opens an existing table (2 when the file or the table inside it is missing).
    virtual int open(std::uint8_t accessMode) = 0;
    // Creates the file and the table with its keys as far as they are missing; stored records are
    // kept. The table stays closed.
    virtual int create() = 0;
    virtual int close() = 0;
    // "QUICKSCAN=on" / "QUICKSCAN=off": read ahead in blocks during sequential reads, or read
    // every record fresh. "Recover=N": wait up to N seconds for another process's lock.
    virtual int sendOption(std::string_view option) = 0;

    virtual int setPosition(const KeyPosition& position) = 0;
    virtual int next(RecordBuffer& record) = 0;
    virtual int previous(RecordBuffer& record) = 0;
    // The first record (in key order) whose key equals the key value in record.
    virtual int get(int key, RecordBuffer& record) = 0;
    // Reads the record that record's identity names again.
    virtual int reread(RecordBuffer& record) = 0;
    // Hold and watch: the next record read is marked watched, and a put of it fails with 43 when
    // another process changed or deleted it since.
    virtual void watch() = 0;

    // Adds the buffer as a new record and ties the buffer to it.
    virtual int add(RecordBuffer& record) = 0;
    // Writes the buffer back over the record it was read from.
    virtual int put(RecordBuffer& record) = 0;
    // Deletes the record the buffer was read from; the buffer keeps its values.
    virtual int remove(RecordBuffer& record) = 0;

    virtual int recordCount(std::int64_t& count) = 0;
    // Recreates every index from the description and rebuilds it (40 when a unique key now holds
    // duplicates).
    virtual int rebuildKeys() = 0;
    // The first unique key whose value in record another stored record already has; -1 if none.
    virtual int findDuplicateKey(const RecordBuffer& record, int& key) = 0;

    // BLOB fields of the record the buffer is tied to, as byte blocks.
    virtual int blobSize(const RecordBuffer& record, int field, std::int64_t& size) = 0;
    virtual int readBlob(const RecordBuffer& record, int field, std::int64_t offset,
                         std::size_t length, std::string& bytes) = 0;
    // Replaces the whole BLOB.
    virtual int writeBlob(RecordBuffer& record, int field, std::string_view bytes) = 0;
};

} // namespace vn

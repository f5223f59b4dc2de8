#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vn {

enum class FieldKind {
    Text,   // fixed width in bytes, blank-padded; trailing blanks never count
    Byte,   // unsigned 8-bit
    Short,  // signed 16-bit
    UShort, // unsigned 16-bit
    Long,   // signed 32-bit
    ULong,  // unsigned 32-bit
    Date,   // day number, signed 32-bit
    Time,   // hundredths of a second since midnight, signed 32-bit
    Binary, // fixed width raw bytes (ciphertext), kept byte for byte
    Memo,   // text of up to width bytes, stored outside the fixed record
    Blob,   // any number of bytes, read and written as byte blocks
};

struct FieldDescription {
    std::string name;
    FieldKind kind = FieldKind::Long;
    std::size_t width = 4; // bytes: text, binary and memo widths; integer sizes follow the kind
};

FieldDescription textField(std::string name, std::size_t width);
FieldDescription byteField(std::string name);
FieldDescription shortField(std::string name);
FieldDescription ushortField(std::string name);
FieldDescription longField(std::string name);
FieldDescription ulongField(std::string name);
FieldDescription dateField(std::string name);
FieldDescription timeField(std::string name);
FieldDescription binaryField(std::string name, std::size_t width);
FieldDescription memoField(std::string name, std::size_t maxBytes);
FieldDescription blobField(std::string name);

bool isIntegerKind(FieldKind kind);
// Memo and BLOB live outside the fixed record and cannot be key components.
bool isFixedKind(FieldKind kind);

struct KeyComponent {
    std::string field;
    bool descending = false;
};

struct KeyDescription {
    std::string name;
    std::vector<KeyComponent> components;
    bool unique = false;
    bool caseInsensitive = false; // applies to the key's text components
    // A record whose key fields are all blank (texts) or zero (numbers) is left out of the key's
    // uniqueness: a freshly reserved record, not yet filled in, never clashes with another.
    bool excludeBlank = false;
};

// A table as the data layer declares it. Build it, then call validate() once; the driver refuses
// tables that do not validate.
class TableDescription {
public:
    TableDescription() = default;
    TableDescription(std::string name, std::vector<FieldDescription> fields,
                     std::vector<KeyDescription> keys);

    const std::string& name() const { return name_; }
    const std::vector<FieldDescription>& fields() const { return fields_; }
    const std::vector<KeyDescription>& keys() const { return keys_; }

    // Index of the field or key with that name, -1 when there is none.
    int fieldIndex(std::string_view fieldName) const;
    int keyIndex(std::string_view keyName) const;
    // Field indexes of a key's components, in order.
    const std::vector<int>& keyFields(int key) const { return keyFields_[key]; }

    // Empty when the description is usable, otherwise what is wrong with it.
    std::string validate() const;

private:
    std::string name_;
    std::vector<FieldDescription> fields_;
    std::vector<KeyDescription> keys_;
    std::vector<std::vector<int>> keyFields_;
};

using TableDescriptionPtr = std::shared_ptr<const TableDescription>;

} // namespace vn

/*
 * Builds field descriptions with a byte width for each kind and resolves the names in key
 * components to field positions when a table description is made. It finds fields and keys by
 * name, and checks a whole description, giving back the first problem as text. Unknown names are
 * stored rather than rejected at construction; validate() reports them later.
 */
#include "framework/storage/TableDescription.h"

#include <set>
#include <utility>

namespace vn {

FieldDescription textField(std::string name, std::size_t width) {
    return {std::move(name), FieldKind::Text, width};
}
FieldDescription byteField(std::string name) {
    return {std::move(name), FieldKind::Byte, 1};
}
FieldDescription shortField(std::string name) {
    return {std::move(name), FieldKind::Short, 2};
}
FieldDescription ushortField(std::string name) {
    return {std::move(name), FieldKind::UShort, 2};
}
FieldDescription longField(std::string name) {
    return {std::move(name), FieldKind::Long, 4};
}
FieldDescription ulongField(std::string name) {
    return {std::move(name), FieldKind::ULong, 4};
}
FieldDescription dateField(std::string name) {
    return {std::move(name), FieldKind::Date, 4};
}
FieldDescription timeField(std::string name) {
    return {std::move(name), FieldKind::Time, 4};
}
FieldDescription binaryField(std::string name, std::size_t width) {
    return {std::move(name), FieldKind::Binary, width};
}
// A memo's width is its byte limit, so memoField(name, 0) fails validation with "has no width".
FieldDescription memoField(std::string name, std::size_t maxBytes) {
    return {std::move(name), FieldKind::Memo, maxBytes};
}
// A BLOB's width is 0, and validation allows that, unlike text, binary and memo fields.
FieldDescription blobField(std::string name) {
    return {std::move(name), FieldKind::Blob, 0};
}

// Dates and times count as integers too, since they are stored in 4-byte integer fields.
bool isIntegerKind(FieldKind kind) {
    switch (kind) {
    case FieldKind::Byte:
    case FieldKind::Short:
    case FieldKind::UShort:
    case FieldKind::Long:
    case FieldKind::ULong:
    case FieldKind::Date:
    case FieldKind::Time:
        return true;
    default:
        return false;
    }
}

// Every kind but memo and BLOB has a fixed width; only these kinds may appear in a key.
bool isFixedKind(FieldKind kind) {
    return kind != FieldKind::Memo && kind != FieldKind::Blob;
}

TableDescription::TableDescription(std::string name, std::vector<FieldDescription> fields,
                                   std::vector<KeyDescription> keys)
    : name_(std::move(name)), fields_(std::move(fields)), keys_(std::move(keys)) {
    // keyFields_[k][c] is the position of component c of key k, or -1 when no field has that name,
    // so it lines up exactly with keys_ and its components.
    for (const KeyDescription& key : keys_) {
        std::vector<int> indexes;
        for (const KeyComponent& component : key.components) {
            indexes.push_back(fieldIndex(component.field));
        }
        keyFields_.push_back(std::move(indexes));
    }
}

// A linear search returning the first match; a name declared twice is caught only by validate().
int TableDescription::fieldIndex(std::string_view fieldName) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == fieldName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TableDescription::keyIndex(std::string_view keyName) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].name == keyName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Names end up as quoted SQL identifiers; the quoting copes with anything but NUL, and the
// driver's own hidden columns start with "_vn_".
std::string checkName(const std::string& name, const char* what) {
    // An empty result means the name is acceptable; otherwise the text names what is wrong,
    // prefixed with what.
    if (name.empty()) {
        return std::string(what) + " without a name";
    }
    if (name.find('\0') != std::string::npos) {
        return std::string(what) + " name contains NUL";
    }
    // rfind at position 0 tests for a prefix: "_vn_id" is rejected, while "id_vn_" passes.
    if (name.rfind("_vn_", 0) == 0) {
        return std::string(what) + " name \"" + name + "\" is reserved";
    }
    return {};
}

} // namespace

// Checks run in a fixed order (table name, field list, each field, then each key), and only the
// first problem is returned; an empty string means the description is usable.
std::string TableDescription::validate() const {
    if (std::string error = checkName(name_, "table"); !error.empty()) {
        return error;
    }
    if (fields_.empty()) {
        return "table \"" + name_ + "\" has no fields";
    }
    std::set<std::string> seen;
    for (const FieldDescription& field : fields_) {
        if (std::string error = checkName(field.name, "field"); !error.empty()) {
            return error;
        }
        // The second declaration of a name is the one reported.
        if (!seen.insert(field.name).second) {
            return "field \"" + field.name + "\" declared twice";
        }
        const bool needsWidth = field.kind == FieldKind::Text || field.kind == FieldKind::Binary ||
                                field.kind == FieldKind::Memo;
        if (needsWidth && field.width == 0) {
            return "field \"" + field.name + "\" has no width";
        }
    }
    // Key names are checked against each other only, so a key may share its name with a field.
    std::set<std::string> keyNames;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const KeyDescription& key = keys_[k];
        if (std::string error = checkName(key.name, "key"); !error.empty()) {
            return error;
        }
        if (!keyNames.insert(key.name).second) {
            return "key \"" + key.name + "\" declared twice";
        }
        if (key.components.empty()) {
            return "key \"" + key.name + "\" has no components";
        }
        for (std::size_t c = 0; c < key.components.size(); ++c) {
            // Uses the positions resolved in the constructor, so a key naming no field shows up
            // here as -1.
            const int field = keyFields_[k][c];
            if (field < 0) {
                return "key \"" + key.name + "\" names the unknown field \"" +
                       key.components[c].field + "\"";
            }
            // The position is known to be valid here, because a negative one has already been
            // reported.
            if (!isFixedKind(fields_[static_cast<std::size_t>(field)].kind)) {
                return "key \"" + key.name + "\" cannot contain the memo or BLOB field \"" +
                       key.components[c].field + "\"";
            }
        }
    }
    // An empty string also covers a table that declares no keys at all.
    return {};
}

} // namespace vn

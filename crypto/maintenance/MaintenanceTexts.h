#pragma once

#include "crypto/maintenance/CipherChange.h"
#include "crypto/maintenance/DatabaseValidation.h"

#include <cstdint>
#include <string>

namespace vn {

// The cipher's name in the conversion summary ("" for an unknown number).
std::string conversionCipherName(int cipher);

// "Conversion Complete": "12 records converted from the old encryption type (Normal) to the new
// encryption type (Blowfish)."
std::string conversionSummary(std::int64_t converted, int oldCipher, int newCipher);

// Why a conversion did not take place and that nothing was changed (title "Conversion Stopped").
std::string conversionStoppedText(const CipherChangeResult& result, int oldCipher, int newCipher);

// "Status": "Validation complete.  3 empty record(s) removed."
std::string validationSummary(std::int64_t removed);

// Which files the check found damaged and what to do (title "Damaged Database File"); "" when
// none is.
std::string damagedFilesText(const ValidationResult& result);

// Why no record was removed (title "Validation Stopped").
std::string validationStoppedText(const ValidationResult& result);

} // namespace vn

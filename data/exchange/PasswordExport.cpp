/*
 * Writes one user's accounts to a delimited file: an optional header line of exchange field names,
 * then one line per record read in the service key's order. columnValue supplies each value,
 * giving the password field either as stored or in hex-marked form. Read and write errors are
 * shown through ui. Before returning, the table is closed, and the file is either discarded or
 * closed.
 */
#include "data/exchange/PasswordExport.h"

#include "data/TableInfo.h"
#include "data/exchange/DelimitedFile.h"
#include "data/exchange/ExchangeFields.h"
#include "data/exchange/ExchangeValues.h"
#include "data/exchange/StoredPasswordText.h"
#include "framework/files/FileManager.h"
#include "framework/runtime/RuntimeErrors.h"
#include "framework/seams/UserInterface.h"
#include "framework/storage/FileErrorCodes.h"

namespace vn {
namespace {

constexpr const char* kHeaderPicture = "@s50";

std::string lastErrorText() {
    const ErrorSnapshot errors = currentErrors();
    // The file's own error text is added in brackets only when there is one.
    return errors.fileText.empty() ? errors.text : errors.text + " (" + errors.fileText + ")";
}

std::string columnValue(const RecordBuffer& record, const ExportColumn& column, int encType) {
    // An ExportColumn names an exchange field by index; the record field is looked up by that
    // field's record name.
    const int field = record.field(exchangeFields()[column.field].recordField);
    if (column.field == kExchangePasswordField) {
        // Stored form: enciphered bytes, unless the database keeps passwords as typed.
        return encType == 0 ? exchangeValue(record, field)
                            : storedPasswordText(record.bytes(field));
    }
    return exchangeValue(record, field);
}

} // namespace

ExportOutcome exportPasswords(DelimitedFile& file, FileManager& passwords, UserInterface& ui,
                              const ExportRequest& request) {
    ExportOutcome outcome;
    if (request.header) {
        file.beginLine();
        for (const ExportColumn& column : request.columns)
            file.addField(exchangeFields()[column.field].name, kHeaderPicture, true);
        if (!file.writeLine()) {
            file.discard();
            // When the header cannot be written, the file is discarded and the outcome reports
            // nothing finished and zero lines.
            return outcome;
        }
    }
    if (passwords.open() != FileLevel::Ok) {
        file.discard();
        return outcome;
    }
    if (passwords.use() != FileLevel::Ok) {
        passwords.close();
        file.discard();
        return outcome;
    }
    RecordTable& table = passwords.table();
    const TableDescriptionPtr& description = table.descriptionPtr();
    RecordBuffer start(description);
    start.setText(start.field("P_:USER"), request.user);
    // Positions by the service key from a buffer that holds only the user. If this fails, the
    // message is shown and the loop never runs, but the file is still closed normally.
    int code = table.setPosition({description->keyIndex("P_:KEYSERVICE"), &start, 1, true});
    if (code != file_code::kOk) {
        ui.message(
            {"Error", "Next record error - " + lastErrorText(), Icon::Hand, ButtonOk, ButtonOk});
    }
    RecordBuffer record(description);
    while (code == file_code::kOk) {
        code = table.next(record);
        // Running out of records is the normal end and shows no message.
        if (code == file_code::kRecordNotAvailable)
            break;
        if (code != file_code::kOk) {
            ui.message({"Error", "Next record error - " + lastErrorText(), Icon::Hand, ButtonOk,
                        ButtonOk});
            break;
        }
        file.beginLine();
        for (const ExportColumn& column : request.columns) {
            std::string value = columnValue(record, column, request.encType);
            const bool text = delimitedKind(column.picture) == DelimitedKind::Text;
            // Only text-picture columns are guarded, so a number column keeps its leading minus.
            if (request.guardFormulas && text)
                value = guardedFormula(value);
            file.addField(value, column.picture);
        }
        if (file.writeLine()) {
            ++outcome.written;
        } else {
            ui.message({"Error", "Add record error - " + file.lastErrorText(), Icon::Hand, ButtonOk,
                        ButtonOk});
        }
    }
    record.clear();
    passwords.close();
    // finished comes from the close alone; lines that failed earlier do not clear it.
    outcome.finished = file.close();
    return outcome;
}

} // namespace vn

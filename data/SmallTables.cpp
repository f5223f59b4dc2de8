/*
 * Declares the vault's five smaller tables: settings, levels, word list, send-setting favourites
 * and the encrypted-file container. Each accessor builds its table on first use into a
 * function-local static. Each maker fills the naming, version and protection fields of TableInfo
 * and lets describeTable build the field and key description. Range checks, initial values or
 * automatic numbering are added only where a table needs them.
 */
#include "data/TableBuilder.h"

namespace vn {
namespace {

TableInfo makeConfiguration() {
    TableInfo t;
    t.dictionaryName = "Configuration";
    t.prefix = "CF";
    t.physicalName = "VN_DATA\\!Settings";
    t.displayName = "Settings [Configuration]";
    // Protection is left at its default, OwnerKey.
    t.structureVersion = 10;
    t.inMonitorProgram = true;
    describeTable(
        t, "Settings",
        {textField("CF:DATATYPE", 40), textField("CF:DATAVALUE", 255), dateField("CF:DATEADDED")},
        {{"CF:KEYDATATYPE", {"CF:DATATYPE"}, true, "Setting"}});
    // Stamps each new setting with the day on which the record is primed, as the caller's clock
    // supplies it.
    t.initialValues = [](RecordBuffer& r, long today) {
        r.setInteger(r.field("CF:DATEADDED"), today);
    };
    return t;
}

TableInfo makeLevels() {
    TableInfo t;
    t.dictionaryName = "Levels";
    t.prefix = "LEV";
    t.physicalName = "VNLVDATA\\!Levels";
    t.displayName = "&Levels [Levels]";
    t.structureVersion = 0; // not announced for conversion
    t.inMonitorProgram = true;
    describeTable(t, "Levels", {longField("LEV:LEVEL"), textField("LEV:LEVELDESCRIPTION", 40)},
                  {{"LEV:K_LEVEL", {"LEV:LEVEL"}, true, "Level"},
                   {"LEV:K_DESCRIPTION", {"LEV:LEVELDESCRIPTION"}, true, "Description"}});
    // Levels run from 1 to 10000, so 10000 is accepted as a level and 0 is refused.
    t.rangeChecks = {{"LEV:LEVEL", 1, 10000, "Level", "1 and 10000"}};
    return t;
}

TableInfo makeWords() {
    TableInfo t;
    t.dictionaryName = "Words";
    t.prefix = "W_";
    t.physicalName = "vnolt_w.tps";
    t.displayName = "Password Generation Database [Words]";
    t.structureVersion = 0;
    // Keyed by the word-list password instead of the owner key.
    t.protection = Protection::WordListPassword;
    t.inMonitorProgram = true;
    describeTable(t, "Records", {textField("W_:WORD", 20)},
                  {{"W_:KEYWORD", {"W_:WORD"}, true, "Word"}});
    return t;
}

TableInfo makeScriptPaste() {
    TableInfo t;
    t.dictionaryName = "ScriptPaste";
    t.prefix = "SP_";
    t.physicalName = "VNOLT_S";
    t.displayName = "Send Setting Favorites [ScriptPaste]";
    t.structureVersion = 2;
    // The only table declared without encryption.
    t.protection = Protection::None;
    t.inMonitorProgram = true;
    describeTable(t, "Records", {textField("SP_:PASTE", 512)},
                  {{"SP_:KEYPASTE", {"SP_:PASTE"}, true, "Send Setting"}});
    return t;
}

TableInfo makeSeef() {
    TableInfo t;
    t.dictionaryName = "SEEF";
    t.prefix = "EF";
    t.physicalName = "SEEF";
    t.displayName = "Secure Encrypted File [SEEF]";
    t.structureVersion = 3;
    // Protection keeps its default, OwnerKey.
    t.inMonitorProgram = false;
    describeTable(t, "Records",
                  {byteField("EF:ID"), textField("EF:PASSWORD", 128),
                   textField("EF:DESCRIPTION", 80), textField("EF:ORIGINALFILENAME", 255),
                   blobField("EF:BINARY")},
                  {{"EF:K_ID", {"EF:ID"}, true, "ID"},
                   {"EF:K_FILENAME", {"EF:ORIGINALFILENAME"}, false, "File Name"},
                   {"EF:K_DESCRIPTION", {"EF:DESCRIPTION"}, false, "Description"}});
    // Key 0, EF:K_ID, is numbered automatically, which gives each stored file its ID.
    t.autoNumberKey = 0;
    return t;
}

} // namespace

const TableInfo& configurationTable() {
    static const TableInfo table = makeConfiguration();
    return table;
}

const TableInfo& levelsTable() {
    static const TableInfo table = makeLevels();
    return table;
}

const TableInfo& wordsTable() {
    static const TableInfo table = makeWords();
    return table;
}

const TableInfo& scriptPasteTable() {
    static const TableInfo table = makeScriptPaste();
    return table;
}

const TableInfo& seefTable() {
    static const TableInfo table = makeSeef();
    return table;
}

} // namespace vn

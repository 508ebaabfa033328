#pragma once
// The keyword table as the keyword editor works on it, without any window:
// the table, the selected entry, whether the table differs from its file, and
// every change a command of the editor makes. The window only asks the user
// and shows the result.

#include "platform/UiServices.h"
#include "resources/Key99.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct TFormatSettings;

// What the answer to "Save modifications to the current Keyword file?" means
// for the action that asked (loading, merging, closing).
enum class TSaveDecision { Proceed, SaveThenProceed, Stop };
// Without changes the action goes on unasked; otherwise Yes saves first, No
// goes on and anything else (Cancel, the close box) stops the action.
TSaveDecision DecideOnSave(bool modified, ModalResult answer);

// The outcome of naming a keyword.
enum class TKeyNameResult {
    Accepted,     // the table has the name now
    Exists,       // another entry has the name (letter case aside), or the name is empty
    Unchanged,    // a rename to exactly the old name
    NoSelection,  // a rename with no entry selected
};
// The warning for a taken name: the name in double quotes, then " already
// exists."; an empty name gives " already exists." alone.
QString KeywordExistsMessage(const QString &name);

// The standard extension of keyword files, ".qdkey" (ASCII case ignored).
bool HasStandardKeywordExtension(const QString &fileName);
QString WithStandardKeywordExtension(const QString &fileName);

// The text listing of a table: UTF-8 with a byte-order mark, CR LF after every
// line; a title, a rule, the TAB-separated column titles, an empty line, then
// one line per entry in table order with its density in the given number
// format and its two colours as six upper-case hexadecimal digits each, in
// the order a colour value is stored (blue, green, red).
QByteArray KeywordListing(const TKeyList &keys, const TFormatSettings &settings);
// Writes the listing (atomically); failures raise Exception.
void WriteKeywordListing(const TKeyList &keys, const QString &fileName, const TFormatSettings &settings);

class TKeyEditModel {
public:
    TKeyEditModel();
    TKeyEditModel(const TKeyEditModel &) = delete;
    TKeyEditModel &operator=(const TKeyEditModel &) = delete;

    TKeyList &Keys() { return *m_keys; }
    const TKeyList &Keys() const { return *m_keys; }
    int Count() const { return m_keys->Count(); }

    // The selected item; -1 for none. Selecting outside the table selects none.
    int Selected() const { return m_selected; }
    void Select(int index);
    // The entry of the selected item; null when none is selected.
    TKeyPattern *SelectedEntry() const;

    // The table was changed since it was loaded or saved.
    bool Modified() const { return m_modified; }

    // Replaces the table by a keyword file and selects item 0; Modified :=
    // false. A file that cannot be read or is no keyword table answers false
    // and leaves the table as it was.
    bool Load(const QString &fileName);
    // Writes the table to the file; Modified := false. Failures raise Exception.
    void Save(const QString &fileName);
    // Adds every entry of a keyword file, in its sorted order, that the table
    // does not have by name yet; without append the table is emptied first.
    // A changed table counts as modified. A file that cannot be read or is no
    // keyword table answers false and changes nothing.
    bool Merge(const QString &fileName, bool append);

    // Whether the table has the name (letter case aside); an empty name counts
    // as taken, since a keyword without a name could never be matched.
    bool NameTaken(const QString &name) const;
    // A new entry with the default values and the name, selected; Modified.
    TKeyNameResult AddKey(const QString &name);
    // Renames the selected entry (a change of letter case alone is allowed),
    // puts the table back into name order and keeps the entry selected; Modified.
    TKeyNameResult RenameSelected(const QString &newName);
    // Deletes the selected entry and selects the item now at its place, or
    // item 0 when it was the last; Modified. False when nothing is selected.
    bool DeleteSelected();
    // Selects the first item whose name does not sort below the text
    // (CompareText), so an exact name selects that name and an empty text item
    // 0. False, selection unchanged, when every name sorts below the text.
    bool Find(const QString &text);

    // Changes of the selected entry; each marks the table modified. False when
    // nothing is selected.
    bool SetSelectedPattern(const Pattern_Rec &pattern);
    bool SetSelectedBorder(bool border);
    bool SetSelectedPercentWidth(int percent);

private:
    // Reads a keyword file into a table of its own; null when it is none.
    static std::unique_ptr<TKeyList> ReadTable(const QString &fileName);
    int IndexOfEntry(const TKeyPattern *entry) const;

    std::unique_ptr<TKeyList> m_keys;
    int m_selected = -1;
    bool m_modified = false;
};

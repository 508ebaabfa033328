#pragma once
// The stand-in for the few registry values the program keeps: a small INI
// file of keys (sections named like "Software\Halvorix\Quendal8") holding
// named string and integer values.
//
// Every call reads the file afresh and every write rewrites it whole through a
// temporary file, so two running instances see each other's values and a
// failed write never damages the store. Nothing here raises: a store that
// cannot be read reads as empty, and a write that fails returns false (as
// registry writes that are refused).

#include <QString>

class TRegistryStore {
public:
    explicit TRegistryStore(QString fileName);

    const QString &FileName() const { return m_fileName; }

    bool KeyExists(const QString &key) const;
    // Creates an empty key; true when it exists afterwards.
    bool CreateKey(const QString &key);

    bool ValueExists(const QString &key, const QString &name) const;
    // The value's text; empty when the key or value is missing.
    QString ReadString(const QString &key, const QString &name) const;
    // The value as a decimal integer; the default when missing or not an integer.
    int ReadInteger(const QString &key, const QString &name, int defaultValue) const;

    // Writes a value into an existing key; with createKey a missing key is
    // made first, otherwise nothing is written and the result is false.
    bool WriteString(const QString &key, const QString &name, const QString &value, bool createKey = false);
    bool WriteInteger(const QString &key, const QString &name, int value, bool createKey = false);

private:
    QString m_fileName;
};

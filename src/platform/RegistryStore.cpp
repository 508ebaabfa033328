/*
 * Keeps named text values in a sectioned text file that is parsed into a list of keys, searched
 * and, for a write, changed and written out whole. The object holds just the file name; within one
 * method readStore comes first, then findKey or findValue, then writeStore if something is to be
 * saved. Integers travel as decimal text through the string methods. Pointers from the find
 * helpers lead into that local list, so they must not outlive it or be used after it grows.
 */
#include "platform/RegistryStore.h"

#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

struct Value {
    QString name;
    QString text;
};
struct Key {
    QString name;
    std::vector<Value> values;
};
using Store = std::vector<Key>;

Store readStore(const QString &fileName)
{
    Store store;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return store;
    Key *current = nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &raw : lines) {
        // Blank lines, lines before the first section and lines with no name before '=' are
        // skipped, so the next rewrite drops them.
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            store.push_back(Key{line.mid(1, line.size() - 2), {}});
            // push_back may move the keys, so the pointer is taken anew after it.
            current = &store.back();
        } else if (const qsizetype eq = line.indexOf(u'='); current && eq > 0) {
            // The first '=' splits the line: "Path=a=b" gives the name "Path" and the text "a=b".
            current->values.push_back(Value{line.left(eq), line.mid(eq + 1)});
        }
    }
    return store;
}

bool writeStore(const QString &fileName, const Store &store)
{
    QByteArray text;
    for (const Key &key : store) {
        text += '[' + key.name.toUtf8() + "]\n";
        for (const Value &value : key.values) {
            // A value has to fit on one line, since the reader takes each line by itself; a CR LF
            // pair inside it becomes two blanks.
            QString single = value.text;
            single.replace(u'\r', u' ').replace(u'\n', u' ');
            text += value.name.toUtf8() + '=' + single.toUtf8() + '\n';
        }
        text += '\n';
    }
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    try {
        SaveFileAtomic(fileName, text);
        return true;
    } catch (const Exception &) {
        return false;  // a refused write, as the registry refuses one
    }
}

Key *findKey(Store &store, const QString &name)
{
    for (Key &key : store)
        if (SameText(key.name, name))
            return &key;
    return nullptr;
}

// Goes on to later sections of the same name when an earlier one lacks the value, whereas findKey
// stops at the first.
const Value *findValue(const Store &store, const QString &key, const QString &name)
{
    for (const Key &k : store)
        if (SameText(k.name, key))
            for (const Value &v : k.values)
                if (SameText(v.name, name))
                    return &v;
    return nullptr;
}

}  // namespace

TRegistryStore::TRegistryStore(QString fileName) : m_fileName(std::move(fileName))
{
}

bool TRegistryStore::KeyExists(const QString &key) const
{
    Store store = readStore(m_fileName);
    return findKey(store, key) != nullptr;
}

bool TRegistryStore::CreateKey(const QString &key)
{
    Store store = readStore(m_fileName);
    if (findKey(store, key))
        return true;
    store.push_back(Key{key, {}});
    return writeStore(m_fileName, store);
}

bool TRegistryStore::ValueExists(const QString &key, const QString &name) const
{
    // The temporary store lives until the comparison is done, so the pointer is still valid here.
    return findValue(readStore(m_fileName), key, name) != nullptr;
}

QString TRegistryStore::ReadString(const QString &key, const QString &name) const
{
    const Store store = readStore(m_fileName);
    const Value *value = findValue(store, key, name);
    return value ? value->text : QString();
}

int TRegistryStore::ReadInteger(const QString &key, const QString &name, int defaultValue) const
{
    bool ok = false;
    // Missing text is empty and fails to convert, as do "12abc" and numbers beyond int, so these
    // give the default.
    const int value = ReadString(key, name).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool TRegistryStore::WriteString(const QString &key, const QString &name, const QString &value, bool createKey)
{
    Store store = readStore(m_fileName);
    Key *target = findKey(store, key);
    if (!target) {
        if (!createKey)
            return false;
        store.push_back(Key{key, {}});
        target = &store.back();
    }
    bool replaced = false;
    for (Value &v : target->values) {
        if (SameText(v.name, name)) {
            v.text = value;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        target->values.push_back(Value{name, value});
    return writeStore(m_fileName, store);
}

bool TRegistryStore::WriteInteger(const QString &key, const QString &name, int value, bool createKey)
{
    return WriteString(key, name, QString::number(value), createKey);
}

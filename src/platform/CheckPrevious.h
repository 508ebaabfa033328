#pragma once
// One running instance per installed executable.
//
// The first start registers itself in a small named block (the single-instance
// mapping: 8 bytes for the registered instance's window, a 4-byte instance
// count, 4 reserved bytes) and listens on a local socket. A later start of the
// same executable finds the block, hands its document arguments to the first
// instance over the socket (an empty list only raises its window) and ends.
//
// The mapping and the socket both live in the user's private runtime folder,
// never in a place other users can write to: nothing another user creates or
// holds can stop a start.
//
// The mapping outlives a process that crashed, so a registered count is only
// believed while the registered instance answers on its socket; a count left
// behind by a dead instance is taken over.
//
// Main thread only.

#include <QString>
#include <QStringList>

#include <memory>

class TInstanceMapping;
class TInstanceServer;
class TDocumentHandOff;

// The mapping name: the executable's full path with every backslash and then
// every blank removed.
QString SingleInstanceMappingName(const QString &executablePath);

// The arguments of a start that go to the running instance: every argument
// that is not a switch, made absolute against the folder the start ran in.
// "-x" is a switch; so is "/x" when it holds no further '/' and names no file.
QStringList HandOffArguments(const QStringList &arguments, const QString &workingFolder);

class TSingleInstance {
public:
    // executablePath names the program (and the mapping); the mapping and the
    // socket go in socketFolder (see InstanceSocketFolder). isolation, when not
    // empty, keeps the instances of different per-user homes apart.
    TSingleInstance(const QString &executablePath, const QString &socketFolder, const QString &isolation = QString());
    // Finalisation: a registered instance takes itself off the count.
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // True when another instance owns the program and this one must end; its
    // arguments (HandOffArguments) have then been handed to that instance.
    // False: this process is the registered instance and listens for
    // hand-offs, which go to handOff. appWindow identifies the registered
    // instance; on this system it is its process id, which tells a running
    // instance from a count left behind by one that crashed. Raises Exception
    // when the mapping cannot be created. Without a socket folder there is no
    // safe place for the mapping: this process then runs uncounted (false).
    bool CheckPrevious(quint64 appWindow, int maxInstances, const QStringList &handOffPaths, TDocumentHandOff &handOff);

    QString SocketPath() const;
    // The file that holds the mapping, beside the socket; empty without a folder.
    QString MappingPath() const;
    bool Counted() const { return m_counted; }
    // After CheckPrevious returned true: the running instance never answered,
    // so the files of this start were not opened.
    bool HandOffUnanswered() const { return m_handOffUnanswered; }
    // The count stored in the mapping; -1 when no mapping is attached.
    int InstanceCount() const;
    // The window stored in the mapping; 0 when no mapping is attached.
    quint64 RegisteredWindow() const;

private:
    void Listen(TDocumentHandOff &handOff);

    QString m_mappingName;
    QString m_socketFolder;
    QString m_keyHash;  // names the socket and the mapping file
    std::unique_ptr<TInstanceMapping> m_mapping;
    std::unique_ptr<TInstanceServer> m_server;
    bool m_counted = true;
    bool m_handOffUnanswered = false;
};

// The private folder for the instance socket and mapping: $XDG_RUNTIME_DIR when it is a
// folder of this user that nobody else may enter, else the user's own
// temporary folder (mode 0700, owner checked). Empty when neither is safe;
// the program then runs without the single-instance check and hand-off.
QString InstanceSocketFolder(const QString &xdgRuntimeDir);

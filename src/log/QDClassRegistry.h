#pragma once
// The compiled-object classes that compiled-log files may name. A stored
// object starts with its class name; the loader makes the object through this
// registry, so only the registered classes can ever be created from a file.
//
// The registry lives in the application context and registers every unit's
// classes when it is made (QDClassRegistry.cpp lists the units).

#include <QString>

#include <memory>
#include <vector>

class TQDBase;

using TQDFactory = std::unique_ptr<TQDBase> (*)();

// Makes an object of class T; the registry's factory form.
template <class T>
std::unique_ptr<TQDBase> MakeQDObject()
{
    return std::make_unique<T>();
}

class TQDClassRegistry {
public:
    TQDClassRegistry();
    static TQDClassRegistry &instance();  // the application context's registry

    // Adds a class, or replaces the factory of a name registered already.
    void RegisterClass(const QString &name, TQDFactory factory);
    bool IsRegistered(const QString &name) const;
    // Letter case is ignored. Raises Exception "Class <name> not found" for a
    // name that is not registered.
    std::unique_ptr<TQDBase> CreateObjectByName(const QString &name) const;
    // The registered names in registration order.
    QStringList ClassNames() const;

private:
    struct Entry {
        QString name;
        TQDFactory factory;
    };
    const Entry *Find(const QString &name) const;

    std::vector<Entry> m_entries;
};

// Each unit's classes, in the order the unit registers them.
void RegisterQDGraphicsClasses(TQDClassRegistry &registry);
void RegisterQDPrimitivesClasses(TQDClassRegistry &registry);
void RegisterQDHeaderClasses(TQDClassRegistry &registry);

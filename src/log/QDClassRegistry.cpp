/*
 * Keeps a flat list of class names with their factory functions, which the constructor fills by
 * running each unit's registration function and which is searched from the front to create objects
 * by name.
 */
#include "log/QDClassRegistry.h"

#include "log/QDGraphics.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"

#include <QStringList>

#include <array>

namespace {
// Every unit that defines compiled-object classes, in start-up order.
constexpr std::array kUnitRegistrations = {
    RegisterQDGraphicsClasses,
    RegisterQDPrimitivesClasses,
    RegisterQDHeaderClasses,
};
}  // namespace

TQDClassRegistry::TQDClassRegistry()
{
    for (auto registerUnit : kUnitRegistrations)
        registerUnit(*this);
}

TQDClassRegistry &TQDClassRegistry::instance()
{
    return AppContext::instance().service<TQDClassRegistry>();
}

void TQDClassRegistry::RegisterClass(const QString &name, TQDFactory factory)
{
    // The match here is exact, while Find ignores letter case: names differing only in case get
    // separate entries, and lookups reach the earlier one.
    for (Entry &e : m_entries) {
        if (e.name == name) {
            // Replacing in place keeps the name's position in ClassNames.
            e.factory = factory;
            return;
        }
    }
    m_entries.push_back({name, factory});
}

// The result points into m_entries, so it holds only until RegisterClass next adds an entry.
const TQDClassRegistry::Entry *TQDClassRegistry::Find(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (SameText(e.name, name))
            return &e;
    return nullptr;
}

bool TQDClassRegistry::IsRegistered(const QString &name) const
{
    return Find(name) != nullptr;
}

std::unique_ptr<TQDBase> TQDClassRegistry::CreateObjectByName(const QString &name) const
{
    const Entry *e = Find(name);
    if (!e)
        throw Exception(Format(QStringLiteral("Class %s not found"), {name}));
    return e->factory();
}

QStringList TQDClassRegistry::ClassNames() const
{
    QStringList names;
    for (const Entry &e : m_entries)
        names << e.name;
    return names;
}

void RegisterQDGraphicsClasses(TQDClassRegistry &registry)
{
    registry.RegisterClass(QStringLiteral("TQDBase"), MakeQDObject<TQDBase>);
}

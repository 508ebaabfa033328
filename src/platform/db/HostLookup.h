#pragma once
// The lookup of a host's addresses by its name, which the database
// connections use. The system's lookup by default; another may stand in for
// it (a name server that answers late or never cannot be had otherwise).

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

// The addresses of a host name, empty when the name is not known. Blocks as
// long as the lookup takes; callable from any thread.
QList<QHostAddress> LookUpHostAddresses(const QString &name);

// Puts a lookup in the system's place (an empty one: the system's again).
using THostLookup = std::function<QList<QHostAddress>(const QString &name)>;
void SetHostLookup(THostLookup lookup);

/*
 * Appends layers to the list that owns them, giving a layer with a negative id the current time in
 * milliseconds.
 */
#include "log/QDLayers.h"

#include <QDateTime>

TQDLayer::TQDLayer(TQDLayerList *parent, const QString &name_, int64_t id_)
    : List(parent), id(id_ < 0 ? QDateTime::currentMSecsSinceEpoch() : id_), name(name_)
{
}

TQDLayer &TQDLayerList::Add(const QString &name, int64_t id)
{
    m_layers.push_back(std::make_unique<TQDLayer>(this, name, id));
    return *m_layers.back();
}

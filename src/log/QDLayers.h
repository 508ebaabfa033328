#pragma once
// Layers of compiled objects. Nothing creates layers yet; an object's layer
// number is the only trace of them in compiled-log files (tag qdLayer).

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TQDLayerList;

class TQDLayer {
public:
    // A negative id takes the millisecond tick count.
    TQDLayer(TQDLayerList *parent, const QString &name, int64_t id);

    TQDLayerList *List = nullptr;
    int64_t id = 0;
    QString name;
    bool active = true;
    bool locked = false;
};

class TQDLayerList {
public:
    int Count() const { return int(m_layers.size()); }
    TQDLayer &Add(const QString &name, int64_t id);

private:
    std::vector<std::unique_ptr<TQDLayer>> m_layers;
};

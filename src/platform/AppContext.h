#pragma once
// The one home of the program-wide objects (settings, status window, error
// reporter, shared renderer, format settings, UI services...). Each subsystem
// keeps its globals here as a service type instead of in static variables, so
// there is no static-initialisation order to get wrong and tests can start from
// a clean slate with reset().
//
// Services are made, installed and reset on the main thread; page workers
// may look them up while it does, so the registry is guarded for look-ups.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class AppContext {
public:
    AppContext() = default;
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    static AppContext &instance();

    // The service of type T, created with T's default constructor on first use.
    template <class T>
    T &service()
    {
        if (void *existing = find(std::type_index(typeid(T))))
            return *static_cast<T *>(existing);
        return install<T>(std::make_unique<T>());
    }

    // True when a service of type T exists already (nothing is created).
    template <class T>
    bool has() const
    {
        return find(std::type_index(typeid(T))) != nullptr;
    }

    // Puts a service in place, replacing (and destroying) an earlier one of the
    // same type; tests use it to inject fakes.
    template <class T>
    T &install(std::unique_ptr<T> value)
    {
        T &ref = *value;
        put(std::type_index(typeid(T)), std::make_unique<Holder<T>>(std::move(value)));
        return ref;
    }

    // Destroys every service, newest first.
    void reset();

    ~AppContext();

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual void *get() = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(std::unique_ptr<T> v) : value(std::move(v)) {}
        void *get() override { return value.get(); }
        std::unique_ptr<T> value;
    };
    struct Entry {
        std::type_index type;
        std::unique_ptr<HolderBase> holder;
    };

    void *find(std::type_index type) const;
    void put(std::type_index type, std::unique_ptr<HolderBase> holder);

    std::vector<Entry> m_entries;  // in creation order
};

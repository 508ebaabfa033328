#pragma once
// The one home of the program-wide objects (settings, status window, error
// reporter, shared renderer, format settings, UI services...). Each subsystem
// keeps its globals here as a service type instead of in static variables, so
// there is no static-initialisation order to get wrong and tests can start from
// a clean slate with reset().
//
// Services are installed and reset on the main thread; page workers may look
// them up while it does. Finding a service and making it when there is none
// is one step: two threads asking for a service not made yet get the one
// object. Workers are meant to find only services made before they start; a
// service first made on a thread marked as a worker is reported.

#include <functional>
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
        const std::type_index type(typeid(T));
        if (void *existing = find(type))
            return *static_cast<T *>(existing);
        return *static_cast<T *>(findOrMake(type, &makeHolder<T>));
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

    // Marks the thread that holds it as a worker: a service it is the first
    // to ask for is reported to the worker-make handler.
    class WorkerThreadMark {
    public:
        WorkerThreadMark();
        ~WorkerThreadMark();
        WorkerThreadMark(const WorkerThreadMark &) = delete;
        WorkerThreadMark &operator=(const WorkerThreadMark &) = delete;
    };
    // Receives the type name of a service first made on a worker (it is made
    // all the same). The default writes it on the error output; the test
    // runner fails the running test. Answers the handler that was in place;
    // an empty one restores the default.
    using WorkerMakeHandler = std::function<void(const char *typeName)>;
    static WorkerMakeHandler setWorkerMakeHandler(WorkerMakeHandler handler);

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

    using HolderMaker = std::unique_ptr<HolderBase> (*)();
    template <class T>
    static std::unique_ptr<HolderBase> makeHolder()
    {
        return std::make_unique<Holder<T>>(std::make_unique<T>());
    }

    void *find(std::type_index type) const;
    // The service of the type, made with make when there is none yet.
    void *findOrMake(std::type_index type, HolderMaker make);
    void put(std::type_index type, std::unique_ptr<HolderBase> holder);

    std::vector<Entry> m_entries;  // in creation order
};

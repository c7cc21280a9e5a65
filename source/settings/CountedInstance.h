#pragma once

// A process-wide instance per slot with a reference count: AcquireLocked() hands it out with one
// more reference, every holder gives it back once with Release(), and the last Release() runs the
// class's OnLastRelease() and deletes it. Counting, handing out and clearing the slot all happen
// under the class's creation mutex, so no thread is ever handed an instance that is being deleted.
//
// Use: class T : public CountedInstance<T, Slots> with `friend class CountedInstance<T, Slots>;`.

#include <QMutexLocker>
#include <QRecursiveMutex>

#include <array>

template <class T, int Slots = 1>
class CountedInstance
{
public:
    // One reference more; the caller already holds one. Returns the count.
    int AddRef()
    {
        QMutexLocker locker(&CreationMutex());
        return ++m_nRefCount;
    }

    // One reference less; returns what remains. A call at count 0 changes nothing.
    int Release()
    {
        QMutexLocker locker(&CreationMutex());
        if (m_nRefCount == 0)
            return 0;
        if (--m_nRefCount != 0)
            return m_nRefCount;
        T* self = static_cast<T*>(this);
        self->OnLastRelease();
        ClearSlotOf(this);
        locker.unlock();
        delete self;
        return 0;
    }

protected:
    CountedInstance() = default;
    // An instance deleted some other way (a Qt parent, say) leaves no dangling slot behind.
    ~CountedInstance()
    {
        QMutexLocker locker(&CreationMutex());
        ClearSlotOf(this);
    }
    CountedInstance(const CountedInstance&) = delete;
    CountedInstance& operator=(const CountedInstance&) = delete;

    // Runs under the creation mutex before the last reference deletes the instance.
    void OnLastRelease() {}

    // Recursive: an instance that fails to open is deleted while the mutex is held.
    static QRecursiveMutex& CreationMutex()
    {
        static QRecursiveMutex mutex;
        return mutex;
    }

    // The slot's instance, or null; call with CreationMutex() held.
    static T* InstanceLocked(int slot) { return static_cast<T*>(Instances()[slot]); }

    // The slot's instance with one more reference; create() makes it when there is none and
    // returns null on failure. Call with CreationMutex() held.
    template <class Create>
    static T* AcquireLocked(int slot, Create create)
    {
        CountedInstance*& entry = Instances()[slot];
        if (!entry) {
            T* made = create();
            if (!made)
                return nullptr;
            entry = made;
        }
        ++entry->m_nRefCount;
        return static_cast<T*>(entry);
    }

private:
    static std::array<CountedInstance*, Slots>& Instances()
    {
        static std::array<CountedInstance*, Slots> instances{};
        return instances;
    }

    static void ClearSlotOf(CountedInstance* instance)
    {
        for (CountedInstance*& entry : Instances()) {
            if (entry == instance)
                entry = nullptr;
        }
    }

    int m_nRefCount = 0;
};

#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QSignalBlocker>

#include "UnsavedSettings.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

class QPrinterCfgParam;
class QWidget;

// What every page does when it is set up, held in one place: it takes the settings store (or
// reloads it when it already holds one) or stays disabled; it connects its widgets once however
// often it is set up; and it refills them with those widgets silent, so that filling stores
// nothing. The page reaches the store through Store() and gives it back with Release() or when
// the page goes.
class PageSetup
{
public:
    explicit PageSetup(QWidget* page);
    ~PageSetup() { Release(); }
    PageSetup(const PageSetup&) = delete;
    PageSetup& operator=(const PageSetup&) = delete;

    // 0 with the page enabled, or the store's code with the page disabled: a page set up without
    // its settings would show and store defaults as if the operator had chosen them.
    int Acquire();
    void Release();

    // Whether the page holds the store: from its first Acquire() that had one until Release().
    // A failed reload keeps it (emptied to defaults) with the page disabled.
    bool IsSetUp() const { return m_store != nullptr; }
    // The store; null while the page is not set up.
    QPrinterCfgParam* Store() const { return m_store; }
    // The unit the page shows lengths in (the store keeps inches): millimetres, or inches
    // without a store.
    bool InMillimetres() const;
    double ShownPerInch() const;

    // Runs wire() the first time only; the connections made there stay for the page's life. A
    // page that connects some widgets only once they can be used numbers those steps.
    template <typename Wire>
    void ConnectOnce(Wire&& wire, int step = 0)
    {
        if (!m_connectedSteps.insert(step).second)
            return;
        wire();
    }

    // A connection whose sender is silenced while the page refills.
    template <typename Sender, typename Signal, typename Receiver, typename Slot>
    void Connect(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
    {
        QObject::connect(sender, signal, receiver, slot);
        if (std::find(m_senders.begin(), m_senders.end(), sender) == m_senders.end())
            m_senders.push_back(sender);
    }

    // A button's clicks, connected as above.
    template <typename Receiver, typename Slot>
    void Clicked(QAbstractButton* button, Receiver* receiver, Slot slot)
    {
        Connect(button, &QAbstractButton::clicked, receiver, slot);
    }

    // A setting that printer.ini did not take, as UnsavedSettings has it; showStored() runs with
    // the page's widgets silent.
    void OnUnsaved(std::function<void()> showStored, std::function<void(const QString&)> report);
    bool Saved(bool ok, const QString& text = QString()) { return m_unsaved.Saved(ok, text); }
    bool RefusedNow() const { return m_unsaved.RefusedNow(); }

    // While it lives, the widgets the page listens to send nothing.
    class Refill
    {
    public:
        explicit Refill(const PageSetup& setup);
        Refill(const Refill&) = delete;
        Refill& operator=(const Refill&) = delete;

    private:
        std::vector<QSignalBlocker> m_blockers;
    };

private:
    QWidget* m_page;
    QPrinterCfgParam* m_store = nullptr;
    std::set<int> m_connectedSteps;
    std::vector<QObject*> m_senders;
    UnsavedSettings m_unsaved;
};
